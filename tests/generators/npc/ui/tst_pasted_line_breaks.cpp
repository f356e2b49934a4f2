/*
 * Pastes texts with line breaks through the clipboard into the single-line fields of the note
 * windows, the Create NPCs window and the NPC, dialogue, item and creature pages, then presses
 * each field's write button against a fake editor tab. The data function crosses every field with
 * four texts. run builds the right window for the field, and the test then collects every tab that
 * has text. Note fields must write each non-empty pasted line on a /// line and pass
 * grammar::check against the base names. Every other field must write nothing and, except for the
 * batch waypoint, ask a dialog.
 */
#include "app/ui/controls.h"
#include "generators/items/ui/animal_page.h"
#include "generators/items/ui/item_page.h"
#include "generators/npc/ui/campsite_window.h"
#include "generators/npc/ui/create_npcs_window.h"
#include "generators/npc/ui/dialog_page.h"
#include "generators/npc/ui/npc_page.h"
#include "generators/npc/ui/section_note_window.h"
#include "generators/npc/ui/upper_note_window.h"
#include "support/daedalus_grammar.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Texts pasted with line breaks into the single-line fields of the generators: every line of a
// note becomes a comment line, every other field that reaches the code refuses the text and
// says so, and what is written passes the grammar check of the game's compiler.

namespace {

// Order matters: isNote treats every value up to BatchNote as a note, and FieldCount both sizes
// FieldNames and bounds the data rows.
enum Field {
    UpperNoteAuthor,
    UpperNoteNote,
    SectionNoteTitle,
    SectionNoteNote,
    BatchAuthor,
    BatchNote,
    BatchWaypoint,
    NpcWaypoint,
    Denotion,
    DiaryTopic,
    DiaryText,
    ItemIdentifier,
    ItemName,
    ItemCounter,
    ItemText,
    CreaturePrototype,
    CreatureNameOfAPrototype,
    CreatureNameOfAnInstance,
    FieldCount
};

// One name per Field in the same order, used to build the data row names.
const char* const FieldNames[FieldCount] = {
    "Upper Note author", "Upper Note note", "Section Note title", "Section Note note", "Create NPCs author",
    "Create NPCs note",  "Create NPCs waypoint", "NPC waypoint", "dialogue denotion", "diary topic",
    "diary text",        "item identifier", "item name", "item counter", "item text", "creature prototype",
    "name of a prototype creature", "name of an instance creature",
};

// True for the six note fields: both upper note fields, both section note fields, and the batch
// author and note.
bool isNote(int f) { return f <= BatchNote; }

// Splits on CR LF, lone CR or LF, so "Alpha\r\nBeta" gives two parts with no stray \r. A text
// ending in a break gives an empty last part, which the check skips.
QStringList linesOf(const QString& Text) { return Text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))); }

}  // namespace

class PastedLineBreaksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pastedTextThroughEachField_data();
    void pastedTextThroughEachField();

private:
    // Pastes Text into Edit as the user does: through the clipboard.
    static void paste(QLineEdit* Edit, const QString& Text);
    // Runs the field's window or page with Text pasted into the field.
    void run(int Field, const QString& Text);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    ScriptedDialogs* dialogs = nullptr;
};

void PastedLineBreaksTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    // The trailing slash lets program-relative paths be appended directly.
    shell->ProgramFolder = dir->path() + QLatin1Char('/');
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
}

void PastedLineBreaksTest::cleanup()
{
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
    dir.reset();
}

void PastedLineBreaksTest::paste(QLineEdit* Edit, const QString& Text)
{
    QApplication::clipboard()->setText(Text);
    // Selecting all first makes the paste replace the field's default text. The compare proves the
    // QLineEdit keeps the breaks, so each field's own code must deal with them.
    Edit->selectAll();
    Edit->paste();
    QCOMPARE(Edit->text(), Text);  // the field keeps the breaks
}

