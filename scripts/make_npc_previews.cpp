// Draws the placeholder preview pictures of the NPC pickers into a program folder:
// gfx/objects/armor/<MA|FE>/<n>.jpg, gfx/objects/faces/<MA|FE>/<B|L|N|P>/<n>.jpg,
// gfx/objects/headmeshes/<MA|FE>/<n>.jpg and each folder's -1.jpg fallback. Every picture is
// a neutral sketch labelled with its identifier, taken from the program's own tables, so the
// pictures always match the lists. Run at build time: make_npc_previews <program folder>.

#include "generators/npc/npc_looks.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Width and height in pixels of every picture; the figure coordinates in drawFigure and the label
// box in draw are laid out for 160.
constexpr int Size = 160;

// Armor and Head get one fixed tint whatever the skin. Only Face uses the skin: indices 0 to 3
// pick one of four tones, and any other value, such as the -1 main passes for the face fallback,
// gets a neutral gray.
QColor tintOf(vx::Preview kind, int skin)
{
    switch (kind) {
    case vx::Preview::Armor: return QColor(0x4a, 0x3d, 0x2a);
    case vx::Preview::Head: return QColor(0x2e, 0x3a, 0x48);
    case vx::Preview::Face: break;
    }
    static const QColor skins[] = {QColor(0x3b, 0x2a, 0x22), QColor(0x4a, 0x3a, 0x2c), QColor(0x4c, 0x40, 0x36),
                                   QColor(0x55, 0x4a, 0x42)};
    return skin >= 0 && skin < 4 ? skins[skin] : QColor(0x3a, 0x3a, 0x3a);
}

void drawFigure(QPainter& p, vx::Preview kind, bool fallback)
{
    // A half-transparent white outline and a faint fill, so the figure shows over any tint.
    p.setPen(QPen(QColor(255, 255, 255, 150), 2.5));
    p.setBrush(QColor(255, 255, 255, 28));
    if (fallback) {
        QFont f = p.font();
        f.setPixelSize(56);
        f.setBold(true);
        p.setFont(f);
        // The question mark fills y 14 to 98, which leaves the label area below 106 free.
        p.drawText(QRect(0, 14, Size, 84), Qt::AlignCenter, QStringLiteral("?"));
        return;
    }
    if (kind == vx::Preview::Armor) {
        QPainterPath torso;
        // The path is mirrored around x 80 (52 and 108, 66 and 94, 38 and 122, 56 and 104):
        // shoulders, two short sleeves and a body down to y 98.
        torso.moveTo(52, 30);
        torso.lineTo(66, 24);
        torso.quadTo(80, 36, 94, 24);
        torso.lineTo(108, 30);
        torso.lineTo(122, 56);
        torso.lineTo(108, 62);
        torso.lineTo(104, 50);
        torso.lineTo(104, 98);
        torso.lineTo(56, 98);
        torso.lineTo(56, 50);
        torso.lineTo(52, 62);
        torso.lineTo(38, 56);
        torso.closeSubpath();
        p.drawPath(torso);
        p.drawLine(56, 74, 104, 74);
        return;
    }
    // A head: an oval, with eyes and mouth for a face texture.
    p.drawEllipse(QRectF(54, 18, 52, 68));
    if (kind == vx::Preview::Face) {
        p.setBrush(QColor(255, 255, 255, 150));
        // The eyes sit 10 px either side of x 80, the middle of the oval (54 + 52 / 2).
        p.drawEllipse(QPointF(70, 46), 3, 3);
        p.drawEllipse(QPointF(90, 46), 3, 3);
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at 200° and spans 140°, so it
        // curves along the bottom of its box.
        p.drawArc(QRectF(68, 56, 24, 14), 200 * 16, 140 * 16);
    } else {
        // A head mesh has no face, only a short line from the bottom of the oval (y 86) down to
        // 100.
        p.drawLine(80, 86, 80, 100);
    }
}

// Returns whether the picture was saved. Painting goes in this order: gradient, figure, label,
// border; the painter is then ended before the image is saved.
bool draw(const QString& path, vx::Preview kind, int skin, const QString& label, bool fallback)
{
    QImage img(Size, Size, QImage::Format_RGB32);
    const QColor tint = tintOf(kind, skin);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, Size);
    g.setColorAt(0, tint.lighter(135));
    g.setColorAt(1, tint.darker(170));
    p.fillRect(img.rect(), g);
    drawFigure(p, kind, fallback);

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(QColor(0xe8, 0xe8, 0xe8));
    QString text = label;
    text.replace(QLatin1Char('_'), QStringLiteral("_\u200B"));  // lets long names wrap at "_"
    // The label box runs from y 106 to 156, with 6 px margins on both sides.
    p.drawText(QRect(6, 106, Size - 12, Size - 110), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    p.setPen(QColor(255, 255, 255, 60));
    // The rectangle is shrunk by one pixel so that its right and bottom edges still fall inside
    // the 160 by 160 image.
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    p.end();

    // The result of mkpath is not checked; a folder that cannot be made shows up as a failed save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return img.save(path, "JPG", 82);
}

}  // namespace

int main(int argc, char** argv)
{
    // Drawing text with fonts needs the application object to exist first.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_npc_previews <program folder>\n");
        return 2;
    }
    QString root = QString::fromLocal8Bit(argv[1]);
    // Each relative picture path is appended directly to root, so root has to end in '/'.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');

    int written = 0;
    bool ok = true;
    const auto put = [&](const QString& rel, vx::Preview kind, int skin, const QString& label, bool fallback) {
        // Because draw comes first in the expression, every picture is still drawn after an
        // earlier failure; written counts attempts, not successful saves.
        ok = draw(root + rel, kind, skin, label, fallback) && ok;
        ++written;
    };
    for (const bool male : {true, false}) {
        const QString none = QStringLiteral("no picture");
        const QStringList& armors = vx::Armors(male);
        for (int i = 0; i < armors.size(); ++i)
            put(vx::PreviewPicture(vx::Preview::Armor, male, 0, i), vx::Preview::Armor, 0, armors.at(i), false);
        put(vx::PreviewFallback(vx::Preview::Armor, male), vx::Preview::Armor, 0, none, true);

        const QStringList& heads = vx::HeadsForPicker(male);
        for (int i = 0; i < heads.size(); ++i)
            put(vx::PreviewPicture(vx::Preview::Head, male, 0, i), vx::Preview::Head, 0, heads.at(i), false);
        put(vx::PreviewFallback(vx::Preview::Head, male), vx::Preview::Head, 0, none, true);

        for (int skin = vx::FaceB; skin <= vx::FaceP; ++skin) {
            const QStringList& faces = vx::Faces(male, skin);
            for (int i = 0; i < faces.size(); ++i)
                put(vx::PreviewPicture(vx::Preview::Face, male, skin, i), vx::Preview::Face, skin, faces.at(i), false);
        }
        // A skin of -1 gives the face fallback the gray tint from tintOf.
        put(vx::PreviewFallback(vx::Preview::Face, male), vx::Preview::Face, -1, none, true);
    }
    // Exit code 1 means at least one picture failed to save; 2 means the folder argument was
    // missing.
    if (!ok) {
        std::fprintf(stderr, "make_npc_previews: could not write every picture below %s\n", argv[1]);
        return 1;
    }
    std::printf("make_npc_previews: %d pictures\n", written);
    return 0;
}
