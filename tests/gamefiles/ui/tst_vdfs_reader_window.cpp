#include "app/language_table.h"
#include "app/ui/globals.h"
#include "app/ui/language_applier.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "gamefiles/ui/vdfs_reader_window.h"
#include "platform/file_io.h"
#include "support/settle.h"
#include "support/fake_audio_preview.h"
#include "support/fake_services.h"
#include "support/scripted_dialogs.h"
#include "support/vdfs_writer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace vxtest;

class VdfsReaderWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void loadShowsTheTree();
    void unreadableVolumesAreReported();
    void tablesNoRealVolumeHasAreRefused();
    void largeFoldersOpenWhenAsked();
    void deepVolumesOpenInPart();
    void starOpensEveryFolderBelow();
    void extractionOfTheSelection();
    void extractionReportsRefusedNames();
    void extractionTheDiskDoesNotConfirmSaysSo();
    void foldersPlacedByOrderAreAskedAbout();
    void blocksClaimedTwiceAreAskedAbout();
    void damagedVolumeIsReportedAtOnce_data();
    void damagedVolumeIsReportedAtOnce();
    void onlySiblingsStaySelected();
    void selectAllTakesTheSiblings();
    void soundsPlayFromTheSelection();
    void playListWithoutRepeat();
    void hidingStopsARepeatingSound();
    void picturesOpenInTheConverter();
    void languageRowsFindTheirControls();

private:
    QString writeVolume(const QByteArray& bytes, const QString& name = QStringLiteral("speech.vdf"));
    QTreeWidgetItem* node(const QString& name) const;
    void load(const QString& path);
    void select(const QStringList& names);
    // Extracting `node` into `out` asks `question`; Enter and Escape extract nothing.
    void extractionAsksFirst(const QString& node, const QString& question, const QString& out);

    std::unique_ptr<FakeShellService> shell;
    ScriptedDialogs* dialogs = nullptr;
    FakeAudioPreview* preview = nullptr;
    std::unique_ptr<TForm33> form;
    std::unique_ptr<QTemporaryDir> dir;
    QString volumePath;
};

namespace {

QList<VdfsNode> speechTree()
{
    const QByteArray big(150, 'w');
    return {
        VdfsNode::dir("SPEECH", {VdfsNode::file("MY FILE.WAV", big), VdfsNode::file("B.WAV", big + "bb"),
                                 VdfsNode::file("TINY.WAV", "RIFF"), VdfsNode::file("C.WAV", big + "c")}),
        VdfsNode::dir("TEXTURES", {VdfsNode::file("STONE.TGA", QByteArray(300, 't')),
                                   VdfsNode::file("WOOD-C.TEX", QByteArray(200, 'x'))}),
        VdfsNode::file("README.TXT", "hello"),
    };
}

}  // namespace

