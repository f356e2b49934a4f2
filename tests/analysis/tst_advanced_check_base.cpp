// The Advanced Syntax Check over a whole game's script folder: the generated script base
// with faults planted in some of its files, in the encodings and line ends a game's scripts
// come in. Every line of the result list and the file and line it opens are compared with
// the list recorded in tests/data/advanced-check/, so that work on the speed of the run
// cannot change a single finding unnoticed.

#include "analysis/advanced_check.h"

#include "support/generated_scripts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace vx;

namespace {

QString fakeLang(int n)
{
    return QStringLiteral("L%1").arg(n);
}

const QString dialogueFolder = QStringLiteral("Content/Story/Dialoge/");

// The output-unit names of a generated dialogue file, in text order.
QStringList outputNames(const QString& text)
{
    static const QRegularExpression call(QStringLiteral("AI_Output \\([a-z]+, [a-z]+, \"([^\"]+)\"\\); //"));
    QStringList names;
    for (auto it = call.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// `text` with the `n`-th occurrence (from 0) of `what` replaced; unchanged when there is none.
QString replaceNth(QString text, const QString& what, int n, const QString& with)
{
    qsizetype at = -1;
    for (int k = 0; k <= n; ++k) {
        at = text.indexOf(what, at + 1);
        if (at < 0)
            return text;
    }
    return text.replace(at, what.size(), with);
}

// One fault (or one form) per kind, planted in every seventh file, the kinds in turn; the
// other files stay as generated and lie on disk as the base has them (CR LF line ends, the ANSI
// code page or UTF-8 with a mark). `text` has LF line ends.
QByteArray plantedFile(int index, QString text, const QStringList& earlierNames)
{
    const QStringList names = outputNames(text);
    QByteArray bytes;
    switch (index % 7 == 0 ? index / 7 % 20 : 0) {
    case 1:  // a block ends without ";" (the third block: every file has one)
        text = replaceNth(text, QStringLiteral("};\n"), 2, QStringLiteral("}\n"));
        break;
    case 2:  // an output line without its comment
        text = replaceNth(text, QStringLiteral("); //"), 2, QStringLiteral(");\n//"));
        break;
    case 3:  // a name of an earlier file, once with its text there and once with another
        if (!earlierNames.isEmpty())
            text += QStringLiteral("FUNC VOID Reuse_%1()\n{\n\tAI_Output (self, other, \"%2\"); //Another text\n};\n")
                        .arg(index)
                        .arg(earlierNames.at(index % earlierNames.size()));
        break;
    case 4:  // a name of this file again: the same text in other letters passes, another text not
        if (names.size() > 2)
            text += QStringLiteral("FUNC VOID Again_%1()\n{\n\tAI_Output (self, other, \"%2\"); //Same\n"
                                   "\tAI_Output (self, other, \"%3\"); //Same\n"
                                   "\tAI_Output (self, other, \"%3\"); //Other\n};\n")
                        .arg(index)
                        .arg(names.at(1).toLower(), names.at(2).toUpper());
        break;
    case 5:  // a bracket closed twice
        text = replaceNth(text, QStringLiteral("(self);"), 0, QStringLiteral("(self));"));
        break;
    case 6:  // a string left open on its line
        text = replaceNth(text, QStringLiteral("\";\n"), 1, QStringLiteral(";\n"));
        break;
    case 7:  // a block comment still open at the end
        text += QStringLiteral("/* to be continued\nFUNC VOID Later() {};\n");
        break;
    case 8:  // LF line ends, UTF-8 without a mark
        bytes = text.toUtf8();
        break;
    case 9:  // CR line ends
        text.replace(QStringLiteral("\n"), QStringLiteral("\r"));
        break;
    case 10:  // a byte-order mark, names beyond ASCII in two letter cases
        text += QStringLiteral("FUNC VOID Umlaut_%1()\n{\n\tAI_Output (self, other, \"DIA_\u00C4rger_%1\"); //\u00DCbel\n"
                               "\tAI_Output (self, other, \"dia_\u00E4rger_%1\"); //\u00FCbel\n"
                               "\tAI_Output (self, other, \"DIA_Stra\u00DFe\"); //Stra\u00DFe %1\n};\n")
                    .arg(index);
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case 11: {  // the ANSI code page, with the name of a file in UTF-8 and the same text
        text += QStringLiteral("FUNC VOID Ansi_%1()\n{\n\tAI_Output (self, other, \"DIA_Stra\u00DFe\"); //Stra\u00DFe %2\n"
                               "\tAI_Output (self, other, \"DIA_STRASSE\"); //Gr\u00FC\u00DFe\n};\n")
                    .arg(index)
                    .arg(index - 1);
        QStringEncoder latin1(QStringEncoder::Latin1);
        bytes = latin1(text);
        break;
    }
    case 12: {  // UTF-16 with its byte-order mark
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom);
        bytes = utf16(text);
        break;
    }
    case 13:  // the declaration of AI_Output is no call
        text += QStringLiteral("func void AI_Output (var C_NPC a, var C_NPC b, var string c) { };\n");
        break;
    case 14:  // a brace closed twice
        text = replaceNth(text, QStringLiteral("};\n"), 1, QStringLiteral("};\n};\n"));
        break;
    case 15:  // an output line as the last line, without a line break after it
        text += QStringLiteral("AI_Output (self, other, \"DIA_Last_%1\"); //The end").arg(index);
        break;
    case 16:  // a comment that ends the text right after an output call, and one with no name
        text += QStringLiteral("AI_Output (self, other, \"DIA_Open_%1); //not closed\n"
                               "AI_Output (self, other); //no name\nAI_Output (self, other); //no name either\n")
                    .arg(index);
        break;
    case 17:  // } else on one line, words joined over a comment
        text += QStringLiteral("FUNC VOID Joined_%1()\n{\n\tif (a) { b(); }else{ c(); };\n\tx/*y*/z = 1;\n\ty+ = 2\n};\n")
                    .arg(index);
        break;
    case 18:  // a text that ends in a line break after a line comment
        text += QStringLiteral("// the end\n\n");
        break;
    default:
        break;
    }
    return bytes.isEmpty() ? scriptbase::scriptFileBytes(index, text) : bytes;
}

}  // namespace

class AdvancedCheckBaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findingsOverAWholeScriptBase();
};

