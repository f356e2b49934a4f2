/*
 * Drives the main window's yes/no questions, its information message and its close and exit paths
 * through scripted dialogs, which record each box as a "kind: text" string and hand out the
 * scripted answers in order. Each test gets a fresh window whose language table holds lines L0 to
 * L950, so an expected text shows which line number a box used. The shared Edits list stands for
 * the open tabs and is emptied before and after every test, so no tab leaks between tests.
 */
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/edit_tab.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QTest>

namespace {
// Builds a tab record in the folder /m/, so a modified tab's full path reads /m/ followed by its
// name in the close question.
TEdit tab(quint64 id, const QString& name, bool changed)
{
    TEdit e;
    e.Id = id;
    e.FileName = name;
    e.FilePath = QStringLiteral("/m/");
    e.Changed = changed;
    return e;
}
}  // namespace

// The main window's questions, messages and its close path, with scripted answers.
class MainWindowBoxesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void questionsUseTheirLanguageLines();
    void dismissedQuestionIsNo();
    void tellMeShowsOnlyTheMissingFileMessage();
    void closeWithModifiedTabsAsksWithTheCount();
    void exitRunsTheClosePath();
    void droppedNamesArePassedOverHandedOverNamesAreSaid();

private:
    TForm1* form = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

void MainWindowBoxesTest::init()
{
    dialogs = ScriptedDialogs::install();
    form = new TForm1();
    QStringList lines;
    for (int i = 0; i <= 950; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    form->Language().setLines(lines);
    Edits.clear();
}

void MainWindowBoxesTest::cleanup()
{
    Edits.clear();
    delete form;
    form = nullptr;
}

void MainWindowBoxesTest::questionsUseTheirLanguageLines()
{
    const QList<QPair<int, QString>> cases{{0, "L9"},   {1, "L10"},  {2, "L11"}, {3, "L12"},
                                           {4, "L13"},  {5, "L5"},   {132, "L132"}, {-1, ""}};
    for (const auto& [type, text] : cases) {
        // One yes per case, and the record is cleared, so each case checks exactly one question.
        dialogs->answers = {true};
        dialogs->asked.clear();
        QVERIFY(form->AreYouSure(type));
        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: ") + text});
    }
    dialogs->answers = {false};
    QVERIFY(!form->AreYouSure(SureLeave));
}

void MainWindowBoxesTest::dismissedQuestionIsNo()
{
    dialogs->answers.clear();  // no answer: the box was closed
    QVERIFY(!form->AreYouSure(SureEmpty));
}

void MainWindowBoxesTest::tellMeShowsOnlyTheMissingFileMessage()
{
    form->TellMe(1);
    form->TellMe(-3);
    QVERIFY(dialogs->asked.isEmpty());
    form->TellMe(TellFileDoesNotExist);
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("inform: L103")});
}

void MainWindowBoxesTest::closeWithModifiedTabsAsksWithTheCount()
{
    Edits = {tab(1, "a.d", true), tab(2, "b.d", false),
             tab(3, "c.d", true)};
    form->show();
    dialogs->answers = {false};
    // A No cancels the close: close() returns false and the window stays shown.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    // The question names the files whose changes would be lost.
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: L817 2 L818\n\n/m/a.d\n/m/c.d")});

    dialogs->asked.clear();
    dialogs->answers = {true};
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
}

void MainWindowBoxesTest::exitRunsTheClosePath()
{
    Edits = {tab(1, "a.d", true)};
    form->show();
    // No to leaving: nothing else is asked.
    dialogs->answers = {false};
    form->Button5Click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: L10")});
    QVERIFY(form->isVisible());

    // Yes to leaving, No to losing the modified tab: the program stays.
    dialogs->asked.clear();
    dialogs->answers = {true, false};
    form->Button5Click();
    QCOMPARE(dialogs->asked, (QStringList{QStringLiteral("question: L10"), QStringLiteral("question: L817 1 L818\n\n/m/a.d")}));
    QVERIFY(form->isVisible());

    // Without modified tabs only the leave question is asked.
    Edits.clear();
    dialogs->asked.clear();
    dialogs->answers = {true};
    form->Button5Click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("question: L10")});
    QVERIFY(!form->isVisible());
}

void MainWindowBoxesTest::droppedNamesArePassedOverHandedOverNamesAreSaid()
{
    // Dropped names that are no files are passed over; a second start's are said.
    form->FormDropFiles({QStringLiteral("/no/such/file.d"), QStringLiteral("/")});
    QVERIFY(dialogs->asked.isEmpty());
    // A name from a second start that is no file gives one error box that starts with that name
    // and a newline, and no tab or page is opened.
    form->UniqueInstance1OtherInstance({QStringLiteral("/no/such/file.d")});
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("error: /no/such/file.d\n")));
    QVERIFY(Edits.isEmpty());
    QCOMPARE(form->PageControl1->count(), 0);
}

QTEST_MAIN(MainWindowBoxesTest)
#include "tst_main_window_boxes.moc"
