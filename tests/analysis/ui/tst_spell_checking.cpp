#include "analysis/spell_background.h"
#include "analysis/speller.h"
#include "analysis/ui/spell_check_host.h"
#include "analysis/ui/spell_checking.h"
#include "app/ui/globals.h"
#include "app/ui/main_frame.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_features.h"
#include "editor/ui/editor_tabs.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <atomic>
#include <memory>

// Spell checking of the tabs with small dictionaries made for the test.
class SpellCheckingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void stringsOnlyMarkEveryOccurrence();
    void otherFilesAreCheckedInFull();
    void fiftyLinesFromTheCaret();
    void typingIsCheckedOnceShortlyAfter();
    void marksFollowTheTextWhileNotActivated();
    void languageSwitchAndFailedLoad();
    void statusLabelPopupActsLikeTheMenu();
    void missingAffixFileMarksNothing();
    void looksOfTheMarks();
    void switchesAreStored();
    void suggestionReplacesTheRememberedWord();
    void suggestionsNeedTheEditorFocus();
    void pseudoCzechIsReadAndWrittenBack();
    void linesShownKnowCommentsOpenedFarAbove();
    void linesThatComeIntoViewAreChecked();
    void marksStayRightThroughTypingPastingAndUndo();
    void anotherTabShownIsChecked();
    void wholeFileCheckRunsAsideWithProgressAndCancel();
    void textThatComesWhileTheWholeFileIsCheckedIsChecked();
    void editsLeaveTheEditorsGapWhereTheyAre_data();
    void editsLeaveTheEditorsGapWhereTheyAre();

private:
    TCodeEditor* newTab(const QString& name, const QString& text);
    void writeDictionary(const QString& code, const QByteArray& aff, const QByteArray& dic);
    QAction* action(const char* name) const { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    // The byte ranges painted for the marks (the look's line below the words).
    QList<QPair<int, int>> marks(TCodeEditor* e) const { return e->IndicatorRanges(TCodeEditor::IndicatorSpellFrame); }
    QPoint globalPointOf(TCodeEditor* e, const QString& piece);
    // The words of lines first..last (1-based) named "<stem><line>", one line each, in a block
    // comment that opens on line `opens` and closes on line `closes` (0: never).
    static QString numberedLines(int lines, int opens, int closes);
    // Lines [first, last] (0-based) whose words carry a mark.
    QList<int> markedLines(TCodeEditor* e) const;
    // Waits until every pass an edit or a caret move of `e` starts has run: the spell check's,
    // and those behind the editor's timers (its own name's marks, the caret word).
    void waitForThePasses(TCodeEditor* e);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TForm1> form;
    TSpellChecking* spelling = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

void SpellCheckingTest::writeDictionary(const QString& code, const QByteArray& aff, const QByteArray& dic)
{
    const QString folder = dir->filePath(QStringLiteral("dict/Hunspell/"));
    QDir().mkpath(folder);
    QFile a(folder + code + QStringLiteral(".aff"));
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.write(aff);
    QFile d(folder + code + QStringLiteral(".dic"));
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write(dic);
}

void SpellCheckingTest::init()
{
    if (!vx::spellLibraryAvailable())
        QSKIP("built without the spelling library");
    dir = std::make_unique<QTemporaryDir>();
    ApplicationFolder = dir->path() + QLatin1Char('/');
    QDir(dir->path()).mkpath(QStringLiteral("data"));
    Settings = vx::TSettings{};
    Settings.SettingsSaved = false;
    writeDictionary(QStringLiteral("en_US"), "SET UTF-8\nTRY esiaonrtlhdcumw'\n",
                    "9\nhello\nworld\nthe\nsword\nsmith\nc'est\nl'homme\nici\nsays\n");
    writeDictionary(QStringLiteral("de_DE"), "SET ISO8859-1\nTRY esnrtaSTR\xDF\n", "3\nStra\xDF" "e\nSchwert\nSchmied\n");
    writeDictionary(QStringLiteral("cs_CZ"), "SET UTF-8\nTRY ekar\xC5\x99\n", "2\n\xC5\x99" "eka\nmost\n");
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    Form32 = new TForm32();
    Form32->DictionaryFolders = {dir->filePath(QStringLiteral("dict/Hunspell/"))};
    spelling = form->Spelling();
    QVERIFY(spelling);
    form->InitSpellChecker();
    QCOMPARE(Form32->Dictionary(), QStringLiteral("en_US"));
    form->SettingsSet();  // the menus show the settings, as at every start
    for (QWidget* panel : {form->Frame()->Panel3, form->Frame()->Panel9, form->Frame()->Panel31})
        panel->setVisible(false);
    form->resize(900, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void SpellCheckingTest::cleanup()
{
    form.reset();
    Form1 = nullptr;
    delete Form32;
    Form32 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
    Settings = vx::TSettings{};
}

TCodeEditor* SpellCheckingTest::newTab(const QString& name, const QString& text)
{
    form->NewFileAuto(QStringLiteral("/mod/"), name);
    TCodeEditor* e = form->ActiveEditor();
    e->setTextSilently(text);
    // Laid out, so that points of the text can be found, and the check of the tab shown done.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    [&] { QTRY_VERIFY(!spelling->IsCheckPending()); }();
    return e;
}

QString SpellCheckingTest::numberedLines(int lines, int opens, int closes)
{
    QStringList l;
    for (int line = 1; line <= lines; ++line) {
        QString t = QStringLiteral("wrd%1").arg(line);
        if (line == opens)
            t = QStringLiteral("code /* ") + t;
        if (line == closes)
            t += QStringLiteral(" */ code");
        l.append(t);
    }
    return l.join(QStringLiteral("\r\n"));
}

QList<int> SpellCheckingTest::markedLines(TCodeEditor* e) const
{
    QList<int> lines;
    for (const auto& [start, length] : marks(e)) {
        const int line = int(e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(start)));
        if (lines.isEmpty() || lines.last() != line)
            lines.append(line);
    }
    return lines;
}

QPoint SpellCheckingTest::globalPointOf(TCodeEditor* e, const QString& piece)
{
    const int pos = int(e->text().toUtf8().indexOf(piece.toUtf8()));
    e->SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0L);  // the test window is narrow
    e->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, long(pos + piece.toUtf8().size()), long(pos));
    const int x = int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, long(pos)));
    const int y = int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, long(pos)));
    return e->viewport()->mapToGlobal(QPoint(x + 3, y + 5));
}

