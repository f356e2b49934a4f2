/*
 * Builds the main window with scripted dialogs and checks that its notebook holds the Item and
 * Animal pages at the third and fourth positions and what the Animal page shows at start-up and
 * after ComboBox22Change. init installs the dialogs before building the window and points the
 * global Form1 at it. cleanup undoes this and also clears Edits and the dialog service, so no
 * state carries into the next test.
 */
#include "app/ui/controls.h"
#include "app/ui/dialog_service.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/edit_tab.h"
#include "generators/items/ui/animal_page.h"
#include "generators/items/ui/item_page.h"
#include "support/scripted_dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>

// The main window places the Item and Animal pages in its generator notebook and readies the
// creature page at start-up.
class GeneratorNotebookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void itemAndAnimalAreTheThirdAndFourthPages();
    void startUpFillsTheCreaturePage();

private:
    std::unique_ptr<TForm1> form;
};

void GeneratorNotebookTest::init()
{
    // Dialogs are scripted before the window is constructed, so any dialog opened during
    // construction meets the script.
    ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    // Form1 is a global through which other code reaches the window, so it is set for as long as
    // the window lives.
    Form1 = form.get();
}

void GeneratorNotebookTest::cleanup()
{
    // Reverses init, and Edits is emptied too, so every test starts with no entries from the one
    // before.
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
}

void GeneratorNotebookTest::itemAndAnimalAreTheThirdAndFourthPages()
{
    auto* notebook = form->findChild<QTabWidget*>(QStringLiteral("ExtendedNotebook2"));
    QVERIFY(notebook);
    // widget() indexes from zero, so indexes 2 and 3 are the third and fourth pages.
    QVERIFY(qobject_cast<TItemPage*>(notebook->widget(2)));
    QCOMPARE(notebook->widget(2)->objectName(), QStringLiteral("TabSheet7"));
    QVERIFY(qobject_cast<TAnimalPage*>(notebook->widget(3)));
    QCOMPARE(notebook->widget(3)->objectName(), QStringLiteral("TabSheet8"));
    QCOMPARE(notebook->tabText(3), QStringLiteral("Animal"));
}

void GeneratorNotebookTest::startUpFillsTheCreaturePage()
{
    auto* animals = form->findChild<TAnimalPage*>(QStringLiteral("TabSheet8"));
    QCOMPARE(animals->LabeledEdit42->Edit->text(), QStringLiteral("Beast01"));
    QCOMPARE(animals->Attributes[0]->Edit->text(), QStringLiteral("0"));
    // The handler is called directly with a null sender; afterwards both name edits must read
    // "Scavenger" and ComboBox25 must read "7".
    form->ComboBox22Change(nullptr);
    QCOMPARE(animals->LabeledEdit42->Edit->text(), QStringLiteral("Scavenger"));
    QCOMPARE(animals->LabeledEdit54->Edit->text(), QStringLiteral("Scavenger"));
    QCOMPARE(animals->ComboBox25->currentText(), QStringLiteral("7"));
    // The attribute is checked only against a lower bound of 42 - 5 = 37, not against an exact
    // value.
    QVERIFY(animals->Attributes[0]->Edit->text().toInt() >= 42 - 5);
}

QTEST_MAIN(GeneratorNotebookTest)
#include "tst_generator_notebook.moc"
