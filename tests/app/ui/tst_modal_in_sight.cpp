#include "analysis/ui/dialog_settings_window.h"
#include "app/ui/about_window.h"
#include "app/ui/advanced_settings_window.h"
#include "app/ui/contribute_window.h"
#include "app/ui/dialog_service.h"
#include "app/ui/feature_not_available_window.h"
#include "app/ui/globals.h"
#include "app/ui/help_window.h"
#include "app/ui/main_window.h"
#include "editor/ui/goto_window.h"
#include "editor/ui/new_file_window.h"
#include "editor/ui/rename_window.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "generators/npc/ui/section_note_window.h"
#include "generators/npc/ui/upper_note_window.h"
#include "support/program_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Every modal window and every question opens above the windows of the program that stay on
// top (a tool window with its Top box ticked, the Go To window), so that it is never hidden
// behind one of them while it waits for its answer; once closed, a window that does not stay
// on top by itself is a normal window again.
class ModalInSightTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void modalWindowsAndQuestionsOpenAboveAWindowOnTop_data();
    void modalWindowsAndQuestionsOpenAboveAWindowOnTop();

private:
    std::unique_ptr<ProgramFixture> program;
};

namespace {

using Open = std::function<void()>;
// The program's window that opens modally; nullptr for a box or a picker. Asked for when the
// row runs: every row has windows of its own.
using Window = std::function<QWidget*()>;

// What the modal window showed of itself while it was up.
struct Seen {
    QString name;
    bool shown = false;
    bool onTop = false;
};

// Runs `open`; once its modal window is up, notes it and closes it.
Seen whileUp(const Open& open)
{
    Seen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        poll.stop();
        seen = {modal->objectName().isEmpty() ? QLatin1String(modal->metaObject()->className()) : modal->objectName(),
                true, modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
        modal->done(QDialog::Rejected);
    });
    poll.start();
    open();
    return seen;
}

}  // namespace

Q_DECLARE_METATYPE(Open)
Q_DECLARE_METATYPE(Window)

void ModalInSightTest::init()
{
    program = std::make_unique<ProgramFixture>();
    DialogService::install(nullptr);  // the desktop's own boxes, windows and pickers
}

void ModalInSightTest::cleanup() { program.reset(); }

void ModalInSightTest::modalWindowsAndQuestionsOpenAboveAWindowOnTop_data()
{
    QTest::addColumn<QString>("onTop");  // the window that stays on top
    QTest::addColumn<Open>("open");
    QTest::addColumn<Window>("window");

    using D = DialogService;
    const QList<std::tuple<const char*, Open, Window>> modals{
        {"Advanced Settings", [] { Form1->MenuItem158Click(); }, [] { return static_cast<QWidget*>(Form19); }},
        {"Help", [] { Form1->ToolButton29Click(); }, [] { return static_cast<QWidget*>(Form13); }},
        {"Feature not available", [] { Form35->ShowMissingLibrary(1, 1, 0); },
         [] { return static_cast<QWidget*>(Form35); }},
        {"Upper Note", [] { Form3->ShowModal(); }, [] { return static_cast<QWidget*>(Form3); }},
        {"Note", [] { Form4->ShowModal(); }, [] { return static_cast<QWidget*>(Form4); }},
        {"Dialog Settings", [] { Form5->ShowModal(); }, [] { return static_cast<QWidget*>(Form5); }},
        {"About", [] { Form11->ShowModal(); }, [] { return static_cast<QWidget*>(Form11); }},
        {"Contribute", [] { Form12->ShowModal(); }, [] { return static_cast<QWidget*>(Form12); }},
        {"Rename", [] { Form7->ShowModal(); }, [] { return static_cast<QWidget*>(Form7); }},
        {"New File", [] { Form6->ShowWithClose(false); }, [] { return static_cast<QWidget*>(Form6); }},
        {"question", [] { D::instance().askYesNo(Form1, QStringLiteral("Close the tab?")); }, nullptr},
        {"choice",
         [] {
             D::instance().askChoice(Form1, QStringLiteral("Reload?"),
                                     {{QStringLiteral("Reload"), D::Destroys}, {QStringLiteral("Keep"), D::Keeps}}, 1);
         },
         nullptr},
        {"information", [] { D::instance().inform(Form1, QStringLiteral("Done.")); }, nullptr},
        {"error", [] { D::instance().showError(Form1, QStringLiteral("Not written.")); }, nullptr},
        {"open file", [] { D::instance().openFileName(Form1, QStringLiteral("Open"), QString(), QString()); }, nullptr},
        {"open files", [] { D::instance().openFileNames(Form1, QStringLiteral("Open"), QString(), QString()); },
         nullptr},
        {"save file", [] { D::instance().saveFileName(Form1, QStringLiteral("Save"), QString(), QString()); }, nullptr},
        {"folder", [] { D::instance().folderName(Form1, QStringLiteral("Folder"), QString()); }, nullptr},
        {"colour", [] { D::instance().pickColour(Form1, Qt::red); }, nullptr},
    };
    for (const char* onTop : {"Textures Converter, Top ticked", "Go To"}) {
        for (const auto& [name, open, modal] : modals)
            QTest::newRow(qPrintable(QStringLiteral("%1 over %2").arg(QLatin1String(name), QLatin1String(onTop))))
                << QString::fromLatin1(onTop) << open << (modal ? modal : Window([] { return nullptr; }));
    }
}

void ModalInSightTest::modalWindowsAndQuestionsOpenAboveAWindowOnTop()
{
    QFETCH(QString, onTop);
    QFETCH(Open, open);
    QFETCH(Window, window);
    QWidget* modal = window();

    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QWidget* above = nullptr;
    if (onTop.startsWith(QLatin1String("Textures"))) {
        Form29->ShowNonModal();
        Form29->CheckBox1->setChecked(true);
        above = Form29;
    } else {
        Form8->ShowNonModal();
        above = Form8;
    }
    QVERIFY(QTest::qWaitForWindowExposed(above));
    QVERIFY(above->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const bool onTopByItself = modal && modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);

    const Seen seen = whileUp(open);
    QVERIFY2(seen.shown, "the modal window came up");
    if (modal)
        QCOMPARE(seen.name, modal->objectName());
    QVERIFY2(seen.onTop, qPrintable(seen.name + QStringLiteral(" opened below the window on top")));

    // Closed, a window of the program is as it was: on top only when it stays on top itself.
    if (modal)
        QCOMPARE(modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTopByItself);
}

QTEST_MAIN(ModalInSightTest)
#include "tst_modal_in_sight.moc"
