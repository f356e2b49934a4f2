#pragma once
// The key filter of the generator pages' number fields: a typed character passes when it is
// a digit, Backspace or Tab; other characters are discarded. Keys that type no character
// (arrows, Delete, shortcuts) are not characters and pass, nor are Enter and the other control
// keys, so lists of numbers are filtered the same way.

#include <QObject>

class QKeyEvent;
class QWidget;

class TDigitFilter : public QObject {
    Q_OBJECT
public:
    explicit TDigitFilter(QObject* parent = nullptr) : QObject(parent) {}

    // True when the key may reach the field.
    static bool LabeledEdit4KeyPress(const QKeyEvent& Key);

    // Filters the typing of a field (the filter lives as long as the field).
    static void Install(QWidget* Field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
