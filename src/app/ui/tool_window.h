#pragma once
// Base of the program's windows other than the main window: created once at start, shown
// and hidden, never re-created. A window is shown either beside the main window
// (ShowNonModal: an open one comes to the front) or modally (ShowModal).
//
// Every such window is owned by the main window (SetOwnerWindow): the window system keeps it
// above the main window, also after a click into the main window or after a box closes.

#include <QDialog>
#include <QList>
#include <QMargins>
#include <QPointer>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class TToolWindow : public QDialog {
    Q_OBJECT
public:
    explicit TToolWindow(const QString& name, const QString& title, QWidget* parent = nullptr);

    void ShowNonModal();
    int ShowModal();

    // Stay above other windows, or behave normally.
    void SetStayOnTop(bool onTop);
    bool IsStayOnTop() const;

    // A Top box changed: the window's flag in the settings takes its state, the window stays
    // on top or not, and the settings are saved under the save rule.
    void TopBoxChanged(bool& Flag, bool Checked);

    // The window that owns the tool windows (the main window); nullptr for none.
    static void SetOwnerWindow(QWidget* owner);

    void setVisible(bool visible) override;

protected:
    // Controls of the window, under the names the language table, the settings and the tests
    // know them by; the window is their parent. A label shows its caption as plain text.
    template <class W>
    static W* Named(W* w, const char* name)
    {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    }
    QPushButton* NamedButton(const char* name, const char* caption);
    QLabel* NamedLabel(const char* name, const char* caption);
    QCheckBox* NamedBox(const char* name, bool checked);

    // Writes an information label (a caption from the language file with a value of the
    // window's, such as "File: ..." or "Report: ..."). The language switch writes the captions
    // of the language table over such labels; the window then writes them again from `text`.
    // A label that wraps its text gets its room from MakeRoomFor.
    void ShowInfo(QLabel* label, std::function<QString()> text);

    // A label that wraps its text (a summary) and now needs more lines than it was laid out
    // in takes them from the window's height, not from the controls beside it: the window
    // grows by those lines, and the controls keep their places.
    void MakeRoomFor(QLabel* label);

    void changeEvent(QEvent* event) override;

    // A window that grows while it is shown (a panel opens, captions get longer) stays inside
    // the screen: it moves back in, and is made smaller only where it is larger than the screen.
    void resizeEvent(QResizeEvent* event) override;

    // The frame the window system draws around the window: its own once the window is shown,
    // the common one before.
    QMargins FrameMargins() const;
    // Called before the window is placed on the screen: a window whose size follows the
    // screen's takes it here.
    virtual void FitToScreen() {}

private:
    // Gives the native window its owner before it is shown.
    void takeOwner();
    // A window larger than the screen's available area, or reaching past it, is made to fit;
    // once more when the window system has framed it.
    void keepOnScreen();

    bool fitPending_ = false;
    bool regrowing_ = false;
    struct Info {
        QPointer<QLabel> label;
        std::function<QString()> text;
    };
    QList<Info> info_;
};