void SpellCheckingTest::stringsOnlyMarkEveryOccurrence()
{
    Settings.SpellCheck.SetBodyOfFilesCheck = false;
    Settings.SpellCheck.SetShortCommentsCheck = false;
    Settings.SpellCheck.SetLongCommentsCheck = false;
    Settings.SpellCheck.SetStringsCheck = true;
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("Helo = \"Helo Wrld\"; // Wrld hello\r\n"));
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    QCOMPARE(e->SpellChecker()->Words(), (QStringList{"Helo", "Wrld"}));
    // Every whole-word occurrence is marked, also outside the strings that were checked.
    QCOMPARE(marks(e), (QList<QPair<int, int>>{{0, 4}, {8, 4}, {13, 4}, {23, 4}}));
}

void SpellCheckingTest::otherFilesAreCheckedInFull()
{
    Settings.SpellCheck.SetStringsCheck = false;
    Settings.SpellCheck.SetShortCommentsCheck = false;
    TCodeEditor* e = newTab(QStringLiteral("notes.txt"), QStringLiteral("Helo wrld // cmment\r\nthe sword"));
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    QCOMPARE(e->SpellChecker()->Words(), (QStringList{"Helo", "wrld", "cmment"}));
    // Without the full check of other files they follow the script rules.
    Settings.SpellCheck.SetNonedFilesFullCheck = false;
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    QVERIFY(e->SpellChecker()->Words().isEmpty());
    QVERIFY(marks(e).isEmpty());
    // F11 checks everything whatever the rules.
    spelling->CheckFileFull(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    QCOMPARE(e->SpellChecker()->Words().size(), 3);
}

void SpellCheckingTest::fiftyLinesFromTheCaret()
{
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines.append(i == 5 ? QStringLiteral("/* comment opens") : QStringLiteral("wrd%1").arg(i));
    lines[11] = QStringLiteral("*/ wrd12");
    TCodeEditor* e = newTab(QStringLiteral("a.d"), lines.join(QStringLiteral("\r\n")));
    Settings.SpellCheck.Set50LinesOnlyCheck = true;
    Settings.SpellCheck.SetLongCommentsCheck = true;
    Settings.SpellCheck.SetBodyOfFilesCheck = false;
    e->setCursorPosition(9, 0);  // line 10
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    // Lines 10 and 11 lie in the comment opened on line 5.
    QCOMPARE(e->SpellChecker()->Words(), (QStringList{"wrd10", "wrd11"}));
    Settings.SpellCheck.SetBodyOfFilesCheck = true;
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    const QStringList words = e->SpellChecker()->Words();
    QCOMPARE(words.first(), QStringLiteral("wrd10"));
    QCOMPARE(words.last(), QStringLiteral("wrd60"));
    QCOMPARE(words.size(), 51);
}

void SpellCheckingTest::typingIsCheckedOnceShortlyAfter()
{
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("x = \"\";\r\n"));
    QVERIFY(Settings.SpellCheck.Activated);
    const int before = spelling->ChecksDone;
    // Four quick edits inside the string.
    for (const char* piece : {"Hel", "o ", "wrl", "d"})
        e->insertAt(QString::fromLatin1(piece), 0, int(e->text(0).lastIndexOf(QLatin1Char('"'))));
    QCOMPARE(e->text(0), QStringLiteral("x = \"Helo wrld\";\r\n"));
    QVERIFY(spelling->IsCheckPending());
    QCOMPARE(spelling->ChecksDone, before);
    QTRY_COMPARE(spelling->ChecksDone, before + 1);
    QVERIFY(!spelling->IsCheckPending());
    QVERIFY(!e->SpellChecker()->Words().isEmpty());

    // Switched off: typing checks nothing.
    action("MenuItem373")->trigger();
    QVERIFY(!Settings.SpellCheck.Activated);
    e->insertAt(QStringLiteral("zzzq "), 1, 0);
    spelling->FlushPending();
    QCOMPARE(spelling->ChecksDone, before + 1);
}

