/*
 * Builds the Export Texts For Speakers window and, on Export, feeds dialogue scripts into a
 * vx::SpeakersExport whose text replaces the editor's content. The scope radio buttons pick the
 * source: the active editor tab, every open tab in tab order, or the files
 * vx::speakersDialogueScripts lists for the game folder, read from disk in the system ANSI code
 * page. When the ticked options need dubbing data, the speech files are looked up first. Whatever
 * could not be looked up or read is handed to the export and summed up in the report label. The
 * conversion buttons stay disabled until SetLetterConversion supplies a converter, and Save Text
 * goes through saveTextListAs.
 */
#include "texttools/ui/speakers_export_window.h"
#include "texttools/ui/text_tool_parts.h"

#include "app/app_paths.h"
#include "app/online_versions.h"
#include "app/shell_service.h"
#include "app/string_helpers.h"
#include "app/text_files.h"
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "editor/editor_service.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "generators/npc/generated_code.h"
#include "platform/clock.h"
#include "platform/text_codec.h"
#include "texttools/dubbing_check.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Language-file line numbers for toolLang, named after the message each one selects.
enum : int {
    LineNoTab = 1189,
    LineUnreadable = 1190,
    LineSpeechNotLookedUp = 1103,
    LineNoGameFolder = 1104,
    LineGameFolderMissing = 1105,
    LineSpeechUnread = 1106,
    LineNoSpeechFiles = 1111,
};

}  // namespace

TForm22::TForm22(QWidget* parent)
    : TToolWindow(QStringLiteral("Form22"), QStringLiteral("Export Texts For Speakers"), parent)
{

    Memo1 = Named(new TCodeEditor(this), "Memo1");
    Memo1->setMinimumSize(560, 360);
    // The styling call is guarded, so the window can still be built when no editor service is
    // registered.
    if (vx::hasEditorService())
        vx::editorService().styleCodeViewAs(Memo1, vx::HighNone);

    RadioButton1 = Named(new QRadioButton(this), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(this), "RadioButton2");
    RadioButton3 = Named(new QRadioButton(this), "RadioButton3");
    // "Actual File Only" is the default scope, so Export can run without choosing one.
    RadioButton1->setChecked(true);
    auto* label1 = NamedLabel("Label1", "Actual File Only");
    auto* label2 = NamedLabel("Label2", "All Open Files");
    auto* label3 = NamedLabel("Label3", "All Files in Dialog Folder");
    BindLabelToggle(label1, RadioButton1);
    BindLabelToggle(label2, RadioButton2);
    BindLabelToggle(label3, RadioButton3);

    auto* label4 = NamedLabel("Label4", "Which voices:");
    ComboBox1 = Named(new QComboBox(this), "ComboBox1");
    // Editable with NoInsert: a typed value becomes currentText, which Options passes on as Voices
    // unchanged, but it is never added to the list. The list holds 21 entries: "All" at index 0,
    // then 1 to 20.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItem(QStringLiteral("All"));
    for (int v = 1; v <= 20; ++v)
        ComboBox1->addItem(QString::number(v));
    ComboBox1->setCurrentIndex(0);

    CheckBox1 = NamedBox("CheckBox1", true);
    CheckBox2 = NamedBox("CheckBox2", true);
    CheckBox3 = NamedBox("CheckBox3", false);
    CheckBox4 = NamedBox("CheckBox4", true);
    CheckBox5 = NamedBox("CheckBox5", true);
    CheckBox6 = NamedBox("CheckBox6", false);
    auto* label5 = NamedLabel("Label5", "Add File Names");
    auto* label7 = NamedLabel("Label7", "Add Dialog Names");
    auto* label8 = NamedLabel("Label8", "Only Non-Dubbed dialogs");
    auto* label9 = NamedLabel("Label9", "Denote Dubbed");
    auto* label10 = NamedLabel("Label10", "Add Hint");
    auto* label11 = NamedLabel("Label11", "Top");
    BindLabelToggle(label5, CheckBox1);
    BindLabelToggle(label7, CheckBox2);
    BindLabelToggle(label8, CheckBox3);
    BindLabelToggle(label9, CheckBox4);
    BindLabelToggle(label10, CheckBox5);
    BindLabelToggle(label11, CheckBox6);

    BitBtn2 = NamedButton("BitBtn2", "Export");
    BitBtn2->setMinimumHeight(32);
    BitBtn3 = NamedButton("BitBtn3", "Save Text");
    BitBtn1 = NamedButton("BitBtn1", "Close");
    Button13 = NamedButton("Button13", "C->P");
    Button14 = NamedButton("Button14", "P->C");
    // Both stay disabled until SetLetterConversion receives a non-empty converter.
    Button13->setEnabled(false);
    Button14->setEnabled(false);
    Label6 = NamedLabel("Label6", "Report:");
    // Ignored width keeps a long report from widening the window; the label wraps instead.
    Label6->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label6->setWordWrap(true);  // a report of what could not be looked up may be long

    // --- layout: the options on the left, the text on the right ---
    auto* options = new QGridLayout;
    // Grid rows: radios 0 to 2, spacer 3, voices caption 4, combo box 5, spacer 6, check boxes 7
    // to 11. CheckBox6 (Top) is not in the grid; it sits above Close.
    int row = 0;
    for (auto [radio, caption] : {std::pair{RadioButton1, label1}, std::pair{RadioButton2, label2},
                                  std::pair{RadioButton3, label3}}) {
        options->addWidget(radio, row, 0);
        options->addWidget(caption, row++, 1);
    }
    options->setRowMinimumHeight(row++, 8);
    options->addWidget(label4, row++, 0, 1, 2);
    options->addWidget(ComboBox1, row++, 0, 1, 2);
    options->setRowMinimumHeight(row++, 8);
    for (auto [check, caption] : {std::pair{CheckBox1, label5}, std::pair{CheckBox2, label7},
                                  std::pair{CheckBox3, label8}, std::pair{CheckBox4, label9},
                                  std::pair{CheckBox5, label10}}) {
        options->addWidget(check, row, 0);
        options->addWidget(caption, row++, 1);
    }
    // Only the caption column takes spare width, so the toggles stay narrow.
    options->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(options);
    left->addSpacing(8);
    left->addWidget(BitBtn2);
    left->addWidget(BitBtn3);
    auto* convert = new QHBoxLayout;
    convert->addWidget(Button13);
    convert->addWidget(Button14);
    left->addLayout(convert);
    // The stretch pushes the Top box and Close to the bottom of the left column.
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(CheckBox6);
    top->addWidget(label11, 1);
    left->addLayout(top);
    left->addWidget(BitBtn1);

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    // The editor takes all spare horizontal space.
    body->addWidget(Memo1, 1);

    auto* all = new QVBoxLayout(this);
    all->addLayout(body, 1);
    all->addWidget(Label6);
    resize(900, 620);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm22::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm22::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm22::BitBtn3Click);
    connect(Button13, &QPushButton::clicked, this, &TForm22::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TForm22::Button14Click);
    connect(CheckBox6, &QCheckBox::toggled, this, &TForm22::CheckBox6Change);
}

