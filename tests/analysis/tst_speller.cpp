/*
 * Checks the spelling layer against small dictionaries it writes into a temporary folder: how
 * language indexes map to menu items, captions and dictionary codes, where a dictionary is looked
 * for, which codec a SET line names, and how loadSpeller and the Speller it returns answer for
 * known words and suggestions. initTestCase writes the ISO8859-1 and UTF-8 dictionaries that later
 * tests read, so those tests rely on it running first. Other tests write their own files into
 * per-row subfolders of the same folder. Tests that need the spelling library skip when
 * spellLibraryAvailable is false, except where only a refusal to load is checked.
 */
#include "analysis/speller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

// Spell languages, dictionary lookup and the Hunspell speller on small dictionaries made here.
class SpellerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void languagesAndCodes();
    void dictionaryLookupOrder();
    void dictionaryCodecs_data();
    void dictionaryCodecs();
    void latin1Dictionary();
    void utf8Dictionary();
    void missingFilesLoadNothing();
    void filesTheLibraryCannotTakeAreRefused_data();
    void filesTheLibraryCannotTakeAreRefused();
    void lettersTheLibraryCannotHoldNeverReachIt_data();
    void lettersTheLibraryCannotHoldNeverReachIt();
    void nullSpellerKnowsEverything();
    void systemGermanDictionary();

private:
    // Creates the parent folders first, so a path in a subfolder not made yet, such as
    // counts/<tag>/, can be written; a failed open records a failure and returns from this helper
    // only, and the caller goes on.
    void write(const QString& path, const QByteArray& bytes);
    // Lives as long as the test object, so the files initTestCase writes stay for every later test
    // and go when the object goes.
    QTemporaryDir dir;
};

void SpellerTest::write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void SpellerTest::initTestCase()
{
    // A failure here, in initTestCase, stops every later test from running, since none of them
    // could find its files.
    QVERIFY(dir.isValid());
    // A dictionary in ISO8859-1 (the ß is one byte) and one in UTF-8.
    write(dir.filePath(QStringLiteral("latin/de_DE.aff")), "SET ISO8859-1\nTRY esartnSTRA\xDF\n");
    // The first line of a .dic file is its word count, here 3, followed by that many words.
    write(dir.filePath(QStringLiteral("latin/de_DE.dic")), "3\nStra\xDF" "e\nHaus\nBaum\n");
    write(dir.filePath(QStringLiteral("utf8/cs_CZ.aff")), "SET UTF-8\nTRY ekarhlow\xC5\x99\n");
    write(dir.filePath(QStringLiteral("utf8/cs_CZ.dic")), "3\nhello\nworld\n\xC5\x99" "eka\n");
}

void SpellerTest::languagesAndCodes()
{
    // The submenu's order with each item's language index.
    const QList<int> order{-1, 0, 7, 1, 2, 8, 3, 5, 4, 6, 9, 10, 11, 12, 13};
    // The whole sequence of indexes is compared at once, so any change of order or any added item
    // fails the comparison.
    QList<int> indexes;
    for (const SpellLanguageItem& item : spellLanguageItems())
        indexes.append(item.index);
    QCOMPARE(indexes, order);
    // Names are checked by position in the list, so reordering the items changes which names these
    // two rows must match.
    QCOMPARE(QString::fromLatin1(spellLanguageItems().at(5).menuItem), QStringLiteral("MenuItem385"));
    QCOMPARE(QString::fromLatin1(spellLanguageItems().at(10).menuItem), QStringLiteral("MenuItem391"));

    QCOMPARE(spellLanguageCaption(LangCzePseudo), QStringLiteral("\u010Ce\u0161tina PSEUDO"));
    QCOMPARE(spellLanguageCaption(LangRus).at(0), QLatin1Char('P'));  // a Latin P
    // Indexes outside the list give an empty caption: -1 and 14, which lies one past the highest
    // index, 13, in the order above.
    QCOMPARE(spellLanguageCaption(-1), QString());
    QCOMPARE(spellLanguageCaption(14), QString());

    // Auto follows the interface language; pseudo-Czech reads the Czech dictionary.
    QCOMPARE(spellDictionaryCode(resolveSpellLanguage(LangAuto, LangRus)), QStringLiteral("ru_RU"));
    // An explicit language wins over the interface language: LangRus with interface LangEng still
    // gives ru_RU.
    QCOMPARE(spellDictionaryCode(resolveSpellLanguage(LangRus, LangEng)), QStringLiteral("ru_RU"));
    QCOMPARE(spellDictionaryCode(LangCzePseudo), QStringLiteral("cs_CZ"));
    QCOMPARE(spellDictionaryCode(LangLat), QStringLiteral("la_LA"));
    QCOMPARE(spellDictionaryCode(14), QString());
    QCOMPARE(spellDictionaryCode(-2), QString());
}

