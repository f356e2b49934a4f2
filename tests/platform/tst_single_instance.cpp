#include "platform/single_instance.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

// The channel between a start and the running program: what a message may be, what the
// running program keeps of a connection, and the lock that tells a live instance.

namespace {

QByteArray u32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray header(quint32 length)
{
    return u32(0x56595832) + u32(length);
}

// The sockets the running instance keeps.
int keptConnections(const vx::SingleInstance& instance)
{
    return int(instance.findChildren<QLocalSocket*>().size());
}

}  // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void readingAMessage_data();
    void readingAMessage();
    void manyParametersGoInSeveralMessages();
    void oversizeAndSilentConnectionsAreDropped();
    void connectionsAndTheirBytesAreBounded();
    void aLiveLockHolderIsTheInstance();
    void anEmptyLockFileIsTakenOverOnceItIsOld();
    void aRefusingInstanceTakesNoMessage();
    void theChannelIsReachedWhateverTheTemporaryFolder_data();
    void theChannelIsReachedWhateverTheTemporaryFolder();
    void aChannelOthersMayReachIsNeitherListenedOnNorSentTo_data();
    void aChannelOthersMayReachIsNeitherListenedOnNorSentTo();
    void connectionsThatWaitAreAllTakenAtOneTurn();
    void handingOverAtOnce_data();
    void handingOverAtOnce();

private:
    QString id;
    std::unique_ptr<QTemporaryDir> folder;
};

void SingleInstanceTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    id = vx::SingleInstance::identifierFor(folder->path());
}

void SingleInstanceTest::readingAMessage_data()
{
    using State = vx::HandOverRead::State;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("state");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QStringList>("parameters");

    const QStringList names{QStringLiteral("/mod/B_Story.d"), QString(), QStringLiteral("C:/Spiel/zwei \u00e4\u00f6 \u0436.d")};
    const QByteArray whole = vx::SingleInstance::messageFor(names);
    const QStringList none;
    QTest::newRow("whole, with an empty name and letters beyond ASCII")
        << whole + "next" << int(State::Whole) << whole.size() << names;
    QTest::newRow("no parameters") << vx::SingleInstance::messageFor({}) << int(State::Whole) << qsizetype(12) << none;
    QTest::newRow("the header alone says how much is coming")
        << whole.left(8) << int(State::Incomplete) << whole.size() << none;
    QTest::newRow("all but the last byte") << whole.chopped(1) << int(State::Incomplete) << whole.size() << none;
    QTest::newRow("less than a header") << whole.left(7) << int(State::Incomplete) << qsizetype(0) << none;
    QTest::newRow("another program's tag") << u32(0x56595831) + whole.mid(4) << int(State::Invalid) << qsizetype(0)
                                           << none;
    QTest::newRow("a header that claims 2^31 bytes")
        << header(0x80000000u) << int(State::Invalid) << qsizetype(0) << none;
    QTest::newRow("one byte over the bound")
        << header(quint32(vx::SingleInstance::MaxMessageBytes + 1)) << int(State::Invalid) << qsizetype(0) << none;
    QTest::newRow("the bound itself is waited for")
        << header(quint32(vx::SingleInstance::MaxMessageBytes)) << int(State::Incomplete)
        << vx::SingleInstance::HeaderBytes + vx::SingleInstance::MaxMessageBytes << none;
    QTest::newRow("2^31 parameters in a few bytes")
        << header(8) + u32(0x80000000u) + u32(0) << int(State::Invalid) << qsizetype(16) << none;
    QTest::newRow("a name longer than the rest")
        << header(12) + u32(1) + u32(5) + "abcd" << int(State::Invalid) << qsizetype(20) << none;
    QTest::newRow("a name whose length runs past the end")
        << header(8) + u32(1) + u32(0xFFFFFFFFu) << int(State::Invalid) << qsizetype(16) << none;
    QTest::newRow("bytes after the parameters")
        << header(9) + u32(0) + u32(0) + "x" << int(State::Invalid) << qsizetype(17) << none;
    QTest::newRow("too short for the count") << header(2) + "ab" << int(State::Invalid) << qsizetype(0) << none;
}

