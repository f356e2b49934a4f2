#include "app/ui/busy_instance_window.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/edit_tab.h"
#include "editor/ui/editor_tabs.h"
#include "platform/file_io.h"
#include "platform/single_instance.h"
#include "support/main_window_fixture.h"

#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

// A question that stays open, as a real message box does, in an event loop of its own until
// `until` holds; then the scripted answer is given. What the other side did meanwhile (it hung
// up) is handled while the box is still open: `until` says when that is done too (see
// letGo()).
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
        QTest::qWaitFor([this] { return !until || until(); }, 20000);
        if (atAnswer)
            atAnswer();
        return ScriptedDialogs::ask(q);
    }
};

// The channel has let go of every start that came to it: their hang-ups are handled.
bool letGo(const vx::SingleInstance& instance)
{
    return instance.findChildren<QLocalSocket*>().isEmpty();
}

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

// A start made while the running program asks whether to end, as the program's start runs
// it: it tries to hand its files over until they are taken, and after every attempt that
// fails it looks whether the running program has ended; then it is the program itself.
class StartWhileQuitting : public QObject {
public:
    StartWhileQuitting(const QString& identifier, const QString& lock, const QStringList& files)
        : guard_(identifier, lock), handOver_(new vx::HandOver(identifier, files, this))
    {
        connect(handOver_, &vx::HandOver::delivered, this, [this] { delivered_ = true; });
        connect(handOver_, &vx::HandOver::attemptFailed, this, [this] {
            ++attempts_;
            if (!becameInstance_ && guard_.listen()) {
                becameInstance_ = true;
                handOver_->disconnect(this);
                handOver_->deleteLater();
            }
        });
        handOver_->start();
    }
    int failedAttempts() const { return attempts_; }
    bool delivered() const { return delivered_; }
    bool becameInstance() const { return becameInstance_; }

private:
    vx::SingleInstance guard_;
    vx::HandOver* handOver_;
    int attempts_ = 0;
    bool delivered_ = false;
    bool becameInstance_ = false;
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
    void closeQuestionKeepsItsTabWhileAFileIsHandedOver_data();
    void closeQuestionKeepsItsTabWhileAFileIsHandedOver();
    void messageInTwoPiecesIsReadWhole();
    void namesNotOpenedAreSaid();
    void aLargeHandOverSaysWhatWasNotOpenedOnce();
    void aStartDuringTheQuitQuestionKeepsItsFiles_data();
    void aStartDuringTheQuitQuestionKeepsItsFiles();
    void filesTakenAsTheQuitBeginsOpenInstead();
    void aProgramThatCannotHearLaterStartsSaysSoOnceItIsUp_data();
    void aProgramThatCannotHearLaterStartsSaysSoOnceItIsUp();

private:
    MainWindowFixture f;
};

void SecondStartTest::init()
{
    f.setUp(1300);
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
    dialogs->until = [&] { return second.ended() && third && third->ended() && letGo(guard); };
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

void SecondStartTest::closeQuestionKeepsItsTabWhileAFileIsHandedOver_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("Yes closes the tab it named") << true;
    QTest::newRow("No keeps it") << false;
}

// The close question of a modified tab stands while a second start hands over a file: the
// question names its file, no tab opens or becomes active under it, and the answer acts on
// the tab it named; the file opens after the answer.
void SecondStartTest::closeQuestionKeepsItsTabWhileAFileIsHandedOver()
{
    QFETCH(bool, close);
    auto owned = std::make_unique<QuestionHeldOpen>();
    QuestionHeldOpen* dialogs = owned.get();
    DialogService::install(std::move(owned));

    const QString a = f.at(QStringLiteral("a.d"));
    const QString b = f.at(QStringLiteral("b.d"));
    const QString e = f.at(QStringLiteral("e.d"));
    for (const QString& p : {a, b, e})
        QCOMPARE(vx::writeFileAtomically(p, "disk " + p.toUtf8()), QString());
    f.form->OpenFile(a, false);
    f.form->OpenFile(b, false);
    Edits[0].Edit->setText(QStringLiteral("my unsaved work"));
    f.form->Tabs()->Activate(0);
    QCOMPARE(f.form->ActiveTabIndex(), 0);

    const QString id = vx::SingleInstance::identifierFor(f.at(QStringLiteral("program")));
    vx::SingleInstance guard(id);
    QVERIFY(guard.listen());
    f.form->AttachSingleInstance(&guard);

    std::unique_ptr<SecondStart> second;
    int activeAtAnswer = -1;
    int tabsAtAnswer = -1;
    dialogs->answers = {close};
    dialogs->whileOpen = [&] { second = std::make_unique<SecondStart>(id, QStringList{e}); };
    dialogs->until = [&] { return second && second->ended() && letGo(guard); };
    dialogs->atAnswer = [&] {
        activeAtAnswer = f.form->ActiveTabIndex();
        tabsAtAnswer = int(Edits.size());
    };
    f.form->MenuItem24Click();  // Close (Ctrl+W)

    QVERIFY(second && second->delivered());
    QCOMPARE(dialogs->questions.size(), 1);
    QVERIFY2(dialogs->questions.first().text.startsWith(a + QStringLiteral("\n\n")),
             qPrintable(dialogs->questions.first().text));
    QCOMPARE(activeAtAnswer, 0);
    QCOMPARE(tabsAtAnswer, 2);

    QTRY_VERIFY(IndexOfTabPath(e) >= 0);
    QCOMPARE(IndexOfTabPath(a) >= 0, !close);
    if (!close) {
        QCOMPARE(Edits[IndexOfTabPath(a)].Edit->text(), QStringLiteral("my unsaved work"));
        QVERIFY(Edits[IndexOfTabPath(a)].Changed);
    }
    QCOMPARE(Edits[IndexOfTabPath(b)].Edit->text(), QStringLiteral("disk ") + b);
    QCOMPARE(f.form->ActiveTabIndex(), IndexOfTabPath(e));
    QCOMPARE(dialogs->questions.size(), 1);
}

