#include "editor/ui/edit_tab.h"

QList<TEdit> Edits;

int CountModifiedTabs()
{
    int n = 0;
    for (const TEdit& e : Edits)
        n += e.Changed ? 1 : 0;
    return n;
}