void SingleInstanceTest::readingAMessage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, state);
    QFETCH(qsizetype, size);
    QFETCH(QStringList, parameters);
    const vx::HandOverRead r = vx::SingleInstance::readMessage(bytes);
    QCOMPARE(int(r.state), state);
    if (r.state != vx::HandOverRead::State::Invalid)
        QCOMPARE(r.size, size);
    QCOMPARE(r.parameters, parameters);
}

// A start with more than one message holds goes in several, each within the bound, nothing
// lost and nothing out of order; what cannot be a path is left out.
void SingleInstanceTest::manyParametersGoInSeveralMessages()
{
    QStringList paths;
    for (int i = 0; i < 3000; ++i)
        paths << QStringLiteral("/mods/%1/").arg(i) + QString(400, u'\u00e4') + QStringLiteral(".d");
    QStringList handed = paths;
    handed.insert(1500, QString(vx::SingleInstance::MaxMessageBytes, u'x'));

    const QList<QByteArray> messages = vx::SingleInstance::messagesFor(handed);
    QVERIFY2(messages.size() >= 3, qPrintable(QString::number(messages.size())));
    QStringList read;
    for (const QByteArray& m : messages) {
        QVERIFY(m.size() <= vx::SingleInstance::HeaderBytes + vx::SingleInstance::MaxMessageBytes);
        const vx::HandOverRead r = vx::SingleInstance::readMessage(m);
        QCOMPARE(int(r.state), int(vx::HandOverRead::State::Whole));
        QCOMPARE(r.size, m.size());
        read += r.parameters;
    }
    QCOMPARE(read, paths);
    QCOMPARE(vx::SingleInstance::messagesFor({}), QList<QByteArray>{vx::SingleInstance::messageFor({})});

    // They all arrive, and are handed on together, as the files of one start.
    vx::SingleInstance instance(id);
    QVERIFY(instance.listen());
    QSignalSpy received(&instance, &vx::SingleInstance::parametersReceived);
    vx::HandOver handOver(id, handed);
    QSignalSpy delivered(&handOver, &vx::HandOver::delivered);
    handOver.start();
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 20000);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toStringList(), paths);

    // The same through the blocking sender.
    received.clear();
    const QStringList few = paths.mid(0, 1500);
    bool sent = false;
    std::unique_ptr<QThread> sender(QThread::create([&] { sent = vx::SingleInstance::sendToRunning(id, few, 15000); }));
    sender->start();
    QTRY_VERIFY_WITH_TIMEOUT(sender->isFinished(), 20000);
    QVERIFY(sent);
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toStringList(), few);
}

