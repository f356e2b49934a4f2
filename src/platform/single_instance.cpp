#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace vx {

namespace {

#ifdef Q_OS_WIN
QString currentUserKey()
{
    wchar_t name[256];
    DWORD size = 256;
    if (GetUserNameW(name, &size))
        return QString::fromWCharArray(name);
    return QStringLiteral("user");
}
#endif

// The name of the user that runs the live process `pid` (which holds the lock file
// `lockFile`), when that is not this process's user; empty when it is, or when it cannot be told.
QString otherUserOf(qint64 pid, const QString& lockFile)
{
#ifdef Q_OS_WIN
    Q_UNUSED(lockFile);
    // The user of a process is the user of its token.
    const auto userOf = [](HANDLE process, std::vector<char>& buffer) -> PSID {
        HANDLE token = nullptr;
        if (!OpenProcessToken(process, TOKEN_QUERY, &token))
            return nullptr;
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        buffer.resize(size);
        const bool got = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
        CloseHandle(token);
        return got ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid : nullptr;
    };
    const HANDLE holder = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!holder)
        return {};
    std::vector<char> theirs, ours;
    const PSID their = userOf(holder, theirs);
    const PSID our = userOf(GetCurrentProcess(), ours);
    CloseHandle(holder);
    if (!their || !our || EqualSid(their, our))
        return {};
    wchar_t name[256];
    wchar_t domain[256];
    DWORD nameSize = 256;
    DWORD domainSize = 256;
    SID_NAME_USE use;
    if (!LookupAccountSidW(nullptr, their, name, &nameSize, domain, &domainSize, &use))
        return QStringLiteral("?");
    return QString::fromWCharArray(name, int(nameSize));
#else
    struct stat st {};
#ifdef Q_OS_LINUX
    // The owner of a process's entry is the user it runs as.
    Q_UNUSED(lockFile);
    if (::stat(QByteArray("/proc/" + QByteArray::number(pid)).constData(), &st) != 0)
        return {};
#else
    // The lock file is made by the process that holds it.
    Q_UNUSED(pid);
    if (::stat(QFile::encodeName(lockFile).constData(), &st) != 0)
        return {};
#endif
    if (st.st_uid == ::geteuid())
        return {};
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(st.st_uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(st.st_uid);
#endif
}

#ifndef Q_OS_WIN
// The folder of this user's channels: a short path whatever the temporary folder (a local
// socket's path has room for about a hundred bytes), the same for every start of the user.
QString channelFolder()
{
    return QStringLiteral("/tmp/vyxtrelda-%1").arg(::geteuid());
}
#endif

// Why the channel `identifier` may not be used; none when it may. A channel named by a path
// lies in a folder that is this user's alone: nobody else can take the name over, listen in, or
// reach the channel. With `make`, a missing folder is made so, and one of this user's that
// others may enter is closed to them.
ChannelProblem channelFolderProblem(const QString& identifier, bool make)
{
#ifdef Q_OS_WIN
    // A pipe of its own name; its access is set as it is made.
    Q_UNUSED(identifier);
    Q_UNUSED(make);
    return {};
#else
    if (!QDir::isAbsolutePath(identifier))
        return {};
    ChannelProblem problem;
    problem.folder = QFileInfo(identifier).path();
    const QByteArray path = QFile::encodeName(problem.folder);
    struct stat st {};
    if ((make && ::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) || ::lstat(path.constData(), &st) != 0) {
        problem.kind = ChannelProblem::Kind::System;
        problem.detail = problem.folder + QStringLiteral(": ") + QString::fromLocal8Bit(::strerror(errno));
    } else if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        problem.kind = ChannelProblem::Kind::NotOwnFolder;
    } else if ((st.st_mode & 077) != 0 && !(make && ::chmod(path.constData(), 0700) == 0)) {
        problem.kind = ChannelProblem::Kind::OpenFolder;
    }
    return problem;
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

QString ChannelProblem::text() const
{
    switch (kind) {
    case Kind::None:
        return {};
    case Kind::NotOwnFolder:
        return folder + QStringLiteral(": not a folder of this user's own");
    case Kind::OpenFolder:
        return folder + QStringLiteral(": other users have access to it");
    case Kind::System:
        break;
    }
    return detail;
}

// A connection the instance keeps while it reads the start's messages.
struct SingleInstance::Connection {
    QTimer* silence = nullptr;
    qsizetype reading = 0;        // the bytes of the message being read, held for it
    bool waiting = false;         // for room to read its message
    QStringList received;         // the parameters of its whole messages
    qsizetype receivedBytes = 0;  // the bytes they came in, held for them
};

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
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(12));
#ifdef Q_OS_WIN
    return QStringLiteral("vyxtrelda-%1-%2").arg(currentUserKey(), hash);
