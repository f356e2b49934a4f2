#pragma once
// The toolkit's own words (Yes and No of a question, the buttons, labels and headers of a
// file picker) in the interface language, from the program's language lines. Installed after
// any translation the system carries for the toolkit, it is asked first: the words of the
// questions and the file pickers are ours in every language, also where the system has no
// translation of them or an incomplete one. Words it does not know are left to the others.

#include <QTranslator>

#include <functional>

namespace vx {

// The language lines of the toolkit's words; first those the program has no other line for.
namespace ToolkitLine {
enum : int {
    Yes = 1319,
    No = 1320,
    ShowDetails = 1321,
    HideDetails = 1322,
    Choose = 1323,
    LookIn = 1324,
    FileName = 1325,
    FilesOfType = 1326,
    FolderLabel = 1327,
    Back = 1328,
    Forward = 1329,
    ParentFolder = 1330,
    CreateNewFolder = 1331,
    ListView = 1332,
    DetailView = 1333,
    ShowHiddenFiles = 1334,
    Size = 1335,
    DateModified = 1336,
    Computer = 1337,
    DeleteQuestion = 1338,
    DeleteWriteProtected = 1339,
    FolderNotDeleted = 1340,
    FileNotFound = 1341,
    FolderNotFound = 1342,
};

// The same words where the program says them already: the menus' Open, Save, Close and
// Rename, the folder view's Folder, New Folder and Delete, and the captions Cancel, Ok,
// Type and Name of the windows.
enum : int {
    Open = 23,
    Save = 25,
    Rename = 27,
    Close = 28,
    Cancel = 68,
    Ok = 389,
    Folder = 432,
    NewFolder = 456,
    Delete = 457,
    Type = 767,
    Name = 827,
};
}  // namespace ToolkitLine

class ToolkitWords : public QTranslator {
public:
    // The text of a language line, or the English given where the language has none.
    using Lines = std::function<QString(int line, const char* english)>;

    explicit ToolkitWords(Lines lines, QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    Lines lines_;
};

}  // namespace vx
