#pragma once
// The steps the atomic writes (file_io.cpp) and the undo of stopped batches
// (stopped_batches.cpp) share: the system's calls on files and folders, as the writes make
// them (with the test hook of file_io.h), and the files of the record folder. For the platform
// layer's own use.

#include "platform/file_io.h"
#include "platform/stopped_batches.h"

#include <QSet>

#include <atomic>
#include <optional>
#include <system_error>

namespace vx::writing {

// --- file_io.cpp ---

// The test hook's answer for `step` (none while a record is written as a whole).
std::error_code injectedFault(AtomicWriteStep step, qint64 written);
// The system's reason, in words.
QString reasonOf(const std::error_code& ec);
QString fileNameOf(const QString& path);
// The path up to its last '/' ("/" when that is empty, "." when there is none).
QString folderOf(const QString& path);
// `count` random small letters or digits.
QString randomLetters(int count);
// A fresh name beside `target` to keep the file there under: "<file name>.vxkept-XXXXXX".
QString keptNameFor(const QString& target);

bool existsAt(const QString& path);
std::error_code removeFile(const QString& path);
// Renames `from` over `to` (no test hook: it undoes what a batch did).
std::error_code renameBack(const QString& from, const QString& to);
// Brings the names in `folder` to the disk.
std::error_code syncFolder(const QString& folder);
// The same for each of `folders` that is there; the first failure.
std::error_code syncFolders(const QSet<QString>& folders);
// The size and modification time of what is at `path` itself (a link is not followed); an
// unknown stamp when there is nothing or a folder.
BatchRecord::Stamp stampOf(const QString& path);
// Removes the folders made for a batch, the last made first; only empty ones go.
void removeMadeFolders(const QStringList& folders);
// Those of `folders` that are there.
QStringList stillThere(const QStringList& folders);

// Writes `bytes` to `path` as a save is written, without asking the test hook about its
// steps; empty once it is there with its name on the disk, else the reason.
QString writeUnhooked(const QString& path, const QByteArray& bytes);

// Deletes the stale copies of saves beside each of `targets`; returns the paths it deleted.
QStringList removeStaleCopiesOf(const QStringList& targets);
// Deletes the stale copies of saves in `folder` and below it (with `recursive`), adding their
// paths to `removed`; true when the walk went through whole and every one found went. `stop`,
// when set, ends the walk at the next entry.
bool removeStaleCopiesIn(const QString& folder, bool recursive, const std::atomic<bool>* stop, QStringList& removed);

// --- stopped_batches.cpp ---

// The file names of the kept files that the records in the record folder name; none (so
// nothing may be removed) when a record cannot be read.
std::optional<QSet<QString>> keptNamesInRecords();
// The order of a batch that begins to write or to put its files in place now.
qint64 nextRecordOrder();
// Writes the record to `path` (a new name in the record folder when empty); empty on
// success, else the reason.
QString writeRecord(const BatchRecord& r, QString& path);
// Removes the record at `path`, and with it the name from the disk; empty on success.
QString removeRecord(const QString& path, qint64 files);
// Writes a note naming `folder` to `path` (a new name in the record folder when empty);
// empty on success, else the reason (and `path` is then empty).
QString writeCopiesNote(const QString& folder, QString& path);

}  // namespace vx::writing
