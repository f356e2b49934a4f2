#include "analysis/ui/result_panel.h"
#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "editor/editor_service.h"
#include "editor/files_search.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/file_commands.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"
#include "editor/ui/editor_search.h"
#include "editor/ui/goto_window.h"
#include "editor/ui/new_file_window.h"
#include "editor/ui/rename_window.h"
#include "editor/ui/search_replace_window.h"
#include "platform/file_io.h"
#include "platform/file_reader.h"
#include "platform/text_codec.h"
#include "support/scripted_dialogs.h"
#include "support/settle.h"
#include "support/system_locale.h"
#include "app/app_paths.h"
#include "app/language_table.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <memory>

// The Search and Replace, Rename and Go To windows on the real main window, with real files
// in a temporary program folder and scripted answers.
class SearchWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void searchInTheActiveTabMovesOnAndWraps();
    void searchFollowsTheOptions();
    void replaceTakesTheSelectedMatchThenTheNext();
    void replaceAllIsOneUndoStep();
    void replaceInOpenedFilesChangesEveryTab();
    void searchInOpenedFilesListsLinkedLinesAndHighlights();
    void searchInFilesRecordsTheFolderAndReplaces();
    void eachHitShowsItsOwnLine_data();
    void eachHitShowsItsOwnLine();
    void manyHitsReachThePaneInSlices();
    void manyHitsFollowALanguageSwitchInSlices();
    void replaceInFilesReachesTheOpenTabs();
    void replaceInFilesWaitsWhileATabIsSaved();
    void keptTextMakesTheNextSaveAsk();
    void sameAnswersInATabAndInFiles_data();
    void sameAnswersInATabAndInFiles();
    void umlautWordIsFoundAlikeInEveryInterfaceLanguage();
    void folderRunShowsProgressAndCanBeCancelled();
    void resultLinesFollowALanguageSwitch();
    void summaryOfAFolderRunTakesItsOwnRoom_data();
    void summaryOfAFolderRunTakesItsOwnRoom();
    void folderRunStopsWhenAnotherToolTakesTheResultList();
    void quitDuringReplaceInFilesAsksAboutTheRun_data();
    void quitDuringReplaceInFilesAsksAboutTheRun();
    void quitDuringSearchInFilesAsksNothing();
    void folderRunsNeedAFolderAndAText();
    void dropDownShowsEachFolderOnce();
    void optionsReachQuickSearchAndTools();
    void searchMenuOpensAndRepeats();
    void swapAndSelectedText();
    void renameMovesTheFileAndFollowsTheExtension();
    void renameRefusesPathsAndKeepsTheOldFileOnFailure();
    void renameAsksBeforeReplacingAnotherFile();
    void renameOfANeverSavedTabLeavesAForeignFile();
    void writeNotConfirmedOnTheDiskIsWrittenAndToldOnce_data();
    void writeNotConfirmedOnTheDiskIsWrittenAndToldOnce();
    void goToKeepsWithinTheLines_data();
    void goToKeepsWithinTheLines();

private:
    int addTab(const QString& folder, const QString& name, const QString& text);
    int openFile(const QString& name, const QByteArray& bytes);
    QString path(const QString& name) const { return dir->filePath(name); }
    QByteArray bytesOf(const QString& p) const { return vx::readWholeFile(p).bytes; }
    TCodeEditor* editor(int i) const { return Edits[i].Edit; }
    QStringList resultLines() const { return form->ResultPanel()->Results().lines(); }
    // A folder run goes on from the event loop; this waits for its end.
    void waitForFilesRun() { QTRY_VERIFY_WITH_TIMEOUT(!Form10->FilesRunGoing(), 20000); }
    // A folder with a script of `hits` lines "hero <n>" (empty when it cannot be written).
    QString writeManyHits(int hits)
    {
        const QString folder = path(QStringLiteral("mod"));
        QDir().mkpath(folder);
        QByteArray text;
        for (int i = 1; i <= hits; ++i)
            text += "hero " + QByteArray::number(i) + "\r\n";
        return vx::writeFileAtomically(folder + QStringLiteral("/a.d"), text).isEmpty() ? folder : QString();
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TForm1> form;
    ScriptedDialogs* dialogs = nullptr;
};

void SearchWindowsTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    ApplicationFolder = dir->path() + QLatin1Char('/');
    QDir(dir->path()).mkpath(QStringLiteral("data"));
    Settings = vx::TSettings{};
    Settings.SettingsSaved = false;
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    QStringList lines;
    for (int i = 0; i <= 1299; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    form->Language().setLines(lines);
    Form6 = new TForm6();
    Form7 = new TForm7();
    Form8 = new TForm8();
    Form10 = new TForm10();
}

void SearchWindowsTest::cleanup()
{
    delete Form10;
    Form10 = nullptr;
    delete Form8;
    Form8 = nullptr;
    delete Form7;
    Form7 = nullptr;
    delete Form6;
    Form6 = nullptr;
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
    ApplicationFolder.clear();
    dir.reset();
}

int SearchWindowsTest::addTab(const QString& folder, const QString& name, const QString& text)
{
    form->NewFile(name);
    TEdit& e = Edits.last();
    e.FileName = name;
    e.FilePath = folder;
    e.Edit->setTextSilently(text);
    return int(Edits.size()) - 1;
}

int SearchWindowsTest::openFile(const QString& name, const QByteArray& bytes)
{
    const QString p = path(name);
    QDir().mkpath(QFileInfo(p).path());
    if (vx::writeFileAtomically(p, bytes) != QString())
        return -1;
    form->OpenFile(p, false);
    return form->ActiveTabIndex();
}

void SearchWindowsTest::searchInTheActiveTabMovesOnAndWraps()
{
    // Letters of two bytes before the matches (the document counts bytes, the caret letters).
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"),
                         QStringLiteral("\u00e4 hero\r\n\u00f6\u00fc Hero_x hero\r\n"));
    TCodeEditor* e = editor(t);
    e->setCursorPosition(0, 0);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    QList<QPair<int, int>> found;
    for (int i = 0; i < 4; ++i) {
        Form10->Button1Click();
        int line = 0, index = 0;
        e->getCursorPosition(&line, &index);
        QCOMPARE(e->selectedText().toLower(), QStringLiteral("hero"));
        found.append({line, index});
    }
    // Forwards from the caret, then from the top again.
    const QList<QPair<int, int>> expected{{0, 6}, {1, 7}, {1, 14}, {0, 6}};
    QCOMPARE(found, expected);

    // Backwards: the match before the caret, which sits at the match's start.
    e->setCursorPosition(1, 20);
    QVERIFY(Form10->FindAgain(true));
    int line = 0, index = 0;
    e->getCursorPosition(&line, &index);
    QCOMPARE(QPair(line, index), QPair(1, 10));
    QVERIFY(Form10->FindAgain(true));
    e->getCursorPosition(&line, &index);
    QCOMPARE(QPair(line, index), QPair(1, 3));

    // Nothing found: nothing changes.
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("npc"));
    Form10->Button1Click();
    e->getCursorPosition(&line, &index);
    QCOMPARE(QPair(line, index), QPair(1, 3));
    QCOMPARE(e->selectedText(), QStringLiteral("Hero"));
}

void SearchWindowsTest::searchFollowsTheOptions()
{
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"),
                         QStringLiteral("B_hero = HERO;\r\nhero2 = Hero;\r\n"));
    TCodeEditor* e = editor(t);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("Hero"));
    Form10->CheckBox1->setChecked(true);  // match case
    Form10->CheckBox2->setChecked(true);  // whole word
    e->setCursorPosition(0, 0);
    Form10->Button1Click();
    int line = 0, index = 0;
    e->getCursorPosition(&line, &index);
    QCOMPARE(QPair(line, index), QPair(1, 12));

    // Backwards without Entire Scope does not wrap: from the top there is nothing before.
    Form10->CheckBox3->setChecked(true);
    e->setCursorPosition(0, 2);
    Form10->Button1Click();
    QCOMPARE(e->selectedText(), QString());
    // With Entire Scope the whole text is searched, from its end.
    Form10->CheckBox4->setChecked(true);
    Form10->Button1Click();
    e->getCursorPosition(&line, &index);
    QCOMPARE(QPair(line, index), QPair(1, 8));
}

