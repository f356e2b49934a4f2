/*
 * Fills a menu with the code templates and inserts a chosen template's lines through the editor
 * service.
 */
#include "generators/npc/ui/code_template_menu.h"

#include "editor/editor_service.h"
#include "generators/npc/code_templates.h"

#include <QAction>
#include <QMenu>

void FillCodeTemplateMenu(QMenu* PopupMenu4)
{
    for (const vx::CodeTemplate& t : vx::CodeTemplates()) {
        // A group start gets a separator only after earlier items, so the menu never opens with
        // one.
        if (t.GroupStart && !PopupMenu4->isEmpty())
            PopupMenu4->addSeparator();
        QAction* a = PopupMenu4->addAction(t.Caption);
        a->setObjectName(t.Item);
        const QString item = t.Item;
        // The item name is copied into the handler, and the connection lives only as long as the
        // menu.
        QObject::connect(a, &QAction::triggered, PopupMenu4, [item] { InsertCodeTemplate(item); });
    }
}

bool InsertCodeTemplate(const QString& Item)
{
    if (!vx::hasEditorService())
        return false;
    const QStringList lines = vx::TemplateLines(Item);
    if (lines.isEmpty())
        return false;
    return vx::editorService().insertLines(lines);
}
