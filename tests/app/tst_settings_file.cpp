/*
 * Checks the program's own settings file, which is stored as a fixed series of lines.
 * settingsFileBytes and writeSettingsLines turn a TSettings and a version into 94 CRLF-ended
 * lines. settingsFileLines turns raw bytes back into lines, accepting a byte-order mark, bare LF
 * line ends and UTF-16. readSettingsLines then reads each field by its line position into a
 * SettingsFileRead: an outcome, the settings, the version found, the 1-based numbers of malformed
 * lines, and whether the file was short. Further tests cover the colour text conversions, the
 * three-line library version and the rule for when saving is allowed.
 */
#include "app/colour_text.h"
#include "app/settings_file.h"
#include "support/text_bytes.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vx;

Q_DECLARE_METATYPE(vx::TSettings)
Q_DECLARE_METATYPE(vx::TVersion)
Q_DECLARE_METATYPE(vx::SettingsFileRead::Outcome)

namespace {

// The defaults as the Windows program writes them.
QByteArray goldenDefaults()
{
    // If the file cannot be opened this returns an empty array, which the QVERIFY in
    // defaultsMatchTheGoldenFile turns into a failure.
    QFile f(QStringLiteral(VX_TEST_DATA_DIR "/settings/dat_dat_default_490.dat"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The same on this system: its own default game folders in lines 18, 42 and 43.
QByteArray goldenDefaultsHere()
{
    QStringList lines = QString::fromUtf8(goldenDefaults()).split(QStringLiteral("\r\n"));
    if (lines.size() < 44)
        return {};
    lines[17] = PathGothic2Default;
    lines[41] = PathGothic1Default;
    lines[42] = PathGothic2Default;
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

// A record in which every kind of field differs from its default.
TSettings changedSettings()
{
    TSettings s;
    s.Language = 4;
    s.OpenLastTabsOnStart = false;
    s.Panels.Toolbar1 = false;
    s.Panels.DialogOnRight = true;
    s.Panels.TreeViewWidth = 3;
    s.Panels.FolderViewWidth = 2;
    s.Panels.RightToolbar = false;
    s.ContributeOnStart = false;
    // The non-ASCII letter makes the UTF-8 and UTF-16 round trips below prove that text is not
    // narrowed to Latin-1.
    s.PathGothic = QStringLiteral("D:/Spiele/Gothic Ä");
    s.PathGothic1 = QStringLiteral("D:/G1");
    // An empty folder must come back empty, not replaced by a default.
    s.PathGothic2 = QStringLiteral("");
    s.UseGothic2 = false;
    s.FolderViewSettings.LookForAnyFile = true;
    s.Music.PlayAmbient = false;
    s.Gothic.ZSpy = 8;
    s.Gothic.FPSLimit = true;
    s.ColorBackground = 0x000000;
    s.ColorText = 0x123456;
    s.FontName = QStringLiteral("Courier New");
    s.FontSize = 14;
    // 0x0000FF is red, since colours keep blue in the high byte (see the clRed row of
    // colourTexts_data).
    s.Hight.Symbols = 0x0000FF;
    s.StayOnTop.IniCreator = true;
    s.StayOnTop.GothicMusicPlayer = true;
    s.StayOnTop.UserPanel = true;
    s.StayOnTop.Plugins = true;
    s.YouAreUserOnly = true;
    s.MovingTextsStopped = true;
    s.SpellCheck.Language = 7;
    s.SpellCheck.SetFullFileWhileAuto = true;
    s.SpellCheck.SetSuperGlow = false;
    return s;
}

// The version fills the first three lines, so index 0 holds "4", index 1 "9" and index 2 "0". The
// rows of damagedAndOldFiles_data rely on this.
QStringList linesOf(const TSettings& s) { return writeSettingsLines(s, TVersion{4, 9, 0}); }

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsMatchTheGoldenFile();
    void defaultGameFoldersOfThisSystem_data();
    void defaultGameFoldersOfThisSystem();
    void everyFieldSurvivesWriteAndRead();
    void spellFlagsKeepTheirStoredOrder();
    void damagedAndOldFiles_data();
    void damagedAndOldFiles();
    void stringsStayOnTheirLine();
    void resavedInAnotherEncoding_data();
    void resavedInAnotherEncoding();
    void colourTexts_data();
    void colourTexts();
    void libraryVersion_data();
    void libraryVersion();
    void saveRule();
};

void SettingsFileTest::defaultsMatchTheGoldenFile()
{
    const QByteArray golden = goldenDefaultsHere();
    QVERIFY(!golden.isEmpty());
    // Default settings written as version 4.9.0 must match the reference byte for byte.
    QCOMPARE(settingsFileBytes(TSettings{}, TVersion{4, 9, 0}), golden);
    QCOMPARE(golden.count("\r\n"), 94);
    // Both counts are 94, so every LF belongs to a CRLF and the file ends with one.
    QCOMPARE(golden.count('\n'), 94);

    // The file the Windows program writes reads as the defaults here too: its game folders
    // are those of a fresh installation.
    for (const QByteArray& file : {golden, goldenDefaults()}) {
        const SettingsFileRead r = readSettingsLines(settingsFileLines(file));
        QCOMPARE(r.outcome, SettingsFileRead::Outcome::Read);
        QVERIFY(r.settings == TSettings{});
        QCOMPARE(r.lastVersion, (TVersion{4, 9, 0}));
        QVERIFY(r.malformedLines.isEmpty());
        // All 94 lines are present, so nothing is reported as incomplete.
        QVERIFY(!r.incomplete);
    }
}

void SettingsFileTest::defaultGameFoldersOfThisSystem_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("Windows default of Gothic I") << WindowsPathGothic1 << PathGothic1Default;
    QTest::newRow("Windows default of Gothic II") << WindowsPathGothic2 << PathGothic2Default;
    QTest::newRow("another Windows folder stays") << "C:\\Program Files\\Gothic II\\" << "C:\\Program Files\\Gothic II\\";
    QTest::newRow("a folder of this system stays") << "/games/Gothic II" << "/games/Gothic II";
    QTest::newRow("empty stays") << "" << "";
}

// Game folders of a fresh installation: on Windows where the games install, elsewhere the
// same folders on Wine's C: drive; a stored Windows default reads as this system's default.
void SettingsFileTest::defaultGameFoldersOfThisSystem()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    // On Windows the rows read as they are stored.
#ifdef Q_OS_WIN
    QCOMPARE(PathGothic2Default, WindowsPathGothic2);
#else
    QCOMPARE(PathGothic1Default, QDir::homePath() + QStringLiteral("/.wine/drive_c/Program Files/Gothic I"));
    QCOMPARE(PathGothic2Default, QDir::homePath() + QStringLiteral("/.wine/drive_c/Program Files/Gothic II"));
#endif
    TSettings s;
    s.PathGothic = stored;
    s.PathGothic1 = stored;
    s.PathGothic2 = stored;
    // The stored value goes through a full write and read, so the mapping is checked where the
    // program actually meets it.
    const SettingsFileRead r = readSettingsLines(writeSettingsLines(s, TVersion{4, 9, 0}));
    QCOMPARE(r.settings.PathGothic, read);
    QCOMPARE(r.settings.PathGothic1, read);
    QCOMPARE(r.settings.PathGothic2, read);
}

void SettingsFileTest::everyFieldSurvivesWriteAndRead()
{
    const TSettings s = changedSettings();
    const QByteArray bytes = settingsFileBytes(s, TVersion{5, 0, 2});
    // A byte-order mark and bare LF line ends are accepted too.
    const QList<QByteArray> variants{bytes, QByteArray("\xEF\xBB\xBF") + bytes, QByteArray(bytes).replace("\r\n", "\n")};
    for (const QByteArray& variant : variants) {
        const SettingsFileRead r = readSettingsLines(settingsFileLines(variant));
        QCOMPARE(r.outcome, SettingsFileRead::Outcome::Read);
        QVERIFY(r.settings == s);
        QCOMPARE(r.lastVersion, (TVersion{5, 0, 2}));
        QVERIFY(r.malformedLines.isEmpty());
    }
    // AlwaysOnTop is never stored.
    TSettings onTop = s;
    onTop.AlwaysOnTop = true;
    // With AlwaysOnTop as the only difference, the lines come out equal. This shows the field has
    // no line of its own.
    QCOMPARE(writeSettingsLines(onTop, {}), writeSettingsLines(s, {}));
    QVERIFY(!readSettingsLines(writeSettingsLines(onTop, TVersion{4, 9, 0})).settings.AlwaysOnTop);
}

void SettingsFileTest::spellFlagsKeepTheirStoredOrder()
{
    TSettings s;
    s.SpellCheck.SetFullFileWhileAuto = true;
    s.SpellCheck.SetSuperGlow = false;
    QStringList lines = linesOf(s);
    QCOMPARE(lines.size(), 94);
    // The two flags are written in the order SetFullFileWhileAuto, then SetSuperGlow. Swapping
    // their values below and reading them back proves each is taken from its own position and not
    // matched by value.
    QCOMPARE(lines.at(89), QStringLiteral("1"));  // line 90
    QCOMPARE(lines.at(90), QStringLiteral("0"));  // line 91
    QCOMPARE(lines.at(82), QStringLiteral("-1")); // line 83: the spell language follows the interface
    lines[89] = QStringLiteral("0");
    lines[90] = QStringLiteral("1");
    const TSettings read = readSettingsLines(lines).settings;
    QVERIFY(read.SpellCheck.SetSuperGlow);
    QVERIFY(!read.SpellCheck.SetFullFileWhileAuto);
}

void SettingsFileTest::damagedAndOldFiles_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<SettingsFileRead::Outcome>("outcome");
    QTest::addColumn<TSettings>("expected");
    QTest::addColumn<TVersion>("lastVersion");
    QTest::addColumn<QList<int>>("malformed");

    using O = SettingsFileRead::Outcome;
    const TSettings defaults;
    const TSettings changed = changedSettings();
    const QStringList full = linesOf(changed);

    // No lines at all gives Empty, the defaults, a zero version and no malformed lines.
    QTest::newRow("empty") << QStringList{} << O::Empty << defaults << TVersion{} << QList<int>{};

    QStringList old = full;
    old[0] = QStringLiteral("3");
    old[1] = QStringLiteral("3");
    // The changed values are ignored and defaults returned, while lastVersion still reports what
    // the file claimed.
    QTest::newRow("3.3 file") << old << O::TooOld << defaults << TVersion{3, 3, 0} << QList<int>{};
    QTest::newRow("2.9 file") << QStringList{"2", "9", "9"} << O::TooOld << defaults << TVersion{2, 9, 0}
                              << QList<int>{};
    QStringList justNew = full;
    justNew[0] = QStringLiteral("3");
    justNew[1] = QStringLiteral("4");
    justNew[2] = QStringLiteral("0");
    // Version 3.4.0 is read in full, so it is on the new side of the cut-off.
    QTest::newRow("3.4.0 file") << justNew << O::Read << changed << TVersion{3, 4, 0} << QList<int>{};
    QStringList hugeVersion = full;
    hugeVersion[0] = QStringLiteral("2147483647");  // weighs far more than 3.4, without wrapping round
    QTest::newRow("huge version") << hugeVersion << O::Read << changed << TVersion{2147483647, 9, 0} << QList<int>{};
    // Only a version read as numbers can be too old: a damaged version line keeps the file,
    // and every other line is read by its position.
    QStringList badVersion = full;
    badVersion[0] = QStringLiteral("four");
    QTest::newRow("unreadable version") << badVersion << O::Read << changed << TVersion{0, 9, 0} << QList<int>{1};
    QStringList blankFirst = full;
    blankFirst[0] = QString();
    QTest::newRow("blank line 1") << blankFirst << O::Read << changed << TVersion{0, 9, 0} << QList<int>{1};
    QStringList dotted = full;
    dotted[0] = QStringLiteral("4.9");
    // "4.9" on one line is not a number, so it counts the same as a word.
    QTest::newRow("4.9 on line 1") << dotted << O::Read << changed << TVersion{0, 9, 0} << QList<int>{1};
    QStringList badMinor = old;
    badMinor[1] = QStringLiteral("x");
    QTest::newRow("3 and a damaged line 2") << badMinor << O::Read << changed << TVersion{3, 0, 0} << QList<int>{2};
    QTest::newRow("a lone 3 on line 1") << QStringList{"3"} << O::Read << defaults << TVersion{3, 0, 0} << QList<int>{};

    // 57 lines: 58-94 keep their defaults and the Contribute window is due.
    TSettings short57 = defaults;
    short57.Language = changed.Language;
    short57.OpenLastTabsOnStart = false;
    short57.Panels.Toolbar1 = false;
    short57.Panels.DialogOnRight = true;
    short57.Panels.TreeViewWidth = 3;
    short57.Panels.FolderViewWidth = 2;
    short57.PathGothic = changed.PathGothic;
    short57.PathGothic1 = changed.PathGothic1;
    short57.PathGothic2 = changed.PathGothic2;
    short57.UseGothic2 = false;
    short57.FolderViewSettings.LookForAnyFile = true;
    short57.Music.PlayAmbient = false;
    short57.Gothic.ZSpy = 8;
    short57.ColorBackground = changed.ColorBackground;
    short57.ColorText = changed.ColorText;
    short57.FontName = changed.FontName;
    short57.FontSize = changed.FontSize;
    short57.Hight = changed.Hight;
    short57.ContributeOnStart = true;  // line 16 held 0, but the file is short
    QTest::newRow("57 lines") << full.mid(0, 57) << O::Read << short57 << TVersion{4, 9, 0} << QList<int>{};

    QStringList lang9 = linesOf(defaults);
    lang9[3] = QStringLiteral("9");
    TSettings language9 = defaults;
    // 9 is read as it stands, with no clamping to the known languages.
    language9.Language = 9;  // stored as read; the language switch makes it English
    QTest::newRow("line 4 = 9") << lang9 << O::Read << language9 << TVersion{4, 9, 0} << QList<int>{};

    QStringList width7 = linesOf(defaults);
    width7[11] = QStringLiteral("7");
    TSettings treeWidth7 = defaults;
    treeWidth7.Panels.TreeViewWidth = 7;
    QTest::newRow("line 12 = 7") << width7 << O::Read << treeWidth7 << TVersion{4, 9, 0} << QList<int>{};

    QStringList noColours = full;
    for (int i = 46; i <= 56; ++i) {
        if (i != 48 && i != 49)  // 49 font name, 50 font size
            noColours[i] = QString();
    }
    TSettings defaultColours = changed;
    defaultColours.ColorBackground = defaults.ColorBackground;
    defaultColours.ColorText = defaults.ColorText;
    defaultColours.Hight = defaults.Hight;
    QTest::newRow("empty colour lines") << noColours << O::Read << defaultColours << TVersion{4, 9, 0}
                                        << QList<int>{};
    QStringList noFont = full;
    noFont[48] = QString();
    TSettings defaultFont = changed;
    defaultFont.FontName = defaults.FontName;
    QTest::newRow("empty font line") << noFont << O::Read << defaultFont << TVersion{4, 9, 0} << QList<int>{};

    // A malformed line keeps its default and moves nothing after it.
    QStringList garbage = full;
    garbage[11] = QStringLiteral("wide");       // line 12, int
    garbage[28] = QStringLiteral("yes");        // line 29, bool
    garbage[49] = QStringLiteral("12pt");       // line 50, int
    garbage[50] = QStringLiteral("clSunset");   // line 51, colour
    garbage[82] = QStringLiteral("");           // line 83, int
    TSettings kept = changed;
    kept.Panels.TreeViewWidth = defaults.Panels.TreeViewWidth;
    kept.Music.StartMusicEnabled = defaults.Music.StartMusicEnabled;
    kept.FontSize = defaults.FontSize;
    kept.Hight.Comments = defaults.Hight.Comments;
    kept.SpellCheck.Language = defaults.SpellCheck.Language;
    QTest::newRow("non-numeric lines in the middle")
        << garbage << O::Read << kept << TVersion{4, 9, 0} << QList<int>{12, 29, 50, 51, 83};

    QStringList spaced = full;
    spaced[3] = QStringLiteral(" 4 ");
    spaced[4] = QStringLiteral("0x1");
    TSettings spacedExpected = changed;
    QTest::newRow("blanks around a number; hex is no number")
        << spaced << O::Read << spacedExpected << TVersion{4, 9, 0} << QList<int>{5};
}

void SettingsFileTest::resavedInAnotherEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SettingsFileRead::Outcome>("outcome");
    using O = SettingsFileRead::Outcome;
    // The text is the UTF-8 file decoded once, so each row only changes how those same characters
    // are encoded.
    const QString text = QString::fromUtf8(settingsFileBytes(changedSettings(), TVersion{4, 9, 0}));
    // These rows pair true with little-endian and false with big-endian output of utf16Bytes. The
    // big-endian row has no mark, so its byte order must be detected from the content.
    QTest::newRow("utf-16le with mark") << QByteArray("\xFF\xFE", 2) + utf16Bytes(text, true) << O::Read;
    QTest::newRow("utf-16be without mark") << utf16Bytes(text, false) << O::Read;
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << O::Read;
    QString old = text;
    old.replace(0, 6, QStringLiteral("3\r\n3\r\n"));  // "4\r\n9\r\n" -> 3.3
    // Even after re-encoding, the version lines are still read, so an old file is still refused.
    QTest::newRow("3.3 file as utf-16le") << QByteArray("\xFF\xFE", 2) + utf16Bytes(old, true) << O::TooOld;
}