void SpellCheckingTest::marksFollowTheTextWhileNotActivated()
{
    Settings.SpellCheck.Activated = false;
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("\"Helo the\"\r\n"));
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    QCOMPARE(marks(e), (QList<QPair<int, int>>{{1, 4}}));
    // Correcting the word takes its mark away; typing it again elsewhere marks it there.
    e->insertAt(QStringLiteral("l"), 0, 4);  // Hello
    e->insertAt(QStringLiteral("Helo "), 1, 0);
    QTRY_VERIFY(!spelling->IsCheckPending());
    QCOMPARE(marks(e), (QList<QPair<int, int>>{{13, 4}}));
    QCOMPARE(e->SpellChecker()->Words(), QStringList{"Helo"});
}

void SpellCheckingTest::languageSwitchAndFailedLoad()
{
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("\"Schwert sword\"\r\n"));
    Settings.SpellCheck.Activated = true;
    auto* label = form->findChild<QLabel*>(QStringLiteral("Label85"));
    QVERIFY(label);

    action("MenuItem383")->trigger();  // Deutsch DE
    QCOMPARE(Settings.SpellCheck.Language, vx::LangDeu);
    QCOMPARE(Form32->Dictionary(), QStringLiteral("de_DE"));
    QCOMPARE(label->text(), QStringLiteral("Deutsch DE"));
    QVERIFY(action("MenuItem383")->isChecked());
    QVERIFY(!action("MenuItem380")->isChecked());
    QCOMPARE(e->SpellChecker()->Words(), QStringList{"sword"});  // checked again at once
    QVERIFY(Form32->IsKnownWord(QStringLiteral("Stra\u00DFe")));

    // Latin has no dictionary: the German one stays, with its menu mark and label, and the
    // user is told why.
    action("MenuItem395")->trigger();
    QCOMPARE(Settings.SpellCheck.Language, vx::LangDeu);
    QCOMPARE(Form32->Dictionary(), QStringLiteral("de_DE"));
    QVERIFY(action("MenuItem383")->isChecked());
    QVERIFY(!action("MenuItem395")->isChecked());
    QCOMPARE(label->text(), QStringLiteral("Deutsch DE"));
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY2(dialogs->asked.first().contains(QStringLiteral("la_LA")), qPrintable(dialogs->asked.first()));

    // Auto follows the interface language: English.
    action("MenuItem380")->trigger();
    QCOMPARE(Settings.SpellCheck.Language, vx::LangAuto);
    QCOMPARE(Form32->Dictionary(), QStringLiteral("en_US"));
    QCOMPARE(label->text(), QStringLiteral("English US"));
    // An index outside the languages loads nothing and keeps the dictionary.
    QVERIFY(Form32->Init(14));
    QVERIFY(Form32->Init(-2));
    QCOMPARE(Form32->Dictionary(), QStringLiteral("en_US"));
}

void SpellCheckingTest::statusLabelPopupActsLikeTheMenu()
{
    spelling->FillPopupMenu9();
    QList<QAction*> items = spelling->PopupMenu9->actions();
    QCOMPARE(items.size(), 15);
    QVERIFY(items.at(0)->isChecked());  // Auto
    QCOMPARE(items.at(3)->text(), QStringLiteral("Deutsch DE"));
    items.at(3)->trigger();
    QCOMPARE(Settings.SpellCheck.Language, vx::LangDeu);
    QCOMPARE(Form32->Dictionary(), QStringLiteral("de_DE"));
    spelling->FillPopupMenu9();
    items = spelling->PopupMenu9->actions();
    QVERIFY(!items.at(0)->isChecked());
    QVERIFY(items.at(3)->isChecked());
}

void SpellCheckingTest::missingAffixFileMarksNothing()
{
    QVERIFY(QFile::remove(dir->filePath(QStringLiteral("dict/Hunspell/en_US.aff"))));
    Form32->Deinit();
    spelling->InitSpellChecker();
    QVERIFY(!Form32->HasDictionary());
    QVERIFY(Form32->IsKnownWord(QStringLiteral("qqxz")));
    QStringList suggestions;
    Form32->Suggest(QStringLiteral("qqxz"), suggestions);
    QVERIFY(suggestions.isEmpty());
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("\"qqxz wrld\"\r\n"));
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    QVERIFY(e->SpellChecker()->Words().isEmpty());
    QVERIFY(marks(e).isEmpty());
    // Start-up says nothing in a box; the label tells why.
    QVERIFY(dialogs->asked.isEmpty());
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("Label85"))->toolTip().contains(QStringLiteral("en_US")));
}

