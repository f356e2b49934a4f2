/*
 * Checks the editor settings window (TForm21) on a real main window with tabs. Each test gets a
 * fresh temporary application folder, default Settings, scripted dialogs and a main window whose
 * highlighters are set up. The tests then call the window's button and combo handlers directly.
 * They check the colour boxes, the sample editor's lexer, the Scintilla styles of open tabs, the
 * stored Settings and whether the settings file exists. Dialogs never open: ScriptedDialogs takes
 * queued answers and records every question in `asked`.
 */
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/daedalus_lexer.h"
#include "editor/highlighters.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/daedalus_highlighter.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_highlighter.h"
#include "editor/ui/editor_settings_window.h"
#include "editor/ui/highlighter_menus.h"
#include "editor/ui/named_colour_box.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The Editor Settings window on a real main window with tabs.
class EditorSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void exportRightAfterOpening();
    void presetsFillTheBoxesAndTheSample();
    void copyPasteImportRoundTrip();
    void badImportsAreRejected_data();
    void badImportsAreRejected();
    void previewIsUndoneOnClose();
    void useAppliesToEveryTabAndIsStored();
    void unusableFontSizeIsRejected();
    void stockHighlightersTakeTheUserColours();
    void colourPicker();

private:
    TCodeEditor* newTab(const QString& name, const QString& text);
    QColor styleFore(TCodeEditor* e, int style) const;
    // Lies under ApplicationFolder, which init points at the temporary folder, so a test can
    // remove it and then tell whether anything was written.
    QString settingsFile() const { return ApplicationFolder + QStringLiteral("data/dat_dat.dat"); }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TForm1> form;
    TForm21* w = nullptr;
    ScriptedDialogs* dialogs = nullptr;
};

void EditorSettingsTest::init()
{
    // Replacing the previous QTemporaryDir deletes it, so no settings file from an earlier test
    // survives.
    dir = std::make_unique<QTemporaryDir>();
    ApplicationFolder = dir->path() + QLatin1Char('/');
    QDir(dir->path()).mkpath(QStringLiteral("data"));
    // Every test starts from the default colours; later checks rely on them, e.g. background
    // 0x2F2F2F and font size 10.
    Settings = vx::TSettings{};
    dialogs = ScriptedDialogs::install();
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    Form21 = w = new TForm21();
    form->SetAllHighlighters();
}

void EditorSettingsTest::cleanup()
{
    // The settings window goes first, while the main window it works on still exists.
    delete w;
    Form21 = w = nullptr;
    form.reset();
    Form1 = nullptr;
    Edits.clear();
    DialogService::install(nullptr);
    // The Daedalus colours singleton outlives the test, so it is reloaded from the default
    // highlight colours; otherwise colours a test applied would leak into the next test.
    Settings = vx::TSettings{};
    TDaedalusColors::instance().SetFromSettings(Settings.Hight);
}

TCodeEditor* EditorSettingsTest::newTab(const QString& name, const QString& text)
{
    // The tab is opened under /mod/ and filled without marking it changed. HighlighterOnStart then
    // gives it the highlighter for its extension.
    form->NewFileAuto(QStringLiteral("/mod/"), name);
    TCodeEditor* e = form->ActiveEditor();
    e->setTextSilently(text);
    form->HighlighterOnStart();
    return e;
}

QColor EditorSettingsTest::styleFore(TCodeEditor* e, int style) const
{
    // Scintilla packs the colour as 0xBBGGRR. For example, 0x0000FF unpacks to red 255, green 0,
    // blue 0, which is why SetSelected(0x0000FF) reads back as QColor(255, 0, 0).
    const long c = e->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, style);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void EditorSettingsTest::exportRightAfterOpening()
{
    w->show();
    // BitBtn11 opens the export panel and hides itself; until something is exported, Memo2 holds
    // only the note.
    w->BitBtn11Click();
    QVERIFY(w->Panel1->isVisible());
    QVERIFY(!w->BitBtn11->isVisible());
    QCOMPARE(w->Memo2->toPlainText(), QStringLiteral("no export"));
    // A switch of the language writes the note in the new language.
    QStringList lines;
    // Lines L0 to L1070 exist so that the note's language string, index 1070, is present after the
    // switch.
    for (int i = 0; i <= 1070; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    form->Language().setLines(lines);
    QEvent switched(QEvent::LanguageChange);
    QCoreApplication::sendEvent(w, &switched);
    QCOMPARE(w->Memo2->toPlainText(), QStringLiteral("L1070"));
    // The export is eleven lines: colours written as $00BBGGRR or by name such as clWhite, plus
    // the font family and size. The first line matches the stored background, 0x2F2F2F.
    w->BitBtn7Click();
    const QStringList exported{"$002F2F2F", "clWhite", "DejaVu Sans Mono", "10", "$002974CF", "$00266B77", "$001B8F3A",
                               "$0000DFDF", "$0001817D", "$002974CF", "$0023E2D5"};
    QCOMPARE(w->Memo2->toPlainText().split(QLatin1Char('\n')), exported);
    // An export stays through a switch.
    QCoreApplication::sendEvent(w, &switched);
    QCOMPARE(w->Memo2->toPlainText().split(QLatin1Char('\n')), exported);
    // The fonts of the system are offered; the stored one is shown.
    QVERIFY(w->ComboBox1->count() > 0);
    QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("DejaVu Sans Mono"));
    // The size box offers 6 to 26.
    QCOMPARE(w->ComboBox2->itemText(0), QStringLiteral("6"));
    QCOMPARE(w->ComboBox2->itemText(w->ComboBox2->count() - 1), QStringLiteral("26"));
}

