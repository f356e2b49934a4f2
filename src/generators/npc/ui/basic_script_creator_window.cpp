/*
 * Builds the Basic Scripts Creator window and runs its install. The user picks a script type in a
 * grid of radio buttons, which sets ScriptsType. Install then asks for a destination folder,
 * unpacks that type's archive into it and, when the packet box is ticked and the type is a Gothic
 * 2 one, hands the folder to vx::InstallPacket. Each stage writes to the report line Label16
 * through MakeReport. The last destination is kept in destination_ so Show Folder can open it, and
 * the three packet labels act as links through the window's own event filter.
 */
#include "generators/npc/ui/basic_script_creator_window.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "generators/npc/basic_scripts.h"
#include "platform/path_resolver.h"
#include "platform/shell.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Keys of interface-language lines; each is passed to vx::langOr beside its English text.
enum : int {
    LineCannotUnpack = 1230,
    LineNotEmpty = 1231,
    LineCannotCopy = 1232,
    LineCannotPatch = 1233,
    LineAlreadyPatched = 1234,
    LinePlaceMissing = 1235,
    LineUnencodable = 1236,
    LineDamaged = 1135,
    LineCannotWrite = 1240,
    LineCannotRead = 1241,
    LinePacketNotInstalled = 1130,
    LinePacketPutBack = 1131,
    LineNotPutBack = 1132,
};

const QString PacketName = QStringLiteral("Quolvinder Script Packet v1.0");
const QString LinkPacketQuolvinder = vx::Website + QStringLiteral("packets/quolvinder-script-packet.html");


// Why a packet script could not be patched, in the interface language.
QString patchFailure(const vx::PatchOutcome& Outcome)
{
    // Turns a patch outcome into the reason shown in brackets after the script's name; Patched and
    // AlreadyPatched are no failure and give an empty string.
    switch (Outcome.What) {
    case vx::PatchOutcome::CannotRead:
        return vx::langOr(LineCannotRead, "The file could not be read:") + QLatin1Char(' ') + Outcome.Reason;
    case vx::PatchOutcome::BadPlace: {
        const QStringList place = Outcome.Reason.split(QLatin1Char(':'));
        return vx::langOr(LinePlaceMissing, "line %1, column %2 does not exist")
            .replace(QStringLiteral("%1"), place.value(0))
            .replace(QStringLiteral("%2"), place.value(1));
    }
    case vx::PatchOutcome::Unencodable:
        return vx::langOr(LineUnencodable, "the script's encoding cannot hold the inserted text");
    case vx::PatchOutcome::Damaged:
        return vx::langOr(LineDamaged, "the script holds bytes its encoding cannot read, which a rewrite would change");
    // The write error already arrives as text, so it is passed on unchanged.
    case vx::PatchOutcome::CannotWrite: return Outcome.Reason;
    case vx::PatchOutcome::Patched:
    case vx::PatchOutcome::AlreadyPatched: break;
    }
    return {};
}

}  // namespace

