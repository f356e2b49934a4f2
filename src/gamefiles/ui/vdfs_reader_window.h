#pragma once
// VDFS Reader window: browses a VDFS volume (.vdf, .mod), extracts any part of it into a
// folder, shows pictures in the TEX Converter and plays WAV entries.

#include "app/ui/tool_window.h"
#include "gamefiles/vdfs.h"
#include "gamefiles/vdfs_sounds.h"

#include <QIcon>
#include <QList>

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx {
class AudioPreview;
}

class TForm33 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm33(QWidget* parent = nullptr);
    ~TForm33() override;

    // Reads the volume's table into the tree. False (reported in the list) when it cannot.
    bool LoadVDF(const QString& FileNamePath);
    // Writes the selected nodes into the folder `Where`, advancing the progress bar.
    void ExtractVDFs(const QList<QTreeWidgetItem*>& What, const QString& Where);

    void BitBtn1Click();  // Close
    void BitBtn2Click();  // Load VDF / MOD
    void BitBtn3Click();  // Extract
    void BitBtn4Click();  // Action: picture or sound
    void BitBtn5Click();  // Stop
    void CheckBox7Change();
    void Label3Click();
    void Timer1Timer();

    // The selected nodes in the order they were selected.
    QList<QTreeWidgetItem*> SelectedNodes() const { return selectionOrder_; }
    // What a node's picture shows, kept under ImageRole: a folder, a WAV sound, another file.
    enum { ImageRole = Qt::UserRole + 1, ImageFile = 3, ImageFolder = 5, ImageSound = 22 };
    // The entry index a node stands for.
    static int EntryOf(const QTreeWidgetItem* Node);
    // A folder's nodes are made when it is first opened; loading opens folders from the top
    // while the nodes made stay within this many, and no folder deeper than ExpandDepth levels.
    static constexpr int ExpandBudget = 1 << 16;
    static constexpr int ExpandDepth = 32;
    // No folder deeper than this many levels opens (the top is level 1): the tree view lays out
    // and deletes open folders one inside the other, and a chain of tens of thousands of them
    // would overrun the stack. Such a folder says so in the report when asked to open.
    static constexpr int OpenDepth = 256;
    // Makes the nodes of a folder node that has none yet; one deeper than OpenDepth is closed
    // again instead, and those made at that depth show no arrow.
    void fillNode(QTreeWidgetItem* Node);
    // The keypad's '*': opens the node and every folder below it, down to OpenDepth.
    void ExpandBelow(QTreeWidgetItem* Node);
    // 1 for a top-level node, 2 for its children ...
    static int LevelOf(const QTreeWidgetItem* Node);
    // Lines of the report list.
    QStringList ReportLines() const;
    // A long report shows its first lines at once; a last line ("more lines") shows the next
    // ones, so many at a time, when it is activated.
    static constexpr int ReportFirstLines = 10;
    static constexpr int ReportMoreLines = 200;
    // Shows the next lines of the report, where the line that stands for them is.
    void ShowMoreReportLines();

    const vx::VdfsVolume& Volume() const { return volume_; }
    const vx::VdfsSoundPlayer& Player() const { return player_; }
    QString FileOpened;  // the loaded volume, empty until one is loaded

    QTreeWidget* TreeView2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // Repeat
    QCheckBox* CheckBox7 = nullptr;  // Top
    QLabel* Label2 = nullptr;        // Repeat
    QLabel* Label3 = nullptr;        // play list; a click skips
    QLabel* Label4 = nullptr;        // size of the selection, or of the sound playing
    QLabel* Label5 = nullptr;        // name of the volume
    QLabel* Label11 = nullptr;       // Top
    QProgressBar* ProgressBar1 = nullptr;
    QListWidget* ListBox1 = nullptr;  // problems and results
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A language switch writes the report's lines again in the new language.
    void changeEvent(QEvent* event) override;

private:
    // A line of the report: the text of language line `line` (`english` without one), then
    // `rest` (the file, the count), or a space and the path of `entry` when one is given (made
    // only when the line is shown).
    struct ReportLine {
        int line;
        const char* english;
        QString rest;
        int entry = -1;
    };
    void report(int line, const char* english, const QString& rest);
    // Adds the lines in one go: the first ReportFirstLines of them, and for the others one
    // line that shows them when asked. The report then shows its first or its last line.
    enum class ReportShows { Start, End };
    void report(QList<ReportLine> lines, ReportShows shows);
    QListWidgetItem* addReportLine(const ReportLine& line, int row);
    void addMoreLine(int row);
    enum { RoleReportLine = Qt::UserRole + 1, RoleReportEnglish, RoleReportRest, RoleReportMore };
    void clearReport();
    void selectionChanged();
    // Says that the folder lies too deep to open.
    void reportTooDeep(int Entry);
    // Label4: the data size of the selected entries.
    void showSize();
    void syncTimer();
    void soundStarted(int entry);
    vx::AudioPreview& preview();
    QTreeWidgetItem* makeNode(int Entry) const;
public:
    // What a node of the tree shows, taken from the volume when the tree asks.
    QString EntryName(int Entry) const;
    QIcon KindIcon(int Kind) const;

private:
    vx::VdfsVolume volume_;
    vx::VdfsSoundPlayer player_;
    std::unique_ptr<vx::AudioPreview> preview_;
    QList<ReportLine> reportLeft_;  // the lines not yet shown
    QList<QTreeWidgetItem*> selectionOrder_;
    bool fixingSelection_ = false;
    bool openingBelow_ = false;  // while '*' opens folders
    QIcon folderIcon_, soundIcon_, fileIcon_;
};