QString VdfsReaderWindowTest::writeVolume(const QByteArray& bytes, const QString& name)
{
    const QString path = dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

QTreeWidgetItem* VdfsReaderWindowTest::node(const QString& name) const
{
    const QList<QTreeWidgetItem*> found = form->TreeView2->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void VdfsReaderWindowTest::load(const QString& path)
{
    dialogs->answers.append(path);
    form->BitBtn2Click();
}

void VdfsReaderWindowTest::select(const QStringList& names)
{
    form->TreeView2->clearSelection();
    for (const QString& n : names) {
        QTreeWidgetItem* item = node(n);
        QVERIFY2(item, qPrintable(n));
        form->TreeView2->setCurrentItem(item, 0, QItemSelectionModel::Select);
    }
}

void VdfsReaderWindowTest::extractionAsksFirst(const QString& node, const QString& question, const QString& out)
{
    for (const auto key : {ScriptedDialogs::Key::Enter, ScriptedDialogs::Key::Escape}) {
        select({node});
        dialogs->asked.clear();
        dialogs->answers = {ScriptedDialogs::press(key), out};
        form->BitBtn3Click();
        QCOMPARE(dialogs->asked, QStringList{question});
        QVERIFY(QDir(out).isEmpty());
    }
}

void VdfsReaderWindowTest::init()
{
    shell = std::make_unique<FakeShellService>();
    shell->Settings.PathGothic = QStringLiteral("/nonexistent/game");
    dialogs = ScriptedDialogs::install();
    vx::setAudioPreviewFactory([this] {
        auto p = std::make_unique<FakeAudioPreview>();
        preview = p.get();
        return p;
    });
    dir = std::make_unique<QTemporaryDir>();
    form = std::make_unique<TForm33>();
    volumePath = writeVolume(vdfsBytesOf(speechTree()));
    load(volumePath);
}

void VdfsReaderWindowTest::cleanup()
{
    form.reset();
    preview = nullptr;
    vx::setAudioPreviewFactory({});
    DialogService::install(nullptr);
    shell.reset();
    dir.reset();
}

void VdfsReaderWindowTest::loadShowsTheTree()
{
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("open: L898")});
    QCOMPARE(form->FileOpened, volumePath);
    QCOMPARE(form->Label5->text(), QStringLiteral("speech.vdf"));
    QCOMPARE(form->TreeView2->topLevelItemCount(), 3);
    QTreeWidgetItem* speech = form->TreeView2->topLevelItem(0);
    QCOMPARE(speech->text(0), QStringLiteral("SPEECH"));
    QCOMPARE(speech->childCount(), 4);
    QVERIFY(speech->isExpanded());
    QCOMPARE(speech->child(0)->text(0), QStringLiteral("MYFILE.WAV"));
    QCOMPARE(speech->data(0, TForm33::ImageRole).toInt(), int(TForm33::ImageFolder));
    QCOMPARE(speech->child(0)->data(0, TForm33::ImageRole).toInt(), int(TForm33::ImageSound));
    QCOMPARE(node("README.TXT")->data(0, TForm33::ImageRole).toInt(), int(TForm33::ImageFile));
    QVERIFY(!speech->icon(0).isNull());
    QCOMPARE(TForm33::EntryOf(speech->child(0)), form->Volume().children(0).first());
    QVERIFY(form->ReportLines().isEmpty());

    // The size label tells what the selection holds, a folder all its files.
    QCOMPARE(form->Label4->text(), QStringLiteral("L901:"));
    select({QStringLiteral("README.TXT")});
    QCOMPARE(form->Label4->text(), QStringLiteral("L901: 5"));
    select({QStringLiteral("TEXTURES"), QStringLiteral("README.TXT")});
    QCOMPARE(form->Label4->text(), QStringLiteral("L901: 505"));

    // Cancelling the dialog keeps the volume.
    form->BitBtn2Click();
    QCOMPARE(form->FileOpened, volumePath);
    QCOMPARE(form->TreeView2->topLevelItemCount(), 3);
}

void VdfsReaderWindowTest::unreadableVolumesAreReported()
{
    load(writeVolume("too short", QStringLiteral("bad.mod")));
    QCOMPARE(form->TreeView2->topLevelItemCount(), 0);
    QVERIFY(form->FileOpened.isEmpty());
    QCOMPARE(form->ReportLines().size(), 1);
    QVERIFY(form->ReportLines().first().startsWith(QStringLiteral("L1141 ")));

    // Huge entry count: refused, nothing allocated.
    load(writeVolume(vdfsBytes({vdfsRawFile("A", true, "a")}, {1u << 30, 296, 80}), QStringLiteral("huge.vdf")));
    QVERIFY(form->ReportLines().first().startsWith(QStringLiteral("L1142 ")));
    load(writeVolume(vdfsBytes({vdfsRawFile("A", true, "a")}, {0, 296, 64}), QStringLiteral("packed.vdf")));
    QVERIFY(form->ReportLines().first().startsWith(QStringLiteral("L1143 ")));
    load(dir->filePath(QStringLiteral("missing.vdf")));
    QVERIFY(form->ReportLines().first().startsWith(QStringLiteral("L1140 ")));
    QVERIFY(!form->ListBox1->isHidden());

    // A good volume clears the report.
    load(volumePath);
    QVERIFY(form->ReportLines().isEmpty());
    QVERIFY(form->ListBox1->isHidden());
}

void VdfsReaderWindowTest::tablesNoRealVolumeHasAreRefused()
{
    // 2^20 entries (an 80 MiB table) and 2^31 (160 GiB, in a sparse file): refused with the
    // count and the bound, before anything is read; the volume shown before is gone. (The
    // smaller one comes first: without a bound it fails in seconds, where the larger one
    // would fill the memory.)
    for (const quint32 count : {1u << 20, 1u << 31}) {
        const QString big = dir->filePath(QStringLiteral("big%1.vdf").arg(count));
        if (!writeSparseVolume(big, count))
            QSKIP("this file system holds no file that large");
        load(big);
        QCOMPARE(form->ReportLines(), QStringList{QStringLiteral("L1134 %1 (%2 > 262144)")
                                                      .arg(QDir::toNativeSeparators(big))
                                                      .arg(count)});
        QCOMPARE(form->TreeView2->topLevelItemCount(), 0);
        QVERIFY(form->FileOpened.isEmpty());
        QCOMPARE(form->Volume().count(), 0);
    }
}

