#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "platform/file_io.h"
#include "platform/single_instance.h"
#include "support/main_window_fixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// A question that stays open, as a real message box does, in an event loop of its own until
// `until` holds; then the scripted answer is given.
class QuestionHeldOpen : public ScriptedDialogs {
public:
    std::function<bool()> until;
    std::function<void()> whileOpen;  // runs once, when the question opens
    std::function<void()> atAnswer;   // runs just before the answer is given

protected:
    int ask(const Question& q) override
    {
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        QElapsedTimer clock;
        clock.start();
        while ((!until || !until()) && clock.elapsed() < 20000)
            QTest::qWait(5);
        // What the other side did meanwhile (it hung up) is handled while the box is still open.
        QTest::qWait(100);
        if (atAnswer)
            atAnswer();
        return ScriptedDialogs::ask(q);
    }
};

// A second start on a thread of its own: it hands over its files and hangs up.
class SecondStart {
public:
    SecondStart(const QString& identifier, const QStringList& files)
        : thread_(QThread::create([this, identifier, files] {
              delivered_ = vx::SingleInstance::sendToRunning(identifier, files, 15000);
          }))
    {
        thread_->start();
    }
    ~SecondStart() { thread_->wait(); }
    bool ended() const { return thread_->isFinished(); }
    bool delivered() const { return delivered_; }

private:
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> delivered_{false};
};

}  // namespace

// Files handed over by a second start while the running one has a modified tab of that file.
class SecondStartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void reloadQuestionAnsweredAfterTheSenderHungUp_data();
    void reloadQuestionAnsweredAfterTheSenderHungUp();

private:
    MainWindowFixture f;
};

void SecondStartTest::init()
{
    f.setUp();
}

void SecondStartTest::cleanup()
{
    f.tearDown();
}

void SecondStartTest::reloadQuestionAnsweredAfterTheSenderHungUp_data()
{
    QTest::addColumn<bool>("reload");
    QTest::newRow("reload from disk") << true;
    QTest::newRow("keep my changes") << false;
}

void SecondStartTest::reloadQuestionAnsweredAfterTheSenderHungUp()
{
    QFETCH(bool, reload);
    auto owned = std::make_unique<QuestionHeldOpen>();
    QuestionHeldOpen* dialogs = owned.get();
    DialogService::install(std::move(owned));

    const QString script = f.at(QStringLiteral("B_Story.d"));
    const QString other = f.at(QStringLiteral("Other.d"));
    const QString fresh = f.at(QStringLiteral("Fresh.d"));
    const QString later = f.at(QStringLiteral("Later.d"));
    for (const QString& p : {script, other, fresh, later})
        QCOMPARE(vx::writeFileAtomically(p, "disk " + p.toUtf8()), QString());
    f.form->OpenFile(script, false);
    f.form->OpenFile(other, false);
    Edits[0].Edit->setText(QStringLiteral("my unsaved work"));
    Edits[1].Edit->setText(QStringLiteral("other unsaved work"));
    QVERIFY(Edits[0].Changed);

    const QString id = vx::SingleInstance::identifierFor(f.at(QStringLiteral("program")));
    vx::SingleInstance guard(id);
    QVERIFY(guard.listen());
    f.form->AttachSingleInstance(&guard);

    // The second start names the modified file and a new one; a third start comes while
    // the question is open.
    std::unique_ptr<SecondStart> third;
    bool channelOpenAtQuestion = false;
    int tabsAtAnswer = -1;
    dialogs->answers = {reload};
    dialogs->whileOpen = [&] {
        for (QLocalSocket* s : guard.findChildren<QLocalSocket*>())
            channelOpenAtQuestion = channelOpenAtQuestion || s->state() == QLocalSocket::ConnectedState;
        third = std::make_unique<SecondStart>(id, QStringList{later});
    };
    SecondStart second(id, {script, fresh});
    dialogs->until = [&] { return second.ended() && third && third->ended(); };
    dialogs->atAnswer = [&] { tabsAtAnswer = int(Edits.size()); };

    QTRY_VERIFY_WITH_TIMEOUT(second.ended() && third && third->ended() && Edits.size() == 4, 30000);
    QVERIFY(second.delivered());
    QVERIFY(third->delivered());
    // The question was asked once, with the channel already closed.
    QCOMPARE(dialogs->asked.size(), 1);
    QVERIFY(!channelOpenAtQuestion);
    // The files of the third start waited for the answer.
    QCOMPARE(tabsAtAnswer, 2);

    QCOMPARE(Edits[0].FilePath + Edits[0].FileName, script);
    QCOMPARE(Edits[0].Edit->text(), reload ? QStringLiteral("disk ") + script : QStringLiteral("my unsaved work"));
    QCOMPARE(Edits[0].Changed, !reload);
    QCOMPARE(Edits[1].Edit->text(), QStringLiteral("other unsaved work"));
    QVERIFY(Edits[1].Changed);
    QCOMPARE(Edits[2].FilePath + Edits[2].FileName, fresh);
    QCOMPARE(Edits[3].FilePath + Edits[3].FileName, later);
    QCOMPARE(Edits[3].Edit->text(), QStringLiteral("disk ") + later);
}

QTEST_MAIN(SecondStartTest)
#include "tst_second_start.moc"