// A settings file that an editor saved again as UTF-16 is still read, value for value.
void SettingsFileTest::resavedInAnotherEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SettingsFileRead::Outcome, outcome);
    const SettingsFileRead r = readSettingsLines(settingsFileLines(bytes));
    QCOMPARE(r.outcome, outcome);
    if (outcome == SettingsFileRead::Outcome::Read) {
        QVERIFY(r.settings == changedSettings());
        QCOMPARE(r.lastVersion, (TVersion{4, 9, 0}));
        QCOMPARE(r.malformedLines, QList<int>{});
    }
}

void SettingsFileTest::damagedAndOldFiles()
{
    QFETCH(QStringList, lines);
    QFETCH(SettingsFileRead::Outcome, outcome);
    QFETCH(TSettings, expected);
    QFETCH(TVersion, lastVersion);
    QFETCH(QList<int>, malformed);

    const SettingsFileRead r = readSettingsLines(lines);
    QCOMPARE(r.outcome, outcome);
    QCOMPARE(r.lastVersion, lastVersion);
    QCOMPARE(r.malformedLines, malformed);
    // TSettings is compared only as a whole. On a mismatch, both records are written out as lines
    // and the 1-based numbers of the lines that differ are printed, to point at the field.
    if (!(r.settings == expected)) {
        const QStringList got = writeSettingsLines(r.settings, {});
        const QStringList want = writeSettingsLines(expected, {});
        for (int i = 0; i < got.size(); ++i) {
            if (got.at(i) != want.at(i))
                qWarning("line %d: got '%s', expected '%s'", i + 1, qPrintable(got.at(i)), qPrintable(want.at(i)));
        }
        QFAIL("settings differ");
    }
    // Only a file that was read can be incomplete: Empty and TooOld never set the flag, whatever
    // their length.
    QCOMPARE(r.incomplete, outcome == SettingsFileRead::Outcome::Read && lines.size() < 94);
}

