#pragma once
// Small building blocks of the Item and Animal pages of the generator notebook.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TLabeledEdit;

// Lets only the digits 0 to 9 into an edit, typed or pasted; a text set in code stays as set.
void digitsOnly(QLineEdit* Edit);

TLabeledEdit* pageEdit(QWidget* Parent, const QString& Name, const QString& Label, const QString& Text,
                       bool Digits = false);
QComboBox* pageCombo(QWidget* Parent, const QString& Name, const QStringList& Items);
QCheckBox* pageCheck(QWidget* Parent, const QString& Name, const QString& Text = {});
QPushButton* pageButton(QWidget* Parent, const QString& Name, const QString& Text);
// A label whose click turns the box over, as if the box itself had been clicked.
QLabel* toggleLabel(QWidget* Parent, const QString& Name, const QString& Text, QCheckBox* Box);
// A caption above a control, in a widget of its own.
QWidget* captioned(QWidget* Parent, const QString& LabelName, const QString& Text, QWidget* Control);
QWidget* captioned(QWidget* Parent, QLabel* Label, QWidget* Control);
QFrame* separatorLine(QWidget* Parent);

// Widgets side by side. Stretch >= 0: that widget takes the spare room; -1: the room stays
// at the end; other values: shared out.
QHBoxLayout* row(const QList<QWidget*>& Widgets, int Stretch);

// A coloured patch; its colour is also kept in the property "Color".
void paintMarker(QLabel* Marker, const QColor& Color);
