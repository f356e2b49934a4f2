#pragma once
// Small Daedalus skeletons for the user to fill in: declarations, functions, instance,
// prototype and class blocks, if-chains, the two loop forms of the Ikarus script extension
// and a comment box. Fixed line lists; the caller inserts them above the caret.

#include <QList>
#include <QString>
#include <QStringList>

namespace vx {

struct CodeTemplate {
    QString Item;            // the menu item's name ("MenuItem166")
    QString Caption;         // its caption in the menu
    int CaptionLine = -1;    // language line of the caption; -1: the caption is not translated
    bool GroupStart = false; // a separator stands before it in the menu
    QStringList Lines;
};

// In menu order.
const QList<CodeTemplate>& CodeTemplates();

// The lines of the template of a menu item; empty for an unknown item.
QStringList TemplateLines(const QString& Item);

}  // namespace vx
