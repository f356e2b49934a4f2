/*
 * Builds the Campsite window, where one camp is edited: a name field, seven waypoint lists with a
 * counter each, and a pair of radio buttons for pairs or triples. Every list edit runs MemoChange,
 * which updates that list's counter and, for the guard and sleep lists, the two figures in Label26
 * and Label27. Camp() and SetCamp() convert between the controls and a vx::CampDescription. The
 * Save and Load buttons pass that description through vx::WriteCampFile and vx::ReadCampFile for
 * files in CampFolder().
 */
#include "generators/npc/ui/campsite_window.h"

#include "app/app_paths.h"
#include "app/shell_service.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "platform/file_io.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Keys of interface-language lines for load, read and write errors.
enum : int {
    LineCannotLoad = 1225,
    LineNotACount = 1226,
    LineTooShort = 1227,
    LineCannotWrite = 1240,
    LineCannotRead = 1241,
};

// Prefix of each counter, followed by the list's line count.
const QString WPs = QStringLiteral("WPs: ");
constexpr int LineCamps = 1199;

QString campFilter()
{
    // A camp filter for *.cmp files and an all-files filter, joined by ";;" as Qt file dialogs
    // expect.
    return vx::fileFilter(LineCamps, "Vyxtrelda camps", QStringLiteral("*.cmp")) + QStringLiteral(";;") +
           vx::allFilesFilter();
}


}  // namespace

TForm16::TForm16(QWidget* parent) : TToolWindow(QStringLiteral("Form16"), QStringLiteral("Campsite"), parent)
{
    // Names the widget and returns it, so creation, naming and storing fit in one expression.
    auto named = [this](auto* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    auto* v = new QVBoxLayout(this);
    v->setSpacing(8);

    auto* top = new QHBoxLayout;
    // The camp name lives in the edit inside TLabeledEdit, and Camp() reads it from there.
    LabeledEdit1 = new TLabeledEdit(QStringLiteral("LabeledEdit1"), this);
    LabeledEdit1->EditLabel->setText(QStringLiteral("Camp Name:"));
    top->addWidget(LabeledEdit1, 1);
    auto* hint = named(new QLabel(QStringLiteral("Specify waypoints closest to freepoints."), this), QStringLiteral("Label13"));
    hint->setWordWrap(true);
    top->addWidget(hint, 2, Qt::AlignBottom);
    v->addLayout(top);

    // One column per list: its heading, what it holds, the list and its counter.
    static const char* const headings[] = {"Sleep:", "Guard:", "Stand:", "Sit Campfire:", "Sit Bench:", "Smalltalk:", "Pee:"};
    static const char* const headingNames[] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label14"};
    static const char* const kinds[] = {"(sleeping places)", "(guard posts)",   "(standing places)", "(campfire places)",
                                        "(bench places)",    "(smalltalk places)", "(pee places)"};
    static const char* const counterNames[] = {"Label7", "Label8", "Label9", "Label10", "Label11", "Label12", "Label15"};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // Groups 0 to 3 fill the top band and groups 4 to 6 the bottom band, each column four rows
    // deep: heading, kind, list, counter. Group 5 thus sits at row 4, column 1, with its list at
    // row 6.
    for (int g = 0; g < vx::CampGroups; ++g) {
        const int row = g < 4 ? 0 : 4;
        const int col = g < 4 ? g : g - 4;
        auto* heading = named(new QLabel(QLatin1String(headings[g]), this), QLatin1String(headingNames[g]));
        heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
        grid->addWidget(heading, row, col);
        // Kind labels are named Label16 to Label22 by group.
        auto* kind = named(new QLabel(QLatin1String(kinds[g]), this), QStringLiteral("Label%1").arg(16 + g));
        kind->setStyleSheet(QStringLiteral("color: #9aa0a8;"));
        grid->addWidget(kind, row + 1, col);
        Memos[g] = named(new QPlainTextEdit(this), QStringLiteral("Memo%1").arg(g + 1));
        Memos[g]->setLineWrapMode(QPlainTextEdit::NoWrap);
        Memos[g]->setMinimumSize(150, 130);
        grid->addWidget(Memos[g], row + 2, col);
        // Counters start at "WPs: 0" and are then kept up by MemoChange.
        Counters[g] = named(new QLabel(WPs + QLatin1Char('0'), this), QLatin1String(counterNames[g]));
        grid->addWidget(Counters[g], row + 3, col);
        // The group index is captured by value, so each list reports its own group.
        connect(Memos[g], &QPlainTextEdit::textChanged, this, [this, g] { MemoChange(g); });
    }

    // Beside the last three lists: the smalltalk groups and the figures.
    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    RadioButton1 = named(new QRadioButton(this), QStringLiteral("RadioButton1"));
    // Pairs is the starting choice; both radio buttons share the window as parent and so exclude
    // each other.
    RadioButton1->setChecked(true);
    auto* pairsLabel = named(new QLabel(QStringLiteral("In Pairs"), this), QStringLiteral("Label23"));
    RadioButton2 = named(new QRadioButton(this), QStringLiteral("RadioButton2"));
    auto* triplesLabel = named(new QLabel(QStringLiteral("In Triples"), this), QStringLiteral("Label25"));
    BindLabelToggle(pairsLabel, RadioButton1);
    BindLabelToggle(triplesLabel, RadioButton2);
    // Each radio button goes on one row with its label, and the label takes the spare width.
    for (auto [box, label] : {std::pair{RadioButton1, pairsLabel}, std::pair{RadioButton2, triplesLabel}}) {
        auto* h = new QHBoxLayout;
        h->addWidget(box);
        h->addWidget(label, 1);
        side->addLayout(h);
    }
    auto* groupsHint = named(new QLabel(QStringLiteral("Smalltalk WPs must come in pairs or triples."), this),
                             QStringLiteral("Label24"));
    groupsHint->setWordWrap(true);
    groupsHint->setStyleSheet(QStringLiteral("color: #9aa0a8;"));
    side->addWidget(groupsHint);
    side->addSpacing(8);
    Label26 = named(new QLabel(this), QStringLiteral("Label26"));
    Label27 = named(new QLabel(this), QStringLiteral("Label27"));
    for (QLabel* l : {Label26, Label27}) {
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("font-weight: bold; color: #e0c070;"));
        side->addWidget(l);
    }
    side->addStretch();
    // The side panel takes column 3 of the bottom band, beside the list and counter rows of groups
    // 4 to 6.
    grid->addLayout(side, 6, 3, 2, 1);
    v->addLayout(grid, 1);

    auto* buttons = new QHBoxLayout;
    Button1 = named(new QPushButton(QStringLiteral("Save Camp"), this), QStringLiteral("Button1"));
    Button2 = named(new QPushButton(QStringLiteral("Load Camp"), this), QStringLiteral("Button2"));
    Button4 = named(new QPushButton(QStringLiteral("Clear"), this), QStringLiteral("Button4"));
    Button3 = named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("Button3"));
    CheckBox6 = named(new QCheckBox(this), QStringLiteral("CheckBox6"));
    Label28 = named(new QLabel(QStringLiteral("Top"), this), QStringLiteral("Label28"));
    for (QPushButton* b : {Button1, Button2, Button4}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(CheckBox6);
    buttons->addWidget(Label28);
    buttons->addSpacing(12);
    Button3->setAutoDefault(false);
    buttons->addWidget(Button3);
    v->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TForm16::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm16::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm16::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm16::Button4Click);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm16::CheckBox6Change);
    BindLabelToggle(Label28, CheckBox6);
    // Runs once the lists and labels exist, so the counters and figures show the empty camp; it
    // runs again on every show.
    FormShow();
    resize(760, 560);
}

