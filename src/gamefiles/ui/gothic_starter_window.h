#pragma once
// Gothic Starter window: lists the mods installed for Gothic II and Gothic I (the mod INIs
// of each game's System folder), shows what a mod INI tells about its mod, offers six of the
// game-start options and starts the selected mod, whatever game is current.

#include "app/ui/tool_window.h"
#include "gamefiles/gothic_starter.h"

#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class TCodeEditor;
class TLinkLabel;
enum class GameOption;

class TForm31 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm31(QWidget* parent = nullptr);

    // Builds the list (also Reload) and selects the first mod.
    void LoadInis();
    // Selects entry `Index` and shows its details, when it is a mod whose file exists.
    void IniAtLine(int Index);
    // Fills the details panel from entry `Index`.
    void ReadIni(int Index);
    void MakeDescription(const QString& Str);

    void Button1Click();  // Close
    void Button2Click();  // Reload
    void Button3Click();  // Play
    void SynEdit1Click(int Line);
    void SynEdit1DblClick(int Line);
    // Arrow keys step through the mods with wrap-round; Enter plays. True when handled.
    bool SynEdit1KeyDown(int Key);
    void TimerHintTimer();
    void TimerHintHideTimer();
    void Image1Click(QLabel* Image);  // any of the pictures: shown enlarged
    void Image2Click();               // the enlarged picture closes
    void Label13Click(TLinkLabel* Link);
    void CheckBox7Change();
    // The six option boxes show the options (without calling back).
    void SyncOptionBoxes();

    const QList<vx::StarterItem>& StarterItems() const { return items_; }
    int SelectedLine = -10;
    // Where the icon came from: "<>" none, "<.ico>", "<.exe>", "d<.exe>" the game's own.
    QString IconSource() const;
    QString LinkTarget(TLinkLabel* Link) const;  // what a link label opens; empty: nothing

    TCodeEditor* SynEdit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // list Gothic I mods
    QCheckBox* CheckBox2 = nullptr;  // list Gothic II mods
    QCheckBox* CheckBox3 = nullptr;  // Spacer
    QCheckBox* CheckBox4 = nullptr;  // No Music
    QCheckBox* CheckBox5 = nullptr;  // No Sound
    QCheckBox* CheckBox6 = nullptr;  // Window
    QCheckBox* CheckBox7 = nullptr;  // Top
    QCheckBox* CheckBox8 = nullptr;  // Reparse
    QCheckBox* CheckBox9 = nullptr;  // file names instead of titles
    QCheckBox* CheckBox10 = nullptr; // frame-rate limit
    QPushButton* BitBtn1 = nullptr;  // Reload
    QPushButton* BitBtn2 = nullptr;  // Play
    QPushButton* BitBtn3 = nullptr;  // Close
    QLabel* Label8 = nullptr;   // title
    QLabel* Label12 = nullptr;  // version
    QLabel* Label9 = nullptr;   // authors
    TLinkLabel* Label13 = nullptr;
    TLinkLabel* Label14 = nullptr;
    TLinkLabel* Label16 = nullptr;
    QLabel* Label15 = nullptr;  // hidden: where the icon came from
    QLabel* Image1 = nullptr;   // icon
    QLabel* Image3 = nullptr;   // picture "B"
    QLabel* Image4 = nullptr;   // pictures 1 to 4
    QLabel* Image5 = nullptr;
    QLabel* Image6 = nullptr;
    QLabel* Image7 = nullptr;
    QTextEdit* Memo1 = nullptr; // description
    QWidget* Panel7 = nullptr;  // the enlarged picture
    QLabel* Image2 = nullptr;
    QLabel* Label18 = nullptr;  // Click to close
    QTimer* TimerHint = nullptr;
    QTimer* TimerHintHide = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void optionBoxChanged(QCheckBox* box, GameOption option);
    void followOptions();
    void loadPicture(QLabel* image, const QString& path);
    void setIcon(const QPixmap& icon, const QString& source);
    void markSelectedLine();
    // What the game boxes and settings ask the list to show now.
    vx::StarterListing listing() const;

    QList<vx::StarterItem> items_;
    vx::StarterListing listed_;  // what the list was built from
};
