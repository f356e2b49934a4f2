#pragma once
// INI Creator window: fills in a mod INI for the game's starter from a form, shows it in an
// output pane and opens it as a new editor tab. Its RTF Creator panel edits the rich-text
// description as lines of RTF source and reads and writes the description of the INI tab.

#include "app/ui/tool_window.h"
#include "gamefiles/mod_ini.h"
#include "gamefiles/rtf_description.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTemporaryDir;
class QWidget;
class TCodeEditor;

class TForm23 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm23(QWidget* parent = nullptr);
    ~TForm23() override;

    // --- form ---
    void BitBtn2Click();  // Generate
    void BitBtn3Click();  // open in the editor
    void BitBtn5Click();  // Default
    void BitBtn1Click();  // Close
    void BitBtn4Click();  // RTF Creator: show or hide the panel
    void BitBtn6Click();  // ---->: the description field into the RTF editor
    void CheckBox6Change();  // Top

    // The form's current values.
    vx::ModIniFields Fields() const;
    void SetFields(const vx::ModIniFields& fields);
    // The edit of a field.
    QLineEdit* FieldEdit(vx::ModIniField Field) const;
    // A value is one line: the first field holding a line break is refused (the user is told
    // why and the caret is put into it). True when one was.
    bool RefusedLineBreak(const vx::ModIniFields& fields);

    // --- RTF Creator ---
    // Replaces the editor's lines with a value split at its paragraph tags.
    void ImportText(const QString& Text);
    // The editor's lines as one INI value.
    QString ExportText() const;
    // Refreshes the caret and size labels.
    void RichMemo1StatusChange();

    void BitBtn7Click();   // <----: the exported text into the description field
    void BitBtn8Click();   // Load
    void BitBtn10Click();  // Save
    void BitBtn11Click();  // New: the sample description
    void BitBtn14Click();  // Show in the desktop's RTF viewer
    void BitBtn15Click();  // Read Actual File
    void BitBtn16Click();  // Write Actual File
    void BitBtn17Click();  // Set font size
    void BitBtn24Click();  // Insert Color Table
    void BitBtn29Click();  // Cop.
    void BitBtn30Click();  // Pas.
    // The markup buttons (Bold ... Blue).
    void ApplyMarkup(vx::RtfCommand Command);
    // Loads a file into the RTF editor (Load and dropped files). False when it cannot be read.
    bool LoadDescriptionFile(const QString& Path);
    // The file Show writes (empty before the first Show).
    QString PreviewFile() const { return previewFile_; }

    // Form controls.
    QLineEdit* LabeledEdit1 = nullptr;  // Title
    QLineEdit* LabeledEdit2 = nullptr;  // Version
    QLineEdit* LabeledEdit3 = nullptr;  // Authors
    QLineEdit* LabeledEdit4 = nullptr;  // Webpage
    QLineEdit* LabeledEdit5 = nullptr;  // Description
    QLineEdit* LabeledEdit6 = nullptr;  // Icon
    QLineEdit* LabeledEdit7 = nullptr;  // VDF
    QLineEdit* LabeledEdit8 = nullptr;  // World
    QLineEdit* LabeledEdit9 = nullptr;  // Player
    QCheckBox* CheckBox1 = nullptr;     // force_Subtitles
    QLabel* Label1 = nullptr;
    QCheckBox* CheckBox6 = nullptr;     // Top
    QLabel* Label11 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    TCodeEditor* SynEdit1 = nullptr;    // output pane

    // RTF Creator panel.
    QWidget* Panel4 = nullptr;
    TCodeEditor* RichMemo1 = nullptr;
    QComboBox* ComboBox1 = nullptr;     // font size
    QLabel* Label2 = nullptr;           // line count
    QLabel* Label3 = nullptr;           // caret column
    QLabel* Label4 = nullptr;           // caret line
    QLabel* Label5 = nullptr;           // size of the exported value
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QMenu* PopupMenu1 = nullptr;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPushButton* button(const char* name, const char* caption);
    QLineEdit* labeledEdit(const char* name, const char* caption, QGridLayout* grid, int row, int column);
    void buildPanel();
    void buildPopup();
    // The INI tab's description value, or not found when the active tab is no INI file.
    vx::ModIniKey activeIniDescription(int* tab) const;
    // The editor the popup commands act on: the output pane or the RTF editor, whichever had
    // the focus when the menu opened.
    TCodeEditor* focusedEditor() const;
    void showError(const QString& text);

    std::unique_ptr<QTemporaryDir> tempDir_;
    QString previewFile_;
    int widthWithoutPanel_ = 0;  // the window's width before the RTF panel opened
    TCodeEditor* popupTarget_ = nullptr;
};
