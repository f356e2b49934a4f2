#pragma once
// The window of the letter-conversion tool when it is started without arguments: a text box
// and the two conversion buttons, which convert the whole text (one undo step each).

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class TQuintrelWindow : public QWidget {
    Q_OBJECT
public:
    explicit TQuintrelWindow(QWidget* parent = nullptr);

    void Convert(bool ToPseudo);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;  // C->P
    QPushButton* Button2 = nullptr;  // P->C
};

// The dark look of the workbench, for the tool's own window.
void ApplyQuintrelLook();
