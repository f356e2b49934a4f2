#include "app/command_line.h"
#include "app/ui/application.h"
#include "app/ui/globals.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "editor/ui/edit_tab.h"
#include "support/settle.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList tabNames()
{
    QStringList names;
    for (const TEdit& e : Edits)
        names.append(e.FileName);
    return names;
}

}  // namespace

// The main window's first showing with all windows built: which files end up in tabs, and
// the frame's start state.
class StartupSequenceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void tabsAfterStart_data();
    void tabsAfterStart();
    void missingChangeLogIsReportedOnce();
    void commandLineNameNotOpenedIsSaid_data();
    void commandLineNameNotOpenedIsSaid();
    void commandLineFileIsAskedAboutFirst_data();
    void commandLineFileIsAskedAboutFirst();
    void copiesLeftByAnEarlierRunAreCleared_data();
    void copiesLeftByAnEarlierRunAreCleared();
    void frameStartState_data();
    void frameStartState();

private:
    std::unique_ptr<QTemporaryDir> dir;
    ScriptedDialogs* dialogs = nullptr;
};

void StartupSequenceTest::copiesLeftByAnEarlierRunAreCleared_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("settings") << "data/dat_dat.dat.vxsave-a1B2c3" << true;
    QTest::newRow("a project") << "saves/projects/My.qrx.vxsave-Zz9999" << true;
    QTest::newRow("an unpacked plugin file") << "plugins/G2 Armors ASCs/Anims/ARMOR.ASC.vxsave-Qw3rTy" << true;
    QTest::newRow("a plugin archive") << "plugins/G2 Armors ASCs/Armors.7z.vxsave-000000" << true;
    QTest::newRow("a plugin's own file") << "plugins/G2 Armors ASCs/Anims/ARMOR.ASC" << false;
    QTest::newRow("no copy's name") << "plugins/notes.vxsave-abc" << false;
}

// Temporary copies that a killed run left in the program's own folders go at the next start.
void StartupSequenceTest::copiesLeftByAnEarlierRunAreCleared()
{
    QFETCH(QString, file);
    QFETCH(bool, cleared);
    writeFile(ApplicationFolder + file, "half written");
    RemoveStaleSaveCopies();
    QCOMPARE(!QFileInfo::exists(ApplicationFolder + file), cleared);
}

void StartupSequenceTest::init()
{
    dialogs = ScriptedDialogs::install();
    dir = std::make_unique<QTemporaryDir>();
    ApplicationFolder = dir->path() + QLatin1Char('/');
    Version = vx::TVersion{4, 9, 0};
    Settings = vx::TSettings{};
    Settings.ContributeOnStart = false;
    LastVersion = Version;
    AssocFile = TAssocFile{};
    NewVersionAvailable.clear();
    Edits.clear();
    writeFile(dir->filePath(QStringLiteral("saves/changelog.ini")), "[4.9.0]\r\n");
    CreateAllWindows();
    QStringList lines;
    for (int i = 0; i <= 950; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    Form1->Language().setLines(lines);
}

void StartupSequenceTest::cleanup()
{
    DestroyAllWindows();
    Edits.clear();
    AssocFile = TAssocFile{};
    NewVersionAvailable.clear();
    dir.reset();
    DialogService::install(nullptr);
}

void StartupSequenceTest::tabsAfterStart_data()
{
    QTest::addColumn<bool>("updated");      // the settings file was written by another version
    QTest::addColumn<bool>("commandLine");  // a file named on the command line
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("update with a file") << true << true << QStringList{"changelog.ini", "a.d"};
    QTest::newRow("update alone") << true << false << QStringList{"changelog.ini"};
    QTest::newRow("same version with a file") << false << true << QStringList{"a.d"};
    QTest::newRow("same version, nothing open") << false << false << QStringList{"changelog.ini"};
}

void StartupSequenceTest::tabsAfterStart()
{
    QFETCH(bool, updated);
    QFETCH(bool, commandLine);
    QFETCH(QStringList, tabs);
    if (updated)
        LastVersion = vx::TVersion{4, 8, 0};
    if (commandLine) {
        const QString file = dir->filePath(QStringLiteral("a.d"));
        writeFile(file, "instance a(C_NPC) {};\r\n");
        AssocFile = TAssocFile{true, file, {file}};
    }
    Form1->FormShow();
    QVERIFY(Form1->StartupSequenceFinished());
    QCOMPARE(tabNames(), tabs);
    QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(QLatin1Char('\n'))));
}

void StartupSequenceTest::missingChangeLogIsReportedOnce()
{
    // First start after an update without the change log: one message, and the New File
    // window still gives the user a tab; the sequence runs to its end.
    QFile::remove(dir->filePath(QStringLiteral("saves/changelog.ini")));
    LastVersion = vx::TVersion{};
    Form1->FormShow();
    QVERIFY(Form1->StartupSequenceFinished());
    const QString asked = dialogs->asked.join(QLatin1Char('\n'));
    QCOMPARE(dialogs->asked.filter(QStringLiteral("error: ")).size(), 1);
    QVERIFY2(dialogs->asked.first().contains(QStringLiteral("changelog.ini")), qPrintable(asked));
    QVERIFY2(dialogs->asked.contains(QStringLiteral("modal: Form6")), qPrintable(asked));
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits.first().FileName, QStringLiteral("L90.d"));
}

