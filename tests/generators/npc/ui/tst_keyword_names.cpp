/*
 * Feeds every reserved word of the script grammar, in three letter cases, into generator fields
 * and checks what the user is told and what reaches the editor. Each data row holds a Field
 * function that builds its page or window, prepares the editor through freshTab, enters the word,
 * presses the button and returns an Outcome. The refusal test expects the keyword reason naming
 * Outcome::Named exactly once and no undo step in any tab. The second test expects nothing told
 * and the row's pattern, filled with the word, in the tab. init installs fresh fake services
 * before each data row and cleanup removes them.
 */
#include "app/ui/controls.h"
#include "generators/items/ui/animal_page.h"
#include "generators/items/ui/item_page.h"
#include "generators/npc/ui/campsite_window.h"
#include "generators/npc/ui/create_npcs_window.h"
#include "generators/npc/ui/dialog_page.h"
#include "generators/npc/ui/npc_appearance_updater_window.h"
#include "generators/npc/ui/npc_page.h"
#include "support/daedalus_grammar.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The line the fake shell gives for a keyword used as a name; the refusal test builds its expected
// reason from this same string, so it must match the insert in init.
const QString Keyword = QStringLiteral("keyword: %1");

}  // namespace

// Every field of the generators whose text stands as a whole name in the code they write,
// with every keyword and type name of the script language in three letter cases: nothing is
// written and the user reads why. Where the text is only part of a longer name, a keyword
// makes a name like any word and the code is written.
class KeywordNamesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void keywordsAreRefusedAsNames_data();
    void keywordsAreRefusedAsNames();
    void keywordsInsideLongerNamesAreWritten_data();
    void keywordsInsideLongerNamesAreWritten();

public:
    // A field of a generator: the function types the word into the field (or where the field
    // takes its text from) and presses the generator's button; it returns what the user is
    // told (the report, for a window that reports in a pane of its own) and the text the
    // refusal must name.
    struct Outcome {
        // Every dialogue line joined by newlines, or the text of a window's own report pane.
        QString Told;
        // The name the refusal must cite, which can differ in letter case from the typed word, as
        // in the series row.
        QString Named;
    };
    using Field = std::function<Outcome(KeywordNamesTest&, const QString& Word)>;

    // The temporary folder the fake shell uses as its program folder, made anew for each data row.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    // Set by ScriptedDialogs::install in init; told() and freshTab read and clear its asked list.
    ScriptedDialogs* dialogs = nullptr;
    // Index of the tab freshTab last opened; the longer-names test reads this tab's text, so its
    // fields must call freshTab first.
    int tab = -1;

    QString told() const { return dialogs->asked.join(u'\n'); }
    // A fresh tab for one press, with the dialogue context given.
    void freshTab(const QString& Text = {}, const vx::TDialog& Dialog = {})
    {
        // With only this tab left, the undo-step check sees nothing but this press.
        editor->Tabs.clear();
        tab = editor->addTab(QStringLiteral("/mod/"), QStringLiteral("a.d"), Text);
        editor->setTabDialog(tab, Dialog);
        // Clearing keeps what earlier words were told out of this press's count.
        dialogs->asked.clear();
    }
    vx::TDialog npcNamed(const QString& Instance)
    {
        vx::TDialog d;
        d.NPC = Instance;
        return d;
    }
};

// Lets Field stand as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(KeywordNamesTest::Field)

void KeywordNamesTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    shell->ProgramFolder = dir->path() + QLatin1Char('/');
    // Only the keyword and no-name lines are set; the refusal test fails if any no-name text is
    // told.
    shell->Lines.insert(vx::LineKeywordAsName, Keyword);
    shell->Lines.insert(vx::LineNotAScriptName, QStringLiteral("no name: %1"));
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
}

void KeywordNamesTest::cleanup()
{
    // The dialog service is removed before the fakes it was used with are destroyed.
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
    dir.reset();
}