TForm24::TForm24(QWidget* parent)
    : TToolWindow(QStringLiteral("Form24"), QStringLiteral("Basic Scripts Creator"), parent)
{
    // Sets the object name and hands the same pointer back, so a widget can be made, named and
    // stored in one expression.
    auto named = [this](auto* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    // Makes a named QLabel parented to the window from Latin-1 literals.
    auto label = [this, named](const char* name, const char* text) {
        return named(new QLabel(QLatin1String(text), this), QLatin1String(name));
    };
    auto* v = new QVBoxLayout(this);
    v->setSpacing(8);

    // The grid of types: rows are languages, columns game and kind.
    QLabel* basic = label("Label14", "Basic Scripts:");
    basic->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(basic);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(3);
    QLabel* g1 = label("Label2", "Gothic 1");
    QLabel* g2 = label("Label3", "Gothic 2");
    for (QLabel* g : {g1, g2})
        g->setStyleSheet(QStringLiteral("font-weight: bold; color: #e0c070;"));
    // Each game heading spans two columns: Gothic 1 over columns 1 and 2, Gothic 2 over columns 3
    // and 4.
    grid->addWidget(g1, 0, 1, 1, 2, Qt::AlignHCenter);
    grid->addWidget(g2, 0, 3, 1, 2, Qt::AlignHCenter);
    const char* const kinds[] = {"Label4", "Label5", "Label6", "Label7"};
    // Even c gives Extension and odd c gives Stand-alone, so columns 1 to 4 read Extension,
    // Stand-alone, Extension, Stand-alone under the two games.
    for (int c = 0; c < 4; ++c)
        grid->addWidget(label(kinds[c], c % 2 ? "Stand-alone" : "Extension"), 1, c + 1, Qt::AlignHCenter);
    const char* const languages[] = {"English", "German", "Czech", "Polish", "Russian"};
    // Row headers start at grid row 2 and are named Label8 to Label12.
    for (int r = 0; r < 5; ++r)
        grid->addWidget(label(QStringLiteral("Label%1").arg(8 + r).toLatin1().constData(), languages[r]), r + 2, 0);
    // Types fill the grid column by column, five to a column: type t goes to row (t-1)%5+2 and
    // column (t-1)/5+1. Type 7 therefore lands in row 3 (German) and column 2 (Gothic 1,
    // Stand-alone). RadioButtons holds the button of type t at index t-1.
    for (int type = 1; type <= vx::ScriptTypes; ++type) {
        QRadioButton* b = named(new QRadioButton(this), QStringLiteral("RadioButton%1").arg(type));
        RadioButtons[type - 1] = b;
        grid->addWidget(b, (type - 1) % 5 + 2, (type - 1) / 5 + 1, Qt::AlignHCenter);
        // The library has no archives for the others: they exist but cannot be chosen.
        b->setVisible(vx::IsScriptsTypeOffered(type));
        // Only the button that becomes checked reports; the one being unchecked is ignored, so
        // ScriptsType changes once per choice.
        connect(b, &QRadioButton::toggled, this, [this, type](bool on) {
            if (on)
                RadioButtonChange(type);
        });
    }
    // The toggled handlers are connected before this call, so checking the default also sets
    // ScriptsType to vx::DefaultScriptsType through RadioButtonChange.
    RadioButtons[vx::DefaultScriptsType - 1]->setChecked(true);
    grid->setColumnStretch(5, 1);
    v->addLayout(grid);

    QLabel* packets = label("Label13", "Script Packets:");
    packets->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(packets);
    auto* packet = new QHBoxLayout;
    CheckBox2 = named(new QCheckBox(this), QStringLiteral("CheckBox2"));
    Label15 = label("Label15", "Quolvinder's Script Packet v 1.0");
    Label18 = label("Label18", "Read me");
    Label19 = label("Label19", "Website");
    packet->addWidget(CheckBox2);
    packet->addWidget(Label15);
    packet->addSpacing(16);
    packet->addWidget(Label18);
    packet->addWidget(Label19);
    packet->addStretch();
    // The three packet labels get a hand cursor and pass through eventFilter, which colours them
    // on hover and runs their click handlers.
    for (QLabel* l : {Label15, Label18, Label19}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    v->addLayout(packet);

    Memo1 = named(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("If you use these scripts or script packets in your mod, please credit their authors."));
    Memo1->setMaximumHeight(54);
    v->addWidget(Memo1);
    QLabel* hint = label("Label17", "Hint: The destination folder should be empty.");
    hint->setStyleSheet(QStringLiteral("color: #9aa0a8;"));
    v->addWidget(hint);
    Label16 = label("Label16", "Report:");
    Label16->setWordWrap(true);
    Label16->setStyleSheet(QStringLiteral("color: #e0c070;"));
    v->addWidget(Label16);
    v->addStretch();

    auto* buttons = new QHBoxLayout;
    BitBtn2 = named(new QPushButton(QStringLiteral("Install"), this), QStringLiteral("BitBtn2"));
    BitBtn3 = named(new QPushButton(QStringLiteral("Show Folder"), this), QStringLiteral("BitBtn3"));
    BitBtn1 = named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("BitBtn1"));
    CheckBox1 = named(new QCheckBox(this), QStringLiteral("CheckBox1"));
    QLabel* top = label("Label1", "Top");
    // BindLabelToggle ties the Top label to CheckBox1.
    BindLabelToggle(top, CheckBox1);
    // No push button is auto-default, so none becomes the default button when it takes focus.
    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn1})
        b->setAutoDefault(false);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(CheckBox1);
    buttons->addWidget(top);
    buttons->addSpacing(12);
    buttons->addWidget(BitBtn1);
    v->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm24::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm24::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm24::BitBtn3Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm24::CheckBox1Change);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm24::CheckBox2Change);
    resize(560, 440);
}