void SettingsFileTest::stringsStayOnTheirLine()
{
    TSettings s;
    // Each embedded line break, CRLF or a lone LF, becomes a single space on writing, so the file
    // stays at 94 lines.
    s.PathGothic = QStringLiteral("C:/a\r\nb");
    s.FontName = QStringLiteral("Mono\nspace");
    const QStringList lines = settingsFileLines(settingsFileBytes(s, TVersion{4, 9, 0}));
    QCOMPARE(lines.size(), 94);
    const TSettings read = readSettingsLines(lines).settings;
    QCOMPARE(read.PathGothic, QStringLiteral("C:/a b"));
    QCOMPARE(read.FontName, QStringLiteral("Mono space"));
    // A later field still matches, so the break did not shift the lines after it.
    QCOMPARE(read.Panels.FolderViewPanel, s.Panels.FolderViewPanel);
}

void SettingsFileTest::colourTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QString>("written");

    QTest::newRow("white") << "clWhite" << true << 0xFFFFFFu << "clWhite";
    // Colour values keep blue in the high byte, so red is 0x0000FF.
    QTest::newRow("red is $0000FF") << "clRed" << true << 0x0000FFu << "clRed";
    QTest::newRow("any letter case") << "CLBLUE" << true << 0xFF0000u << "clBlue";
    // Names are matched in any case, and an alias is accepted on reading. Writing always uses the
    // first name listed for that value.
    QTest::newRow("alias reads, first name writes") << "clLtGray" << true << 0xC0C0C0u << "clSilver";
    QTest::newRow("cream") << "clCream" << true << 0xF0FBFFu << "clCream";
    QTest::newRow("none") << "clNone" << true << uint(clNone) << "clNone";
    QTest::newRow("plain value") << "$002F2F2F" << true << 0x2F2F2Fu << "$002F2F2F";
    // Short hex is padded. Once it has a name, the value is written by name rather than as hex.
    QTest::newRow("short hex") << "$ff" << true << 0xFFu << "clRed";
    QTest::newRow("hex named when it has a name") << "$00FFFFFF" << true << 0xFFFFFFu << "clWhite";
    QTest::newRow("decimal") << "3092271" << true << 0x2F2F2Fu << "$002F2F2F";
    // -1 wraps to 0xFFFFFFFF, which has no name and so is written as eight hex digits.
    QTest::newRow("negative decimal") << "-1" << true << 0xFFFFFFFFu << "$FFFFFFFF";
    QTest::newRow("empty") << "" << false << 0u << "";
    QTest::newRow("unknown name") << "clSunset" << false << 0u << "";
    QTest::newRow("bad hex") << "$00GG0000" << false << 0u << "";
    // Nine hex digits and 2^32 (4294967296) both overflow 32 bits and are rejected.
    QTest::newRow("too long hex") << "$1002F2F2F" << false << 0u << "";
    QTest::newRow("too big decimal") << "4294967296" << false << 0u << "";
    QTest::newRow("words") << "red" << false << 0u << "";
    // System colours have 0x80000000 set and carry their index in the low byte. An index with no
    // name round-trips as hex.
    QTest::newRow("system colour") << "clWindowFrame" << true << 0x80000006u << "clWindowFrame";
    QTest::newRow("system colour, any case") << "CLBACKGROUND" << true << 0x80000001u << "clBackground";
    QTest::newRow("system colour as a value") << "$80000006" << true << 0x80000006u << "clWindowFrame";
    QTest::newRow("unknown system index") << "$800000F0" << true << 0x800000F0u << "$800000F0";
}

