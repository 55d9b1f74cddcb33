#pragma once
// The editor's analyzer panel: runs the analyzer on the saved level in a child process of the
// game (so the deals play in a world of their own) and shows its report when it is done.
#include <string>

#include "engine/base/child_process.h"
#include "engine/scene/object.h"

namespace lh {

class TextLabel;

class AnalyzerPanel : public Behaviour {
public:
    static AnalyzerPanel* instance;
    Handle<TextLabel> Report;
    int Deals = 10;

    // Analyzes the level file of `level` in the editor's folder.
    void Run(int level);
    bool Busy() const { return _child.Running(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    ChildProcess _child;
    int _level = 0;
    bool _waiting = false;
};

}  // namespace lh
