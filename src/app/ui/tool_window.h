#pragma once
// Base of the program's windows other than the main window: created once at start, shown
// and hidden, never re-created. A window is shown either beside the main window
// (ShowNonModal: an open one comes to the front) or modally (ShowModal).
//
// Every such window is owned by the main window (SetOwnerWindow): the window system keeps it
// above the main window, also after a click into the main window or after a box closes.

#include <QDialog>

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

private:
    // Gives the native window its owner before it is shown.
    void takeOwner();
    // A window larger than the screen's available area, or reaching past it, is made to fit.
    void keepOnScreen();
};
