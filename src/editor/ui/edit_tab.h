#pragma once
// One editor tab and the list of all of them, kept in the order of the tab strip.

#include <QList>
#include <QString>

class QWidget;

struct TEdit {
    quint64 Id = 0;         // stable identity of the tab, never reused during a run
    QString FileName;       // name shown on the tab
    QString FilePath;       // folder of the file, '/'-terminated; empty for a new file
    bool Changed = false;   // modified since the last save
    QWidget* Edit = nullptr;  // the tab's editor, owned by its tab page
};

// One entry per open tab; the index is the tab's page index.
extern QList<TEdit> Edits;

// Number of tabs whose Changed flag is set.
int CountModifiedTabs();
