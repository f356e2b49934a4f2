#pragma once
// A loaded language file: one text per line, lines numbered from 0.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx {

class LanguageFile {
public:
    // Reads the file (any byte-order mark or encoding; text that is not UTF-8 is taken in
    // `ansiCodePage`, the legacy code page of the file's language). Returns false and keeps
    // the previous lines when it cannot be read.
    bool load(const QString& path, const QByteArray& ansiCodePage = QByteArrayLiteral("windows-1252"));
    void setLines(QStringList lines) { lines_ = std::move(lines); }

    // The text of line `index`; a line past the end (or a negative index) gives "".
    QString line(int index) const;
    int lineCount() const { return int(lines_.size()); }

private:
    QStringList lines_;
};

// Splits text into lines at CR LF, LF or CR.
QStringList splitLines(const QString& text);

// Line `n` of a language's lines as a window holds them, or `english` where the line is
// missing, empty or still a free slot ("~N").
QString lineOrEnglish(const QStringList& lines, int n, const QString& english);

// Counted words. A line that stands beside a count holds the forms its words take for each
// count, separated by "|" ("file|files", "файл|файла|файлов"); a line without "|" reads the
// same for every count, and a missing form is taken as the last one given. Which form a count
// takes is the language's own rule, written in its file at line LinePluralRule:
//   "1"         the first form for 1, the second for every other count (English, German)
//   "0,1"       the first form for 0 and 1, the second for the others (French)
//   "1;2-4"     the first for 1, the second for 2 to 4, the third for the others (Czech, Slovak)
//   "1;x2-x4"   the first for 1, the second for counts ending in 2 to 4 but not in 12 to 14,
//               the third for the others (Polish)
//   "x1;x2-x4"  the first for counts ending in 1 but not in 11, the second for counts ending
//               in 2 to 4 but not in 12 to 14, the third for the others (Russian)
// Any other rule reads as "1".
constexpr int LinePluralRule = 1300;

// The index of the form that `count` takes under `rule` (0 for the first form).
int pluralFormIndex(const QString& rule, qint64 count);
// The form of `forms` that `count` takes under `rule`.
QString pluralForm(const QString& forms, qint64 count, const QString& rule);
// Line `line` of the language that `lang` reads, in the form for `count`.
QString countedLine(const std::function<QString(int)>& lang, int line, qint64 count);

}  // namespace vx
