#pragma once
// The toolkit's own words (Yes and No of a question, the buttons, labels, headers and type
// lines of a file picker, the colour picker, the right-click menus of text fields, number
// boxes, scroll bars and the editor panes) in the interface language, from the program's
// language lines. Installed after any translation the system carries for the toolkit, it is
// asked first: the words of the questions and the pickers are ours in every language, also
// where the system has no translation of them or an incomplete one. Words it does not know
// are left to the others.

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
    // The colour picker.
    SelectColour = 1408,
    BasicColours = 1409,
    CustomColours = 1410,
    AddToCustomColours = 1411,
    PickScreenColour = 1412,
    Hue = 1413,
    Saturation = 1414,
    Value = 1415,
    Red = 1416,
    Green = 1417,
    Blue = 1418,
    AlphaChannel = 1419,
    Html = 1420,
    CursorAt = 1421,
    PressEscToCancel = 1422,
    // More of the file pickers: the type lines, the column menu, the side bar, the look-in
    // list, and what assistive tools read out.
    Folders = 1424,
    ShowColumn = 1425,
    Remove = 1426,
    RecentPlaces = 1427,
    GoBack = 1428,
    GoForward = 1429,
    GoToParentFolder = 1430,
    CreateANewFolder = 1431,
    ChangeToListView = 1432,
    ChangeToDetailView = 1433,
    Sidebar = 1434,
    PlacesAndBookmarks = 1435,
    Files = 1436,
    // The Type column beside Folder: a disk, a file of an extension, anything else.
    Drive = 1437,
    Unknown = 1438,
    FileOfType = 1439,
    // The right-click menus: of a text field or an editor pane, with the marks of their keys;
    // a number box's, whose Select All has a mark too; a scroll bar's.
    UndoMarked = 1402,
    RedoMarked = 1403,
    CutMarked = 1404,
    CopyMarked = 1405,
    PasteMarked = 1406,
    SelectAllMarked = 1407,
    StepUp = 1423,
    StepDown = 1440,
    ScrollHere = 1441,
    LeftEdge = 1442,
    RightEdge = 1443,
    PageLeft = 1444,
    PageRight = 1445,
    ScrollLeft = 1446,
    ScrollRight = 1448,
    Top = 1449,
    Bottom = 1450,
    PageUp = 1451,
    PageDown = 1452,
    ScrollUp = 1453,
    ScrollDown = 1454,
};

// The same words where the program says them already: the menus' File, Open, Save, Close,
// Rename and Select All, the folder view's Folder, New Folder and Delete, the captions Cancel, Ok, Type and
// Name of the windows, the type line of the program's other pickers, and the size of a small
// file as the program says it.
enum : int {
    File = 14,
    Open = 23,
    Save = 25,
    Rename = 27,
    Close = 28,
    SelectAll = 36,
    Cancel = 68,
    Ok = 389,
    Folder = 432,
    NewFolder = 456,
    Delete = 457,
    Type = 767,
    Name = 827,
    AllFiles = 1196,
    Bytes = 1259,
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