// Many connections that each announce a whole message and send all but its last byte: the
// running instance keeps no more of them than its bound, and holds no more of their bytes
// together than its bound (the rest wait, unread, or are turned away to try again). A real
// hand-over among them still goes through, and once they are dropped nothing is kept.
void SingleInstanceTest::connectionsAndTheirBytesAreBounded()
{
    using vx::SingleInstance;
    SingleInstance instance(id);
    QVERIFY(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::parametersReceived);

    // What the instance holds now: its open connections and the bytes they have read.
    int mostKept = 0;
    qint64 mostHeld = 0;
    const auto held = [&] {
        qint64 bytes = 0;
        int kept = 0;
        for (QLocalSocket* s : instance.findChildren<QLocalSocket*>()) {
            bytes += s->bytesAvailable();
            kept += s->state() == QLocalSocket::ConnectedState;
        }
        mostKept = std::max(mostKept, kept);
        mostHeld = std::max(mostHeld, bytes);
        return bytes;
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { held(); });
    watch.start(0);

    const int clients = SingleInstance::MaxConnections + 4;
    const QByteArray almost = header(quint32(SingleInstance::MaxMessageBytes)) +
                              QByteArray(SingleInstance::MaxMessageBytes - 1, 'x');
    std::vector<std::unique_ptr<QLocalSocket>> hostile;
    for (int i = 0; i < clients; ++i) {
        hostile.push_back(std::make_unique<QLocalSocket>());
        hostile.back()->connectToServer(id);
        QVERIFY(hostile.back()->waitForConnected(5000));
        hostile.back()->write(almost);
    }
    // As many as may be read at once are read to their last byte but one; of the others no
    // more than the header (and what the system reads with it); those past the bound on
    // connections are closed.
    const qsizetype whole = SingleInstance::HeaderBytes + SingleInstance::MaxMessageBytes;
    const int reading = int(SingleInstance::MaxHeldBytes / whole);
    QVERIFY(reading >= 1 && reading < SingleInstance::MaxConnections);
    const qint64 most = SingleInstance::MaxHeldBytes + 2 * SingleInstance::HeaderBytes * SingleInstance::MaxConnections;
    const auto closed = [&] {
        return int(std::count_if(hostile.cbegin(), hostile.cend(), [](const std::unique_ptr<QLocalSocket>& s) {
            return s->state() == QLocalSocket::UnconnectedState;
        }));
    };
    QTRY_VERIFY_WITH_TIMEOUT(held() >= qint64(reading) * (whole - 1) &&
                                 keptConnections(instance) == SingleInstance::MaxConnections,
                             10000);
    QTRY_COMPARE(closed(), clients - SingleInstance::MaxConnections);

    const QStringList files{QStringLiteral("/mod/a.d")};
    vx::HandOver handOver(id, files);
    handOver.start();
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 4 * SingleInstance::SilenceLimitMs + 10000);
    QCOMPARE(received.first().first().toStringList(), files);
    QTRY_COMPARE_WITH_TIMEOUT(keptConnections(instance), 0, 4 * SingleInstance::SilenceLimitMs + 10000);
    QCOMPARE(closed(), clients);
    QCOMPARE(mostKept, SingleInstance::MaxConnections);
    QVERIFY2(mostHeld <= most, qPrintable(QString::number(mostHeld)));
    QCOMPARE(received.size(), 1);
}

