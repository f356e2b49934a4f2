#include "editor/ui/tab_loading_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int LineLastTabsLoading = 316;
constexpr int LineFileLoading = 1296;
constexpr int LineFileSaving = 1297;
constexpr int LineActionOpen = 23;
constexpr int LineActionSave = 25;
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
    Button1->setVisible(false);
    Button1->setFocusPolicy(Qt::NoFocus);
    connect(Button1, &QPushButton::clicked, this, [this] { cancelled_ = true; });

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
    ProgressBar1->setMaximum(std::max(1, lineCount));
    ProgressBar1->setValue(0);
    show();
    repaint();
}

void TForm17::Step(int index, const QString& file)
{
    dots_.append(QLatin1Char('.'));
    Label2->setText(lang_(317) + QStringLiteral(": ") + file);
    Label1->setText(lang_(316) + QStringLiteral(" (%1/%2)").arg(index + 1).arg(lineCount_));
    Label4->setText(dots_);
    Label2->repaint();
    Label1->repaint();
    Label4->repaint();
    Label3->repaint();
}

void TForm17::Advance()
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    ProgressBar1->repaint();
    if (++dotCounter_ > 14) {
        dotCounter_ = 1;
        dots_.clear();
    }
}

void TForm17::End()
{
    hide();
}

void TForm17::LoadBegin(const QString& file, qint64 size, FileAction action)
{
    if (loading_)
        outer_.append({loadFile_, loadSize_, done_, shownForLoad_, cancelled_});
    loading_ = true;
    loadFile_ = file;
    loadSize_ = std::max<qint64>(size, 1);
    cancelled_ = false;
    shownForLoad_ = !isVisible();
    if (shownForLoad_) {
        // Shown for this file alone: named for what is done to it, not for the reopening of
        // the last tabs.
        const bool saving = action == FileAction::Save;
        setTitle(saving ? LineFileSaving : LineFileLoading);
        Label1->setText(lang_(saving ? LineActionSave : LineActionOpen) + QStringLiteral(" ..."));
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
    const int percent = int(std::clamp<qint64>(done * 100 / loadSize_, 0, 100));
    Label2->setText(lang_(317) + QStringLiteral(": ") + loadFile_ + QStringLiteral(" \u2014 %1%").arg(percent));
    if (shownForLoad_)
        ProgressBar1->setValue(percent);
}

void TForm17::LoadEnd()
{
    if (!outer_.isEmpty()) {
        // The one it began under goes on, and can still be stopped.
        const Outer o = outer_.takeLast();
        loadFile_ = o.file;
        loadSize_ = o.size;
        shownForLoad_ = o.shownForLoad;
        cancelled_ = o.cancelled;
        LoadRead(o.done);
        return;
    }
    loading_ = false;
    Button1->setVisible(false);
    if (shownForLoad_)
        hide();
    shownForLoad_ = false;
    loadFile_.clear();
}

void TForm17::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && Button1->isVisible()) {
        cancelled_ = true;
        e->accept();
        return;
    }
    TToolWindow::keyPressEvent(e);
}

void TForm17::closeEvent(QCloseEvent* e)
{
    if (Button1->isVisible()) {
        // Closed while a file loads: the load stops, the window goes with it.
        cancelled_ = true;
        e->ignore();
        return;
    }
    TToolWindow::closeEvent(e);
}