void StartupSequenceTest::commandLineNameNotOpenedIsSaid_data()
{
    QTest::addColumn<QStringList>("names");   // the parameters
    QTest::addColumn<QStringList>("tabs");    // the tabs after the start, in order
    QTest::addColumn<QStringList>("told");    // each name not opened with its reason's line
    const QStringList changeLog{QStringLiteral("changelog.ini")};
    QTest::newRow("a missing file") << QStringList{"gone.d"} << changeLog << QStringList{"gone.d", "L1254"};
    QTest::newRow("a folder") << QStringList{"mods"} << changeLog << QStringList{"mods", "L1255"};
    QTest::newRow("a file") << QStringList{"a.d"} << QStringList{"a.d"} << QStringList{};
    // Several names: each file opens, in the order named, as the files of a second start do.
    QTest::newRow("two files") << QStringList{"b.d", "a.d"} << QStringList{"b.d", "a.d"} << QStringList{};
    QTest::newRow("three files") << QStringList{"c.d", "a.d", "b.d"} << QStringList{"c.d", "a.d", "b.d"}
                                 << QStringList{};
    QTest::newRow("three names, one missing") << QStringList{"a.d", "gone.d", "b.d"} << QStringList{"a.d", "b.d"}
                                              << QStringList{"gone.d", "L1254"};
    QTest::newRow("two names, a folder and a missing file")
        << QStringList{"mods", "gone.d"} << changeLog << QStringList{"mods", "L1255", "gone.d", "L1254"};
}

// The files a first start names open in tabs, in order; what is named and not opened is said
// with the reason, in one box; the rest of the sequence runs.
void StartupSequenceTest::commandLineNameNotOpenedIsSaid()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, told);
    QStringList lines;
    for (int i = 0; i <= 1300; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    Form1->Language().setLines(lines);
    for (const char* name : {"a.d", "b.d", "c.d"})
        writeFile(dir->filePath(QString::fromLatin1(name)), "instance a(C_NPC) {};\r\n");
    QDir().mkpath(dir->filePath(QStringLiteral("mods")));
    // As the start reads its command line.
    AssocFile = AssocFileOf(vx::interpretCommandLine(names, dir->path(), [](const QString& p) {
        return QFileInfo(p).isFile();
    }));
    Form1->FormShow();
    QVERIFY(Form1->StartupSequenceFinished());
    QCOMPARE(tabNames(), tabs);
    if (told.isEmpty()) {
        QVERIFY2(dialogs->asked.isEmpty(), qPrintable(dialogs->asked.join(u'\n')));
    } else {
        QStringList parts;
        for (qsizetype i = 0; i + 1 < told.size(); i += 2)
            parts.append(dir->filePath(told.at(i)) + u'\n' + told.at(i + 1));
        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("error: ") + parts.join(QStringLiteral("\n\n"))});
    }
}

void StartupSequenceTest::commandLineFileIsAskedAboutFirst_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");  // what the question says the file is
    QTest::newRow("a binary") << QByteArray("MZ\0", 3) + QByteArray("func void B () {};\r\n").repeated(100)
                              << "not look like text";
    QTest::newRow("a line of over 4 MiB") << "const string S = \"" + QByteArray(4 << 20, 'x') + "\";\r\n"
                                          << "has a very long line";
    QByteArray huge = QByteArray("func void B () {};\r\n").repeated(50000);
    huge = huge.repeated(int((qint64(64) << 20) / huge.size()) + 1);
    QTest::newRow("over 64 MiB") << huge << "very large";
}

// A file named on the command line that is not text, very large or long-lined opens only
// after the question every open asks; Escape opens nothing, and the other file still opens.
void StartupSequenceTest::commandLineFileIsAskedAboutFirst()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    const QString file = dir->filePath(QStringLiteral("File.d"));
    writeFile(file, bytes);
    writeFile(dir->filePath(QStringLiteral("a.d")), "instance a(C_NPC) {};\r\n");
    dialogs->answers = {ScriptedDialogs::press(ScriptedDialogs::Key::Escape)};
    AssocFile = AssocFileOf(vx::interpretCommandLine({QStringLiteral("File.d"), QStringLiteral("a.d")}, dir->path(),
                                                     [](const QString& p) { return QFileInfo(p).isFile(); }));
    Form1->FormShow();
    QVERIFY(Form1->StartupSequenceFinished());
    QCOMPARE(dialogs->questions.size(), 1);
    QVERIFY(dialogs->questions.first().text.startsWith(file + QStringLiteral("\n")));
    QVERIFY(dialogs->questions.first().text.contains(said));
    QCOMPARE(tabNames(), QStringList{QStringLiteral("a.d")});
}

void StartupSequenceTest::frameStartState_data()
{
    QTest::addColumn<bool>("searchForUpdates");
    QTest::newRow("update search on") << true;
    QTest::newRow("update search off") << false;
}

void StartupSequenceTest::frameStartState()
{
    QFETCH(bool, searchForUpdates);
    Settings.SearchForUpdates = searchForUpdates;
    // Nothing answers here: the check goes to a port where nothing listens.
    Form1->SetSite(QStringLiteral("http://127.0.0.1:1/"), 200);
    auto* pages = Form1->findChild<QTabWidget*>(QStringLiteral("ExtendedNotebook2"));
    QVERIFY(pages);
    pages->setCurrentIndex(pages->count() - 1);
    Form1->FormShow();
    // The generator notebook opens on its first page (Dialog).
    QCOMPARE(pages->currentIndex(), 0);
    // The new-version notices come only with an answer from the site, never during start-up.
    QVERIFY(Form1->Frame()->Panel8->isHidden());
    QVERIFY(Form1->Frame()->Panel16->isHidden());
    vxtest::settleLayouts();
    QVERIFY(Form1->Frame()->Panel8->isHidden());
}

QTEST_MAIN(StartupSequenceTest)
#include "tst_startup_sequence.moc"
