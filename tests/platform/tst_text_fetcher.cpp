#include "platform/text_fetcher.h"
#include "support/loopback_http.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace vx;

namespace {

const QString Path = QStringLiteral("/Vyxtrelda.txt");

struct Outcome {
    int calls = 0;
    FetchResult result;
};

// Starts a fetch whose answer lands in `o`.
void start(TextFetcher& fetcher, const QUrl& url, Outcome& o, const FetchOptions& options = {})
{
    fetcher.get(url, [&o](const FetchResult& r) {
        ++o.calls;
        o.result = r;
    }, options);
}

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
    LoopbackHttpServer server;
    server.answer(Path, "4\r\n10\r\n0\r\n");
    TextFetcher fetcher;
    Outcome o;
    start(fetcher, server.url(Path), o);
    QVERIFY(waitFor(o, 5000));
    QCOMPARE(o.calls, 1);
    QVERIFY(o.result.ok);
    QCOMPARE(o.result.status, 200);
    QCOMPARE(o.result.body, QByteArray("4\r\n10\r\n0\r\n"));
    QCOMPARE(o.result.attempts, 1);
    QCOMPARE(int(server.requested.size()), 1);
    QCOMPARE(fetcher.pending(), 0);
}

void TextFetcherTest::errorStatusIsAnAnswerAndNotAskedAgain()
{
    LoopbackHttpServer server;
    TextFetcher fetcher;
    Outcome o;
    start(fetcher, server.url(Path), o);
    QVERIFY(waitFor(o, 5000));
    QVERIFY(!o.result.ok);
    QCOMPARE(o.result.status, 404);
    QCOMPARE(o.result.error, QStringLiteral("HTTP status 404"));
    QVERIFY(o.result.body.isEmpty());
    QCOMPARE(o.result.attempts, 1);
    // Nothing of the fetcher's runs on: no later try can be sent.
    QCOMPARE(fetcher.pending(), 0);
    QCOMPARE(int(server.requested.size()), 1);
}

void TextFetcherTest::droppedConnectionsAreTriedThreeTimes()
{
    LoopbackHttpServer server;
    server.mode = LoopbackHttpServer::Mode::Close;
    TextFetcher fetcher;
    Outcome o;
    start(fetcher, server.url(Path), o);
    QVERIFY(waitFor(o, 10000));
    // Nothing of the fetcher's runs on: it cannot answer again.
    QCOMPARE(fetcher.pending(), 0);
    QCOMPARE(o.calls, 1);
    QVERIFY(!o.result.ok);
    QCOMPARE(o.result.status, 0);
    QVERIFY2(o.result.error.contains(QLatin1String("closed"), Qt::CaseInsensitive), qPrintable(o.result.error));
    QCOMPARE(o.result.attempts, 3);
    // Three tries of ours; the network layer itself may send a try once more when its fresh
    // connection dropped before any answer.
    const int requests = int(server.requested.size());
    QVERIFY2(requests >= 3 && requests <= 6, qPrintable(QString::number(requests)));
}

void TextFetcherTest::silentServerTimesOut()
{
    LoopbackHttpServer server;
    server.mode = LoopbackHttpServer::Mode::Silent;
    TextFetcher fetcher;
    Outcome o;
    QElapsedTimer clock;
    clock.start();
    FetchOptions options;
    options.timeoutMs = 200;
    start(fetcher, server.url(Path), o, options);
    QVERIFY(waitFor(o, 5000));
    QVERIFY(!o.result.ok);
    QCOMPARE(o.result.status, 0);
    QVERIFY2(o.result.error.contains(QLatin1String("cancel"), Qt::CaseInsensitive) ||
                 o.result.error.contains(QLatin1String("time"), Qt::CaseInsensitive),
             qPrintable(o.result.error));
    QCOMPARE(o.result.attempts, 3);
    QVERIFY(clock.elapsed() >= 3 * 200 - 50);
    QVERIFY(clock.elapsed() < 4000);
}

void TextFetcherTest::tooLongAnswerFails()
{
    LoopbackHttpServer server;
    server.answer(Path, QByteArray(200 * 1024, '7'));
    TextFetcher fetcher;
    Outcome o;
    start(fetcher, server.url(Path), o);
    QVERIFY(waitFor(o, 5000));
    QVERIFY(!o.result.ok);
    QCOMPARE(o.result.error, QStringLiteral("The answer is too long"));
    QVERIFY(o.result.body.isEmpty());
}

void TextFetcherTest::nothingReportsFromInsideGet()
{
    // Even an address that cannot be reached at all reports later, not during get().
    TextFetcher fetcher;
    Outcome o;
    start(fetcher, QUrl(QStringLiteral("http://127.0.0.1:1/none.txt")), o);
    QCOMPARE(o.calls, 0);
    QCOMPARE(fetcher.pending(), 1);
    QVERIFY(waitFor(o, 10000));
    QVERIFY(!o.result.ok);
    QCOMPARE(o.result.attempts, 3);
}

void TextFetcherTest::abortedRequestsStaySilent()
{
    LoopbackHttpServer server;
    server.mode = LoopbackHttpServer::Mode::Silent;
    Outcome o;
    {
        TextFetcher fetcher;
        fetcher.get(server.url(Path), [&](const FetchResult&) { ++o.calls; });
        // Stopped once the server has the request.
        QTRY_VERIFY_WITH_TIMEOUT(!server.requested.isEmpty(), 10000);
        fetcher.abortAll();
        QCOMPARE(fetcher.pending(), 0);
        fetcher.get(server.url(Path), [&](const FetchResult&) { ++o.calls; });
    }  // the fetcher's end drops the second one
    // A later fetch from a server that answers goes through several turns of the event loop:
    // by its answer, whatever the aborts and the fetcher's end had left queued has had its turn.
    LoopbackHttpServer answering;
    answering.answer(Path, "4\r\n10\r\n0\r\n");
    TextFetcher later;
    Outcome marker;
    start(later, answering.url(Path), marker);
    QVERIFY(waitFor(marker, 10000));
    QCOMPARE(o.calls, 0);
}

QTEST_GUILESS_MAIN(TextFetcherTest)
#include "tst_text_fetcher.moc"
