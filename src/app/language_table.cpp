/*
 * Holds the seven languages' fixed data and reads the assignment table. parseLanguageTable splits
 * each text line into five '|' columns: window, control, property, lines, and decoration or caret
 * value. It parses these with parseProperty and parseLines, checks the combination with checkRow,
 * and keeps either a row or a "line n: reason" error. builtInLanguageTable parses the compiled-in
 * resource once. computeLanguageTexts walks the rows in order, fetching and decorating lines and
 * remembering each control's last text for later copy rows.
 */
#include "app/language_table.h"

#include "app/app_paths.h"
#include "app/language_file.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "platform/file_io.h"
#include "platform/system_code_page.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <array>

// This function is kept outside namespace vx because Q_INIT_RESOURCE must be invoked from the
// global namespace.
static void initLanguageTableResource()
{
    Q_INIT_RESOURCE(language_table);
}

namespace vx {

namespace {

constexpr std::array<LanguageInfo, LanguageCount> kLanguages{{
    {0, "lng_eng.dat", "SpeedButton2", "MenuItem60", 1},
    {1, "lng_deu.dat", "SpeedButton3", "MenuItem99", 2},
    {2, "lng_cze.dat", "SpeedButton1", "MenuItem100", 3},
    {3, "lng_svk.dat", "SpeedButton4", "MenuItem127", 4},
    {4, "lng_rus.dat", "SpeedButton6", "MenuItem129", 6},
    {5, "lng_pol.dat", "SpeedButton7", "MenuItem128", 5},
    {6, "lng_fra.dat", "SpeedButton5", "MenuItem130", 7},
}};

QString propertyName(LangProperty p)
{
    switch (p) {
    case LangProperty::Caption: return QStringLiteral("Caption");
    case LangProperty::Title: return QStringLiteral("Title");
    case LangProperty::Hint: return QStringLiteral("Hint");
    case LangProperty::EditLabel: return QStringLiteral("EditLabel");
    case LangProperty::Items: return QStringLiteral("Items");
    case LangProperty::Text: return QStringLiteral("Text");
    case LangProperty::LinesClear: return QStringLiteral("LinesClear");
    case LangProperty::LinesAdd: return QStringLiteral("LinesAdd");
    case LangProperty::SelStart: return QStringLiteral("SelStart");
    case LangProperty::SelLength: return QStringLiteral("SelLength");
    }
    // This is reached only for a value outside the enum; it gives an empty name that matches no
    // table text.
    return {};
}

bool parseProperty(const QString& text, LanguageRow& row)
{
    // "Items[3]" sets Items with firstItem 3. A bare "Items" is not in the list below, so it is
    // rejected. All names compare case-sensitively.
    static const QRegularExpression items(QStringLiteral("^Items\\[(\\d+)\\]$"));
    const QRegularExpressionMatch m = items.match(text);
    if (m.hasMatch()) {
        row.property = LangProperty::Items;
        row.firstItem = m.captured(1).toInt();
        return true;
    }
    for (LangProperty p : {LangProperty::Caption, LangProperty::Title, LangProperty::Hint, LangProperty::EditLabel,
                           LangProperty::Text, LangProperty::LinesClear, LangProperty::LinesAdd,
                           LangProperty::SelStart, LangProperty::SelLength}) {
        if (text == propertyName(p)) {
            row.property = p;
            return true;
        }
    }
    return false;
}

bool parseLineNumber(const QString& text, int& n)
{
    bool ok = false;
    n = text.toInt(&ok);
    // toInt alone would accept "+5" and "-1"; both are refused here, so only plain non-negative
    // numbers pass.
    return ok && n >= 0 && !text.startsWith(QLatin1Char('+'));
}

// Reads the lines column; an empty string on success, else the reason.
QString parseLines(const QString& text, LanguageRow& row)
{
    if (text == QLatin1String("-"))
        return {};
    if (text.startsWith(QLatin1String("copy:"))) {
        row.copyOf = text.mid(5);
        return row.copyOf.isEmpty() ? QStringLiteral("copy without a control") : QString();
    }
    const qsizetype dots = text.indexOf(QLatin1String(".."));
    if (dots >= 0) {
        int first = 0;
        int last = 0;
        if (!parseLineNumber(text.left(dots), first) || !parseLineNumber(text.mid(dots + 2), last) || last < first)
            return QStringLiteral("bad run of lines");
        if (last >= LanguageFileLineCount)
            return QStringLiteral("a run past the end of the language files");
        row.run = true;
        for (int n = first; n <= last; ++n)
            row.lines.append(n);
        return {};
    }
    for (const QString& part : text.split(QLatin1Char(','))) {
        int n = 0;
        if (!parseLineNumber(part, n))
            return QStringLiteral("bad line number");
        row.lines.append(n);
    }
    return {};
}

QString checkRow(const LanguageRow& row)
{
    // The rules run in order and the first failure is returned. Title rows must lack a control and
    // every other row needs one. Two joined lines need "%2": "Form1|Label1|Caption|3,4|%1 (%2)"
    // passes, but the same row with decoration "%1" fails.
    const bool hasLines = !row.lines.isEmpty();
    switch (row.property) {
    case LangProperty::Title:
        if (!row.control.isEmpty())
            return QStringLiteral("a title belongs to the window, not a control");
        break;
    case LangProperty::LinesClear:
        if (hasLines || !row.copyOf.isEmpty())
            return QStringLiteral("a clear takes no line");
        break;
    case LangProperty::SelStart:
    case LangProperty::SelLength:
        if (hasLines || !row.copyOf.isEmpty())
            return QStringLiteral("a caret setting takes no line");
        break;
    default:
        break;
    }
    if (row.property != LangProperty::Title && row.control.isEmpty())
        return QStringLiteral("no control");
    if (row.run && row.property != LangProperty::Items)
        return QStringLiteral("a run of lines fills combo-box items only");
    const bool needsText = row.property != LangProperty::LinesClear && row.property != LangProperty::SelStart &&
                           row.property != LangProperty::SelLength;
    if (needsText && !hasLines && row.copyOf.isEmpty())
        return QStringLiteral("no line");
    if (row.lines.size() > 2 && !row.run)
        return QStringLiteral("at most two lines are joined");
    if (row.lines.size() == 2 && !row.decoration.contains(QLatin1String("%2")))
        return QStringLiteral("two lines need a pattern with %2");
    return {};
}

}  // namespace

// normalizedLanguage keeps the subscript within 0..6.
const LanguageInfo& languageInfo(int language)
{
    return kLanguages[normalizedLanguage(language)];
}

QString languageFileName(int language)
{
    return QString::fromLatin1(languageInfo(language).fileName);
}

QStringList interfaceLanguageLines(const QString& programFolder)
{
    const QString data = programFolder + FolderData;
    int language = 0;
    if (const ReadResult settings = readWholeFile(data + FileNameSetts); settings.ok) {
        const SettingsFileRead r = readSettingsLines(settingsFileLines(settings.bytes));
        if (r.outcome == SettingsFileRead::Outcome::Read)
            language = normalizedLanguage(r.settings.Language);
    }
    // A translator's file that is not UTF-8 is read in the code page of its language.
    LanguageFile file;
    // The settings language is tried first, then English. When both loads fail, the file has no
    // lines and an empty list results. Each attempt passes that language's own ANSI code page.
    for (int l : {language, 0}) {
        if (file.load(data + languageFileName(l), codePagesOfLocale(QString::fromLatin1(languageIsoCode(l))).ansi))
            break;
    }
    QStringList lines;
    for (int i = 0; i < file.lineCount(); ++i)
        lines.append(file.line(i));
    return lines;
}

QString LanguageRow::describe() const
{
    QString s = window + QLatin1Char('.');
    // A control row reads like "Form1.Combo1.Items[2]", and a title row reads "Form1.(title)".
    s += control.isEmpty() ? QStringLiteral("(title)") : control + QLatin1Char('.') + propertyName(property);
    if (property == LangProperty::Items)
        s += QStringLiteral("[%1]").arg(firstItem);
    return s;
}

int LanguageRow::lineFetches() const
{
    return run ? 1 : int(lines.size());
}

LanguageTable parseLanguageTable(const QString& text)
{
    LanguageTable table;
    // The text is split on '\n' and each trailing '\r' is stripped, so CR LF files parse too.
    // Errors carry 1-based file line numbers. Exactly five columns are required, so a decoration
    // cannot itself contain '|'.
    const QStringList fileLines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < fileLines.size(); ++i) {
        QString l = fileLines.at(i);
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (l.trimmed().isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const auto fail = [&](const QString& why) {
            table.errors.append(QStringLiteral("line %1: %2").arg(i + 1).arg(why));
        };
        const QStringList cols = l.split(QLatin1Char('|'));
        if (cols.size() != 5) {
            fail(QStringLiteral("five columns expected"));
            continue;
        }
        LanguageRow row;
        row.fileLine = i + 1;
        row.window = cols.at(0);
        // A "-" in the control column stands for the window itself.
        row.control = cols.at(1) == QLatin1String("-") ? QString() : cols.at(1);
        if (row.window.isEmpty()) {
            fail(QStringLiteral("no window"));
            continue;
        }
        if (!parseProperty(cols.at(2), row)) {
            fail(QStringLiteral("unknown property ") + cols.at(2));
            continue;
        }
        const QString linesError = parseLines(cols.at(3), row);
        if (!linesError.isEmpty()) {
            fail(linesError);
            continue;
        }
        // Caret rows read column five as an integer value, while every other row keeps it as the
        // decoration text.
        if (row.property == LangProperty::SelStart || row.property == LangProperty::SelLength) {
            bool ok = false;
            row.value = cols.at(4).toInt(&ok);
            if (!ok) {
                fail(QStringLiteral("a caret setting needs a number"));
                continue;
            }
        } else {
            row.decoration = cols.at(4);
        }
        const QString why = checkRow(row);
        if (!why.isEmpty()) {
            fail(why);
            continue;
        }
        table.rows.append(row);
    }
    return table;
}

const LanguageTable& builtInLanguageTable()
{
    // As a function-local static, the resource is read and parsed only on the first call. A
    // resource that cannot be opened leaves a table with that error and no rows.
    static const LanguageTable table = [] {
        initLanguageTableResource();
        QFile f(QStringLiteral(":/vx/language_table.txt"));
        LanguageTable t;
        if (!f.open(QIODevice::ReadOnly)) {
            t.errors.append(QStringLiteral("the built-in table cannot be read"));
            return t;
        }
        return parseLanguageTable(QString::fromUtf8(f.readAll()));
    }();
    return table;
}

QString decorateLanguageText(const QString& decoration, const QStringList& fetched)
{
    // An empty decoration returns the first line unchanged. A pattern replaces "%" plus one digit
    // by that fetched line: "%1 - %2" with "Open" and "File" gives "Open - File". "%3" with two
    // lines inserts nothing, and "%" without a digit is copied.
    const QString first = fetched.value(0);
    if (decoration.isEmpty())
        return first;
    if (decoration == QLatin1String("UpperCase"))
        return first.toUpper();
    if (decoration == QLatin1String("LowerCase"))
        return first.toLower();
    // Substitute in one pass, so that a line holding "%2" or "{...}" stays as it is.
    QString out;
    for (qsizetype i = 0; i < decoration.size(); ++i) {
        const QChar c = decoration.at(i);
        if (c == QLatin1Char('%') && i + 1 < decoration.size() && decoration.at(i + 1).isDigit()) {
            out += fetched.value(decoration.at(i + 1).digitValue() - 1);
            ++i;
            continue;
        }
        if (c == QLatin1Char('{')) {
            // Only the two known names inside braces are replaced; any other "{...}" or an
            // unclosed '{' is copied character by character.
            const qsizetype close = decoration.indexOf(QLatin1Char('}'), i);
            if (close > i) {
                const QString name = decoration.mid(i + 1, close - i - 1);
                if (name == QLatin1String("GothicFPSLimit")) {
                    out += QString::number(GothicFPSLimit);
                    i = close;
                    continue;
                }
                if (name == QLatin1String("PathGothic2Default")) {
                    out += PathGothic2Default;
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

QList<QStringList> computeLanguageTexts(const LanguageTable& table, const LineSource& line)
{
    QList<QStringList> result;
    result.reserve(table.rows.size());
    // The last text each control received, per window and property.
    QHash<QString, QString> received;
    const auto key = [](const QString& window, const QString& control, LangProperty p) {
        return QStringLiteral("%1.%2.%3").arg(window, control).arg(int(p));
    };
    for (const LanguageRow& row : table.rows) {
        QStringList texts;
        if (!row.copyOf.isEmpty()) {
            texts.append(received.value(key(row.window, row.copyOf, row.property)));
        } else if (row.run) {
            for (int n : row.lines)
                texts.append(line(n));
        } else if (!row.lines.isEmpty()) {
            QStringList fetched;
            for (int n : row.lines)
                fetched.append(line(n));
            texts.append(decorateLanguageText(row.decoration, fetched));
        }
        // Only single-text rows are recorded, and LinesAdd is excluded so an added memo line never
        // becomes that control's text. Copy rows record under their own control, so a later row
        // can copy a copy.
        if (texts.size() == 1 && row.property != LangProperty::LinesAdd)
            received.insert(key(row.window, row.control, row.property), texts.first());
        result.append(texts);
    }
    return result;
}

}  // namespace vx