// Counts the entries vx::ListLines finds in a list's text; Camp() splits the same way, so the
// counters and the saved lists agree.
int TForm16::lines(int Group) const { return int(vx::ListLines(Memos[Group]->toPlainText()).size()); }

vx::CampDescription TForm16::Camp() const
{
    // A fresh description filled from the controls; changing it does not change the window.
    vx::CampDescription c;
    c.Name = LabeledEdit1->Edit->text();
    for (int g = 0; g < vx::CampGroups; ++g)
        c.Lists[g] = vx::ListLines(Memos[g]->toPlainText());
    // Triples is stored as InPairs set to false.
    c.InPairs = RadioButton1->isChecked();
    return c;
}

void TForm16::SetCamp(const vx::CampDescription& Camp)
{
    // Each setPlainText fires textChanged, so the counters and figures follow without a separate
    // call.
    LabeledEdit1->Edit->setText(Camp.Name);
    for (int g = 0; g < vx::CampGroups; ++g)
        Memos[g]->setPlainText(vx::ListText(Camp.Lists[g]));
    (Camp.InPairs ? RadioButton1 : RadioButton2)->setChecked(true);
}

// Builds the whole description just to ask it.
bool TForm16::IsCampSet() const { return Camp().IsCampSet(); }

// Lies under the program's saves folder; Save and Load create it before opening their dialogs.
QString TForm16::CampFolder() const { return vx::programFolder() + vx::FolderSaves + QStringLiteral("camps/"); }