// The channel hands a message over in pieces as they come: a start whose message arrives in
// two is read once it is whole, never as the part that came first.
void SecondStartTest::messageInTwoPiecesIsReadWhole()
{
    const QString id = vx::SingleInstance::identifierFor(f.at(QStringLiteral("program")));
    vx::SingleInstance guard(id);
    QVERIFY(guard.listen());
    QSignalSpy received(&guard, &vx::SingleInstance::parametersReceived);

    const QStringList files{f.at(QStringLiteral("one.d")), f.at(QStringLiteral("zwei \u00e4\u00f6.d"))};
    const QByteArray message = vx::SingleInstance::messageFor(files);
    const qsizetype cut = message.size() / 2;  // inside the list of names
    QSemaphore restMayGo;
    QByteArray greeting, receipt;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        QLocalSocket socket;
        socket.connectToServer(id);
        if (!socket.waitForConnected(15000))
            return;
        // The message goes once the running one greets.
        while (socket.bytesAvailable() < 2 && socket.waitForReadyRead(15000)) {
        }
        greeting = socket.read(2);
        socket.write(message.left(cut));
        socket.waitForBytesWritten(15000);
        restMayGo.acquire();
        socket.write(message.mid(cut));
        socket.waitForBytesWritten(15000);
        while (socket.bytesAvailable() < 2 && socket.waitForReadyRead(15000)) {
        }
        receipt = socket.read(2);
    }));
    sender->start();
    const auto finish = qScopeGuard([&] {
        restMayGo.release();
        sender->wait();
    });

    // The first piece was read and waits in the channel for the rest.
    const auto firstPieceWaits = [&] {
        const QList<QLocalSocket*> sockets = guard.findChildren<QLocalSocket*>();
        return std::any_of(sockets.cbegin(), sockets.cend(), [&](QLocalSocket* s) { return s->bytesAvailable() == cut; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(firstPieceWaits() || !received.isEmpty(), 15000);
    QCOMPARE(received.size(), 0);

    restMayGo.release();
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 15000);
    sender->wait();
    QCOMPARE(received.first().first().toStringList(), files);
    QCOMPARE(greeting, QByteArray("hi"));
    QCOMPARE(receipt, QByteArray("ok"));
}

// What a second start names and is not opened is said, with the reason, in one box; the
// files among the names open.
void SecondStartTest::namesNotOpenedAreSaid()
{
    const QString file = f.at(QStringLiteral("ok.d"));
    const QString missing = f.at(QStringLiteral("gone.d"));
    const QString folder = f.at(QStringLiteral("mods"));
    QCOMPARE(vx::writeFileAtomically(file, "disk\r\n"), QString());
    QVERIFY(QDir().mkpath(folder));

    const QString id = vx::SingleInstance::identifierFor(f.at(QStringLiteral("program")));
    vx::SingleInstance guard(id);
    QVERIFY(guard.listen());
    f.form->AttachSingleInstance(&guard);
    SecondStart second(id, {missing, file, folder});
    QTRY_VERIFY_WITH_TIMEOUT(second.ended() && !f.dialogs->asked.isEmpty(), 15000);
    QVERIFY(second.delivered());
    QCOMPARE(f.dialogs->asked,
             QStringList{QStringLiteral("error: ") + missing + QStringLiteral("\nL1254\n\n") + folder +
                         QStringLiteral("\nL1255")});
    QCOMPARE(f.dialogs->boxParents, QList<QWidget*>{f.form.get()});
    QCOMPARE(Edits.size(), 1);
    QCOMPARE(Edits[0].FilePath + Edits[0].FileName, file);
}

// A start that names more than one message holds (it sends several), many of them missing:
// what was not opened is said in one box, and the files among the names open.
void SecondStartTest::aLargeHandOverSaysWhatWasNotOpenedOnce()
{
    const QString file = f.at(QStringLiteral("ok.d"));
    QCOMPARE(vx::writeFileAtomically(file, "disk\r\n"), QString());
    QStringList missing;
    for (int i = 0; i < 2000; ++i)
        missing << f.at(QStringLiteral("gone/%1/").arg(i) + QString(600, u'x') + QStringLiteral(".d"));
    const QStringList names = missing.mid(0, 1000) + QStringList{file} + missing.mid(1000);
    QVERIFY(vx::SingleInstance::messagesFor(names).size() > 1);

    const QString id = vx::SingleInstance::identifierFor(f.at(QStringLiteral("program")));
    vx::SingleInstance guard(id);
    QVERIFY(guard.listen());
    f.form->AttachSingleInstance(&guard);
    vx::HandOver handOver(id, names);
    QSignalSpy delivered(&handOver, &vx::HandOver::delivered);
    handOver.start();
    // Until the last name not opened is said, in whichever box that is.
    QTRY_VERIFY_WITH_TIMEOUT(delivered.size() == 1 && f.dialogs->asked.join(u'\n').contains(missing.last()), 20000);
    QCOMPARE(f.dialogs->asked.size(), 1);
    const QString told = f.dialogs->asked.first();
    QVERIFY(told.startsWith(QStringLiteral("error: ") + missing.first() + QStringLiteral("\nL1254\n\n")));
    QVERIFY(told.endsWith(missing.last() + QStringLiteral("\nL1254")));
    QCOMPARE(told.count(QStringLiteral("L1254")), int(missing.size()));
    QCOMPARE(Edits[0].FilePath + Edits[0].FileName, file);
}

void SecondStartTest::aStartDuringTheQuitQuestionKeepsItsFiles_data()
{
    QTest::addColumn<QVariantList>("answers");
    QTest::addColumn<bool>("quits");
    QTest::newRow("close: Yes") << QVariantList{true} << true;
    QTest::newRow("close: No") << QVariantList{false} << false;
    QTest::newRow("File > Exit: Yes, Yes") << QVariantList{true, true} << true;
    QTest::newRow("File > Exit: Yes, No") << QVariantList{true, false} << false;
    QTest::newRow("File > Exit: No") << QVariantList{false} << false;
}

// A second start comes while the program asks whether to end. The program does not take its
// files (the start would end believing they open): the start waits, and opens them itself
// once the program has ended, or hands them over once the user stays.
void SecondStartTest::aStartDuringTheQuitQuestionKeepsItsFiles()
{
    QFETCH(QVariantList, answers);
    QFETCH(bool, quits);
    const bool byExit = QByteArray(QTest::currentDataTag()).startsWith("File");
    auto owned = std::make_unique<QuestionHeldOpen>();
    QuestionHeldOpen* dialogs = owned.get();
    DialogService::install(std::move(owned));

    const QString a = f.at(QStringLiteral("a.d"));
    const QString handed = f.at(QStringLiteral("handed.d"));
    for (const QString& p : {a, handed})
        QCOMPARE(vx::writeFileAtomically(p, "disk " + p.toUtf8()), QString());
    f.form->OpenFile(a, false);
    Edits[0].Edit->setText(QStringLiteral("my unsaved work"));  // the quit asks about it
    f.form->show();

    const QString program = f.at(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(program));
    const QString id = vx::SingleInstance::identifierFor(program);
    const QString lock = vx::SingleInstance::lockFileFor(program);
    auto running = std::make_unique<vx::SingleInstance>(id, lock);
    QVERIFY(running->listen());
    f.form->AttachSingleInstance(running.get());
    QSignalSpy taken(running.get(), &vx::SingleInstance::parametersReceived);

    // The start comes with the first question and tries a few times while it stands; a second
    // question (File > Exit asks, then the close) is answered at once.
    std::unique_ptr<StartWhileQuitting> start;
    dialogs->answers = answers;
    dialogs->whileOpen = [&] { start = std::make_unique<StartWhileQuitting>(id, lock, QStringList{handed}); };
    dialogs->until = [&] { return start && start->failedAttempts() >= 3 && letGo(*running); };
    bool closed = false;
    if (byExit) {
        f.form->Button5Click();
        closed = !f.form->isVisible();
    } else {
        closed = f.form->close();
    }
    QCOMPARE(closed, quits);
    QVERIFY(start);
    QCOMPARE(dialogs->questions.size(), answers.size());
    QCOMPARE(taken.size(), 0);
    QVERIFY(!start->delivered());
    QVERIFY(!start->becameInstance());
    QVERIFY(IndexOfTabPath(handed) < 0);

    if (quits) {
        // The program ends, and its lock with it: the start is the program now.
        running.reset();
        QTRY_VERIFY_WITH_TIMEOUT(start->becameInstance(), 15000);
        QVERIFY(!start->delivered());
        QVERIFY(IndexOfTabPath(handed) < 0);
    } else {
        // The user stays: the files are handed over and open here.
        QTRY_VERIFY_WITH_TIMEOUT(start->delivered(), 15000);
        QTRY_VERIFY(IndexOfTabPath(handed) >= 0);
        QCOMPARE(taken.size(), 1);
        QVERIFY(!start->becameInstance());
        QCOMPARE(Edits[IndexOfTabPath(a)].Edit->text(), QStringLiteral("my unsaved work"));
    }
}

// Files the program took just as the quit began (the start was told they were handed over)
// have not been opened yet: the quit is called off, and they open.
void SecondStartTest::filesTakenAsTheQuitBeginsOpenInstead()
{
    const QString handed = f.at(QStringLiteral("handed.d"));
    QCOMPARE(vx::writeFileAtomically(handed, "disk\r\n"), QString());
    const QString id = vx::SingleInstance::identifierFor(f.at(QStringLiteral("program")));
    vx::SingleInstance guard(id);
    QVERIFY(guard.listen());
    f.form->AttachSingleInstance(&guard);
    f.form->show();
    // The channel hands what it took to the program from the event loop, as it does after its
    // receipt; the close comes first.
    QMetaObject::invokeMethod(&guard, [&] { Q_EMIT guard.parametersReceived({handed}); }, Qt::QueuedConnection);
    QVERIFY(!f.form->close());
    QVERIFY(f.form->isVisible());
    QTRY_COMPARE(IndexOfTabPath(handed), 0);
    QVERIFY(f.dialogs->asked.isEmpty());
    // Closed again, it ends.
    QVERIFY(f.form->close());
}

// A program that took no channel for later starts tells the user once its main window is up,
// with the reason; one that listens says nothing.
void SecondStartTest::aProgramThatCannotHearLaterStartsSaysSoOnceItIsUp_data()
{
    QTest::addColumn<QString>("channel");  // below the test's folder; empty: the program's own
    QTest::addColumn<QString>("said");     // the reason after line 1307; empty: nothing is said
    QTest::newRow("a channel of its own") << QString() << QString();
    QTest::newRow("the channel's folder is a link elsewhere") << QStringLiteral("link/channel")
                                                              << QStringLiteral("T1308 <link>");
    QTest::newRow("the channel's folder cannot be made") << QStringLiteral("missing/folder/channel")
                                                         << QStringLiteral("<missing/folder>: ");
}

void SecondStartTest::aProgramThatCannotHearLaterStartsSaysSoOnceItIsUp()
{
#ifdef Q_OS_WIN
    QSKIP("channels are pipes of their own name on Windows");
#else
    QFETCH(QString, channel);
    QFETCH(QString, said);
    QStringList lines;
    for (int i = 0; i <= 1310; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    lines[1307] = QStringLiteral("T1307 %1");
    lines[1308] = QStringLiteral("T1308 %1");
    lines[1309] = QStringLiteral("T1309 %1");
    f.form->Language().setLines(lines);
    QVERIFY(QDir().mkpath(f.at(QStringLiteral("elsewhere"))));
    QVERIFY(QFile::link(f.at(QStringLiteral("elsewhere")), f.at(QStringLiteral("link"))));
    const QString id =
        channel.isEmpty() ? vx::SingleInstance::identifierFor(f.at(QStringLiteral("program"))) : f.at(channel);
    vx::SingleInstance guard(id);
    QVERIFY(guard.listen());
    QCOMPARE(guard.isListening(), said.isEmpty());
    TellWhenLaterStartsCannotReach(guard);
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs->asked, QStringList());  // not before the main window is up
    Q_EMIT f.form->startupSequenceFinished();
    QCoreApplication::processEvents();
    // The folder named as the system names it; the system's own words may follow.
    said.replace(QStringLiteral("<link>"), QDir::toNativeSeparators(f.at(QStringLiteral("link"))));
    said.replace(QStringLiteral("<missing/folder>"), f.at(QStringLiteral("missing/folder")));
    if (said.isEmpty()) {
        QCOMPARE(f.dialogs->asked, QStringList());
    } else {
        QCOMPARE(f.dialogs->asked.size(), 1);
        QVERIFY2(f.dialogs->asked.first().startsWith(QStringLiteral("error: T1307 ") + said),
                 qPrintable(f.dialogs->asked.first()));
    }
    // Once.
    Q_EMIT f.form->startupSequenceFinished();
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs->asked.size(), said.isEmpty() ? 0 : 1);
#endif
}

QTEST_MAIN(SecondStartTest)
#include "tst_second_start.moc"