// The archive depends on ScriptsType, so it follows the radio buttons as they stand at the moment
// of the call.
QString TForm24::GetPathOfArchive() const { return vx::ScriptsArchivePath(vx::programFolder(), ScriptsType); }

void TForm24::MakeReport(const QString& What)
{
    // The text is given as a builder, as ShowInfo takes it elsewhere for lines written again in a
    // new language. repaint() paints the label at once, because the install steps that follow run
    // without returning to the event loop.
    ShowInfo(Label16, [What]() -> QString { return vx::langOr(628, "Report") + QStringLiteral(": ") + What; });
    Label16->repaint();
}

void TForm24::BitBtn1Click() { close(); }

void TForm24::BitBtn2Click()
{
    // Without the shell service nothing happens, because the game folder, the confirmation and the
    // unpacker all come from it.
    if (!vx::hasShellService())
        return;
    vx::ShellService& shell = vx::shellService();
    MakeReport(vx::langOr(631, "Choose the destination folder") + QStringLiteral(" ..."));
    // The dialog opens at the game's _work/Data/Scripts, resolved without regard to case, or at
    // whatever vx::existingFolderOrHome returns instead.
    const QString start =
        vx::existingFolderOrHome(vx::resolveCaseInsensitive(shell.gameFolder(), QStringLiteral("_work/Data/Scripts")));
    const QString folder =
        DialogService::instance().folderName(this, vx::langOr(631, "Choose the destination folder"), start);
    // An empty name means the dialog was cancelled.
    if (folder.isEmpty())
        return;
    // Unpacking into an empty folder replaces nothing; a folder that holds files is asked about.
    if (!shell.areYouSure(vx::ShellSureEmpty, this, DialogService::Keeps))
        return;
    // Unpacking replaces files of the same name: a folder that holds anything is asked about.
    const QDir dir(folder);
    // Hidden and system entries count, while . and .. do not; a folder that does not exist yet is
    // not asked about.
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System) &&
        !DialogService::instance().askYesNo(
            this,
            vx::langOr(LineNotEmpty, "The folder is not empty. Files of the same name will be overwritten. Continue?"),
            DialogService::Destroys))
        return;
    // Kept before unpacking, so Show Folder opens this folder even after a failure below; the note
    // of an earlier install is dropped.
    destination_ = folder;
    packetNote_.clear();

    MakeReport(vx::langOr(632, "Unpacking the basic scripts") + QStringLiteral(" ..."));
    QString reason;
    // A failed unpack ends the install with its reason: no packet is installed and the folder is
    // not shown.
    if (!shell.Un7zip(GetPathOfArchive(), folder, &reason)) {
        MakeReport(vx::langOr(LineCannotUnpack, "The scripts could not be unpacked; nothing was installed:") +
                   QLatin1Char(' ') + reason);
        return;
    }

    // installPacket runs only for a Gothic 2 type. Its failure has already written the report,
    // which must not be overwritten by the finished line. For any other type the box is cleared,
    // so the read-me below opens only after a packet was installed.
    if (CheckBox2->isChecked()) {
        MakeReport(vx::langOr(633, "Installing the script packet") + QStringLiteral(" ..."));
        if (vx::IsGothic2ScriptsType(ScriptsType) && !installPacket())
            return;
        if (!vx::IsGothic2ScriptsType(ScriptsType))
            CheckBox2->setChecked(false);
        if (CheckBox2->isChecked())
            Label18Click();
    }
    // packetNote_ names the scripts the packet left as they were and is appended to the finished
    // line.
    MakeReport(vx::langOr(635, "Installation finished.") +
               (packetNote_.isEmpty() ? QString() : QLatin1Char(' ') + packetNote_));
    // Opens the destination folder once the install is done.
    BitBtn3Click();
}

