#pragma once
// ZEN Repairer window: an editor for worlds saved as ASCII text, loaded and saved byte for
// byte (one character per byte, line endings and binary chunks kept), with a search box
// and the repair of invisible items (gamefiles/zen_repair.h).

#include "app/ui/tool_window.h"
#include "editor/raw_bytes.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TCodeEditor;

class TForm27 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm27(QWidget* parent = nullptr);

    // Loads a world into the editor. Binary archives are refused; a compiled world is
    // loaded only when the user agrees. False when nothing was loaded.
    bool LoadZen(const QString& FileNamePath);
    // Writes the editor's text back to bytes through the view it was loaded with. False
    // when it was not written (characters the view has no byte for, or a write error).
    bool SaveZen(const QString& FileNamePath);
    // The repair of invisible items in the editor's text, as one undo step; returns the
    // number of items repaired.
    int RepairInvisibleItems();

    void BitBtn1Click();   // Close
    void BitBtn2Click();   // Load ZEN
    void BitBtn3Click();   // Save ZEN
    void BitBtn4Click();   // Repair Invisible Items
    void BitBtn25Click();  // Search
    void SynEdit1StatusChange();
    void CheckBox1Change();

    QString FileName;  // the file last loaded or saved

    TCodeEditor* SynEdit1 = nullptr;
    QLineEdit* LabeledEdit11 = nullptr;  // search text
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn25 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // Top
    QLabel* Label1 = nullptr;        // Top
    QLabel* Label2 = nullptr;        // report
    QLabel* Label3 = nullptr;        // caret column
    QLabel* Label4 = nullptr;        // caret line
    QLabel* Label5 = nullptr;        // hint
    QLabel* Label7 = nullptr;        // file
    QLabel* Label18 = nullptr;       // lines
    QLabel* Label19 = nullptr;       // characters (= bytes of the file)

private:
    void setReport(const QString& text);
    vx::RawByteView view() const;
    void updateSize();

    std::optional<vx::RawByteView> view_;  // the view of the loaded file
    QTimer* sizeTimer_ = nullptr;
};
