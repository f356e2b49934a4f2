/*
 * Defines the storage for the program-wide variables declared in globals.h, with their starting
 * values. Versions start as default TVersion values, strings start empty and flags false.
 * BitApplication starts at 64 and UpdateState at 0. Both media players and every window pointer
 * start empty or null, so code reading them must check before use.
 */
#include "app/ui/globals.h"

QString ApplicationFolder;

vx::TVersion Version;
QString VersionName;
qint32 BitApplication = 64;
// Default-constructed, so it is an invalid date until something sets it.
QDate ReleaseDate;

TAssocFile AssocFile;

vx::TVersion LastVersion;
vx::TVersion RCVersion;
vx::TVersion VersionLib;
vx::TVersion VersionLibNewer;
QString NewVersionAvailable;
vx::TVersion NewVersion;
QString DownloadUpdateURLBig;
QString DownloadUpdateURLRC;
QString DownloadUpdateURLLib;
int UpdateState = 0;
QString URLQuintrel;
bool NewerQuintrel = false;

vx::TSettings Settings;
bool NoSavePeriod = false;

bool ReadFace = false;
bool ReadHead = false;

// Empty until a player is assigned.
std::unique_ptr<vx::MediaPlayer> Player;
std::unique_ptr<vx::MediaPlayer> PlayerA;

// Each stays null until its window is created; nothing in this file deletes them.
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm6* Form6 = nullptr;
TForm7* Form7 = nullptr;
TForm8* Form8 = nullptr;
TForm9* Form9 = nullptr;
TForm10* Form10 = nullptr;
TForm11* Form11 = nullptr;
TForm12* Form12 = nullptr;
TForm13* Form13 = nullptr;
TForm14* Form14 = nullptr;
TForm15* Form15 = nullptr;
TForm16* Form16 = nullptr;
TForm17* Form17 = nullptr;
TForm18* Form18 = nullptr;
TForm19* Form19 = nullptr;
TForm20* Form20 = nullptr;
TForm21* Form21 = nullptr;
TForm22* Form22 = nullptr;
TForm23* Form23 = nullptr;
TForm24* Form24 = nullptr;
TForm25* Form25 = nullptr;
TForm26* Form26 = nullptr;
TForm27* Form27 = nullptr;
TForm28* Form28 = nullptr;
TForm29* Form29 = nullptr;
TForm30* Form30 = nullptr;
TForm31* Form31 = nullptr;
TForm32* Form32 = nullptr;
TForm33* Form33 = nullptr;
TForm34* Form34 = nullptr;
TForm35* Form35 = nullptr;
