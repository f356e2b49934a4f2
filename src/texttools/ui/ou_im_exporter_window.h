#pragma once
// OU Im/Exporter window: shows an OU.BIN as two line-aligned panes (line k of the texts
// belongs to line k of the names), lets the user translate, re-encode, convert letters and
// edit them, and writes a new OU.BIN from the panes.

#include "app/ui/tool_window.h"
#include "texttools/ui/letter_conversion.h"

#include <QStringList>


class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TCodeEditor;

class TForm20 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);

    void BitBtn1Click();   // OU Read
    void BitBtn2Click();   // OU Write
    void BitBtn13Click();  // Apply the encoding to the texts pane
    void BitBtn3Click();   // texts pane -> file
    void BitBtn4Click();   // file -> texts pane
    void BitBtn5Click();   // names pane -> file
    void BitBtn6Click();   // file -> names pane
    void BitBtn7Click();   // copy all texts
    void BitBtn8Click();   // paste all texts
    void BitBtn11Click();  // copy all names
    void BitBtn12Click();  // paste all names
    void BitBtn9Click();   // letter conversion "P -> C"
    void BitBtn10Click();  // letter conversion "C -> P"
    void BitBtn14Click();  // Close
    void CheckBox6Change();

    // Reads an OU.BIN into the panes and labels; false (with the reason shown) when the file
    // cannot be read or ends early (the panes then keep what was read).
    bool ReadOuBin(const QString& Path);

    // The lines of a pane: split at every line break; an empty pane has none, a line break at
    // the end makes an empty last line.
    static QStringList PaneLines(const TCodeEditor* Pane);

    // The letter conversion of the texts pane (Direction True: "C -> P"). Until it is set the
    // two buttons are disabled.
    void SetLetterConversion(TLetterConversion Convert);

    TCodeEditor* SynEdit1 = nullptr;  // texts
    TCodeEditor* SynEdit2 = nullptr;  // names
    TCodeEditor* SynEdit3 = nullptr;  // header of the file read (hidden)
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn11 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    QPushButton* BitBtn13 = nullptr;
    QPushButton* BitBtn14 = nullptr;
    QLabel* Label1 = nullptr;  // OU Created by
    QLabel* Label2 = nullptr;  // At
    QLabel* Label3 = nullptr;  // File
    QLabel* Label4 = nullptr;  // Report
    QLabel* Label5 = nullptr;  // Blocks
    QLabel* Label6 = nullptr;  // header line ends
    QLabel* Label7 = nullptr;  // Data
    QComboBox* ComboBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // ---> UTF8
    QRadioButton* RadioButton2 = nullptr;  // UTF8 --->
    QCheckBox* CheckBox1 = nullptr;  // Special Algorithm: the tolerant reading
    QCheckBox* CheckBox6 = nullptr;  // Top
    QMenu* PopupMenu1 = nullptr;

private:
    QString cutsceneFile() const;
    void report(const QString& text);
    void savePane(TCodeEditor* pane);
    void loadPane(TCodeEditor* pane);
    TCodeEditor* focusedPane() const;
    void buildPopup();

    QString lastFile_;  // the OU.BIN last read (where OU Write's dialog starts)
    TLetterConversion convert_;
    TCodeEditor* popupTarget_ = nullptr;
    QAction* upper_ = nullptr;
    QAction* lower_ = nullptr;
};
