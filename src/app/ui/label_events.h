#pragma once
// Plain labels that act: a click handler and hover handlers, and the link labels of the
// info windows (hand cursor, red text while the mouse is over them, their normal colour
// otherwise).

#include <QColor>
#include <QObject>
#include <QWidget>

#include <functional>

class QLabel;
class QWidget;

class TLabelEvents : public QObject {
    Q_OBJECT
public:
    // Installs the handlers on `widget` (any of them may be empty); the object lives as long
    // as the widget.
    static TLabelEvents* Attach(QWidget* widget, std::function<void()> click, std::function<void()> enter = {},
                                std::function<void()> leave = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TLabelEvents(QWidget* widget) : QObject(widget) {}
    std::function<void()> click_, enter_, leave_;
};

// Sets a label's text colour.
void SetLabelColour(QLabel* label, const QColor& colour);

// A link label: red (colour value 255) while the mouse is over it, `normal` otherwise; a
// click runs `click`.
void MakeLinkLabel(QLabel* label, std::function<void()> click, const QColor& normal = Qt::white);