void AdvancedCheckBaseTest::findingsOverAWholeScriptBase()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString game = tmp.path() + QStringLiteral("/game");
    const QString scripts = game + QStringLiteral("/_work/Data/Scripts/");

    const scriptbase::ScriptBase& base = scriptbase::scriptBase();
    QStringList earlierNames;
    for (qsizetype i = 0; i < base.texts.size(); ++i) {
        const QString path = scripts + base.relPaths.at(i);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QString text = QString(base.texts.at(i)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QVERIFY(f.write(plantedFile(int(i), text, earlierNames)) >= 0);
        earlierNames += outputNames(base.texts.at(i)).mid(0, 1);
    }
    // A file that cannot be read, a folder reached twice through a link, a file reached
    // again through a link, a file that is no script, a hidden one.
    QVERIFY(QFile::link(scripts + dialogueFolder + "gone.d", scripts + dialogueFolder + "DIA_Broken.d"));
    QVERIFY(QFile::link(scripts + "Content/Items", scripts + "Content/Story/ItemsAgain"));
    QVERIFY(QFile::link(scripts + dialogueFolder + "DIA_3.d", scripts + "Content/AI/Func_Link.d"));
    QVERIFY(QFile(scripts + "Content/readme.txt").open(QIODevice::WriteOnly));
    {
        QFile hidden(scripts + dialogueFolder + ".DIA_Hidden.d");
        QVERIFY(hidden.open(QIODevice::WriteOnly));
        hidden.write("}}}");
    }

    AdvancedCheckRequest req;
    req.Scopes.AllScriptsFolder = true;
    req.GamePath = game;
    req.AnsiCodePage = "windows-1252";
    ResultList results;
    TOuputItems out;
    const AdvancedCheckTotals totals = runAdvancedSyntaxCheck(req, {}, results, out, fakeLang);

    // Every line with the place it opens; the totals line last, without the time it took.
    QStringList got;
    const QStringList& lines = results.lines();
    QCOMPARE(results.items().size(), lines.size());
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const TSyntaxItem& link = results.items().at(i);
        QString line = lines.at(i);
        if (link.Line >= 0 || !link.FileNamePath.isEmpty())
            line += QStringLiteral("\t@ %1:%2").arg(link.FileNamePath).arg(link.Line);
        got << line.replace(game, QStringLiteral("<game>"));
    }
    got << QStringLiteral("files %1, unreadable %2, errors %3, warnings %4, output items %5")
               .arg(totals.Files)
               .arg(totals.Unreadable)
               .arg(totals.Errors)
               .arg(totals.Warnings)
               .arg(out.size());
    QVERIFY(lines.last().endsWith(QStringLiteral(". L715: %1. L716: %2.").arg(totals.Errors).arg(totals.Warnings)));

    QFile recorded(QStringLiteral(VX_TEST_DATA_DIR "/advanced-check/base_findings.txt"));
    QStringList expected;
    if (recorded.open(QIODevice::ReadOnly))
        expected = QString::fromUtf8(recorded.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (got != expected) {
        // The list of this run, for a look at what changed.
        QFile actual(QStringLiteral("base_findings.actual.txt"));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(got.join(u'\n').toUtf8() + '\n');
        for (qsizetype i = 0; i < std::min(got.size(), expected.size()); ++i)
            QCOMPARE(got.at(i), expected.at(i));
        QCOMPARE(got.size(), expected.size());
    }
}

QTEST_GUILESS_MAIN(AdvancedCheckBaseTest)
#include "tst_advanced_check_base.moc"
