#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/file_commands.h"
#include "editor/ui/tab_loading_window.h"
#include "platform/file_io.h"
#include "support/main_window_fixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

// A tab opened after the question (a binary the user took on as text) asks again when its
// file, read again, takes well more than the user took on: a file that grew tenfold is asked
// about; one that grew a little is read without a word, as before.
class ReloadCostQuestionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void reloadAsksWhenTheFileNowTakesWellMore_data();
    void reloadAsksWhenTheFileNowTakesWellMore();

private:
    MainWindowFixture window;
};

namespace {

// A program's bytes: every value, a quarter of them zero.
QByteArray programBytes(qint64 size)
{
    QRandomGenerator random(79);
    QByteArray b("MZ\x90\0", 4);
    b.reserve(size);
    while (b.size() < size)
        b.append(random.bounded(4) == 0 ? char(0) : char(random.bounded(256)));
    return b;
}

void writeOutside(const QString& path, const QByteArray& bytes)
{
    // As another program writes it: no tab follows it by itself.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

void ReloadCostQuestionTest::init()
{
    window.setUp();
    Form17 = new TForm17();
}

void ReloadCostQuestionTest::cleanup()
{
    delete Form17;
    Form17 = nullptr;
    window.tearDown();
}

void ReloadCostQuestionTest::reloadAsksWhenTheFileNowTakesWellMore_data()
{
    QTest::addColumn<qint64>("before");  // bytes of the binary as the tab read it
    QTest::addColumn<qint64>("after");   // ... as the reload finds it
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QVariant>("answer");  // to the question about opening it as text
    constexpr qint64 KiB = 1024;
    QTest::newRow("grew tenfold") << 100 * KiB << 1000 * KiB << false << 1 << QVariant(0);
    QTest::newRow("grew tenfold, modified tab") << 100 * KiB << 1000 * KiB << true << 2 << QVariant(0);
    QTest::newRow("grew tenfold, cancelled") << 100 * KiB << 1000 * KiB << false << 1 << QVariant(1);
    QTest::newRow("grew by a tenth") << 100 * KiB << 110 * KiB << false << 0 << QVariant(0);
    QTest::newRow("shrank") << 1000 * KiB << 100 * KiB << false << 0 << QVariant(0);
}

void ReloadCostQuestionTest::reloadAsksWhenTheFileNowTakesWellMore()
{
    QFETCH(qint64, before);
    QFETCH(qint64, after);
    QFETCH(bool, modified);
    QFETCH(int, questions);
    QFETCH(QVariant, answer);
    const QString path = window.at(QStringLiteral("Tool.exe"));
    writeOutside(path, programBytes(before));
    window.dialogs->answers = {0};  // Open as text
    QVERIFY(window.form->Files()->OpenFile(path, false));
    QCOMPARE(window.dialogs->questions.size(), 1);
    if (modified)
        Edits[0].Edit->insertAt(QStringLiteral("mine"), 0, 0);
    const QString read = Edits[0].Edit->text();
    writeOutside(path, programBytes(after));

    window.dialogs->questions.clear();
    window.dialogs->answers = modified ? QList<QVariant>{true, answer} : QList<QVariant>{answer};  // Reload, ...
    window.form->Files()->ReloadFile();
    QCOMPARE(window.dialogs->questions.size(), questions);
    if (answer.toInt() == 0) {
        // The tab holds the file as it is now.
        QVERIFY(vx::diskStateOf(Edits[0].Disk, path) == vx::DiskState::Same);
        QVERIFY(!Edits[0].Changed);
        QVERIFY(Edits[0].Edit->text() != read);
    } else {
        QCOMPARE(Edits[0].Edit->text(), read);  // not read: the tab keeps what it had
    }
}

QTEST_MAIN(ReloadCostQuestionTest)
#include "tst_reload_cost_question.moc"
