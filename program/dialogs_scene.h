#pragma once
namespace lh {
void RegisterDialogsScene();
}  // namespace lh
