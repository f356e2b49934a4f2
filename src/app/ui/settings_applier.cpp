/*
 * Brings the interface into line with the values in Settings. buildRows lists the rows in the
 * order they are applied: menu items toggled by calling their handlers as a click would, check
 * boxes set directly, panel widths picked among four menu items, and named steps of code.
 * processAll walks the rows either applying them or only checking them, and collects a reason for
 * each row whose window, control, handler or step isn't ready. The exported helpers read and set
 * check state on menus, actions and buttons, colour editors and trees, and mark the chosen level
 * item.
 */
#include "app/ui/settings_applier.h"

#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "editor/ui/code_editor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QPalette>
#include "app/ui/qsci_include.h"
#include <QWidget>

#include <functional>
#include <vector>

using vx::TSettings;

namespace SettingsApplier {

namespace {

using BoolField = std::function<bool&(TSettings&)>;
using IntField = std::function<qint32&(TSettings&)>;

// Builds a BoolField that reaches the named member of the settings passed in; it is undefined
// again after buildRows.
#define VX_FIELD(f) [](TSettings& s) -> bool& { return s.f; }

// process handles each row according to its kind.
enum class Kind {
    Toggle,        // control state differs from the field: call the handler
    SetIfDiffers,  // control := field when they differ
    Set,           // control := field
    Width,         // call one of four width items by the field's value
    Step,          // a named step of code
};

// How a row reads the control's current state: as a check mark, or as visibility for toolbars and
// panels.
enum class Compare { Checked, Visible };

// One setting to apply. Which members are used depends on kind, and the others stay empty. Rows
// are made only through toggle, set, setMain, width and step, which fill the aggregate in member
// order.
struct Row {
    Kind kind;
    QString window;
    QString control;
    Compare compare = Compare::Checked;
    BoolField field;
    QString handler;          // Toggle: the menu item whose handler is called
    IntField intField;        // Width
    QStringList handlers;     // Width: the items for 1, 2, 3 and any other value
    std::function<void()> step;                // Step
    std::function<QString()> stepPending;      // Step: why it cannot run now ("" when it can)