void VdfsReaderWindowTest::largeFoldersOpenWhenAsked()
{
    // A folder with as many files as the tree makes nodes for on loading stays closed, without
    // nodes, until it is opened; the small folder beside it opens at once.
    QList<VdfsRawEntry> entries{vdfsRawDir("BIG", false, 2), vdfsRawDir("SMALL", true, 2 + TForm33::ExpandBudget)};
    for (int i = 0; i < TForm33::ExpandBudget; ++i)
        entries.append(vdfsRawFile("F" + QByteArray::number(i), i + 1 == TForm33::ExpandBudget, "x"));
    entries.append(vdfsRawFile("A.WAV", false, "a"));
    entries.append(vdfsRawFile("B.TXT", true, "b"));
    load(writeVolume(vdfsBytes(entries), QStringLiteral("many.vdf")));
    QCOMPARE(form->Volume().count(), int(entries.size()));
    QVERIFY(form->Volume().treeFromOffsets());
    QCOMPARE(form->TreeView2->topLevelItemCount(), 2);
    QTreeWidgetItem* big = form->TreeView2->topLevelItem(0);
    QTreeWidgetItem* small = form->TreeView2->topLevelItem(1);
    QCOMPARE(small->childCount(), 2);
    QVERIFY(small->isExpanded());
    QCOMPARE(big->childCount(), 0);
    QVERIFY(!big->isExpanded());
    QCOMPARE(big->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // The closed folder is selected, sized and extracted from the table, nodes or not.
    select({QStringLiteral("BIG")});
    QCOMPARE(form->Label4->text(), QStringLiteral("L901: %1").arg(TForm33::ExpandBudget));

    // Opening it makes its nodes, once.
    const QString last = QStringLiteral("F%1").arg(TForm33::ExpandBudget - 1);
    QVERIFY(!node(last));
    big->setExpanded(true);
    QCOMPARE(big->childCount(), TForm33::ExpandBudget);
    QCOMPARE(TForm33::EntryOf(node(last)), 2 + TForm33::ExpandBudget - 1);
    big->setExpanded(false);
    big->setExpanded(true);
    QCOMPARE(big->childCount(), TForm33::ExpandBudget);
}

// A chain of folders as deep as a volume read can be opens, ExpandDepth levels down (the tree
// view lays out open folders one inside the other: tens of thousands of them overran the
// stack); the damaged file at its bottom is named by the start and the end of its path.
void VdfsReaderWindowTest::deepVolumesOpenInPart()
{
    const quint32 levels = vx::VdfsMaxEntries - 1;
    QList<VdfsRawEntry> entries;
    for (quint32 k = 0; k < levels; ++k)
        entries.append(vdfsRawDir("L" + QByteArray::number(k), true, k + 1));
    entries.append({"BOTTOM.TXT", 1u << 30, 10, 0x40000000u, {}, false});
    load(writeVolume(vdfsBytes(entries), QStringLiteral("deep.vdf")));
    QCOMPARE(form->Volume().count(), int(entries.size()));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    vxtest::settleLayouts();

    QTreeWidgetItem* item = form->TreeView2->topLevelItem(0);
    for (int level = 1; level <= TForm33::ExpandDepth; ++level) {
        QVERIFY(item->isExpanded());
        QCOMPARE(item->childCount(), 1);
        item = item->child(0);
    }
    QCOMPARE(item->text(0), QStringLiteral("L%1").arg(TForm33::ExpandDepth));
    QVERIFY(!item->isExpanded());
    QCOMPARE(item->childCount(), 0);

    const QStringList lines = form->ReportLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("L1144 L0/L1/L2/")), qPrintable(lines.first().left(80)));
    QVERIFY2(lines.first().endsWith(QStringLiteral("/L%1/BOTTOM.TXT").arg(levels - 1)), qPrintable(lines.first().right(80)));
    QVERIFY(lines.first().contains(QChar(0x2026)));
    QVERIFY(lines.first().size() < 500);

    // The keypad's '*' on the top opens the chain OpenDepth levels down, and the tree is laid
    // out and painted whole; the folder below the last one opened says why it stays closed.
    QTreeWidget* tree = form->TreeView2;
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Asterisk, Qt::KeypadModifier);
    tree->doItemsLayout();
    tree->viewport()->repaint();
    item = tree->topLevelItem(0);
    for (int level = 1; level <= TForm33::OpenDepth; ++level) {
        QVERIFY2(item->isExpanded(), qPrintable(item->text(0)));
        QCOMPARE(item->childCount(), 1);
        item = item->child(0);
    }
    QCOMPARE(item->text(0), QStringLiteral("L%1").arg(TForm33::OpenDepth));
    QVERIFY(!item->isExpanded());
    QCOMPARE(item->childCount(), 0);
    const QString tooDeep = QStringLiteral("/L%1").arg(TForm33::OpenDepth);
    QVERIFY(form->ReportLines().last().startsWith(QStringLiteral("L1391 L0/L1/")));
    QVERIFY2(form->ReportLines().last().endsWith(tooDeep), qPrintable(form->ReportLines().last().right(80)));
    tree->scrollToItem(item);
    tree->viewport()->repaint();

    // It shows no arrow: the Right key leaves it where it is.
    tree->setCurrentItem(item);
    const qsizetype before = form->ReportLines().size();
    QTest::keyClick(tree, Qt::Key_Right);
    QCOMPARE(tree->currentItem(), item);
    QVERIFY(!item->isExpanded());
    QCOMPARE(form->ReportLines().size(), before);
    // Asked to open, by the keypad's '+' or '*' or by the program, it stays closed and says so.
    QTest::keyClick(tree, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(tree, Qt::Key_Asterisk, Qt::KeypadModifier);
    item->setExpanded(true);
    tree->doItemsLayout();
    QVERIFY(!item->isExpanded());
    QCOMPARE(item->childCount(), 0);
    const QStringList after = form->ReportLines();
    QCOMPARE(after.size(), before + 3);
    for (qsizetype i = before; i < after.size(); ++i)
        QVERIFY(after.at(i).startsWith(QStringLiteral("L1391 ")) && after.at(i).endsWith(tooDeep));

    // Opened one by one, the folders open down to the same depth; the last to open names the
    // folder below it.
    load(writeVolume(vdfsBytes(entries), QStringLiteral("deep.vdf")));
    const qsizetype loaded = form->ReportLines().size();
    item = form->TreeView2->topLevelItem(0);
    for (int level = 1; level <= TForm33::OpenDepth; ++level) {
        item->setExpanded(true);
        QCOMPARE(form->ReportLines().size(), loaded + (level == TForm33::OpenDepth ? 1 : 0));
        item = item->child(0);
    }
    QVERIFY(form->ReportLines().last().endsWith(tooDeep));
    QCOMPARE(item->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    // Another volume replaces the chain's nodes.
    load(volumePath);
    QCOMPARE(form->TreeView2->topLevelItemCount(), 3);
}

// The keypad's '*' opens the current folder and every folder below it, and nothing beside it.
void VdfsReaderWindowTest::starOpensEveryFolderBelow()
{
    const QByteArray x("x");
    load(writeVolume(vdfsBytesOf({VdfsNode::dir("A", {VdfsNode::dir("B", {VdfsNode::dir("C", {VdfsNode::file("c1", x)})}),
                                                      VdfsNode::dir("D", {VdfsNode::file("d1", x)}),
                                                      VdfsNode::dir("EMPTY", {}), VdfsNode::file("a1", x)}),
                                  VdfsNode::dir("E", {VdfsNode::file("e1", x)})}),
                     QStringLiteral("nested.vdf")));
    QTreeWidget* tree = form->TreeView2;
    tree->collapseAll();
    tree->setFocus();
    tree->setCurrentItem(node(QStringLiteral("A")));
    QTest::keyClick(tree, Qt::Key_Asterisk, Qt::KeypadModifier);
    for (const char* open : {"A", "B", "C", "D"})
        QVERIFY2(node(QString::fromLatin1(open))->isExpanded(), open);
    // Neither the folder beside it, nor an empty folder or a file, is kept as open.
    for (const char* closed : {"E", "EMPTY", "a1", "c1", "d1"})
        QVERIFY2(!node(QString::fromLatin1(closed))->isExpanded(), closed);
    QVERIFY(form->ReportLines().isEmpty());
}

void VdfsReaderWindowTest::extractionOfTheSelection()
{
    // Nothing selected: no dialog.
    form->TreeView2->clearSelection();
    dialogs->asked.clear();
    form->BitBtn3Click();
    QVERIFY(dialogs->asked.isEmpty());

    const QString out = dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    select({QStringLiteral("TEXTURES")});
    dialogs->answers.append(out);
    form->BitBtn3Click();
    QCOMPARE(dialogs->asked, QStringList{QStringLiteral("folder: L897")});
    QCOMPARE(form->ProgressBar1->maximum(), 3);
    QCOMPARE(form->ProgressBar1->value(), 3);
    QVERIFY(QFileInfo::exists(out + QStringLiteral("/TEXTURES/STONE.TGA")));
    QCOMPARE(QFileInfo(out + QStringLiteral("/TEXTURES/WOOD-C.TEX")).size(), 200);
    QCOMPARE(form->ReportLines().last(), QStringLiteral("L1150 2 - ") + QDir::toNativeSeparators(out));

    // Two sibling files; the blank inside the name is gone.
    select({QStringLiteral("MYFILE.WAV"), QStringLiteral("C.WAV")});
    dialogs->answers.append(out);
    form->BitBtn3Click();
    QCOMPARE(form->ProgressBar1->maximum(), 2);
    QVERIFY(QFileInfo::exists(out + QStringLiteral("/MYFILE.WAV")));
    QVERIFY(QFileInfo::exists(out + QStringLiteral("/C.WAV")));

    // A cancelled folder dialog writes nothing.
    const QStringList before = QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    select({QStringLiteral("README.TXT")});
    form->BitBtn3Click();
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// The disk does not confirm the names in the folders extracted into (a failing stick): every
// file is in place and counted, and each folder is named as written but not confirmed, not as
// a file that cannot be written.
void VdfsReaderWindowTest::extractionTheDiskDoesNotConfirmSaysSo()
{
    const QString out = QDir::cleanPath(dir->filePath(QStringLiteral("out")));
    QVERIFY(QDir().mkpath(out));
    select({QStringLiteral("TEXTURES")});
    dialogs->answers.append(out);
    vx::setAtomicWriteFaultForTesting([](vx::AtomicWriteStep s, qint64) {
        return s == vx::AtomicWriteStep::SyncFolder ? std::make_error_code(std::errc::io_error) : std::error_code();
    });
    form->BitBtn3Click();
    vx::setAtomicWriteFaultForTesting({});
    const QString reason = QString::fromLocal8Bit(std::make_error_code(std::errc::io_error).message().c_str());
    QCOMPARE(form->ReportLines(),
             (QStringList{QStringLiteral("L1359 ") + QDir::toNativeSeparators(out) + QStringLiteral(" (") + reason + u')',
                          QStringLiteral("L1359 ") + QDir::toNativeSeparators(out + QStringLiteral("/TEXTURES")) +
                              QStringLiteral(" (") + reason + u')',
                          QStringLiteral("L1150 2 - ") + QDir::toNativeSeparators(out)}));
    QCOMPARE(QFileInfo(out + QStringLiteral("/TEXTURES/WOOD-C.TEX")).size(), 200);
    QCOMPARE(QFileInfo(out + QStringLiteral("/TEXTURES/STONE.TGA")).size(), 300);
}

void VdfsReaderWindowTest::extractionReportsRefusedNames()
{
    const QList<VdfsNode> tree{VdfsNode::dir("..", {VdfsNode::file("EVIL.TXT", "x")}),
                               VdfsNode::file("..\\UP.TXT", "x"), VdfsNode::file("FINE.TXT", "fine")};
    QList<VdfsRawEntry> entries = vdfsEntriesOf(tree);
    load(writeVolume(vdfsBytes(entries), QStringLiteral("hostile.mod")));
    const QString out = dir->filePath(QStringLiteral("deep/out"));
    QVERIFY(QDir().mkpath(out));
    select({QStringLiteral(".."), QStringLiteral("..\\UP.TXT"), QStringLiteral("FINE.TXT")});
    dialogs->answers.append(out);
    form->BitBtn3Click();
    QCOMPARE(form->ProgressBar1->value(), form->ProgressBar1->maximum());
    const QStringList lines = form->ReportLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("L1145 .."));
    QCOMPARE(lines.at(1), QStringLiteral("L1145 ..\\UP.TXT"));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("L1150 1 - ")));
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("FINE.TXT")});
    QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("deep/EVIL.TXT"))));
    QVERIFY(!QFileInfo::exists(dir->filePath(QStringLiteral("deep/UP.TXT"))));
}

