/*
 * A frameless, always-on-top, application-modal window with two uses. Begin, Step, Advance and End
 * show progress over the files of the last tabs being reopened, with a trail of dots that restarts
 * every 14 advances. LoadBegin, LoadRead and LoadEnd show one file's load or save in percent with
 * a Cancel button that emits LoadCancelRequested carrying the step id. A LoadBegin during another
 * load pushes the outer load onto outer_, and LoadEnd restores it. Texts come from the lang_
 * function that SetTexts installs.
 */
#include "editor/ui/tab_loading_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Indexes passed to lang_; SetTexts and Step also use 316 and 317 directly.
constexpr int LineLastTabsLoading = 316;
constexpr int LineFileLoading = 1296;
constexpr int LineFileSaving = 1297;
constexpr int LineFile = 317;

// The text after the last '/', or the whole string when there is none (lastIndexOf gives -1, and
// -1 + 1 = 0).
QString fileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
}  // namespace

TForm17::TForm17(QWidget* parent) : TToolWindow(QStringLiteral("Form17"), QStringLiteral("Last Tabs Loading"), parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(592, 88);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TForm17 { background-color: rgb(128, 128, 128); }"));

    auto make = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = make("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = make("Label2");
    Label3 = make("Label3");
    Label3->setText(QStringLiteral("Vyxtrelda"));
    Label4 = make("Label4");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(true);
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Hidden until LoadBegin. Its visibility also tells keyPressEvent and closeEvent that a load
    // that can be cancelled is running.
    Button1->setVisible(false);
    Button1->setFocusPolicy(Qt::NoFocus);
    connect(Button1, &QPushButton::clicked, this, &TForm17::cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    auto* row = new QHBoxLayout;
    row->addWidget(Label3);
    row->addWidget(Label4, 1);
    layout->addLayout(row);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBar1, 1);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
    // The other windows wait while it shows (a load is going on).
    setWindowModality(Qt::ApplicationModal);

    // Starts with empty texts until a real SetTexts. setTitle skips empty strings, so the default
    // title stays.
    SetTexts([](int) { return QString(); });
}

void TForm17::SetTexts(const std::function<QString(int)>& lang)
{
    lang_ = lang;
    Label1->setText(lang(316) + QStringLiteral(" ..."));
    Label2->setText(lang(317) + QStringLiteral(":"));
    Button1->setText(lang(68));
}

void TForm17::setTitle(int line)
{
    const QString title = lang_(line);
    if (!title.isEmpty())
        setWindowTitle(title);
}

void TForm17::Begin(int lineCount)
{
    setTitle(LineLastTabsLoading);
    lineCount_ = lineCount;
    dotCounter_ = 1;
    dots_.clear();
    ProgressBar1->setMinimum(0);
    // With 0 files the maximum stays 1, so the bar shows a 0..1 range rather than Qt's busy form
    // for min == max == 0.
    ProgressBar1->setMaximum(std::max(1, lineCount));
    ProgressBar1->setValue(0);
    show();
    repaint();
}

void TForm17::Step(int index, const QString& file)
{
    dots_.append(QLatin1Char('.'));
    Label2->setText(pathLine(lang_(LineFile) + QStringLiteral(": "), file, QString()));
    // index is 0-based: index 2 of 5 shows (3/5).
    Label1->setText(lang_(316) + QStringLiteral(" (%1/%2)").arg(index + 1).arg(lineCount_));
    Label4->setText(dots_);
    // repaint paints at once instead of on the next event-loop turn, so the texts appear while the
    // caller keeps working.
    Label2->repaint();
    Label1->repaint();
    Label4->repaint();
    Label3->repaint();
}

void TForm17::Advance()
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    ProgressBar1->repaint();
    // Step adds one dot per file; after the 14th advance the counter goes back to 1 and the dots
    // are cleared.
    if (++dotCounter_ > 14) {
        dotCounter_ = 1;
        dots_.clear();
    }
}

void TForm17::End()
{
    hide();
}

void TForm17::cancel()
{
    cancelled_ = true;
    // Only sets a flag and passes step_ on; the loader that receives the signal stops the work.
    Q_EMIT LoadCancelRequested(step_);
}

