#include "editor/definition_lookup.h"

#include <QRegularExpression>

namespace vx {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

QString BlankCommentsAndStrings(const QString& text)
{
    QString out = text;
    const qsizetype n = out.size();
    auto blank = [&out](qsizetype i) {
        if (out[i] != QLatin1Char('\n') && out[i] != QLatin1Char('\r'))
            out[i] = QLatin1Char(' ');
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < n && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
                blank(i++);
        } else if ((c == QLatin1Char('/') || c == QLatin1Char('(')) && next == QLatin1Char('*')) {
            const QChar closer = c == QLatin1Char('/') ? QLatin1Char('/') : QLatin1Char(')');
            blank(i++);
            blank(i++);
            while (i < n && !(text[i] == QLatin1Char('*') && i + 1 < n && text[i + 1] == closer))
                blank(i++);
            if (i < n) {
                blank(i++);
                blank(i++);
            }
        } else if (c == QLatin1Char('"')) {
            ++i;
            while (i < n && text[i] != QLatin1Char('"') && text[i] != QLatin1Char('\n'))
                blank(i++);
            if (i < n && text[i] == QLatin1Char('"'))
                ++i;
        } else {
            ++i;
        }
    }
    return out;
}

DeclarationHit FindDeclaration(const QString& text, const QString& name)
{
    DeclarationHit best;
    if (name.isEmpty())
        return best;
    const QString code = BlankCommentsAndStrings(text);
    const QString n = QRegularExpression::escape(name);
    const auto opts = QRegularExpression::CaseInsensitiveOption;
    // func <type> NAME (params)
    static const QString funcPat = QStringLiteral("\\b(func)\\s+(\\w+)\\s+(%1)(?!\\w)\\s*(\\([^)]*\\))?");
    // instance|prototype NAME (parent)
    static const QString instPat = QStringLiteral("\\b(instance|prototype)\\s+(%1)(?!\\w)\\s*(\\([^)]*\\))?");
    static const QString classPat = QStringLiteral("\\b(class)\\s+(%1)(?!\\w)");
    // const|var <type> NAME rest-of-declaration
    static const QString varPat = QStringLiteral("\\b(const|var)\\s+(\\w+)\\s+(%1)(?!\\w)([^;,)]*)");

    auto consider = [&](const QRegularExpressionMatch& m, const QString& first, const QString& second,
                        int nameGroup, const QString& fourth) {
        const int offset = int(m.capturedStart(nameGroup));
        if (best.Offset >= 0 && best.Offset <= offset)
            return;
        best.First = first;
        best.Second = second;
        best.Third = text.mid(offset, m.capturedLength(nameGroup));
        best.Fourth = fourth.simplified();
        best.Offset = offset;
    };

    QRegularExpressionMatch m = QRegularExpression(funcPat.arg(n), opts).match(code);
    if (m.hasMatch())
        consider(m, m.captured(1), m.captured(2), 3, text.mid(m.capturedStart(4), m.capturedLength(4)));
    m = QRegularExpression(instPat.arg(n), opts).match(code);
    if (m.hasMatch())
        consider(m, m.captured(1), QString(), 2, text.mid(m.capturedStart(3), m.capturedLength(3)));
    m = QRegularExpression(classPat.arg(n), opts).match(code);
    if (m.hasMatch())
        consider(m, m.captured(1), QString(), 2, QString());
    m = QRegularExpression(varPat.arg(n), opts).match(code);
    if (m.hasMatch())
        consider(m, m.captured(1), m.captured(2), 3, text.mid(m.capturedStart(4), m.capturedLength(4)));
    return best;
}

int FindWholeWordIgnoringCase(const QString& text, const QString& word, int from)
{
    if (word.isEmpty())
        return -1;
    qsizetype pos = text.indexOf(word, from, Qt::CaseInsensitive);
    while (pos >= 0) {
        const qsizetype end = pos + word.size();
        const bool freeLeft = pos == 0 || !isWordChar(text.at(pos - 1));
        const bool freeRight = end >= text.size() || !isWordChar(text.at(end));
        if (freeLeft && freeRight)
            return int(pos);
        pos = text.indexOf(word, pos + 1, Qt::CaseInsensitive);
    }
    return -1;
}

}  // namespace vx
