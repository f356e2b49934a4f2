#pragma once
// The background picture of the two note windows: a dark, lined sheet with a large faint
// comment mark in one corner and an accent bar, drawn for the window's size.

#include <QColor>
#include <QPixmap>
#include <QString>

QPixmap NoteBackground(const QSize& Size, const QColor& Accent, const QString& Mark);
