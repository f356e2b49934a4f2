/*
 * Lists the ZEN files of the worlds folder and the worlds grouped from them, then copies each
 * world's newest save over its world file on request. CreateListOfZens is the single place that
 * fills ScannedFolder, ZenArr, ZenWorlds and both lists; it runs on each show by the application
 * and on Rescan. Update ZENs acts only on the state from the last scan: it asks for confirmation,
 * passes ScannedFolder and ZenWorlds to vx::updateZenWorlds, and reports the result in Label3.
 */
#include "gamefiles/ui/zen_updater_window.h"

#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Language lines of the window.
enum : int {
    // Each value is a line number in the language file; vx::langOr falls back to the English text
    // given beside it where the value is used.
    LineReport = 682,
    LineUpdated = 685,
    LineUpdating = 687,
    LineNotUpdated = 1280,
    LineAskUpdate = 1285,
    LineMoreWorlds = 1292,
    LineLeadsOut = 1079,
};

// Builds one of the two read-only lists, with no wrapping, so each file or copy stays on its own
// line.
QPlainTextEdit* listEditor(QWidget* parent, const char* name)
{
    auto* e = new QPlainTextEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setMinimumSize(240, 260);
    return e;
}

}  // namespace

TForm25::TForm25(QWidget* parent) : TToolWindow(QStringLiteral("Form25"), QStringLiteral("ZEN Files Updater"), parent)
{
    SynEdit1 = listEditor(this, "SynEdit1");
    SynEdit2 = listEditor(this, "SynEdit2");
    Label4 = Named(new QLabel(QStringLiteral("All ZENs"), this), "Label4");
    Label5 = Named(new QLabel(QStringLiteral("Updating ZENs"), this), "Label5");

    Memo1 = Named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFocusPolicy(Qt::NoFocus);
    // Three lines of text plus 10 pixels of margin, enough for the hint set below.
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 3 + 10);
    Memo1->setPlainText(QStringLiteral(
        "Keep numbered versions of a world, such as WORLD_001.ZEN and WORLD_002.ZEN; Update ZENs copies the "
        "version with the highest number over WORLD.ZEN."));
    // A hint, not an input: it takes the window's own colours.
    Memo1->viewport()->setAutoFillBackground(false);

    CheckBox2 = Named(new QCheckBox(this), "CheckBox2");
    Label2 = Named(new QLabel(QStringLiteral("Scan Subfolders"), this), "Label2");
    CheckBox1 = Named(new QCheckBox(this), "CheckBox1");
    Label1 = Named(new QLabel(QStringLiteral("Top"), this), "Label1");
    BindLabelToggle(Label1, CheckBox1);
    BindLabelToggle(Label2, CheckBox2);
    Label3 = Named(new QLabel(QStringLiteral("Report:"), this), "Label3");
    Label3->setWordWrap(true);
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);

    BitBtn2 = Named(new QPushButton(QStringLiteral("Rescan"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Update ZENs"), this), "BitBtn3");
    BitBtn1 = Named(new QPushButton(QStringLiteral("Close"), this), "BitBtn1");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox2);
    buttons->addWidget(Label2);
    buttons->addSpacing(12);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    buttons->addWidget(CheckBox1);
    buttons->addWidget(Label1);
    buttons->addSpacing(12);
    buttons->addWidget(BitBtn1);

    // The two lists share the width equally.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(Label5, 0, 1);
    grid->addWidget(SynEdit1, 1, 0);
    grid->addWidget(SynEdit2, 1, 1);
    grid->addWidget(Memo1, 2, 0, 1, 2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->addWidget(Label3, 4, 0, 1, 2);
    // Equal stretch on both columns gives the two lists the same width; row 1 takes all spare
    // height.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    resize(720, 520);

    // Enter presses no button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm25::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm25::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm25::BitBtn3Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm25::CheckBox1Change);
}

void TForm25::setReport(const QString& text)
{
    // text is captured by value, so the lambda stays valid whenever ShowInfo calls it; the result
    // reads "Report: " followed by the text.
    ShowInfo(Label3, [text]() -> QString { return vx::langOr(LineReport, "Report") + QStringLiteral(": ") + text; });
}

QString TForm25::WorldsFolder()
{
    // Returns an empty path when no shell service exists.
    return vx::hasShellService() ? vx::zenWorldsFolder(vx::shellService().gameFolder()) : QString();
}

void TForm25::CreateListOfZens(const QString& FolderPath)
{
    // Kept so that a later update writes into the folder that was actually listed, even if the
    // game folder has changed since.
    ScannedFolder = FolderPath;
    ZenArr = vx::scanZenFiles(FolderPath, CheckBox2->isChecked());
    SynEdit1->setPlainText(ZenArr.join(u'\n'));
    // The worlds are derived from the file list just scanned, so both lists always come from the
    // same scan.
    ZenWorlds = vx::groupZenWorlds(ZenArr);
    SynEdit2->setPlainText(vx::zenCopyLines(ZenWorlds).join(u'\n'));
}

void TForm25::showEvent(QShowEvent* event)
{
    TToolWindow::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only a show by the application triggers a rescan.
    if (!event->spontaneous())
        CreateListOfZens(WorldsFolder());
}

void TForm25::BitBtn1Click()
{
    hide();
}

void TForm25::BitBtn2Click()
{
    CreateListOfZens(WorldsFolder());
}

void TForm25::BitBtn3Click()
{
    // The update rewrites the worlds' files. The question names the copies it will make, each
    // world file as it lies on disk.
    constexpr int shown = 12;
    QStringList copies;
    for (qsizetype i = 0; i < ZenWorlds.size() && i < shown; ++i)
        copies.append(ZenWorlds.at(i).FullName + QStringLiteral(" \u2192 ") +
                      vx::zenWorldTargetOnDisk(ScannedFolder, ZenWorlds.at(i)));
    if (ZenWorlds.size() > shown) {
        const qsizetype more = ZenWorlds.size() - shown;
        copies.append(vx::countedLangOr(LineMoreWorlds, more, "... and %1 more").arg(more));
    }
    const QString question =
        vx::langOr(LineAskUpdate, "Copy the newest numbered version of each world over its world file?") +
        (copies.isEmpty() ? QString() : QStringLiteral("\n\n") + copies.join(u'\n'));
    // If the user declines, nothing is written and the report is left as it was.
    if (!DialogService::instance().askYesNo(this, question, DialogService::Destroys))
        return;
    const QList<vx::ZenUpdateFailure> failures =
        vx::updateZenWorlds(ScannedFolder, ZenWorlds, [this](const vx::ZenWorld& w) {
            setReport(vx::langOr(LineUpdating, "Updating") + u' ' + vx::zenWorldTarget(w));
            Label3->repaint();
        });
    if (failures.isEmpty()) {
        setReport(vx::langOr(LineUpdated, "The ZEN files have been updated."));
        return;
    }
    QStringList lines;
    for (const vx::ZenUpdateFailure& f : failures)
        lines.append(f.Target + QStringLiteral(" (") +
                     (f.LeadsOut ? vx::langOr(LineLeadsOut, "a link that leads out of the worlds folder") : f.Reason) +
                     u')');
    // Failures are joined with "; ", for example "These worlds could not be updated: A.ZEN (x);
    // B.ZEN (y)".
    setReport(vx::langOr(LineNotUpdated, "These worlds could not be updated") + QStringLiteral(": ") +
              lines.join(QStringLiteral("; ")));
}

void TForm25::CheckBox1Change()
{
    // Passes this window's stored stay-on-top setting together with the new state of the box.
    TopBoxChanged(vx::shellService().settings().StayOnTop.ZenFilesUpdater, CheckBox1->isChecked());
}
