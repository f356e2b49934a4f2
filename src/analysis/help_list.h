#pragma once
// The help list: every declaration of a mod's scripts with the file that holds it, and the
// user's one-line descriptions of words. Both are kept in small line files in the program's
// data folder (a count line, then fixed groups of lines, CR LF, UTF-8 without a byte-order
// mark). Lookups ignore the case of the letters a to z only, and the first entry of a name
// wins; a hash index answers them, so a hover or a Ctrl-click never walks the list.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace vx {

// One declaration. What the fields hold depends on the keyword:
//   const:     keyword, type, name, "= value;"
//   var:       keyword, type, name, ";"
//   func:      keyword, return type, name, "(parameters)"
//   instance:  keyword, "", name, "(parent)"
//   prototype, class: keyword, "", name, ""
struct THelpItem {
    QString First;     // the keyword as written
    QString Second;    // type word, empty for instance, prototype and class
    QString Third;     // the name (the key)
    QString Fourth;    // the tail of the declaration
    QString FileName;  // declaring file, with extension
    QString FilePath;  // its folder, '/'-terminated
    bool operator==(const THelpItem&) const = default;
};

class THelpList {
public:
    QList<QString> ItemsIds;  // ItemsIds[i] = AsciiUpperCase(Items[i].Third)
    QList<THelpItem> Items;   // in the order the rescan met them
    qint32 LastFound = -1;    // item last shown by Object Information, -1 for none

    // Empties the list (keys included) and forgets the last shown item.
    void Init();
    // Appends one item; the keys are rebuilt once at the end with IdsRebuild.
    void ItemNew(const QString& First, const QString& Second, const QString& Third, const QString& Fourth,
                 const QString& FileName, const QString& FilePath);
    void IdsRebuild();
    // Index of the first item of that name (a to z folded), -1 for none.
    qint32 IndexOf(QStringView ItemName) const;
    const THelpItem* Find(QStringView ItemName) const;

private:
    QHash<QString, qint32> first_;  // key -> first index
};

struct TDescription {
    QString Name;   // the word as it was selected, letter case kept
    QString Descr;  // one line, may be empty
    bool operator==(const TDescription&) const = default;
};

class TDescriptions {
public:
    QList<TDescription> Items;  // in the order of first saving
    QList<QString> ItemsIds;    // ItemsIds[i] = AsciiUpperCase(Items[i].Name)

    void Init();
    void IdsRebuild();
    // The description of the first entry of that name (a to z folded), "" for none.
    QString Description(QStringView ItemName) const;
    // Index of the entry whose name equals `Name` exactly (letter case counts), -1 for none.
    qint32 ExactIndexOf(const QString& Name) const;
    // Save: the exact entry takes the text, or a new entry is appended.
    void Store(const QString& Name, const QString& Descr);
    // Erase: the exact entry is replaced by the last one and the list shortened; false when
    // there was none.
    bool Erase(const QString& Name);

private:
    QHash<QString, qint32> first_;
};

// What went wrong while a list file was read. The complete groups are always loaded.
struct ListFileReport {
    bool Missing = false;     // no file: the list was left as it was
    QString ReadError;        // the file exists but could not be read: the list was left as it was
    bool BadCount = false;    // the first line is no decimal number
    qint32 Announced = 0;     // the number the first line gives
    qint32 Loaded = 0;        // entries loaded
    qint32 LeftOverLines = 0; // lines of an incomplete group at the end
    // True when something is worth telling the user (a missing file is not).
    bool damaged() const { return !ReadError.isEmpty() || BadCount || Loaded < Announced || LeftOverLines > 0; }
};

// The file's bytes: the count, then the fields of every entry, each line ended by CR LF. A
// line break inside a field is written as a space, so it can never shift the groups.
QByteArray HelpListFileBytes(const THelpList& List);
QByteArray DescriptionsFileBytes(const TDescriptions& List);

// Reads the bytes of a file into the list (which is emptied first) and rebuilds its keys.
ListFileReport ParseHelpList(const QByteArray& Bytes, THelpList& List);
ListFileReport ParseDescriptions(const QByteArray& Bytes, TDescriptions& List);

// The same on a file; a missing or unreadable file leaves the list unchanged.
ListFileReport LoadHelpListFile(const QString& Path, THelpList& List);
ListFileReport LoadDescriptionsFile(const QString& Path, TDescriptions& List);
// Atomic writes; "" on success, else the reason.
QString SaveHelpListFile(const QString& Path, const THelpList& List);
QString SaveDescriptionsFile(const QString& Path, const TDescriptions& List);

// The text of Object Information's heading for a found item: First, Second when it has two or
// more characters, Third and Fourth.
QString HelpHeading(const THelpItem& Item);

}  // namespace vx

// An item is moved in memory as it stands when its list grows.
Q_DECLARE_TYPEINFO(vx::THelpItem, Q_RELOCATABLE_TYPE);
