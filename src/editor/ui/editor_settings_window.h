#pragma once
// Editor Settings window: the colours and font of every editor and the seven highlight
// colours of the script highlighting, with presets, a live sample and the export and import
// of a whole scheme as 11 text lines.
//
// The highlight boxes colour the Daedalus highlighting of the sample and of every open tab
// at once; nothing is stored until Use or Set, and a preview that was not used is undone
// when the window closes.

#include "app/ui/tool_window.h"
#include "editor/colour_scheme.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QsciScintilla;
class TNamedColorBox;
class TSampleLexer;

class TForm21 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm21(QWidget* parent = nullptr);

    // The sample script of the window.
    static QString SampleText();

    void FormShow();  // the boxes from the settings
    void SetEnvironmentTemp(vx::TColor Background, vx::TColor Text, const QString& FontName, const QString& FontSize);
    void SetHightSettsTemp(const vx::THight& Hight);
    void SetHightColors();  // the highlight boxes onto the Daedalus highlighting
    // The stored highlight colours onto every highlighter.
    Q_INVOKABLE void SetAllHightlighters();

    void ColorBox1Change();  // editor boxes: the sample
    void ColorBox3Change();  // highlight boxes
    void ComboBox3Change();  // presets
    void BitBtn4Click();     // Default of the editor group
    void BitBtn5Click();     // Default of the highlight group
    bool BitBtn3Click();     // Use; false when the boxes hold something unusable (said why)
    void BitBtn2Click();     // Set: Use and close
    void BitBtn1Click();     // Close
    void BitBtn11Click();    // Show Export
    void BitBtn7Click();     // Export
    bool BitBtn9Click();     // Import; false when the text is no scheme (said why)
    void BitBtn8Click();     // Copy
    void BitBtn10Click();    // Paste
    void CheckBox6Change();  // Top
    void Label13Click();

    // What the boxes show.
    vx::ColourScheme BoxesScheme() const;

    TNamedColorBox* ColorBox1 = nullptr;  // background
    TNamedColorBox* ColorBox2 = nullptr;  // text
    QComboBox* ComboBox1 = nullptr;  // font name
    QComboBox* ComboBox2 = nullptr;  // font size
    TNamedColorBox* ColorBox3 = nullptr;  // comments
    TNamedColorBox* ColorBox4 = nullptr;  // constants
    TNamedColorBox* ColorBox5 = nullptr;  // keywords
    TNamedColorBox* ColorBox6 = nullptr;  // numbers
    TNamedColorBox* ColorBox7 = nullptr;  // objects
    TNamedColorBox* ColorBox8 = nullptr;  // strings
    TNamedColorBox* ColorBox9 = nullptr;  // symbols
    QComboBox* ComboBox3 = nullptr;  // presets
    QsciScintilla* Memo1 = nullptr;  // the sample
    QWidget* Panel1 = nullptr;       // export panel
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn11 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QLabel* Label13 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QList<TNamedColorBox*> highlightBoxes() const;
    QString noExport_ = QStringLiteral("no export");  // the note the export memo holds until an export
    QString lang(int n, const char* english) const;
    TSampleLexer* sampleLexer_ = nullptr;
    bool loading_ = false;
};