void SpellerTest::dictionaryLookupOrder()
{
    // The trailing slash matters: dictionaryFolders appends dict/Hunspell/ to it, as the first
    // entry checked on the next line shows.
    const QString program = dir.filePath(QStringLiteral("program/"));
    const QStringList folders{program + QStringLiteral("dict/Hunspell/"), dir.filePath(QStringLiteral("latin/"))};
    // Only the first folder is compared, because the folders after it depend on the system the
    // test runs on.
    QCOMPARE(dictionaryFolders(program).first(), folders.first());

    // Only the system-like folder has it.
    DictionaryFiles f = findDictionary(QStringLiteral("de_DE"), folders);
    // The program's dict/Hunspell/ folder does not exist yet, so the lookup falls through to
    // latin/.
    QCOMPARE(f.dic, dir.filePath(QStringLiteral("latin/de_DE.dic")));
    // The program's own folder comes first.
    write(folders.first() + QStringLiteral("de_DE.aff"), "SET UTF-8\n");
    // write makes program/dict/Hunspell/ through mkpath, so from here on the first folder holds
    // both files.
    write(folders.first() + QStringLiteral("de_DE.dic"), "1\nHaus\n");
    f = findDictionary(QStringLiteral("de_DE"), folders);
    QCOMPARE(f.aff, folders.first() + QStringLiteral("de_DE.aff"));
    // A folder holding one of the two files does not count.
    QVERIFY(QFile::remove(folders.first() + QStringLiteral("de_DE.aff")));
    // With only the .dic left in the first folder, that folder is passed over and latin/ wins
    // again.
    QCOMPARE(findDictionary(QStringLiteral("de_DE"), folders).dic, dir.filePath(QStringLiteral("latin/de_DE.dic")));
    QVERIFY(findDictionary(QStringLiteral("la_LA"), folders).isEmpty());
    QVERIFY(findDictionary(QString(), folders).isEmpty());
}

void SpellerTest::dictionaryCodecs_data()
{
    QTest::addColumn<QByteArray>("set");
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("utf-8") << QByteArray("UTF-8") << QByteArray("UTF-8");
    QTest::newRow("no SET") << QByteArray() << QByteArray("UTF-8");
    // SET names without the hyphen map to the names with it, ISO8859-2 to ISO-8859-2, and
    // microsoft-cp1251 maps to windows-1251.
    QTest::newRow("latin 2") << QByteArray("ISO8859-2") << QByteArray("ISO-8859-2");
    QTest::newRow("greek") << QByteArray("ISO8859-7") << QByteArray("ISO-8859-7");
    QTest::newRow("cyrillic code page") << QByteArray("microsoft-cp1251") << QByteArray("windows-1251");
    QTest::newRow("koi8") << QByteArray("KOI8-R") << QByteArray("KOI8-R");
}

void SpellerTest::dictionaryCodecs()
{
    QFETCH(QByteArray, set);
    QFETCH(QByteArray, codec);
    QCOMPARE(dictionaryCodec(set), codec);
}

