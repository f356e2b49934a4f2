#include "generators/npc/ui/note_background.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

QPixmap NoteBackground(const QSize& Size, const QColor& Accent, const QString& Mark)
{
    QPixmap pix(Size.expandedTo(QSize(1, 1)));
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(pix.size()));

    // The sheet: a dark ground warmed by the accent towards the top.
    QLinearGradient ground(r.topLeft(), r.bottomRight());
    ground.setColorAt(0.0, QColor(Accent.red() / 6 + 24, Accent.green() / 6 + 24, Accent.blue() / 6 + 26));
    ground.setColorAt(1.0, QColor(0x1b, 0x1c, 0x20));
    p.fillRect(r, ground);

    // Ruled lines, as on a note pad.
    QColor rule(255, 255, 255, 9);
    p.setPen(QPen(rule, 1));
    for (int y = 26; y < pix.height(); y += 22)
        p.drawLine(QPointF(14, y + 0.5), QPointF(r.width() - 8, y + 0.5));

    // The comment mark, large and faint, in the lower right corner.
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setBold(true);
    f.setPixelSize(qMax(24, pix.height() * 2 / 3));
    p.setFont(f);
    QColor mark = Accent;
    mark.setAlpha(26);
    p.setPen(mark);
    p.drawText(r.adjusted(0, 0, -10, pix.height() / 6.0), Qt::AlignRight | Qt::AlignBottom, Mark);

    // The accent bar along the left edge.
    QLinearGradient bar(r.topLeft(), r.bottomLeft());
    bar.setColorAt(0.0, Accent);
    QColor fade = Accent;
    fade.setAlpha(60);
    bar.setColorAt(1.0, fade);
    p.fillRect(QRectF(0, 0, 4, r.height()), bar);
    return pix;
}
