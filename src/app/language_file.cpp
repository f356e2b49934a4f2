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

QString LanguageFile::line(int index) const
{
    if (index < 0 || index >= lines_.size())
        return {};
    return lines_.at(index);
}

}  // namespace vx
