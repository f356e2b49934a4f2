/*
 * Tests how the desktop dialog service's message boxes answer keys, clicks and long texts. withBox
 * queues a zero-delay timer and then calls the service; the timer fires inside the box's own modal
 * loop, finds the box as the active modal widget, and hands it to a callback. press sends a key
 * the way a user would and closes the box with -1 if the key left it open. The data rows pair each
 * question with the index that Enter and Escape must give, and further tests check the buttons,
 * the stay-on-top flag and how a long text is cut.
 */
#include "app/ui/dialog_service.h"
#include "app/ui/tool_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

// The desktop's boxes as the keyboard meets them: what Enter (on the button that has the
// focus, as a real key press goes) and Escape give, the buttons of an information box, and a
// box that opens while a window of the program stays on top.
class DialogServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysGiveTheAnswerThatKeeps_data();
    void keysGiveTheAnswerThatKeeps();
    void focusMovedOntoADestroyingButtonIsNoEnter();
    void informationBoxHasOk();
    void boxOpensAboveAWindowThatStaysOnTop();
    void longTextKeepsTheButtonsOnTheScreen();
};

namespace {

using Ask = std::function<int(DialogService&)>;
using D = DialogService;

// Runs `ask` and, once its box is up, hands the box to `inBox`.
int withBox(const Ask& ask, const std::function<void(QMessageBox*)>& inBox)
{
    bool seen = false;
    // The timer is queued before ask runs, so it fires only once the box's modal loop is
    // processing events. If QVERIFY fails, it returns from this lambda only, so seen stays false
    // and the warning below reports the missing box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        inBox(box);
    });
    DesktopDialogService service;
    // The service lives only for this one question, so no state carries over between calls.
    const int answer = ask(service);
    if (!seen)
        qWarning("no box came up");
    return answer;
}

void press(QMessageBox* box, Qt::Key key)
{
    // The key goes to the focused button, as a real key press would; the box itself gets it only
    // when nothing has the focus.
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, key);
    if (box->isVisible())
        box->done(-1);  // the key gave nothing: closed by hand, not by it
}

}  // namespace

Q_DECLARE_METATYPE(Ask)

void DialogServiceTest::keysGiveTheAnswerThatKeeps_data()
{
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<int>("onEnter");   // -1: Enter gives nothing and the box stays
    QTest::addColumn<int>("onEscape");
    // yesNoOf maps true to 0 and false to 1, so yes/no rows share the integer columns with
    // askChoice rows.
    const auto yesNoOf = [](D::AnswerEffect yes) {
        return Ask([yes](D& d) { return d.askYesNo(nullptr, QStringLiteral("?"), yes) ? 0 : 1; });
    };
    QTest::newRow("Yes destroys: No on both") << yesNoOf(D::Destroys) << 1 << 1;
    QTest::newRow("Yes keeps: Enter gives Yes") << yesNoOf(D::Keeps) << 0 << 1;
    QTest::newRow("Overwrite / Reload / Cancel")
        << Ask([](D& d) {
               return d.askChoice(nullptr, QStringLiteral("?"),
                                  {{QStringLiteral("Overwrite"), D::Destroys},
                                   {QStringLiteral("Reload"), D::Destroys},
                                   {QStringLiteral("Cancel"), D::Keeps}},
                                  2);
           })
        << 2 << 2;
    // Replace is named as the Escape answer at index 0, yet it destroys, so both keys must fall to
    // Skip at index 1.
    QTest::newRow("a dismiss answer that destroys gives way to one that keeps")
        << Ask([](D& d) {
               return d.askChoice(nullptr, QStringLiteral("?"),
                                  {{QStringLiteral("Replace"), D::Destroys}, {QStringLiteral("Skip"), D::Keeps}}, 0);
           })
        << 1 << 1;
    QTest::newRow("nothing destroys: Enter gives the first")
        << Ask([](D& d) {
               return d.askChoice(nullptr, QStringLiteral("?"),
                                  {{QStringLiteral("Open"), D::Keeps}, {QStringLiteral("Cancel"), D::Keeps}}, 1);
           })
        << 0 << 1;
    QTest::newRow("unstated effects: Enter gives the Escape answer")
        << Ask([](D& d) {
               return d.askChoice(nullptr, QStringLiteral("?"),
                                  QStringList{QStringLiteral("UTF-8 + BOM"), QStringLiteral("Cancel")}, 1);
           })
        << 1 << 1;
    QTest::newRow("unstated effects without an Escape answer: no key answers")
        << Ask([](D& d) {
               // Neither label has a stated effect and 7 names no button, so no key may pick
               // either one.
               return d.askChoice(nullptr, QStringLiteral("?"),
                                  QStringList{QStringLiteral("Replace"), QStringLiteral("Delete")}, 7);
           })
        << -1 << -1;
}

void DialogServiceTest::keysGiveTheAnswerThatKeeps()
{
    QFETCH(Ask, ask);
    QFETCH(int, onEnter);
    QFETCH(int, onEscape);
    // A key that gives nothing leaves the box up; it is then closed, which gives the caller's
    // own answer for a closed box (7 above, or the Escape answer).
    const auto expect = [](int key, int closed) { return key >= 0 ? key : closed; };
    // For example, the last row has -1 for both keys, so closedAnswer is 7 and expect gives 7 for
    // all three keys. The Yes-keeps row gives 0, 1 and 1.
    const int closedAnswer = onEscape >= 0 ? onEscape : 7;
    QCOMPARE(withBox(ask, [](QMessageBox* box) { press(box, Qt::Key_Return); }), expect(onEnter, closedAnswer));
    QCOMPARE(withBox(ask, [](QMessageBox* box) { press(box, Qt::Key_Enter); }), expect(onEnter, closedAnswer));
    QCOMPARE(withBox(ask, [](QMessageBox* box) { press(box, Qt::Key_Escape); }), expect(onEscape, closedAnswer));
}

