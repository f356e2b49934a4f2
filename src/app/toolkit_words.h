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
    Yes = 1328,
    No = 1329,
    ShowDetails = 1330,
    HideDetails = 1331,
    Choose = 1332,
    LookIn = 1333,
    FileName = 1334,
    FilesOfType = 1335,
    FolderLabel = 1336,
    Back = 1337,
    Forward = 1338,
    ParentFolder = 1339,
    CreateNewFolder = 1340,
    ListView = 1341,
    DetailView = 1342,
    ShowHiddenFiles = 1343,
    Size = 1344,
    DateModified = 1345,
    Computer = 1346,
    DeleteQuestion = 1347,
    DeleteWriteProtected = 1348,
    FolderNotDeleted = 1349,
    FileNotFound = 1350,
    FolderNotFound = 1351,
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