void SearchWindowsTest::replaceTakesTheSelectedMatchThenTheNext()
{
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), QStringLiteral("hero hero hero"));
    TCodeEditor* e = editor(t);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("npc"));
    e->setCursorPosition(0, 2);
    Form10->Button1Click();  // selects the second
    Form10->Button2Click();
    QCOMPARE(e->text(), QStringLiteral("hero npc hero"));
    Form10->Button2Click();
    QCOMPARE(e->text(), QStringLiteral("hero npc npc"));
    Form10->Button2Click();  // no wrap
    QCOMPARE(e->text(), QStringLiteral("hero npc npc"));
    QVERIFY(Edits[t].Changed);
}

void SearchWindowsTest::replaceAllIsOneUndoStep()
{
    const QString text = QStringLiteral("var int hero;\r\nhero = hero + 1; // Hero_x\r\n");
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), text);
    TCodeEditor* e = editor(t);
    e->setCursorPosition(1, 3);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("superhero"));  // holds the pattern
    Form10->CheckBox2->setChecked(true);
    Form10->Button5Click();
    QCOMPARE(e->text(), QStringLiteral("var int superhero;\r\nsuperhero = superhero + 1; // Hero_x\r\n"));
    QVERIFY(Edits[t].Changed);
    e->undo();
    QCOMPARE(e->text(), text);

    // Backwards without Entire Scope replaces nothing; Selected Only keeps to the selection.
    Form10->CheckBox3->setChecked(true);
    Form10->Button5Click();
    QCOMPARE(e->text(), text);
    Form10->CheckBox3->setChecked(false);
    Form10->CheckBox5->setChecked(true);
    e->setSelection(1, 0, 1, 6);
    Form10->Button5Click();
    QCOMPARE(e->text(), QStringLiteral("var int hero;\r\nsuperhero = hero + 1; // Hero_x\r\n"));
}

void SearchWindowsTest::replaceInOpenedFilesChangesEveryTab()
{
    const int a = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), QStringLiteral("hero\r\nhero"));
    const int b = addTab(QStringLiteral("/mod/"), QStringLiteral("B.src"), QStringLiteral("x hero"));
    const int c = addTab(QStringLiteral("/mod/"), QStringLiteral("C.d"), QStringLiteral("none"));
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("npc"));
    Form10->Button6Click();
    QCOMPARE(editor(a)->text(), QStringLiteral("npc\r\nnpc"));
    QCOMPARE(editor(b)->text(), QStringLiteral("x npc"));
    QCOMPARE(editor(c)->text(), QStringLiteral("none"));
    QVERIFY(Edits[a].Changed && Edits[b].Changed);
    QVERIFY(!Edits[c].Changed);
    QVERIFY(resultLines().isEmpty());  // nothing is listed
}

void SearchWindowsTest::searchInOpenedFilesListsLinkedLinesAndHighlights()
{
    const int a = openFile(QStringLiteral("mod/A.d"), "func void A()\r\n{\r\n\tB_Hero(); hero = 1;\r\n};\r\n");
    openFile(QStringLiteral("mod/Gothic.src"), "hero\r\n");
    const int c = addTab(dir->path() + QStringLiteral("/mod/"), QStringLiteral("C.d"), QStringLiteral("x"));
    editor(c)->setText(QStringLiteral("unsaved hero"));  // the text as it stands counts
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->CheckBox2->setChecked(true);
    Form10->IsReplace = true;  // left from an earlier replace run: this run only searches
    Form10->Button7Click();

    const QString folder = dir->path() + QStringLiteral("/mod/");
    const QStringList lines = resultLines();
    QCOMPARE(lines.mid(0, 6),
             (QStringList{"L207: \"A.d\". (1)", "L741: \"" + folder + "\".", "(L198 3) \tB_Hero(); hero = 1;",
                          "L207: \"C.d\". (1)", "L741: \"" + folder + "\".", "(L198 1) unsaved hero"}));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.last(), QStringLiteral("L859 0L593 0L594. L860 2 L861 2 L862."));
    // The pane shows the very lines of the list.
    QCOMPARE(form->ResultPanel()->SynEdit1->text(), lines.join(u'\n'));
    QCOMPARE(Form10->Label10->text(), lines.last());
    QCOMPARE(Form10->Label12->text(), QStringLiteral("L741: "));
    QVERIFY(!Form10->IsReplace);
    QCOMPARE(Form10->ProgressBar1->value(), Form10->ProgressBar1->maximum());
    const vx::TSyntaxItems& items = form->SyntaxItems();
    QCOMPARE(items.size(), lines.size());
    QCOMPARE(items.at(2).FileNamePath, folder + QStringLiteral("A.d"));
    QCOMPARE(items.at(2).Line, 3);
    QCOMPARE(items.at(0).Line, -1);
    QCOMPARE(items.at(6).Line, -1);
    QVERIFY(form->ResultPanel()->IsShown());
    // Every "hero", in any case and inside words too, is marked: B_Hero, hero, hero.
    QCOMPARE(form->ResultPanel()->HighlightRanges().size(), 3);

    // A double click on a match line opens its file at that line.
    form->PageControl1->setCurrentIndex(c);
    form->ResultPanel()->SynEdit1->setCursorPosition(2, 0);
    form->SynEdit1DblClick();
    QCOMPARE(form->ActiveTabIndex(), a);
    int line = 0, index = 0;
    editor(a)->getCursorPosition(&line, &index);
    QCOMPARE(line, 2);

    // A new list drops the mark.
    form->ResultClear();
    form->ResultListShow(false);
    QVERIFY(form->ResultPanel()->HighlightRanges().isEmpty());
}

void SearchWindowsTest::searchInFilesRecordsTheFolderAndReplaces()
{
    const QString mod = path(QStringLiteral("mod"));
    QDir().mkpath(mod + QStringLiteral("/Sub"));
    QCOMPARE(vx::writeFileAtomically(mod + QStringLiteral("/a.d"), "M\xFCller hero\r\n"), QString());
    QCOMPARE(vx::writeFileAtomically(mod + QStringLiteral("/Sub/b.D"), "hero hero\n"), QString());
    QCOMPARE(vx::writeFileAtomically(mod + QStringLiteral("/c.src"), "hero\n"), QString());
    Form10->ComboBox1->setEditText(mod);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("Held"));
    Form10->Button3Click();
    waitForFilesRun();
    QCOMPARE(resultLines().size(), 3 + 4 + 1);
    QCOMPARE(resultLines().last(), QStringLiteral("L859 0L593 0L594. L860 3 L861 2 L862."));
    QCOMPARE(form->ResultPanel()->SynEdit1->text(), resultLines().join(u'\n'));
    QCOMPARE(resultLines().mid(5, 2), (QStringList{"(L198 1) hero hero", "(L198 1) hero hero"}));
    QCOMPARE(Form10->Label12->text(), QStringLiteral("L741: ") + mod);
    const QString history = ApplicationFolder + QStringLiteral("data/") + vx::FileNameSearchFolders;
    QCOMPARE(bytesOf(history), (mod + QStringLiteral("\r\n")).toUtf8());
    QCOMPARE(bytesOf(mod + QStringLiteral("/a.d")), QByteArray("M\xFCller hero\r\n"));  // a search changes nothing

    Form10->CheckBox9->setChecked(false);  // the top level only
    Form10->Button11Click();
    waitForFilesRun();
    QVERIFY(Form10->IsReplace);
    QCOMPARE(bytesOf(mod + QStringLiteral("/a.d")), QByteArray("M\xFCller Held\r\n"));  // still Windows-1252
    QCOMPARE(bytesOf(mod + QStringLiteral("/Sub/b.D")), QByteArray("hero hero\n"));
    QCOMPARE(bytesOf(mod + QStringLiteral("/c.src")), QByteArray("hero\n"));
    QCOMPARE(resultLines().at(2), QStringLiteral("(L198 1) M\u00fcller Held"));
    QCOMPARE(bytesOf(history), (mod + QStringLiteral("\r\n") + mod + QStringLiteral("\r\n")).toUtf8());
    // The replacement is what the list marks after a replace run.
    QCOMPARE(form->ResultPanel()->HighlightRanges().size(), 1);
}