// A volume whose offsets describe no tree has its folders placed by the order of its blocks,
// which may be wrong: loading says so, and extracting asks first; Enter and Escape extract
// nothing. A volume with empty folders is read from its offsets and asks nothing.
void VdfsReaderWindowTest::foldersPlacedByOrderAreAskedAbout()
{
    const QString byOrder = writeVolume(vdfsBytes({vdfsRawDir("A", false), vdfsRawFile("x", true, "top"),
                                                   vdfsRawFile("x", true, "A's"), vdfsRawFile("x", true, "extra")}),
                                        QStringLiteral("order.mod"));
    load(byOrder);
    QCOMPARE(form->ReportLines(), QStringList{QStringLiteral("L1319")});
    const QString out = dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QString question = QStringLiteral("question: ") + QDir::toNativeSeparators(byOrder) +
                             QStringLiteral("\n\nL1319 L1320");
    extractionAsksFirst(QStringLiteral("A"), question, out);
    // Yes, clicked: the folder is asked for and everything extracted; the second entry that
    // lands on one path is named.
    form->TreeView2->clearSelection();
    for (int i = 0; i < form->TreeView2->topLevelItemCount(); ++i)
        form->TreeView2->setCurrentItem(form->TreeView2->topLevelItem(i), 0, QItemSelectionModel::Select);
    dialogs->asked.clear();
    dialogs->answers = {true, out};
    form->BitBtn3Click();
    QCOMPARE(dialogs->asked, (QStringList{question, QStringLiteral("folder: L897")}));
    QCOMPARE(form->ReportLines().first(), QStringLiteral("L1321 x"));
    QVERIFY(form->ReportLines().last().startsWith(QStringLiteral("L1150 2 - ")));
    QFile top(out + QStringLiteral("/x"));
    QVERIFY(top.open(QIODevice::ReadOnly));
    QCOMPARE(top.readAll(), QByteArray("top"));

    // Empty folders as each kind of writer gives them: read from the offsets, no word, no question.
    for (const auto how : {EmptyFolderOffset::Zero, EmptyFolderOffset::Backwards, EmptyFolderOffset::Own,
                           EmptyFolderOffset::NextEntry, EmptyFolderOffset::TableEnd}) {
        const QString into = out + QStringLiteral("/%1").arg(int(how));
        load(writeVolume(vdfsBytesOf({VdfsNode::dir("CUTSCENE", {}), VdfsNode::dir("SCRIPTS", {VdfsNode::file("A.D", "a")}),
                                      VdfsNode::dir("EMPTY", {})},
                                     how),
                         QStringLiteral("scripts%1.mod").arg(int(how))));
        QVERIFY(form->ReportLines().isEmpty());
        select({QStringLiteral("SCRIPTS")});
        dialogs->asked.clear();
        dialogs->answers = {into};
        form->BitBtn3Click();
        QCOMPARE(dialogs->asked, QStringList{QStringLiteral("folder: L897")});
        QVERIFY(QFileInfo::exists(into + QStringLiteral("/SCRIPTS/A.D")));
    }
}

