#include "app/ui/controls.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/tool_window.h"
#include "editor/ui/search_replace_window.h"
#include "platform/path_resolver.h"
#include "support/program_fixture.h"
#include "support/scripted_dialogs.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

// The mouse wheel over the pickers (combo boxes, number boxes, sliders) of the Dialog Panel and
// of the tool windows: a picker the user has not clicked or tabbed into keeps its value, and
// the wheel scrolls what holds it; a picker with the keyboard focus takes the wheel. Pickers
// take the focus by a click or Tab, never by the wheel.

namespace {

// The pickers as the user sees them: scroll bars are sliders too, but they are what scrolls.
bool isPicker(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
}

QList<QWidget*> pickersOf(QWidget* root)
{
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (isPicker(w))
            out << w;
    return out;
}

QString valueOf(QWidget* w)
{
    if (auto* c = qobject_cast<QComboBox*>(w))
        return QString::number(c->currentIndex()) + u' ' + c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    if (auto* s = qobject_cast<QAbstractSlider*>(w))
        return QString::number(s->value());
    return {};
}

// True when the picker has more than one value to go to.
bool canMove(QWidget* w)
{
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->count() > 1;
    if (auto* s = qobject_cast<QSpinBox*>(w))
        return !s->isReadOnly() && s->maximum() > s->minimum();
    if (auto* s = qobject_cast<QAbstractSlider*>(w))
        return s->maximum() > s->minimum();
    return true;
}

// One notch of the wheel over the middle of `w` (up: +1, down: -1).
void wheel(QWidget* w, int notch)
{
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notch), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// One notch as the window system delivers it: a spontaneous event, which the toolkit passes on
// to the parent while a widget leaves it ignored.
void systemWheel(QWidget* w, int notch)
{
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notch), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}

QString nameOf(QWidget* w) { return w->window()->objectName() + u'/' + w->objectName(); }

// Brings the page that holds `w` to the front, in every stack above it.
void bringForward(QWidget* w)
{
    for (QWidget* child = w; child && !child->isWindow(); child = child->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
            stack->setCurrentWidget(child);
}

bool activate(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// A window of the program with a page of pickers in a scroll area.
struct PageInAToolWindow {
    TToolWindow window{QStringLiteral("WheelWindow"), QStringLiteral("Wheel")};
    QScrollArea* area = new QScrollArea(&window);
    QWidget* content = new QWidget(area);  // in the window from the start, as the program builds its pages
    QVBoxLayout* rows = new QVBoxLayout(content);

    PageInAToolWindow()
    {
        area->setWidgetResizable(true);
        (new QVBoxLayout(&window))->addWidget(area);
    }
    // A number box or a slider from 0 to 50, at 10.
    template <class Picker>
    Picker* add(Picker* w)
    {
        w->setRange(0, 50);
        w->setValue(10);
        rows->addWidget(w);
        return w;
    }
    bool show()
    {
        area->setWidget(content);
        window.resize(300, 300);
        return activate(&window);
    }
};

}  // namespace

class WheelOverPickersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pickersOfTheDialogPanelAndTheToolWindows();
    void wheelOverAPickerScrollsTheNpcPage();
    void numberBoxesAndSlidersOfAToolWindow();
    void aWheelFromTheWindowSystemScrollsOnceAndGoesNoFurther();
    void folderBoxGoesThroughItsFoldersWithTheFocus();

private:
    QList<QWidget*> roots() const;
    std::unique_ptr<ProgramFixture> program;
};

void WheelOverPickersTest::init() { program = std::make_unique<ProgramFixture>(); }

void WheelOverPickersTest::cleanup() { program.reset(); }

// The Dialog Panel and every tool window.
QList<QWidget*> WheelOverPickersTest::roots() const
{
    QList<QWidget*> out{Form1->findChild<QWidget*>(QStringLiteral("Panel3"))};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TToolWindow*>(w))
            out << w;
    return out;
}