void SpellCheckingTest::looksOfTheMarks()
{
    TCodeEditor* a = newTab(QStringLiteral("a.d"), QStringLiteral("\"Helo\""));
    TCodeEditor* b = newTab(QStringLiteral("b.d"), QStringLiteral("\"Wrld\""));
    auto style = [](TCodeEditor* e, int ind) { return int(e->SendScintilla(QsciScintillaBase::SCI_INDICGETSTYLE, ind)); };
    auto fore = [](TCodeEditor* e, int ind) {
        const long c = e->SendScintilla(QsciScintillaBase::SCI_INDICGETFORE, ind);
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    };
    QCOMPARE(style(a, TCodeEditor::IndicatorSpellFrame), int(QsciScintillaBase::INDIC_SQUIGGLEPIXMAP));
    QCOMPARE(fore(a, TCodeEditor::IndicatorSpellFrame), QColor(255, 0, 0));
    QCOMPARE(style(a, TCodeEditor::IndicatorSpell), int(QsciScintillaBase::INDIC_HIDDEN));

    action("MenuItem401")->trigger();  // Super Glow, for every tab
    QVERIFY(Settings.SpellCheck.SetSuperGlow);
    for (TCodeEditor* e : {a, b}) {
        QCOMPARE(style(e, TCodeEditor::IndicatorSpell), int(QsciScintillaBase::INDIC_STRAIGHTBOX));
        QCOMPARE(fore(e, TCodeEditor::IndicatorSpell), QColor(200, 10, 0));
        QCOMPARE(style(e, TCodeEditor::IndicatorSpellText), int(QsciScintillaBase::INDIC_TEXTFORE));
        QCOMPARE(fore(e, TCodeEditor::IndicatorSpellText), QColor(200, 200, 200));
        QCOMPARE(fore(e, TCodeEditor::IndicatorSpellFrame), QColor(100, 100, 100));
        QVERIFY(e->SpellChecker()->SuperGlow);
    }
    // A new tab takes the look of the setting.
    TCodeEditor* c = newTab(QStringLiteral("c.d"), QString());
    QCOMPARE(style(c, TCodeEditor::IndicatorSpell), int(QsciScintillaBase::INDIC_STRAIGHTBOX));
    // Marks of the strong look cover the word with all three parts.
    form->Tabs()->Activate(0);
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    QCOMPARE(a->IndicatorRanges(TCodeEditor::IndicatorSpell), (QList<QPair<int, int>>{{1, 4}}));
    QCOMPARE(a->IndicatorRanges(TCodeEditor::IndicatorSpellText), (QList<QPair<int, int>>{{1, 4}}));
}

void SpellCheckingTest::switchesAreStored()
{
    Settings.SettingsSaved = true;
    const QString file = ApplicationFolder + QStringLiteral("data/dat_dat.dat");
    const std::pair<const char*, bool vx::TSpellCheck::*> rows[] = {
        {"MenuItem373", &vx::TSpellCheck::Activated},
        {"MenuItem375", &vx::TSpellCheck::SetNonedFilesFullCheck},
        {"MenuItem376", &vx::TSpellCheck::SetBodyOfFilesCheck},
        {"MenuItem377", &vx::TSpellCheck::SetStringsCheck},
        {"MenuItem378", &vx::TSpellCheck::SetShortCommentsCheck},
        {"MenuItem379", &vx::TSpellCheck::SetLongCommentsCheck},
        {"MenuItem400", &vx::TSpellCheck::SetFullFileWhileAuto},
        {"MenuItem390", &vx::TSpellCheck::Set50LinesOnlyCheck},
        {"MenuItem401", &vx::TSpellCheck::SetSuperGlow}};
    for (const auto& [name, field] : rows) {
        QFile::remove(file);
        QAction* a = action(name);
        QVERIFY2(a, name);
        const bool before = Settings.SpellCheck.*field;
        a->trigger();
        QCOMPARE(Settings.SpellCheck.*field, !before);
        QCOMPARE(a->isChecked(), !before);
        QVERIFY2(QFile::exists(file), name);
    }
    // The checks answer F9, F10 and F11 anywhere in the window.
    const std::pair<const char*, Qt::Key> keys[] = {
        {"MenuItem396", Qt::Key_F9}, {"MenuItem399", Qt::Key_F10}, {"MenuItem397", Qt::Key_F11}};
    for (const auto& [name, key] : keys) {
        QCOMPARE(action(name)->shortcut(), QKeySequence(key));
        QVERIFY(form->actions().contains(action(name)));
    }
}

