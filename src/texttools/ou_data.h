#pragma once
// The data the output-unit tools share: the dialogue lines (output units) found in a mod's
// scripts, the speech files found for them, and the problems the last run reported.
//
// An output unit is one call of AI_Output (speaker, listener, "NAME"); //TEXT in a script:
// NAME keys its entry in OU.BIN and OU.CSL and names its speech file (NAME.WAV), TEXT is
// the subtitle. Texts inside the program are Unicode; the files hold them in the game's
// single-byte code page (ou_files.h).

#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

struct TOUDataItem {
    QString Name;      // as written between the quotes
    QString NameUp;    // Name with a-z in upper case: the key of every name comparison
    QString Text;      // everything after "//" up to the line end, untrimmed
    QString FileName;  // full path of the script
    qint32 Line = 0;   // 1-based line of the word AI_Output (or of the voice-set string)
    bool operator==(const TOUDataItem&) const = default;
};

struct TOUData {
    QList<TOUDataItem> Data;
};

// One reported problem of the same-name search or the dubbing check.
struct TProblemItem {
    QString Name;
    QString FileName1;
    QString FileName2;
    qint32 Line = 0;  // the problem's 1-based line in the problem list
};
using TProblems = QList<TProblemItem>;

// Speech files found: each file name without its extension, as found, in the order found.
using TAudioFiles = QStringList;

// The lists of the OU tools, alive for the whole run. OUData is what the last Update OU
// found (or what the OU Im/Exporter last wrote); AudioFiles are the speech names of the last
// dubbing check; Problems the entries of the last same-name search or dubbing check.
extern TOUData OUData;
extern TAudioFiles AudioFiles;
extern TProblems Problems;

// The comparison key of a name: ASCII letters in upper case, everything else unchanged.
QString ouNameKey(const QString& name);

}  // namespace vx
