/*
 * Writes a new mod INI and reads or edits the keys of an existing one's text. generateModIni
 * assembles the whole file as lines from fixed banners, German hint blocks and the given values,
 * each flattened by oneLine so that it stays on its key's line. findModIniKey is the key scanner:
 * modIniValue reads through it, and withModIniValue splices a new value at the offsets it returns.
 * listModIniKeys walks every line on its own to report sections and line numbers, and the last
 * helpers turn a VDF or Base value into the file names it holds.
 */
#include "gamefiles/mod_ini.h"

#include <algorithm>

namespace vx {

namespace {

// The long rule frames the file's header and the short one each section banner; both are plain
// comment lines to an INI reader.
const QString RuleLong = QStringLiteral(";===============================================================================");
const QString RuleShort = QStringLiteral(";-------------------------------------------------------------------------------");

// The game's own comments that follow the key lines; each block begins with an empty line.
void addNameHint(QStringList& l)
{
    l << QString() << QStringLiteral("; Info: Name der Modifikation") << QStringLiteral("; Format: <Text>")
      << QStringLiteral("; Hinweise: Der umgekehrten Schrägstrich \\ sollte nicht verwendet werden.");
}

void addDescriptionHint(QStringList& l)
{
    l << QString() << QStringLiteral("; Info: Beschreibung der Modifikation")
      << QStringLiteral("; Format: <Text>|<RichText>|<SymLink>")
      << QStringLiteral("; Hinweise: Wenn der Wert mit \"{\\rtf1\" beginnt, wird er als RTF interpretiert.")
      << QStringLiteral("; Wenn der Wert mit \"!<symlink>\" beginnt, wird der folgende Text als Dateiname")
      << QStringLiteral("; interpretiert und der Inhalt der Datei als Beschreibung angezeigt (RTF-Daten")
      << QStringLiteral("; werden ebenfalls an \"{\\rtf1\" erkannt). Ansonsten wird es als Text eingelesen.")
      << QStringLiteral("; (BTW, der GothicStarter liesst bei den INI-Werten maximal 4096 Zeichen aus.)");
}

void addIconHint(QStringList& l)
{
    l << QString() << QStringLiteral("; Info: Angezeigtes Symbol") << QStringLiteral("; Format: <Dateipfad>[,<Index>]")
      << QStringLiteral("; Hinweise: Beim Dateinamen kann es sich um eine ausführbare Datei (.exe), eine")
      << QStringLiteral("; dynamisch ladbare Bibliothek (.dll) oder ein Icon (.ico) handeln. Die Pfadan-")
      << QStringLiteral("; gabe erfolgt relativ zum System-Verzeichnis von Gothic II.  Optional kann der")
      << QStringLiteral("; Index des Symbols angegeben werden (Standard = 0).  Bei einem positiven Index")
      << QStringLiteral("; wird (bei 0 beginnend) das <Index>-te Symbol aus der Datei verwendet. Bei ei-")
      << QStringLiteral("; nem negativen Index wird die Ressource mit der entsprechenden ID verwendet.");
}

void addVdfHint(QStringList& l)
{
    l << QString() << QStringLiteral("; Wert: VDFS-Volume(s)") << QStringLiteral("; Format: <Dateiname>[  <Dateiname>[  ...]]")
      << QStringLiteral("; Hinweise: Der Dateiname muss ohne Pfad und mit Dateiendung angegeben werden.")
      << QStringLiteral("; Bei mehreren Dateien werden diese jeweils mit zwei Leerzeichen \"  \" getrennt.")
      << QStringLiteral("; Der GothicStarter kopiert vor dem Starten einer Modifikation alle angegebenen")
      << QStringLiteral("; Dateien von [G2ADDON]/Data/modvdf/ nach [G2ADDON]/Data/ (nachdem er zuvor")
      << QStringLiteral("; alle [G2ADDON]/Data/*.mod nach [G2ADDON]/Data/modvdf/ verschoben hat).")
      << QStringLiteral("; [Achtung] Der Wert \"VDF\" muss existieren (selbst wenn er leer ist), damit der")
      << QStringLiteral("; GothicStarter die INI akzeptiert. Mit dem speziellen Wert \"!<invalid>\" kann")
      << QStringLiteral("; das Einlesen durch den GothicStarter expliziet deaktiviert werden.");
}

void addScriptDatasHint(QStringList& l)
{
    l << QString() << QStringLiteral("; Wert: Skriptdateien") << QStringLiteral("; Format: <Dateipfad>")
      << QStringLiteral("; Hinweise: Die Dateinamen der Quellen (.src) für die jeweiligen Skripte muss")
      << QStringLiteral("; OHNE Erweiterung angegeben werden. Die Pfadangabe ist relativ zu DIR_SCRIPTS")
      << QStringLiteral("; (die Engine-Verzeichnisse werden in [G2ADDON]/System/Paths.d definiert).")
      << QStringLiteral("; Mit dem Dateinamen (ohne Pfad) wird auch der Dateiname der kompilierten Ver-")
      << QStringLiteral("; sion der Skripte festgelegt (DIR_COMPILED_SCRIPTS/<Dateiname>.DAT).");
}

void addOuHint(QStringList& l)
{
    l << QString() << QStringLiteral("; Wert: Sprachausgabe/Untertitel") << QStringLiteral("; Format: <Dateipfad>")
      << QStringLiteral("; Hinweise: Der Dateiname der Sprachausgabe/Untertitel-Datenbank (.BIN) muss")
      << QStringLiteral("; OHNE Erweiterung angegeben werden. Die Angabe ist relativ zu DIR_OUTPUTUNITS.");
}

void addWorldHint(QStringList& l)
{
    l << QString() << QStringLiteral("; Wert: Startwelt") << QStringLiteral("; Format: <Dateipfad>")
      << QStringLiteral("; Hinweise: Der Dateiname der Startwelt (Neues Spiel) muss inklusive der Datei-")
      << QStringLiteral("; endung (.zen) angegeben werden. Die Pfadangabe erfolgt relativ zu DIR_WORLD.");
}

void addPlayerHint(QStringList& l)
{
    l << QString() << QStringLiteral("; Wert: Spieler") << QStringLiteral("; Format: <Instanz>")
      << QStringLiteral("; Hinweise: Der Name der Instanz, die für den Spielercharakter verwendet wird.");
}

// A section banner followed by two empty lines.
void addBanner(QStringList& l, const QString& middle)
{
    // `middle` is written as given, so callers pass it with its own leading ';'.
    l << RuleShort << QStringLiteral(";") << middle << QStringLiteral(";") << RuleShort << QString() << QString();
}

// CR and LF both count as breaks, so text with any platform's line endings is split and flattened
// alike.
bool isLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// A value as one line: each line break (CR LF as one) a blank.
QString oneLine(const QString& value)
{
    // A value without a break is returned as it is, with no copy made.
    if (std::none_of(value.cbegin(), value.cend(), isLineBreak))
        return value;
    QString line;
    line.reserve(value.size());
    // A CR directly before an LF is skipped and the LF gives the blank, while a lone CR or LF
    // gives one blank each: "a\r\nb\nc\rd" becomes "a b c d".
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (!isLineBreak(value[i]))
            line.append(value[i]);
        else if (!(value[i] == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n'))
            line.append(u' ');
    }
    return line;
}

}  // namespace

QString modIniFieldText(const ModIniFields& f, ModIniField field)
{
    // Only the nine text fields have a case; ForceSubtitles is not text, and None or any other
    // value gives empty.
    switch (field) {
    case ModIniField::Title: return f.Title;
    case ModIniField::Version: return f.Version;
    case ModIniField::Authors: return f.Authors;
    case ModIniField::Webpage: return f.Webpage;
    case ModIniField::Description: return f.Description;
    case ModIniField::Icon: return f.Icon;
    case ModIniField::VDF: return f.VDF;
    case ModIniField::World: return f.World;
    case ModIniField::Player: return f.Player;
    case ModIniField::None: break;
    }
    return {};
}

ModIniField modIniFieldWithBreak(const ModIniFields& f)
{
    // Walks the field values from 0 up to but not including None and returns the first whose text
    // holds a CR or LF, or None when no field does. generateModIni flattens such breaks, so this
    // names a field whose text would be changed.
    for (int i = 0; i < int(ModIniField::None); ++i) {
        const QString text = modIniFieldText(f, ModIniField(i));
        if (std::any_of(text.cbegin(), text.cend(), isLineBreak))
            return ModIniField(i);
    }
    return ModIniField::None;
}

QString shortModIniDescription()
{
    // A single-line RTF value: it begins with "{\rtf1", which the Description hint says makes the
    // value read as RTF.
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031\\par Text of description.}");
}

ModIniFields defaultModIniFields(const QString& website)
{
    // Example values for a new INI; only the web page comes from the caller, and subtitles are
    // forced.
    ModIniFields f;
    f.Title = QStringLiteral("Tavrunel CZ");
    f.Version = QStringLiteral("1.0.0.");
    f.Authors = QStringLiteral("Velmirath Mod Team");
    f.Webpage = website;
    f.Description = shortModIniDescription();
    f.Icon = QStringLiteral("GothicStarter.exe");
    f.VDF = QStringLiteral("MyMod.mod");
    f.World = QStringLiteral("MyWorld.ZEN");
    f.Player = QStringLiteral("PC_Hero");
    f.ForceSubtitles = true;
    return f;
}

QStringList generateModIni(const ModIniFields& fields, const QString& marker)
{
    // Works on a copy, so the caller's fields keep their breaks. Each value is written after its
    // key on one line, and a break left in it would start a new line. findModIniKey and
    // listModIniKeys would read that as a separate line, cutting the value short.
    ModIniFields f = fields;
    for (QString* value : {&f.Title, &f.Version, &f.Authors, &f.Webpage, &f.Description, &f.Icon, &f.VDF, &f.World,
                           &f.Player})
        *value = oneLine(*value);
    QStringList l;
    l.reserve(192);
    // The result is the file's lines without line endings, beginning with an empty line; `marker`
    // becomes a header comment line after "; ".
    l << QString() << RuleLong << QStringLiteral(";")
      << QStringLiteral("; Konfigurationsdatei um das originale \"Gothic II - Die Nacht Raben\" zu spielen")
      << QStringLiteral(";") << QStringLiteral("; ") + marker << QStringLiteral(";") << RuleLong << QString() << QString();

    addBanner(l, QStringLiteral("; Informationen (GothicStarter)"));
    l << QStringLiteral("[INFO]") << QString();
    l << QStringLiteral("Title=") + f.Title;
    // The same name hint follows Title, Version, Authors and Webpage.
    addNameHint(l);
    l << QString() << QStringLiteral("Version=") + f.Version;
    addNameHint(l);
    l << QString() << QStringLiteral("Authors=") + f.Authors;
    addNameHint(l);
    l << QString() << QStringLiteral("Webpage=") + f.Webpage;
    addNameHint(l);
    l << QString() << QStringLiteral("Description=") + f.Description;
    addDescriptionHint(l);
    l << QString() << QStringLiteral("Icon=") + f.Icon;
    addIconHint(l);
    l << QString() << QString();

    addBanner(l, QStringLiteral("; Volumes/Skripte (GothicStarter/Engine)"));
    l << QStringLiteral("[FILES]") << QString();
    l << QStringLiteral("VDF=") + f.VDF;
    addVdfHint(l);
    // These script, menu and effect paths are fixed and use backslashes; only VDF comes from the
    // fields in this section.
    l << QString() << QStringLiteral("Game=Content\\Gothic") << QStringLiteral("FightAI=Content\\Fight")
      << QStringLiteral("Menu=System\\Menu") << QStringLiteral("Camera=System\\Camera")
      << QStringLiteral("Music=System\\Music") << QStringLiteral("SoundEffects=System\\SFX")
      << QStringLiteral("ParticleEffects=System\\ParticleFX") << QStringLiteral("VisualEffects=System\\VisualFX");
    addScriptDatasHint(l);
    l << QString() << QStringLiteral("OutputUnits=OU");
    addOuHint(l);
    l << QString() << QString();

    addBanner(l, QStringLiteral("; Startwelt/Spieler (Engine)"));
    l << QStringLiteral("[SETTINGS]") << QString();
    l << QStringLiteral("World=") + f.World;
    addWorldHint(l);
    l << QString() << QStringLiteral("Player=") + f.Player;
    addPlayerHint(l);
    l << QString() << QString();

    addBanner(l, QStringLiteral(";  Einstellungen (Engine)"));
    l << QStringLiteral("[OPTIONS]") << QString();
    // The display options of [OPTIONS] are fixed; only force_Subtitles depends on the fields, and
    // force_Parameters is written empty.
    l << QStringLiteral("show_Info=0") << QStringLiteral("show_InfoX=800") << QStringLiteral("show_InfoY=7200") << QString()
      << QStringLiteral("; Mit show_Info=0 wird die Anzeige des Spieltitels in den Menüs deaktiviert.")
      << QStringLiteral("; Mittels show_InfoX und show_InfoY kann die Position angepasst werden.") << QString();
    l << QStringLiteral("show_Version=1") << QStringLiteral("show_VersionX=6500") << QStringLiteral("show_VersionY=7200")
      << QString() << QStringLiteral("; Mit show_Version=0 wird die Anzeige der Version in den Menüs deaktiviert.")
      << QStringLiteral("; Mittels show_VersionX und show_VersionY kann die Position angepasst werden.") << QString();
    l << QStringLiteral("show_Focus=1") << QStringLiteral("show_FocusItm=1") << QStringLiteral("show_FocusMob=1")
      << QStringLiteral("show_FocusNpc=1") << QStringLiteral("show_FocusBar=1") << QString()
      << QStringLiteral("; Mit show_Focus=0 kann die Anzeige des Spielerfokus deaktiviert werden.")
      << QStringLiteral("; Mit show_FocusXxx=0 lassen sich die Fokusbeschreibungen einzeln steuern:")
      << QStringLiteral("; Itm = Beschreibung von Gegenständen, Mob = Beschreibung von interaktiven")
      << QStringLiteral("; Gegenständen, Npc = Namen von Personen und Monstern, Bar = Lebensbalken.") << QString();
    l << (f.ForceSubtitles ? QStringLiteral("force_Subtitles=1") : QStringLiteral("force_Subtitles=0")) << QString()
      << QStringLiteral("; Mit force_Subtitles=1 kann die Anzeige der Untertitel erzwungen werden.") << QString();
    l << QStringLiteral("force_Parameters=") << QString()
      << QStringLiteral("; Mit force_Parameters werden zusätzliche Engine-Parameter angegeben.")
      << QStringLiteral("; (zum Beispiel \"-time:17:05\" damit ein neues Spiel um 17:05 beginnt)") << QString();
    // An empty [MOD] section ends the file.
    l << QStringLiteral("[MOD]") << QString();
    return l;
}

QString modIniFileName(const QString& title)
{
    // Each character that Windows forbids in a file name becomes '_', so "Mod: Part 2?" gives
    // "Mod_ Part 2_.ini". Every other character, blanks included, is kept, and an empty title
    // gives ".ini".
    QString name = title;
    for (QChar& c : name) {
        switch (c.unicode()) {
        case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
            c = u'_';
            break;
        default:
            break;
        }
    }
    return name + QStringLiteral(".ini");
}

ModIniKey findModIniKey(QStringView text, QStringView key)
{
    ModIniKey k;
    // An empty key never matches, so the result is not found.
    if (key.isEmpty())
        return k;
    // Each pass takes one line from `start` to the next CR or LF. Only blanks and tabs are skipped
    // before the key, and a line whose first other character is ';' is a comment. The line must
    // also be longer than the key, leaving room for '='.
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        qsizetype at = start;
        while (at < end && isBlank(text[at]))
            ++at;
        // The key is compared ignoring case, and blanks may stand between it and '='. A further
        // name character fails the '=' test, so the key VDF does not match "VDFX=...".
        if (at < end && text[at] != u';' && end - at > key.size()
            && text.mid(at, key.size()).compare(key, Qt::CaseInsensitive) == 0) {
            qsizetype eq = at + key.size();
            while (eq < end && isBlank(text[eq]))
                ++eq;
            // The first matching line anywhere in the text wins, whatever its section. The value
            // runs untrimmed to the line end: in "  Title = My Mod" with key "title", '=' is at 8,
            // valueAt is 9 and the value is " My Mod" with its leading blank. The offsets index
            // `text`, which is where withModIniValue splices.
            if (eq < end && text[eq] == u'=') {
                k.found = true;
                k.nameAt = at;
                k.valueAt = eq + 1;
                k.valueLength = end - k.valueAt;
                k.value = text.mid(k.valueAt, k.valueLength).toString();
                return k;
            }
        }
        start = end + 1;  // a CR LF pair gives one empty line between, which never matches
    }
    return k;
}

