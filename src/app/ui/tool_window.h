#pragma once
// Base of the program's windows other than the main window: created once at start, shown
// and hidden, never re-created. A window is shown either beside the main window
// (ShowNonModal: an open one comes to the front) or modally (ShowModal).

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
};
