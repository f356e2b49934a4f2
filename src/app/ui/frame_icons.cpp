/*
 * Paints the program's icons at run time with QPainter onto transparent pixmaps, so no image files
 * are read. Every icon starts from canvas, a 20-by-20 logical surface (22 by 15 for flags) stored
 * at twice the resolution, and is drawn with antialiasing in a shared palette. FrameIcon picks a
 * glyph by exact name, or by prefix for the layout glyphs, and builds it from small helpers for
 * pages, floppies, arrow heads and crosses. BadgeIcon writes a short text on a rounded plate,
 * FlagIcon draws stripes or a cross per language index, and TreeImage maps image-list indices onto
 * the first two. Nothing is cached: each call paints a new pixmap.
 */
#include "app/ui/frame_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 20;
// Device pixels per logical pixel: a 20-unit icon is stored as 40 by 40 pixels, while all drawing
// below uses 0..20 logical coordinates.
constexpr qreal kScale = 2.0;
// Default outline colour of the glyphs; the four colours after it are the shared accents, while
// badges take their colour from the caller.
const QColor kInk(205, 208, 214);
const QColor kBlue(86, 156, 214);
const QColor kGreen(106, 170, 100);
const QColor kYellow(220, 180, 80);
const QColor kRed(220, 90, 80);

// Multiplies the pixel size by kScale and records the ratio, so the icon shows at w by h logical
// pixels with twice the detail on dense screens. The transparent fill is needed because a new
// QPixmap's contents are undefined.
QPixmap canvas(int w = kSize, int h = kSize)
{
    QPixmap pm(int(w * kScale), int(h * kScale));
    pm.setDevicePixelRatio(kScale);
    pm.fill(Qt::transparent);
    return pm;
}

// Round caps and joins keep the short, thick strokes of a 20-unit glyph from ending in hard square
// corners.
QPen pen(const QColor& c, qreal w = 1.5)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

void page(QPainter& p, const QRectF& r)
{
    // Draws with whatever pen and brush the caller set, so the page's fill colour comes from the
    // caller.
    QPainterPath path;
    // The dog-ear is cut 32% of the width along both edges of the top right corner; for the
    // 11-wide page of "new" that is 3.52 units.
    const qreal fold = r.width() * 0.32;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

void floppy(QPainter& p, const QRectF& r, const QColor& c)
{
    // Draws the body in the given colour, then a dark shutter over the top middle and a light
    // label in the lower part. The pen is left as NoPen on return, so a caller that strokes
    // afterwards must set a pen again, as "saveas" does.
    p.setPen(pen(kInk));
    p.setBrush(c);
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setBrush(QColor(40, 40, 44));
    p.drawRect(QRectF(r.left() + r.width() * 0.22, r.top(), r.width() * 0.5, r.height() * 0.32));
    p.setBrush(QColor(230, 230, 230));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55, r.width() * 0.6, r.height() * 0.38));
}

void arrowHead(QPainter& p, QPointF tip, QPointF dir)
{
    const qreal len = 4.0;
    // n is dir turned a quarter turn. The base corners lie len back along dir and 0.7·len to each
    // side, so the head is 4 long and 5.6 wide. dir should have a length near 1, since its length
    // scales the whole head; (-0.7, 0.7) has length 0.99.
    const QPointF n(-dir.y(), dir.x());
    QPolygonF tri;
    tri << tip << tip - dir * len + n * len * 0.7 << tip - dir * len - n * len * 0.7;
    p.drawPolygon(tri);
}