void EditorSettingsTest::presetsFillTheBoxesAndTheSample()
{
    w->show();
    // Setting the index alone is not relied on; each preset step calls ComboBox3Change itself.
    w->ComboBox3->setCurrentIndex(3);
    w->ComboBox3Change();
    QCOMPARE(w->ColorBox1->Selected(), vx::TColor(0x070707));
    QCOMPARE(w->ColorBox5->Selected(), vx::TColor(0xE8ED07));
    // Preset 1 after preset 3 restores its own values, numbers $00DBDB included.
    w->ComboBox3->setCurrentIndex(1);
    w->ComboBox3Change();
    QCOMPARE(w->BoxesScheme(), *vx::presetScheme(1));
    QCOMPARE(w->ColorBox6->Selected(), vx::TColor(0x00DBDB));

    // Preset 8: white page, text and keywords in system colours, a missing font falls back to
    // a monospace one.
    w->ComboBox3->setCurrentIndex(8);
    w->ComboBox3Change();
    QsciLexer* sample = w->Memo1->lexer();
    QVERIFY(sample);
    QCOMPARE(sample->paper(int(vx::DaedalusStyle::Default)), QColor(Qt::white));
    QCOMPARE(sample->color(int(vx::DaedalusStyle::Default)), vx::toQColor(vx::clWindowFrame));
    QCOMPARE(sample->color(int(vx::DaedalusStyle::Keyword)), vx::toQColor(vx::clBackground));
    QCOMPARE(w->ComboBox1->currentText(), QStringLiteral("Courier New"));
    const QString family = sample->font(int(vx::DaedalusStyle::Default)).family();
    // The expected family depends on whether Courier New is installed on the machine running the
    // test.
    const QString expectedFamily = QFontDatabase::hasFamily(QStringLiteral("Courier New"))
                                       ? QStringLiteral("Courier New")
                                       : QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QCOMPARE(family, expectedFamily);
    // Index 0 changes nothing.
    const vx::ColourScheme before = w->BoxesScheme();
    w->ComboBox3->setCurrentIndex(0);
    w->ComboBox3Change();
    QCOMPARE(w->BoxesScheme(), before);
    // Nothing is stored by a preset.
    QCOMPARE(Settings.ColorBackground, vx::TColor(0x2F2F2F));
}

void EditorSettingsTest::copyPasteImportRoundTrip()
{
    w->show();
    w->ComboBox3->setCurrentIndex(5);
    w->ComboBox3Change();
    // BitBtn7 exports the boxes into Memo2; BitBtn8 copies Memo2 to the clipboard.
    w->BitBtn7Click();
    w->BitBtn8Click();
    QCOMPARE(QApplication::clipboard()->text(), w->Memo2->toPlainText());

    // Another installation: the defaults, then Paste and Import.
    w->ComboBox3->setCurrentIndex(1);
    w->ComboBox3Change();
    w->Memo2->setPlainText(QStringLiteral("something else"));
    // BitBtn10 pastes the clipboard over Memo2, replacing "something else". BitBtn9 imports and
    // returns true on success.
    w->BitBtn10Click();
    QVERIFY(w->BitBtn9Click());
    QCOMPARE(w->BoxesScheme(), *vx::presetScheme(5));
    // A good import asks no question.
    QVERIFY(dialogs->asked.isEmpty());
}

void EditorSettingsTest::badImportsAreRejected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Row three breaks the seventh line (index 6); the message counts lines from 1, so it names
    // "7: clSunset".
    QStringList lines = vx::exportScheme(*vx::presetScheme(2));
    QTest::newRow("ten lines") << lines.mid(0, 10).join(QLatin1Char('\n')) << "11 lines";
    QTest::newRow("initial text") << "no export" << "11 lines";
    lines[6] = QStringLiteral("clSunset");
    QTest::newRow("unknown colour") << lines.join(QLatin1Char('\n')) << "7: clSunset";
}

