#pragma once
// The encoding conversion of a text list in a text tool window (the Text Ex-Importer's list,
// the OU Im/Exporter's texts).

#include <QString>

#include <optional>

namespace vx {

// Converts `text` as the editor converts a text without a file (Encoding: the code of the
// encoding list; ToUtf8: the direction); nothing when the code is unknown. Away from UTF-8 the
// result shows the converted bytes as the system's ANSI code page reads them: what the game
// reads once the texts are written in that code page. The list keeps its lines and line ends.
std::optional<QString> convertListEncoding(const QString& text, int encoding, bool toUtf8);

}  // namespace vx