// Each hit of a file is a line of the list and of the pane that shows the text of its own
// line, with its number and its link.
void SearchWindowsTest::eachHitShowsItsOwnLine_data()
{
    QTest::addColumn<bool>("inFiles");  // Search In Files, else Search In Opened Files
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("hits");
    QTest::addColumn<QList<int>>("lines");
    const QByteArray twoLines = "hero one\r\nnothing\r\n\thero two;\r\n";
    const QStringList twoHits{"(L198 1) hero one", "(L198 3) \thero two;"};
    QTest::newRow("two lines, in files") << true << twoLines << twoHits << QList<int>{1, 3};
    QTest::newRow("two lines, in the tabs") << false << twoLines << twoHits << QList<int>{1, 3};
    const QByteArray sameLineFirst = "hero = hero;\nthe hero\n";
    const QStringList threeHits{"(L198 1) hero = hero;", "(L198 1) hero = hero;", "(L198 2) the hero"};
    QTest::newRow("twice on a line, then on the next, in files") << true << sameLineFirst << threeHits
                                                                 << QList<int>{1, 1, 2};
    QTest::newRow("twice on a line, then on the next, in the tabs") << false << sameLineFirst << threeHits
                                                                    << QList<int>{1, 1, 2};
}

void SearchWindowsTest::eachHitShowsItsOwnLine()
{
    QFETCH(bool, inFiles);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, hits);
    QFETCH(QList<int>, lines);
    const QString folder = path(QStringLiteral("mod"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/a.d");
    QCOMPARE(vx::writeFileAtomically(file, text), QString());
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    if (inFiles) {
        Form10->ComboBox1->setEditText(folder);
        Form10->Button3Click();
        waitForFilesRun();
    } else {
        form->OpenFile(file, false);
        Form10->Button7Click();
    }
    const QStringList listed = resultLines();
    QCOMPARE(listed.size(), 2 + hits.size() + 1);  // the headings, the hits, the summary
    QCOMPARE(listed.mid(2, hits.size()), hits);
    QCOMPARE(form->ResultPanel()->SynEdit1->text(), listed.join(u'\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const vx::TSyntaxItem link = form->ResultPanel()->ItemOfLine(int(2 + i));
        QCOMPARE(link.FileNamePath, file);
        QCOMPARE(link.Line, lines.at(i));
    }
}

// A file with very many hits: the pane takes them a slice at a time, the event loop turning
// between, until it shows every line, each hit marked.
void SearchWindowsTest::manyHitsReachThePaneInSlices()
{
    constexpr int Hits = 100000;
    const QString folder = writeManyHits(Hits);
    QVERIFY(!folder.isEmpty());
    TResultPanel* panel = form->ResultPanel();
    QList<int> seen;  // the lines of the pane at each turn of the event loop
    QStringList wrongLinks;  // lines of the pane whose double click would open another line
    QTimer turns;
    turns.setInterval(0);
    connect(&turns, &QTimer::timeout, this, [&] {
        const int shown = panel->SynEdit1->lines();
        seen.append(shown);
        for (const int line : {2, shown / 2, shown - 1}) {
            const vx::TSyntaxItem link = panel->ItemOfLine(line);
            const QString text = panel->SynEdit1->text(line).trimmed();
            if (link.Line > 0 && text != QStringLiteral("(L198 %1) hero %1").arg(link.Line))
                wrongLinks.append(text);
        }
    });
    turns.start();
    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->Button3Click();
    waitForFilesRun();
    QTRY_VERIFY_WITH_TIMEOUT(panel->AllShown(), 20000);
    turns.stop();
    const QStringList lines = resultLines();
    QCOMPARE(lines.size(), 2 + Hits + 1);
    QCOMPARE(lines.at(2 + Hits - 1), QStringLiteral("(L198 %1) hero %1").arg(Hits));
    QCOMPARE(panel->SynEdit1->text(), lines.join(u'\n'));
    QCOMPARE(panel->HighlightRanges().size(), Hits);
    const bool inParts = std::any_of(seen.cbegin(), seen.cend(), [&](int n) { return n > 3 && n < 2 + Hits; });
    QVERIFY2(inParts, "the pane took every hit at one turn");
    QCOMPARE(wrongLinks, QStringList());
}

// A language switch while the pane shows very many hits: their lines are written again a
// slice at a time, those in view first; in the end the pane reads as the list does, each hit
// marked, scrolled where it was. Russian words take more bytes than German ones.
void SearchWindowsTest::manyHitsFollowALanguageSwitchInSlices()
{
    for (const int l : {1, 4}) {
        const QString name = vx::languageFileName(l);
        QVERIFY(QFile::copy(QStringLiteral(VX_RESOURCES_DIR "/data/") + name, ApplicationFolder + vx::FolderData + name));
    }
    form->LanguageChange(1, false);  // German
    constexpr int Hits = 60000;
    const QString folder = writeManyHits(Hits);
    QVERIFY(!folder.isEmpty());
    TResultPanel* panel = form->ResultPanel();
    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->Button3Click();
    waitForFilesRun();
    QTRY_VERIFY_WITH_TIMEOUT(panel->AllShown(), 20000);
    QsciScintilla* pane = panel->SynEdit1;
    const auto lineWord = [&]() -> QString { return u'(' + form->GetLangString(198) + u' '; };
    const int first = Hits / 2;
    pane->setFirstVisibleLine(first);
    QCOMPARE(pane->firstVisibleLine(), first);
    const QString german = lineWord();

    // At each turn of the event loop: whether the lines in view read in the new language, and
    // whether the last line and the first still read in the old one.
    struct Turn {
        bool inView, lastOld, firstOld;
    };
    QList<Turn> turns;
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&] {
        const auto inNew = [&](int line) { return pane->text(line).startsWith(lineWord()); };
        turns.append({inNew(first) && inNew(first + 40), !inNew(2 + Hits - 1), !inNew(2)});
    });
    turn.start();
    form->LanguageChange(4, false);  // Russian
    QVERIFY(lineWord() != german);
    QTRY_VERIFY_WITH_TIMEOUT(panel->AllShown(), 20000);
    turn.stop();
    const auto partly = [&](bool Turn::*old) {
        return std::any_of(turns.cbegin(), turns.cend(), [&](const Turn& t) { return t.inView && t.*old; });
    };
    QVERIFY2(partly(&Turn::firstOld) && partly(&Turn::lastOld),
             "the lines in view were not written first, or every line at one turn");
    QCOMPARE(pane->firstVisibleLine(), first);
    QCOMPARE(pane->text(), resultLines().join(u'\n'));
    const QList<QPair<int, int>> marks = panel->HighlightRanges();
    QCOMPARE(marks.size(), Hits);
    const QByteArray bytes = pane->text().toUtf8();
    QStringList wrong;
    for (const auto& [start, length] : marks) {
        if (bytes.mid(start, length) != "hero")
            wrong.append(QString::fromUtf8(bytes.mid(start, length)));
    }
    QCOMPARE(wrong, QStringList());
}

void SearchWindowsTest::replaceInFilesReachesTheOpenTabs()
{
    const int a = openFile(QStringLiteral("mod/a.d"), "// tset one\r\nfunc void A() {};\r\n// tset\r\n");
    const int b = openFile(QStringLiteral("mod/b.d"), "// tset two\r\n");
    editor(a)->setCursorPosition(1, 5);
    editor(b)->append(QStringLiteral("// mine\r\n"));
    QVERIFY(Edits[b].Changed);
    QCoreApplication::processEvents();
    dialogs->asked.clear();
    dialogs->answers = {1};  // b: take the file's text

    Form10->ComboBox1->setEditText(path(QStringLiteral("mod")));
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("tset"));
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("test"));
    Form10->Button11Click();
    // The run goes a piece at a time; nothing is asked while it writes, the tabs follow its
    // files once it has ended.
    bool askedDuringTheRun = false;
    QElapsedTimer waited;
    waited.start();
    while (Form10->FilesRunGoing() && waited.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        askedDuringTheRun = askedDuringTheRun || (Form10->FilesRunGoing() && !dialogs->asked.isEmpty());
    }
    QVERIFY(!Form10->FilesRunGoing());
    QVERIFY(!askedDuringTheRun);
    QTRY_COMPARE(dialogs->asked, QStringList{QStringLiteral("choice: ") + path(QStringLiteral("mod/b.d")) +
                                         QStringLiteral("\n\nL1003")});
    QCOMPARE(editor(a)->text(), QStringLiteral("// test one\r\nfunc void A() {};\r\n// test\r\n"));
    QVERIFY(!Edits[a].Changed);
    int line = 0, index = 0;
    editor(a)->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    QCOMPARE(index, 5);
    QCOMPARE(editor(b)->text(), QStringLiteral("// test two\r\n"));

    // Editing and saving the tab keeps the replacement.
    editor(a)->insert(QStringLiteral("x"));
    dialogs->asked.clear();
    QVERIFY(form->SaveMyFile(a, false));
    QCOMPARE(bytesOf(path(QStringLiteral("mod/a.d"))), QByteArray("// test one\r\nfunc xvoid A() {};\r\n// test\r\n"));
    QVERIFY(dialogs->asked.isEmpty());
    // The user's own edits of b come back with one undo.
    editor(b)->undo();
    QCOMPARE(editor(b)->text(), QStringLiteral("// tset two\r\n// mine\r\n"));
}

