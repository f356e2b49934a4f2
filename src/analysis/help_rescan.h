#pragma once
// The help-list rescan: reads every script file below a folder and collects the declarations
// (const, var, func, instance, prototype, class) into a new help list. Files are read through
// the shared text layer and scanned with the shared four-state scanner, so comments and
// strings are told apart as the checks tell them apart.

#include "analysis/help_list.h"
#include "analysis/syntax_check.h"

#include <QStringList>

#include <array>
#include <functional>

namespace vx {

// Kinds in the order of the summary: const, var, func, instance, prototype, class.
constexpr int HelpKindCount = 6;
// The kind of an item's keyword (letter case ignored), -1 for any other word.
int HelpKindOf(QStringView keyword);

// A field as the list keeps it: every control character becomes a space and runs of spaces
// become one space.
QString CheckString(QStringView What);
// The same; a text that needs no change is given back as it is, without a copy.
QString CheckString(const QString& What);

// Appends the declarations of one script text (any line-break form) to `into`, in text order.
// A declaration inside a parameter list that was read as the tail of a function is not taken
// separately; declarations inside bodies are. `counts`, when given, counts them by kind.
void ScanHelpDeclarations(QStringView Text, const QString& FileName, const QString& FilePath, THelpList& into,
                          std::array<int, HelpKindCount>* counts = nullptr);

struct HelpRescanResult {
    THelpList List;                     // keys built
    int Files = 0;                      // script files found
    QStringList Unreadable;             // of them, the ones that could not be read (skipped)
    std::array<int, HelpKindCount> Counts{};
};

// Called before each file is read: n counts from 1.
using HelpRescanProgress = std::function<void(int n, int total, const QString& path)>;

// The script files below `Folder`: extension .d in any letter case, subfolders depth first in
// name order, names beginning with "." skipped.
QStringList HelpRescanFiles(const QString& Folder);

// The whole rescan. Files that are not valid UTF-8 are read in `AnsiCodePage`.
HelpRescanResult RescanHelpList(const QString& Folder, const QByteArray& AnsiCodePage,
                                const HelpRescanProgress& Progress = {});

// The summary line of the progress panel.
QString HelpRescanSummary(const HelpRescanResult& Result, int Minutes, int Seconds, const LangFn& Lang);

// Language line of the summary's count of unreadable files.
constexpr int LineUnreadableFiles = 980;

}  // namespace vx
