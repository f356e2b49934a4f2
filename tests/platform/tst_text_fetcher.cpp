#include "platform/text_fetcher.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace vx;

namespace {

// A tiny HTTP server on the loopback interface; each request is answered as the test says.
class LoopbackServer : public QObject {
public:
    enum class Mode { Answer, Close, Silent };
    Mode mode = Mode::Answer;
    QByteArray status = "200 OK";
    QByteArray body;
    int requests = 0;  // requests that arrived (whole header read)
    QList<QPointer<QTcpSocket>> open;

    LoopbackServer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                open.append(s);
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
            }
        });
    }
    QUrl url(const QString& path = QStringLiteral("/Vyxtrelda.txt")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
    }

private:
    void onData(QTcpSocket* s)
    {
        QByteArray& seen = pending[s];
        seen += s->readAll();
        if (!seen.contains("\r\n\r\n"))
            return;
        seen.clear();
        ++requests;
        switch (mode) {
        case Mode::Answer:
            s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
            break;
        case Mode::Close:
            s->abort();
            break;
        case Mode::Silent:
            break;
        }
    }
    QTcpServer server;
    QHash<QTcpSocket*, QByteArray> pending;
};

struct Outcome {
    int calls = 0;
    FetchResult result;
};

// Waits until the callback came (or `ms` passed).
bool waitFor(const Outcome& o, int ms)
{
    return QTest::qWaitFor([&] { return o.calls > 0; }, ms);
}

}  // namespace

class TextFetcherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answerArrives();
    void errorStatusIsAnAnswerAndNotAskedAgain();
    void droppedConnectionsAreTriedThreeTimes();
    void silentServerTimesOut();
    void tooLongAnswerFails();
    void nothingReportsFromInsideGet();
    void abortedRequestsStaySilent();
};

void TextFetcherTest::answerArrives()
{
    LoopbackServer server;
    server.body = "4\r\n10\r\n0\r\n";
    TextFetcher fetcher;
    Outcome o;
    fetcher.get(server.url(), [&](const FetchResult& r) {
        ++o.calls;
        o.result = r;
    });
    QVERIFY(waitFor(o, 5000));
    QCOMPARE(o.calls, 1);
    QVERIFY(o.result.ok);
    QCOMPARE(o.result.status, 200);
    QCOMPARE(o.result.body, server.body);
    QCOMPARE(o.result.attempts, 1);
    QCOMPARE(server.requests, 1);
    QCOMPARE(fetcher.pending(), 0);
}

void TextFetcherTest::errorStatusIsAnAnswerAndNotAskedAgain()
{
    LoopbackServer server;
    server.status = "404 Not Found";
    server.body = "<html>404</html>";
    TextFetcher fetcher;
    Outcome o;
    fetcher.get(server.url(), [&](const FetchResult& r) {
        ++o.calls;
        o.result = r;
    });
    QVERIFY(waitFor(o, 5000));
    QVERIFY(!o.result.ok);
    QCOMPARE(o.result.status, 404);
    QVERIFY(o.result.body.isEmpty());
    QCOMPARE(o.result.attempts, 1);
    QTest::qWait(100);
    QCOMPARE(server.requests, 1);
}

void TextFetcherTest::droppedConnectionsAreTriedThreeTimes()
{
    LoopbackServer server;
    server.mode = LoopbackServer::Mode::Close;
    TextFetcher fetcher;
    Outcome o;
    fetcher.get(server.url(), [&](const FetchResult& r) {
        ++o.calls;
        o.result = r;
    });
    QVERIFY(waitFor(o, 10000));
    QTest::qWait(100);
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.result.ok);
    QCOMPARE(o.result.status, 0);
    QVERIFY(!o.result.error.isEmpty());
    QCOMPARE(o.result.attempts, 3);
    // Three tries of ours; the network layer itself may send a try once more when its fresh
    // connection dropped before any answer.
    QVERIFY2(server.requests >= 3 && server.requests <= 6, qPrintable(QString::number(server.requests)));
}

void TextFetcherTest::silentServerTimesOut()
{
    LoopbackServer server;
    server.mode = LoopbackServer::Mode::Silent;
    TextFetcher fetcher;
    Outcome o;
    QElapsedTimer clock;
    clock.start();
    FetchOptions options;
    options.timeoutMs = 200;
    fetcher.get(server.url(), [&](const FetchResult& r) {
        ++o.calls;
        o.result = r;
    }, options);
    QVERIFY(waitFor(o, 5000));
    QVERIFY(!o.result.ok);
    QCOMPARE(o.result.attempts, 3);
    QVERIFY(clock.elapsed() >= 3 * 200 - 50);
    QVERIFY(clock.elapsed() < 4000);
}

void TextFetcherTest::tooLongAnswerFails()
{
    LoopbackServer server;
    server.body = QByteArray(200 * 1024, '7');
    TextFetcher fetcher;
    Outcome o;
    fetcher.get(server.url(), [&](const FetchResult& r) {
        ++o.calls;
        o.result = r;
    });
    QVERIFY(waitFor(o, 5000));
    QVERIFY(!o.result.ok);
    QVERIFY(o.result.body.isEmpty());
}

void TextFetcherTest::nothingReportsFromInsideGet()
{
    // Even an address that cannot be reached at all reports later, not during get().
    TextFetcher fetcher;
    Outcome o;
    fetcher.get(QUrl(QStringLiteral("http://127.0.0.1:1/none.txt")), [&](const FetchResult& r) {
        ++o.calls;
        o.result = r;
    });
    QCOMPARE(o.calls, 0);
    QCOMPARE(fetcher.pending(), 1);
    QVERIFY(waitFor(o, 10000));
    QVERIFY(!o.result.ok);
    QCOMPARE(o.result.attempts, 3);
}

void TextFetcherTest::abortedRequestsStaySilent()
{
    LoopbackServer server;
    server.mode = LoopbackServer::Mode::Silent;
    Outcome o;
    {
        TextFetcher fetcher;
        fetcher.get(server.url(), [&](const FetchResult&) { ++o.calls; });
        QTest::qWait(50);
        fetcher.abortAll();
        QCOMPARE(fetcher.pending(), 0);
        fetcher.get(server.url(), [&](const FetchResult&) { ++o.calls; });
    }  // the fetcher's end drops the second one
    QTest::qWait(200);
    QCOMPARE(o.calls, 0);
}

QTEST_GUILESS_MAIN(TextFetcherTest)
#include "tst_text_fetcher.moc"
