#pragma once
// The scene "editor", built in code, and the editor's button templates.
namespace lh {
void RegisterEditorScene();
}  // namespace lh
