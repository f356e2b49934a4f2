#pragma once
// Pieces the Contribute and Help windows share: their title row, plain labels, headings
// and the links to the maker's pages.

#include "app/online_versions.h"

#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QWidget;

QLabel* InfoLabel(QWidget* parent, const char* name, const QString& text = {});
// A heading in the program's gold.
QLabel* InfoHeading(QWidget* parent, const char* name, const QString& text);
// A link label that opens one of the site's pages.
QLabel* InfoPageLink(QWidget* parent, const char* name, const QString& text, vx::Page page);
// A large link label (Close, Continue).
QLabel* InfoBigLink(QWidget* parent, const char* name, const QString& text, std::function<void()> click);
// The program's name in large letters, and beside it, right-aligned, the version line and
// the code-name line (labels named `versionName` and `codeName`).
QHBoxLayout* InfoTitleRow(QWidget* parent, const char* titleName, QLabel*& versionLine, const char* versionName,
                          QLabel*& codeLine, const char* codeName);
// "64bit, v4.9.0"
QString InfoVersionText();