void EditorSettingsTest::badImportsAreRejected()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    w->show();
    const vx::ColourScheme before = w->BoxesScheme();
    w->Memo2->setPlainText(text);
    // A rejected import leaves the boxes as they were and shows exactly one message.
    QVERIFY(!w->BitBtn9Click());
    QCOMPARE(w->BoxesScheme(), before);
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY2(dialogs->asked.first().contains(message), qPrintable(dialogs->asked.first()));
}

void EditorSettingsTest::previewIsUndoneOnClose()
{
    TCodeEditor* e = newTab(QStringLiteral("a.d"), QStringLiteral("// note\r\nvar int x;"));
    const QColor stored = vx::toQColor(Settings.Hight.Comments);
    QCOMPARE(styleFore(e, int(vx::DaedalusStyle::Comment)), stored);
    w->show();
    // Removing the file first lets the end of the test show that Close wrote nothing.
    QFile::remove(settingsFile());
    w->ColorBox3->SetSelected(0x0000FF);  // red comments
    // The sample and the open script show it at once...
    QCOMPARE(w->Memo1->lexer()->color(int(vx::DaedalusStyle::Comment)), QColor(255, 0, 0));
    QCOMPARE(styleFore(e, int(vx::DaedalusStyle::Comment)), QColor(255, 0, 0));
    // ...and Close takes it back, storing nothing.
    w->BitBtn1Click();
    QVERIFY(!w->isVisible());
    QCOMPARE(styleFore(e, int(vx::DaedalusStyle::Comment)), stored);
    QCOMPARE(Settings.Hight.Comments, vx::THight{}.Comments);
    QVERIFY(!QFile::exists(settingsFile()));
}

void EditorSettingsTest::useAppliesToEveryTabAndIsStored()
{
    QList<TCodeEditor*> tabs{newTab(QStringLiteral("a.d"), QStringLiteral("// a")),
                             newTab(QStringLiteral("b.d"), QStringLiteral("// b")),
                             newTab(QStringLiteral("c.txt"), QStringLiteral("c"))};
    // A tab in a size of its own (the keypad keys) takes the stored size too.
    TEditorHighlighter::Of(tabs[1])->SetFontSize(20);
    // The split view, when there is one.
    auto* split = new QsciScintilla(form.get());
    split->setObjectName(QStringLiteral("SynEdit3"));

    w->show();
    w->ComboBox3->setCurrentIndex(2);
    w->ComboBox3Change();
    w->ComboBox2->setCurrentText(QStringLiteral("14"));
    QFile::remove(settingsFile());
    // BitBtn3 is Use: it returns true, stores preset 2 with size 14, writes the settings file and
    // recolours every tab, .txt included.
    QVERIFY(w->BitBtn3Click());
    QCOMPARE(Settings.ColorBackground, vx::TColor(0x2D2015));
    QCOMPARE(Settings.FontSize, 14);
    QCOMPARE(Settings.Hight, vx::presetScheme(2)->hight);
    QVERIFY(QFile::exists(settingsFile()));
    for (TCodeEditor* e : tabs) {
        // Style 0 carries the page background; it is unpacked from 0xBBGGRR in the same way as in
        // styleFore.
        const long back = e->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0L);
        QCOMPARE(QColor(int(back & 0xFF), int((back >> 8) & 0xFF), int((back >> 16) & 0xFF)), vx::toQColor(0x2D2015));
        QCOMPARE(int(e->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT)), 14);
    }
    QCOMPARE(styleFore(tabs[0], int(vx::DaedalusStyle::Comment)), vx::toQColor(0x0048DF));
    QCOMPARE(split->paper(), vx::toQColor(0x2D2015));
    QCOMPARE(split->color(), vx::toQColor(0xFDFFFF));
    // Set does the same and closes; the colours stay after closing.
    w->BitBtn2Click();
    QVERIFY(!w->isVisible());
    QCOMPARE(styleFore(tabs[0], int(vx::DaedalusStyle::Comment)), vx::toQColor(0x0048DF));
}

