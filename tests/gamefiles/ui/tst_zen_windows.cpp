/*
 * Qt Test checks of the two world-file windows, TForm25 (updater) and TForm27 (repairer), run
 * against a temporary game folder, fake shell and editor services, and scripted dialogs. Before
 * each test, init gives the fake shell a fresh temporary directory as its game path, and world
 * files are written under _Work/data/WORLDS inside it. Tests queue replies in dialogs->answers and
 * read the prompts back from dialogs->asked, so each check covers both the text shown to the user
 * and the effect on disk. Label keys such as L682 are compared as they stand.
 */
#include "app/language_table.h"
#include "app/ui/language_applier.h"
#include "editor/ui/code_editor.h"
#include "gamefiles/ui/zen_repairer_window.h"
#include "gamefiles/ui/zen_updater_window.h"
#include "gamefiles/zen_repair.h"
#include "platform/file_io.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <system_error>

// QtTest runs every private slot as a test and calls init before each one and cleanup after it, so
// no test sees another's files, fault hook or dialogs.
class ZenWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void updaterListsTheWorldsWhenShown();
    void subfoldersOnlyWhenTicked();
    void updateAsksAndCopies();
    void failedUpdateKeepsTheWorldAndSaysSo();

    void repairerKeepsEveryByte();
    void binaryArchivesAreRefused();
    void compiledWorldIsLoadedOnlyWhenAgreed();
    void incompleteRepairIsReported();
    void charactersWithoutABytePreventTheSave();
    void searchTakesTheSearchWindowsOptions();
    void statusFollowsTheCaret();

    void languageRowsFindTheirControls();

private:
    // The folder both windows scan. Tests write relative paths here and compare ScannedFolder with
    // it.
    QString worlds() const { return dir->path() + QStringLiteral("/_Work/data/WORLDS"); }
    QString write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& path) const;

    std::unique_ptr<FakeShellService> shell;
    std::unique_ptr<FakeEditorService> editor;
    ScriptedDialogs* dialogs = nullptr;
    // Reset last in cleanup, after the services that point into it have gone.
    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

// A literal with its zero bytes.
template <qsizetype N>
QByteArray bytesOf(const char (&s)[N])
{
    // N - 1 drops only the literal's terminator, so embedded zeros stay. For example,
    // bytesOf("a\x00b") is 3 bytes, while a plain char* constructor would stop after "a".
    return QByteArray(s, N - 1);
}

// eol lets one world mix CR LF and LF lines. The repair tests expect the itemInstance line to be
// rewritten to the vobName (see the ITMW_AXE check).
QByteArray item(const QByteArray& vobName, const QByteArray& instance, const QByteArray& eol = "\n")
{
    return "\t\t[% oCItem:zCVob 47105 12]" + eol + "\t\t\tvobName=string:" + vobName + eol +
           "\t\t\titemInstance=string:" + instance + eol + "\t\t[]" + eol;
}

// An ASCII archive header: a world that starts with it and has no MeshAndBsp block loads without
// any question.
const QByteArray AsciiHeader("ZenGin Archive\nver 1\nzCArchiverGeneric\nASCII\nsaveGame 0\nEND\nobjects 2\nEND\n\n");

}  // namespace

