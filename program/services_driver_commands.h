#pragma once
namespace lh {
// `uploads` (the gameplay-log queue, waiting in real time for it to empty) and `show-dialog`.
void RegisterServicesDriverCommands();
}  // namespace lh
