#pragma once
// One running program per user and program folder. The first start listens on a local
// channel; a later start hands its parameters over that channel and ends. The channel is
// created for the current user only.

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace vx {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& identifier, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The channel name for a program folder: per user, per installation.
    static QString identifierFor(const QString& applicationFolder);

    // Starts listening unless another instance already does. Returns true when this
    // process is now the running instance.
    bool listen();

    // The message that hands `parameters` over, as sendToRunning writes it.
    static QByteArray messageFor(const QStringList& parameters);

    // Sends parameters to the running instance; true when they were delivered.
    static bool sendToRunning(const QString& identifier, const QStringList& parameters, int timeoutMs = 3000);

    bool isListening() const;

Q_SIGNALS:
    // Emitted from the event loop once the channel to the sender is closed, never from
    // within the handling of the channel: a receiver may ask questions.
    void parametersReceived(const QStringList& parameters);

private:
    void acceptConnections();
    void readParameters(QLocalSocket* socket);

    QString identifier_;
    QLocalServer* server_ = nullptr;
};

}  // namespace vx
