#pragma once
// The letter-conversion tool Quintrel: a small program of its own beside the workbench that
// converts the letters of a text between Czech and the pseudo-Czech form of the game fonts
// (app/pseudo_czech.h) and reports its version. The workbench runs it as a child
// process (texttools/quintrel_bridge.h); started without arguments it shows a small window.
//
// Command line:
//   Quintrel 1 VERSIONFILE                         writes the version file
//   Quintrel 2 TEXTFILE DIRECTION VERSIONFILE      converts TEXTFILE in place, then writes
//                                                  the version file; DIRECTION 0 is "C->P"
//                                                  (Czech to the game form), 1 "P->C"
// Relative names are taken in the working folder.
//
// The version file holds three lines ending with CR LF: the major version, the minor
// version and the bitness of the tool ("64").
//
// The text file is UTF-8, with or without a byte-order mark; it is written back in the same
// form. A file that is not valid UTF-8 is refused and left as it was (no letter of another
// code page is guessed at). Nothing is written when a step fails; the version file is
// written only after a conversion succeeded. Files are replaced atomically.
//
// Exit codes: 0 done, 1 wrong arguments, 2 the text file cannot be read, 3 it is not UTF-8,
// 4 a file cannot be written.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vx::quintrel {

inline constexpr int VersionMajor = 1;
inline constexpr int VersionMinor = 0;

// The arguments and file names the workbench uses.
inline constexpr char ArgVersion[] = "1";
inline constexpr char ArgConvert[] = "2";
inline constexpr char ArgToPseudo[] = "0";    // "C->P"
inline constexpr char ArgFromPseudo[] = "1";  // "P->C"
inline constexpr char TempText[] = "____temp.d";
inline constexpr char TempVersion[] = "____temp.txt";

enum ExitCode : int { ExitOk = 0, ExitUsage = 1, ExitCannotRead = 2, ExitNotUtf8 = 3, ExitCannotWrite = 4 };

// The version file of this build.
QByteArray versionFileBytes();

// Converts the bytes of a UTF-8 text (a byte-order mark is kept); false when they are not
// valid UTF-8.
bool convertUtf8Bytes(const QByteArray& in, bool toPseudo, QByteArray& out);

struct CommandResult {
    int exitCode = ExitOk;
    QString message;  // what went wrong, for the error stream; empty when done
};

// Runs one command line (the arguments after the program name). An empty list is no
// command (the caller shows the window instead).
CommandResult runCommand(const QStringList& arguments);

// The usage text shown for wrong arguments.
QString usageText();

}  // namespace vx::quintrel