// A connection whose header claims too much is dropped on its header; one that says nothing
// is dropped after the silence limit; neither stays kept, and a real hand-over meanwhile
// delivers its files.
void SingleInstanceTest::oversizeAndSilentConnectionsAreDropped()
{
    vx::SingleInstance instance(id);
    QVERIFY(instance.listen());
    QSignalSpy received(&instance, &vx::SingleInstance::parametersReceived);

    QLocalSocket oversize, silent;
    for (QLocalSocket* s : {&oversize, &silent}) {
        s->connectToServer(id);
        QVERIFY(s->waitForConnected(5000));
    }
    QTRY_COMPARE(keptConnections(instance), 2);
    // The header alone: the instance does not wait for the 2 GB it announces.
    oversize.write(header(0x80000000u) + QByteArray(4096, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(oversize.state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(silent.state(), QLocalSocket::ConnectedState);

    const QStringList files{QStringLiteral("/mod/a.d"), QStringLiteral("/mod/b.d")};
    vx::HandOver handOver(id, files);
    QSignalSpy delivered(&handOver, &vx::HandOver::delivered);
    handOver.start();
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
    QCOMPARE(received.first().first().toStringList(), files);
    QTRY_COMPARE(delivered.size(), 1);
    QCOMPARE(silent.state(), QLocalSocket::ConnectedState);

    // Nothing was ever read from the silent one; it goes, and nothing of either is kept.
    QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState,
                              vx::SingleInstance::SilenceLimitMs + 5000);
    QTRY_COMPARE(keptConnections(instance), 0);
    QCOMPARE(received.size(), 1);
}

// While a live process holds the lock, a start is no instance, whether the holder answers on
// the channel or not; once the holder lets go, the next start takes over.
void SingleInstanceTest::aLiveLockHolderIsTheInstance()
{
    const QString lock = vx::SingleInstance::lockFileFor(folder->path());
    QCOMPARE(lock, QDir(folder->path()).filePath(QStringLiteral("vyxtrelda.lock")));
    auto running = std::make_unique<vx::SingleInstance>(id, lock);
    QVERIFY(running->listen());
    QVERIFY(running->isListening());
    QVERIFY(QFile::exists(lock));

    vx::SingleInstance second(id, lock);
    QVERIFY(!second.listen());
    QVERIFY(!second.isListening());

    // Held, and not on the channel at all (as between taking the lock and listening).
    vx::SingleInstance elsewhere(vx::SingleInstance::identifierFor(folder->filePath(QStringLiteral("x"))), lock);
    QVERIFY(!elsewhere.listen());

    // Without a lock, the answer on the channel tells.
    vx::SingleInstance noLock(id);
    QVERIFY(!noLock.listen());

    running.reset();
    QVERIFY(!QFile::exists(lock));
    QVERIFY(second.listen());
    QVERIFY(second.isListening());
    QSignalSpy received(&second, &vx::SingleInstance::parametersReceived);
    vx::HandOver handOver(id, {QStringLiteral("/x.d")});
    handOver.start();
    QTRY_COMPARE(received.size(), 1);
}

// A lock file that names no process (the machine stopped while a start wrote it) is taken over
// once it is older than the moment a start takes to fill it; a fresh one is left to its writer.
void SingleInstanceTest::anEmptyLockFileIsTakenOverOnceItIsOld()
{
    const QString lock = vx::SingleInstance::lockFileFor(folder->path());
    QFile file(lock);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    vx::SingleInstance fresh(id, lock);
    QVERIFY(!fresh.listen());

    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    file.close();
    vx::SingleInstance later(id, lock);
    QVERIFY(later.listen());
    QVERIFY(later.isListening());
    QVERIFY(QFileInfo(lock).size() > 0);
}

// While the instance refuses hand-overs (it is on its way out), it takes no message: a
// connection it greeted before and one that comes meanwhile are both dropped without a
// receipt, so that their starts try again; once it takes hand-overs again, they go through.
void SingleInstanceTest::aRefusingInstanceTakesNoMessage()
{
    vx::SingleInstance instance(id);
    QVERIFY(instance.listen());
    QSignalSpy received(&instance, &vx::SingleInstance::parametersReceived);
    const QStringList files{QStringLiteral("/mod/a.d")};

    QLocalSocket greeted;
    greeted.connectToServer(id);
    QVERIFY(greeted.waitForConnected(5000));
    QTRY_COMPARE(greeted.bytesAvailable(), qint64(2));
    instance.refuseHandOvers(true);
    greeted.write(vx::SingleInstance::messageFor(files));
    QTRY_COMPARE_WITH_TIMEOUT(greeted.state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(greeted.readAll(), QByteArray("hi"));

    QLocalSocket later;
    later.connectToServer(id);
    QTRY_COMPARE_WITH_TIMEOUT(later.state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(later.readAll(), QByteArray());
    QTRY_COMPARE_WITH_TIMEOUT(keptConnections(instance), 0, 10000);  // both let go
    QCOMPARE(received.size(), 0);

    // The hand-over that goes through names other files: whatever the refused message might
    // still have given would have come before it.
    instance.refuseHandOvers(false);
    const QStringList laterFiles{QStringLiteral("/mod/b.d")};
    vx::HandOver handOver(id, laterFiles);
    handOver.start();
    QTRY_VERIFY_WITH_TIMEOUT(!received.isEmpty(), 10000);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().first().toStringList(), laterFiles);
}

// However long the path of the temporary folder, the channel of a program folder is listened
// on and a start reaches it; nobody but the user may enter the folder the channel lies in.
void SingleInstanceTest::theChannelIsReachedWhateverTheTemporaryFolder_data()
{
    QTest::addColumn<int>("length");  // of the temporary folder's path, at least; 0: as it is
    QTest::newRow("as it is") << 0;
    QTest::newRow("100 characters") << 100;
    QTest::newRow("200 characters") << 200;
}

void SingleInstanceTest::theChannelIsReachedWhateverTheTemporaryFolder()
{
    QFETCH(int, length);
    const QByteArray before = qgetenv("TMPDIR");
    const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("TMPDIR", before);
        else
            qunsetenv("TMPDIR");
    });
    QString temp = folder->path();
    if (length > 0) {
        temp += QStringLiteral("/temp-");
        while (temp.size() < length)
            temp += QLatin1Char('t');
        QVERIFY(QDir().mkpath(temp));
        qputenv("TMPDIR", QFile::encodeName(temp));
        QCOMPARE(QDir::tempPath(), temp);
    }
    // A program folder in the temporary folder, as one unpacked there to try it.
    const QString program = temp + QStringLiteral("/program");
    QVERIFY(QDir().mkpath(program));
    const QString channel = vx::SingleInstance::identifierFor(program);
    vx::SingleInstance running(channel, vx::SingleInstance::lockFileFor(program));
    QVERIFY(running.listen());
    QVERIFY2(running.isListening(), qPrintable(running.channelProblem().text()));
    QVERIFY(running.channelProblem().isNone());
    QSignalSpy received(&running, &vx::SingleInstance::parametersReceived);
    const QStringList files{QStringLiteral("/mod/a.d")};
    vx::HandOver start(channel, files);
    start.start();
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
    QCOMPARE(received.first().first().toStringList(), files);
#ifndef Q_OS_WIN
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(QFileInfo(channel).path()).permissions() & others, QFileDevice::Permissions());
#endif
}

