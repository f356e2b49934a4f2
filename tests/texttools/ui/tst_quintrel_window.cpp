/*
 * Tests the Quintrel letter-conversion window. Its two buttons convert the whole text each way as
 * one undo step. Its placeholder and tooltips come from the language file chosen by the settings
 * in a program folder. Language files are built in a temporary folder, with one numbered
 * placeholder line per line number.
 */
#include "app/language_table.h"
#include "app/settings_file.h"
#include "platform/file_io.h"
#include "texttools/quintrel/quintrel_window.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The letter-conversion tool's own window.
class QuintrelWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsConvertTheWholeTextAsOneStep();
    void textsInTheInterfaceLanguage();
};

void QuintrelWindowTest::buttonsConvertTheWholeTextAsOneStep()
{
    TQuintrelWindow w;
    const QString czech = QString::fromUtf8("Řekl mu: \"Ťuk, ďábel, kůň, běž!\"\nDruhý řádek.");
    const QString pseudo = QString::fromUtf8("Âekl mu: \"Ăuk, ëábel, kůŕ, bęž!\"\nDruhý âádek.");
    w.Memo1->setPlainText(czech);
    // Button1 gives the converted form and Button2 gives the original again.
    w.Button1->click();
    QCOMPARE(w.Memo1->toPlainText(), pseudo);
    w.Button2->click();
    QCOMPARE(w.Memo1->toPlainText(), czech);
    // Each conversion undoes as a whole: the first undo brings back the converted text, the second
    // the original.
    w.Memo1->undo();
    QCOMPARE(w.Memo1->toPlainText(), pseudo);
    w.Memo1->undo();
    QCOMPARE(w.Memo1->toPlainText(), czech);
}

// The window speaks the language the workbench beside it was last set to.
void QuintrelWindowTest::textsInTheInterfaceLanguage()
{
    QTemporaryDir program;
    const QString data = program.filePath(QStringLiteral("data/"));
    QVERIFY(QDir().mkpath(data));
    const auto languageFile = [](const char* hint, const char* tip1, const char* tip2) {
        QStringList lines;
        for (int i = 0; i < vx::LanguageFileLineCount; ++i)
            lines.append(QStringLiteral("~%1").arg(i));
        lines[1293] = QString::fromUtf8(hint);
        lines[1294] = QString::fromUtf8(tip1);
        lines[1295] = QString::fromUtf8(tip2);
        return lines.join(QStringLiteral("\r\n")).toUtf8();
    };
    QVERIFY(vx::writeFileAtomically(data + QStringLiteral("lng_eng.dat"), languageFile("Type here", "to game", "to Czech"))
                .isEmpty());
    QVERIFY(vx::writeFileAtomically(data + QStringLiteral("lng_rus.dat"),
                                    languageFile("Введите текст", "в игру", "в чешский"))
                .isEmpty());
    // Builds a fresh window each time, so the texts come only from the files as they are at that
    // call.
    const auto shown = [&] {
        TQuintrelWindow w;
        w.SetTexts(vx::interfaceLanguageLines(program.path() + u'/'));
        return QStringList{w.Memo1->placeholderText(), w.Button1->toolTip(), w.Button2->toolTip()};
    };
    // No settings file yet: English, from the English file.
    QCOMPARE(shown(), (QStringList{"Type here", "to game", "to Czech"}));
    vx::TSettings settings;
    settings.Language = 4;  // Russian
    QVERIFY(vx::writeFileAtomically(data + vx::FileNameSetts, vx::settingsFileBytes(settings, vx::TVersion{4, 9, 0}))
                .isEmpty());
    QCOMPARE(shown(), (QStringList{QString::fromUtf8("Введите текст"), QString::fromUtf8("в игру"),
                                   QString::fromUtf8("в чешский")}));
    // A language whose file is missing falls back to English; no files at all to the window's own.
    settings.Language = 1;
    QVERIFY(vx::writeFileAtomically(data + vx::FileNameSetts, vx::settingsFileBytes(settings, vx::TVersion{4, 9, 0}))
                .isEmpty());
    QCOMPARE(shown().first(), QStringLiteral("Type here"));
    QVERIFY(QFile::remove(data + QStringLiteral("lng_eng.dat")));
    // With no English file either, the placeholder is the window's own text.
    QCOMPARE(shown().first(), QStringLiteral("Type or paste a text here."));
}

QTEST_MAIN(QuintrelWindowTest)
#include "tst_quintrel_window.moc"