void KeywordNamesTest::keywordsAreRefusedAsNames_data()
{
    QTest::addColumn<Field>("field");
    using T = KeywordNamesTest;
    QTest::newRow("item: counter") << Field([](T& t, const QString& w) -> Outcome {
        TItemPage page;
        t.freshTab();
        page.CheckBox19->setChecked(true);
        page.LabeledEdit26->Edit->setText(w);
        page.Button140Click();
        return {t.told(), w};
    });
    QTest::newRow("creature: instance name") << Field([](T& t, const QString& w) -> Outcome {
        TAnimalPage page;
        t.freshTab();
        page.ComboBox21->setCurrentIndex(vx::TypeInstance);
        page.LabeledEdit54->Edit->setText(w);
        page.BitBtn50Click();
        return {t.told(), w};
    });
    // A series names its instances <prototype>A, <prototype>B ...: the prototype "Fun" makes
    // FunC, the third.
    QTest::newRow("creature: instances of a series") << Field([](T& t, const QString& w) -> Outcome {
        TAnimalPage page;
        t.freshTab();
        // For "func" the prototype is "fun" and the letter 'C', whose index 2 picks the third
        // instance, so the name to refuse is "funC" rather than the typed word.
        const QString proto = w.chopped(1);
        const QChar letter = w.back().toUpper();
        page.ComboBox21->setCurrentIndex(vx::TypeInstance);
        page.ComboBox28->setCurrentIndex(letter.unicode() - u'A');
        page.LabeledEdit42->Edit->setText(proto);
        page.BitBtn50Click();
        return {t.told(), proto + letter};
    });
    QTest::newRow("NPC: instance of the dialogue settings") << Field([](T& t, const QString& w) -> Outcome {
        TNpcPage page;
        // The instance comes from the tab's dialogue context, not from a field of the page.
        t.freshTab({}, t.npcNamed(w));
        page.ComboBox3->setCurrentIndex(vx::DrawTypeNPCFull);
        page.Button23Click();
        return {t.told(), w};
    });
    QTest::newRow("dialogue: Dialog Start's NPC") << Field([](T& t, const QString& w) -> Outcome {
        TDialogPage page;
        t.freshTab({}, t.npcNamed(w));
        page.Button7Click();
        return {t.told(), w};
    });
    QTest::newRow("dialogue: the exit's NPC") << Field([](T& t, const QString& w) -> Outcome {
        TDialogPage page;
        t.freshTab({}, t.npcNamed(w));
        page.Button6Click();
        return {t.told(), w};
    });
    QTest::newRow("dialogue: diary topic") << Field([](T& t, const QString& w) -> Outcome {
        TDialogPage page;
        t.freshTab();
        page.LabeledEdit5->Edit->setText(w);
        page.Button9Click();
        return {t.told(), w};
    });
    QTest::newRow("Create NPCs: armour") << Field([](T& t, const QString& w) -> Outcome {
        // This window reports in its pane Memo3 and opens no tab, so Tabs is cleared directly and
        // Told is the pane's text.
        TForm16 campsite;
        TForm15 form;
        form.SetCampsite(&campsite);
        t.editor->Tabs.clear();
        form.Memo1->setPlainText(QStringLiteral("Atmus"));
        form.ComboBox1->setEditText(w);
        form.Button1->click();
        return {form.Memo3->toPlainText(), w};
    });
    const QString call = QStringLiteral(
        "instance NPC_901_Atmus (Npc_Default)\n{\n"
        "  B_SetNpcVisual(self, MALE, \"Hum_Head_Fighter\", Face_N_Normal01, BodyTex_N, ItAr_MIL_L);\n};\n");
    // Makes one Field per picker through a pointer to member: BitBtn2Click reads the call into the
    // pickers, the word replaces that one box's text, and BitBtn3Click writes.
    const auto updater = [call](QComboBox* TForm26::*Box) {
        return Field([call, Box](T& t, const QString& w) -> Outcome {
            TForm26 form;
            t.freshTab(call);
            form.BitBtn2Click();
            (form.*Box)->setEditText(w);
            form.BitBtn3Click();
            return {t.told(), w};
        });
    };
    QTest::newRow("Appearance Updater: face") << updater(&TForm26::ComboBox19);
    QTest::newRow("Appearance Updater: body texture") << updater(&TForm26::ComboBox18);
    QTest::newRow("Appearance Updater: armour") << updater(&TForm26::ComboBox6);
}

void KeywordNamesTest::keywordsAreRefusedAsNames()
{
    QFETCH(Field, field);
    // Each data row runs every word; a failure message starts with the word and shows what was
    // told.
    for (const QString& word : grammar::reservedWordsInThreeCases()) {
        const Outcome o = field(*this, word);
        // Told once, with the keyword's own reason naming the name, and nothing written.
        const QString reason = Keyword.arg(o.Named);
        // Exactly once: a second report, or the generic no-name reason, fails the row.
        QVERIFY2(o.Told.count(reason) == 1 && !o.Told.contains(QStringLiteral("no name")),
                 qPrintable(word + QStringLiteral(": ") + o.Told));
        // An undo step in any tab means something was written despite the refusal.
        for (const FakeEditorService::Tab& t : editor->Tabs)
            QVERIFY2(t.UndoSteps == 0, qPrintable(word + QStringLiteral(": ") + t.Text));
    }
}

void KeywordNamesTest::keywordsInsideLongerNamesAreWritten_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("written");  // %1: the word
    using T = KeywordNamesTest;
    QTest::newRow("item: identifier") << Field([](T& t, const QString& w) -> Outcome {
        TItemPage page;
        t.freshTab();
        page.LabeledEdit12->Edit->setText(w);
        page.Button140Click();
        // Named stays empty because no refusal is expected here.
        return {t.told(), {}};
    }) << QStringLiteral("_%1(C_Item)");
    QTest::newRow("creature: prototype name") << Field([](T& t, const QString& w) -> Outcome {
        TAnimalPage page;
        t.freshTab();
        page.LabeledEdit42->Edit->setText(w);
        page.BitBtn50Click();
        return {t.told(), {}};
    }) << QStringLiteral(" Mst_Default_%1(C_Npc)");
    QTest::newRow("dialogue: denotion and NPC name") << Field([](T& t, const QString& w) -> Outcome {
        TDialogPage page;
        vx::TDialog d;
        d.NPCName = w;
        t.freshTab({}, d);
        page.LabeledEdit1->Edit->setText(w);
        page.Button7Click();
        // Both parts come from the word, so for "var" the tab must hold "instance Dia_var_var
        // (C_INFO)".
        return {t.told(), {}};
    }) << QStringLiteral("instance Dia_%1_%1 (C_INFO)");
}

void KeywordNamesTest::keywordsInsideLongerNamesAreWritten()
{
    QFETCH(Field, field);
    QFETCH(QString, written);
    for (const QString& word : grammar::reservedWordsInThreeCases()) {
        const Outcome o = field(*this, word);
        // Any dialogue at all counts as a refusal.
        QVERIFY2(o.Told.isEmpty(), qPrintable(word + QStringLiteral(": ") + o.Told));
        // The tab opened by the field's own freshTab call must hold the row's pattern with every
        // %1 replaced by the word.
        QVERIFY2(editor->Tabs[tab].Text.contains(written.arg(word)),
                 qPrintable(word + QStringLiteral(": ") + editor->Tabs[tab].Text));
    }
}

// Qt runs init and cleanup around each test function for every data row.
QTEST_MAIN(KeywordNamesTest)
#include "tst_keyword_names.moc"
