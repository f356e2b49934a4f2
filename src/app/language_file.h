#pragma once
// A loaded language file: one text per line, lines numbered from 0.

#include <QByteArray>
#include <QString>
#include <QStringList>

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

}  // namespace vx