void TForm22::report(const QString& text)
{
    ShowInfo(Label6, [text]() -> QString { return toolLang(589) + QStringLiteral(": ") + text; });
    if (isVisible())
        Label6->repaint();
}

// Only the voices text and the five content toggles go into the options; the scope radios and the
// Top box are read elsewhere.
vx::SpeakersOptions TForm22::Options() const
{
    vx::SpeakersOptions o;
    o.Voices = ComboBox1->currentText();
    o.AddFileNames = CheckBox1->isChecked();
    o.AddDialogNames = CheckBox2->isChecked();
    o.OnlyNonDubbed = CheckBox3->isChecked();
    o.DenoteDubbed = CheckBox4->isChecked();
    o.AddHint = CheckBox5->isChecked();
    return o;
}

// Without a shell or editor service, Export does nothing at all. With "Actual File Only" and no
// active tab (activeTab() below 0), it reports and stops before any work.
void TForm22::BitBtn2Click()
{
    if (!vx::hasShellService() || !vx::hasEditorService())
        return;
    vx::ShellService& shell = vx::shellService();
    vx::EditorService& editor = vx::editorService();
    if (RadioButton1->isChecked() && editor.activeTab() < 0) {
        report(toolLang(LineNoTab));
        return;
    }
    // The start time feeds the elapsed-time part of the final report.
    const QDateTime started = shell.clock().now();
    const vx::SpeakersOptions options = Options();
    const QString game = shell.gameFolder();

    // The speech files, when a dubbing option needs them; what could not be looked up is
    // said in the text and in the report line, never passed off as a count.
    vx::TAudioFiles speech;
    QString notLookedUp;
    QStringList unread;
    // Speech is looked up only when the options need dubbing data; otherwise speech, notLookedUp
    // and unread all stay empty.
    if (vx::speakersNeedDubbing(options)) {
        report(toolLang(591) + QStringLiteral(" ..."));
        // The three outcomes fill notLookedUp with the matching language line, adding the
        // native-separator path where a folder is involved. Only Ready goes on to read speech
        // files.
        switch (vx::speechLookupOf(game)) {
        case vx::SpeechLookup::NoGameFolder: notLookedUp = toolLang(LineNoGameFolder); break;
        case vx::SpeechLookup::MissingGameFolder:
            notLookedUp = toolLang(LineGameFolderMissing) + u' ' + QDir::toNativeSeparators(game);
            break;
        case vx::SpeechLookup::Ready: {
            vx::SpeechNames names = vx::collectSpeechNames(game, true, true);
            // A folder without any speech file is no game folder (or its game has no
            // speech): no count would mean anything.
            if (names.Audio.isEmpty() && names.Damaged.isEmpty()) {
                notLookedUp = toolLang(LineNoSpeechFiles) + u' ' + QDir::toNativeSeparators(game);
                break;
            }
            // Audio files become the speech set. Each damaged volume becomes one readable line in
            // unread, later joined into the report tooltip.
            speech = std::move(names.Audio);
            for (const vx::VolumeProblem& p : std::as_const(names.Damaged))
                unread.append(vx::volumeProblemText(p, toolLang));
            break;
        }
        }
    }

    // Both lookup results are set on the export before Begin and before any script is added.
    vx::SpeakersExport text(options, toolLang, speech);
    text.SpeechNotLookedUp = notLookedUp;
    text.SpeechUnread = unread;
    text.Begin(vx::CodeGeneratedMarker(vx::StampOf(shell)));
    // Reports progress as "(i/n) name"; for the third of 12 files it reads "(3/12) name".
    const auto progress = [this](int i, int n, const QString& name) {
        report(toolLang(590) + QStringLiteral(" (") + QString::number(i) + u'/' + QString::number(n) + QStringLiteral(") ") +
               name);
    };
    QStringList unreadable;
    if (RadioButton1->isChecked()) {
        // The active tab is read again here; the earlier check already rejected the case of no
        // active tab.
        const int active = editor.activeTab();
        const QString name = editor.tab(active).FileName;
        progress(1, 1, name);
        text.AddScript(name, editor.tabText(active));
    } else if (RadioButton2->isChecked()) {
        const int n = editor.tabCount();
        // Every open tab is exported in tab order, whatever its file extension.
        for (int i = 0; i < n; ++i) {
            const QString name = editor.tab(i).FileName;
            progress(i + 1, n, name);
            text.AddScript(name, editor.tabText(i));
        }
    } else {
        const QStringList files = vx::speakersDialogueScripts(game);
        const QByteArray codePage = toolCodePage();
        for (int i = 0; i < files.size(); ++i) {
            // Only the bare file name, not the full path, goes to the progress line and to
            // AddScript.
            const QString name = QFileInfo(files.at(i)).fileName();
            progress(i + 1, int(files.size()), name);
            const vx::TextFileRead r = vx::loadTextFile(files.at(i), codePage);
            // An unreadable file is skipped, and its path and reason are kept for one error
            // message after the text is shown.
            if (!r.ok) {
                unreadable.append(QDir::toNativeSeparators(files.at(i)) + QStringLiteral(": ") + r.error);
                continue;
            }
            text.AddScript(name, r.text);
        }
    }
    text.Finish(vx::pageUrl(vx::Page::Dubbing, shell.website()));

    Memo1->ReplaceAllText(text.Text());
    // Replacing the text leaves the caret elsewhere, so it is moved to the start for reading.
    Memo1->setCursorPosition(0, 0);

    // Elapsed milliseconds between the two clock readings, split by vx::splitElapsed into the
    // minutes and seconds shown below.
    const vx::MinutesSeconds took = vx::splitElapsed(started.msecsTo(shell.clock().now()));
    QString done = toolLang(592) + u' ' + QString::number(took.minutes) + toolLang(593) + u' ' +
                   QString::number(took.seconds) + toolLang(594) + u'.';
    // A failed lookup is named in the report in preference to unread volumes; only one of the two
    // notes is ever appended.
    if (!notLookedUp.isEmpty())
        done += u' ' + toolLang(LineSpeechNotLookedUp) + u' ' + notLookedUp;
    else if (!unread.isEmpty())
        done += u' ' + toolLang(LineSpeechUnread);
    report(done);
    // The tooltip lists unread volumes only when the lookup itself succeeded. Otherwise it is
    // cleared, so a previous export's list does not linger.
    Label6->setToolTip(notLookedUp.isEmpty() ? unread.join(u'\n') : QString());
    // The error message comes after the text and report, so the partial export is already visible
    // behind it.
    if (!unreadable.isEmpty())
        DialogService::instance().showError(this, toolLang(LineUnreadable) + u'\n' + unreadable.join(u'\n'));
}

