/*
 * Keeps non-digit typing out of a field: Install parents a filter to the field, and eventFilter
 * swallows any key press that LabeledEdit4KeyPress rejects.
 */
#include "generators/npc/ui/digit_filter.h"

#include <QKeyEvent>
#include <QWidget>

bool TDigitFilter::LabeledEdit4KeyPress(const QKeyEvent& Key)
{
    const QString text = Key.text();
    // Keys that type no text, such as arrows or Delete, pass.
    if (text.isEmpty())
        return true;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool digit = u >= '0' && u <= '9';
        // Backspace (8), Tab (9) and the other control codes of keys and shortcuts.
        const bool control = u < 32 || u == 127;
        if (!digit && !control)
            return false;
    }
    return true;
}

void TDigitFilter::Install(QWidget* Field)
{
    Field->installEventFilter(new TDigitFilter(Field));
}

bool TDigitFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event, so the field never sees it.
    if (event->type() == QEvent::KeyPress && !LabeledEdit4KeyPress(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}
