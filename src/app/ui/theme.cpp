/*
 * Gives the application a dark palette and a style, derived from Qt's Fusion style, that paints
 * check boxes and radio buttons itself. ApplyDarkTheme installs the style and sets a single
 * application-wide palette. TProgramStyle reads the indicator colours from whatever palette each
 * option carries, so widgets with their own palettes get indicators that match. Every other
 * primitive is passed to Fusion unchanged.
 */
#include "app/ui/theme.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

QColor blend(const QColor& a, const QColor& b, double towardB)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * towardB),
                            float(a.greenF() + (b.greenF() - a.greenF()) * towardB),
                            float(a.blueF() + (b.blueF() - a.blueF()) * towardB));
}

// Fusion draws an unticked box or radio circle in shades of the window colour, which vanish on
// dark panels. Here both have a frame in the text colour of their surroundings; a ticked box is
// filled with the highlight colour and carries a tick in the highlighted-text colour, a chosen
// radio button is a highlight-coloured circle with a dot in the highlighted-text colour.
class TProgramStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the base style it is given.
    TProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_IndicatorCheckBox) {
            drawCheckBox(option, painter);
            return;
        }
        if (element == PE_IndicatorRadioButton) {
            drawRadioButton(option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // The colours of an indicator: its fill when chosen, its frame and the mark inside.
    struct Colours {
        QColor accent, base, frame, mark;
    };

    static Colours coloursOf(const QStyleOption* option, bool filled)
    {
        const QPalette& pal = option->palette;
        // A disabled indicator takes the Disabled colour group, and hover counts only while the
        // indicator is enabled.
        const bool enabled = option->state & State_Enabled;
        const bool hover = enabled && (option->state & State_MouseOver);
        const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
        const QColor text = pal.color(group, QPalette::WindowText);
        Colours c;
        c.base = pal.color(group, QPalette::Base);
        // When disabled, the fill is a grey that lies 45% of the way from the base colour to the
        // text colour.
        c.accent = enabled ? pal.color(QPalette::Active, QPalette::Highlight) : blend(c.base, text, 0.45);
        // A filled frame is the accent shifted 25% toward the highlighted-text colour. An empty
        // frame is the text colour shifted 20% toward the base (35% when disabled), so it stands
        // out on dark panels.
        c.frame = filled ? blend(c.accent, pal.color(group, QPalette::HighlightedText), 0.25)
                         : blend(text, c.base, enabled ? 0.2 : 0.35);
        if (hover && !filled)
            c.frame = pal.color(QPalette::Active, QPalette::Highlight).lighter(135);
        // A disabled mark takes the base colour.
        c.mark = enabled ? pal.color(QPalette::Active, QPalette::HighlightedText) : c.base;
        return c;
    }

    // Whole pixels, so that the one-pixel frame is drawn crisp and not spread over two.
    static QRectF squareIn(const QRect& r)
    {
        // Integer halves keep whole pixels: a 13x16 rect gives whole = 12 and offsets 0 and 2, so
        // a 12x12 square.
        const int whole = qMin(r.width(), r.height()) - 1;
        return QRectF(r.x() + (r.width() - whole) / 2, r.y() + (r.height() - whole) / 2, whole, whole);
    }

    static void drawRadioButton(const QStyleOption* option, QPainter* painter)
    {
        const bool on = option->state & State_On;
        const Colours c = coloursOf(option, on);
        const QRectF circle = squareIn(option->rect);
        const qreal side = circle.width();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        // The pen is 2 pixels wide for indicators of 24 pixels or more, otherwise 1.
        painter->setPen(QPen(c.frame, side >= 24 ? 2.0 : 1.0));
        painter->setBrush(on ? c.accent : c.base);
        // The half-pixel inset keeps the pen's width inside the square and centres a 1-pixel line
        // on pixel centres.
        painter->drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(c.mark);
            // The dot's radius is at least 2.5; a 20-pixel circle gives 3.8.
            const qreal dot = qMax<qreal>(2.5, side * 0.19);
            painter->drawEllipse(circle.center(), dot, dot);
        }
        painter->restore();
    }

    static void drawCheckBox(const QStyleOption* option, QPainter* painter)
    {
        const bool on = option->state & State_On;
        // State_NoChange is the partly checked state of a tri-state box; it draws a dash instead
        // of a tick.
        const bool partly = option->state & State_NoChange;
        const bool filled = on || partly;
        const Colours c = coloursOf(option, filled);
        const QRectF box = squareIn(option->rect);
        const qreal side = box.width();

        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(c.frame, side >= 24 ? 2.0 : 1.0));
        painter->setBrush(filled ? c.accent : c.base);
        // The corner radius is side/7, so a 14-pixel box gets 2.
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), side / 7.0, side / 7.0);

        // The mark's pen is side/6.5 wide but at least 1.6; a 13-pixel box gives 2.0.
        QPen pen(c.mark, qMax<qreal>(1.6, side / 6.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        if (partly) {
            const qreal y = box.center().y();
            painter->drawLine(QPointF(box.left() + side * 0.26, y), QPointF(box.right() - side * 0.26, y));
        } else if (on) {
            QPainterPath tick;
            // The tick's points are fractions of the side. In a 14-pixel box they lie at (3.36,
            // 7.28), (6.02, 9.94) and (10.78, 4.34) from the top-left corner.
            tick.moveTo(box.left() + side * 0.24, box.top() + side * 0.52);
            tick.lineTo(box.left() + side * 0.43, box.top() + side * 0.71);
            tick.lineTo(box.left() + side * 0.77, box.top() + side * 0.31);
            painter->drawPath(tick);
        }
        painter->restore();
    }
};

}  // namespace

QStyle* CreateProgramStyle()
{
    return new TProgramStyle;
}

void ApplyDarkTheme(QApplication& app)
{
    // QApplication::setStyle takes ownership of the new style.
    app.setStyle(CreateProgramStyle());
    QPalette p;
    const QColor window(0x2b, 0x2d, 0x31);
    const QColor base(0x1e, 0x1f, 0x22);
    const QColor text(0xdf, 0xe1, 0xe5);
    const QColor disabled(0x7a, 0x7e, 0x85);
    const QColor accent(0x3d, 0x7e, 0xd6);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    // AlternateBase uses the window colour, so alternating rows differ from the base colour.
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, QColor(0x3c, 0x3f, 0x44));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3c, 0x3f, 0x44));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x4a, 0x4d, 0x53));
    p.setColor(QPalette::Midlight, QColor(0x3f, 0x42, 0x47));
    p.setColor(QPalette::Mid, QColor(0x26, 0x28, 0x2b));
    p.setColor(QPalette::Dark, QColor(0x1a, 0x1b, 0x1e));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x6a, 0xa8, 0xf0));
    p.setColor(QPalette::LinkVisited, QColor(0xa0, 0x8c, 0xe0));
    // setColor without a group sets every group, so only these three text roles get the grey when
    // disabled; the other roles keep their active colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabled);
    }
    app.setPalette(p);
}
