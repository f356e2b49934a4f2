/*
 * Turns a mod INI's one-line RTF description into editor lines and back, and builds the RTF
 * snippets that the description editor inserts. importRtfDescription and exportRtfDescription form
 * a pair: import cuts the value at "\par" tags and line breaks, and export joins the lines again
 * with "\par ". rtfToPlain gives a separate, rough reading of the same source for the starter
 * preview. rtfValueLength counts a value against the starter's limit. None of the functions keep
 * any state.
 */
#include "gamefiles/rtf_description.h"

namespace vx {

QStringList importRtfDescription(QStringView text)
{
    QStringList lines;
    QString line;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Scans one character at a time. A "\par" tag needs a fifth character after it (i + 4 < n), so
    // a "\par" that ends the text is copied as it stands. For example, "a\par b\par\par c" gives
    // "a", "b", "" and "c".
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\\' && i + 4 < n && text.mid(i + 1, 3).compare(u"par", Qt::CaseInsensitive) == 0
            && (text[i + 4] == u' ' || text[i + 4] == u'\\')) {
            lines.append(line);
            line.clear();
            // The blank after the tag is swallowed (5 characters), but a following backslash is
            // not (4), so it starts the next control word; "\par\b x" gives a line that begins
            // with "\b x".
            i += text[i + 4] == u' ' ? 5 : 4;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            // CR LF counts as one break, so a Windows line ending gives no empty line in between.
            i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
            continue;
        }
        line.append(c);
        ++i;
    }
    // A trailing break or tag therefore leaves no empty last line, and an empty text gives an
    // empty list.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString exportRtfDescription(const QStringList& lines)
{
    return lines.join(QStringLiteral("\\par "));
}

// Unlike the import, this always adds the last line: "" gives one empty line, and "a\n" gives "a"
// and "".
QStringList splitEditorLines(QStringView text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    lines.append(line);
    return lines;
}

int rtfValueLength(QStringView value)
{
    int n = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A character outside the basic plane is one character, not two.
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString rtfColourTable()
{
    return QStringLiteral("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}");
}

QString sampleRtfDescription(const QString& title, const QString& authors, const QString& website)
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031\\par \\fs40 \\scaps \\b ") + title
           + QStringLiteral(" \\b0 \\scaps0\\par \\par \\fs32 \\b \\i Gothic 2 Modification \\i0 \\b0\\par \\ql\\par "
                            "\\b Description: \\b0 Once upon a time ...\\par \\par \\b Credits: \\b0 ")
           + authors + QStringLiteral("\\par \\par \\b Web: \\b0 \\ul ") + website + QStringLiteral(" \\ul0}");
}

QString applyRtfCommand(RtfCommand command, const QString& selected, int fontSize)
{
    // Wraps the selection as an on/off pair, e.g. Bold on "x" gives "\b x \b0".
    const auto wrap = [&](const char* tag) -> QString {
        const QString t = QString::fromLatin1(tag);
        return u'\\' + t + u' ' + selected + QStringLiteral(" \\") + t + u'0';
    };
    // Puts only an opening control word before the selection, e.g. FontSize 24 on "x" gives "\fs24
    // x", with nothing to end it.
    const auto prefix = [&](const QString& word) -> QString { return u'\\' + word + u' ' + selected; };
    switch (command) {
    case RtfCommand::Bold: return wrap("b");
    case RtfCommand::Italic: return wrap("i");
    case RtfCommand::Underline: return wrap("ul");
    case RtfCommand::Caps: return wrap("caps");
    case RtfCommand::SmallCaps: return wrap("scaps");
    case RtfCommand::FontSize: return prefix(QStringLiteral("fs") + QString::number(fontSize));
    case RtfCommand::Left: return prefix(QStringLiteral("ql"));
    case RtfCommand::Center: return prefix(QStringLiteral("qc"));
    case RtfCommand::Right: return prefix(QStringLiteral("qr"));
    case RtfCommand::Justify: return prefix(QStringLiteral("qj"));
    case RtfCommand::Reset: return prefix(QStringLiteral("plain"));
    case RtfCommand::Black: return prefix(QStringLiteral("cf1"));
    case RtfCommand::Red: return prefix(QStringLiteral("cf2"));
    case RtfCommand::Green: return prefix(QStringLiteral("cf3"));
    case RtfCommand::Blue: return prefix(QStringLiteral("cf4"));
    }
    // Reached only for a value outside the enumerators; the selection comes back unchanged.
    return selected;
}

PlainDescription rtfToPlain(QStringView rtf)
{
    PlainDescription d;
    // Starts with one empty line, so the result always has at least one line, even for empty
    // input.
    d.lines.append(QString());
    bool inCommand = false;
    QString command;
    // Starts at 1 and stops before the last character, so the first and last characters (the outer
    // braces) are never read.
    for (qsizetype i = 1; i + 1 < rtf.size(); ++i) {
        const QChar c = rtf[i];
        // A blank or a backslash ends the control word being read; only "par" and "qc" in any case
        // act, and any other word, "fs40" for example, is dropped.
        if (c == u' ' || c == u'\\') {
            if (inCommand) {
                const QString word = command.toUpper();
                if (word == QLatin1String("PAR"))
                    d.lines.append(QString());
                else if (word == QLatin1String("QC"))
                    d.centred = true;
                command.clear();
            }
            if (c == u' ') {
                inCommand = false;
                // The blank that ends a control word is still added to the text, so "\b Hi" shows
                // as " Hi".
                d.lines.last().append(c);
            } else {
                inCommand = true;
            }
        } else if (inCommand) {
            // Digits and letters after a backslash both go into the word, so "\fs32" is read as
            // one word.
            command.append(c);
        } else {
            d.lines.last().append(c);
        }
    }
    return d;
}

}  // namespace vx
