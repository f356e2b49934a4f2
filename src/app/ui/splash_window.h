#pragma once
// The splash window: fades in, shows the main window at step 30 (which runs the start-up
// sequence), fades out and hides itself at step 50.

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class TTimer;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    void FormShow();
    void Timer1Timer();
    void Label8Click();

    QLabel* Image1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    TTimer* Timer1 = nullptr;
    QLabel* Label5 = nullptr;   // version
    QLabel* Label7 = nullptr;   // code name
    QLabel* Label8 = nullptr;   // web site
    QLabel* Label9 = nullptr;   // progress dots
    QLabel* Label12 = nullptr;  // bitness
    QLabel* Label13 = nullptr;  // subtitle
    QFrame* Bevel2 = nullptr;   // left line
    QFrame* Bevel3 = nullptr;   // top line
    QFrame* Bevel4 = nullptr;   // right line

    int Opacity() const { return opacity_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void writeSubtitle();

    int opacity_ = 0;
    bool shownOnce_ = false;
};
