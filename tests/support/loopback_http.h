#pragma once
// A tiny HTTP server on the loopback interface for tests of the online checks: each path
// gets the answer the test sets; every request is counted.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class LoopbackHttpServer : public QObject {
public:
    enum class Mode {
        Answer,  // status and body of the path (404 for paths without an answer)
        Close,   // drops the connection without a word
        Silent,  // never answers
    };
    struct Reply {
        QByteArray status = "200 OK";
        QByteArray body;
    };

    LoopbackHttpServer();

    Mode mode = Mode::Answer;
    QHash<QString, Reply> replies;  // by path, e.g. "/pages/downloads/projects/vyxtrelda/Vyxtrelda.txt"
    QStringList requested;          // the paths asked for, in order

    // Sets the answer of one path.
    void answer(const QString& path, const QByteArray& body, const QByteArray& status = "200 OK");
    // "http://127.0.0.1:<port>/" plus `path`.
    QString base() const;
    QUrl url(const QString& path) const;

private:
    void onData(QTcpSocket* socket);
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
