#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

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

// Header: tag and length of what follows, both 32-bit big-endian. What follows: the number of
// parameters, then each parameter as its length and its UTF-8 bytes.
constexpr quint32 kMagic = 0x56595832;  // protocol tag, version 2
constexpr char kGreeting[] = "hi";      // from the instance, as it takes a connection
constexpr char kReceipt[] = "ok";       // from the instance, once it has the whole message
constexpr qsizetype kAnswerBytes = 2;
constexpr int kRetryMs = 250;
// A lock file that names no process is left over once it is older than this: its writer fills
// it at once.
constexpr qint64 kUnnamedLockAgeMs = 5000;

quint32 readU32(QByteArrayView bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.data() + at);
}

void appendU32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

}  // namespace

SingleInstance::SingleInstance(const QString& identifier, QObject* parent)
    : QObject(parent), identifier_(identifier)
{
}

SingleInstance::SingleInstance(const QString& identifier, const QString& lockFile, QObject* parent)
    : QObject(parent), identifier_(identifier), lock_(std::make_unique<QLockFile>(lockFile))
{
    // Only a process that ended leaves a stale lock; the age of a lock says nothing, as the
    // instance holds it for its whole run.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::identifierFor(const QString& applicationFolder)
{
    const QByteArray folder = QDir::cleanPath(applicationFolder).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("vyxtrelda-%1-%2").arg(currentUserKey(), QString::fromLatin1(hash));
}

QString SingleInstance::lockFileFor(const QString& applicationFolder)
{
    return QDir(applicationFolder).filePath(QStringLiteral("vyxtrelda.lock"));
}

bool SingleInstance::isListening() const
{
    return server_ && server_->isListening();
}

SingleInstance::LockState SingleInstance::takeLock()
{
    if (!lock_)
        return LockState::Unavailable;
    if (lock_->isLocked())
        return LockState::Taken;
    // A lock of a process that ended is taken over here.
    if (lock_->tryLock(0))
        return LockState::Taken;
    if (lock_->error() != QLockFile::LockFailedError)
        return LockState::Unavailable;  // the folder takes no lock file
    qint64 pid = 0;
    QString host, application;
    if (!lock_->getLockInfo(&pid, &host, &application)) {
        // A lock file that names no process: its writer stopped before it wrote its name.
        const QFileInfo file(lock_->fileName());
        const QDateTime written = file.lastModified();
        if (written.isValid() && written.msecsTo(QDateTime::currentDateTime()) > kUnnamedLockAgeMs &&
            lock_->removeStaleLockFile() && lock_->tryLock(0))
            return LockState::Taken;
    }
    return LockState::HeldByOther;
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    switch (takeLock()) {
    case LockState::HeldByOther:
        return false;
    case LockState::Unavailable: {
        // Without the lock: someone who answers on the channel is the running instance.
        QLocalSocket probe;
        probe.connectToServer(identifier_);
        if (probe.waitForConnected(500)) {
            probe.abort();
            return false;
        }
        break;
    }
    case LockState::Taken:
        break;
    }
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    }
    if (!server_->listen(identifier_)) {
        // A channel left behind by a process that ended without cleaning up.
        QLocalServer::removeServer(identifier_);
        if (!server_->listen(identifier_))
            qWarning("The program cannot listen for later starts: %s", qPrintable(server_->errorString()));
    }
    // No other instance runs: this is the one, also when it cannot take later starts.
    return true;
}

void SingleInstance::refuseHandOvers(bool refuse)
{
    refusing_ = refuse;
    if (!refuse || !server_)
        return;
    // Those under way too: none of them has had its receipt.
    for (QLocalSocket* socket : server_->findChildren<QLocalSocket*>())
        if (socket->state() == QLocalSocket::ConnectedState)
            drop(socket);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (refusing_) {
            drop(socket);
            continue;
        }
        // Nothing past one message is ever kept.
        socket->setReadBufferSize(HeaderBytes + MaxMessageBytes);
        auto* silence = new QTimer(socket);
        silence->setSingleShot(true);
        silence->setInterval(SilenceLimitMs);
        connect(silence, &QTimer::timeout, this, [this, socket] { dropIfSilent(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, silence] {
            silence->start();
            readParameters(socket);
        });
        silence->start();
        socket->write(kGreeting, kAnswerBytes);
        socket->flush();
    }
}