void PastedLineBreaksTest::run(int Field, const QString& Text)
{
    switch (Field) {
    case UpperNoteAuthor:
    case UpperNoteNote: {
        // Each case builds its window on the stack, opens a tab to write into, pastes and presses
        // the button; the window is destroyed when the case ends.
        TForm3 window;
        editor->addTab(QStringLiteral("/mod/"), QStringLiteral("notes.d"));
        paste((Field == UpperNoteAuthor ? window.LabeledEdit1 : window.LabeledEdit2)->Edit, Text);
        window.Button10Click();
        break;
    }
    case SectionNoteTitle:
    case SectionNoteNote: {
        TForm4 window;
        editor->addTab(QStringLiteral("/mod/"), QStringLiteral("notes.d"));
        paste((Field == SectionNoteTitle ? window.LabeledEdit1 : window.LabeledEdit2)->Edit, Text);
        window.Button10Click();
        break;
    }
    case BatchAuthor:
    case BatchNote:
    case BatchWaypoint: {
        // The batch window gets a campsite window and two names. The campsite is declared first,
        // so it is destroyed after the window that points at it.
        TForm16 campsite;
        TForm15 window;
        window.SetCampsite(&campsite);
        window.Memo1->setPlainText(QStringLiteral("Atmus\nBodo"));
        paste((Field == BatchAuthor ? window.LabeledEdit6 : Field == BatchNote ? window.LabeledEdit7 : window.LabeledEdit4)
                  ->Edit,
              Text);
        window.Label9Click();
        // When nothing reached the editor, the window's Memo3 must hold a reason.
        if (editor->Tabs.isEmpty())
            QVERIFY2(!window.Memo3->toPlainText().isEmpty(), "a refused batch says why");
        break;
    }
    case NpcWaypoint: {
        TNpcPage page;
        editor->addTab(QStringLiteral("/mod/"), QStringLiteral("npc.d"));
        paste(page.LabeledEdit10->Edit, Text);
        page.Button23Click();
        break;
    }
    case Denotion:
    case DiaryTopic:
    case DiaryText: {
        TDialogPage page;
        editor->addTab(QStringLiteral("/mod/"), QStringLiteral("dia.d"));
        if (Field == Denotion) {
            paste(page.LabeledEdit1->Edit, Text);
            page.Button7Click();
        } else if (Field == DiaryTopic) {
            paste(page.LabeledEdit5->Edit, Text);
            page.Button9Click();
        } else {
            paste(page.LabeledEdit6->Edit, Text);
            page.Button45Click();
        }
        break;
    }
    case ItemIdentifier:
    case ItemName:
    case ItemCounter:
    case ItemText: {
        TItemPage page;
        editor->addTab(QStringLiteral("/mod/"), QStringLiteral("items.d"));
        // Ticking the counter and the first text makes those fields reach the code at all.
        page.CheckBox19->setChecked(true);  // the counter
        page.CheckBox13->setChecked(true);  // the first text
        paste((Field == ItemIdentifier ? page.LabeledEdit12
               : Field == ItemName     ? page.LabeledEdit13
               : Field == ItemCounter  ? page.LabeledEdit26
                                       : page.LabeledEdit20)
                  ->Edit,
              Text);
        page.Button140Click();
        break;
    }
    case CreaturePrototype:
    case CreatureNameOfAPrototype:
    case CreatureNameOfAnInstance: {
        TAnimalPage page;
        editor->addTab(QStringLiteral("/mod/"), QStringLiteral("monsters.d"));
        // One name field serves both cases; the type box decides whether it names a prototype or
        // an instance.
        page.ComboBox21->setCurrentIndex(Field == CreatureNameOfAnInstance ? vx::TypeInstance : vx::TypePrototype);
        paste((Field == CreaturePrototype ? page.LabeledEdit42 : page.LabeledEdit54)->Edit, Text);
        page.BitBtn50Click();
        break;
    }
    }
}

void PastedLineBreaksTest::pastedTextThroughEachField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    const std::pair<const char*, QString> texts[] = {
        {"one break", QStringLiteral("Erste Zeile\nZweite Zeile")},
        {"several", QStringLiteral("Eins\nZwei\n\nDrei")},
        {"CR LF", QStringLiteral("Alpha\r\nBeta")},
        {"a break at the end", QStringLiteral("Schlusszeile\n")},
    };
    // 18 fields times 4 texts gives 72 rows, named like "item name, CR LF".
    for (int field = 0; field < FieldCount; ++field)
        for (const auto& [name, text] : texts)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(FieldNames[field]), QLatin1String(name))))
                << field << text;
}

void PastedLineBreaksTest::pastedTextThroughEachField()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    run(field, text);
    // A failed paste compare or batch check has already failed the row, so the checks below are
    // skipped.
    if (QTest::currentTestFailed())
        return;

    QList<grammar::ScriptFile> files;
    // Tabs without text are left out, so a refused write leaves the list empty.
    for (const FakeEditorService::Tab& t : std::as_const(editor->Tabs))
        if (!t.Text.isEmpty())
            files.append({t.Info.FileName, t.Text});
    if (!isNote(field)) {
        // Refused before anything was written, and the user was told.
        QVERIFY2(files.isEmpty(), qPrintable(files.isEmpty() ? QString() : files.first().Text));
        // The batch waypoint is exempt from the dialog check because its refusal goes to Memo3,
        // which run checks.
        if (field != BatchWaypoint)
            QVERIFY(!dialogs->asked.isEmpty());
        return;
    }

    // The note is written: every line of it is a comment line, every file compiles.
    QVERIFY(!files.isEmpty());
    for (const grammar::ScriptFile& f : std::as_const(files)) {
        const QStringList lines = linesOf(f.Text);
        // Each non-empty pasted line must appear, case-insensitively, in some written line, and
        // every line containing it must start with ///.
        for (const QString& part : linesOf(text)) {
            if (part.isEmpty())
                continue;
            bool found = false;
            for (const QString& line : lines) {
                if (!line.contains(part, Qt::CaseInsensitive))
                    continue;
                found = true;
                QVERIFY2(line.startsWith(QLatin1String("///")), qPrintable(f.Name + QStringLiteral(": ") + line));
            }
            QVERIFY2(found, qPrintable(f.Name + QStringLiteral(" lacks ") + part));
        }
    }
    // Every written file, checked together, must pass the grammar against the base names.
    const QStringList problems = grammar::check(files, grammar::BaseNames());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_MAIN(PastedLineBreaksTest)
#include "tst_pasted_line_breaks.moc"
