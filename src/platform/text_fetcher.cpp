/*
 * Runs GET requests through one QNetworkAccessManager, each a shared Request kept in running_ from
 * get() until it reports or abortAll() drops it. get() defers the first send(). The finished
 * handler sends again when no HTTP status came, and otherwise removes the request and reports.
 * Each deferred step first checks running_, so a dropped request neither sends nor reports.
 */
#include "platform/text_fetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace vx {

struct TextFetcher::Request {
    QUrl url;
    std::function<void(const FetchResult&)> done;
    FetchOptions options;
    FetchResult result;
    // A QPointer reads null once its reply is deleted; a retry points it at the new reply.
    QPointer<QNetworkReply> reply;
    bool tooLong = false;
};

TextFetcher::TextFetcher(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this))
{
    manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TextFetcher::~TextFetcher()
{
    abortAll();
}

int TextFetcher::pending() const
{
    return int(running_.size());
}

void TextFetcher::abortAll()
{
    // running_ is emptied before the aborts, so any finished handler that still runs finds its
    // request gone and neither retries nor reports.
    const auto requests = running_;
    running_.clear();
    for (const auto& r : requests) {
        r->done = nullptr;
        if (r->reply) {
            r->reply->disconnect(this);
            r->reply->abort();
            r->reply->deleteLater();
        }
    }
}

void TextFetcher::get(const QUrl& url, std::function<void(const FetchResult&)> done, const FetchOptions& options)
{
    auto request = std::make_shared<Request>();
    request->url = url;
    request->done = std::move(done);
    request->options = options;
    running_.append(request);
    // Even a request that fails at once reports after get() has returned.
    QTimer::singleShot(0, this, [this, request] {
        if (running_.contains(request))
            send(request);
    });
}

void TextFetcher::send(const std::shared_ptr<Request>& request)
{
    QNetworkRequest nr(request->url);
    nr.setTransferTimeout(request->options.timeoutMs);
    nr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    nr.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Vyxtrelda"));
    ++request->result.attempts;
    QNetworkReply* reply = manager_->get(nr);
    request->reply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [request](qint64 received, qint64) {
        // `received` is cumulative: 70,000 bytes against the default 65,536 aborts the reply, and
        // the finished handler then reports the length error.
        if (received > request->options.maxBytes && request->reply) {
            request->tooLong = true;
            request->reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, request, reply] {
        reply->deleteLater();
        if (!running_.contains(request))
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        FetchResult& r = request->result;
        if (request->tooLong) {
            r.error = QStringLiteral("The answer is too long");
        } else if (status.isValid()) {
            // An answer arrived: its status decides, it is not asked again.
            r.status = status.toInt();
            if (r.status >= 100 && r.status <= 299 && reply->error() == QNetworkReply::NoError) {
                r.body = reply->readAll();
                r.ok = true;
            } else {
                r.error = QStringLiteral("HTTP status %1").arg(r.status);
            }
        } else {
            r.error = reply->errorString();
            // With the default of 3 attempts, tries 1 and 2 end here and send again, and the third
            // reports its error; the request stays in running_ meanwhile.
            if (r.attempts < request->options.attempts) {
                send(request);
                return;
            }
        }
        running_.removeOne(request);
        if (request->done)
            request->done(r);
    });
}

}  // namespace vx