void SpellCheckingTest::suggestionReplacesTheRememberedWord()
{
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("x = \"c'est l'homme ici\";\r\n"));
    form->activateWindow();
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    // A selection elsewhere, restored when the popup has read the word under the mouse.
    e->setSelection(0, 19, 0, 22);  // "ici"
    spelling->PopupMenu1Popup(globalPointOf(e, QStringLiteral("omme")));
    QCOMPARE(spelling->MenuItem370->menuAction()->text(), QStringLiteral("Suggestions (l'homme)"));
    QCOMPARE(spelling->CheckWordStart, 2);
    QCOMPARE(spelling->CheckWordEnd, 0);
    QCOMPARE(e->selectedText(), QStringLiteral("ici"));
    // The word at the caret is now "ici"; the replacement still takes exactly "l'homme".
    spelling->MenuItemSpell(QStringLiteral("la femme"));
    QCOMPARE(e->text(), QStringLiteral("x = \"c'est la femme ici\";\r\n"));
    QVERIFY(e->isModified());

    // Text changed under the remembered word: nothing is replaced.
    e->setText(QStringLiteral("x = \"c'est l'homme ici\";\r\n"));
    spelling->PopupMenu1Popup(globalPointOf(e, QStringLiteral("omme")));
    e->insertAt(QStringLiteral("yy"), 0, 0);
    spelling->MenuItemSpell(QStringLiteral("la femme"));
    QCOMPARE(e->text(), QStringLiteral("yyx = \"c'est l'homme ici\";\r\n"));

    // The dictionary's suggestions are offered in its order.
    e->setText(QStringLiteral("\"hellp\""));
    spelling->PopupMenu1Popup(globalPointOf(e, QStringLiteral("llp")));
    QCOMPARE(spelling->MenuItem370->menuAction()->text(), QStringLiteral("Suggestions (hellp)"));
    QVERIFY(spelling->MenuItem370->menuAction()->isEnabled());
    QVERIFY(!spelling->MenuItem370->actions().isEmpty());
    QCOMPARE(spelling->MenuItem370->actions().first()->text(), QStringLiteral("hello"));
    spelling->MenuItem370->actions().first()->trigger();
    QCOMPARE(e->text(), QStringLiteral("\"hello\""));

    // Over no word: the item says so, disabled.
    e->setText(QStringLiteral("a   b"));
    spelling->PopupMenu1Popup(globalPointOf(e, QStringLiteral(" b")));
    QCOMPARE(spelling->MenuItem370->menuAction()->text(), QStringLiteral("Suggestions"));
    QVERIFY(!spelling->MenuItem370->menuAction()->isEnabled());
}

void SpellCheckingTest::suggestionsNeedTheEditorFocus()
{
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("\"hellp\""));
    form->activateWindow();
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    spelling->PopupMenu1Popup(globalPointOf(e, QStringLiteral("llp")));
    const QString caption = spelling->MenuItem370->menuAction()->text();
    const int count = int(spelling->MenuItem370->actions().size());
    QVERIFY(count > 0);
    auto* other = form->findChild<QLineEdit*>();
    QVERIFY(other);
    other->setFocus();
    QTRY_VERIFY(!e->hasFocus());
    e->setText(QStringLiteral("\"wrld\""));
    spelling->PopupMenu1Popup(globalPointOf(e, QStringLiteral("rld")));
    QCOMPARE(spelling->MenuItem370->menuAction()->text(), caption);
    QCOMPARE(int(spelling->MenuItem370->actions().size()), count);
}

void SpellCheckingTest::pseudoCzechIsReadAndWrittenBack()
{
    action("MenuItem385")->trigger();  // Čeština PSEUDO
    QCOMPARE(Settings.SpellCheck.Language, vx::LangCzePseudo);
    QCOMPARE(Form32->Dictionary(), QStringLiteral("cs_CZ"));
    // "âeka" is "řeka" written with the substitute letter.
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("\"\u00E2eka \u00E2ekx most\""));
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    QCOMPARE(e->SpellChecker()->Words(), QStringList{QStringLiteral("\u00E2ekx")});

    form->activateWindow();
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    spelling->PopupMenu1Popup(globalPointOf(e, QStringLiteral("ekx")));
    QCOMPARE(spelling->MenuItem370->menuAction()->text(), QStringLiteral("Suggestions (\u0159ekx)"));
    spelling->MenuItemSpell(QStringLiteral("\u0159eka"));
    QCOMPARE(e->text(), QStringLiteral("\"\u00E2eka \u00E2eka most\""));
}

