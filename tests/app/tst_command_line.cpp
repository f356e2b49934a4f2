#include "app/command_line.h"

#include <QTest>

using namespace vx;
using Kind = CommandLineAction::Kind;
Q_DECLARE_METATYPE(vx::CommandLineAction::Kind)

class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interprets_data();
    void interprets();
    void versionQueryBytes();
};

void CommandLineTest::interprets_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("notOpened");  // a parameter named to be opened that is not

    QTest::newRow("none") << QStringList{} << Kind::NormalStart << QString() << QString();
    QTest::newRow("existing file") << QStringList{"/mods/B_Story.d"} << Kind::OpenFile << "/mods/B_Story.d" << QString();
    QTest::newRow("relative existing file") << QStringList{"scripts/../B_Story.d"} << Kind::OpenFile
                                            << "/home/user/B_Story.d" << QString();
    QTest::newRow("missing file") << QStringList{"/mods/Missing.d"} << Kind::NormalStart << QString()
                                  << "/mods/Missing.d";
    QTest::newRow("missing file, relative") << QStringList{"mods/Missing.d"} << Kind::NormalStart << QString()
                                            << "/home/user/mods/Missing.d";
    QTest::newRow("version query") << QStringList{"1", "out.txt"} << Kind::VersionQuery << "/home/user/out.txt" << QString();
    QTest::newRow("version query, absolute") << QStringList{"1", "/tmp/v.txt", "extra"} << Kind::VersionQuery
                                             << "/tmp/v.txt" << QString();
    QTest::newRow("two") << QStringList{"2", "out.txt"} << Kind::NormalStart << QString() << QString();
    QTest::newRow("zero") << QStringList{"0", "out.txt"} << Kind::NormalStart << QString() << QString();
    QTest::newRow("negative") << QStringList{"-1", "out.txt"} << Kind::NormalStart << QString() << QString();
    QTest::newRow("no number") << QStringList{"/mods/B_Story.d", "/mods/Other.d"} << Kind::NormalStart << QString() << QString();
}

void CommandLineTest::interprets()
{
    QFETCH(QStringList, parameters);
    QFETCH(Kind, kind);
    QFETCH(QString, file);
    QFETCH(QString, notOpened);
    const QStringList existing{"/mods/B_Story.d", "/home/user/B_Story.d", "/mods/Other.d"};
    const CommandLineAction a = interpretCommandLine(parameters, QStringLiteral("/home/user"),
                                                     [&](const QString& p) { return existing.contains(p); });
    QCOMPARE(a.kind, kind);
    QCOMPARE(a.file, file);
    QCOMPARE(a.notOpened, notOpened);
}

void CommandLineTest::versionQueryBytes()
{
    QCOMPARE(versionQueryText(4, 9, 64), QByteArray("4\r\n9\r\n64\r\n"));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
