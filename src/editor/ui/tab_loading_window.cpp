#include "editor/ui/tab_loading_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    auto* row = new QHBoxLayout;
    row->addWidget(Label3);
    row->addWidget(Label4, 1);
    layout->addLayout(row);
    layout->addWidget(ProgressBar1);

    SetTexts([](int) { return QString(); });
}

void TForm17::SetTexts(const std::function<QString(int)>& lang)
{
    lang_ = lang;
    Label1->setText(lang(316) + QStringLiteral(" ..."));
    Label2->setText(lang(317) + QStringLiteral(":"));
}

void TForm17::Begin(int lineCount)
{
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
