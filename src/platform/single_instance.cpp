#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace vx {

namespace {

QString currentUserKey()
{
#ifdef Q_OS_WIN
    wchar_t name[256];
    DWORD size = 256;
    if (GetUserNameW(name, &size))
        return QString::fromWCharArray(name);
    return QStringLiteral("user");
#else
    return QString::number(::getuid());
#endif
}

constexpr quint32 kMagic = 0x56595831;  // protocol tag, version 1

}  // namespace

SingleInstance::SingleInstance(const QString& identifier, QObject* parent)
    : QObject(parent), identifier_(identifier)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::identifierFor(const QString& applicationFolder)
{
    const QByteArray folder = QDir::cleanPath(applicationFolder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("vyxtrelda-%1-%2").arg(currentUserKey(), QString::fromLatin1(hash));
}

bool SingleInstance::isListening() const
{
    return server_ && server_->isListening();
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    // Someone answers on the channel: that is the running instance.
    {
        QLocalSocket probe;
        probe.connectToServer(identifier_);
        if (probe.waitForConnected(500)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(identifier_)) {
        // A channel left behind by a process that ended without cleaning up.
        QLocalServer::removeServer(identifier_);
        if (!server_->listen(identifier_)) {
            delete server_;
            server_ = nullptr;
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readParameters(socket); });
    }
}

void SingleInstance::readParameters(QLocalSocket* socket)
{
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    quint32 magic = 0;
    QStringList parameters;
    in >> magic >> parameters;
    if (!in.commitTransaction())
        return;  // wait for the rest
    if (magic != kMagic) {
        socket->abort();
        return;
    }
    socket->write("ok");
    socket->flush();
    // The channel is done with before the files are opened: opening may ask a question, whose
    // event loop would otherwise handle the sender's hang-up (and delete the socket) while the
    // socket is still being read here.
    socket->disconnectFromServer();
    QMetaObject::invokeMethod(
        this, [this, parameters] { Q_EMIT parametersReceived(parameters); }, Qt::QueuedConnection);
}

QByteArray SingleInstance::messageFor(const QStringList& parameters)
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << parameters;
    return message;
}

bool SingleInstance::sendToRunning(const QString& identifier, const QStringList& parameters, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(identifier);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(messageFor(parameters));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // Wait for the receipt so the running instance has the parameters before we end.
    while (socket.bytesAvailable() < 2) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    const bool ok = socket.read(2) == "ok";
    socket.disconnectFromServer();
    return ok;
}

}  // namespace vx