QString modIniValue(QStringView text, QStringView key)
{
    // A missing key and an empty value both give an empty string.
    return findModIniKey(text, key).value;
}

QString withModIniValue(const QString& text, QStringView key, const QString& value)
{
    const ModIniKey k = findModIniKey(text, key);
    // A missing key leaves the text unchanged, and no key line is added. Otherwise only the first
    // matching line's value is replaced, and `value` is inserted as given, without flattening.
    if (!k.found)
        return text;
    QString result = text;
    result.replace(k.valueAt, k.valueLength, value);
    return result;
}

QList<ModIniEntry> listModIniKeys(QStringView text)
{
    QList<ModIniEntry> entries;
    QString section;
    int lineNo = 0;
    qsizetype start = 0;
    // `<=` also visits the line after a final break. Text ending in a break therefore has one
    // more, empty line, and empty text is one empty line; neither adds an entry.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        const QStringView line = text.mid(start, end - start);
        const QStringView trimmed = line.trimmed();
        // A section line is read in its trimmed form: "[FILES]" gives FILES, and without ']' the
        // rest of the line is the name. Lines before any section belong to the empty section.
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            section = trimmed.mid(1, close < 0 ? trimmed.size() - 1 : close - 1).toString();
        } else if (!trimmed.startsWith(u';')) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq >= 0)
                entries.append({section, line.left(eq).trimmed().toString(), line.mid(eq + 1).toString(), lineNo});
        }
        if (end >= text.size())
            break;
        // CR LF, LF and CR each end one line.
        start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
        ++lineNo;
    }
    return entries;
}

QStringList modIniArchiveNames(const QString& vdfValue)
{
    QStringList names;
    // A value under five characters cannot hold a name of the shape x.mod, so it gives none.
    if (vdfValue.size() < 5)
        return names;
    // Splitting on single blanks and dropping empty parts accepts both the two-blank separator the
    // VDF hint asks for and single blanks; tabs do not separate. Only names ending ".mod" in any
    // case are kept, so "A.mod  B.MOD readme.txt" gives A.mod and B.MOD.
    for (const QString& name : vdfValue.split(u' ', Qt::SkipEmptyParts)) {
        if (name.endsWith(QStringLiteral(".mod"), Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

QString modIniBaseName(const QString& baseValue)
{
    QString name;
    // Every character up to the blank is dropped, inside the name too: " My Base.ini " gives
    // "MyBase.ini". A result that does not end ".ini" in any case gives empty.
    for (QChar c : baseValue) {
        if (c.unicode() > u' ')
            name.append(c);
    }
    return name.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive) ? name : QString();
}

}  // namespace vx
