#include "editor/editor_service.h"

#include <QtGlobal>

namespace vx {

namespace {
EditorService* current = nullptr;
}

EditorService& editorService()
{
    Q_ASSERT_X(current, "editorService", "no editor service installed");
    return *current;
}

bool hasEditorService() { return current != nullptr; }

void installEditorService(EditorService* service) { current = service; }

}  // namespace vx