QString ZenWindowsTest::write(const QString& relative, const QByteArray& bytes) const
{
    // A path starting with a slash is used as given; anything else is placed under the worlds
    // folder.
    const QString path = relative.startsWith(u'/') ? relative : worlds() + u'/' + relative;
    // Creates missing parents, such as SUB for SUB/W_2.ZEN.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Aborts the whole run, so a failed setup write is never mistaken for a failed check.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray ZenWindowsTest::read(const QString& path) const
{
    QFile f(path);
    // A readable marker instead of an empty array, so a missing file fails a comparison visibly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void ZenWindowsTest::init()
{
    // Created first because the shell's game path is taken from it.
    dir = std::make_unique<QTemporaryDir>();
    shell = std::make_unique<FakeShellService>();
    shell->Settings.PathGothic = dir->path();
    editor = std::make_unique<FakeEditorService>();
    dialogs = ScriptedDialogs::install();
}

void ZenWindowsTest::cleanup()
{
    // Clears the injected write fault so it cannot break the file writes of later tests.
    vx::setAtomicWriteFaultForTesting({});
    DialogService::install(nullptr);
    editor.reset();
    shell.reset();
    dir.reset();
}

// --- updater ---

void ZenWindowsTest::updaterListsTheWorldsWhenShown()
{
    write(QStringLiteral("WORLD.ZEN"), "w");
    write(QStringLiteral("WORLD_001.ZEN"), "1");
    write(QStringLiteral("WORLD_010.ZEN"), "10");
    write(QStringLiteral("WORLD_002.ZEN"), "2");
    write(QStringLiteral("WORLD_OLD.ZEN"), "old");
    write(QStringLiteral("NEW_WORLD_003.ZEN"), "3");
    TForm25 form;
    form.show();
    QCOMPARE(form.ScannedFolder, worlds());
    QCOMPARE(form.SynEdit1->toPlainText(), QStringLiteral("NEW_WORLD_003.ZEN\nWORLD.ZEN\nWORLD_001.ZEN\n"
                                                          "WORLD_002.ZEN\nWORLD_010.ZEN\nWORLD_OLD.ZEN"));
    // Each base name is paired with its highest-numbered copy: WORLD_010 beats _002 and _001.
    // WORLD_OLD has no number, so it is not planned. NEW_WORLD_003 is planned even though no
    // NEW_WORLD.ZEN exists.
    QCOMPARE(form.SynEdit2->toPlainText(),
             QStringLiteral("1.:\nNEW_WORLD_003.ZEN\n---->\nNEW_WORLD.ZEN\n\n2.:\nWORLD_010.ZEN\n---->\nWORLD.ZEN\n"));
    QVERIFY(form.SynEdit1->isReadOnly() && form.SynEdit2->isReadOnly());

    // Without a game folder the lists stay empty.
    shell->Settings.PathGothic.clear();
    // Rescans with no game folder, which must clear the earlier results.
    form.BitBtn2Click();
    QVERIFY(form.ZenArr.isEmpty());
    QVERIFY(form.SynEdit2->toPlainText().isEmpty());
}

void ZenWindowsTest::subfoldersOnlyWhenTicked()
{
    write(QStringLiteral("SUB/W_2.ZEN"), "sub");
    TForm25 form;
    form.show();
    QVERIFY(!form.CheckBox2->isChecked());
    QVERIFY(form.ZenWorlds.isEmpty());
    // Clicking the label toggles the checkbox. Ticking it alone does not rescan, so ZenWorlds
    // stays empty until BitBtn2.
    QTest::mouseClick(form.Label2, Qt::LeftButton);
    QVERIFY(form.CheckBox2->isChecked());
    form.BitBtn2->click();
    QCOMPARE(form.ZenWorlds, (QList<vx::ZenWorld>{{"SUB/W", "SUB/W_2.ZEN", 2}}));
    // The single queued yes answers the update question.
    dialogs->answers = {true};
    form.BitBtn3->click();
    QCOMPARE(read(worlds() + QStringLiteral("/SUB/W.ZEN")), QByteArray("sub"));
}

void ZenWindowsTest::updateAsksAndCopies()
{
    write(QStringLiteral("W.ZEN"), "current");
    write(QStringLiteral("W_1.ZEN"), "one");
    write(QStringLiteral("W_2.ZEN"), "two");
    write(QStringLiteral("walk.zen"), "old walk");
    write(QStringLiteral("WALK_03.ZEN"), "new walk");
    TForm25 form;
    form.show();

    // The question names every copy it will make, each world file as it lies on disk.
    form.BitBtn3Click();  // No: nothing happens
    QCOMPARE(dialogs->asked.size(), 1);
    // W_1 is left out because W_2 is higher. WALK_03 is matched to walk.zen regardless of case,
    // and the target is named in its on-disk lower case.
    QCOMPARE(dialogs->asked.first(), QString::fromUtf8("question: L1285\n\nW_2.ZEN \u2192 W.ZEN\nWALK_03.ZEN \u2192 walk.zen"));
    QCOMPARE(read(worlds() + QStringLiteral("/W.ZEN")), QByteArray("current"));
    QCOMPARE(read(worlds() + QStringLiteral("/walk.zen")), QByteArray("old walk"));

    dialogs->answers = {true};
    form.BitBtn3Click();
    QCOMPARE(read(worlds() + QStringLiteral("/W.ZEN")), QByteArray("two"));
    QCOMPARE(read(worlds() + QStringLiteral("/walk.zen")), QByteArray("new walk"));
    QCOMPARE(form.Label3->text(), QStringLiteral("L682: L685"));
    // The lists are not scanned again.
    QCOMPARE(form.ZenArr, (QStringList{"W.ZEN", "W_1.ZEN", "W_2.ZEN", "walk.zen", "WALK_03.ZEN"}));
}

void ZenWindowsTest::failedUpdateKeepsTheWorldAndSaysSo()
{
    write(QStringLiteral("W.ZEN"), "current");
    // A nonempty source, so the copy reaches a Write step with bytes written, where the hook fails
    // it.
    write(QStringLiteral("W_7.ZEN"), QByteArray(12000, 's'));
    TForm25 form;
    form.show();
    vx::setAtomicWriteFaultForTesting([](vx::AtomicWriteStep step, qint64 written) {
        if (step == vx::AtomicWriteStep::Write && written > 0)
            return std::make_error_code(std::errc::io_error);
        return std::error_code();
    });
    dialogs->answers = {true};
    form.BitBtn3Click();
    // The failed copy leaves the old content in place, and the label names the target file,
    // followed by the error in parentheses.
    QCOMPARE(read(worlds() + QStringLiteral("/W.ZEN")), QByteArray("current"));
    QVERIFY2(form.Label3->text().startsWith(QStringLiteral("L682: L1280: W.ZEN (")), qPrintable(form.Label3->text()));
}

// --- repairer ---

void ZenWindowsTest::repairerKeepsEveryByte()
{
    // A compiled world: binary mesh bytes (zero, lone CR, bytes above 127) between CR LF and
    // LF lines, and two items of which one is invisible.
    const QByteArray mesh = bytesOf("\t[MeshAndBsp % 0 0]\n\x00\x01\r\x00\xff\x81\x8d\x90\x9d\r\r\n\x80\x00\n\t[]\r\n");
    // CR LF and LF items follow binary mesh bytes. A byte-exact round trip through the editor is
    // the point of this test.
    const QByteArray original = AsciiHeader + mesh + item("ITMW_SWORD", "IT", "\r\n") +
                                item("ITFO_APPLE", "ITMW_SWORD") + "[]";
    const QString path = write(QStringLiteral("WORLD.ZEN"), original);

    TForm27 form;
    // Building the window alone registers its editor for styling and the shared popup with the
    // fake service.
    QVERIFY(editor->Styled.contains(form.SynEdit1));
    QVERIFY(editor->SharedPopup.contains(form.SynEdit1));
    dialogs->answers = {true};  // load the compiled world all the same
    // The MeshAndBsp block triggers the L1282 question, answered yes.
    QVERIFY(form.LoadZen(path));
    QVERIFY(dialogs->asked.value(0).startsWith(QStringLiteral("question: L1282")));
    QCOMPARE(form.FileName, path);
    QCOMPARE(form.Label7->text(), QDir::toNativeSeparators(path));
    // S: shows the file's size in bytes.
    QCOMPARE(form.Label19->text(), QStringLiteral("S: %1").arg(original.size()));
    QVERIFY(!form.SynEdit1->isModified());

    QCOMPARE(form.RepairInvisibleItems(), 1);
    QCOMPARE(form.Label2->text(), QStringLiteral("L682: 1 L701."));
    const QString repairedPath = dir->filePath(QStringLiteral("repaired.zen"));
    QVERIFY(form.SaveZen(repairedPath));
    // Expected bytes come from running the repair library directly on the raw file, so going
    // through the text editor must not change any other byte or line ending.
    QCOMPARE(read(repairedPath), vx::repairInvisibleItems(original).Bytes);
    QCOMPARE(form.FileName, repairedPath);

    // The repair is one undo step; undone, the save gives back the file as it was.
    form.SynEdit1->undo();
    QVERIFY(form.SaveZen(repairedPath));
    QCOMPARE(read(repairedPath), original);

    // The Save button starts at the current file and writes what the dialog chose.
    const QString other = dir->filePath(QStringLiteral("other.zen"));
    // A string answer stands for the path picked in the save dialog.
    dialogs->answers = {other};
    form.BitBtn3Click();
    QCOMPARE(read(other), original);
}

void ZenWindowsTest::binaryArchivesAreRefused()
{
    TForm27 form;
    const QString ascii = write(QStringLiteral("A.ZEN"), AsciiHeader + item("ITMW_SWORD", "IT"));
    QVERIFY(form.LoadZen(ascii));
    QVERIFY(dialogs->asked.isEmpty());
    const QString text = form.SynEdit1->text();

    const QByteArray binSafe = bytesOf("ZenGin Archive\nver 2\nzCArchiverBinSafe\nBIN_SAFE\nsaveGame 0\nEND\n\x02\x00\x00\x00");
    const QByteArray binary = bytesOf("ZenGin Archive\nver 1\nzCArchiverGeneric\nBINARY\nsaveGame 0\nEND\n\x01\x00");
    // Both BIN_SAFE and BINARY headers must be refused with L1281, and the previously loaded text
    // and file name must survive.
    for (const QByteArray& bytes : {binSafe, binary}) {
        dialogs->asked.clear();
        QVERIFY(!form.LoadZen(write(QStringLiteral("B.ZEN"), bytes)));
        QCOMPARE(dialogs->asked.size(), 1);
        QVERIFY2(dialogs->asked.at(0).startsWith(QStringLiteral("error: L1281")), qPrintable(dialogs->asked.at(0)));
        QCOMPARE(form.SynEdit1->text(), text);
        QCOMPARE(form.FileName, ascii);
    }

    // A file that cannot be read is an error too, and leaves the editor as it was.
    dialogs->asked.clear();
    QVERIFY(!form.LoadZen(dir->filePath(QStringLiteral("missing.zen"))));
    QVERIFY(dialogs->asked.value(0).startsWith(QStringLiteral("error: ")));
    QCOMPARE(form.SynEdit1->text(), text);

    // The Load button offers the worlds folder and loads what was chosen.
    dialogs->answers = {ascii};
    // The queued path is the file dialog's choice.
    form.BitBtn2Click();
    QCOMPARE(form.FileName, ascii);
}

void ZenWindowsTest::compiledWorldIsLoadedOnlyWhenAgreed()
{
    TForm27 form;
    const QString path = write(QStringLiteral("C.ZEN"), AsciiHeader + "[MeshAndBsp % 0 0]\n\x01\x02\n");
    // Answering no to the compiled-world question must leave the editor and FileName empty.
    dialogs->answers = {false};
    QVERIFY(!form.LoadZen(path));
    QVERIFY(form.SynEdit1->text().isEmpty());
    QVERIFY(form.FileName.isEmpty());
}

void ZenWindowsTest::incompleteRepairIsReported()
{
    TForm27 form;
    // The second block has no itemInstance line and no closing "[]". The first is still repaired,
    // but L1284 is added to the label.
    form.SynEdit1->setText(QString::fromLatin1(item("ITMW_AXE", "a") + "[% oCItem:zCVob 1 2]\nvobName=string:X\n"));
    QCOMPARE(form.RepairInvisibleItems(), 1);
    QCOMPARE(form.Label2->text(), QStringLiteral("L682: 1 L701. L1284"));
    QVERIFY(form.SynEdit1->text().contains(QStringLiteral("itemInstance=string:ITMW_AXE\n")));

    form.SynEdit1->setText(QStringLiteral("no items here"));
    QCOMPARE(form.RepairInvisibleItems(), 0);
    QCOMPARE(form.Label2->text(), QStringLiteral("L682: 0 L701."));
}

void ZenWindowsTest::charactersWithoutABytePreventTheSave()
{
    TForm27 form;
    const QString path = write(QStringLiteral("W.ZEN"), AsciiHeader + item("ITWR_\xe4", "x"));
    QVERIFY(form.LoadZen(path));
    // The English interface reads bytes in Windows-1252: 0xE4 shows as a-umlaut.
    QVERIFY(form.SynEdit1->text().contains(QStringLiteral("ITWR_\u00e4")));
    form.SynEdit1->append(QStringLiteral("\u010d"));  // c-caron has no byte there
    // The save is refused before writing: the error names the unmappable character and the file
    // keeps its bytes.
    QVERIFY(!form.SaveZen(path));
    QVERIFY2(dialogs->asked.value(0).startsWith(QStringLiteral("error: L1283 \u010d")), qPrintable(dialogs->asked.value(0)));
    QCOMPARE(read(path), AsciiHeader + item("ITWR_\xe4", "x"));
}

void ZenWindowsTest::searchTakesTheSearchWindowsOptions()
{
    TForm27 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SynEdit1->setText(QStringLiteral("vobName=string:A\nVOBNAME=string:B\n"));
    form.SynEdit1->setCursorPosition(0, 1);
    form.LabeledEdit11->setText(QStringLiteral("VOBNAME"));

    editor->SearchOptions.MatchCase = true;
    form.BitBtn25Click();
    QCOMPARE(form.SynEdit1->selectedText(), QStringLiteral("VOBNAME"));
    int line = 0, index = 0;
    form.SynEdit1->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);

    // Without Match Case, Enter in the box finds the first from the caret on; the search
    // does not wrap past the end.
    editor->SearchOptions.MatchCase = false;
    form.SynEdit1->setCursorPosition(0, 0);
    QTest::keyClick(form.LabeledEdit11, Qt::Key_Return);
    QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'|')));  // Enter presses no button
    form.SynEdit1->getCursorPosition(&line, &index);
    QCOMPARE(line, 0);
    QCOMPARE(form.SynEdit1->selectedText(), QStringLiteral("vobName"));
    // Index 8 is past VOBNAME (0 to 7) on the last text line. Nothing follows, and without
    // wrapping the selection is cleared.
    form.SynEdit1->setCursorPosition(1, 8);
    form.BitBtn25Click();
    QVERIFY(!form.SynEdit1->hasSelectedText());
}

