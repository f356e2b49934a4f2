#pragma once
// A label that shows a caption and then a path: the path whole where the label has room for
// it, else shortened in its middle behind an ellipsis, fitted again whenever the label's
// width changes. The label takes the width its layout gives it.

#include <QString>

#include <functional>

class QLabel;

// Makes `label` fit its path and returns the text to show in it now (for ShowInfo, which
// writes it again after a language switch). A text written into the label by other means
// ends the fitting.
std::function<QString()> FittedPathText(QLabel* label, std::function<QString()> caption, const QString& path);