void TForm17::LoadBegin(const QString& file, qint64 size, FileAction action, quint64 step)
{
    // A load is already running: its file, size, progress, cancel flag and step are saved, to be
    // restored by LoadEnd.
    if (loading_)
        outer_.append({loadFile_, loadSize_, done_, shownForLoad_, cancelled_, step_});
    loading_ = true;
    loadFile_ = file;
    // At least 1, so LoadRead never divides by zero; an empty file then shows 0% until done grows.
    loadSize_ = std::max<qint64>(size, 1);
    cancelled_ = false;
    step_ = step;
    // Set only when the window was not already showing (outside Begin..End). It then takes the bar
    // over in percent and hides again in LoadEnd; otherwise the reopen progress stays and only
    // Label2 shows the percent.
    shownForLoad_ = !isVisible();
    if (layout())
        layout()->activate();  // the file's line is fitted to the width the window gives it
    if (shownForLoad_) {
        // Shown for this file alone: named for what is done to it, not for the reopening of
        // the last tabs. The window has no frame, so its title is never seen: the first line
        // says it, with the file's name.
        const bool saving = action == FileAction::Save;
        const int line = saving ? LineFileSaving : LineFileLoading;
        setTitle(line);
        QString doing = lang_(line);
        if (doing.isEmpty())
            doing = saving ? QStringLiteral("File Saving") : QStringLiteral("File Loading");
        Label1->setText(doing + QStringLiteral(": ") + fileNamePart(file));
        ProgressBar1->setMinimum(0);
        ProgressBar1->setMaximum(100);
        ProgressBar1->setValue(0);
        Label4->clear();
    }
    Button1->setVisible(true);
    LoadRead(0);
    if (shownForLoad_)
        show();
    raise();
    activateWindow();
    repaint();
}

void TForm17::LoadRead(qint64 done)
{
    done_ = done;
    // 512 bytes done of 2048 gives 25; the clamp keeps the value between 0 and 100.
    percent_ = int(std::clamp<qint64>(done * 100 / loadSize_, 0, 100));
    showLoadFile();
    if (shownForLoad_)
        ProgressBar1->setValue(percent_);
}

void TForm17::showLoadFile()
{
    if (loadFile_.isEmpty())
        return;
    Label2->setText(pathLine(lang_(LineFile) + QStringLiteral(": "), loadFile_, QStringLiteral(" \u2014 %1%").arg(percent_)));
}

QString TForm17::pathLine(const QString& before, const QString& path, const QString& after) const
{
    // The whole path where it fits, else its middle left out: the name and how far stay.
    const QFontMetrics metrics(Label2->font());
    // A label 400 px wide with 120 px of prefix and suffix leaves 280 px for the path; a negative
    // room is treated as 0.
    const int room = Label2->contentsRect().width() - metrics.horizontalAdvance(before + after);
    return before + metrics.elidedText(path, Qt::ElideMiddle, std::max(room, 0)) + after;
}

void TForm17::resizeEvent(QResizeEvent* e)
{
    TToolWindow::resizeEvent(e);
    // The elided path depends on Label2's width, so it is fitted again on every resize.
    showLoadFile();
}

void TForm17::LoadEnd()
{
    // loading_ stays true and Button1 stays visible, because the outer load is still running.
    if (!outer_.isEmpty()) {
        // The one it began under goes on, and can still be stopped.
        const Outer o = outer_.takeLast();
        loadFile_ = o.file;
        loadSize_ = o.size;
        shownForLoad_ = o.shownForLoad;
        cancelled_ = o.cancelled;
        step_ = o.step;
        LoadRead(o.done);
        return;
    }
    loading_ = false;
    Button1->setVisible(false);
    if (shownForLoad_)
        hide();
    shownForLoad_ = false;
    step_ = 0;
    loadFile_.clear();
}

void TForm17::keyPressEvent(QKeyEvent* e)
{
    // Escape cancels only while a load can be cancelled; otherwise the base class handles it.
    if (e->key() == Qt::Key_Escape && Button1->isVisible()) {
        cancel();
        e->accept();
        return;
    }
    TToolWindow::keyPressEvent(e);
}

void TForm17::closeEvent(QCloseEvent* e)
{
    if (Button1->isVisible()) {
        // Closed while a file loads: the load stops, the window goes with it.
        cancel();
        e->ignore();
        return;
    }
    TToolWindow::closeEvent(e);
}