void SingleInstance::drop(QLocalSocket* socket)
{
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::dropIfSilent(QLocalSocket* socket)
{
    // The program may have been held past the limit while bytes waited: they count.
    if (socket->state() == QLocalSocket::ConnectedState && socket->waitForReadyRead(0))
        return;
    drop(socket);
}

void SingleInstance::readParameters(QLocalSocket* socket)
{
    if (socket->state() != QLocalSocket::ConnectedState)
        return;  // answered already
    if (socket->bytesAvailable() < HeaderBytes)
        return;
    // The header says how much is coming: too much is refused before it is kept.
    const HandOverRead header = readMessage(socket->peek(HeaderBytes));
    if (header.state == HandOverRead::State::Invalid) {
        drop(socket);
        return;
    }
    if (socket->bytesAvailable() < header.size)
        return;  // wait for the rest
    const HandOverRead message = readMessage(socket->read(header.size));
    if (message.state != HandOverRead::State::Whole) {
        drop(socket);
        return;
    }
    const QStringList parameters = message.parameters;
    socket->write(kReceipt, kAnswerBytes);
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
    QByteArray body;
    appendU32(body, quint32(parameters.size()));
    for (const QString& p : parameters) {
        const QByteArray utf8 = p.toUtf8();
        appendU32(body, quint32(utf8.size()));
        body += utf8;
    }
    QByteArray message;
    message.reserve(HeaderBytes + body.size());
    appendU32(message, kMagic);
    appendU32(message, quint32(body.size()));
    return message + body;
}

QList<QByteArray> SingleInstance::messagesFor(const QStringList& parameters)
{
    QList<QByteArray> messages;
    QStringList part;
    qsizetype size = 4;
    for (const QString& p : parameters) {
        const qsizetype own = 4 + p.toUtf8().size();
        if (4 + own > MaxMessageBytes) {
            qWarning("A parameter of %lld bytes is not handed over", static_cast<long long>(own - 4));
            continue;
        }
        if (size + own > MaxMessageBytes) {
            messages.append(messageFor(part));
            part.clear();
            size = 4;
        }
        part.append(p);
        size += own;
    }
    if (!part.isEmpty() || messages.isEmpty())
        messages.append(messageFor(part));
    return messages;
}

HandOverRead SingleInstance::readMessage(QByteArrayView bytes)
{
    HandOverRead r;
    if (bytes.size() < HeaderBytes)
        return r;
    const auto invalid = [&r] {
        r.state = HandOverRead::State::Invalid;
        return r;
    };
    if (readU32(bytes, 0) != kMagic)
        return invalid();
    const quint32 length = readU32(bytes, 4);
    if (length > quint32(MaxMessageBytes) || length < 4)
        return invalid();
    r.size = HeaderBytes + qsizetype(length);
    if (bytes.size() < r.size)
        return r;
    const QByteArrayView body = bytes.sliced(HeaderBytes, length);
    const quint32 count = readU32(body, 0);
    // Every parameter takes at least its length field.
    if (count > quint32((body.size() - 4) / 4))
        return invalid();
    QStringList parameters;
    parameters.reserve(qsizetype(count));
    qsizetype at = 4;
    for (quint32 i = 0; i < count; ++i) {
        if (body.size() - at < 4)
            return invalid();
        const quint32 size = readU32(body, at);
        at += 4;
        if (size > quint32(body.size() - at))
            return invalid();
        parameters.append(QString::fromUtf8(body.sliced(at, size)));
        at += size;
    }
    if (at != body.size())
        return invalid();
    r.state = HandOverRead::State::Whole;
    r.parameters = std::move(parameters);
    return r;
}

bool SingleInstance::sendToRunning(const QString& identifier, const QStringList& parameters, int timeoutMs)
{
    const auto answer = [timeoutMs](QLocalSocket& socket) {
        while (socket.bytesAvailable() < kAnswerBytes) {
            if (!socket.waitForReadyRead(timeoutMs))
                return QByteArray();
        }
        return socket.read(kAnswerBytes);
    };
    for (const QByteArray& message : messagesFor(parameters)) {
        QLocalSocket socket;
        socket.connectToServer(identifier);
        if (!socket.waitForConnected(timeoutMs) || answer(socket) != kGreeting)
            return false;
        socket.write(message);
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
        // The receipt: the running instance has the parameters before we go on.
        if (answer(socket) != kReceipt)
            return false;
        socket.disconnectFromServer();
    }
    return true;
}

// ---------------------------------------------------------------------------------------

HandOver::HandOver(const QString& identifier, const QStringList& parameters, QObject* parent)
    : QObject(parent), identifier_(identifier), messages_(SingleInstance::messagesFor(parameters)),
      retry_(new QTimer(this))
{
    retry_->setSingleShot(true);
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, [this] {
        Q_EMIT attemptFailed();
        connectNow();
    });
}

HandOver::~HandOver() = default;

void HandOver::start()
{
    connectNow();
}

void HandOver::connectNow()
{
    if (isDelivered() || socket_ || retry_->isActive())
        return;
    greeted_ = false;
    auto* socket = new QLocalSocket(this);
    socket_ = socket;
    connect(socket, &QLocalSocket::readyRead, this, &HandOver::readAnswer);
    // Both may come for one failure, also from within connectToServer.
    connect(socket, &QLocalSocket::errorOccurred, this, &HandOver::failed);
    connect(socket, &QLocalSocket::disconnected, this, &HandOver::failed);
    socket->connectToServer(identifier_);
}

void HandOver::readAnswer()
{
    QLocalSocket* socket = socket_;
    if (!socket)
        return;
    if (!greeted_) {
        if (socket->bytesAvailable() < kAnswerBytes)
            return;
        if (socket->read(kAnswerBytes) != kGreeting) {
            failed();
            return;
        }
        // The instance listens now: the message goes.
        greeted_ = true;
        socket->write(messages_.at(next_));
        socket->flush();
    }
    if (socket->bytesAvailable() < kAnswerBytes)
        return;
    if (socket->read(kAnswerBytes) != kReceipt) {
        failed();
        return;
    }
    socket->disconnect(this);
    socket->disconnectFromServer();
    socket->deleteLater();
    socket_ = nullptr;
    ++next_;
    if (isDelivered())
        Q_EMIT delivered();
    else
        connectNow();
}

void HandOver::failed()
{
    if (!socket_)
        return;
    // Given up here, tried again after a pause; the owner hears of it then, never from within
    // a call of its own.
    socket_->disconnect(this);
    socket_->deleteLater();
    socket_ = nullptr;
    retry_->start();
}

}  // namespace vx
