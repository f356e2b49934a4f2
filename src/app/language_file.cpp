/*
 * Reads a language file into numbered lines and picks plural forms. load reads the text through
 * loadTextFile, splits it with splitLines and blanks free "~N" slots, and line then gives
 * bounds-checked access. lineOrEnglish falls back to English text. pluralFormIndex maps a count to
 * a form under a rule, pluralForm selects among "|"-separated forms, and countedLine reads both
 * the text and the rule line through one reader.
 */
#include "app/language_file.h"

#include "app/text_files.h"

namespace vx {

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // "a\r\nb\rc\n" gives "a", "b", "c". A final terminator adds no empty line, while "a\n\nb"
        // keeps the empty middle line so later numbering holds.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool LanguageFile::load(const QString& path, const QByteArray& ansiCodePage)
{
    const TextFileRead r = loadTextFile(path, ansiCodePage);
    if (!r.ok)
        return false;
    lines_ = splitLines(r.text);
    // Lines kept free for texts still to come hold "~" and their number; they read as empty.
    for (QString& l : lines_) {
        // "~12" is cleared, but "~" alone or "~1a" stays as text. The digits need not match the
        // line's own index here.
        if (l.size() > 1 && l.at(0) == u'~') {
            bool number = true;
            for (qsizetype i = 1; i < l.size() && number; ++i)
                number = l.at(i).isDigit();
            if (number)
                l.clear();
        }
    }
    return true;
}

QString lineOrEnglish(const QStringList& lines, int n, const QString& english)
{
    const QString text = lines.value(n);
    return text.isEmpty() || text == u'~' + QString::number(n) ? english : text;
}

QString LanguageFile::line(int index) const
{
    if (index < 0 || index >= lines_.size())
        return {};
    return lines_.at(index);
}

int pluralFormIndex(const QString& rule, qint64 count)
{
    // The sign is dropped, so -3 reads as 3. Under "x1;x2-x4": 21 gives 0, 11 gives 2, 22 gives 1,
    // and 112 gives 2 because 12 is a teen. Under "1;x2-x4", 21 gives 2.
    const qint64 n = count < 0 ? -count : count;
    const qint64 last = n % 10;
    const bool teen = n % 100 >= 12 && n % 100 <= 14;
    const bool endsInFew = last >= 2 && last <= 4 && !teen;
    const QString r = rule.trimmed();
    if (r == QLatin1String("0,1"))
        return n <= 1 ? 0 : 1;
    if (r == QLatin1String("1;2-4"))
        return n == 1 ? 0 : (n >= 2 && n <= 4 ? 1 : 2);
    if (r == QLatin1String("1;x2-x4"))
        return n == 1 ? 0 : (endsInFew ? 1 : 2);
    if (r == QLatin1String("x1;x2-x4"))
        return last == 1 && n % 100 != 11 ? 0 : (endsInFew ? 1 : 2);
    return n == 1 ? 0 : 1;
}

QString pluralForm(const QString& forms, qint64 count, const QString& rule)
{
    if (!forms.contains(u'|'))
        return forms;
    const QStringList all = forms.split(u'|');
    // The index is clamped to the last form given. "file|files" under a three-form rule with count
    // 5 asks for index 2 and gets "files".
    return all.at(qMin<qsizetype>(pluralFormIndex(rule, count), all.size() - 1));
}

QString countedLine(const std::function<QString(int)>& lang, int line, qint64 count)
{
    // The rule comes through the same reader as the text, so it follows whichever language that
    // reader serves.
    return pluralForm(lang(line), count, lang(LinePluralRule));
}

}  // namespace vx
