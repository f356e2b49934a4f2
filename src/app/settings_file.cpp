#include "app/settings_file.h"

#include "app/language_file.h"
#include "platform/text_codec.h"

#include <array>
#include <functional>
#include <variant>

namespace vx {

namespace {

// How the value of one line is stored.
using IntRef = std::function<qint32&(TSettings&)>;
using BoolRef = std::function<bool&(TSettings&)>;
using StrRef = std::function<QString&(TSettings&)>;
// A struct rather than an alias, so it stays its own variant alternative whatever type TColor is.
struct ColourRef {
    std::function<TColor&(TSettings&)> ref;
};
// Its function type equals StrRef's, so only this wrapper keeps the two apart in the variant and
// in readField's type tests.
struct NonEmptyStrRef {  // a string whose empty line keeps the default
    std::function<QString&(TSettings&)> ref;
};
using FieldRef = std::variant<IntRef, BoolRef, StrRef, ColourRef, NonEmptyStrRef>;

// Each macro wraps a lambda returning a reference to the member path f, e.g.
// VX_BOOL(Panels.Toolbar1) yields s.Panels.Toolbar1; one accessor serves both reading and writing.
#define VX_INT(f) FieldRef(IntRef([](TSettings& s) -> qint32& { return s.f; }))
#define VX_BOOL(f) FieldRef(BoolRef([](TSettings& s) -> bool& { return s.f; }))
#define VX_STR(f) FieldRef(StrRef([](TSettings& s) -> QString& { return s.f; }))
#define VX_COLOUR(f) FieldRef(ColourRef{[](TSettings& s) -> TColor& { return s.f; }})
#define VX_FONT(f) FieldRef(NonEmptyStrRef{[](TSettings& s) -> QString& { return s.f; }})

// Lines 4 to 94 in file order (lines 1-3 are the version).
const std::vector<FieldRef>& fieldLines()
{
    static const std::vector<FieldRef> fields{
        VX_INT(Language),                          // 4
        VX_BOOL(SettingsSaved),                    // 5
        VX_BOOL(OpenLastTabsOnStart),              // 6
        VX_BOOL(Panels.MainToolbar),               // 7
        VX_BOOL(Panels.Toolbar1),                  // 8
        VX_BOOL(Panels.DialogPanel),               // 9
        VX_BOOL(Panels.TreeViewPanel),             // 10
        VX_BOOL(Panels.DialogOnRight),             // 11
        VX_INT(Panels.TreeViewWidth),              // 12
        VX_BOOL(Panels.LowerLine1),                // 13
        VX_BOOL(Panels.LowerLine2),                // 14
        VX_BOOL(ReopenActive),                     // 15
        VX_BOOL(ContributeOnStart),                // 16
        VX_BOOL(StartMaximilized),                 // 17
        VX_STR(PathGothic),                        // 18
        VX_BOOL(Panels.FolderViewPanel),           // 19
        VX_INT(Panels.FolderViewWidth),            // 20
        VX_BOOL(FolderViewSettings.LookForAnyFile),     // 21
        VX_BOOL(FolderViewSettings.LookForDFiles),      // 22
        VX_BOOL(FolderViewSettings.LookForSrcFiles),    // 23
        VX_BOOL(FolderViewSettings.LookForIniFiles),    // 24
        VX_BOOL(FolderViewSettings.OnlyScriptsFolder),  // 25
        VX_BOOL(Panels.TreeViewOnRight),           // 26
        VX_BOOL(Panels.FolderViewOnRight),         // 27
        VX_BOOL(Music.LoopOne),                    // 28
        VX_BOOL(Music.StartMusicEnabled),          // 29
        VX_BOOL(Music.NormalMusicEnabled),         // 30
        VX_BOOL(Music.PlayAmbient),                // 31
        VX_BOOL(Gothic.NoSound),                   // 32
        VX_BOOL(Gothic.NoMusic),                   // 33
        VX_BOOL(Gothic.Reparse),                   // 34
        VX_BOOL(Gothic.Spacer),                    // 35
        VX_BOOL(Gothic.Window),                    // 36
        VX_INT(Gothic.ZSpy),                       // 37
        VX_BOOL(Gothic.ConvertTextures),           // 38
        VX_BOOL(Gothic.ConvertData),               // 39
        VX_BOOL(Gothic.ConvertAll),                // 40
        VX_BOOL(Gothic.VDFSPhysFirst),             // 41
        VX_STR(PathGothic1),                       // 42
        VX_STR(PathGothic2),                       // 43
        VX_BOOL(UseGothic2),                       // 44
        VX_BOOL(SearchForUpdates),                 // 45
        VX_BOOL(EncodingSaveFileIfChanged),        // 46
        VX_COLOUR(ColorBackground),                // 47
        VX_COLOUR(ColorText),                      // 48
        VX_FONT(FontName),                         // 49
        VX_INT(FontSize),                          // 50
        VX_COLOUR(Hight.Comments),                 // 51
        VX_COLOUR(Hight.Constants),                // 52
        VX_COLOUR(Hight.Keywords),                 // 53
        VX_COLOUR(Hight.Numbers),                  // 54
        VX_COLOUR(Hight.Objects),                  // 55
        VX_COLOUR(Hight.Strings),                  // 56
        VX_COLOUR(Hight.Symbols),                  // 57
        VX_BOOL(Panels.RightToolbar),              // 58
        VX_BOOL(StayOnTop.ExportForSpeakers),      // 59
        VX_BOOL(StayOnTop.IniCreator),             // 60
        VX_BOOL(StayOnTop.EditorSettings),         // 61
        VX_BOOL(StayOnTop.OUUpdater),              // 62
        VX_BOOL(StayOnTop.OUImExporter),           // 63
        VX_BOOL(StayOnTop.CreateNPCs),             // 64
        VX_BOOL(StayOnTop.Campsite),               // 65
        VX_BOOL(StayOnTop.TextImExporter),         // 66
        VX_BOOL(StayOnTop.ProjectOp),              // 67
        VX_BOOL(StayOnTop.SearchReplace),          // 68
        VX_BOOL(StayOnTop.BasicScriptsCreator),    // 69
        VX_BOOL(StayOnTop.ZenFilesUpdater),        // 70
        VX_BOOL(StayOnTop.NPCAppearanceUpdater),   // 71
        VX_BOOL(StayOnTop.ZenRepairer),            // 72
        VX_BOOL(StayOnTop.ASyntaxCheck),           // 73
        VX_BOOL(StayOnTop.TexturesConverter),      // 74
        VX_BOOL(StayOnTop.GothicMusicPlayer),      // 75
        VX_BOOL(YouAreUserOnly),                   // 76
        VX_BOOL(ShowUserPanel),                    // 77
        VX_BOOL(StayOnTop.UserPanel),              // 78
        VX_BOOL(TextsGoingToTheRight),             // 79
        VX_BOOL(StayOnTop.GStarter),               // 80
        VX_BOOL(MovingTextsStopped),               // 81
        VX_BOOL(SpellCheck.Activated),             // 82
        VX_INT(SpellCheck.Language),               // 83
        VX_BOOL(SpellCheck.SetNonedFilesFullCheck),  // 84
        VX_BOOL(SpellCheck.SetBodyOfFilesCheck),     // 85
        VX_BOOL(SpellCheck.SetStringsCheck),         // 86
        VX_BOOL(SpellCheck.SetShortCommentsCheck),   // 87
        VX_BOOL(SpellCheck.SetLongCommentsCheck),    // 88
        VX_BOOL(SpellCheck.Set50LinesOnlyCheck),     // 89
        VX_BOOL(SpellCheck.SetFullFileWhileAuto),    // 90 (stored before SetSuperGlow)
        VX_BOOL(SpellCheck.SetSuperGlow),            // 91
        VX_BOOL(StayOnTop.VVDFS),                  // 92
        VX_BOOL(StayOnTop.Plugins),                // 93
        VX_BOOL(Gothic.FPSLimit),                  // 94
    };
    return fields;
}

#undef VX_INT
#undef VX_BOOL
#undef VX_STR
#undef VX_COLOUR
#undef VX_FONT

constexpr int kFirstFieldLine = 4;

// A line that holds a line break would move every later field; strings are written on one line.
QString oneLine(const QString& s)
{
    // CR LF is replaced first so that it becomes one blank, e.g. a, CR LF, b gives "a b" rather
    // than two blanks; lone CR and LF follow.
    QString t = s;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// Reads one line into its field; false when the line holds no valid value.
bool readField(const FieldRef& field, const QString& line, TSettings& s)
{
    // A field is assigned only after its line has parsed, so a failed line leaves the default from
    // SettingsFileRead in place. Strings and font names accept any line and never fail.
    return std::visit(
        [&](const auto& ref) -> bool {
            using T = std::decay_t<decltype(ref)>;
            if constexpr (std::is_same_v<T, IntRef>) {
                const auto v = parseSettingsInt(line);
                if (!v)
                    return false;
                ref(s) = *v;
            } else if constexpr (std::is_same_v<T, BoolRef>) {
                const auto v = parseSettingsInt(line);
                if (!v)
                    return false;
                // Any integer is valid but only 1 is true, so "2" reads as false without being
                // malformed, while "yes" is malformed.
                ref(s) = *v == 1;
            } else if constexpr (std::is_same_v<T, StrRef>) {
                ref(s) = line;
            } else if constexpr (std::is_same_v<T, ColourRef>) {
                if (line.isEmpty())
                    return true;  // an empty colour line keeps the default
                const auto c = StringToColor(line);
                if (!c)
                    return false;
                ref.ref(s) = *c;
            } else {
                // Font names: an empty line keeps the default, and any other line is taken as it
                // is.
                if (!line.isEmpty())
                    ref.ref(s) = line;
            }
            return true;
        },
        field);
}

// Formats each kind the way readField parses it: integers in decimal, flags as 1 or 0, strings and
// font names through oneLine, colours through ColorToString. An empty FontName is written as an
// empty line and reads back as the default name.
QString writeField(const FieldRef& field, const TSettings& settings)
{
    TSettings& s = const_cast<TSettings&>(settings);  // the references are only read here
    return std::visit(
        [&](const auto& ref) -> QString {
            using T = std::decay_t<decltype(ref)>;
            if constexpr (std::is_same_v<T, IntRef>)
                return QString::number(ref(s));
            else if constexpr (std::is_same_v<T, BoolRef>)
                return ref(s) ? QStringLiteral("1") : QStringLiteral("0");
            else if constexpr (std::is_same_v<T, StrRef>)
                return oneLine(ref(s));
            else if constexpr (std::is_same_v<T, ColourRef>)
                return ColorToString(ref.ref(s));
            else
                return oneLine(ref.ref(s));
        },
        field);
}

}  // namespace

std::optional<qint32> parseSettingsInt(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Surrounding blanks are already trimmed. Every character must be a digit, except one leading
    // sign with digits after it: "-5" and " 12 " pass, while "+", "5-", "1 2" and "1.0" do not.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')) && t.size() > 1;
        if (!digit && !sign)
            return std::nullopt;
    }
    bool ok = false;
    // This still fails on a number beyond the int range, e.g. "99999999999", which then counts as
    // malformed.
    const int v = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return qint32(v);
}

SettingsFileRead readSettingsLines(const QStringList& lines)
{
    SettingsFileRead r;
    const int count = int(lines.size());
    // No lines keep Outcome::Empty with a default record and version 0.0.0.
    if (count == 0)
        return r;

    // A line past the end of the file leaves its part 0 and is not reported; a non-numeric line is
    // reported by its number.
    auto readVersionPart = [&](int lineNo, qint32& part) {
        if (lineNo > count)
            return;
        if (const auto v = parseSettingsInt(lines.at(lineNo - 1)))
            part = *v;
        else
            r.malformedLines.append(lineNo);
    };
    readVersionPart(1, r.lastVersion.Version);
    readVersionPart(2, r.lastVersion.SubVersion);
    // Only a version that was read as numbers can be too old; a damaged version line costs
    // the file nothing, its other lines are read by their position.
    const bool versionRead = count >= 2 && r.malformedLines.isEmpty();
    if (versionRead && IsGreaterVersion(OldestReadableSettings, r.lastVersion)) {
        r.outcome = SettingsFileRead::Outcome::TooOld;
        r.malformedLines.clear();
        return r;
    }
    r.outcome = SettingsFileRead::Outcome::Read;
    readVersionPart(3, r.lastVersion.SubSubVersion);

    const auto& fields = fieldLines();
    for (int i = 0; i < int(fields.size()); ++i) {
        const int lineNo = kFirstFieldLine + i;
        // Lines missing at the end keep their defaults; lines past 94 are never looked at.
        if (lineNo > count)
            break;
        if (!readField(fields[i], lines.at(lineNo - 1), r.settings))
            r.malformedLines.append(lineNo);
    }
    // The Windows defaults that a file of this system may hold (earlier runs stored them) name
    // no folder here: they read as this system's defaults, the same folders on Wine's C: drive.
    for (QString* path : {&r.settings.PathGothic, &r.settings.PathGothic1, &r.settings.PathGothic2}) {
        // On Windows both sides are the same strings, so nothing changes there.
        if (*path == WindowsPathGothic1)
            *path = PathGothic1Default;
        else if (*path == WindowsPathGothic2)
            *path = PathGothic2Default;
    }
    if (count < SettingsFileLineCount) {
        r.incomplete = true;
        r.settings.ContributeOnStart = true;
    }
    return r;
}

QStringList writeSettingsLines(const TSettings& settings, const TVersion& running)
{
    QStringList lines;
    lines.reserve(SettingsFileLineCount);
    // The version lines come from the running program, not from the version the file was read
    // with, so every save stamps the file anew.
    lines << QString::number(running.Version) << QString::number(running.SubVersion)
          << QString::number(running.SubSubVersion);
    for (const FieldRef& f : fieldLines())
        lines.append(writeField(f, settings));
    return lines;
}

QByteArray settingsFileBytes(const TSettings& settings, const TVersion& running)
{
    QByteArray bytes;
    // CR LF follows the last line too; toUtf8 adds no byte-order mark.
    for (const QString& line : writeSettingsLines(settings, running)) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

QStringList settingsFileLines(const QByteArray& bytes)
{
    // Written as UTF-8; a copy that an editor saved again as UTF-16, or a legacy build
    // in its code page, still reads.
    return splitLines(decodeText(bytes, QByteArrayLiteral("windows-1252")).text);
}

TVersion readLibraryVersionLines(const QStringList& lines)
{
    TVersion v;
    qint32* parts[3] = {&v.Version, &v.SubVersion, &v.SubSubVersion};
    // Lines after the third are ignored, and a malformed line is not reported: "4", "x", "2" give
    // 4.0.2.
    for (int i = 0; i < 3 && i < lines.size(); ++i) {
        if (const auto n = parseSettingsInt(lines.at(i)))
            *parts[i] = *n;
    }
    return v;
}

}  // namespace vx
