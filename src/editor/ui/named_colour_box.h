#pragma once
// A colour box of the settings' colour texts (the TEX Converter has a plain RGB one): the
// standard colours, the system colours and a custom colour, each with a swatch; the last
// entry, "Custom ...", opens the colour picker.

#include "app/colour_text.h"

#include <QComboBox>

class TNamedColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TNamedColorBox(const QString& name, QWidget* parent = nullptr);

    vx::TColor Selected() const { return selected_; }
    // Shows the colour (a colour without a name as the custom entry) and signals the change.
    void SetSelected(vx::TColor colour);
    // The caption of the entry that opens the colour picker, in the interface language: for
    // every box shown now and every box made later.
    static void SetPickerText(const QString& text);

Q_SIGNALS:
    // The colour was set, by the user or by SetSelected.
    void Changed();

private:
    void onActivated(int index);
    int indexOfColour(vx::TColor colour) const;
    static QIcon swatch(vx::TColor colour);

    vx::TColor selected_ = 0;
    int customIndex_ = -1;  // the entry of a colour without a name, -1 while there is none
};