// Two folders whose offsets point at one block in a way the table does not settle: the block
// went to one of them, which may be wrong. Loading says so, and extracting asks first, as for
// folders placed by order.
void VdfsReaderWindowTest::blocksClaimedTwiceAreAskedAbout()
{
    // A points past B, which holds a block of its own, at C's block: A may be the one holding it.
    const QString claimed = writeVolume(vdfsBytes({vdfsRawDir("A", false, 4), vdfsRawDir("B", false, 3),
                                                   vdfsRawDir("C", true, 4), vdfsRawFile("b1", true, "b"),
                                                   vdfsRawFile("c1", true, "c")}),
                                        QStringLiteral("claimed.mod"));
    load(claimed);
    QVERIFY(form->Volume().treeFromOffsets());
    QCOMPARE(form->ReportLines(), QStringList{QStringLiteral("L1376")});
    const QString out = dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    const QString question = QStringLiteral("question: ") + QDir::toNativeSeparators(claimed) +
                             QStringLiteral("\n\nL1376 L1320");
    extractionAsksFirst(QStringLiteral("C"), question, out);
    // Yes, clicked: extracted as read.
    select({QStringLiteral("C")});
    dialogs->asked.clear();
    dialogs->answers = {true, out};
    form->BitBtn3Click();
    QCOMPARE(dialogs->asked, (QStringList{question, QStringLiteral("folder: L897")}));
    QVERIFY(QFileInfo::exists(out + QStringLiteral("/C/c1")));
}