// Replace In Files touches no file while a tab's file is being saved (or read): it goes on
// once that is over.
void SearchWindowsTest::replaceInFilesWaitsWhileATabIsSaved()
{
    QDir().mkpath(path(QStringLiteral("mod")));
    for (const char* name : {"a.d", "b.d"})
        QCOMPARE(vx::writeFileAtomically(path(QStringLiteral("mod/")) + QLatin1String(name), "// tset\r\n"), QString());
    Form10->ComboBox1->setEditText(path(QStringLiteral("mod")));
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("tset"));
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("test"));
    {
        // As a large save holds it, with the event loop turning.
        const TFileCommands::Step saving(form->Files());
        Form10->Button11Click();
        // The run's first slice has had its turn: it found the save going and waits.
        QVERIFY(vxtest::turnPastDueTimers());
        QVERIFY(Form10->FilesRunGoing());
        QCOMPARE(bytesOf(path(QStringLiteral("mod/a.d"))), QByteArray("// tset\r\n"));
        QCOMPARE(bytesOf(path(QStringLiteral("mod/b.d"))), QByteArray("// tset\r\n"));
    }
    waitForFilesRun();
    QCOMPARE(bytesOf(path(QStringLiteral("mod/a.d"))), QByteArray("// test\r\n"));
    QCOMPARE(bytesOf(path(QStringLiteral("mod/b.d"))), QByteArray("// test\r\n"));
}

// Replace In Files wrote the file of a tab with unsaved edits, and the user kept the tab's text
// (Enter): the save that follows does not write over the replacements unasked.
void SearchWindowsTest::keptTextMakesTheNextSaveAsk()
{
    const QString file = path(QStringLiteral("mod/b.d"));
    const int b = openFile(QStringLiteral("mod/b.d"), "// tset two\r\n");
    editor(b)->append(QStringLiteral("// mine\r\n"));
    const QString mine = editor(b)->text();
    QCoreApplication::processEvents();
    dialogs->asked.clear();
    dialogs->answers = {ScriptedDialogs::press(ScriptedDialogs::Key::Enter)};

    Form10->ComboBox1->setEditText(path(QStringLiteral("mod")));
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("tset"));
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("test"));
    Form10->Button11Click();
    waitForFilesRun();
    QTRY_COMPARE(dialogs->questions.size(), 1);
    QCOMPARE(dialogs->questions.last().enterAnswer(), QStringLiteral("L1004"));  // Keep my text
    QCOMPARE(editor(b)->text(), mine);
    QCOMPARE(bytesOf(file), QByteArray("// test two\r\n"));

    // Save asks, as after any outside change; Enter cancels.
    dialogs->answers = {ScriptedDialogs::press(ScriptedDialogs::Key::Enter)};
    QVERIFY(!form->SaveMyFile(b, false));
    QCOMPARE(dialogs->questions.size(), 2);
    QCOMPARE(dialogs->lastAsked(), QStringLiteral("choice: ") + file + QStringLiteral("\n\nL1006"));
    QCOMPARE(dialogs->questions.last().enterAnswer(), QStringLiteral("L68"));  // Cancel
    QCOMPARE(bytesOf(file), QByteArray("// test two\r\n"));
    QVERIFY(Edits[b].Changed);

    // Overwrite, clicked: written; the next save has nothing to ask.
    dialogs->answers = {0};
    QVERIFY(form->SaveMyFile(b, false));
    QCOMPARE(bytesOf(file), mine.toUtf8());
    QVERIFY(form->SaveMyFile(b, false));
    QCOMPARE(dialogs->questions.size(), 3);
}

void SearchWindowsTest::sameAnswersInATabAndInFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QByteArray>("codePage");  // how the file is written
    QTest::addColumn<int>("count");

    QTest::newRow("German") << QStringLiteral("\u00e4pfel = \u00c4pfel + \u00c4PFEL;\r\nStra\u00dfe STRASSE")
                            << QStringLiteral("\u00c4pfel") << false << QByteArray("windows-1252") << 3;
    QTest::newRow("German sharp s") << QStringLiteral("\u00e4pfel = \u00c4pfel + \u00c4PFEL;\r\nStra\u00dfe STRASSE")
                                    << QStringLiteral("strasse") << false << QByteArray("windows-1252") << 2;
    QTest::newRow("Czech") << QStringLiteral("\u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148\r\n\u017dLU\u0164OU\u010cK\u00dd K\u016e\u0147")
                           << QStringLiteral("\u017elu\u0165ou\u010dk\u00fd K\u016f\u0148") << false
                           << QByteArray("windows-1250") << 2;
    QTest::newRow("Polish") << QStringLiteral("\u0141\u00f3d\u017a \u0142\u00f3d\u017a\r\n\u0141\u00d3D\u0179")
                            << QStringLiteral("\u0142\u00f3d\u017a") << false << QByteArray("windows-1250") << 3;
    QTest::newRow("Russian") << QStringLiteral("\u0414\u043e\u043c \u0434\u043e\u043c \u0414\u041e\u041c")
                             << QStringLiteral("\u0434\u043e\u043c") << false << QByteArray("windows-1251") << 3;
    QTest::newRow("Russian, match case") << QStringLiteral("\u0414\u043e\u043c \u0434\u043e\u043c \u0414\u041e\u041c")
                                         << QStringLiteral("\u0434\u043e\u043c") << true << QByteArray("windows-1251") << 1;
    QTest::newRow("French in UTF-8") << QStringLiteral("\u0152uvre \u0153uvre\r\n\u00c7A \u00e7a \u0152UVRE")
                                     << QStringLiteral("\u0153UVRE") << false << QByteArray("UTF-8") << 3;
}

void SearchWindowsTest::sameAnswersInATabAndInFiles()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matchCase);
    QFETCH(QByteArray, codePage);
    QFETCH(int, count);
    Form10->LabeledEdit1->Edit->setText(pattern);
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("#"));
    Form10->CheckBox1->setChecked(matchCase);
    Form10->CheckBox8->setChecked(false);  // every file
    // Files that are not UTF-8 are read in the system's code page.
    const SystemLocaleForTest system(codePage == "windows-1250"   ? "cs_CZ.UTF-8"
                                     : codePage == "windows-1251" ? "ru_RU.UTF-8"
                                                                  : "de_DE.UTF-8");

    // In a tab: Search steps through each match once before it wraps; Replace All takes them.
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), text);
    TCodeEditor* e = editor(t);
    e->setCursorPosition(0, 0);
    QStringList seen;
    for (int i = 0; i < 10; ++i) {
        Form10->Button1Click();
        int line = 0, index = 0;
        e->getCursorPosition(&line, &index);
        const QString at = QStringLiteral("%1:%2").arg(line).arg(index);
        if (seen.contains(at))
            break;
        seen << at;
    }
    QCOMPARE(seen.size(), count);
    Form10->Button7Click();  // Search In Opened Files
    QCOMPARE(Form10->FoundObjects, count);
    Form10->Button5Click();
    QCOMPARE(e->text().count(u'#'), count);

    // In a file, in the code page of the language.
    const QString folder = path(QStringLiteral("mod"));
    QDir().mkpath(folder);
    QByteArray bytes = vx::encodeText(text, codePage).bytes;
    if (codePage == "UTF-8")
        bytes.prepend("\xEF\xBB\xBF");
    QCOMPARE(vx::writeFileAtomically(folder + QStringLiteral("/a.d"), bytes), QString());
    Form10->ComboBox1->setEditText(folder);
    Form10->Button3Click();
    waitForFilesRun();
    QCOMPARE(Form10->FoundObjects, count);
    QCOMPARE(Form10->SearchedFiles, 1);
}