void drawX(QPainter& p, const QRectF& r, const QColor& c)
{
    // Only the pen is used: two 2-unit strokes from corner to corner of r.
    p.setPen(pen(c, 2.0));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void layoutGlyph(QPainter& p, const QString& kind)
{
    // A window outline with the highlighted piece filled.
    const QRectF frame(2.5, 3.5, 15, 13);
    p.setPen(pen(kInk, 1.2));
    p.setBrush(QColor(45, 45, 50));
    p.drawRoundedRect(frame, 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // A kind not listed here, such as a name that merely starts with "toolbar" or "panel-", gets
    // the empty frame with no highlight.
    if (kind == QLatin1String("toolbar"))
        p.drawRect(QRectF(3.5, 4.5, 13, 3));
    else if (kind == QLatin1String("toolbar2"))
        p.drawRect(QRectF(3.5, 7.5, 13, 2.5));
    else if (kind == QLatin1String("panel-left"))
        p.drawRect(QRectF(3.5, 4.5, 4, 11));
    else if (kind == QLatin1String("panel-right"))
        p.drawRect(QRectF(12.5, 4.5, 4, 11));
    else if (kind == QLatin1String("panel-right-narrow"))
        p.drawRect(QRectF(14.5, 4.5, 2, 11));
    else if (kind == QLatin1String("panel-bottom"))
        p.drawRect(QRectF(3.5, 13, 13, 2.5));
    else if (kind == QLatin1String("panel-bottom2"))
        p.drawRect(QRectF(3.5, 10.5, 13, 2.5));
}

}  // namespace

QIcon FrameIcon(const QString& name)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    // Antialiasing smooths the fractional coordinates and curves; the starting ink pen and empty
    // brush are defaults each glyph may replace.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(kInk));
    p.setBrush(Qt::NoBrush);

    if (name == QLatin1String("new")) {
        p.setBrush(QColor(50, 50, 56));
        page(p, QRectF(4, 2.5, 11, 15));
        p.setPen(pen(kGreen, 2.0));
        p.drawLine(QPointF(13, 12), QPointF(13, 18));
        p.drawLine(QPointF(10, 15), QPointF(16, 15));
    } else if (name == QLatin1String("open")) {
        p.setBrush(QColor(160, 120, 50));
        p.setPen(pen(kYellow));
        QPainterPath f;
        f.moveTo(2.5, 5);
        f.lineTo(8, 5);
        f.lineTo(9.5, 6.8);
        f.lineTo(17.5, 6.8);
        f.lineTo(17.5, 16);
        f.lineTo(2.5, 16);
        f.closeSubpath();
        p.drawPath(f);
        p.setBrush(kYellow);
        p.drawRect(QRectF(2.5, 9, 15, 7));
    } else if (name == QLatin1String("save")) {
        floppy(p, QRectF(3.5, 3.5, 13, 13), kBlue);
    } else if (name == QLatin1String("saveas")) {
        floppy(p, QRectF(2.5, 2.5, 12, 12), kBlue);
        p.setPen(pen(kYellow, 2.0));
        p.drawLine(QPointF(11, 17.5), QPointF(17.5, 11));
    } else if (name == QLatin1String("saveall")) {
        floppy(p, QRectF(6, 1.5, 11, 11), QColor(60, 110, 160));
        floppy(p, QRectF(2.5, 6.5, 11, 11), kBlue);
    } else if (name == QLatin1String("close")) {
        p.setBrush(QColor(50, 50, 56));
        page(p, QRectF(3.5, 2.5, 11, 15));
        drawX(p, QRectF(10.5, 11, 6, 6), kRed);
    } else if (name == QLatin1String("closeall")) {
        p.setBrush(QColor(50, 50, 56));
        page(p, QRectF(6.5, 1.5, 10, 13));
        page(p, QRectF(3, 4.5, 10, 13));
        drawX(p, QRectF(11, 12, 6, 6), kRed);
    } else if (name == QLatin1String("undo") || name == QLatin1String("redo")) {
        const bool undo = name == QLatin1String("undo");
        p.save();
        // Redo is undo mirrored: translating by 20 and then scaling x by -1 maps x to 20 - x, so
        // the arrow tip at x 3.5 lands at 16.5. save and restore undo the mirror afterwards.
        if (!undo) {
            p.translate(kSize, 0);
            p.scale(-1, 1);
        }
        QPainterPath a;
        a.moveTo(5, 8);
        a.cubicTo(9, 4, 17, 5, 16, 12);
        a.cubicTo(15.5, 15, 13, 16, 10, 16);
        p.setPen(pen(kBlue, 2.0));
        p.drawPath(a);
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        arrowHead(p, QPointF(3.5, 9.5), QPointF(-0.7, 0.7));
        p.restore();
    } else if (name == QLatin1String("cut")) {
        p.setPen(pen(kInk, 1.6));
        p.drawEllipse(QRectF(3, 12, 5, 5));
        p.drawEllipse(QRectF(12, 12, 5, 5));
        p.drawLine(QPointF(7, 12.5), QPointF(14, 2.5));
        p.drawLine(QPointF(13, 12.5), QPointF(6, 2.5));
    } else if (name == QLatin1String("copy")) {
        p.setBrush(QColor(50, 50, 56));
        p.drawRoundedRect(QRectF(7, 2.5, 10, 12), 1.5, 1.5);
        p.drawRoundedRect(QRectF(3, 6, 10, 12), 1.5, 1.5);
    } else if (name == QLatin1String("paste")) {
        p.setBrush(QColor(120, 90, 50));
        p.drawRoundedRect(QRectF(3.5, 3.5, 13, 14.5), 1.5, 1.5);
        p.setBrush(QColor(210, 210, 210));
        p.drawRoundedRect(QRectF(7, 2, 6, 3.5), 1, 1);
        p.setBrush(QColor(235, 235, 235));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(6, 7.5, 8, 8.5));
    } else if (name == QLatin1String("selectall")) {
        QPen dash = pen(kInk, 1.3);
        dash.setStyle(Qt::DashLine);
        p.setPen(dash);
        p.drawRect(QRectF(2.5, 3.5, 15, 13));
        p.setPen(pen(kBlue, 2.0));
        for (int y : {7, 10, 13})
            p.drawLine(QPointF(5, y), QPointF(15, y));
    } else if (name == QLatin1String("find") || name == QLatin1String("replace")) {
        p.setPen(pen(kInk, 2.0));
        p.drawEllipse(QRectF(3, 3, 9, 9));
        p.drawLine(QPointF(11, 11), QPointF(16.5, 16.5));
        if (name == QLatin1String("replace")) {
            p.setPen(pen(kYellow, 1.8));
            p.drawLine(QPointF(12, 4), QPointF(18, 4));
            p.drawLine(QPointF(16, 2), QPointF(18, 4));
        }
    } else if (name == QLatin1String("goto")) {
        p.setPen(pen(kInk, 1.4));
        for (int y : {4, 8, 12, 16})
            p.drawLine(QPointF(9, y), QPointF(17, y));
        p.setPen(pen(kBlue, 2.0));
        p.drawLine(QPointF(2.5, 12), QPointF(7, 12));
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        arrowHead(p, QPointF(8.5, 12), QPointF(1, 0));
    } else if (name.startsWith(QLatin1String("toolbar")) || name.startsWith(QLatin1String("panel-"))) {
        layoutGlyph(p, name);
    } else if (name == QLatin1String("tree")) {
        p.setPen(pen(kInk, 1.4));
        p.drawLine(QPointF(5, 4), QPointF(5, 16));
        p.drawLine(QPointF(5, 9), QPointF(10, 9));
        p.drawLine(QPointF(5, 15), QPointF(10, 15));
        p.setBrush(kBlue);
        p.drawRect(QRectF(2.5, 2, 5, 4));
        p.setBrush(kGreen);
        p.drawRect(QRectF(10, 7, 7, 4));
        p.drawRect(QRectF(10, 13, 7, 4));
    } else if (name == QLatin1String("folders")) {
        p.setPen(pen(kYellow, 1.3));
        p.setBrush(QColor(160, 120, 50));
        p.drawRect(QRectF(2.5, 3, 8, 6));
        p.drawRect(QRectF(8.5, 11, 9, 6));
        p.setPen(pen(kInk, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(5, 9), QPointF(5, 14));
        p.drawLine(QPointF(5, 14), QPointF(8.5, 14));
    } else if (name == QLatin1String("gear") || name == QLatin1String("editor-settings") ||
               name == QLatin1String("advanced")) {
        p.setPen(pen(kInk, 1.6));
        const QPointF c(10, 10);
        // Eight teeth, one every 45 degrees around the centre, each a stroke from radius 5.5 to 8.
        // The body circle of radius 5.5 drawn next meets their inner ends.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45.0);
            p.drawLine(QPointF(0, 5.5), QPointF(0, 8));
            p.restore();
        }
        p.setBrush(QColor(60, 60, 66));
        p.drawEllipse(c, 5.5, 5.5);
        // The hub colour is all that tells the three gear names apart: blue, yellow, or ink for
        // "gear".
        p.setBrush(name == QLatin1String("editor-settings") ? kBlue
                   : name == QLatin1String("advanced")      ? kYellow
                                                            : kInk);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, 2.2, 2.2);
    } else if (name == QLatin1String("help") || name == QLatin1String("about")) {
        p.setBrush(name == QLatin1String("help") ? kBlue : kGreen);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2, 2, 16, 16));
        QFont f;
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter,
                   name == QLatin1String("help") ? QStringLiteral("?") : QStringLiteral("i"));
    } else if (name == QLatin1String("contribute")) {
        QPainterPath h;
        h.moveTo(10, 17);
        h.cubicTo(2, 11, 2, 4, 6.5, 4);
        h.cubicTo(8.5, 4, 10, 6, 10, 7);
        h.cubicTo(10, 6, 11.5, 4, 13.5, 4);
        h.cubicTo(18, 4, 18, 11, 10, 17);
        p.setBrush(kRed);
        p.setPen(Qt::NoPen);
        p.drawPath(h);
    } else if (name == QLatin1String("project")) {
        p.setBrush(QColor(120, 90, 160));
        p.drawRoundedRect(QRectF(2.5, 6, 15, 11), 1.5, 1.5);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(7, 3, 6, 3), 1, 1);
    } else if (name == QLatin1String("texts")) {
        QFont f;
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kInk);
        p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("Aa"));
        p.setPen(pen(kBlue, 1.4));
        p.drawLine(QPointF(3, 17), QPointF(17, 17));
    } else if (name == QLatin1String("x")) {
        drawX(p, QRectF(6, 6, 8, 8), kInk);
    } else if (name == QLatin1String("reload")) {
        // A circular arrow.
        p.setPen(pen(kGreen, 1.8));
        p.setBrush(Qt::NoBrush);
        // QPainter angles are in sixteenths of a degree: the arc starts at 60 degrees and runs 280
        // degrees anticlockwise, leaving an 80-degree gap; the arrow head is drawn apart from it.
        p.drawArc(QRectF(4, 4, 12, 12), 60 * 16, 280 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        arrowHead(p, QPointF(14.2, 3.2), QPointF(0.8, 0.6));
    } else {
        // Unknown names give an empty QIcon; the painter on pm ends in its destructor.
        return {};
    }
    // Ends painting explicitly so the pixmap is complete before it is copied into the icon.
    p.end();
    return QIcon(pm);
}