void VdfsReaderWindowTest::damagedVolumeIsReportedAtOnce_data()
{
    QTest::addColumn<int>("damaged");
    QTest::addColumn<QList<int>>("shownAfterEachRequest");  // entries listed: at once, then after each request

    const int first = TForm33::ReportFirstLines;
    const int more = TForm33::ReportMoreLines;
    QTest::newRow("one") << 1 << QList<int>{1};
    QTest::newRow("as many as shown at once") << first << QList<int>{first};
    QTest::newRow("one more") << first + 1 << QList<int>{first, first + 1};
    QTest::newRow("more than one request shows")
        << first + more + 3 << QList<int>{first, first + more, first + more + 3};
}

// A volume cut short after its table (as by a broken download): the report says how many
// entries lost their data and names the first of them at once; the others follow, so many at
// a time, when the line standing for them is activated. Extracting it reports the same way.
void VdfsReaderWindowTest::damagedVolumeIsReportedAtOnce()
{
    QFETCH(int, damaged);
    QFETCH(QList<int>, shownAfterEachRequest);
    // Folder K holds the files, all but the last damaged; the last lies inside the volume.
    QList<VdfsRawEntry> entries{vdfsRawDir("K", true, 1)};
    for (int i = 0; i < damaged; ++i)
        entries.append({"F" + QByteArray::number(i), quint32(1u << 20) + quint32(i), 10, 0u, {}, false});
    entries.append(vdfsRawFile("GOOD", true, "good"));
    const QString cut = writeVolume(vdfsBytes(entries), QStringLiteral("cut.vdf"));
    load(cut);
    QCOMPARE(form->Volume().entriesBeyondEnd().size(), damaged);

    // The summary line (only where not every entry is shown), the entries shown in table
    // order, and the line standing for the others.
    const auto expected = [&](int shown) {
        QStringList lines;
        if (damaged > TForm33::ReportFirstLines)
            lines.append(QStringLiteral("L1374 %1").arg(damaged));
        for (int i = 0; i < shown; ++i)
            lines.append(QStringLiteral("L1144 K/F%1").arg(i));
        if (shown < damaged)
            lines.append(QStringLiteral("L1375 %1").arg(damaged - shown));
        return lines;
    };
    QCOMPARE(form->ReportLines(), expected(shownAfterEachRequest.first()));
    QVERIFY(!form->ListBox1->isHidden());
    for (qsizetype request = 1; request < shownAfterEachRequest.size(); ++request) {
        // Enter on the last line, as a double click would.
        form->ListBox1->setCurrentRow(form->ListBox1->count() - 1);
        QTest::keyClick(form->ListBox1, Qt::Key_Return);
        QCOMPARE(form->ReportLines(), expected(shownAfterEachRequest.at(request)));
    }
    // Once all are shown, activating a line changes nothing.
    form->ListBox1->setCurrentRow(form->ListBox1->count() - 1);
    QTest::keyClick(form->ListBox1, Qt::Key_Return);
    QCOMPARE(form->ReportLines(), expected(damaged));

    // Extracting the folder: each damaged entry skipped, the first named at once, then the
    // line for the others, then what was written.
    const QString out = dir->filePath(QStringLiteral("out"));
    select({QStringLiteral("K")});
    dialogs->answers = {out};
    form->BitBtn3Click();
    const QStringList lines = form->ReportLines();
    const int shown = qMin(damaged, TForm33::ReportFirstLines);
    QCOMPARE(lines.size(), shown + (damaged > shown ? 1 : 0) + 1);
    for (int i = 0; i < shown; ++i)
        QCOMPARE(lines.at(i), QStringLiteral("L1144 K/F%1").arg(i));
    if (damaged > shown)
        QCOMPARE(lines.at(shown), QStringLiteral("L1375 %1").arg(damaged - shown));
    QCOMPARE(lines.last(), QStringLiteral("L1150 1 - ") + QDir::toNativeSeparators(out));
    QCOMPARE(QDir(out + QStringLiteral("/K")).entryList(QDir::Files), QStringList{QStringLiteral("GOOD")});
}