void SpellerTest::latin1Dictionary()
{
    if (!spellLibraryAvailable())
        QSKIP("built without the spelling library");
    // findDictionary is given one folder only, so the files found are the ones initTestCase wrote
    // there.
    SpellerLoad l = loadSpeller(findDictionary(QStringLiteral("de_DE"), {dir.filePath(QStringLiteral("latin/"))}));
    QCOMPARE(l.error, SpellerError::None);
    QVERIFY(l.speller);
    Speller& s = *l.speller;
    // The QString must become the dictionary's single-byte code page to match the entry in the
    // .dic file.
    QVERIFY(s.isKnownWord(QStringLiteral("Stra\u00DFe")));
    QVERIFY(s.isKnownWord(QStringLiteral("Haus")));
    QVERIFY(!s.isKnownWord(QStringLiteral("Strasse")));
    // A word the dictionary's code page cannot hold is unknown, whatever its Latin-1 look-alike.
    QVERIFY(!s.isKnownWord(QStringLiteral("Stra\u0159e")));
    QVERIFY(s.suggest(QStringLiteral("Stra\u0159e")).isEmpty());
    // Strase lacks one letter, and the TRY line offers the letters tried when building
    // suggestions; the list is asked for a second time only to print it when the check fails.
    QVERIFY2(s.suggest(QStringLiteral("Strase")).contains(QStringLiteral("Stra\u00DFe")),
             qPrintable(s.suggest(QStringLiteral("Strase")).join(QLatin1Char(','))));
}

void SpellerTest::utf8Dictionary()
{
    if (!spellLibraryAvailable())
        QSKIP("built without the spelling library");
    SpellerLoad l = loadSpeller(findDictionary(QStringLiteral("cs_CZ"), {dir.filePath(QStringLiteral("utf8/"))}));
    QVERIFY(l.speller);
    Speller& s = *l.speller;
    // The UTF-8 .dic holds this word with a two-byte first letter, so the word passes only if it
    // is encoded as UTF-8 for the library.
    QVERIFY(s.isKnownWord(QStringLiteral("\u0159eka")));
    QVERIFY(s.isKnownWord(QStringLiteral("hello")));
    QVERIFY(!s.isKnownWord(QStringLiteral("helo")));
    QVERIFY(s.suggest(QStringLiteral("helo")).contains(QStringLiteral("hello")));
    QVERIFY(s.suggest(QStringLiteral("reka")).contains(QStringLiteral("\u0159eka")));
    // dictionary() reports the path of the .dic file that was loaded.
    QCOMPARE(s.dictionary(), dir.filePath(QStringLiteral("utf8/cs_CZ.dic")));
}

void SpellerTest::missingFilesLoadNothing()
{
    // Only the .dic is written, so the .aff beside it is absent and loading must report Missing
    // rather than Unreadable.
    write(dir.filePath(QStringLiteral("half/en_US.dic")), "1\nhello\n");
    DictionaryFiles files{dir.filePath(QStringLiteral("half/en_US.aff")), dir.filePath(QStringLiteral("half/en_US.dic"))};
    SpellerLoad l = loadSpeller(files);
    QVERIFY(!l.speller);
    QCOMPARE(l.error, SpellerError::Missing);
    // Files with no paths at all are reported as Missing too.
    QCOMPARE(loadSpeller(DictionaryFiles{}).error, SpellerError::Missing);
}