bool TForm24::installPacket()
{
    MakeReport(vx::langOr(634, "Installing") + QLatin1Char(' ') + PacketName + QStringLiteral(" ..."));
    // Copies and patches from the packet folder beside the program into destination_, for the
    // chosen type.
    const vx::PacketInstall r = vx::InstallPacket(vx::PacketFolder(vx::programFolder()), destination_, ScriptsType);
    // Builds the reason for each kind of failure, naming the file concerned; None gives an empty
    // string that is not used below.
    const QString because = [&r]() -> QString {
        switch (r.Failed) {
        case vx::PacketInstall::CopyFailed:
            return vx::langOr(LineCannotCopy, "A file of the script packet could not be copied:") + QLatin1Char(' ') +
                   r.File + QStringLiteral(" (") + r.CopyError + QLatin1Char(')');
        case vx::PacketInstall::PatchFailed:
            return vx::langOr(LineCannotPatch, "A script could not be patched:") + QLatin1Char(' ') + r.File +
                   QStringLiteral(" (") + patchFailure(r.Patch) + QLatin1Char(')');
        case vx::PacketInstall::WriteFailed:
            return vx::langOr(LineCannotWrite, "The file could not be written:") + QLatin1Char(' ') + r.File +
                   QStringLiteral(" (") + r.CopyError + QLatin1Char(')');
        case vx::PacketInstall::None: break;
        }
        return QString();
    }();
    if (r.Failed != vx::PacketInstall::None) {
        // The basic scripts are in place; the packet is not, and says why.
        const bool putBack = r.Failed == vx::PacketInstall::WriteFailed;
        QString report =
            (putBack ? vx::langOr(LinePacketPutBack, "The basic scripts were unpacked, but the script packet was not "
                                                     "installed; the files written before the failure were put back.")
                     : vx::langOr(LinePacketNotInstalled, "The basic scripts were unpacked, but the script packet was "
                                                          "not installed; no script was patched.")) +
            QLatin1Char(' ') + because;
        // Files the restore could not bring back are listed, so the user can check them by hand.
        if (!r.NotRestored.isEmpty())
            report += QLatin1Char(' ') +
                      vx::langOr(LineNotPutBack, "These files could not be put back as they were; check them:") +
                      QLatin1Char(' ') + r.NotRestored.join(QStringLiteral(", "));
        MakeReport(report);
        return false;
    }
    // Scripts that were already patched are no failure; they are kept for the finished report.
    if (!r.AlreadyPatched.isEmpty())
        packetNote_ = vx::langOr(LineAlreadyPatched, "Already patched, left as it was:") + QLatin1Char(' ') +
                      r.AlreadyPatched.join(QStringLiteral(", "));
    return true;
}

void TForm24::BitBtn3Click()
{
    // Before the first folder is chosen there is no destination, and the button does nothing.
    if (!destination_.isEmpty())
        OpenOrTell(this, destination_);
}

void TForm24::CheckBox1Change()
{
    // Stores the stay-on-top choice in this window's slot of the shell settings.
    if (vx::hasShellService())
        TopBoxChanged(vx::shellService().settings().StayOnTop.BasicScriptsCreator, CheckBox1->isChecked());
}

void TForm24::CheckBox2Change()
{
    // Unticking needs nothing. Ticking for a type that is not Gothic 2 is undone at once, and that
    // second toggle comes back here unticked and stops.
    if (!CheckBox2->isChecked())
        return;
    // The packet is made for the Gothic 2 scripts only.
    if (!vx::IsGothic2ScriptsType(ScriptsType)) {
        CheckBox2->setChecked(false);
        return;
    }
    // Ticking for a Gothic 2 type opens the packet's web page.
    OpenOrTell(this, LinkPacketQuolvinder);
}

// Toggling runs CheckBox2Change, just as a click on the box would.
void TForm24::Label15Click() { CheckBox2->toggle(); }

void TForm24::Label18Click()
{
    // The read-me is looked up without regard to case in the packet folder.
    OpenOrTell(this, vx::resolveCaseInsensitive(vx::PacketFolder(vx::programFolder()), vx::FileReadMe));
}

void TForm24::Label19Click() { OpenOrTell(this, LinkPacketQuolvinder); }

// Called only when a type becomes checked.
void TForm24::RadioButtonChange(int Type) { ScriptsType = Type; }

bool TForm24::eventFilter(QObject* watched, QEvent* event)
{
    // Only the three packet labels are handled; every other object and event goes on to
    // TToolWindow::eventFilter.
    auto* l = qobject_cast<QLabel*>(watched);
    if (l && (l == Label15 || l == Label18 || l == Label19)) {
        switch (event->type()) {
        // The label turns red while the pointer is over it and white once it leaves.
        case QEvent::Enter: l->setStyleSheet(QStringLiteral("color: #ff5050;")); break;
        case QEvent::Leave: l->setStyleSheet(QStringLiteral("color: white;")); break;
        case QEvent::MouseButtonRelease:
            if (l == Label15)
                Label15Click();
            else if (l == Label18)
                Label18Click();
            else
                Label19Click();
            // The release is consumed, so each click runs its handler once.
            return true;
        default: break;
        }
    }
    return TToolWindow::eventFilter(watched, event);
}
