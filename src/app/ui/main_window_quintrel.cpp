// The main window's bridge to the letter-conversion tool Quintrel: its status panel at the
// bottom of the dialogue panel, the version check, and the conversion of a whole text of the
// active tab or of a tool window.

#include "app/online_versions.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/label_events.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "app/ui/main_window_services.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "platform/program_runner.h"
#include "platform/text_codec.h"
#include "texttools/quintrel_bridge.h"
#include "texttools/ui/ou_im_exporter_window.h"
#include "texttools/ui/speakers_export_window.h"
#include "texttools/ui/text_ex_importer_window.h"
#include "platform/system_code_page.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

enum : int { LineNotConverted = 1180, LineNoVersion = 1108 };

const QColor kLinkColour(0xF5, 0x6F, 0x6B);
const QColor kHoverColour(0xFF, 0xFF, 0x80);

QLabel* panelLabel(QWidget* panel, const char* name)
{
    return panel ? panel->findChild<QLabel*>(QLatin1String(name)) : nullptr;
}

// The wait cursor for the time of one run, back to normal on every path.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TForm1::ConnectQuintrel()
{
    if (quintrelConnected_)
        return;
    quintrelConnected_ = true;
    if (frame_->Button13)
        connect(frame_->Button13, &QPushButton::clicked, this, &TForm1::Button13Click);
    if (frame_->Button14)
        connect(frame_->Button14, &QPushButton::clicked, this, &TForm1::Button14Click);
    // The dialogue toolbar, the narrow tool strip and the Dialog menu.
    const std::pair<const char*, void (TForm1::*)()> entries[] = {
        {"ToolButton41", &TForm1::Button13Click}, {"ToolButton40", &TForm1::Button14Click},
        {"ToolButton39", &TForm1::Button15Click}, {"SpeedButton8", &TForm1::Button13Click},
        {"SpeedButton12", &TForm1::Button14Click}};
    for (const auto& [name, handler] : entries)
        for (QToolButton* b : findChildren<QToolButton*>(QLatin1String(name)))
            connect(b, &QToolButton::clicked, this, handler);
    const std::pair<const char*, void (TForm1::*)()> items[] = {{"MenuItem69", &TForm1::Button13Click},
                                                                {"MenuItem70", &TForm1::Button14Click},
                                                                {"MenuItem72", &TForm1::Button15Click}};
    for (const auto& [name, handler] : items)
        if (QAction* a = frame_->Action(QLatin1String(name)))
            connect(a, &QAction::triggered, this, handler);

    // Label4 offers the download while the tool is missing and a version is known online;
    // Label5 offers a newer version (enabled only then). Both open URLQuintrel.
    if (QLabel* label4 = panelLabel(frame_->Panel11, "Label4")) {
        TLabelEvents::Attach(
            label4,
            [this] {
                if (quintrelLink_)
                    Label4Click();
            },
            [this] {
                if (quintrelLink_)
                    Label4MouseEnter();
            },
            [this] {
                if (quintrelLink_)
                    Label4MouseLeave();
            });
    }
    if (QLabel* label5 = panelLabel(frame_->Panel11, "Label5")) {
        label5->setCursor(Qt::PointingHandCursor);
        TLabelEvents::Attach(
            label5, [this] { Label4Click(); }, [label5] { SetLabelColour(label5, kHoverColour); },
            [label5] { SetLabelColour(label5, Qt::white); });
    }

    // The tool windows convert their own texts through the same bridge.
    const auto convert = [this](TCodeEditor* pane, bool direction) { return Quintrel(direction, pane); };
    if (Form14)
        Form14->SetLetterConversion(convert);
    if (Form20)
        Form20->SetLetterConversion(convert);
    if (Form22)
        Form22->SetLetterConversion(convert);
}

bool TForm1::CheckQuintrel() const
{
    return QFileInfo(vx::quintrelToolPath(ApplicationFolder)).isFile();
}

QString TForm1::CheckQuintrelVersion()
{
    ConnectQuintrel();
    vx::QuintrelBridge bridge(vx::programRunner(), vx::quintrelToolPath(ApplicationFolder),
                              vx::systemAnsiCodePage(), QuintrelTimeoutMs);
    if (!bridge.installed()) {
        NoteQuintrel(true);
        return {};
    }
    const vx::QuintrelRun run = [&] {
        WaitCursor wait;
        return bridge.queryVersion();
    }();
    QString failure;
    if (run.ok() && run.Version) {
        quintrelVersion_ = run.Version;
        quintrelSilent_ = {};
    } else {
        // One failed run says nothing about whether the tool is installed.
        failure = vx::quintrelFailureText(run, [this](int line) { return GetLangString(line); });
        if (!quintrelVersion_)
            quintrelSilent_ = run;
    }
    NoteQuintrel(false);
    return failure;
}