void SpellerTest::filesTheLibraryCannotTakeAreRefused_data()
{
    QTest::addColumn<QByteArray>("aff");
    QTest::addColumn<QByteArray>("dic");
    QTest::addColumn<bool>("loads");
    // One REP entry and one suffix rule A that adds s, so word/A also yields words, which the
    // loading rows check.
    const QByteArray aff = "SET UTF-8\nREP 1\nREP a b\nSFX A Y 1\nSFX A 0 s .\n";
    // Each of these asked the library for gigabytes, or made it throw and end the program.
    QTest::newRow("200 million words in 17 bytes") << aff << QByteArray("200000000\nword/A\n") << false;
    QTest::newRow("replacement table") << QByteArray("REP 999999999\nREP a b\n") << QByteArray("1\nword\n")
                                       << false;
    QTest::newRow("suffix table") << QByteArray("SFX A Y 50000000\nSFX A 0 s .\n") << QByteArray("1\nword/A\n")
                                  << false;
    QTest::newRow("table name with letters after it") << QByteArray("REPLACE 20000000\nREP a b\n")
                                                      << QByteArray("1\nword\n") << false;
    // The table name and its count are split by a tab, not a space, and the file is still refused.
    QTest::newRow("alias table, tab-separated") << QByteArray("AF\t70000000\n") << QByteArray("1\nword\n") << false;
    // A file that says it is UTF-8 and is not made the library read beyond its tables.
    QTest::newRow("UTF-8 file with bytes that are no UTF-8")
        << QByteArray("SET UTF-8\nTRY \xFF\xFF\xFF\xFFa\nREP 1\nREP a b\nSFX A Y 1\nSFX A 0 s .\n")
        << QByteArray("1\nword/A\n") << false;
    // Real counts, and an approximate word count a little above the words there are (which
    // dictionaries have), load.
    QTest::newRow("real counts") << aff << QByteArray("1\nword/A\n") << true;
    // A count of 5 with one word present is within what loads.
    QTest::newRow("approximate word count") << aff << QByteArray("5\nword/A\n") << true;
    QTest::newRow("with a byte-order mark") << aff << QByteArray("\xEF\xBB\xBF" "1\nword/A\n") << true;
}

void SpellerTest::filesTheLibraryCannotTakeAreRefused()
{
    QFETCH(QByteArray, aff);
    QFETCH(QByteArray, dic);
    QFETCH(bool, loads);
    // Each row gets its own folder, named by its data tag, so one row never sees another row's
    // files.
    const QString folder = dir.filePath(QStringLiteral("counts/%1/").arg(QTest::currentDataTag()));
    write(folder + QStringLiteral("en_US.aff"), aff);
    write(folder + QStringLiteral("en_US.dic"), dic);
    SpellerLoad l = loadSpeller(findDictionary(QStringLiteral("en_US"), {folder}));
    // Refusal is checked before the library skip, so these rows run even in a build without the
    // library.
    if (!loads) {
        QVERIFY(!l.speller);
        QCOMPARE(l.error, SpellerError::Unreadable);
        return;
    }
    if (!spellLibraryAvailable())
        QSKIP("built without the spelling library");
    QVERIFY(l.speller);
    // words comes only from word/A through the suffix rule, so it shows the .aff was read.
    QVERIFY(l.speller->isKnownWord(QStringLiteral("words")));
}

