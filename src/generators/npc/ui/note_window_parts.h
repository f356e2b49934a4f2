#pragma once
// What the Upper Note and Section Note windows share: two labelled fields, the buttons
// Create, Cancel, Default and Clear, a fixed size above the other windows and a background
// picture, and the centring on the desktop when shown.

#include "app/ui/tool_window.h"

#include <QPixmap>

class QHBoxLayout;
class QPushButton;
class TLabeledEdit;

class TNoteWindow : public TToolWindow {
    Q_OBJECT
public:
    TLabeledEdit* LabeledEdit1 = nullptr;
    TLabeledEdit* LabeledEdit2 = nullptr;
    QPushButton* Button10 = nullptr;  // Create
    QPushButton* Button11 = nullptr;  // Cancel
    QPushButton* Button12 = nullptr;  // Default
    QPushButton* Button13 = nullptr;  // Clear

    void Button11Click();  // Cancel: closes without writing
    void Button13Click();  // Clear: empties both fields
    void FormShow();

protected:
    TNoteWindow(const QString& Name, const QString& Title, const QString& Label1, const QString& Label2,
                const QColor& Accent, QWidget* parent);

    // The row of the second field; a window may add its own controls beside the field.
    QHBoxLayout* SecondRow = nullptr;

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPixmap background_;
};
