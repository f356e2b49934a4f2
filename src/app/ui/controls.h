#pragma once
// Small control classes shared by the windows.

#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QMimeData;

// A timer that carries a small integer of state (the phase of a sliding panel, a countdown).
class TTimer : public QTimer {
    Q_OBJECT
public:
    explicit TTimer(const QString& name, int intervalMs, QObject* parent = nullptr) : QTimer(parent)
    {
        setObjectName(name);
        setInterval(intervalMs);
    }
    int Tag = 0;
};

// An edit with its own caption label above it. The label's text comes from the language
// table ("LabeledEdit3.EditLabel"); the edit holds the value.
class TLabeledEdit : public QWidget {
    Q_OBJECT
public:
    explicit TLabeledEdit(const QString& name, QWidget* parent = nullptr);
    QLabel* EditLabel = nullptr;
    QLineEdit* Edit = nullptr;
};

// Tells the user why a value is refused (through the dialog service: the reason, then the
// edit's caption and text) and puts the caret into the edit, its text selected.
void refuseField(QWidget* Page, TLabeledEdit* Edit, const QString& Reason);

// Sets a window's opacity (0..1) where the window system supports it; elsewhere it does
// nothing, so fades simply show the window at once.
void SetWindowOpacitySafe(QWidget* window, double opacity);

// The frame the window system draws around a top-level window: its own once the window is
// shown and framed; before that, and off a window system, the common one; none for a window
// without a frame.
QMargins WindowFrame(const QWidget* window);
// Brings a top-level window that is neither maximised nor full screen inside its screen's
// available area with its frame (vx::clientRectInSight). It is placed by its client area: a
// position given for the frame is taken for the client area's until the window system has
// framed the window, and the title bar would lie above it. With `keepSize`, a window larger
// than the area keeps its size and only moves, its title bar in sight.
void KeepWindowInSight(QWidget* window, bool keepSize = false);
// Calls `framed` whenever `window` has been shown and framed by the window system: once it is
// exposed, and once more when the frame the window system drew is known, should that be told
// later; and again whenever the window system answers late with a place the program had asked
// for before (the window is then placed anew, as the program places it now). Places the window
// system or the user chose are left alone.
void WhenFramed(QWidget* window, std::function<void()> framed);

// Binds a check item's handler so that the handler turns the check mark itself: the toolkit's
// own toggle on a click is undone first, so a click and a direct call of the handler act alike.
void BindCheckHandler(QAction* item, QObject* context, std::function<void()> handler);

// Sets a check box (or another checkable button) without running its handlers.
void SetCheckedQuietly(QAbstractButton* box, bool on);

// A label beside a check box that toggles the box when clicked (the caption of the box is the
// label, so that the language table can reach it by the label's name).
void BindLabelToggle(QLabel* label, QAbstractButton* box);

// The mouse wheel over a picker (a combo box, number box or slider) below `Root` changes it
// only while the picker has the keyboard focus (the user clicked or tabbed into it); otherwise
// the wheel goes to what holds the picker, so that a scroll area scrolls on. Such pickers take
// the focus by a click or Tab, never by the wheel. Holds for pickers added to `Root` later too.
void KeepWheelForFocusedPickers(QWidget* Root);
// True when `W` is a picker that KeepWheelForFocusedPickers looks after (scroll bars are not).
bool IsWheelPicker(const QWidget* W);

// The local files of a drop (links to other places are left out).
QStringList DroppedLocalFiles(const QMimeData* data);

class QTreeView;

// Lays out a window again from the inside out, after texts of its controls changed (a switch
// of the language): every layout takes the new sizes of its controls, and the window grows
// where its controls need more room. Layouts of parts that have never been laid out while
// shown would otherwise not pass a change of their controls on to the window.
void RefitLayouts(QWidget* window);

// A tree shows every name whole: its columns are as wide as the widest name in view, and the
// tree scrolls sideways where that is wider than the tree.
void ShowWholeNames(QTreeView* tree);

// A label of one line that keeps to the room its layout gives it: a text longer than that is
// shortened with an ellipsis and shown whole in the label's tooltip.
class TElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void clear() { setText(QString()); }
    // The text as it is painted now.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTip();

    QString text_;
};
