#pragma once
// The running program's single-instance channel on a thread of its own, so that a test can
// hold it as a long task or a debugger holds the program, while starts try to reach it.

#include "platform/single_instance.h"

#include <QLocalSocket>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

namespace vxtest {

class RunningInstance {
public:
    RunningInstance(const QString& id, const QString& lock)
    {
        thread_.start();
        context_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &context_,
            [&] {
                instance_ = new vx::SingleInstance(id, lock);
                listening_ = instance_->listen();
                QObject::connect(instance_, &vx::SingleInstance::parametersReceived, &context_,
                                 [this](const QStringList& p) {
                                     QMutexLocker locked(&mutex_);
                                     received_.append(p);
                                 });
            },
            Qt::BlockingQueuedConnection);
    }
    ~RunningInstance()
    {
        gate_.release(100);
        QMetaObject::invokeMethod(&context_, [this] { delete instance_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    bool listening() const { return listening_; }
    // Holds the instance's thread until release(); with `thenEnd`, the instance ends then
    // without having taken any of the connections that came meanwhile.
    void hold(bool thenEnd = false)
    {
        QMetaObject::invokeMethod(&context_, [this, thenEnd] {
            held_.release();
            gate_.acquire();
            if (thenEnd) {
                delete instance_;
                instance_ = nullptr;
            }
        });
        held_.acquire();
    }
    void release() { gate_.release(); }
    // The connections it keeps, asked on its own thread.
    int kept()
    {
        int n = 0;
        QMetaObject::invokeMethod(
            &context_, [&] { n = instance_ ? int(instance_->findChildren<QLocalSocket*>().size()) : 0; },
            Qt::BlockingQueuedConnection);
        return n;
    }
    QList<QStringList> received() const
    {
        QMutexLocker locked(&mutex_);
        return received_;
    }

private:
    QThread thread_;
    QObject context_;
    vx::SingleInstance* instance_ = nullptr;
    bool listening_ = false;
    QSemaphore gate_, held_;
    mutable QMutex mutex_;
    QList<QStringList> received_;
};

}  // namespace vxtest