void SpellCheckingTest::linesShownKnowCommentsOpenedFarAbove()
{
    // Block comments only: lines 20..9000 lie in one comment, the rest is code (more lines than
    // the checker keeps the state of the lines apart).
    Settings.SpellCheck.SetStringsCheck = false;
    Settings.SpellCheck.SetShortCommentsCheck = false;
    TCodeEditor* e = newTab(QStringLiteral("a.d"), numberedLines(12000, 20, 9000));
    const auto lookAt = [&](int line) {
        e->setFirstVisibleLine(line);
        e->setCursorPosition(line + 5, 0);
        QTRY_VERIFY(!spelling->IsCheckPending());
        spelling->CheckFile(true);  // F9, as typing brings it
        QTRY_VERIFY(!spelling->IsCheckPending());
    };
    lookAt(8000);
    const QStringList words = e->SpellChecker()->Words();
    // The lines shown and a screen around them: words of the comment, none from far away.
    QVERIFY2(words.contains(QStringLiteral("wrd8001")) && words.contains(QStringLiteral("wrd8010")),
             qPrintable(words.join(u' ')));
    QVERIFY(!words.contains(QStringLiteral("wrd100")) && !words.contains(QStringLiteral("wrd9500")));
    QVERIFY(words.size() < 200);
    const QList<int> marked = markedLines(e);
    QVERIFY(!marked.isEmpty());
    QVERIFY(marked.first() >= 7800 && marked.last() <= 8200);
    QVERIFY(marked.contains(8000) && marked.contains(8010));
    // Past the end of the comment: code, nothing to check.
    lookAt(10000);
    QVERIFY2(e->SpellChecker()->Words().isEmpty(), qPrintable(e->SpellChecker()->Words().join(u' ')));
    QVERIFY(marks(e).isEmpty());

    // The comment opened far above is closed by an edit: the lines shown are code now.
    lookAt(8000);
    QVERIFY(!e->SpellChecker()->Words().isEmpty());
    e->insertAt(QStringLiteral(" */"), 30, 0);
    QTRY_VERIFY(!spelling->IsCheckPending());
    QVERIFY2(!e->SpellChecker()->Words().contains(QStringLiteral("wrd8001")),
             qPrintable(e->SpellChecker()->Words().join(u' ')));
    // And opened again by undoing it (which shows the line it changed).
    e->undo();
    QTRY_VERIFY(!spelling->IsCheckPending());
    lookAt(8000);
    QVERIFY(e->SpellChecker()->Words().contains(QStringLiteral("wrd8001")));
}

void SpellCheckingTest::linesThatComeIntoViewAreChecked()
{
    Settings.SpellCheck.SetBodyOfFilesCheck = true;
    TCodeEditor* e = newTab(QStringLiteral("a.d"), numberedLines(3000, 0, 0));
    QVERIFY(e->SpellChecker()->Words().contains(QStringLiteral("wrd1")));
    QVERIFY(!e->SpellChecker()->Words().contains(QStringLiteral("wrd2990")));
    // Scrolled to the end without an edit: the lines that come into view are checked and marked.
    e->setFirstVisibleLine(2970);
    QTRY_VERIFY(e->SpellChecker()->Words().contains(QStringLiteral("wrd2990")));
    QTRY_VERIFY(!spelling->IsCheckPending());
    QVERIFY(markedLines(e).contains(2989));
    // The lines around the caret are checked too; none far from both.
    QVERIFY(markedLines(e).contains(0));
    QVERIFY(!markedLines(e).contains(100));
    QVERIFY(!e->SpellChecker()->Words().contains(QStringLiteral("wrd101")));

    // Not checking by itself: the words of the last check are painted where the view goes.
    action("MenuItem373")->trigger();
    QVERIFY(!Settings.SpellCheck.Activated);
    e->setText(QStringLiteral("wrd5 wrd6\r\n") + QStringLiteral("filler\r\n").repeated(2000) + QStringLiteral("wrd5 wrd7"));
    e->setFirstVisibleLine(0);
    spelling->CheckFile(false);
    QTRY_VERIFY(!spelling->IsCheckPending());
    QCOMPARE(e->SpellChecker()->Words(), (QStringList{"wrd5", "wrd6", "filler", "wrd7"}));
    QVERIFY(!markedLines(e).contains(2001));
    e->setFirstVisibleLine(1990);
    QTRY_VERIFY(markedLines(e).contains(2001));
    QCOMPARE(e->SpellChecker()->Words(), (QStringList{"wrd5", "wrd6", "filler", "wrd7"}));
}

void SpellCheckingTest::marksStayRightThroughTypingPastingAndUndo()
{
    Settings.SpellCheck.SetBodyOfFilesCheck = true;
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("hello world\r\nthe sword\r\n"));
    QVERIFY(marks(e).isEmpty());
    // Where the word stands in the text, every time it does.
    const auto expected = [&](const QByteArray& word) {
        QList<QPair<int, int>> at;
        const QByteArray text = e->text().toUtf8();
        for (qsizetype i = text.indexOf(word); i >= 0; i = text.indexOf(word, i + 1))
            at.append({int(i), int(word.size())});
        return at;
    };
    form->activateWindow();
    e->setFocus();
    QTRY_VERIFY(e->hasFocus());
    e->setCursorPosition(1, 9);
    QTest::keyClicks(e, QStringLiteral(" smiht"));
    QTRY_VERIFY(!spelling->IsCheckPending());
    QCOMPARE(e->SpellChecker()->Words(), QStringList{"smiht"});
    QCOMPARE(marks(e), expected("smiht"));
    // Pasted lines with the word, above it: the marks move with the text, the new ones come.
    QApplication::clipboard()->setText(QStringLiteral("smiht says\r\nhello smiht\r\n"));
    e->setCursorPosition(0, 0);
    e->paste();
    QTRY_VERIFY(!spelling->IsCheckPending());
    QCOMPARE(marks(e).size(), 3);
    QCOMPARE(marks(e), expected("smiht"));
    e->undo();
    QTRY_VERIFY(!spelling->IsCheckPending());
    QCOMPARE(marks(e), expected("smiht"));
    QCOMPARE(marks(e).size(), 1);
    while (e->isUndoAvailable())  // the typed word
        e->undo();
    QTRY_VERIFY(!spelling->IsCheckPending());
    QVERIFY(!e->text().contains(QStringLiteral("smi")));
    QVERIFY(marks(e).isEmpty());
}

