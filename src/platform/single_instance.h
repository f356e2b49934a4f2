#pragma once
// One running program per program folder. The running instance holds a lock file in its
// program folder and listens on a local channel; a later start hands its parameters over that
// channel and ends. The lock tells a live instance from the leftovers of one that died: a start
// that finds the lock held never becomes an instance itself, however long the running one takes
// to answer. The channel is created for the current user only: a start that finds the lock
// held by an instance of another user cannot hand anything over, and is told who holds it.
//
// On the channel the instance greets every connection; the start sends its messages only then
// (a message is never left waiting in a held instance, to be read after the start gave up),
// one after the other on the one connection, and the instance answers "ok" once it has each
// whole message. The parameters of all the messages of a connection are handed on together
// once the start has hung up. A message has a bound, checked from its header before anything
// more is kept; a connection that sends nothing for a few seconds is dropped. The instance
// keeps a bounded number of connections at once (one past that is closed before it is greeted;
// a start tries again), and a bounded number of bytes of unfinished messages over all of them:
// a message whose bytes do not fit waits, unread, until others are done.

#include <QByteArray>
#include <QByteArrayView>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace vx {

// One message on the channel, read from the bytes received so far.
struct HandOverRead {
    enum class State {
        Incomplete,  // more bytes are needed: `size` of them in all, or the header when 0
        Invalid,     // not a message of ours, or larger than the bound: the connection is dropped
        Whole,       // `size` bytes are the whole message; `parameters` holds what it hands over
    };
    State state = State::Incomplete;
    qsizetype size = 0;
    QStringList parameters;
};

