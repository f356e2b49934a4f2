#pragma once
// Files of a test's own program folder.

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path`, making its folders; false when it could not.
bool writeTestFile(const QString& path, const QByteArray& bytes);

// data/lng_eng.dat below `programFolder` with "L0", "L1", ... as its 1300 lines, so that
// every text shows its line number.
bool writeNumberedLanguageFile(const QString& programFolder);