// Another user may have made the folder a channel lies in (a link to a folder of theirs), or
// may write into it: a start sends nothing there, not even to a channel that answers. A
// program whose channel lies behind a link is the instance all the same, listens on nothing,
// and says why; a folder of its own user's that was left open to others is closed first.
void SingleInstanceTest::aChannelOthersMayReachIsNeitherListenedOnNorSentTo_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("a link to a folder elsewhere") << true;
    QTest::newRow("a folder everybody may write to") << false;
}

void SingleInstanceTest::aChannelOthersMayReachIsNeitherListenedOnNorSentTo()
{
#ifdef Q_OS_WIN
    QSKIP("channels are pipes of their own name on Windows");
#else
    QFETCH(bool, link);
    // A short path, whatever the temporary folder: another user's channel is made there.
    QTemporaryDir place(QStringLiteral("/tmp/vx-test-XXXXXX"));
    QVERIFY(place.isValid());
    const QString elsewhere = place.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QString channelFolder = elsewhere;
    if (link) {
        channelFolder = place.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(elsewhere, channelFolder));
    } else {
        QVERIFY(QFile::setPermissions(elsewhere, QFileDevice::Permissions(0x7777)));
    }
    const QString channel = channelFolder + QStringLiteral("/channel");
    // Someone else's channel under that name.
    QLocalServer other;
    QVERIFY(other.listen(elsewhere + QStringLiteral("/channel")));
    QSignalSpy reached(&other, &QLocalServer::newConnection);

    QVERIFY(!vx::SingleInstance::sendToRunning(channel, {QStringLiteral("/mod/secret.d")}, 2000));
    QVERIFY(!vx::SingleInstance::handOverAtOnce(channel, {QStringLiteral("/mod/secret.d")}, 2000));
    vx::HandOver start(channel, {QStringLiteral("/mod/secret.d")});
    QSignalSpy failed(&start, &vx::HandOver::attemptFailed);
    start.start();
    QTRY_VERIFY_WITH_TIMEOUT(failed.size() >= 2, 10000);
    QCOMPARE(reached.size(), 0);
    QVERIFY(!other.hasPendingConnections());

    vx::SingleInstance running(channel);
    QVERIFY(running.listen());
    if (link) {
        QVERIFY(!running.isListening());
        QCOMPARE(int(running.channelProblem().kind), int(vx::ChannelProblem::Kind::NotOwnFolder));
        QCOMPARE(running.channelProblem().folder, channelFolder);
        return;
    }
    QVERIFY2(running.isListening(), qPrintable(running.channelProblem().text()));
    QCOMPARE(QFileInfo(elsewhere).permissions() & QFileDevice::Permissions(0x0077), QFileDevice::Permissions());
    QSignalSpy received(&running, &vx::SingleInstance::parametersReceived);
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
    QCOMPARE(reached.size(), 0);