#else
    // The user is told by the folder.
    return channelFolder() + QLatin1Char('/') + hash;
#endif
}

QString SingleInstance::lockFileFor(const QString& applicationFolder)
{
    return QDir(applicationFolder).filePath(QStringLiteral("vyxtrelda.lock"));
}

QString SingleInstance::programFolder() const
{
    return lock_ ? QFileInfo(lock_->fileName()).absolutePath() : QString();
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
    const bool named = lock_->getLockInfo(&pid, &host, &application);
    // Held by another user's instance: its channel is that user's, and no start of ours reaches it.
    if (named && host == QSysInfo::machineHostName())
        otherUser_ = otherUserOf(pid, lock_->fileName());
    if (!named) {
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
    otherUser_.clear();
    channelProblem_ = {};
    switch (takeLock()) {
    case LockState::HeldByOther:
        return false;
    case LockState::Unavailable: {
        // Without the lock: someone who answers on the channel is the running instance.
        if (!channelFolderProblem(identifier_, false).isNone())
            break;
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
    channelProblem_ = channelFolderProblem(identifier_, true);
    if (!channelProblem_.isNone()) {
        qWarning("The program cannot listen for later starts: %s", qPrintable(channelProblem_.text()));
        return true;
    }
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    }
    if (!server_->listen(identifier_)) {
        // A channel left behind by a process that ended without cleaning up.
        QLocalServer::removeServer(identifier_);
        if (!server_->listen(identifier_)) {
            channelProblem_.kind = ChannelProblem::Kind::System;
            channelProblem_.detail = server_->errorString();
            qWarning("The program cannot listen for later starts: %s", qPrintable(channelProblem_.text()));
        }
    }
    // No other instance runs: this is the one, also when it cannot take later starts.
    return true;
}

void SingleInstance::refuseHandOvers(bool refuse)
{
    refusing_ = refuse;
    if (!refuse || !server_)
        return;
    // Those under way too. What they had their receipt for is handed on as they go.
    std::vector<QLocalSocket*> underWay;
    for (const auto& [socket, connection] : connections_)
        underWay.push_back(socket);
    for (QLocalSocket* socket : underWay)
        finish(socket, true);
}

void SingleInstance::acceptConnections()
{
    // (Called again from within waitForNewConnection below, for the connection it takes.)
    if (accepting_)
        return;
    accepting_ = true;
    // The server takes one connection from the system at a turn of the event loop: the others
    // that wait (a burst of starts, or those that came while the program was held) are taken
    // now, up to a bound, rather than one a turn while each start waits.
    for (int taken = 0; taken < 4 * MaxConnections; ++taken) {
        takePendingConnections();
        bool none = true;
        server_->waitForNewConnection(0, &none);
        if (none || !server_->isListening())
            break;
    }
    takePendingConnections();
    accepting_ = false;
}

void SingleInstance::takePendingConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (refusing_ || int(connections_.size()) >= MaxConnections) {
            // Closed before it is greeted: the start tries again in a moment.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Only a header is read until the message it announces has room.
        socket->setReadBufferSize(HeaderBytes);
        auto connection = std::make_unique<Connection>();
        connection->silence = new QTimer(socket);
        connection->silence->setSingleShot(true);
        connection->silence->setInterval(SilenceLimitMs);
        connect(connection->silence, &QTimer::timeout, this, [this, socket] { dropIfSilent(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket, false); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (const auto it = connections_.find(socket); it != connections_.end() && !it->second->waiting)
                it->second->silence->start();
            readParameters(socket);
        });
        connection->silence->start();
        connections_.emplace(socket, std::move(connection));
        socket->write(kGreeting, kAnswerBytes);
        socket->flush();
    }
}

void SingleInstance::finish(QLocalSocket* socket, bool drop)
{
    const auto it = connections_.find(socket);
    if (it == connections_.end())
        return;
    const std::unique_ptr<Connection> connection = std::move(it->second);
    connections_.erase(it);
    waitingForRoom_.removeOne(socket);
    heldBytes_ -= connection->reading;
    connection->silence->stop();
    socket->disconnect(this);
    if (drop)
        socket->abort();
    socket->deleteLater();
    handOn(*connection);
    letWaitingRead();
}

void SingleInstance::handOn(Connection& c)
{
    heldBytes_ -= std::exchange(c.receivedBytes, 0);
    if (c.received.isEmpty())
        return;
    const QStringList parameters = std::exchange(c.received, {});
    QMetaObject::invokeMethod(
        this, [this, parameters] { Q_EMIT parametersReceived(parameters); }, Qt::QueuedConnection);
}

void SingleInstance::letWaitingRead()
{
    if (waitingForRoom_.isEmpty())
        return;
    // From the event loop, in the order they came.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QList<QLocalSocket*> waiting = waitingForRoom_;
            for (QLocalSocket* socket : waiting)
                if (connections_.count(socket))
                    readParameters(socket);
        },
        Qt::QueuedConnection);
}