void VdfsReaderWindowTest::onlySiblingsStaySelected()
{
    select({QStringLiteral("MYFILE.WAV"), QStringLiteral("B.WAV")});
    QCOMPARE(form->SelectedNodes().size(), 2);
    // A node of another folder ends the selection of the first folder's nodes.
    form->TreeView2->setCurrentItem(node(QStringLiteral("STONE.TGA")), 0, QItemSelectionModel::Select);
    QCOMPARE(form->SelectedNodes(), QList<QTreeWidgetItem*>{node(QStringLiteral("STONE.TGA"))});
    QCOMPARE(form->TreeView2->selectedItems().size(), 1);
    // Selection order is kept.
    select({QStringLiteral("C.WAV"), QStringLiteral("MYFILE.WAV")});
    QCOMPARE(form->SelectedNodes(),
             (QList<QTreeWidgetItem*>{node(QStringLiteral("C.WAV")), node(QStringLiteral("MYFILE.WAV"))}));
}

// Ctrl+A selects the siblings of the current node, after the nodes selected before, in the
// tree's order; the other folders' nodes it takes are let go.
void VdfsReaderWindowTest::selectAllTakesTheSiblings()
{
    QTreeWidget* tree = form->TreeView2;
    tree->setFocus();
    select({QStringLiteral("C.WAV")});
    QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
    const QList<QTreeWidgetItem*> speech{node(QStringLiteral("C.WAV")), node(QStringLiteral("MYFILE.WAV")),
                                         node(QStringLiteral("B.WAV")), node(QStringLiteral("TINY.WAV"))};
    QCOMPARE(form->SelectedNodes(), speech);
    QCOMPARE(tree->selectedItems().size(), 4);
    QCOMPARE(form->Label4->text(), QStringLiteral("L901: 457"));

    select({QStringLiteral("README.TXT")});
    QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
    const QList<QTreeWidgetItem*> top{node(QStringLiteral("README.TXT")), tree->topLevelItem(0), tree->topLevelItem(1)};
    QCOMPARE(form->SelectedNodes(), top);
    QCOMPARE(tree->selectedItems().size(), 3);
    // The selection goes on from there: Ctrl+click lets one go.
    tree->setCurrentItem(tree->topLevelItem(0), 0, QItemSelectionModel::Deselect);
    QCOMPARE(form->SelectedNodes(), (QList<QTreeWidgetItem*>{top.at(0), top.at(2)}));
}