QIcon BadgeIcon(const QString& text, const QColor& colour)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The plate leaves 1 unit at each side and 2.5 above and below, so it is centred in the
    // 20-unit canvas.
    p.drawRoundedRect(QRectF(1, 2.5, 18, 15), 3, 3);
    QFont f;
    f.setBold(true);
    // Longer texts get smaller fonts to fit the 18-unit plate: "D" gets 10 pixels, "SRC" and "..."
    // get 8, and four or more characters get 7. size counts UTF-16 code units.
    f.setPixelSize(text.size() <= 2 ? 10 : text.size() == 3 ? 8 : 7);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 2.5, 20, 15), Qt::AlignCenter, text);
    p.end();
    return QIcon(pm);
}

QIcon FlagIcon(int language)
{
    const int w = 22;
    const int h = 15;
    QPixmap pm = canvas(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a unit so the 1-unit border drawn last stays inside the 22-by-15 canvas.
    const QRectF r(0.5, 0.5, w - 1, h - 1);
    // Splits r into n equal bands in the given order, top to bottom or left to right. Each band is
    // 0.2 longer than its share so antialiased edges overlap with no seam. For the French flag r
    // is 21 wide, so the bands start at 0.5, 7.5 and 14.5.
    auto stripes = [&](std::initializer_list<QColor> colours, bool vertical) {
        const int n = int(colours.size());
        int i = 0;
        for (const QColor& c : colours) {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            if (vertical)
                p.drawRect(QRectF(r.left() + r.width() * i / n, r.top(), r.width() / n + 0.2, r.height()));
            else
                p.drawRect(QRectF(r.left(), r.top() + r.height() * i / n, r.width(), r.height() / n + 0.2));
            ++i;
        }
    };
    const QColor white(245, 245, 245);
    switch (language) {
    case 1:  // German
        stripes({QColor(20, 20, 20), QColor(210, 0, 0), QColor(255, 204, 0)}, false);
        break;
    case 2: {  // Czech
        stripes({white, QColor(215, 20, 26)}, false);
        // Drawn with no outline, because stripes left the pen as NoPen; the triangle reaches from
        // the left edge to the middle of the flag.
        QPolygonF tri;
        tri << r.topLeft() << QPointF(r.left() + r.width() * 0.5, r.center().y()) << r.bottomLeft();
        p.setBrush(QColor(17, 69, 126));
        p.drawPolygon(tri);
        break;
    }
    case 3: {  // Slovak
        stripes({white, QColor(11, 78, 162), QColor(238, 28, 37)}, false);
        p.setBrush(QColor(238, 28, 37));
        p.setPen(QPen(white, 1.0));
        p.drawRoundedRect(QRectF(4, 3, 6, 8.5), 2, 2);
        break;
    }
    case 4:  // Russian
        stripes({white, QColor(0, 57, 166), QColor(213, 43, 30)}, false);
        break;
    case 5:  // Polish
        stripes({white, QColor(220, 20, 60)}, false);
        break;
    case 6:  // French
        stripes({QColor(0, 35, 149), white, QColor(237, 41, 57)}, true);
        break;
    // Any index not listed above, 0 included, gets this flag.
    default: {  // English
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(1, 33, 105));
        p.drawRect(r);
        // White diagonals 3 wide with red 1.2-wide lines over them, then a white cross 5 wide
        // under a red cross 3 wide, all centred on r.
        p.setPen(QPen(white, 3.0));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        p.setPen(QPen(QColor(200, 16, 46), 1.2));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRect(QRectF(r.center().x() - 2.5, r.top(), 5, r.height()));
        p.drawRect(QRectF(r.left(), r.center().y() - 2.5, r.width(), 5));
        p.setBrush(QColor(200, 16, 46));
        p.drawRect(QRectF(r.center().x() - 1.5, r.top(), 3, r.height()));
        p.drawRect(QRectF(r.left(), r.center().y() - 1.5, r.width(), 3));
        break;
    }
    }
    // Every flag ends with the same half-transparent black border of 1 unit.
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.end();
    return QIcon(pm);
}

QIcon TreeImage(int index)
{
    // The folder reuses the "open" glyph; every other listed index is a badge.
    switch (index) {
    case 5: return FrameIcon(QStringLiteral("open"));
    case 6: return BadgeIcon(QStringLiteral("D"), QColor(62, 112, 178));
    case 7: return BadgeIcon(QStringLiteral("SRC"), QColor(56, 130, 86));
    case 8: return BadgeIcon(QStringLiteral("INI"), QColor(150, 110, 40));
    case 9: return BadgeIcon(QStringLiteral("..."), QColor(110, 110, 120));
    case 16: return BadgeIcon(QStringLiteral("BMP"), QColor(60, 120, 170));
    case 17: return BadgeIcon(QStringLiteral("JPG"), QColor(170, 110, 50));
    case 18: return BadgeIcon(QStringLiteral("PNG"), QColor(70, 140, 80));
    case 19: return BadgeIcon(QStringLiteral("TEX"), QColor(150, 70, 150));
    case 20: return BadgeIcon(QStringLiteral("TGA"), QColor(170, 70, 70));
    default: return QIcon();
    }
}
