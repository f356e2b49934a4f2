/*
 * Holds the editor service in use in one file-static pointer and provides the free functions that
 * reach it. tabOfFile is the one service method written here, built on the virtual tab accessors.
 */
#include "editor/editor_service.h"

#include "editor/file_text.h"

#include <QtGlobal>

#include <utility>

namespace vx {

int EditorService::tabOfFile(const QString& Path) const
{
    for (int i = 0; i < tabCount(); ++i) {
        if (isSameFile(tab(i).fullPath(), Path))
            return i;
    }
    return -1;
}

namespace {
EditorService* current = nullptr;
}

EditorService& editorService()
{
    Q_ASSERT_X(current, "editorService", "no editor service installed");
    return *current;
}

bool hasEditorService() { return current != nullptr; }

void runAsFileStep(QObject* Context, std::function<void()> Work)
{
    if (current)
        current->runFileStep(Context, std::move(Work));
    else
        Work();
}

void installEditorService(EditorService* service) { current = service; }

}  // namespace vx