void TForm16::Button1Click()
{
    // Created so the dialog can start in it even on first use.
    QDir().mkpath(CampFolder());
    QString path = DialogService::instance().saveFileName(this, vx::langOr(244, "Save Camp"), CampFolder(), campFilter());
    if (path.isEmpty())
        return;
    // A name without an extension gets .cmp: "north" becomes "north.cmp", while "north.txt" stays
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".cmp");
    // The writer returns an empty string on success and an error text otherwise.
    const QString error = vx::writeFileAtomically(path, vx::WriteCampFile(Camp()));
    if (!error.isEmpty())
        DialogService::instance().showError(this, vx::langOr(LineCannotWrite, "The file could not be written:") +
                                                      QLatin1Char(' ') + path + QStringLiteral(" (") + error +
                                                      QLatin1Char(')'));
}

void TForm16::Button2Click()
{
    QDir().mkpath(CampFolder());
    const QString path =
        DialogService::instance().openFileName(this, vx::langOr(245, "Load Camp"), CampFolder(), campFilter());
    if (path.isEmpty())
        return;
    const vx::ReadResult bytes = vx::readWholeFile(path);
    // A read error is shown, and the window keeps its current camp.
    if (!bytes.ok) {
        DialogService::instance().showError(this, vx::langOr(LineCannotRead, "The file could not be read:") +
                                                      QLatin1Char(' ') + path + QStringLiteral(" (") + bytes.error +
                                                      QLatin1Char(')'));
        return;
    }
    // The whole file is read before any list changes.
    const vx::CampFileRead r = vx::ReadCampFile(bytes.bytes);
    if (!r.ok()) {
        const QString why = r.Error == vx::CampFileRead::NotACount
                                ? vx::langOr(LineNotACount, "line %1 is not a count (a whole number of 0 or more).")
                                : vx::langOr(LineTooShort, "the file ends before line %1, which its counts need.");
        DialogService::instance().showError(
            this, vx::langOr(LineCannotLoad, "The camp file could not be loaded; nothing was changed:") + QLatin1Char(' ') +
                      path + QLatin1Char(' ') + QString(why).replace(QStringLiteral("%1"), QString::number(r.Line)));
        return;
    }
    // Only a fully parsed file reaches the controls.
    SetCamp(r.Camp);
}

void TForm16::Button3Click() { close(); }

// A default description clears the name and all seven lists, and its InPairs sets the radio
// buttons.
void TForm16::Button4Click() { SetCamp(vx::CampDescription{}); }

void TForm16::MemoChange(int Group)
{
    // The counter always changes; the figures change only when a list they read changes.
    Counters[Group]->setText(WPs + QString::number(lines(Group)));
    if (Group == vx::CampGuard) {
        // Both counts are written again in the new language when the language changes.
        ShowInfo(Label26, [this]() -> QString {
            // NeededNPCs turns the guard-post count into the number of NPCs needed, and
            // countedLangOr picks the word for that count from "NPC|NPCs".
            const int needed = vx::NeededNPCs(lines(vx::CampGuard));
            return vx::langOr(263, "Needed") + QStringLiteral(": ") + QString::number(needed) + QLatin1Char(' ') +
                   vx::countedLangOr(262, needed, "NPC|NPCs") + QLatin1Char('.');
        });
    }
    // Can sleep reads both the sleep and the guard counts, so a change to either recomputes it.
    if (Group == vx::CampGuard || Group == vx::CampSleep)
        CanSleepWrite();
}

void TForm16::CanSleepWrite()
{
    ShowInfo(Label27, [this]() -> QString {
        // vx::CanSleep takes the sleep count and the guard count.
        const int sleep = vx::CanSleep(lines(vx::CampSleep), lines(vx::CampGuard));
        return vx::langOr(269, "Can sleep") + QStringLiteral(": ") + QString::number(sleep) + QLatin1Char(' ') +
               vx::countedLangOr(262, sleep, "NPC|NPCs") + QLatin1Char('.');
    });
}

void TForm16::CheckBox6Change()
{
    // Stores the stay-on-top choice in the Campsite slot of the shell settings.
    if (vx::hasShellService())
        TopBoxChanged(vx::shellService().settings().StayOnTop.Campsite, CheckBox6->isChecked());
}

void TForm16::Label28Click() { CheckBox6->toggle(); }

void TForm16::FormShow()
{
    // Runs MemoChange for all groups, refreshing every counter and both figures.
    for (int g = 0; g < vx::CampGroups; ++g)
        MemoChange(g);
}

void TForm16::showEvent(QShowEvent* event)
{
    // The base handler runs first, then the counters and figures are computed again for the camp
    // as it stands.
    TToolWindow::showEvent(event);
    FormShow();
}
