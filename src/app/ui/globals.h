#pragma once
// The shared state of the running program, in one place. It is created with the program
// and lives until it ends. Window code reads it; logic modules never do: they take what
// they need as parameters.

#include "app/settings.h"
#include "app/version.h"
#include "platform/media_player.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;
class TForm12;
class TForm13;
class TForm14;
class TForm15;
class TForm16;
class TForm17;
class TForm18;
class TForm19;
class TForm20;
class TForm21;
class TForm22;
class TForm23;
class TForm24;
class TForm25;
class TForm26;
class TForm27;
class TForm28;
class TForm29;
class TForm30;
class TForm31;
class TForm32;
class TForm33;
class TForm34;
class TForm35;

struct TAssocFile {
    bool IsAssociated = false;  // a file named on the command line exists and is opened at start
    QString FileName;           // the parameter; when not associated, the start says why it was not opened
    QStringList FileNames;      // every file named on the command line, in order
};

// Program folder: the executable's folder, ending with '/'. Every data path starts here.
extern QString ApplicationFolder;

// This program's version, its code name, bitness and release date.
extern vx::TVersion Version;
extern QString VersionName;
extern qint32 BitApplication;
extern QDate ReleaseDate;

extern TAssocFile AssocFile;

// The version that wrote the settings file (0.0.0 when there was none).
extern vx::TVersion LastVersion;
// Online checks: newest release candidate, installed and newest script library.
extern vx::TVersion RCVersion;
extern vx::TVersion VersionLib;
extern vx::TVersion VersionLibNewer;
extern QString NewVersionAvailable;
// The newest release found online (0.0.0 while none is known) and its package link.
extern vx::TVersion NewVersion;
extern QString DownloadUpdateURLBig;
extern QString DownloadUpdateURLRC;
extern QString DownloadUpdateURLLib;
extern int UpdateState;
// The letter-conversion tool's download link, set when a newer tool is known.
extern QString URLQuintrel;
// A newer letter-conversion tool than the installed one is known (its status panel then has
// a third line).
extern bool NewerQuintrel;

// All persisted preferences.
extern vx::TSettings Settings;
// True only while the settings are being applied: handlers then do not save.
extern bool NoSavePeriod;

// The NPC generator picks face and head itself while these are False.
extern bool ReadFace;
extern bool ReadHead;

// Background music and ambient sounds.
extern std::unique_ptr<vx::MediaPlayer> Player;
extern std::unique_ptr<vx::MediaPlayer> PlayerA;

// The windows, created once at start in the order Form2, Form1, Form3 ... Form35.
extern TForm1* Form1;
extern TForm2* Form2;
extern TForm3* Form3;
extern TForm4* Form4;
extern TForm5* Form5;
extern TForm6* Form6;
extern TForm7* Form7;
extern TForm8* Form8;
extern TForm9* Form9;
extern TForm10* Form10;
extern TForm11* Form11;
extern TForm12* Form12;
extern TForm13* Form13;
extern TForm14* Form14;
extern TForm15* Form15;
extern TForm16* Form16;
extern TForm17* Form17;
extern TForm18* Form18;
extern TForm19* Form19;
extern TForm20* Form20;
extern TForm21* Form21;
extern TForm22* Form22;
extern TForm23* Form23;
extern TForm24* Form24;
extern TForm25* Form25;
extern TForm26* Form26;
extern TForm27* Form27;
extern TForm28* Form28;
extern TForm29* Form29;
extern TForm30* Form30;
extern TForm31* Form31;
extern TForm32* Form32;
extern TForm33* Form33;
extern TForm34* Form34;
extern TForm35* Form35;
