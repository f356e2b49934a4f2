/*
 * Serves canned HTTP answers on a loopback port. The constructor listens and hooks every accepted
 * socket to onData, which gathers each socket's bytes until the header ends, records the path and
 * then answers, drops or ignores the request according to mode. Tests fill replies through
 * answer() and build addresses with base() and url().
 */
#include "support/loopback_http.h"

#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer()
{
    // No port is given, so the system picks a free one; base() reads it back through serverPort().
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_.nextPendingConnection())
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
    });
}

void LoopbackHttpServer::answer(const QString& path, const QByteArray& body, const QByteArray& status)
{
    replies.insert(path, Reply{status, body});
}

QString LoopbackHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    QString p = path;
    if (p.startsWith(u'/'))
        p.remove(0, 1);
    return QUrl(base() + p);
}

void LoopbackHttpServer::onData(QTcpSocket* s)
{
    QByteArray& seen = pending_[s];
    seen += s->readAll();
    const int end = seen.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // The path is the second word of the request line, e.g. "GET /x HTTP/1.1" gives "/x"; a line
    // without one gives an empty path.
    const QList<QByteArray> requestLine = seen.left(seen.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() > 1 ? QString::fromUtf8(requestLine.at(1)) : QString();
    // Cleared so that a further request on the same socket starts fresh; bytes after the blank
    // line are thrown away with it.
    seen.clear();
    requested.append(path);
    switch (mode) {
    case Mode::Answer: {
        // A path without a set answer gets a 404 reply.
        const Reply r = replies.value(path, Reply{"404 Not Found", "<html>404 Not Found</html>"});
        s->write("HTTP/1.1 " + r.status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                 QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body);
        s->disconnectFromHost();
        break;
    }
    case Mode::Close:
        s->abort();
        break;
    case Mode::Silent:
        break;
    }
}
