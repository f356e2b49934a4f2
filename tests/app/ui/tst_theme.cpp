/*
 * Checks that check-box and radio-button indicators stand out from the dark panel behind them in
 * every preset colour scheme. The dark theme is applied once, the fixture opens the main window
 * for each test, and three tool windows are shown beside it. For each scheme the test sets the
 * colours and repaints the lists. For four buttons it then grabs the pixels over each button and
 * requires a contrast of at least 3:1: for the frame when unticked, and for the box and the tick
 * or dot when ticked.
 */
#include "app/colour_text.h"
#include "app/ui/globals.h"
#include "app/ui/main_window.h"
#include "app/ui/theme.h"
#include "editor/colour_scheme.h"
#include "editor/ui/search_replace_window.h"
#include "gamefiles/ui/tex_converter_window.h"
#include "generators/npc/ui/section_note_window.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>

// Check boxes and radio buttons on the program's dark panels: an unticked box or an unchosen
// circle shows its frame, a ticked box its tick and a chosen circle its dot, in every colour
// scheme of the editors.
class ThemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ApplyDarkTheme(*qApp); }
    void init() { fx.setUp(1300); }
    void cleanup() { fx.tearDown(); }
    void indicatorsStandOutInBothStates();

private:
    MainWindowFixture fx;
};

namespace {

double luminance(const QColor& c)
{
    // Linearises an sRGB channel: values up to 0.03928 scale linearly, higher ones follow a 2.4
    // power, so 0.5 becomes about 0.214.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The ratio runs from 1 for equal colours up to 21 for white on black, since (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The box as the window shows it (with the panel behind it), and where its indicator lies.
QImage shot(QAbstractButton* box, QRect* indicator)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const bool radio = qobject_cast<QRadioButton*>(box);
    *indicator = box->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                              &option, box);
    QWidget* window = box->window();
    // Grabbing from the top-level window paints in the panel behind the box; mapTo gives the box's
    // top-left corner in window coordinates.
    return window->grab(QRect(box->mapTo(window, QPoint()), box->size())).toImage();
}

// The strongest contrast between `against` and any pixel of `area`.
double strongest(const QImage& image, const QRect& area, const QColor& against)
{
    // Starting at 1.0 means an area wholly off the image reports no contrast, so it fails the 3.0
    // checks.
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y))
                best = qMax(best, contrast(image.pixelColor(x, y), against));
    return best;
}

}  // namespace

void ThemeTest::indicatorsStandOutInBothStates()
{
    fx.form->resize(1280, 800);
    fx.form->show();
    TForm10 search;
    TForm4 note;
    TForm29 tex;
    search.show();
    note.show();
    tex.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tex));
    auto* music = fx.form->findChild<QCheckBox*>(QStringLiteral("CheckBox28"));
    auto* matchCase = search.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    auto* make = note.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    auto* showOnly = tex.findChild<QRadioButton*>(QStringLiteral("RadioButton1"));
    QVERIFY(music && matchCase && make && showOnly);
    QVERIFY(music->isVisible() && showOnly->isVisible());

    // A preset with no scheme leaves the colours of the previous preset in place, and its buttons
    // are still checked.
    for (int preset = 0; preset <= 8; ++preset) {
        if (const std::optional<vx::ColourScheme> scheme = vx::presetScheme(preset)) {
            Settings.ColorBackground = scheme->background;
            Settings.ColorText = scheme->text;
            fx.form->SetSynsColors();
            fx.form->SetTreesColors();
        }
        for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{music, matchCase, make, showOnly}) {
            const QString where = QStringLiteral("preset %1, %2.%3").arg(preset).arg(box->window()->objectName(),
                                                                                   box->objectName());
            QRect ind;
            box->setChecked(false);
            QImage image = shot(box, &ind);
            // The panel right of the box, before any caption.
            const QColor panel = image.pixelColor(qMin(image.width() - 1, ind.right() + 2), ind.top() + 1);
            // A strip three pixels wide on the indicator's left edge, covering its middle third; a
            // 15-pixel indicator gives rows top+5 to top+9.
            const QRect frame(ind.left(), ind.top() + ind.height() / 3, 3, ind.height() / 3);
            const double unticked = strongest(image, frame, panel);
            QVERIFY2(unticked >= 3.0, qPrintable(where + QStringLiteral(": unticked frame %1").arg(unticked)));

            box->setChecked(true);
            image = shot(box, &ind);
            const int side = qMin(ind.width(), ind.height());
            // Sampled a fifth of the side in from the top-left corner, which is 3 pixels for a
            // side of 15.
            const QColor fill = image.pixelColor(ind.left() + side / 5, ind.top() + side / 5);
            // The ticked box counts as seen if either its fill or its frame stands out from the
            // panel.
            const double boxSeen = qMax(contrast(fill, panel), strongest(image, frame, panel));
            QVERIFY2(boxSeen >= 3.0, qPrintable(where + QStringLiteral(": ticked box %1").arg(boxSeen)));
            // Drops a quarter of the side on each edge, so a 16-pixel side leaves the middle 8×8;
            // the tick is measured against the fill, not the panel.
            const QRect inner = ind.adjusted(side / 4, side / 4, -side / 4, -side / 4);
            const double tick = strongest(image, inner, fill);
            QVERIFY2(tick >= 3.0, qPrintable(where + QStringLiteral(": tick or dot %1").arg(tick)));
        }
    }
}

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
