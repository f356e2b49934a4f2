#pragma once
// About window: a background picture with the version, build and library lines, four
// credit boxes, links to the maker's pages and, as the start notice, a three-second
// countdown.

#include "app/ui/tool_window.h"
#include "app/version.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class TTimer;

class TForm11 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);

    void FormShow();
    void FormHide();
    // The start notice: shown beside the main window, hidden after 3, 2, 1 seconds unless the
    // countdown is stopped.
    void ShowStartNotice();
    void StartCountdown();
    void Timer1Timer();
    void Label15Click();  // stops the countdown; the window stays
    void Label6Click();   // Close
    void Label19Click();  // the change log in a tab
    void Label20Click();  // the release-candidate page
    void Label21Click();  // the newer library's package, when one is known
    void Label23Click();  // Homepage
    void ToggleCredits(int Index);  // Music, External Programs, External Help, Library
    void ShowReleaseCandidate(const vx::TVersion& Candidate);
    void WriteLibraryLine();

    // The background drawn at the last showing (1..8).
    int Background = 0;

    QLabel* Image1 = nullptr;  // background
    std::array<QLabel*, 4> SmallPictures{};  // Image2 .. Image5
    QLabel* Label4 = nullptr;   // bitness and code name
    QLabel* Label5 = nullptr;   // version
    QLabel* Label6 = nullptr;   // Close
    QLabel* Label7 = nullptr;   // build
    QLabel* Label8 = nullptr;   // web site
    QLabel* Label9 = nullptr;   // forum
    QLabel* Label15 = nullptr;  // countdown
    QLabel* Label16 = nullptr;  // Music Credits
    QLabel* Label17 = nullptr;  // External Programs Credits
    QLabel* Label18 = nullptr;  // External Help Credits
    QLabel* Label19 = nullptr;  // Changelog
    QLabel* Label20 = nullptr;  // release candidate
    QLabel* Label21 = nullptr;  // library line
    QLabel* Label22 = nullptr;  // Library Credits
    QLabel* Label23 = nullptr;  // Homepage
    QLabel* Label24 = nullptr;  // the line under the program's name
    std::array<QPlainTextEdit*, 4> Memos{};  // Memo1 .. Memo4
    TTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The credits in the interface language.
    void WriteCredits();
};