void SpellCheckingTest::anotherTabShownIsChecked()
{
    Settings.SpellCheck.SetBodyOfFilesCheck = true;
    TCodeEditor* a = newTab(QStringLiteral("a.d"), QStringLiteral("hello alpahh\r\n"));
    QCOMPARE(a->SpellChecker()->Words(), QStringList{"alpahh"});
    TCodeEditor* b = newTab(QStringLiteral("b.d"), QStringLiteral("hello betta\r\n"));
    QCOMPARE(b->SpellChecker()->Words(), QStringList{"betta"});
    // Tab a changes while b is shown (as Replace In Opened Files changes it), and is checked
    // when it is shown.
    a->insertAt(QStringLiteral("gamaa "), 0, 0);
    QTRY_VERIFY(!spelling->IsCheckPending());
    QCOMPARE(a->SpellChecker()->Words(), QStringList{"alpahh"});
    form->Tabs()->Activate(0);
    QTRY_COMPARE(a->SpellChecker()->Words(), (QStringList{"gamaa", "alpahh"}));
    QCOMPARE(marks(a).size(), 2);
    QCOMPARE(b->SpellChecker()->Words(), QStringList{"betta"});
}

void SpellCheckingTest::wholeFileCheckRunsAsideWithProgressAndCancel()
{
    Settings.SpellCheck.SetBodyOfFilesCheck = true;
    // Far more text than one piece the check copies at a time: an unknown word every hundred
    // lines, and one on the last line.
    const int lines = 100000;
    QString text;
    for (int line = 0; line < lines; ++line)
        text += QStringLiteral("hello world the sword smith says hello world wrd%1\r\n").arg(line / 100);
    text += QStringLiteral("zzlast");
    TCodeEditor* e = newTab(QStringLiteral("a.d"), text);
    QCOMPARE(e->SpellChecker()->Words(), QStringList{"wrd0"});
    const QStringList before = e->SpellChecker()->Words();

    // Started: the event loop goes on while it runs, and shows its progress.
    spelling->CheckFile(false);
    QVERIFY(spelling->IsFileCheckRunning());
    QProgressDialog* progress = spelling->FileCheckProgress();
    QVERIFY(progress);
    QCOMPARE(progress->labelText(), QStringLiteral("Spell Entire File: a.d"));
    bool turned = false;
    QTimer::singleShot(0, [&] { turned = true; });
    QTRY_VERIFY(turned);
    QVERIFY(spelling->IsFileCheckRunning());
    QCOMPARE(e->SpellChecker()->Words(), before);
    QTRY_VERIFY_WITH_TIMEOUT(!spelling->IsFileCheckRunning(), 60000);
    const QStringList all = e->SpellChecker()->Words();
    QCOMPARE(all.size(), lines / 100 + 1);
    QCOMPARE(all.at(1), QStringLiteral("wrd1"));
    QCOMPARE(all.last(), QStringLiteral("zzlast"));
    // Its marks are painted where the view is, and where it goes: its last word too.
    QVERIFY(markedLines(e).contains(0));
    QVERIFY(!markedLines(e).contains(lines));
    e->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, lines - 10);
    QTRY_VERIFY(markedLines(e).contains(lines));
    QVERIFY(markedLines(e).contains(lines - 1));
    QCOMPARE(e->SpellChecker()->Words(), all);
    e->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0);

    // Cancel, in a turn of the event loop after it started, of a check that would find nothing
    // (the code is not checked now): the words of the check before stay.
    Settings.SpellCheck.SetBodyOfFilesCheck = false;
    spelling->CheckFile(false);
    QVERIFY(spelling->IsFileCheckRunning());
    auto* cancel = spelling->FileCheckProgress()->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QTimer::singleShot(0, cancel, &QPushButton::click);
    QTRY_VERIFY(!spelling->IsFileCheckRunning());
    QCOMPARE(e->SpellChecker()->Words(), all);
    QVERIFY(!spelling->FileCheckProgress());
    // Not cancelled, it finds nothing.
    spelling->CheckFile(false);
    QTRY_VERIFY_WITH_TIMEOUT(!spelling->IsFileCheckRunning(), 60000);
    QVERIFY(e->SpellChecker()->Words().isEmpty());
}