    // Names the row in skip reasons: window.control with the handler for toggles, the four items
    // for widths, or only the name for steps.
    QString describe() const
    {
        switch (kind) {
        case Kind::Toggle: return window + QLatin1Char('.') + control + QStringLiteral(" -> ") + handler + QStringLiteral("Click");
        case Kind::Width: return window + QStringLiteral(".") + handlers.join(QLatin1Char('/'));
        case Kind::Step: return control;
        default: return window + QLatin1Char('.') + control;
        }
    }
};

Row toggle(const QString& control, Compare compare, BoolField field, const QString& handler)
{
    // Toggles always look for their control and handler on Form1.
    Row r{Kind::Toggle, QStringLiteral("Form1"), control, compare, std::move(field), handler, {}, {}, {}, {}};
    return r;
}
// For a menu item that is its own handler, the check mark compared is the item's own.
Row toggle(const QString& item, BoolField field) { return toggle(item, Compare::Checked, std::move(field), item); }
Row set(Kind kind, const QString& window, const QString& control, BoolField field)
{
    Row r{kind, window, control, Compare::Checked, std::move(field), {}, {}, {}, {}, {}};
    return r;
}
Row setMain(const QString& control, BoolField field) { return set(Kind::Set, QStringLiteral("Form1"), control, std::move(field)); }
Row width(IntField field, QStringList items)
{
    Row r{Kind::Width, QStringLiteral("Form1"), {}, Compare::Checked, {}, {}, std::move(field), std::move(items), {}, {}};
    return r;
}
// whyNot is optional; without it the step is never reported as pending.
Row step(const QString& name, std::function<void()> code, std::function<QString()> whyNot = {})
{
    Row r{Kind::Step, {}, name, Compare::Checked, {}, {}, {}, {}, std::move(code), std::move(whyNot)};
    return r;
}

// Visibility uses isHidden, so a widget hidden only because its window isn't shown still counts as
// visible. Anything that is neither a widget nor an action reads as hidden.
bool stateOf(QObject* o, Compare c)
{
    if (c == Compare::Visible) {
        if (auto* w = qobject_cast<QWidget*>(o))
            return !w->isHidden();
        if (auto* a = qobject_cast<QAction*>(o))
            return a->isVisible();
        return false;
    }
    return isChecked(o);
}

// process uses this to report a control of the wrong type as not built rather than act on it. For
// check marks, menus count through their menu action.
bool hasState(QObject* o, Compare c)
{
    if (c == Compare::Visible)
        return qobject_cast<QWidget*>(o) || qobject_cast<QAction*>(o);
    return qobject_cast<QAction*>(o) || qobject_cast<QMenu*>(o) || qobject_cast<QAbstractButton*>(o);
}

// Calls the handler of a menu item the way a click does: the item's check mark flips and its
// handler runs. The Settings menu's own toggles are called directly (Settings Saved On Change
// without a sender, so that switching it on here writes nothing).
bool callHandler(TForm1& form, const QString& name, bool run)
{
    if (name == QLatin1String("MenuItem103") || name == QLatin1String("MenuItem102")) {
        // With run false this only reports that a handler exists.
        if (!run)
            return true;
        if (name == QLatin1String("MenuItem103"))
            form.MenuItem103Click(nullptr);
        else
            form.MenuItem102Click();
        return true;
    }
    QObject* o = LanguageApplier::findControl(&form, name);
    // A submenu is clicked through its menu action.
    if (auto* menu = qobject_cast<QMenu*>(o))
        o = menu->menuAction();
    if (auto* action = qobject_cast<QAction*>(o)) {
        if (run)
            action->trigger();
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        if (run)
            button->click();
        return true;
    }
    // No control of that name, or one that is neither an action, a menu nor a button.
    return false;
}

// Returns the reason a named method without arguments can't be invoked: the window isn't built, or
// its meta-object has no such method. It returns empty when the method can be invoked.
QString invokablePending(QWidget* window, const char* windowName, const char* method)
{
    if (!window)
        return QString::fromLatin1(windowName) + QStringLiteral(" not built");
    // indexOfMethod needs the full signature, here the name followed by "()".
    const QByteArray sig = QByteArray(method) + "()";
    if (window->metaObject()->indexOfMethod(sig.constData()) < 0)
        return QString::fromLatin1(windowName) + QLatin1Char('.') + QString::fromLatin1(method) +
               QStringLiteral(" not built");
    return {};
}

// Later rows see what earlier ones did: language comes first, then spell checking, menu toggles,
// widths, check boxes, colours and each window's Top box. The steps capture form and windows by
// reference, so the rows must not outlive this call's caller; processAll rebuilds them on each
// call.
std::vector<Row> buildRows(TForm1& form, const LanguageApplier::WindowFinder& windows)
{
    std::vector<Row> rows;
    rows.push_back(step(QStringLiteral("language"), [&form] { form.LanguageChange(Settings.Language, true); }));
    // Pending while SpellLanguageHook is unset, so the row is reported instead of run.
    rows.push_back(step(QStringLiteral("spell language"), [&form] {
        if (form.SpellLanguageHook)
            form.SpellLanguageHook(Settings.SpellCheck.Language, false);
    }, [&form] { return form.SpellLanguageHook ? QString() : QStringLiteral("spell language (no spell checker yet)"); }));

    rows.push_back(toggle(QStringLiteral("MenuItem373"), VX_FIELD(SpellCheck.Activated)));
    rows.push_back(toggle(QStringLiteral("MenuItem375"), VX_FIELD(SpellCheck.SetNonedFilesFullCheck)));
    rows.push_back(toggle(QStringLiteral("MenuItem376"), VX_FIELD(SpellCheck.SetBodyOfFilesCheck)));
    rows.push_back(toggle(QStringLiteral("MenuItem377"), VX_FIELD(SpellCheck.SetStringsCheck)));
    rows.push_back(toggle(QStringLiteral("MenuItem378"), VX_FIELD(SpellCheck.SetShortCommentsCheck)));
    rows.push_back(toggle(QStringLiteral("MenuItem379"), VX_FIELD(SpellCheck.SetLongCommentsCheck)));
    rows.push_back(toggle(QStringLiteral("MenuItem390"), VX_FIELD(SpellCheck.Set50LinesOnlyCheck)));
    rows.push_back(toggle(QStringLiteral("MenuItem400"), VX_FIELD(SpellCheck.SetFullFileWhileAuto)));
    rows.push_back(toggle(QStringLiteral("MenuItem401"), VX_FIELD(SpellCheck.SetSuperGlow)));
    // MenuItem103 and MenuItem102 go to callHandler's direct calls rather than a click.
    rows.push_back(toggle(QStringLiteral("MenuItem103"), VX_FIELD(SettingsSaved)));
    rows.push_back(toggle(QStringLiteral("MenuItem102"), VX_FIELD(OpenLastTabsOnStart)));
    // Panels compare their visibility with the setting. The menu item that shows or hides a panel
    // is clicked only when the two differ.
    rows.push_back(toggle(QStringLiteral("ToolBar1"), Compare::Visible, VX_FIELD(Panels.MainToolbar), QStringLiteral("MenuItem52")));
    rows.push_back(toggle(QStringLiteral("ToolBar2"), Compare::Visible, VX_FIELD(Panels.Toolbar1), QStringLiteral("MenuItem65")));
    rows.push_back(toggle(QStringLiteral("Panel42"), Compare::Visible, VX_FIELD(Panels.RightToolbar), QStringLiteral("MenuItem298")));
    rows.push_back(toggle(QStringLiteral("Panel3"), Compare::Visible, VX_FIELD(Panels.DialogPanel), QStringLiteral("MenuItem49")));
    rows.push_back(toggle(QStringLiteral("Panel9"), Compare::Visible, VX_FIELD(Panels.TreeViewPanel), QStringLiteral("MenuItem131")));
    rows.push_back(toggle(QStringLiteral("Panel31"), Compare::Visible, VX_FIELD(Panels.FolderViewPanel), QStringLiteral("MenuItem186")));
    rows.push_back(toggle(QStringLiteral("MenuItem76"), VX_FIELD(Panels.DialogOnRight)));

    // A field value of 1, 2 or 3 picks the first three items; any other value, 0 or negative
    // included, picks the fourth.
    rows.push_back(width([](TSettings& s) -> qint32& { return s.Panels.TreeViewWidth; },
                         {QStringLiteral("MenuItem135"), QStringLiteral("MenuItem133"), QStringLiteral("MenuItem136"),
                          QStringLiteral("MenuItem134")}));
    rows.push_back(width([](TSettings& s) -> qint32& { return s.Panels.FolderViewWidth; },
                         {QStringLiteral("MenuItem189"), QStringLiteral("MenuItem190"), QStringLiteral("MenuItem191"),
                          QStringLiteral("MenuItem188")}));

    rows.push_back(toggle(QStringLiteral("Panel2"), Compare::Visible, VX_FIELD(Panels.LowerLine1), QStringLiteral("MenuItem51")));
    rows.push_back(toggle(QStringLiteral("Panel4"), Compare::Visible, VX_FIELD(Panels.LowerLine2), QStringLiteral("MenuItem53")));
    rows.push_back(toggle(QStringLiteral("MenuItem46"), VX_FIELD(AlwaysOnTop)));
    rows.push_back(toggle(QStringLiteral("MenuItem113"), VX_FIELD(ReopenActive)));

    // This box is on Form12; SetIfDiffers writes it only when its state differs from the field.
    rows.push_back(set(Kind::SetIfDiffers, QStringLiteral("Form12"), QStringLiteral("CheckBox1"), VX_FIELD(ContributeOnStart)));

    // The toggle only records the choice; the next step maximises the window when it is on.
    // Nothing un-maximises it when the setting is off.
    rows.push_back(toggle(QStringLiteral("MenuItem150"), VX_FIELD(StartMaximilized)));
    rows.push_back(step(QStringLiteral("start maximised"), [&form] {
        if (Settings.StartMaximilized)
            form.setWindowState(form.windowState() | Qt::WindowMaximized);
    }));

    rows.push_back(set(Kind::SetIfDiffers, QStringLiteral("Form1"), QStringLiteral("CheckBox23"), VX_FIELD(FolderViewSettings.LookForDFiles)));
    rows.push_back(set(Kind::SetIfDiffers, QStringLiteral("Form1"), QStringLiteral("CheckBox24"), VX_FIELD(FolderViewSettings.LookForSrcFiles)));
    rows.push_back(set(Kind::SetIfDiffers, QStringLiteral("Form1"), QStringLiteral("CheckBox25"), VX_FIELD(FolderViewSettings.LookForIniFiles)));
    rows.push_back(set(Kind::SetIfDiffers, QStringLiteral("Form1"), QStringLiteral("CheckBox26"), VX_FIELD(FolderViewSettings.LookForAnyFile)));
    rows.push_back(set(Kind::SetIfDiffers, QStringLiteral("Form1"), QStringLiteral("CheckBox27"), VX_FIELD(FolderViewSettings.OnlyScriptsFolder)));

    rows.push_back(toggle(QStringLiteral("MenuItem192"), VX_FIELD(Panels.TreeViewOnRight)));
    rows.push_back(toggle(QStringLiteral("MenuItem193"), VX_FIELD(Panels.FolderViewOnRight)));

    // The same music fields are mirrored in Form30's boxes, which Set writes without comparing.
    rows.push_back(setMain(QStringLiteral("CheckBox29"), VX_FIELD(Music.StartMusicEnabled)));
    rows.push_back(setMain(QStringLiteral("CheckBox30"), VX_FIELD(Music.NormalMusicEnabled)));
    rows.push_back(setMain(QStringLiteral("CheckBox28"), VX_FIELD(Music.LoopOne)));
    rows.push_back(setMain(QStringLiteral("CheckBox31"), VX_FIELD(Music.PlayAmbient)));
    rows.push_back(set(Kind::Set, QStringLiteral("Form30"), QStringLiteral("CheckBox4"), VX_FIELD(Music.NormalMusicEnabled)));
    rows.push_back(set(Kind::Set, QStringLiteral("Form30"), QStringLiteral("CheckBox5"), VX_FIELD(Music.PlayAmbient)));
    rows.push_back(set(Kind::Set, QStringLiteral("Form30"), QStringLiteral("CheckBox6"), VX_FIELD(Music.StartMusicEnabled)));

    rows.push_back(setMain(QStringLiteral("MenuItem194"), VX_FIELD(Gothic.NoSound)));
    rows.push_back(setMain(QStringLiteral("MenuItem195"), VX_FIELD(Gothic.NoMusic)));
    rows.push_back(setMain(QStringLiteral("MenuItem196"), VX_FIELD(Gothic.Reparse)));
    rows.push_back(setMain(QStringLiteral("MenuItem197"), VX_FIELD(Gothic.Spacer)));
    rows.push_back(setMain(QStringLiteral("MenuItem199"), VX_FIELD(Gothic.Window)));
    rows.push_back(setMain(QStringLiteral("MenuItem206"), VX_FIELD(Gothic.ConvertTextures)));
    rows.push_back(setMain(QStringLiteral("MenuItem207"), VX_FIELD(Gothic.ConvertData)));
    rows.push_back(setMain(QStringLiteral("MenuItem208"), VX_FIELD(Gothic.ConvertAll)));
    rows.push_back(setMain(QStringLiteral("MenuItem209"), VX_FIELD(Gothic.VDFSPhysFirst)));
    rows.push_back(setMain(QStringLiteral("MenuItem424"), VX_FIELD(Gothic.FPSLimit)));
    rows.push_back(set(Kind::Set, QStringLiteral("Form31"), QStringLiteral("CheckBox5"), VX_FIELD(Gothic.NoSound)));
    rows.push_back(set(Kind::Set, QStringLiteral("Form31"), QStringLiteral("CheckBox4"), VX_FIELD(Gothic.NoMusic)));
    rows.push_back(set(Kind::Set, QStringLiteral("Form31"), QStringLiteral("CheckBox8"), VX_FIELD(Gothic.Reparse)));
    rows.push_back(set(Kind::Set, QStringLiteral("Form31"), QStringLiteral("CheckBox3"), VX_FIELD(Gothic.Spacer)));
    rows.push_back(set(Kind::Set, QStringLiteral("Form31"), QStringLiteral("CheckBox6"), VX_FIELD(Gothic.Window)));
    rows.push_back(set(Kind::Set, QStringLiteral("Form31"), QStringLiteral("CheckBox10"), VX_FIELD(Gothic.FPSLimit)));
    rows.push_back(setMain(QStringLiteral("MenuItem198"), VX_FIELD(UseGothic2)));

    rows.push_back(step(QStringLiteral("zSpy level"), [&form] { form.SettingsZSpy(); }));

    rows.push_back(setMain(QStringLiteral("MenuItem233"), VX_FIELD(SearchForUpdates)));
    rows.push_back(setMain(QStringLiteral("MenuItem293"), VX_FIELD(EncodingSaveFileIfChanged)));

    // Form23's RichMemo1 is coloured only when that window exists. This step has no pending check,
    // so it is never reported.
    rows.push_back(step(QStringLiteral("colours"), [&form, windows] {
        form.SetTreesColors();
        form.SetSynsColors();
        if (QWidget* ini = windows(QStringLiteral("Form23")))
            form.SetSynColor(qobject_cast<QWidget*>(LanguageApplier::findControl(ini, QStringLiteral("RichMemo1"))));
    }));
    // Invoked by name through the meta-object, since only a QWidget is at hand. The pending
    // function gives the same check as a skip reason.
    rows.push_back(step(QStringLiteral("Form21.SetAllHightlighters"), [windows] {
        if (QWidget* w = windows(QStringLiteral("Form21")); w && invokablePending(w, "Form21", "SetAllHightlighters").isEmpty())
            QMetaObject::invokeMethod(w, "SetAllHightlighters");
    }, [windows] { return invokablePending(windows(QStringLiteral("Form21")), "Form21", "SetAllHightlighters"); }));

    // Each tool window's Top box is set from its StayOnTop field; the lambda only shortens these
    // rows.
    const auto top = [&](const char* window, const char* box, BoolField field) {
        rows.push_back(set(Kind::Set, QString::fromLatin1(window), QString::fromLatin1(box), std::move(field)));
    };
    top("Form22", "CheckBox6", VX_FIELD(StayOnTop.ExportForSpeakers));
    top("Form23", "CheckBox6", VX_FIELD(StayOnTop.IniCreator));
    top("Form21", "CheckBox6", VX_FIELD(StayOnTop.EditorSettings));
    top("Form18", "CheckBox8", VX_FIELD(StayOnTop.OUUpdater));
    top("Form20", "CheckBox6", VX_FIELD(StayOnTop.OUImExporter));
    top("Form15", "CheckBox13", VX_FIELD(StayOnTop.CreateNPCs));
    top("Form16", "CheckBox6", VX_FIELD(StayOnTop.Campsite));
    top("Form9", "CheckBox6", VX_FIELD(StayOnTop.ProjectOp));
    top("Form14", "CheckBox6", VX_FIELD(StayOnTop.TextImExporter));
    top("Form10", "CheckBox7", VX_FIELD(StayOnTop.SearchReplace));
    top("Form24", "CheckBox1", VX_FIELD(StayOnTop.BasicScriptsCreator));
    top("Form25", "CheckBox1", VX_FIELD(StayOnTop.ZenFilesUpdater));
    top("Form26", "CheckBox1", VX_FIELD(StayOnTop.NPCAppearanceUpdater));
    top("Form27", "CheckBox1", VX_FIELD(StayOnTop.ZenRepairer));
    top("Form28", "CheckBox1", VX_FIELD(StayOnTop.ASyntaxCheck));
    top("Form29", "CheckBox1", VX_FIELD(StayOnTop.TexturesConverter));
    top("Form30", "CheckBox3", VX_FIELD(StayOnTop.UserPanel));
    top("Form31", "CheckBox7", VX_FIELD(StayOnTop.GStarter));
    top("Form33", "CheckBox7", VX_FIELD(StayOnTop.VVDFS));
    top("Form34", "CheckBox7", VX_FIELD(StayOnTop.Plugins));

    rows.push_back(toggle(QStringLiteral("MenuItem355"), VX_FIELD(YouAreUserOnly)));
    rows.push_back(toggle(QStringLiteral("MenuItem356"), VX_FIELD(ShowUserPanel)));
    rows.push_back(toggle(QStringLiteral("MenuItem361"), VX_FIELD(TextsGoingToTheRight)));
    rows.push_back(toggle(QStringLiteral("MenuItem368"), VX_FIELD(MovingTextsStopped)));
    return rows;
}

#undef VX_FIELD

// The main form's own name returns the form itself. Other names go to the finder, which can return
// null when the window isn't built.
QWidget* windowOf(TForm1& form, const LanguageApplier::WindowFinder& windows, const QString& name)
{
    return name == form.objectName() ? &form : windows(name);
}

// Runs (or only checks) one row; returns why it was skipped, "" when it ran.
QString process(TForm1& form, const LanguageApplier::WindowFinder& windows, const Row& row, bool run)
{
    if (row.kind == Kind::Step) {
        // A step without a pending check always runs when run is true.
        const QString why = row.stepPending ? row.stepPending() : QString();
        if (run && why.isEmpty())
            row.step();
        return why;
    }
    QWidget* window = windowOf(form, windows, row.window);
    if (!window)
        return row.describe() + QStringLiteral(": window not built");
    if (row.kind == Kind::Width) {
        const int value = row.intField(Settings);
        // Example: value 2 picks handlers[1], while 0 or 7 picks handlers[3]. The item's existence
        // is checked first, so a skip is reported even when run is false.
        const QString item = value >= 1 && value <= 3 ? row.handlers.at(value - 1) : row.handlers.at(3);
        if (!callHandler(form, item, false))
            return row.describe() + QStringLiteral(": ") + item + QStringLiteral(" not built");
        if (run)
            callHandler(form, item, true);
        return {};
    }
    QObject* control = LanguageApplier::findControl(window, row.control);
    // A control whose type can't hold the compared state counts as not built.
    if (!control || !hasState(control, row.compare))
        return row.describe() + QStringLiteral(": control not built");
    const bool wanted = row.field(Settings);
    switch (row.kind) {
    case Kind::Toggle:
        if (!callHandler(form, row.handler, false))
            return row.describe() + QStringLiteral(": handler not built");
        // The handler is called only when state and field differ, because the call flips the
        // state; calling it when they match would undo the setting.
        if (run && stateOf(control, row.compare) != wanted)
            callHandler(form, row.handler, true);
        break;
    case Kind::SetIfDiffers:
        // SetIfDiffers and Set both act on the check state, whatever row.compare says.
        if (run && isChecked(control) != wanted)
            setChecked(control, wanted);
        break;
    case Kind::Set:
        if (run)
            setChecked(control, wanted);
        break;
    default:
        break;
    }
    return {};
}

// The rows are rebuilt on each call, so run and pending walk the same list. With run false nothing
// changes, and the result names each row that would be skipped, in row order.
QStringList processAll(TForm1& form, const LanguageApplier::WindowFinder& windows, bool run)
{
    QStringList skipped;
    for (const Row& row : buildRows(form, windows)) {
        const QString why = process(form, windows, row, run);
        if (!why.isEmpty())
            skipped.append(why);
    }
    return skipped;
}

}  // namespace

// A menu reports its menu action's check mark; other control types read as unchecked.
bool isChecked(QObject* control)
{
    if (auto* menu = qobject_cast<QMenu*>(control))
        return menu->menuAction()->isChecked();
    if (auto* action = qobject_cast<QAction*>(control))
        return action->isChecked();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isChecked();
    return false;
}

// The action or button is made checkable first, since setChecked does nothing on a non-checkable
// one. Other control types are left alone.
void setChecked(QObject* control, bool checked)
{
    QAction* action = qobject_cast<QAction*>(control);
    if (auto* menu = qobject_cast<QMenu*>(control))
        action = menu->menuAction();
    if (action) {
        action->setCheckable(true);
        action->setChecked(checked);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setCheckable(true);
        button->setChecked(checked);
    }
}

// A TCodeEditor gets SetPaneColours and a QsciScintilla gets paper and text colours. Any other
// widget gets the Base and Text palette roles, and item views also get a style sheet. TCodeEditor
// is tested first, so a widget matching both takes its path.
void applyColours(QWidget* widget, const QColor& background, const QColor& text)
{
    if (!widget)
        return;
    if (auto* pane = qobject_cast<TCodeEditor*>(widget)) {
        pane->SetPaneColours(background, text);
        return;
    }
    if (auto* editor = qobject_cast<QsciScintilla*>(widget)) {
        editor->setPaper(background);
        editor->setColor(text);
        return;
    }
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    widget->setPalette(p);
    // The frame's style sheet gives trees their dark background; the widget's own sheet wins.
    if (qobject_cast<QAbstractItemView*>(widget))
        widget->setStyleSheet(QStringLiteral("QAbstractItemView { background-color: %1; color: %2; }")
                                  .arg(background.name(), text.name()));
}

// Looks up each listed editor by window and object name. Windows or controls not found are left
// out, so the list holds only editors that exist now.
QList<QWidget*> colouredEditors(TForm1* form)
{
    static const std::pair<const char*, const char*> editors[] = {
        {"Form1", "SynEdit1"},   {"Form27", "SynEdit1"}, {"Form25", "SynEdit1"}, {"Form25", "SynEdit2"},
        {"Form23", "RichMemo1"}, {"Form23", "SynEdit1"}, {"Form18", "SynEdit1"}, {"Form18", "SynEdit2"},
        {"Form20", "SynEdit1"},  {"Form20", "SynEdit2"}, {"Form14", "Memo1"},    {"Form9", "SynEdit1"},
        {"Form1", "SynEdit3"}};
    QList<QWidget*> found;
    for (const auto& [window, name] : editors) {
        if (QWidget* w = namedWidget(form, QString::fromLatin1(window), QString::fromLatin1(name)))
            found.append(w);
    }
    return found;
}

// As for the editors: only trees found now are returned.
QList<QWidget*> colouredTrees(TForm1* form)
{
    static const std::pair<const char*, const char*> trees[] = {
        {"Form1", "TreeView1"}, {"Form1", "TreeView2"}, {"Form29", "TreeView2"}};
    QList<QWidget*> found;
    for (const auto& [window, name] : trees) {
        if (QWidget* w = namedWidget(form, QString::fromLatin1(window), QString::fromLatin1(name)))
            found.append(w);
    }
    return found;
}

// Checks the item whose value equals level and unchecks the other four. MenuItem200 is checked for
// any level but 0. Example: level 5 checks MenuItem203 only; level 3 matches none, so all five end
// unchecked while MenuItem200 stays checked.
void checkZSpyLevel(TForm1* form, int level)
{
    static const std::pair<int, const char*> levels[] = {
        {0, "MenuItem201"}, {4, "MenuItem202"}, {5, "MenuItem203"}, {8, "MenuItem204"}, {10, "MenuItem205"}};
    for (const auto& [value, name] : levels) {
        if (QObject* item = LanguageApplier::findControl(form, QString::fromLatin1(name)))
            setChecked(item, level == value);
    }
    if (QObject* parent = LanguageApplier::findControl(form, QStringLiteral("MenuItem200")))
        setChecked(parent, level != 0);
}

// Unlike windowOf, this looks up windows through LanguageApplier::topLevelWindows() rather than a
// finder passed in.
QWidget* namedWidget(TForm1* form, const QString& window, const QString& control)
{
    QWidget* w = window == form->objectName() ? form : LanguageApplier::topLevelWindows()(window);
    return qobject_cast<QWidget*>(LanguageApplier::findControl(w, control));
}

// Applies every row and returns the reasons for those skipped.
QStringList run(TForm1& form, const LanguageApplier::WindowFinder& windows)
{
    return processAll(form, windows, true);
}

// The same walk with nothing changed: it returns why rows would be skipped now, such as windows
// not yet built.
QStringList pending(TForm1& form, const LanguageApplier::WindowFinder& windows)
{
    return processAll(form, windows, false);
}

}  // namespace SettingsApplier
