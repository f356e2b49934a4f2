#pragma once
// The letter conversion a text tool window offers on its own text pane.

#include <functional>

class TCodeEditor;

// Converts the whole text of Pane through the letter-conversion tool (Direction true: "C->P",
// false: "P->C"); true when the conversion succeeded. The main window, which owns the tool,
// hands it to the text tool windows.
using TLetterConversion = std::function<bool(TCodeEditor* Pane, bool Direction)>;