// The interface language has no say in how a script is read: a Windows-1252 word is found
// as often in every language, in the open tabs and in the folder.
void SearchWindowsTest::umlautWordIsFoundAlikeInEveryInterfaceLanguage()
{
    const SystemLocaleForTest german("de_DE.UTF-8");
    for (int language = 0; language < vx::LanguageCount; ++language) {
        const QString name = vx::languageFileName(language);
        QVERIFY(QFile::copy(QStringLiteral(VX_RESOURCES_DIR "/data/") + name, ApplicationFolder + vx::FolderData + name));
    }
    QVERIFY(openFile(QStringLiteral("mod/SVM.d"),
                     "// \xC4rger\r\nvar string s = \"\xC4rger und \xE4rger\"; // fr\xFCher\r\n") >= 0);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("\u00c4rger"));
    Form10->CheckBox1->setChecked(false);
    Form10->CheckBox8->setChecked(false);
    Form10->ComboBox1->setEditText(path(QStringLiteral("mod")));
    form->ConnectLanguageControls();
    for (int language : {4, 0, 1, 2, 3, 5, 6}) {
        form->findChild<QAction*>(QString::fromLatin1(vx::languageInfo(language).menuItem))->trigger();
        QCOMPARE(Settings.Language, language);
        Form10->Button7Click();  // Search In Opened Files
        QCOMPARE(Form10->FoundObjects, 3);
        Form10->Button3Click();  // Search In Files
        waitForFilesRun();
        QCOMPARE(Form10->FoundObjects, 3);
        QCOMPARE(Form10->SearchedFiles, 1);
    }
}

// The result list keeps the lines of a search after it: once the interface's language is
// switched, they read in the new language, in the pane too, as the window's own words do.
void SearchWindowsTest::resultLinesFollowALanguageSwitch()
{
    for (const int l : {1, 3}) {
        const QString name = vx::languageFileName(l);
        QVERIFY(QFile::copy(QStringLiteral(VX_RESOURCES_DIR "/data/") + name, ApplicationFolder + vx::FolderData + name));
    }
    form->LanguageChange(1, false);  // German
    const QString folder = path(QStringLiteral("mod"));
    QDir().mkpath(folder);
    QCOMPARE(vx::writeFileAtomically(folder + QStringLiteral("/a.d"), "x\r\n hero\r\n"), QString());
    addTab(folder + u'/', QStringLiteral("b.d"), QStringLiteral("hero"));
    const auto expectedLines = [&] {
        const auto l = [&](int n) { return form->GetLangString(n); };
        const QString folderLine = l(741) + QStringLiteral(": \"") + folder + QStringLiteral("/\".");
        return QStringList{l(207) + QStringLiteral(": \"a.d\". (1)"), folderLine,
                           u'(' + l(198) + QStringLiteral(" 2)  hero")};
    };
    // A folder run and a run over the open tabs.
    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    for (const bool tabs : {false, true}) {
        form->LanguageChange(1, false);
        if (tabs) {
            Form10->Button7Click();
        } else {
            Form10->Button3Click();
            waitForFilesRun();
        }
        QStringList run = expectedLines();
        if (tabs) {
            run[0] = form->GetLangString(207) + QStringLiteral(": \"b.d\". (1)");
            run[2] = u'(' + form->GetLangString(198) + QStringLiteral(" 1) hero");
        }
        QCOMPARE(resultLines().mid(0, 3), run);
        const QString germanSummary = resultLines().at(3);

        form->LanguageChange(3, false);  // Slovak
        QStringList slovak = expectedLines();
        if (tabs) {
            slovak[0] = form->GetLangString(207) + QStringLiteral(": \"b.d\". (1)");
            slovak[2] = u'(' + form->GetLangString(198) + QStringLiteral(" 1) hero");
        }
        QVERIFY(slovak != run);
        QTRY_COMPARE(resultLines().mid(0, 3), slovak);
        QVERIFY(resultLines().at(3) != germanSummary);
        // The pane shows them.
        const QString shown = form->ResultPanel()->SynEdit1->text();
        for (const QString& line : slovak)
            QVERIFY2(shown.contains(line), qPrintable(shown));
    }
}

// The summary of a folder run is a sentence that wraps where the window is narrower than it:
// the window grows by the lines it takes, and the controls above it keep their places.
void SearchWindowsTest::summaryOfAFolderRunTakesItsOwnRoom_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("wraps");  // at the window's first size
    QTest::addColumn<int>("switchTo");  // the language switched to after the runs; -1 for none
    QTest::newRow("English") << 0 << false << -1;
    QTest::newRow("Russian") << 4 << true << -1;
    QTest::newRow("English, then switched to Russian") << 0 << false << 4;
}

void SearchWindowsTest::summaryOfAFolderRunTakesItsOwnRoom()
{
    QFETCH(int, language);
    QFETCH(bool, wraps);
    QFETCH(int, switchTo);
    for (const int l : {language, switchTo}) {
        const QString name = vx::languageFileName(l);
        if (l >= 0)
            QVERIFY(QFile::copy(QStringLiteral(VX_RESOURCES_DIR "/data/") + name,
                                ApplicationFolder + vx::FolderData + name));
    }
    form->LanguageChange(language, false);
    const QString folder = path(QStringLiteral("mod"));
    QDir().mkpath(folder);
    QCOMPARE(vx::writeFileAtomically(folder + QStringLiteral("/a.d"), "hero\r\n"), QString());
    Form10->ShowNonModal();
    QVERIFY(QTest::qWaitForWindowExposed(Form10));
    const auto placeOf = [](QWidget* w) { return w->mapTo(Form10, QPoint(0, 0)); };
    const QPoint folderBox = placeOf(Form10->ComboBox1);
    const QPoint findBox = placeOf(Form10->LabeledEdit1->Edit);
    const int height = Form10->height();

    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    QLabel* summary = Form10->Label10;
    // Twice: the room made for the first summary serves the next run's texts and summary, and
    // the window grows once.
    int grownTo = 0;
    for (int run = 1; run <= 2; ++run) {
        Form10->Button3Click();
        waitForFilesRun();
        // The window is laid out for the summary.
        QTRY_VERIFY(summary->height() >= summary->heightForWidth(summary->width()));
        const int lines = summary->heightForWidth(summary->width()) / summary->fontMetrics().lineSpacing();
        QCOMPARE(lines >= 2, wraps);
        QVERIFY(summary->height() >= summary->heightForWidth(summary->width()));
        QCOMPARE(placeOf(Form10->ComboBox1), folderBox);
        QCOMPARE(placeOf(Form10->LabeledEdit1->Edit), findBox);
        QCOMPARE(Form10->height() > height, wraps);
        if (run == 1)
            grownTo = Form10->height();
        else
            QCOMPARE(Form10->height(), grownTo);
    }
    if (switchTo < 0)
        return;
    // The summary in the new language wraps: the window makes room for it as well.
    form->LanguageChange(switchTo, false);
    QTRY_VERIFY(summary->height() >= summary->heightForWidth(summary->width()));
    QVERIFY(summary->heightForWidth(summary->width()) / summary->fontMetrics().lineSpacing() >= 2);
    QVERIFY(summary->height() >= summary->heightForWidth(summary->width()));
    QCOMPARE(placeOf(Form10->ComboBox1), folderBox);
    QCOMPARE(placeOf(Form10->LabeledEdit1->Edit), findBox);
}

