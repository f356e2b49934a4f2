/*
 * A small Qt window around the shared letter converter: a plain-text box whose whole content the
 * two buttons convert, one direction each, with a placeholder and tooltips that SetTexts fills
 * from language lines. The constructor builds the widgets, calls SetTexts, then lays them out and
 * connects the buttons. Convert reads the box, converts it with QuintrelConvertTo and writes back
 * only a changed text. ApplyQuintrelLook sets an application-wide style and dark palette and does
 * not depend on the window.
 */
#include "texttools/quintrel/quintrel_window.h"

#include "app/language_file.h"
#include "app/pseudo_czech.h"
#include "texttools/quintrel_tool.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QTextCursor>
#include <QVBoxLayout>

TQuintrelWindow::TQuintrelWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QuintrelWindow"));
    setWindowTitle(QStringLiteral("Quintrel %1.%2").arg(vx::quintrel::VersionMajor).arg(vx::quintrel::VersionMinor));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    Button1 = new QPushButton(QStringLiteral("C->P"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("P->C"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Comes after Memo1 and both buttons exist, since it sets their texts; an empty list leaves
    // every text in English until the caller passes language lines.
    SetTexts({});
    auto* hint = new QLabel(QStringLiteral("\u011B \u0148 \u0159 \u0165 \u010F  \u21C4  \u0119 \u0155 \u00E2 \u0103 \u00EB"), this);
    hint->setObjectName(QStringLiteral("Label1"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(hint);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Memo1, 1);
    all->addLayout(buttons);
    // The starting size, which main reads to centre the window on the screen.
    resize(560, 380);

    // Button1 converts Czech to the game form, Button2 converts back.
    connect(Button1, &QPushButton::clicked, this, [this] { Convert(true); });
    connect(Button2, &QPushButton::clicked, this, [this] { Convert(false); });
}

void TQuintrelWindow::SetTexts(const QStringList& lines)
{
    const auto line = [&lines](int n, const QString& english) { return vx::lineOrEnglish(lines, n, english); };
    Memo1->setPlaceholderText(line(1293, QStringLiteral("Type or paste a text here.")));
    Button1->setToolTip(
        line(1294, QStringLiteral("Czech letters to the letters of the game fonts (\u011B \u2192 \u0119 ...)")));
    Button2->setToolTip(
        line(1295, QStringLiteral("The letters of the game fonts back to Czech letters (\u0119 \u2192 \u011B ...)")));
}

void TQuintrelWindow::Convert(bool ToPseudo)
{
    const QString text = Memo1->toPlainText();
    const QString converted = vx::QuintrelConvertTo(text, ToPseudo);
    // An unchanged text is not written back, so no empty undo step appears.
    if (converted == text)
        return;
    QTextCursor c(Memo1->document());
    // Selecting the whole document and inserting inside one edit block makes the replacement a
    // single undo step.
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(converted);
    c.endEditBlock();
}

void ApplyQuintrelLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor window(0x2b, 0x2d, 0x31), base(0x1e, 0x1f, 0x22), text(0xdc, 0xdf, 0xe4);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x3a, 0x3d, 0x42));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xd6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x8a, 0x8f, 0x98));
    // The single-colour setColor calls set every colour group, so the disabled greys have to come
    // last to override them.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    QApplication::setPalette(p);
}