#endif
}

// Starts that connected while the program did not turn its event loop (a burst of them, or
// those that came while it was held) are all greeted at its next turn, not one a turn.
void SingleInstanceTest::connectionsThatWaitAreAllTakenAtOneTurn()
{
    vx::SingleInstance instance(id);
    QVERIFY(instance.listen());
    std::vector<std::unique_ptr<QLocalSocket>> starts;
    for (int i = 0; i < vx::SingleInstance::MaxConnections / 2; ++i) {
        starts.push_back(std::make_unique<QLocalSocket>());
        starts.back()->connectToServer(id);
        QVERIFY(starts.back()->waitForConnected(5000));
    }
    QCoreApplication::processEvents();
    for (const std::unique_ptr<QLocalSocket>& s : starts) {
        QVERIFY(s->bytesAvailable() >= 2 || s->waitForReadyRead(5000));
        QCOMPARE(s->read(2), QByteArray("hi"));
    }
    QCOMPARE(keptConnections(instance), int(starts.size()));
}

// A start hands its files over at once, before it loads its windows, only where that is sure:
// to an instance that greets it in time, in one message; otherwise it hands nothing over (and
// goes the usual way), and what it began is never taken later.
void SingleInstanceTest::handingOverAtOnce_data()
{
    QTest::addColumn<QString>("instance");  // "none", "listening", "refusing" or "held"
    QTest::addColumn<bool>("severalMessages");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("to a running instance") << QStringLiteral("listening") << false << true;
    QTest::newRow("none runs") << QStringLiteral("none") << false << false;
    QTest::newRow("on its way out") << QStringLiteral("refusing") << false << false;
    QTest::newRow("held past the wait") << QStringLiteral("held") << false << false;
    QTest::newRow("names for several messages") << QStringLiteral("listening") << true << false;
}

void SingleInstanceTest::handingOverAtOnce()
{
    QFETCH(QString, instance);
    QFETCH(bool, severalMessages);
    QFETCH(bool, delivered);
    std::unique_ptr<vx::SingleInstance> running;
    if (instance != u"none") {
        running = std::make_unique<vx::SingleInstance>(id);
        QVERIFY(running->listen());
        running->refuseHandOvers(instance == u"refusing");
    }
    QList<QStringList> received;
    if (running)
        QObject::connect(running.get(), &vx::SingleInstance::parametersReceived,
                         [&](const QStringList& p) { received.append(p); });
    QStringList files{QStringLiteral("/mod/a.d"), QStringLiteral("/mod/\u00e4 b.d")};
    if (severalMessages) {
        const QString longName = QStringLiteral("/mod/") + QString(vx::SingleInstance::MaxMessageBytes / 3, u'x');
        files = QStringList{longName + u'1', longName + u'2', longName + u'3', longName + u'4'};
    }
    std::atomic<bool> handed{false};
    std::unique_ptr<QThread> start(
        QThread::create([&] { handed = vx::SingleInstance::handOverAtOnce(id, files, 300); }));
    start->start();
    if (instance == u"held") {
        QVERIFY(start->wait(20000));  // the instance's event loop does not turn meanwhile
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(start->isFinished(), 20000);
        QVERIFY(start->wait(20000));
    }
    QCOMPARE(handed.load(), delivered);
    // What the instance does with the connection once it turns again.
    if (running)
        running->refuseHandOvers(false);
    if (delivered) {
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);
        QCOMPARE(received.first(), files);
    } else if (running) {
        QTRY_COMPARE_WITH_TIMEOUT(keptConnections(*running), 0, 4 * vx::SingleInstance::SilenceLimitMs + 10000);
        QCoreApplication::sendPostedEvents();
        QVERIFY(received.isEmpty());
    }
}

QTEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
