/*
 * A QTranslator that answers the toolkit's own strings from a fixed table of context and
 * source-text pairs, each tied to a language line and an English fallback. translate looks the
 * pair up through wordFor, which checks the main table first and then the edit-menu words shared
 * by three contexts. The text comes from the Lines callback given at construction, with any fixed
 * tail and a second line added. Unknown pairs give an empty string, which leaves those words to
 * the other installed translators.
 */
#include "app/toolkit_words.h"

#include <cstring>

namespace vx {

namespace {

// One entry: where and what the toolkit asks, and which language line answers it.
struct Word {
    const char* context;
    const char* source;  // as the toolkit says it, its "&" marks aside
    // The language line asked for; several entries share one, as the two Type and two Computer
    // entries do.
    int line;
    // Passed to the Lines callback, which returns it where the language has no such line.
    const char* english;
    // What the toolkit needs after our words: the pattern of a type line, the blank before
    // the column name it puts after them.
    const char* after = "";
    // A second line under the first, where the toolkit's text has two.
    int nextLine = -1;
    // Read only when nextLine is 0 or more.
    const char* nextEnglish = "";
};

// Searched in order, and the first match wins. The same source text sits in several contexts with
// an entry each, and both spellings of the all-files type line lead to AllFiles.
constexpr Word Words[] = {
    // Buttons of the questions and the other boxes.
    {"QPlatformTheme", "Yes", ToolkitLine::Yes, "Yes"},
    {"QPlatformTheme", "No", ToolkitLine::No, "No"},
    {"QPlatformTheme", "OK", ToolkitLine::Ok, "OK"},
    {"QPlatformTheme", "Cancel", ToolkitLine::Cancel, "Cancel"},
    {"QPlatformTheme", "Open", ToolkitLine::Open, "Open"},
    {"QPlatformTheme", "Save", ToolkitLine::Save, "Save"},
    {"QPlatformTheme", "Close", ToolkitLine::Close, "Close"},
    {"QGnomeTheme", "OK", ToolkitLine::Ok, "OK"},
    {"QGnomeTheme", "Cancel", ToolkitLine::Cancel, "Cancel"},
    {"QGnomeTheme", "Save", ToolkitLine::Save, "Save"},
    {"QGnomeTheme", "Close", ToolkitLine::Close, "Close"},
    {"QDialogButtonBox", "OK", ToolkitLine::Ok, "OK"},
    {"QMessageBox", "OK", ToolkitLine::Ok, "OK"},
    {"QMessageBox", "Show Details...", ToolkitLine::ShowDetails, "Show Details..."},
    {"QMessageBox", "Hide Details...", ToolkitLine::HideDetails, "Hide Details..."},
    {"QProgressDialog", "Cancel", ToolkitLine::Cancel, "Cancel"},
    // The file picker: its buttons, labels, tool tips and menu.
    {"QFileDialog", "Open", ToolkitLine::Open, "Open"},
    {"QFileDialog", "Save", ToolkitLine::Save, "Save"},
    {"QFileDialog", "Choose", ToolkitLine::Choose, "Choose"},
    {"QFileDialog", "Look in:", ToolkitLine::LookIn, "Look in:"},
    {"QFileDialog", "File name:", ToolkitLine::FileName, "File name:"},
    {"QFileDialog", "Files of type:", ToolkitLine::FilesOfType, "Files of type:"},
    {"QFileDialog", "Directory:", ToolkitLine::FolderLabel, "Folder:"},
    {"QFileDialog", "Back", ToolkitLine::Back, "Back"},
    {"QFileDialog", "Forward", ToolkitLine::Forward, "Forward"},
    {"QFileDialog", "Parent Directory", ToolkitLine::ParentFolder, "Parent Folder"},
    {"QFileDialog", "Create New Folder", ToolkitLine::CreateNewFolder, "Create New Folder"},
    {"QFileDialog", "List View", ToolkitLine::ListView, "List View"},
    {"QFileDialog", "Detail View", ToolkitLine::DetailView, "Detail View"},
    {"QFileDialog", "Rename", ToolkitLine::Rename, "Rename"},
    {"QFileDialog", "Delete", ToolkitLine::Delete, "Delete"},
    {"QFileDialog", "Show hidden files", ToolkitLine::ShowHiddenFiles, "Show Hidden Files"},
    {"QFileDialog", "New Folder", ToolkitLine::NewFolder, "New Folder"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", ToolkitLine::DeleteQuestion, "Are you sure you want to delete \"%1\"?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?", ToolkitLine::DeleteWriteProtected,
     "\"%1\" is write-protected. Delete it anyway?"},
    {"QFileDialog", "Could not delete directory.", ToolkitLine::FolderNotDeleted, "The folder could not be deleted."},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.", ToolkitLine::FileNotFound,
     "The file %1 was not found. Please check its name."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     ToolkitLine::FolderNotFound, "The folder %1 was not found. Please check its name."},
    {"QFileSystemModel", "Name", ToolkitLine::Name, "Name"},
    {"QFileSystemModel", "Size", ToolkitLine::Size, "Size"},
    {"QFileSystemModel", "Type", ToolkitLine::Type, "Type"},
    {"QFileSystemModel", "Kind", ToolkitLine::Type, "Type"},
    {"QFileSystemModel", "Date Modified", ToolkitLine::DateModified, "Date Modified"},
    // Asked by the program's pickers for the size of a small file (see the dialog service).
    {"QFileSystemModel", "%1 B", ToolkitLine::Bytes, "%1 B"},
    {"QFileSystemModel", "Computer", ToolkitLine::Computer, "Computer"},
    {"QFileSystemModel", "My Computer", ToolkitLine::Computer, "Computer"},
    {"QAbstractFileIconProvider", "Folder", ToolkitLine::Folder, "Folder"},
    {"QAbstractFileIconProvider", "File Folder", ToolkitLine::Folder, "Folder"},
    {"QAbstractFileIconProvider", "Drive", ToolkitLine::Drive, "Drive"},
    {"QAbstractFileIconProvider", "Unknown", ToolkitLine::Unknown, "Unknown"},
    // Asked by the program's pickers for the type of a file (see the dialog service).
    {"QAbstractFileIconProvider", "%1 File", ToolkitLine::FileOfType, "%1 File"},
    {"QAbstractFileIconProvider", "File", ToolkitLine::File, "File"},
    {"QFileDialog", "All Files (*)", ToolkitLine::AllFiles, "All files", " (*)"},
    {"QFileDialog", "All files (*)", ToolkitLine::AllFiles, "All files", " (*)"},
    {"QFileDialog", "Directories", ToolkitLine::Folders, "Folders"},
    {"QFileDialog", "Show ", ToolkitLine::ShowColumn, "Show", " "},
    {"QFileDialog", "Remove", ToolkitLine::Remove, "Remove"},
    {"QFileDialog", "Recent Places", ToolkitLine::RecentPlaces, "Recent Places"},
    {"QFileDialog", "Go back", ToolkitLine::GoBack, "Go back"},
    {"QFileDialog", "Go forward", ToolkitLine::GoForward, "Go forward"},
    {"QFileDialog", "Go to the parent directory", ToolkitLine::GoToParentFolder, "Go to the parent folder"},
    {"QFileDialog", "Create a New Folder", ToolkitLine::CreateANewFolder, "Create a new folder"},
    {"QFileDialog", "Change to list view mode", ToolkitLine::ChangeToListView, "Change to list view"},
    {"QFileDialog", "Change to detail view mode", ToolkitLine::ChangeToDetailView, "Change to detail view"},
    {"QFileDialog", "Sidebar", ToolkitLine::Sidebar, "Sidebar"},
    {"QFileDialog", "List of places and bookmarks", ToolkitLine::PlacesAndBookmarks, "List of places and bookmarks"},
    {"QFileDialog", "Files", ToolkitLine::Files, "Files"},
    // The colour picker.
    {"QColorDialog", "Select Color", ToolkitLine::SelectColour, "Select Color"},
    {"QColorDialog", "Basic colors", ToolkitLine::BasicColours, "Basic Colors"},
    {"QColorDialog", "Custom colors", ToolkitLine::CustomColours, "Custom Colors"},
    {"QColorDialog", "Add to Custom Colors", ToolkitLine::AddToCustomColours, "Add to Custom Colors"},
    {"QColorDialog", "Pick Screen Color", ToolkitLine::PickScreenColour, "Pick Screen Color"},
    {"QColorDialog", "Hue:", ToolkitLine::Hue, "Hue:"},
    {"QColorDialog", "Sat:", ToolkitLine::Saturation, "Sat:"},
    {"QColorDialog", "Val:", ToolkitLine::Value, "Val:"},
    {"QColorDialog", "Red:", ToolkitLine::Red, "Red:"},
    {"QColorDialog", "Green:", ToolkitLine::Green, "Green:"},
    {"QColorDialog", "Blue:", ToolkitLine::Blue, "Blue:"},
    {"QColorDialog", "Alpha channel:", ToolkitLine::AlphaChannel, "Alpha Channel:"},
    {"QColorDialog", "HTML:", ToolkitLine::Html, "HTML:"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", ToolkitLine::CursorAt, "Cursor at %1, %2", "",
     ToolkitLine::PressEscToCancel, "Press Esc to cancel"},
    // A number box's menu: the text field's, with a Select All of its own and the steps.
    {"QAbstractSpinBox", "Select All", ToolkitLine::SelectAllMarked, "&Select All"},
    {"QAbstractSpinBox", "Step up", ToolkitLine::StepUp, "&Step Up"},
    {"QAbstractSpinBox", "Step down", ToolkitLine::StepDown, "Step &Down"},
    // A scroll bar's menu, lying or standing.
    {"QScrollBar", "Scroll here", ToolkitLine::ScrollHere, "Scroll Here"},
    {"QScrollBar", "Left edge", ToolkitLine::LeftEdge, "Left Edge"},
    {"QScrollBar", "Right edge", ToolkitLine::RightEdge, "Right Edge"},
    {"QScrollBar", "Page left", ToolkitLine::PageLeft, "Page Left"},
    {"QScrollBar", "Page right", ToolkitLine::PageRight, "Page Right"},
    {"QScrollBar", "Scroll left", ToolkitLine::ScrollLeft, "Scroll Left"},
    {"QScrollBar", "Scroll right", ToolkitLine::ScrollRight, "Scroll Right"},
    {"QScrollBar", "Top", ToolkitLine::Top, "Top"},
    {"QScrollBar", "Bottom", ToolkitLine::Bottom, "Bottom"},
    {"QScrollBar", "Page up", ToolkitLine::PageUp, "Page Up"},
    {"QScrollBar", "Page down", ToolkitLine::PageDown, "Page Down"},
    {"QScrollBar", "Scroll up", ToolkitLine::ScrollUp, "Scroll Up"},
    {"QScrollBar", "Scroll down", ToolkitLine::ScrollDown, "Scroll Down"},
};

// The right-click menu of a text field (the line of a number box or of a list that is typed
// into too), of a text box or selectable label, and of an editor pane: the same words in each.
constexpr const char* EditContexts[] = {"QLineEdit", "QWidgetTextControl", "QsciScintilla"};
// The context field of these entries is not read: they are matched only when the asked context is
// one of EditContexts.
constexpr Word EditWords[] = {
    {"", "Undo", ToolkitLine::UndoMarked, "&Undo"},
    {"", "Redo", ToolkitLine::RedoMarked, "&Redo"},
    {"", "Cut", ToolkitLine::CutMarked, "Cu&t"},
    {"", "Copy", ToolkitLine::CopyMarked, "&Copy"},
    {"", "Paste", ToolkitLine::PasteMarked, "&Paste"},
    {"", "Delete", ToolkitLine::Delete, "Delete"},
    {"", "Select All", ToolkitLine::SelectAll, "Select All"},
};

// `said` is `word` with "&" marks of shortcut keys in it ("&Yes", "N&o", "File &name:").
bool sameWord(const char* said, const char* word)
{
    // Each '&' in said is skipped, while word advances only on a match: "N&o" against "No" matches
    // N, skips '&', matches o, then both end together.
    for (;; ++said) {
        // Marks are skipped without moving word, so any number of '&' may sit anywhere in said.
        if (*said == '&')
            continue;
        // This also catches one string ending before the other, as the terminator then differs
        // from a character.
        if (*said != *word)
            return false;
        // Both reached the terminator together, as they were equal up to here.
        if (!*said)
            return true;
        ++word;
    }
}

// Returns the entry answering this context and source text, or nullptr when neither table has it.
const Word* wordFor(const char* context, const char* sourceText)
{
    // Null arguments find nothing instead of reaching strcmp.
    if (!context || !sourceText)
        return nullptr;
    // The context must match exactly, and the source text must match apart from its '&' marks.
    for (const Word& w : Words)
        if (std::strcmp(w.context, context) == 0 && sameWord(sourceText, w.source))
            return &w;
    // Only the three contexts of EditContexts reach the shared edit words, and each gets the same
    // answers.
    for (const char* edit : EditContexts)
        if (std::strcmp(edit, context) == 0)
            for (const Word& w : EditWords)
                if (sameWord(sourceText, w.source))
                    return &w;
    return nullptr;
}

}  // namespace

// Keeps the callback. An empty one makes translate answer nothing, so every word falls to the
// other translators.
ToolkitWords::ToolkitWords(Lines lines, QObject* parent) : QTranslator(parent), lines_(std::move(lines)) {}

// The disambiguation and the count are not used, so a word gets the same text whatever plural form
// the toolkit asks for.
QString ToolkitWords::translate(const char* context, const char* sourceText, const char*, int) const
{
    const Word* w = wordFor(context, sourceText);
    // An empty result tells the toolkit that this translator has no text, so it goes on to the
    // next one or to its source text.
    if (!w || !lines_)
        return {};
    // The tail keeps what the toolkit needs after the words: in English, AllFiles gives "All
    // files" plus " (*)", and ShowColumn gives "Show " before the column name.
    QString text = lines_(w->line, w->english) + QLatin1String(w->after);
    // Only the colour picker's cursor entry has a second line, giving "Cursor at %1, %2" and
    // "Press Esc to cancel" joined by a line feed, with %1 and %2 kept in the text.
    if (w->nextLine >= 0)
        text += u'\n' + lines_(w->nextLine, w->nextEnglish);
    return text;
}

}  // namespace vx