void SpellerTest::lettersTheLibraryCannotHoldNeverReachIt_data()
{
    // The library holds a letter in 16 bits. Each of these made it read far past its buffers
    // and end the program when it was asked for suggestions.
    QTest::addColumn<QByteArray>("aff");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("suggested");  // empty: nothing
    // The code point U+1F600, above U+FFFF, cannot fit in the 16 bits the library holds a letter
    // in.
    const QByteArray emoji = "\xF0\x9F\x98\x80";
    const QString emojiWord = QStringLiteral("w\U0001F600rd");
    // The letters to try lose the one they cannot hold and keep the others.
    QTest::newRow("TRY") << "SET UTF-8\nTRY o" + emoji + "\n" << "wrd"
                         << "word";
    QTest::newRow("TRY of that letter alone") << "SET UTF-8\nTRY " + emoji + "\n" << "wrd" << "word";
    QTest::newRow("TRY, the file with a byte-order mark") << "\xEF\xBB\xBFSET UTF-8\nTRY o" + emoji + "\n"
                                                           << "wrd" << "word";
    QTest::newRow("TRY on the first line, after a byte-order mark")
        << "\xEF\xBB\xBFTRY o" + emoji + "\r\nSET UTF-8\r\n" << "wrd" << "word";
    QTest::newRow("KEY") << "SET UTF-8\nKEY qwertyuiop" + emoji + "|asdfghjkl\n" << "wprd"
                         << "word";
    // A word with such a letter, asked of a dictionary with a table of sounds.
    QTest::newRow("word, PHONE table") << QByteArray("SET UTF-8\nTRY o\nPHONE 1\nPHONE W W\n") << emojiWord << "";
    QTest::newRow("word, PHONE table, letter first") << QByteArray("SET UTF-8\nPHONE 1\nPHONE W W\n")
                                                      << QStringLiteral("\U0001F600ord") << "";
    // A file in a code page has bytes, not letters: its TRY line stays as it is.
    QTest::newRow("code page") << QByteArray("SET ISO8859-1\nTRY o\xF0\x9F\n") << "wrd" << "word";
}

void SpellerTest::lettersTheLibraryCannotHoldNeverReachIt()
{
    if (!spellLibraryAvailable())
        QSKIP("built without the spelling library");
    QFETCH(QByteArray, aff);
    QFETCH(QString, word);
    QFETCH(QString, suggested);
    const QString folder = dir.filePath(QStringLiteral("wide/%1/").arg(QTest::currentDataTag()));
    write(folder + QStringLiteral("en_US.aff"), aff);
    write(folder + QStringLiteral("en_US.dic"), "1\nword\n");
    SpellerLoad l = loadSpeller(findDictionary(QStringLiteral("en_US"), {folder}));
    QVERIFY(l.speller);
    // The path reported is the file written into the folder, whatever the library was given to
    // read.
    QCOMPARE(l.speller->dictionary(), folder + QStringLiteral("en_US.dic"));
    QVERIFY(l.speller->isKnownWord(QStringLiteral("word")));
    const QStringList suggestions = l.speller->suggest(word);
    if (suggested.isEmpty())
        QVERIFY2(suggestions.isEmpty(), qPrintable(suggestions.join(QLatin1Char(','))));
    else
        QVERIFY2(suggestions.contains(suggested), qPrintable(suggestions.join(QLatin1Char(','))));
    (void)l.speller->suggest(QStringLiteral("w\U0001F600rd"));
    // The user's file is as it was.
    QFile f(folder + QStringLiteral("en_US.aff"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), aff);
}

void SpellerTest::nullSpellerKnowsEverything()
{
    // The null speller takes every word as known, offers no suggestions and names no dictionary.
    const auto s = makeNullSpeller();
    QVERIFY(s->isKnownWord(QStringLiteral("xqzzv")));
    QVERIFY(s->suggest(QStringLiteral("xqzzv")).isEmpty());
    QVERIFY(s->dictionary().isEmpty());
}

void SpellerTest::systemGermanDictionary()
{
    // A program folder that does not exist leaves only the system folders to search.
    const DictionaryFiles files = findDictionary(QStringLiteral("de_DE"), dictionaryFolders(QStringLiteral("/nonexistent/")));
    if (files.isEmpty() || !spellLibraryAvailable())
        QSKIP("no German dictionary on this system");
    SpellerLoad l = loadSpeller(files);
    QVERIFY(l.speller);
    QVERIFY(l.speller->isKnownWord(QStringLiteral("Stra\u00DFe")));
    QVERIFY(l.speller->isKnownWord(QStringLiteral("Schwert")));
    QVERIFY(!l.speller->isKnownWord(QStringLiteral("Schwerrt")));
    QVERIFY(l.speller->suggest(QStringLiteral("Schwerrt")).contains(QStringLiteral("Schwert")));
}

QTEST_GUILESS_MAIN(SpellerTest)
#include "tst_speller.moc"