void SearchWindowsTest::folderRunShowsProgressAndCanBeCancelled()
{
    const QString folder = path(QStringLiteral("mod"));
    QDir().mkpath(folder);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(vx::writeFileAtomically(folder + QStringLiteral("/f%1.d").arg(i, 2, 10, QLatin1Char('0')), "hero\r\n"),
                 QString());
    Form10->ShowNonModal();
    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    // The user presses Cancel as the third file is done.
    QString shown;
    QObject context;
    connect(Form10->ProgressBar1, &QProgressBar::valueChanged, &context, [&](int value) {
        if (value == 3 && shown.isEmpty()) {
            shown = Form10->Label10->text();
            Form10->Button4Click();
        }
    });
    Form10->Button3Click();
    QVERIFY(Form10->FilesRunGoing());
    QVERIFY(!Form10->Button3->isEnabled() && !Form10->Button11->isEnabled() && !Form10->Button7->isEnabled());
    waitForFilesRun();
    QCOMPARE(shown, QStringLiteral("L207 (3/40): f02.d"));
    QCOMPARE(Form10->ProgressBar1->maximum(), 40);
    QCOMPARE(Form10->ProgressBar1->value(), 3);
    QVERIFY(Form10->isVisible());
    QVERIFY(Form10->Button3->isEnabled() && Form10->Button11->isEnabled() && Form10->Button7->isEnabled());
    const QStringList lines = resultLines();
    QCOMPARE(Form10->SearchedFiles, 3);
    QCOMPARE(Form10->FoundObjects, 3);
    QCOMPARE(lines.size(), 3 * 3 + 2);  // the blocks so far, the stop, the summary
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("L1027"));
    QVERIFY(lines.last().startsWith(QStringLiteral("L859 ")));
    QCOMPARE(Form10->Label10->text(), lines.last());
    QCOMPARE(Form10->Label12->text(), QStringLiteral("L1027"));

    // Cancel with no run going closes the window, as before.
    Form10->Button4Click();
    QVERIFY(!Form10->isVisible());
}

void SearchWindowsTest::quitDuringReplaceInFilesAsksAboutTheRun_data()
{
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<bool>("quits");
    QTest::newRow("stop after the current file") << QVariantList{1} << true;
    QTest::newRow("keep running (Escape)") << QVariantList{ScriptedDialogs::press(ScriptedDialogs::Key::Escape)}
                                           << false;
    QTest::newRow("keep running (Enter)") << QVariantList{ScriptedDialogs::press(ScriptedDialogs::Key::Enter)}
                                          << false;
    QTest::newRow("keep running (box closed)") << QVariantList{} << false;
}

// The program is closed while Replace In Files is changing the files of a folder.
void SearchWindowsTest::quitDuringReplaceInFilesAsksAboutTheRun()
{
    QFETCH(QVariantList, answers);
    QFETCH(bool, quits);
    const QString folder = path(QStringLiteral("mod"));
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < 30; ++i) {
        files.append(folder + QStringLiteral("/f%1.d").arg(i, 2, 10, QLatin1Char('0')));
        QCOMPARE(vx::writeFileAtomically(files.last(), "hero\r\n"), QString());
    }
    auto changed = [&] {
        QStringList out;
        for (const QString& f : files) {
            if (bytesOf(f) == "npc\r\n")
                out.append(f);
            else
                [&] { QCOMPARE(bytesOf(f), QByteArray("hero\r\n")); }();  // whole files only
        }
        return out;
    };
    form->show();
    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("npc"));
    // Slow enough that the run is under way, not over, when the window is closed.
    const vx::FileReadFault previous = vx::setFileReadFaultForTesting([](const QString&, vx::FileReadStep step, qint64, qint64) {
        if (step == vx::FileReadStep::Open)
            QThread::msleep(15);
        return std::error_code();
    });
    Form10->Button11Click();
    QTRY_VERIFY(changed().size() >= 2);
    QVERIFY(Form10->FilesRunGoing());

    dialogs->asked.clear();
    dialogs->answers = answers;
    const QStringList before = changed();
    QCOMPARE(form->close(), quits);
    QVERIFY(!dialogs->asked.isEmpty());
    QCOMPARE(dialogs->asked.first(), QStringLiteral("choice: ") + folder + QStringLiteral("\n\nL1092"));
    QCOMPARE(dialogs->boxParents.first(), form.get());
    if (quits) {
        // Stopped between two files; what it changed is listed before the program ends.
        QVERIFY(!Form10->FilesRunGoing());
        const QStringList done = changed();
        QVERIFY(done.size() >= before.size() && done.size() < files.size());
        QCOMPARE(done, files.mid(0, done.size()));
        QCOMPARE(dialogs->asked, (QStringList{dialogs->asked.first(),
                                              QStringLiteral("inform: L1095\n") + done.join(u'\n')}));
        // A slice that was still due has had its turn, and wrote nothing more.
        QVERIFY(vxtest::turnPastDueTimers());
        QCOMPARE(changed(), done);
        QCOMPARE(resultLines().at(resultLines().size() - 2), QStringLiteral("L1027"));
    } else {
        // Kept running: the window stays and the run goes on to the end.
        QCOMPARE(dialogs->asked.size(), 1);
        QVERIFY(form->isVisible());
        waitForFilesRun();
        QCOMPARE(changed(), files);
    }
    vx::setFileReadFaultForTesting(previous);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), files.size());  // no copies left
}

// A plain Search In Files changes no file: closing the program while it runs asks nothing.
void SearchWindowsTest::quitDuringSearchInFilesAsksNothing()
{
    const QString folder = path(QStringLiteral("mod"));
    QDir().mkpath(folder);
    for (int i = 0; i < 30; ++i)
        QCOMPARE(vx::writeFileAtomically(folder + QStringLiteral("/f%1.d").arg(i, 2, 10, QLatin1Char('0')), "hero\r\n"),
                 QString());
    form->show();
    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->LabeledEdit2->Edit->setText(QStringLiteral("npc"));  // a replacement typed, not asked for
    const vx::FileReadFault previous = vx::setFileReadFaultForTesting([](const QString&, vx::FileReadStep step, qint64, qint64) {
        if (step == vx::FileReadStep::Open)
            QThread::msleep(15);
        return std::error_code();
    });
    Form10->Button3Click();  // Search In Files
    QTRY_VERIFY(Form10->ProgressBar1->value() >= 2);
    QVERIFY(Form10->FilesRunGoing());
    dialogs->asked.clear();
    QVERIFY(form->close());
    QCOMPARE(dialogs->asked, QStringList{});
    waitForFilesRun();
    vx::setFileReadFaultForTesting(previous);
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        QCOMPARE(bytesOf(folder + u'/' + name), QByteArray("hero\r\n"));
}

void SearchWindowsTest::folderRunStopsWhenAnotherToolTakesTheResultList()
{
    const QString folder = path(QStringLiteral("mod"));
    QDir().mkpath(folder);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(vx::writeFileAtomically(folder + QStringLiteral("/f%1.d").arg(i), "hero\r\n"), QString());
    Form10->ComboBox1->setEditText(folder);
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    // A syntax check starts as the third file is done: it clears the list for its lines.
    QObject context;
    connect(Form10->ProgressBar1, &QProgressBar::valueChanged, &context, [&](int value) {
        if (value == 3) {
            form->ResultClear();
            form->ResultAddVoid(QStringLiteral("other"));
        }
    });
    Form10->Button3Click();
    waitForFilesRun();
    QCOMPARE(resultLines(), QStringList{QStringLiteral("other")});
    QCOMPARE(Form10->Label10->text(), QStringLiteral("L1027"));
    QVERIFY(Form10->Button3->isEnabled());
}

void SearchWindowsTest::folderRunsNeedAFolderAndAText()
{
    const QString history = ApplicationFolder + QStringLiteral("data/") + vx::FileNameSearchFolders;
    form->ResultAddVoid(QStringLiteral("earlier"));
    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    Form10->ComboBox1->setEditText(path(QStringLiteral("missing")));
    Form10->Button3Click();
    Form10->ComboBox1->setEditText(QString());
    Form10->Button11Click();
    Form10->LabeledEdit1->Edit->setText(QString());
    Form10->ComboBox1->setEditText(dir->path());
    Form10->Button3Click();
    Form10->Button7Click();
    QCOMPARE(resultLines(), QStringList{QStringLiteral("earlier")});
    QVERIFY(!QFile::exists(history));
}