// Why a program took no channel for later starts.
struct ChannelProblem {
    enum class Kind {
        None,
        NotOwnFolder,  // the channel's folder is not one of this user's own (another's, or a link)
        OpenFolder,    // others may enter the channel's folder
        System,        // the system refused: `detail` says why, in its words
    };
    Kind kind = Kind::None;
    QString folder;  // the channel's folder, where it has one
    QString detail;
    bool isNone() const { return kind == Kind::None; }
    // In English, for the log.
    QString text() const;
};

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Without a lock file: the instance is told only by its answer on the channel.
    explicit SingleInstance(const QString& identifier, QObject* parent = nullptr);
    // With the lock file of a program folder (lockFileFor).
    SingleInstance(const QString& identifier, const QString& lockFile, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The channel name for a program folder: per user, per installation. Where channels are
    // files (outside Windows) it is a short path in a folder of the user's own, whatever the
    // temporary folder is; a channel whose folder others may enter is neither listened on nor
    // sent to.
    static QString identifierFor(const QString& applicationFolder);
    // The lock file the running instance of a program folder holds.
    static QString lockFileFor(const QString& applicationFolder);

    // The bound on one message after its header: the parameters of a start, a few thousand
    // paths at most. A start with more hands them over in several messages.
    static constexpr qsizetype MaxMessageBytes = 1 << 20;
    static constexpr qsizetype HeaderBytes = 8;
    // A connection that sends nothing for this long is dropped.
    static constexpr int SilenceLimitMs = 3000;
    // The connections kept at once, and the bytes they hold together: of the messages being
    // read, and of the parameters received and not yet handed on.
    static constexpr int MaxConnections = 16;
    static constexpr qsizetype MaxHeldBytes = 8 * (HeaderBytes + MaxMessageBytes);

    // Makes this process the running instance unless another live instance is: takes the lock
    // (a lock left by a process that ended is taken over) and listens. Returns true when this
    // process is now the running instance; false while another one holds the lock (or, where
    // the folder takes no lock file, answers on the channel). May be called again later.
    bool listen();
    bool isListening() const;
    // Why the last listen() that made this process the instance took no channel for later
    // starts (they cannot hand their files over); empty when it listens.
    ChannelProblem channelProblem() const { return channelProblem_; }
    // An instance on its way out takes no hand-over: while it refuses, every connection is
    // dropped before its message is taken (those under way too), so that the start keeps
    // trying, and becomes the instance once this one has ended; taken again when the refusal
    // ends. Messages taken before stay taken.
    void refuseHandOvers(bool refuse);
    bool refusesHandOvers() const { return refusing_; }
    QString identifier() const { return identifier_; }
    // The name of the user whose live instance holds the lock, when it is another user than
    // this process's (as the last listen() found it); empty otherwise, also when it cannot be
    // told.
    QString otherUser() const { return otherUser_; }
    // The program folder whose lock this is; empty without a lock file.
    QString programFolder() const;

    // The message that hands `parameters` over; the parameters go as they are, the bound is
    // not applied (messagesFor applies it).
    static QByteArray messageFor(const QStringList& parameters);
    // The messages that hand `parameters` over, each within the bound, in their order. A
    // parameter that alone exceeds the bound names no file on any system and is left out.
    static QList<QByteArray> messagesFor(const QStringList& parameters);
    // Reads one message from the start of `bytes`.
    static HandOverRead readMessage(QByteArrayView bytes);

    // Sends parameters to the running instance, all messages on one connection, and waits for
    // each receipt; true when they were delivered. Blocks for up to `timeoutMs` at every step.
    static bool sendToRunning(const QString& identifier, const QStringList& parameters, int timeoutMs = 3000);
    // Hands `parameters` over in one message for a start that has not loaded its windows yet:
    // waits at most `greetingMs` for the running instance to take the connection and greet
    // it, and once the message went, for its receipt as long as the connection lives (the
    // instance may have taken the message: a start that gave up then and handed it over again
    // would open its files twice). Blocks; needs the application object but no event loop.
    // False when nothing was handed over: no instance greeted in time, it closed the
    // connection before the receipt, or the parameters need more than one message.
    static bool handOverAtOnce(const QString& identifier, const QStringList& parameters, int greetingMs);

Q_SIGNALS:
    // The parameters of one start, all its messages together (a start whose names would not
    // fit the bound on held bytes hands them on in parts). Emitted from the event loop once
    // the sender has hung up, never from within the handling of the channel: a receiver may
    // ask questions.
    void parametersReceived(const QStringList& parameters);

private:
    enum class LockState { Taken, HeldByOther, Unavailable };
    struct Connection;
    LockState takeLock();
    void acceptConnections();
    void takePendingConnections();
    void readParameters(QLocalSocket* socket);
    void dropIfSilent(QLocalSocket* socket);
    // Ends the connection (`drop`: closing it first) and hands on what it received.
    void finish(QLocalSocket* socket, bool drop);
    void handOn(Connection& c);
    void letWaitingRead();

    QString identifier_;
    std::unique_ptr<QLockFile> lock_;
    QString otherUser_;
    ChannelProblem channelProblem_;
    QLocalServer* server_ = nullptr;
    std::map<QLocalSocket*, std::unique_ptr<Connection>> connections_;
    QList<QLocalSocket*> waitingForRoom_;  // in the order they came
    qsizetype heldBytes_ = 0;
    bool refusing_ = false;
    bool accepting_ = false;
};

// Hands a start's parameters to the running instance, trying as long as it takes: the
// instance answers from its event loop, which a long task, a slow disk or a debugger may hold
// for any time. A connection that fails or closes before the last receipt is made again after
// a short pause, and the messages not yet taken go on it; each such failed attempt is
// signalled, so that the owner may look whether an instance still runs.
class HandOver : public QObject {
    Q_OBJECT
public:
    HandOver(const QString& identifier, const QStringList& parameters, QObject* parent = nullptr);
    ~HandOver() override;

    void start();
    bool isDelivered() const { return next_ >= messages_.size(); }

Q_SIGNALS:
    void delivered();
    void attemptFailed();

private:
    void connectNow();
    void readAnswer();
    void failed();

    QString identifier_;
    QList<QByteArray> messages_;
    int next_ = 0;
    bool greeted_ = false;
    QPointer<QLocalSocket> socket_;
    QTimer* retry_ = nullptr;
};

}  // namespace vx