void WheelOverPickersTest::pickersOfTheDialogPanelAndTheToolWindows()
{
    const QList<QWidget*> all = roots();
    QVERIFY(all.first());
    QList<QWidget*> pickers;
    for (QWidget* root : all) {
        root->window()->ensurePolished();
        pickers += pickersOf(root);
    }
    QVERIFY2(pickers.size() > 50, qPrintable(QString::number(pickers.size())));

    // Taken into by a click or Tab, never by the wheel.
    QStringList faults;
    for (QWidget* w : std::as_const(pickers))
        if (w->focusPolicy() != Qt::StrongFocus)
            faults << nameOf(w) + QStringLiteral(" focus policy %1").arg(int(w->focusPolicy()));

    // Without the focus (no window is active yet): every notch leaves every value.
    for (QWidget* w : std::as_const(pickers)) {
        const QString before = valueOf(w);
        for (const int notch : {-1, -1, 1, -1})
            wheel(w, notch);
        if (valueOf(w) != before)
            faults << nameOf(w) + QStringLiteral(" changed without the focus: ") + before + QStringLiteral(" -> ") +
                          valueOf(w);
    }

    // With the focus: the wheel changes the value. Each window in turn is the active one, each
    // page of it in front.
    QStringList taken;
    for (QWidget* root : all) {
        QWidget* window = root->window();
        if (window->objectName() == QLatin1String("Form32"))
            continue;  // never shown
        QVERIFY2(activate(window), qPrintable(window->objectName()));
        for (QWidget* w : pickersOf(root)) {
            if (!canMove(w))
                continue;
            bringForward(w);
            if (!w->isEnabled() && w->parentWidget()->isEnabled())
                w->setEnabled(true);
            if (!w->isVisible() || !w->isEnabled())
                continue;
            w->setFocus(Qt::TabFocusReason);
            if (!w->hasFocus()) {
                faults << nameOf(w) + QStringLiteral(" takes no focus");
                continue;
            }
            const QString before = valueOf(w);
            wheel(w, 1);
            if (valueOf(w) == before)
                wheel(w, -1);
            if (valueOf(w) == before)
                faults << nameOf(w) + QStringLiteral(" did not take the wheel with the focus");
            else
                taken << nameOf(w);
        }
        if (window != Form1)
            window->hide();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // The pickers of the Dialog Panel's NPC and Animal pages among them.
    for (const char* name : {"Form1/ComboBox18", "Form1/ComboBox19", "Form1/ComboBox22",
                             "Form1/ComboBox25", "Form1/ComboBox26", "Form15/ComboBox3"})
        QVERIFY2(taken.contains(QLatin1String(name)), name);
    QVERIFY2(taken.size() > 40, qPrintable(QString::number(taken.size())));
}

void WheelOverPickersTest::wheelOverAPickerScrollsTheNpcPage()
{
    Form1->resize(1000, 480);
    QVERIFY(activate(Form1));
    auto* notebook = Form1->findChild<QTabWidget*>(QStringLiteral("ExtendedNotebook2"));
    QVERIFY(notebook);
    notebook->setCurrentIndex(1);  // NPC
    auto* body = notebook->currentWidget()->findChild<QComboBox*>(QStringLiteral("ComboBox18"));
    QVERIFY(body);
    auto* area = notebook->currentWidget()->findChild<QScrollArea*>();
    QVERIFY(area);
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(0);
    const int index = body->currentIndex();

    // Twelve notches down over the body texture: the page moves, the texture stays.
    for (int i = 0; i < 12; ++i)
        wheel(body, -1);
    QCOMPARE(body->currentIndex(), index);
    QVERIFY(bar->value() > 0);

    // Clicked into: the picker takes the wheel, the page stays where it is.
    QTest::mouseClick(body->isEditable() ? static_cast<QWidget*>(body->lineEdit()) : body, Qt::LeftButton);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QTRY_VERIFY(body->hasFocus());
    const int scrolled = bar->value();
    wheel(body, -1);
    QCOMPARE(body->currentIndex(), index + 1);
    QCOMPARE(bar->value(), scrolled);
}

void WheelOverPickersTest::numberBoxesAndSlidersOfAToolWindow()
{
    // A window of the program with a number box and a slider in a scroll area.
    PageInAToolWindow page;
    QScrollArea* area = page.area;
    auto* number = page.add(new QSpinBox(page.content));
    page.rows->addSpacing(2000);
    auto* slider = page.add(new QSlider(Qt::Horizontal, page.content));
    QVERIFY(page.show());
    QCOMPARE(number->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(slider->focusPolicy(), Qt::StrongFocus);
    area->setFocus();

    for (QWidget* w : std::initializer_list<QWidget*>{number, slider}) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2);
        const int scrolled = area->verticalScrollBar()->value();
        wheel(w, -1);
        QCOMPARE(valueOf(w), QStringLiteral("10"));
        QVERIFY(area->verticalScrollBar()->value() > scrolled);
        w->setFocus(Qt::TabFocusReason);
        QVERIFY(w->hasFocus());
        wheel(w, 1);
        QVERIFY2(valueOf(w) != QLatin1String("10"), qPrintable(valueOf(w)));
        area->setFocus();
    }
}

