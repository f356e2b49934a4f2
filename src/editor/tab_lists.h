#pragma once
// The two small lists kept around the editor tabs: the tabs of the last run
// (data/tbs_dat.dat: one full path per line in page order, then the active page index)
// and the files closed most recently (data/rpn_dat.dat: one full path per line, newest
// first, at most ten). Both are UTF-8 text with CR LF line ends, written atomically.
//
// Below the path of a tab whose file the user opened as text after the question before
// opening (a binary, a very large file, a very long line), the tab list keeps a line with the
// stamp of the file's bytes: "?opened as text <size> <hash in hex>". It is no path, so a
// reader that knows no such lines passes over it.

#include "editor/file_text.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

inline const QString FileNameLastTabs = QStringLiteral("tbs_dat.dat");
inline const QString FileNameReopens = QStringLiteral("rpn_dat.dat");
constexpr int ReopenCapacity = 10;

// The lines of a list file; a missing line break after the last line is accepted.
QStringList listFileLines(const QString& text);
// The bytes of a list file: UTF-8, CR LF after every line.
QByteArray encodeListFile(const QStringList& lines);

// Whether a path can stand in a list: an absolute path without a line break. Paths that
// cannot are left out when a list is written (their tab is not restored) and lines that are
// not such paths are ignored when a list is read.
bool isListablePath(const QString& path);

struct TabListFile {
    QStringList listed;  // the absolute paths, in page order, whether or not they still exist
    int active = 0;      // the active page index as written; 0 when the last line is not a number
    int lineCount = 0;   // the lines of paths and the index line
    // The files opened as text after the question, with the stamps of their bytes then.
    QHash<QString, DiskStamp> openedAsText;
};

// Paths that cannot be listed are left out; the index then counts the written paths (the one
// before the active tab when that tab itself is left out). `openedAsText`: the stamps of the
// files among them opened as text after the question (known stamps only).
QByteArray encodeTabList(const QStringList& paths, int activeIndex, const QHash<QString, DiskStamp>& openedAsText = {});
TabListFile parseTabList(const QString& text);

// The page to activate after restoring: the page of the file that was active, or when that
// file was not reopened, the page of the nearest file listed before it, else page 0.
// `openedPaths` are the paths of the open pages in page order.
int restoredActivePage(const TabListFile& list, const QStringList& openedPaths);

QByteArray encodeReopenList(const QStringList& paths);
// The first ten lines that are listable paths.
QStringList parseReopenList(const QString& text);

// `path` on top; the oldest entry falls off when all ten were in use. An equal entry further
// down stays, so a file closed twice stands in the list twice.
QStringList reopenAdded(QStringList list, const QString& path);
// The list without entry `index` (nothing changes for an index outside the list).
QStringList reopenTaken(QStringList list, int index);

// Reads a list file as text; nothing when it does not exist or cannot be read.
std::optional<QString> readListFile(const QString& path, const QByteArray& ansiCodePage);
// Writes atomically; an empty string on success, else a short reason.
QString writeListFile(const QString& path, const QByteArray& bytes);
// Deletes a list file if it exists; false when it exists and could not be deleted.
bool removeListFile(const QString& path);

}  // namespace vx