void EditorSettingsTest::unusableFontSizeIsRejected()
{
    w->show();
    // ColorBox1 holds the background. Making it black shows that a rejected size stores no colour
    // either.
    w->ColorBox1->SetSelected(0x000000);
    // "ten" is not a number, and 0 and 500 lie outside the offered sizes; each is refused with one
    // message.
    for (const char* size : {"ten", "0", "500"}) {
        // Clearing the record makes the count of one apply to each attempt.
        dialogs->asked.clear();
        w->ComboBox2->setCurrentText(QString::fromLatin1(size));
        QVERIFY(!w->BitBtn3Click());
        QCOMPARE(dialogs->asked.size(), 1);
        QCOMPARE(Settings.FontSize, 10);
        QCOMPARE(Settings.ColorBackground, vx::TColor(0x2F2F2F));
    }
    // Set with an unusable size keeps the window open.
    w->BitBtn2Click();
    QVERIFY(w->isVisible());
    // An empty size keeps the stored one.
    w->ComboBox2->setCurrentText(QString());
    QVERIFY(w->BitBtn3Click());
    QCOMPARE(Settings.FontSize, 10);
    QCOMPARE(Settings.ColorBackground, vx::TColor(0x000000));
}

void EditorSettingsTest::stockHighlightersTakeTheUserColours()
{
    TCodeEditor* cpp = newTab(QStringLiteral("a.cpp"), QStringLiteral("int x = 1; // c"));
    QsciLexer* lexer = TEditorHighlighter::Of(cpp)->Lexer();
    QVERIFY(lexer);
    // At start the fixed theme, with the user's comment and symbol colours.
    QCOMPARE(lexer->color(QsciLexerCPP::Keyword), vx::toQColor(0x1B8F3A));
    QCOMPARE(lexer->color(QsciLexerCPP::Operator), vx::toQColor(Settings.Hight.Symbols));
    QCOMPARE(lexer->color(QsciLexerCPP::Comment), vx::toQColor(Settings.Hight.Comments));

    // After Use the user's colours, on open tabs and on tabs opened later, until the next start.
    w->show();
    // With the 0xBBGGRR order, 0x0000FF is red and 0xFF0000 is blue.
    w->ColorBox5->SetSelected(0x0000FF);  // keywords red
    w->ColorBox9->SetSelected(0xFF0000);  // symbols blue
    QVERIFY(w->BitBtn3Click());
    QCOMPARE(lexer->color(QsciLexerCPP::Keyword), QColor(255, 0, 0));
    QCOMPARE(lexer->color(QsciLexerCPP::Operator), QColor(0, 0, 255));
    TCodeEditor* later = newTab(QStringLiteral("b.java"), QStringLiteral("class A {}"));
    QCOMPARE(TEditorHighlighter::Of(later)->Lexer()->color(QsciLexerCPP::Keyword), QColor(255, 0, 0));
    // INI files always show the user's colours.
    TCodeEditor* ini = newTab(QStringLiteral("mod.ini"), QStringLiteral("[GAME]\r\nkey=value"));
    QCOMPARE(TEditorHighlighter::Of(ini)->Lexer()->color(QsciLexerProperties::Key), QColor(255, 0, 0));
    // At the next start the C++ keywords return to the fixed theme. Operators stay blue because
    // Use stored the symbol colour, and the INI keys keep the user's colour.
    form->SetAllHighlighters();  // the next start
    QCOMPARE(lexer->color(QsciLexerCPP::Keyword), vx::toQColor(0x1B8F3A));
    QCOMPARE(lexer->color(QsciLexerCPP::Operator), QColor(0, 0, 255));
    QCOMPARE(TEditorHighlighter::Of(ini)->Lexer()->color(QsciLexerProperties::Key), QColor(255, 0, 0));
}

void EditorSettingsTest::colourPicker()
{
    w->show();
    TNamedColorBox* box = w->ColorBox4;
    // The last entry, "Custom ...", opens the colour picker.
    const int picker = box->count() - 1;
    QCOMPARE(box->itemText(picker), QStringLiteral("Custom ..."));
    // A picked colour becomes the box's custom entry; a cancelled picker keeps the colour.
    dialogs->answers = {QVariant(QColor(1, 2, 3)), QVariant()};
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, picker));
    // Red 1, green 2, blue 3 pack as 0x030201, which the box shows as "$00030201".
    QCOMPARE(box->Selected(), vx::TColor(0x030201));
    QCOMPARE(box->currentText(), QStringLiteral("$00030201"));
    // The picker is looked up again as the last entry before the second, cancelled, pick.
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, box->count() - 1));
    QCOMPARE(box->Selected(), vx::TColor(0x030201));
    // Named and system colours show their names.
    box->SetSelected(vx::clWindowFrame);
    QCOMPARE(box->currentText(), QStringLiteral("clWindowFrame"));
    box->SetSelected(0xFFFFFF);
    QCOMPARE(box->currentText(), QStringLiteral("clWhite"));
}

QTEST_MAIN(EditorSettingsTest)
#include "tst_editor_settings.moc"
