#pragma once
// Files of a test's own program folder.

#include <QByteArray>
#include <QMap>
#include <QString>

// Writes `bytes` to `path`, making its folders; false when it could not.
bool writeTestFile(const QString& path, const QByteArray& bytes);

// The bytes of a file; "<missing>" when it cannot be read.
QByteArray readTestFile(const QString& path);

// Every file (path relative to `root` -> its bytes) and every folder ("path/" -> empty) below
// `root`: a whole tree to compare before and after.
QMap<QString, QByteArray> folderTree(const QString& root);

// data/lng_eng.dat below `programFolder` with "L0", "L1", ... as its 1300 lines, so that
// every text shows its line number.
bool writeNumberedLanguageFile(const QString& programFolder);