void TForm1::NoteQuintrel(bool NotFound)
{
    ConnectQuintrel();
    if (NotFound) {
        quintrelVersion_.reset();
        quintrelSilent_ = {};
    }
    const vx::QuintrelStatus s =
        vx::quintrelStatus(quintrelVersion_, quintrelOnline_, site_, BitApplication,
                           [this](int line) { return GetLangString(line); },
                           vx::quintrelFailureText(quintrelSilent_, [this](int line) { return GetLangString(line); }));
    if (!s.Url.isEmpty())
        URLQuintrel = s.Url;
    NewerQuintrel = s.Newer;
    quintrelLink_ = s.Label4IsLink;

    if (QLabel* label3 = panelLabel(frame_->Panel11, "Label3"))
        label3->setText(s.Label3);
    if (QLabel* label4 = panelLabel(frame_->Panel11, "Label4")) {
        label4->setText(s.Label4);
        label4->setToolTip(s.Label4Hint);
        if (s.Label4IsLink) {
            label4->setCursor(Qt::PointingHandCursor);
            SetLabelColour(label4, kLinkColour);
        } else {
            label4->unsetCursor();
            if (quintrelVersion_)
                SetLabelColour(label4, Qt::white);
            else
                label4->setStyleSheet(QString());
        }
    }
    if (QLabel* label5 = panelLabel(frame_->Panel11, "Label5")) {
        label5->setEnabled(s.Label5Enabled);
        label5->setVisible(s.Label5Enabled);
    }
    if (frame_->Button13)
        frame_->Button13->setEnabled(s.ConvertEnabled);
    if (frame_->Button14)
        frame_->Button14->setEnabled(s.ConvertEnabled);
    if (Form14)
        Form14->SetLetterConversionEnabled(s.ConvertEnabled);
    frame_->Panel11->setFixedHeight(NewerQuintrel ? 66 : 45);

    // The newest version online, once a session; the panel is filled again when it arrives.
    if (!quintrelOnlineAsked_) {
        quintrelOnlineAsked_ = true;
        FetchVersionText(vx::quintrelDownloadFolder(site_) + vx::VersionTextQuintrel, 3,
                         [this](const vx::TVersion& release, const vx::TVersion&) {
                             quintrelOnline_ = release;
                             NoteQuintrel(false);
                         });
    }
}

bool TForm1::Quintrel(bool Direction, TCodeEditor* Pane)
{
    ConnectQuintrel();
    vx::QuintrelBridge bridge(vx::programRunner(), vx::quintrelToolPath(ApplicationFolder),
                              vx::systemAnsiCodePage(), QuintrelTimeoutMs);
    const auto refuse = [this](const vx::QuintrelRun& run) {
        DialogService::instance().showError(
            this, GetLangString(LineNotConverted) + u'\n' +
                      vx::quintrelFailureText(run, [this](int line) { return GetLangString(line); }));
    };
    if (!bridge.installed()) {
        NoteQuintrel(true);
        vx::QuintrelRun missing;
        missing.Failure = vx::QuintrelFailure::Missing;
        refuse(missing);
        return false;
    }

    const int tab = Pane ? -1 : ActiveTabIndex();
    if (!Pane && (tab < 0 || tab >= Edits.size() || !Edits[tab].Edit))
        return false;
    const QString text = Pane ? Pane->text() : Edits[tab].Edit->text();

    const vx::QuintrelRun run = [&] {
        WaitCursor wait;
        return bridge.convert(text, Direction);
    }();
    // A run that fails keeps what is known of the tool: its version and the buttons stay,
    // and the failure of this run is shown.
    if (run.Version) {
        quintrelVersion_ = run.Version;
        quintrelSilent_ = {};
    } else if (!quintrelVersion_) {
        quintrelSilent_ = run;
    }
    NoteQuintrel(false);
    if (!run.ok()) {
        refuse(run);
        return false;
    }

    if (Pane) {
        if (run.Text != text)
            Pane->ReplaceAllText(run.Text);
        return true;
    }
    // The tab counts as modified after a conversion, also when no letter changed.
    if (run.Text != text)
        editorService_->replaceTabText(tab, run.Text);
    Edits[tab].Changed = true;
    SetLabelsModified(tab);
    return true;
}

void TForm1::Button13Click() { Quintrel(true); }
void TForm1::Button14Click() { Quintrel(false); }
void TForm1::Button15Click()
{
    // Asked for by the user: a tool that does not answer is reported, not only shown.
    const QString failure = CheckQuintrelVersion();
    if (!failure.isEmpty())
        DialogService::instance().showError(this, GetLangString(LineNoVersion) + u'\n' + failure);
}

void TForm1::Label4MouseEnter()
{
    if (QLabel* label4 = panelLabel(frame_->Panel11, "Label4"))
        SetLabelColour(label4, kHoverColour);
}

void TForm1::Label4MouseLeave()
{
    if (QLabel* label4 = panelLabel(frame_->Panel11, "Label4"))
        SetLabelColour(label4, quintrelLink_ ? kLinkColour : QColor(Qt::white));
}
