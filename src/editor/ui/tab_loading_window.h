#pragma once
// Notice shown while the tabs of the last run are reopened: which file, how far, a row of dots.

#include "app/ui/tool_window.h"

#include <functional>

class QLabel;
class QProgressBar;

class TForm17 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm17(QWidget* parent = nullptr);

    void SetTexts(const std::function<QString(int)>& lang);

    // The reopening shows the window, reports each file and hides it; it runs without the
    // event loop, so every step paints at once.
    void Begin(int lineCount);
    void Step(int index, const QString& file);  // before file `index` (from 0) is opened
    void Advance();                             // after it
    void End();

    QLabel* Label1 = nullptr;  // status
    QLabel* Label2 = nullptr;  // file
    QLabel* Label3 = nullptr;  // product name
    QLabel* Label4 = nullptr;  // dots
    QProgressBar* ProgressBar1 = nullptr;

private:
    std::function<QString(int)> lang_;
    int lineCount_ = 0;
    int dotCounter_ = 1;
    QString dots_;
};