void DialogServiceTest::focusMovedOntoADestroyingButtonIsNoEnter()
{
    const Ask ask = [](D& d) {
        return d.askChoice(nullptr, QStringLiteral("?"),
                           {{QStringLiteral("Replace"), D::Destroys},
                            {QStringLiteral("Keep both"), D::Keeps},
                            {QStringLiteral("Skip"), D::Keeps}},
                           2);
    };
    // Tab onto Replace, then Enter: still Skip; only a click replaces.
    const int answer = withBox(ask, [](QMessageBox* box) {
        // value(0) is the first button, or null if there is none; it is the fallback when no
        // button's text matches.
        auto* replace = box->findChildren<QPushButton*>().value(0);
        for (QPushButton* b : box->findChildren<QPushButton*>()) {
            if (b->text() == QLatin1String("Replace"))
                replace = b;
        }
        // TabFocusReason reproduces a user tabbing onto the button; Enter must still give the
        // keeping answer rather than the focused one.
        replace->setFocus(Qt::TabFocusReason);
        press(box, Qt::Key_Return);
    });
    QCOMPARE(answer, 2);
    // A click ends the box with index 0 directly, so press and its -1 fallback play no part.
    QCOMPARE(withBox(ask,
                     [](QMessageBox* box) {
                         for (QPushButton* b : box->findChildren<QPushButton*>()) {
                             if (b->text() == QLatin1String("Replace"))
                                 b->click();
                         }
                     }),
             0);
}

void DialogServiceTest::informationBoxHasOk()
{
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    withBox(
        [](D& d) {
            d.inform(nullptr, QStringLiteral("The picture was cut short."));
            // inform returns nothing, so the ask gives 0 as a placeholder; only what the callback
            // captures is checked.
            return 0;
        },
        [&](QMessageBox* box) {
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                buttons.append(box->standardButton(b));
            press(box, Qt::Key_Return);
        });
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

void DialogServiceTest::boxOpensAboveAWindowThatStaysOnTop()
{
    TToolWindow tool(QStringLiteral("FormX"), QStringLiteral("X"));
    const auto boxStaysOnTop = [] {
        bool onTop = false;
        // Escape closes the box below, so each check leaves no box open for the next.
        withBox([](D& d) { return d.askYesNo(nullptr, QStringLiteral("?"), D::Destroys) ? 0 : 1; },
                [&](QMessageBox* box) {
                    onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                    press(box, Qt::Key_Escape);
                });
        return onTop;
    };
    tool.SetStayOnTop(true);
    QVERIFY(!boxStaysOnTop());  // hidden: nothing to open behind
    tool.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tool));
    // Once the tool window is exposed and stays on top, the box must carry the same hint, or it
    // would open behind the tool window.
    QVERIFY(boxStaysOnTop());
    tool.SetStayOnTop(false);
    QVERIFY(!boxStaysOnTop());
}

void DialogServiceTest::longTextKeepsTheButtonsOnTheScreen()
{
    QStringList files;
    // Two thousand paths give a text far taller than any screen.
    for (int i = 0; i < 2000; ++i)
        files.append(QStringLiteral("/mod/Scripts/Content/Story/Dialoge/DIA_%1.d").arg(i));
    const QString question = QStringLiteral("Replace them?");
    const QString text = files.join(u'\n') + QStringLiteral("\n\n") + question;
    // What the box showed is taken first and judged once the box is closed.
    struct Shown {
        QString text, details;
        int height = 0;
    };
    // take returns a callback that holds shown by reference, so each Shown has to outlive its
    // withBox call; the locals here do.
    const auto take = [](Shown& shown) {
        return [&shown](QMessageBox* box) {
            shown = {box->text(), box->detailedText(), box->sizeHint().height()};
            press(box, Qt::Key_Escape);
        };
    };
    Shown asked, informed, error;
    withBox([&](D& d) { return d.askYesNo(nullptr, text, D::Destroys) ? 0 : 1; }, take(asked));
    withBox(
        [&](D& d) {
            d.inform(nullptr, text);
            return 0;
        },
        take(informed));
    withBox(
        [&](D& d) {
            d.showError(nullptr, text);
            return 0;
        },
        take(error));
    for (const Shown& shown : {asked, informed, error}) {
        // The shown text must be cut to fewer than 25 line breaks yet still begin with the first
        // path and end with the question. The middle is dropped from view, while the details keep
        // the whole text.
        QVERIFY(shown.text.count(u'\n') < 25);
        QVERIFY(shown.text.startsWith(files.first()));
        QVERIFY(shown.text.endsWith(question));
        QCOMPARE(shown.details, text);  // nothing of it is lost
        // A size hint below 800 pixels keeps the box, and so its buttons, within a common screen
        // height.
        QVERIFY(shown.height < 800);
    }

    // A short text stays as it is, without details.
    Shown brief;
    withBox(
        [&](D& d) {
            d.inform(nullptr, question);
            return 0;
        },
        take(brief));
    // The short question comes back unchanged, which shows that cutting applies only to long
    // texts.
    QCOMPARE(brief.text, question);
    QVERIFY(brief.details.isEmpty());
}

// QTEST_MAIN creates the QApplication that the widgets, timers and activeModalWidget need.
QTEST_MAIN(DialogServiceTest)
#include "tst_dialog_service.moc"
