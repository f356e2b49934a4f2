#pragma once
// One editor tab and the list of all of them, kept in the order of the tab strip.

#include "analysis/dialog_context.h"
#include "editor/file_text.h"
#include "editor/open_question.h"
#include "platform/system_code_page.h"

#include <QList>
#include <QString>

class TCodeEditor;
class TSpellMarkup;

// Highlighter and completion codes of a tab.
constexpr qint32 HighNone = 0;
constexpr qint32 AutoNone = 0;
constexpr qint32 AutoGothic = 1;

struct TEdit {
    quint64 Id = 0;                    // stable identity of the tab, never reused during a run
    QString FileName;                  // name with extension, no folder; the tab caption
    QString FilePath;                  // folder of the file, '/'-terminated
    bool Changed = false;              // modified since the last save
    TCodeEditor* Edit = nullptr;       // the tab's editor, owned by its tab page
    vx::TDialog Dialog;                // dialogue context of the tab
    qint32 Highlight = HighNone;       // highlighter code
    qint32 AutoCompletor = AutoNone;   // completion code
    qint32 LastBookmarkLine = -1;      // line of the last bookmark set, -1 for none
    TSpellMarkup* SpellChecker = nullptr;  // spell-error markup, owned by the editor
    // The ANSI code page the tab's file was read in (the system's when it was read), in which
    // a save writes the decoded text and a reload reads the file again: a tab read and saved
    // untouched keeps its bytes, whatever the interface language does meanwhile.
    QByteArray CodePage = vx::systemAnsiCodePage();
    // The encoding the tab is written in. Empty: the text is decoded and a save writes it in
    // CodePage. Otherwise the code page of the byte view the tab shows (a file opened byte for
    // byte, or text converted away from UTF-8): every save writes the bytes shown, so a
    // conversion "UTF8 -> X" is saved in X.
    QByteArray WriteCodePage;
    // The encoding the tab's text was read in, as a name ("UTF-8", "windows-1251"): how its file
    // was decoded when it was opened or reloaded, or what a conversion to UTF-8 read it as.
    // Empty for a tab that read no file.
    QByteArray ReadIn;
    // What the tab last read from its file or wrote to it; unknown for a tab that has done
    // neither. A save asks before it writes over a file that differs from it.
    vx::DiskStamp Disk;
    // The file is one that is asked about before it opens (not text, very large, a very long
    // line), and the user opened it as text: the tab list keeps that, with the stamp of Disk,
    // so that the next start does not ask again while the file holds those bytes.
    bool OpenedAfterQuestion = false;
    // What the question before opening found in the file as the tab last read it (not text,
    // very large, a very long line), whether it was asked or not: a reload asks only about
    // what the file did not show then.
    vx::OpenAdvice ReadAdvice;
    // The file was too large for the passes over its whole text that opening runs (symbol
    // tree, dialogue context, spell check): they were left out, and the tree says so.
    bool PassesLeftOut = false;
};

// Above this many bytes of text, opening a file leaves out the passes over its whole text
// (they would hold the window for seconds).
constexpr qint64 WholeTextPassesMaxBytes = qint64(16) << 20;

// One entry per open tab; the index is the tab's page index.
extern QList<TEdit> Edits;

// Number of tabs whose Changed flag is set.
int CountModifiedTabs();

// Index of the tab with the given identity, -1 when it is closed.
int IndexOfTabId(quint64 Id);

// Index of the first tab bound to the file (FilePath + FileName, compared exactly), -1 for none.
int IndexOfTabPath(const QString& FileNamePath);