void ZenWindowsTest::statusFollowsTheCaret()
{
    TForm27 form;
    // 9 bytes: a, b, CR, LF, 0xE4, 0x00, x, CR, LF. That makes three lines, the last one empty.
    const QString path = write(QStringLiteral("S.ZEN"), bytesOf("ab\r\n\xe4\x00x\r\n"));
    QVERIFY(form.LoadZen(path));
    form.SynEdit1->setCursorPosition(1, 2);
    form.SynEdit1StatusChange();
    QCOMPARE(form.Label3->text(), QStringLiteral("3"));
    QCOMPARE(form.Label4->text(), QStringLiteral("2"));
    QCOMPARE(form.Label18->text(), QStringLiteral("L: 3"));
    // The size is still 9 bytes, so the zero byte and the CR LF pairs survived loading.
    QCOMPARE(form.Label19->text(), QStringLiteral("S: 9"));
}

// --- both ---

void ZenWindowsTest::languageRowsFindTheirControls()
{
    TForm25 updater;
    TForm27 repairer;
    // Resolves a row's window name to one of the two live instances; any other name finds nothing.
    const LanguageApplier::WindowFinder windows = [&](const QString& name) -> QWidget* {
        return name == updater.objectName() ? static_cast<QWidget*>(&updater)
               : name == repairer.objectName() ? static_cast<QWidget*>(&repairer)
                                                : nullptr;
    };
    QMap<QString, int> rows;
    for (const vx::LanguageRow& row : vx::builtInLanguageTable().rows) {
        if (row.window != updater.objectName() && row.window != repairer.objectName())
            continue;
        ++rows[row.window];
        QVERIFY2(LanguageApplier::checkRow(row, windows).state == LanguageApplier::RowState::Resolved,
                 qPrintable(row.describe()));
    }
    // Fixed counts make sure the loop actually checked rows for both windows and did not pass
    // vacuously.
    QCOMPARE(rows.value(QStringLiteral("Form25")), 13);
    QCOMPARE(rows.value(QStringLiteral("Form27")), 9);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ZenWindowsTest)
#include "tst_zen_windows.moc"
