#pragma once
// User Panel: a start window for people who play and run the games rather than write
// scripts. Three tiles open the music player program, the TEX Converter and the Gothic
// Starter; a row of boxes and buttons reaches the few settings such a user needs; two large
// captions slide across it.

#include "app/caption_slide.h"
#include "app/ui/tool_window.h"

#include <QElapsedTimer>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TTimer;
enum class TPanelSwitch;

// The hover marker: a small silver shape that changes its form.
class TShape : public QWidget {
    Q_OBJECT
public:
    enum Kind { Triangle, Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle, SquaredDiamond, Diamond };
    explicit TShape(QWidget* parent = nullptr);
    void SetShape(int Kind);
    int Shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int shape_ = Rectangle;
};

class TForm30 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm30(QWidget* parent = nullptr);
    ~TForm30() override;

    void FormShow();
    void FormHide();
    void TileClick(int Tile);  // 0 music player, 1 TEX Converter, 2 Gothic Starter
    void TileEnter(int Tile);  // highlight and marker
    void TileLeave(int Tile);
    void CheckBox1Click();   // Show On Start
    void CheckBox2Click();   // I Am Just An User
    void CheckBox3Change();  // Top
    void CheckBox6Change();  // Start
    void CheckBox4Change();  // Music
    void CheckBox5Change();  // Ambient
    // Shows the state of one of the main window's switches without running the box's handler.
    void ShowSwitch(TPanelSwitch Which, bool On);
    void SpeedButtonClick(int Index);  // the main window's flag of the same number
    void SetButtBig(QToolButton* Button);
    void SetButtSmall(QToolButton* Button);
    void BitBtn2Click();  // Gothics Paths
    void BitBtn1Click();  // Close
    void BitBtn3Click();  // Exit Vyxtrelda
    void MoveLabelToRight(QLabel* Label);
    // Timer1 (the web site) or Timer2 (the name) fired: the captions due move, and their
    // timers are set for their next moves.
    void CaptionsTick();
    void Timer3Timer();   // next marker shape
    // Lays out the row of switches and buttons for its captions, growing the window when the
    // row needs a second line.
    void PlaceRow();
    // The panel's width follows the screen's: its usual width where that fits, else the
    // screen's (vx::userPanelLayout); the tiles and the flags are placed for it, and the row.
    void FitToScreen() override;

    // Step of the marker's shape cycle (0..8).
    int ShapeActual = 0;

    std::array<QLabel*, 3> Images{};    // Image1 .. Image3
    std::array<QLabel*, 3> Captions{};  // Label4, Label5, Label11
    std::array<QFrame*, 3> Frames{};    // Bevel1, Bevel2, Bevel6
    std::array<QFrame*, 3> Highlights{};  // Bevel4, Bevel5, Bevel7
    TShape* Shape1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    std::array<QToolButton*, 7> SpeedButtons{};
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QLabel* Label9 = nullptr;   // the web site, sliding
    QLabel* Label10 = nullptr;  // "Vyxtrelda The Modding Tool", sliding
    TTimer* Timer1 = nullptr;  // Label9's next move
    TTimer* Timer2 = nullptr;  // Label10's next move
    vx::CaptionSlide Slide;    // Label9 a pixel per 70 ms, Label10 per 100 ms
    std::function<qint64()> PanelClock;  // milliseconds, steady
    TTimer* Timer3 = nullptr;
    QWidget* Panel1 = nullptr;  // the switches and the buttons

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Places the tiles and the flags for the panel's width.
    void PlaceTiles();

    int panelWidth_ = 0;
};
