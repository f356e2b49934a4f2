/*
 * Fills a combo box with the named colours, then the system colours, then a picker entry, each
 * colour item carrying a swatch icon and its value as item data. SetSelected finds a colour among
 * those items. When none matches, it reuses a custom entry at index 0, or inserts one. The picker
 * entry is known by a flag under kPickerRole rather than by its caption, so SetPickerText can
 * rename it in every live box. User choices reach SetSelected through onActivated, so a pick by
 * the user and a call from code both emit Changed.
 */
#include "editor/ui/named_colour_box.h"

#include "app/ui/dialog_service.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kPickerRole = Qt::UserRole + 1;  // marks the entry that opens the picker

QString& pickerText()
{
    static QString text = QStringLiteral("Custom ...");
    return text;
}

}  // namespace

void TNamedColorBox::SetPickerText(const QString& text)
{
    if (text.isEmpty())
        return;
    // Kept so that boxes built later take the new caption; boxes already alive are found among all
    // application widgets.
    pickerText() = text;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<TNamedColorBox*>(w)) {
            for (int i = 0; i < box->count(); ++i)
                if (box->itemData(i, kPickerRole).toBool())
                    box->setItemText(i, text);
        }
    }
}

TNamedColorBox::TNamedColorBox(const QString& name, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
    setIconSize(QSize(22, 12));
    setMaxVisibleItems(20);
    for (const QString& n : vx::ColorNames()) {
        const vx::TColor c = vx::StringToColor(n).value_or(0);
        // A name whose colour converts back to another name is an alias; skipping it leaves one
        // item per colour, so indexOfColour meets a single match.
        if (c == vx::clNone || c == vx::clDefault || vx::ColorToString(c) != n)
            continue;  // no special values, and each colour under its written name only
        addItem(swatch(c), n, QVariant::fromValue(uint(c)));
    }
    insertSeparator(count());
    for (const QString& n : vx::SystemColorNames()) {
        const vx::TColor c = vx::StringToColor(n).value_or(0);
        addItem(swatch(c), n, QVariant::fromValue(uint(c)));
    }
    insertSeparator(count());
    addItem(pickerText());
    setItemData(count() - 1, true, kPickerRole);
    connect(this, &QComboBox::activated, this, &TNamedColorBox::onActivated);
    // The box starts with colour 0 selected; if no item holds colour 0, the custom entry is made
    // for it.
    SetSelected(0);
}

QIcon TNamedColorBox::swatch(vx::TColor colour)
{
    QPixmap p(22, 12);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QColor(120, 120, 120));
    painter.setBrush(vx::toQColor(colour));
    painter.drawRect(0, 0, 21, 11);
    return QIcon(p);
}

int TNamedColorBox::indexOfColour(vx::TColor colour) const
{
    for (int i = 0; i < count(); ++i) {
        // The custom entry is passed over so that a colour with a named item is matched to that
        // item; separators have no data and fail the validity test below.
        if (i == customIndex_ || itemData(i, kPickerRole).toBool())
            continue;
        const QVariant d = itemData(i);
        if (d.isValid() && d.toUInt() == colour)
            return i;
    }
    return -1;
}

void TNamedColorBox::SetSelected(vx::TColor colour)
{
    selected_ = colour;
    int i = indexOfColour(colour);
    if (i < 0) {
        if (customIndex_ < 0) {
            // The new entry shifts every other item down by one, while customIndex_ stays 0 for
            // later calls.
            insertItem(0, QString());
            customIndex_ = 0;
        }
        setItemText(customIndex_, vx::ColorToString(colour));
        setItemIcon(customIndex_, swatch(colour));
        setItemData(customIndex_, QVariant::fromValue(uint(colour)));
        i = customIndex_;
    }
    setCurrentIndex(i);
    Q_EMIT Changed();
}

void TNamedColorBox::onActivated(int index)
{
    if (itemData(index, kPickerRole).toBool()) {
        const QColor picked = DialogService::instance().pickColour(this, vx::toQColor(selected_));
        // A cancelled picker gives an invalid colour; reselecting selected_ moves the shown index
        // back off the picker entry and still emits Changed.
        SetSelected(picked.isValid() ? vx::fromQColor(picked) : selected_);
        return;
    }
    const QVariant d = itemData(index);
    if (d.isValid())
        SetSelected(vx::TColor(d.toUInt()));
}