void SearchWindowsTest::dropDownShowsEachFolderOnce()
{
    const QString mod = path(QStringLiteral("mod"));
    QDir().mkpath(mod);
    const QString history = ApplicationFolder + QStringLiteral("data/") + vx::FileNameSearchFolders;
    QCOMPARE(vx::writeFileAtomically(history, (mod + "\r\n/x\r\n" + mod + "\r\n" + path("gone") + "\r\n").toUtf8()),
             QString());
    Form10->ComboBox1->setEditText(QStringLiteral("typed"));
    Form10->ComboBox1DropDown();
    QCOMPARE(Form10->ComboBox1->count(), 1);
    QCOMPARE(Form10->ComboBox1->itemText(0), mod);
    QCOMPARE(Form10->ComboBox1->currentText(), QStringLiteral("typed"));
    QCOMPARE(Form10->ComboBox1->maxVisibleItems(), 30);
}

void SearchWindowsTest::optionsReachQuickSearchAndTools()
{
    QVERIFY(vx::hasEditorService());
    QCOMPARE(vx::editorService().searchOptions(), vx::TextSearchOptions{});
    Form10->CheckBox1->setChecked(true);
    Form10->CheckBox4->setChecked(true);
    vx::TextSearchOptions expected;
    expected.MatchCase = true;
    expected.EntireScope = true;
    QCOMPARE(vx::editorService().searchOptions(), expected);
    QVERIFY(!Form10->CheckBox6->isEnabled());  // Prompt is never on

    // The quick search box follows the hidden window's options: match case.
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), QStringLiteral("hero Hero"));
    QVERIFY(!Form10->isVisible());
    auto* box = form->findChild<QLineEdit*>(QStringLiteral("LabeledEdit11"));
    auto* button = form->findChild<QPushButton*>(QStringLiteral("BitBtn25"));
    QVERIFY(box && button);
    box->setText(QStringLiteral("Hero"));
    button->click();
    int line = 0, index = 0;
    editor(t)->getCursorPosition(&line, &index);
    QCOMPARE(index, 9);

    // A tool's own editor searches with the same rules.
    QsciScintilla own;
    own.setUtf8(true);
    own.setText(QStringLiteral("x Hero hero"));
    own.setCursorPosition(0, 0);
    QVERIFY(EditorSearch::Find(&own, vx::TextSearch(QStringLiteral("hero"), vx::editorService().searchOptions()), false));
    QCOMPARE(own.selectedText(), QStringLiteral("hero"));
}

void SearchWindowsTest::searchMenuOpensAndRepeats()
{
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), QStringLiteral("hero\r\nhero"));
    auto trigger = [&](const char* name) {
        QAction* a = form->findChild<QAction*>(QLatin1String(name));
        QVERIFY2(a, name);
        a->trigger();
    };
    // Find Next with nothing to find opens the window.
    trigger("MenuItem41");
    QVERIFY(Form10->isVisible());
    Form10->hide();
    QCOMPARE(form->findChild<QAction*>(QStringLiteral("MenuItem39"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    trigger("MenuItem39");
    QVERIFY(Form10->isVisible());
    Form10->hide();
    trigger("MenuItem40");
    QVERIFY(Form10->isVisible());

    Form10->LabeledEdit1->Edit->setText(QStringLiteral("hero"));
    editor(t)->setCursorPosition(0, 1);
    trigger("MenuItem41");
    int line = 0, index = 0;
    editor(t)->getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    trigger("MenuItem42");  // Find Previous: the one before the selection
    editor(t)->getCursorPosition(&line, &index);
    QCOMPARE(QPair(line, index), QPair(0, 0));
}

void SearchWindowsTest::swapAndSelectedText()
{
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), QStringLiteral("Npc_Hero"));
    editor(t)->setSelection(0, 4, 0, 8);
    Form10->Button9Click();
    QCOMPARE(Form10->LabeledEdit1->Edit->text(), QStringLiteral("Hero"));
    editor(t)->setSelection(0, 0, 0, 3);
    Form10->Button10Click();
    QCOMPARE(Form10->LabeledEdit2->Edit->text(), QStringLiteral("Npc"));
    QTest::mouseClick(Form10->Label13, Qt::LeftButton);
    QCOMPARE(Form10->LabeledEdit1->Edit->text(), QStringLiteral("Npc"));
    QCOMPARE(Form10->LabeledEdit2->Edit->text(), QStringLiteral("Hero"));
    // A click on an option's caption turns its box.
    QTest::mouseClick(Form10->Label2, Qt::LeftButton);
    QVERIFY(Form10->CheckBox2->isChecked());
    QTest::mouseClick(Form10->Label6, Qt::LeftButton);
    QVERIFY(!Form10->CheckBox6->isChecked());
}

void SearchWindowsTest::renameMovesTheFileAndFollowsTheExtension()
{
    const int t = openFile(QStringLiteral("a.d"), "func void A() {};\r\n");
    const qint32 highlight = Edits[t].Highlight;
    Form7->FormShow();
    QCOMPARE(Form7->LabeledEdit1->Edit->text(), QStringLiteral("a.d"));
    Form7->LabeledEdit1->Edit->setText(QStringLiteral("a.ini"));
    Form7->Button10Click();
    QCOMPARE(Form7->result(), int(QDialog::Accepted));
    QVERIFY(!QFile::exists(path(QStringLiteral("a.d"))));
    QCOMPARE(bytesOf(path(QStringLiteral("a.ini"))), QByteArray("func void A() {};\r\n"));
    QCOMPARE(Edits[t].FileName, QStringLiteral("a.ini"));
    QVERIFY(Edits[t].Highlight != highlight);
    QVERIFY(dialogs->asked.isEmpty());

    // An empty box keeps the name: a save.
    editor(t)->setText(QStringLiteral("changed"));
    Form7->Button13Click();
    QCOMPARE(Form7->LabeledEdit1->Edit->text(), QString());
    Form7->Button10Click();
    QCOMPARE(Edits[t].FileName, QStringLiteral("a.ini"));
    QCOMPARE(bytesOf(path(QStringLiteral("a.ini"))), QByteArray("changed"));
}

void SearchWindowsTest::renameRefusesPathsAndKeepsTheOldFileOnFailure()
{
    const int t = openFile(QStringLiteral("a.d"), "keep");
    QDir().mkpath(path(QStringLiteral("sub")));
    for (const QString& name : {QStringLiteral("sub/b.d"), QStringLiteral("..\\b.d"), QStringLiteral("..")}) {
        dialogs->asked.clear();
        Form7->setResult(0);
        Form7->LabeledEdit1->Edit->setText(name);
        Form7->Button10Click();
        QCOMPARE(dialogs->asked.size(), 1);
        QVERIFY(dialogs->asked.first().startsWith(QStringLiteral("error: ")));
        QCOMPARE(Form7->result(), 0);  // the window stays open
    }
    QCOMPARE(bytesOf(path(QStringLiteral("a.d"))), QByteArray("keep"));
    QVERIFY(!QFile::exists(path(QStringLiteral("sub/b.d"))));

    // The new name cannot be written (a folder stands there): the old file and name stay.
    dialogs->asked.clear();
    dialogs->answers = {true};  // yes, replace what is there
    Form7->LabeledEdit1->Edit->setText(QStringLiteral("sub"));
    Form7->Button10Click();
    QCOMPARE(dialogs->asked.size(), 2);  // the question, then the error
    QCOMPARE(bytesOf(path(QStringLiteral("a.d"))), QByteArray("keep"));
    QCOMPARE(Edits[t].FileName, QStringLiteral("a.d"));
    QVERIFY(QFileInfo(path(QStringLiteral("sub"))).isDir());
}

void SearchWindowsTest::renameAsksBeforeReplacingAnotherFile()
{
    const int t = openFile(QStringLiteral("a.d"), "mine");
    QCOMPARE(vx::writeFileAtomically(path(QStringLiteral("b.d")), "other"), QString());
    dialogs->answers = {false};
    Form7->LabeledEdit1->Edit->setText(QStringLiteral("b.d"));
    Form7->Button10Click();
    QCOMPARE(dialogs->asked.size(), 1);
    QCOMPARE(bytesOf(path(QStringLiteral("b.d"))), QByteArray("other"));
    QCOMPARE(bytesOf(path(QStringLiteral("a.d"))), QByteArray("mine"));
    QCOMPARE(Edits[t].FileName, QStringLiteral("a.d"));

    dialogs->answers = {true};
    Form7->Button10Click();
    QCOMPARE(bytesOf(path(QStringLiteral("b.d"))), QByteArray("mine"));
    QVERIFY(!QFile::exists(path(QStringLiteral("a.d"))));
    QCOMPARE(Edits[t].FileName, QStringLiteral("b.d"));
}