void VdfsReaderWindowTest::soundsPlayFromTheSelection()
{
    // The folder: three sounds; TINY.WAV has 100 bytes or less.
    select({QStringLiteral("SPEECH")});
    QVERIFY(form->CheckBox1->isChecked());
    form->BitBtn4Click();
    QVERIFY(preview);
    QCOMPARE(preview->Played.size(), 1);
    const int first = TForm33::EntryOf(node(QStringLiteral("MYFILE.WAV")));
    const vx::TVdfsEntry& e = form->Volume().entry(first);
    QCOMPARE(preview->Played.first().Path, volumePath);
    QCOMPARE(preview->Played.first().Offset, qint64(e.Offset));
    QCOMPARE(preview->Played.first().Size, qint64(150));
    QVERIFY(preview->Played.first().Loop);
    QCOMPARE(form->Label3->text(), QStringLiteral("(1 / 3) - %1").arg(first));
    QCOMPARE(form->windowTitle(), QStringLiteral("L893 - MY FILE.WAV"));
    QCOMPARE(form->Label4->text(), QStringLiteral("L901: 150"));
    QVERIFY(form->Timer1->isActive());

    // Repeat: the poll does not advance; a click on the list label does.
    form->Timer1Timer();
    QCOMPARE(preview->Played.size(), 1);
    QTest::mouseClick(form->Label3, Qt::LeftButton);
    QCOMPARE(preview->Played.size(), 2);
    QVERIFY(!preview->Overlapped);
    QCOMPARE(form->Label3->text(),
             QStringLiteral("(2 / 3) - %1").arg(TForm33::EntryOf(node(QStringLiteral("B.WAV")))));
    QCOMPARE(form->Label4->text(), QStringLiteral("L901: 152"));

    // Stop ends it all.
    form->BitBtn5Click();
    QVERIFY(!preview->isPlaying());
    QVERIFY(!form->Timer1->isActive());

    // Loading another volume stops the sound first.
    form->BitBtn4Click();
    QVERIFY(preview->isPlaying());
    load(volumePath);
    QVERIFY(!preview->isPlaying());
    QVERIFY(!form->Timer1->isActive());
}

void VdfsReaderWindowTest::playListWithoutRepeat()
{
    QTest::mouseClick(form->Label2, Qt::LeftButton);  // the label turns Repeat off
    QVERIFY(!form->CheckBox1->isChecked());
    select({QStringLiteral("C.WAV"), QStringLiteral("MYFILE.WAV")});
    form->BitBtn4Click();
    QVERIFY(!preview->Played.first().Loop);
    QCOMPARE(preview->Played.first().Size, qint64(151));
    form->Timer1Timer();
    QCOMPARE(preview->Played.size(), 1);
    preview->finish();
    form->Timer1Timer();
    QCOMPARE(preview->Played.size(), 2);
    QCOMPARE(preview->Played.last().Size, qint64(150));
    preview->finish();
    form->Timer1Timer();
    QCOMPARE(preview->Played.size(), 2);
    QVERIFY(!form->Timer1->isActive());
}

void VdfsReaderWindowTest::hidingStopsARepeatingSound()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    select({QStringLiteral("B.WAV")});
    form->BitBtn4Click();
    QVERIFY(preview->isPlaying());
    form->BitBtn1Click();  // Close hides the window
    QVERIFY(form->isHidden());
    QVERIFY(!preview->isPlaying());
    QVERIFY(!form->Timer1->isActive());

    // A sound played once plays on to its end.
    form->show();
    form->CheckBox1->setChecked(false);
    form->BitBtn4Click();
    form->hide();
    QVERIFY(preview->isPlaying());
    QVERIFY(!form->Timer1->isActive());
}

void VdfsReaderWindowTest::picturesOpenInTheConverter()
{
    TForm29 converter;
    Form29 = &converter;
    select({QStringLiteral("STONE.TGA")});
    form->BitBtn4Click();
    QVERIFY(!converter.isHidden());
    Form29 = nullptr;
    // Not a sound: nothing plays.
    QVERIFY(!preview || preview->Played.isEmpty());
}

void VdfsReaderWindowTest::languageRowsFindTheirControls()
{
    const LanguageApplier::WindowFinder windows = [this](const QString& name) -> QWidget* {
        return name == form->objectName() ? form.get() : nullptr;
    };
    int rows = 0;
    for (const vx::LanguageRow& row : vx::builtInLanguageTable().rows) {
        if (row.window != form->objectName())
            continue;
        ++rows;
        QCOMPARE(int(LanguageApplier::checkRow(row, windows).state), int(LanguageApplier::RowState::Resolved));
    }
    QCOMPARE(rows, 9);  // with the title
}

QTEST_MAIN(VdfsReaderWindowTest)
#include "tst_vdfs_reader_window.moc"
