#pragma once
// The window of the letter-conversion tool when it is started without arguments: a text box
// and the two conversion buttons, which convert the whole text (one undo step each).

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class TQuintrelWindow : public QWidget {
    Q_OBJECT
public:
    explicit TQuintrelWindow(QWidget* parent = nullptr);

    void Convert(bool ToPseudo);
    // The texts of the window in the interface language: `lines` are the lines of its language
    // file (app/language_table.h, interfaceLanguageLines); a missing line keeps the English text.
    void SetTexts(const QStringList& lines);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;  // C->P
    QPushButton* Button2 = nullptr;  // P->C
};

// The dark look of the workbench, for the tool's own window.
void ApplyQuintrelLook();