void TForm22::BitBtn3Click()
{
    // The button's own caption serves as the dialog title; the filter "* (*)" allows any file.
    saveTextListAs(this, BitBtn3->text(), QStringLiteral("* (*)"), Memo1->text());
}

void TForm22::BitBtn1Click()
{
    // Hiding rather than closing keeps the exported text and options for the next showing.
    hide();
}

void TForm22::SetLetterConversion(TLetterConversion Convert)
{
    convert_ = std::move(Convert);
    // Enabled exactly when the converter is non-empty, so passing an empty one disables both
    // buttons again.
    Button13->setEnabled(bool(convert_));
    Button14->setEnabled(bool(convert_));
}

void TForm22::Button13Click()
{
    // The window comes to the front again after the tool has run.
    if (convert_ && convert_(Memo1, true))
        ShowNonModal();
}

void TForm22::Button14Click()
{
    // The window comes to the front again after the tool has run.
    if (convert_ && convert_(Memo1, false))
        ShowNonModal();
}

void TForm22::CheckBox6Change()
{
    // The Top state is stored in the ExportForSpeakers stay-on-top setting. Without a shell
    // service, toggling has no effect.
    if (vx::hasShellService())
        TopBoxChanged(vx::shellService().settings().StayOnTop.ExportForSpeakers, CheckBox6->isChecked());
}