void SettingsFileTest::colourTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(uint, colour);
    QFETCH(QString, written);
    const auto c = StringToColor(text);
    QCOMPARE(c.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(uint(*c), colour);
    QCOMPARE(ColorToString(*c), written);
    // Writing and reading again must give the same value for every valid row.
    QCOMPARE(StringToColor(ColorToString(*c)).value(), *c);
    // Painting a system colour uses the value the desktop scheme gives it, never its index.
    if (vx::isSystemColor(*c) && (*c & 0xFF) < vx::SystemColorNames().size())
        QCOMPARE(vx::toQColor(*c), vx::toQColor(vx::resolveSystemColor(*c)));
}

void SettingsFileTest::libraryVersion_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<TVersion>("version");
    QTest::newRow("three lines") << QStringList{"2", "6", "1"} << TVersion{2, 6, 1};
    QTest::newRow("more lines") << QStringList{"2", "6", "1", "junk"} << TVersion{2, 6, 1};
    QTest::newRow("one line") << QStringList{"3"} << TVersion{3, 0, 0};
    QTest::newRow("empty file") << QStringList{} << TVersion{};
    // An unreadable middle line gives 0 and leaves the lines before and after it in place.
    QTest::newRow("malformed middle line") << QStringList{"2", "x", "4"} << TVersion{2, 0, 4};
}

void SettingsFileTest::libraryVersion()
{
    QFETCH(QStringList, lines);
    QFETCH(TVersion, version);
    QCOMPARE(readLibraryVersionLines(lines), version);
}

void SettingsFileTest::saveRule()
{
    // Of the four combinations, saving is allowed only when the first argument is false and the
    // second is true.
    QVERIFY(settingsSaveAllowed(false, true));
    QVERIFY(!settingsSaveAllowed(true, true));
    QVERIFY(!settingsSaveAllowed(false, false));
    QVERIFY(!settingsSaveAllowed(true, false));
}

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_settings_file.moc"
