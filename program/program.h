#pragma once
namespace lh {
// Everything main does, in the library so tests can run it too.
int RunProgram(int argc, char** argv);
void RegisterGame();
}  // namespace lh