void SingleInstance::dropIfSilent(QLocalSocket* socket)
{
    // The program may have been held past the limit while bytes waited: they count.
    if (socket->state() == QLocalSocket::ConnectedState && socket->waitForReadyRead(0))
        return;
    finish(socket, true);
}

void SingleInstance::readParameters(QLocalSocket* socket)
{
    for (;;) {
        // Looked up again each time: answering may have met the hang-up, and finished it.
        const auto it = connections_.find(socket);
        if (it == connections_.end() || socket->state() != QLocalSocket::ConnectedState)
            return;
        Connection& c = *it->second;
        if (c.reading == 0) {
            if (socket->bytesAvailable() < HeaderBytes)
                return;
            // The header says how much is coming: too much is refused before it is kept.
            const HandOverRead header = readMessage(socket->peek(HeaderBytes));
            if (header.state == HandOverRead::State::Invalid) {
                finish(socket, true);
                return;
            }
            // What this start handed over so far goes on when the rest of its names needs
            // the room they take.
            if (heldBytes_ + header.size > MaxHeldBytes)
                handOn(c);
            if (heldBytes_ + header.size > MaxHeldBytes) {
                // Read once others are done; the start's bytes wait in the system meanwhile.
                if (!c.waiting) {
                    c.waiting = true;
                    c.silence->stop();
                    waitingForRoom_.append(socket);
                }
                return;
            }
            if (c.waiting) {
                c.waiting = false;
                waitingForRoom_.removeOne(socket);
                c.silence->start();
            }
            c.reading = header.size;
            heldBytes_ += c.reading;
            socket->setReadBufferSize(c.reading);
        }
        if (socket->bytesAvailable() < c.reading)
            return;  // wait for the rest
        const HandOverRead message = readMessage(socket->read(c.reading));
        if (message.state != HandOverRead::State::Whole) {
            finish(socket, true);
            return;
        }
        // The bytes stay held, now for the parameters, until they are handed on.
        c.receivedBytes += std::exchange(c.reading, 0);
        c.received += message.parameters;
        socket->setReadBufferSize(HeaderBytes);
        socket->write(kReceipt, kAnswerBytes);
        socket->flush();
    }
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
    if (!channelFolderProblem(identifier, false).isNone())
        return false;
    // All the messages go on one connection, each once the one before is taken.
    QLocalSocket socket;
    socket.connectToServer(identifier);
    if (!socket.waitForConnected(timeoutMs) || answer(socket) != kGreeting)
        return false;
    for (const QByteArray& message : messagesFor(parameters)) {
        socket.write(message);
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
        // The receipt: the running instance has the parameters before we go on.
        if (answer(socket) != kReceipt)
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::handOverAtOnce(const QString& identifier, const QStringList& parameters, int greetingMs)
{
    const QList<QByteArray> messages = messagesFor(parameters);
    if (messages.size() != 1)
        return false;
    if (!channelFolderProblem(identifier, false).isNone())
        return false;
    QElapsedTimer clock;
    clock.start();
    const auto left = [&] { return int(std::max<qint64>(0, greetingMs - clock.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(identifier);
    if (!socket.waitForConnected(greetingMs))
        return false;
    while (socket.bytesAvailable() < kAnswerBytes) {
        if (left() == 0 || !socket.waitForReadyRead(left())) {
            socket.abort();  // nothing sent: the instance takes nothing from it
            return false;
        }
    }
    if (socket.read(kAnswerBytes) != kGreeting) {
        socket.abort();
        return false;
    }
    socket.write(messages.first());
    while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForBytesWritten(1000);
    while (socket.bytesAvailable() < kAnswerBytes) {
        if (socket.state() != QLocalSocket::ConnectedState)
            return false;  // closed before the whole message was taken
        socket.waitForReadyRead(1000);
    }
    if (socket.read(kAnswerBytes) != kReceipt)
        return false;
    // Hanging up tells the instance that the start's files are all there.
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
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
    // Nothing goes into a folder others may have put a channel in: tried again later.
    if (!channelFolderProblem(identifier_, false).isNone()) {
        retry_->start();
        return;
    }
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
    while (socket_ && socket->bytesAvailable() >= kAnswerBytes) {
        if (socket->read(kAnswerBytes) != kReceipt) {
            failed();
            return;
        }
        ++next_;
        if (isDelivered()) {
            // Hanging up tells the instance that all of this start's files are there.
            socket->disconnect(this);
            socket->disconnectFromServer();
            socket->deleteLater();
            socket_ = nullptr;
            Q_EMIT delivered();
            return;
        }
        // The next message on the same connection; should the instance close it, the message
        // goes again on a new one.
        socket->write(messages_.at(next_));
        socket->flush();
    }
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