void SearchWindowsTest::writeNotConfirmedOnTheDiskIsWrittenAndToldOnce_data()
{
    QTest::addColumn<QString>("how");
    for (const char* how : {"save", "save all", "save as", "rename", "replace in files"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// The file has taken its new name, then the disk fails to sync its folder (a failing stick):
// the file holds the new text, so the tab takes it as saved (under its new name after Save As
// and Rename), the next save asks nothing about a change on disk, and the user is told once,
// after the command, that the system could not confirm it, with the system's reason.
void SearchWindowsTest::writeNotConfirmedOnTheDiskIsWrittenAndToldOnce()
{
    QFETCH(QString, how);
    const int t = openFile(QStringLiteral("mod/a.d"), "var int tset;\r\n");
    const int other = openFile(QStringLiteral("mod/other.d"), "var int other;\r\n");
    const QByteArray written("var int test;\r\n");
    QString file = path(QStringLiteral("mod/a.d"));
    QStringList expected;  // besides the file itself
    QCoreApplication::processEvents();
    vx::takeUnconfirmedWrites();
    dialogs->asked.clear();
    const QString reason = QString::fromLocal8Bit(std::make_error_code(std::errc::io_error).message().c_str());
    vx::setAtomicWriteFaultForTesting([](vx::AtomicWriteStep s, qint64) {
        return s == vx::AtomicWriteStep::SyncFolder ? std::make_error_code(std::errc::io_error) : std::error_code();
    });
    const auto restore = qScopeGuard([] { vx::setAtomicWriteFaultForTesting({}); });
    if (how != QLatin1String("replace in files"))
        editor(t)->setText(QString::fromLatin1(written));
    form->Tabs()->Activate(t);
    if (how == QLatin1String("save")) {
        QVERIFY(form->SaveMyFile(t, false));
    } else if (how == QLatin1String("save all")) {
        form->ToolButton6Click();
    } else if (how == QLatin1String("save as")) {
        file = path(QStringLiteral("mod/b.d"));
        dialogs->answers = {file};
        form->Button4Click();
        dialogs->asked.removeFirst();  // the file dialog
    } else if (how == QLatin1String("rename")) {
        file = path(QStringLiteral("mod/b.d"));
        Form7->LabeledEdit1->Edit->setText(QStringLiteral("b.d"));
        Form7->Button10Click();
    } else {
        Form10->ComboBox1->setEditText(path(QStringLiteral("mod")));
        Form10->LabeledEdit1->Edit->setText(QStringLiteral("tset"));
        Form10->LabeledEdit2->Edit->setText(QStringLiteral("test"));
        Form10->Button11Click();
        QElapsedTimer waited;
        waited.start();
        while (Form10->FilesRunGoing() && waited.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QVERIFY(!Form10->FilesRunGoing() || dialogs->asked.isEmpty());
        }
        QVERIFY(!Form10->FilesRunGoing());
        // The run's own file of folders searched is written on the same disk.
        expected.append(ApplicationFolder + QStringLiteral("data/") + vx::FileNameSearchFolders);
    }
    // Nothing is said while the command runs; once it is over, one box.
    if (how != QLatin1String("replace in files"))
        QCOMPARE(dialogs->asked, QStringList{});
    QTRY_COMPARE(dialogs->asked.size(), 1);
    QVERIFY2(dialogs->asked.first().startsWith(QStringLiteral("error: These files hold what was written, but the "
                                                               "system could not confirm")),
             qPrintable(dialogs->asked.first()));
    QStringList told = dialogs->asked.first().split(u'\n').mid(1);
    told.sort();
    expected.append(file);
    if (how == QLatin1String("save all"))
        expected.append(path(QStringLiteral("mod/other.d")));
    for (QString& f : expected)
        f += QStringLiteral(" (") + reason + u')';
    expected.sort();
    QCOMPARE(told, expected);
    vx::setAtomicWriteFaultForTesting({});

    QCOMPARE(bytesOf(file), written);
    QCOMPARE(Edits[t].FilePath + Edits[t].FileName, file);
    QCOMPARE(editor(t)->text(), QString::fromLatin1(written));
    QVERIFY(!Edits[t].Changed);
    QVERIFY(!Edits[other].Changed);
    if (how == QLatin1String("rename"))
        QVERIFY(!QFile::exists(path(QStringLiteral("mod/a.d"))));
    // The tab knows what its file holds: the next save asks nothing, and nothing more is told.
    editor(t)->setText(QStringLiteral("var int again;\r\n"));
    QVERIFY(form->SaveMyFile(t, false));
    QCoreApplication::processEvents();
    QCOMPARE(dialogs->asked.size(), 1);
    QCOMPARE(bytesOf(file), QByteArray("var int again;\r\n"));
}

void SearchWindowsTest::renameOfANeverSavedTabLeavesAForeignFile()
{
    const QString foreign = ApplicationFolder + QStringLiteral("Test.d");
    QCOMPARE(vx::writeFileAtomically(foreign, "keep me"), QString());
    dialogs->modalHandler = [&](QDialog*) {
        Form6->LabeledEdit1->Edit->setText(QStringLiteral("Test.d"));
        Form6->Button10Click();
        return Form6->result();
    };
    QVERIFY(form->NewFileFull(false, false, false));
    const int t = form->ActiveTabIndex();
    editor(t)->setText(QStringLiteral("new text"));
    dialogs->asked.clear();
    Form7->LabeledEdit1->Edit->setText(QStringLiteral("Other.d"));
    Form7->Button10Click();
    QCOMPARE(bytesOf(ApplicationFolder + QStringLiteral("Other.d")), QByteArray("new text"));
    QCOMPARE(bytesOf(foreign), QByteArray("keep me"));
    QVERIFY(dialogs->asked.isEmpty());
}

void SearchWindowsTest::goToKeepsWithinTheLines_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("line");  // 0-based line of the caret afterwards
    QTest::addColumn<bool>("error");  // an error box says the text is no whole number
    QTest::newRow("0") << "0" << 0 << false;
    QTest::newRow("-5") << "-5" << 0 << false;
    QTest::newRow("999") << "999" << 4 << false;
    QTest::newRow("3") << " 3 " << 2 << false;
    QTest::newRow("empty: the caret line") << "" << 3 << false;
    QTest::newRow("abc: the caret stays, an error box says why") << "abc" << 3 << true;
    QTest::newRow("too large for a number: the same") << "99999999999999999999" << 3 << true;
}

void SearchWindowsTest::goToKeepsWithinTheLines()
{
    QFETCH(QString, typed);
    QFETCH(int, line);
    QFETCH(bool, error);
    const int t = addTab(QStringLiteral("/mod/"), QStringLiteral("A.d"), QStringLiteral("a\r\nb\r\nc\r\nd d d\r\ne"));
    editor(t)->setCursorPosition(3, 2);
    Form8->FormShow();
    QCOMPARE(Form8->LabeledEdit1->Edit->text(), QStringLiteral("4"));
    QCOMPARE(Form8->Label1->text(), QStringLiteral("L95: 5"));
    QCOMPARE(Form8->Label2->text(), QStringLiteral("L99: 1"));
    Form8->LabeledEdit1->Edit->setText(typed);
    Form8->Button10Click();
    int l = 0, index = 0;
    editor(t)->getCursorPosition(&l, &index);
    QCOMPARE(l, line);
    QCOMPARE(index, error ? 2 : 0);
    QCOMPARE(dialogs->asked, error ? QStringList{QStringLiteral("error: L1080")} : QStringList{});
    QCOMPARE(dialogs->boxParents.value(0), error ? static_cast<QWidget*>(Form8) : nullptr);
}

QTEST_MAIN(SearchWindowsTest)
#include "tst_search_windows.moc"