// The wheel over a picker without the focus, as the window system sends it: the picker keeps its
// value and the page moves one notch, as over the page itself; the wheel passed on goes no
// further. Over an editable box or a number box the wheel reaches their edit first, which
// leaves it to the box.
void WheelOverPickersTest::aWheelFromTheWindowSystemScrollsOnceAndGoesNoFurther()
{
    PageInAToolWindow page;
    QWidget* content = page.content;
    auto* editable = new QComboBox(content);
    editable->setEditable(true);
    auto* plain = new QComboBox(content);
    for (QComboBox* c : {editable, plain}) {
        c->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        c->setCurrentIndex(1);
        page.rows->addWidget(c);
    }
    auto* number = page.add(new QSpinBox(content));
    auto* slider = page.add(new QSlider(Qt::Horizontal, content));
    auto* blank = new QWidget(content);
    blank->setMinimumHeight(40);
    page.rows->addWidget(blank);
    page.rows->addSpacing(4000);
    QVERIFY(page.show());
    page.area->setFocus();
    QScrollBar* bar = page.area->verticalScrollBar();

    // One notch over the page.
    bar->setValue(0);
    systemWheel(blank, -1);
    const int notch = bar->value();
    QVERIFY(notch > 0);

    auto* numberEdit = number->findChild<QLineEdit*>();
    QVERIFY(numberEdit && editable->lineEdit());
    const struct {
        const char* name;
        QWidget* picker;
        QWidget* under;  // what the window system sends the wheel to
    } cases[] = {
        {"editable box, over its edit", editable, editable->lineEdit()},
        {"box", plain, plain},
        {"number box, over its edit", number, numberEdit},
        {"slider", slider, slider},
    };
    for (const auto& c : cases) {
        bar->setValue(0);
        const QString before = valueOf(c.picker);
        systemWheel(c.under, -1);
        QVERIFY2(!c.picker->hasFocus(), c.name);
        QVERIFY2(valueOf(c.picker) == before, c.name);
        QVERIFY2(bar->value() == notch, qPrintable(QStringLiteral("%1: scrolled %2, one notch is %3")
                                                        .arg(QLatin1String(c.name))
                                                        .arg(bar->value())
                                                        .arg(notch)));
    }
}

// The folder box of Search and Replace lists its folders when it drops down; with the focus,
// the wheel goes through the same folders, from the one typed on.
void WheelOverPickersTest::folderBoxGoesThroughItsFoldersWithTheFocus()
{
    const QString game = program->path(QStringLiteral("Gothic II"));
    QVERIFY(QDir().mkpath(game));
    Settings.PathGothic2 = game;
    const QString scripts = vx::resolveCaseInsensitive(game, QStringLiteral("_work/Data/Scripts"));
    QVERIFY(activate(Form10));
    TFolderComboBox* box = Form10->ComboBox1;
    QCOMPARE(box->count(), 0);

    Form10->LabeledEdit1->Edit->setFocus();
    wheel(box, -1);
    QCOMPARE(box->currentText(), QString());  // without the focus it keeps its text

    box->setFocus(Qt::TabFocusReason);
    QVERIFY(box->hasFocus());
    wheel(box, -1);
    QCOMPARE(box->currentText(), game);
    wheel(box, -1);
    QCOMPARE(box->currentText(), scripts);
    wheel(box, 1);
    QCOMPARE(box->currentText(), game);

    // A folder typed in that is one of them: the wheel goes on from it.
    Form10->LabeledEdit1->Edit->setFocus();
    box->setEditText(scripts);
    box->setFocus(Qt::TabFocusReason);
    wheel(box, 1);
    QCOMPARE(box->currentText(), game);
    Form10->hide();
}

QTEST_MAIN(WheelOverPickersTest)
#include "tst_wheel_over_pickers.moc"