void SpellCheckingTest::textThatComesWhileTheWholeFileIsCheckedIsChecked()
{
    // The automatic check reads the whole file. Another text comes into the tab as a reload
    // puts it (no edit that would end the check) while the check of the text before splits
    // its words: what came is checked after it.
    Settings.SpellCheck.SetBodyOfFilesCheck = true;
    Settings.SpellCheck.SetFullFileWhileAuto = true;
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("hello alpahh\r\n"));
    QCOMPARE(e->SpellChecker()->Words(), QStringList{"alpahh"});

    QSemaphore go;
    std::atomic<bool> splitting = false;
    vx::SpellWordsInBackground::setSplitObserverForTesting([&](vx::SpellWordsInBackground&) {
        if (!splitting.exchange(true))
            go.acquire();
    });
    const auto observed = qScopeGuard([&] {
        go.release();
        vx::SpellWordsInBackground::setSplitObserverForTesting({});
    });
    spelling->CheckFile(true);
    QTRY_VERIFY(splitting);
    e->setTextSilently(QStringLiteral("hello betta\r\n"));
    go.release();
    QTRY_COMPARE(e->SpellChecker()->Words(), QStringList{"betta"});
    QTRY_VERIFY(!spelling->IsCheckPending());
    QCOMPARE(e->SpellChecker()->Words(), QStringList{"betta"});
    QCOMPARE(marks(e), (QList<QPair<int, int>>{{6, 5}}));
}

void SpellCheckingTest::waitForThePasses(TCodeEditor* e)
{
    const auto running = [&] {
        if (spelling->IsCheckPending())
            return true;
        for (const QObject* owner : {static_cast<QObject*>(e), static_cast<QObject*>(spelling)})
            for (const QTimer* t : owner->findChildren<QTimer*>())
                if (t->isActive())
                    return true;
        return false;
    };
    // The component tells of a moved caret as it paints: painted twice, with the passes in
    // between, whatever a paint starts has run as well.
    for (int round = 0; round < 2; ++round) {
        e->viewport()->repaint();
        QTRY_VERIFY_WITH_TIMEOUT(!running(), 30000);
    }
}

void SpellCheckingTest::editsLeaveTheEditorsGapWhereTheyAre_data()
{
    QTest::addColumn<QString>("edit");
    for (const char* edit : {"letter", "backspace", "line break", "pasted lines", "name completed", "undone"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

void SpellCheckingTest::editsLeaveTheEditorsGapWhereTheyAre()
{
    // The editor component keeps a gap in its text where it was last changed; what the
    // program does after an edit (spell check, marks, styling, bookmarks, the name and the
    // caret word) reads the text without moving it, which far down a large text would shift
    // all the text between.
    QFETCH(QString, edit);
    Settings.SpellCheck.SetBodyOfFilesCheck = true;
    QStringList lines;
    for (int line = 0; line < 3000; ++line)
        lines.append(QStringLiteral("func void wrd%1 () { var int x; }; // the sword smith Vyxtreld").arg(line));
    TCodeEditor* e = newTab(QStringLiteral("gap.d"), lines.join(QStringLiteral("\r\n")));
    QVERIFY(TGutterBookmarks::Of(e));
    TGutterBookmarks::Of(e)->SynEdit1GutterClick(1400);
    TGutterBookmarks::Of(e)->SynEdit1GutterClick(1600);
    e->setFocus();
    e->setCursorPosition(1500, int(lines.at(1500).size()));
    e->ensureLineVisible(1500);
    waitForThePasses(e);
    if (QTest::currentTestFailed())
        return;

    // Where the component leaves the gap: at the end of what it inserted, where it removed.
    long gap = -1;
    connect(e, &QsciScintillaBase::SCN_MODIFIED, this,
            [&](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if (type & QsciScintillaBase::SC_MOD_INSERTTEXT)
                    gap = position + length;
                else if (type & QsciScintillaBase::SC_MOD_DELETETEXT)
                    gap = position;
            });
    const int checks = spelling->ChecksDone;
    if (edit == QLatin1String("letter")) {
        QTest::keyClick(e, Qt::Key_Q);
    } else if (edit == QLatin1String("name completed")) {
        QTest::keyClick(e, Qt::Key_A);
    } else if (edit == QLatin1String("backspace")) {
        QTest::keyClick(e, Qt::Key_Backspace);
    } else if (edit == QLatin1String("line break")) {
        QTest::keyClick(e, Qt::Key_Return);
    } else if (edit == QLatin1String("pasted lines")) {
        QApplication::clipboard()->setText(QStringLiteral("alpha wrdz\r\nbeta Vyxtrelda\r\n"));
        e->paste();
    } else if (edit == QLatin1String("undone")) {
        QTest::keyClick(e, Qt::Key_Z);
        waitForThePasses(e);
        if (QTest::currentTestFailed())
            return;
        e->undo();
    }
    QVERIFY(gap >= 0);
    const long expected = gap;
    waitForThePasses(e);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(spelling->ChecksDone > checks);
    if (edit == QLatin1String("name completed")) {
        QVERIFY(!e->IndicatorRanges(TCodeEditor::IndicatorOwnName).isEmpty());
        QVERIFY(!e->CaretWord().isEmpty());
    }
    QCOMPARE(long(e->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION)), expected);
    QVERIFY(expected < long(e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) - 1000);
}

QTEST_MAIN(SpellCheckingTest)
#include "tst_spell_checking.moc"
