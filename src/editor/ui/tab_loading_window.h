#pragma once
// Notice shown while the tabs of the last run are reopened: which file, how far, a row of dots.
// It also shows while a large file is read into a tab (or written): what is done to which file,
// how much of it is done, and Cancel, which stops it (so do Escape and closing the window).
// While it shows, the other windows wait.

#include "app/ui/tool_window.h"

#include <QList>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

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

    // A large file being read (or written): shown (when no reopening shows it already) until
    // LoadEnd(). One may begin while another shows: it ends first, and the other one then
    // shows again, with its Cancel. `step` names the work for the Cancel of this one.
    enum class FileAction { Open, Save };
    void LoadBegin(const QString& file, qint64 size, FileAction action = FileAction::Open, quint64 step = 0);
    void LoadRead(qint64 done);  // bytes read (or written) so far
    void LoadEnd();
    bool LoadCancelled() const { return cancelled_; }

Q_SIGNALS:
    // Cancel, Escape or closing the window while a file is read or written: the work of the
    // one shown (`step`, as LoadBegin was given it) can stop at once, without waiting for the
    // notice to be asked.
    void LoadCancelRequested(quint64 step);

public:

    QLabel* Label1 = nullptr;  // status
    QLabel* Label2 = nullptr;  // file
    QLabel* Label3 = nullptr;  // product name
    QLabel* Label4 = nullptr;  // dots
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;  // Cancel of a load

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void setTitle(int line);
    void cancel();
    void showLoadFile();
    // `before`, the path and `after` in one line of the file's label: the path whole where it
    // fits, else shortened in its middle.
    QString pathLine(const QString& before, const QString& path, const QString& after) const;

    std::function<QString(int)> lang_;
    int lineCount_ = 0;
    int dotCounter_ = 1;
    QString dots_;
    // The load shown: the file, its size and whether the window was shown for it alone.
    QString loadFile_;
    qint64 loadSize_ = 0;
    qint64 done_ = 0;
    bool loading_ = false;
    bool shownForLoad_ = false;
    bool cancelled_ = false;
    quint64 step_ = 0;
    struct Outer {
        QString file;
        qint64 size = 0;
        qint64 done = 0;
        bool shownForLoad = false;
        bool cancelled = false;
        quint64 step = 0;
    };
    QList<Outer> outer_;  // loads under the one shown, the last one innermost
    int percent_ = 0;
    QString stepText_;  // Label1 of the reopening, while a load shows beside it
};
