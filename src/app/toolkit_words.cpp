#include "app/toolkit_words.h"

#include <cstring>

namespace vx {

namespace {

struct Word {
    const char* context;
    const char* source;  // as the toolkit says it, its "&" marks aside
    int line;
    const char* english;
};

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
    {"QFileSystemModel", "Computer", ToolkitLine::Computer, "Computer"},
    {"QFileSystemModel", "My Computer", ToolkitLine::Computer, "Computer"},
    {"QAbstractFileIconProvider", "Folder", ToolkitLine::Folder, "Folder"},
    {"QAbstractFileIconProvider", "File Folder", ToolkitLine::Folder, "Folder"},
};

// `said` is `word` with "&" marks of shortcut keys in it ("&Yes", "N&o", "File &name:").
bool sameWord(const char* said, const char* word)
{
    for (;; ++said) {
        if (*said == '&')
            continue;
        if (*said != *word)
            return false;
        if (!*said)
            return true;
        ++word;
    }
}

const Word* wordFor(const char* context, const char* sourceText)
{
    if (!context || !sourceText)
        return nullptr;
    for (const Word& w : Words)
        if (std::strcmp(w.context, context) == 0 && sameWord(sourceText, w.source))
            return &w;
    return nullptr;
}

}  // namespace

ToolkitWords::ToolkitWords(Lines lines, QObject* parent) : QTranslator(parent), lines_(std::move(lines)) {}

QString ToolkitWords::translate(const char* context, const char* sourceText, const char*, int) const
{
    const Word* w = wordFor(context, sourceText);
    if (!w || !lines_)
        return {};
    return lines_(w->line, w->english);
}

}  // namespace vx
