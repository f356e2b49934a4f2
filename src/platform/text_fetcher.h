#pragma once
// Small texts fetched over HTTP(S) without ever blocking the window: each request runs in
// the background, ends after a few seconds at the latest, is tried again when no answer
// came, and reports once through its callback, on the thread that asked.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace vx {

struct FetchResult {
    bool ok = false;   // an answer with a status of 100..299 arrived
    int status = 0;    // the answer's HTTP status; 0 when none arrived
    QByteArray body;
    QString error;     // why it failed; empty when ok
    int attempts = 0;  // requests sent
};

struct FetchOptions {
    int attempts = 3;           // tries when no answer arrives (an error status is an answer)
    int timeoutMs = 4000;       // per try
    qint64 maxBytes = 64 * 1024;  // longer answers are cut off and count as failed
};

class TextFetcher : public QObject {
    Q_OBJECT
public:
    explicit TextFetcher(QObject* parent = nullptr);
    ~TextFetcher() override;

    // Starts a GET of `url`. `done` is called exactly once, later (never from inside get()),
    // unless abortAll() or the fetcher's end comes first.
    void get(const QUrl& url, std::function<void(const FetchResult&)> done, const FetchOptions& options = {});

    // Requests still waiting for their answer.
    int pending() const;
    // Drops every running request; their callbacks are not called.
    void abortAll();

private:
    struct Request;
    void send(const std::shared_ptr<Request>& request);

    QNetworkAccessManager* manager_ = nullptr;
    QList<std::shared_ptr<Request>> running_;
};

}  // namespace vx
