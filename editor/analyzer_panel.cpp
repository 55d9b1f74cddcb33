/*
 * Starts an analysis of a saved level in a child process and shows its text in a label. Run
 * launches the child, and Update polls it each frame until it ends, with _waiting making sure a
 * result is handled once.
 */
#include "editor/analyzer_panel.h"

#include "engine/base/localization.h"
#include "core/editor_level_files.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/ui/ui.h"

namespace lh {

AnalyzerPanel* AnalyzerPanel::instance = nullptr;

void AnalyzerPanel::Awake() { instance = this; }
// Only the registered panel clears the pointer, so a newer one stays registered.
void AnalyzerPanel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AnalyzerPanel::Run(int level) {
    std::optional<std::string> file = EditorRoundPath(level, "");
    std::string self = ChildProcess::SelfPath();
    TextLabel* report = Report.Get();
    if (!file || self.empty()) {
        if (report) report->Text = Localization::Get("ed_analyzer_cannot");
        return;
    }
    std::vector<std::string> argv{self, "--analyze", "--deals", std::to_string(Deals), *file};
    _level = level;
    _waiting = _child.Start(argv);
    if (report)
        report->Text = _waiting ? Localization::Format("ed_analyzer_running", level, Deals)
                                : Localization::Get("ed_analyzer_nostart");
}

void AnalyzerPanel::Update() {
    if (!_waiting || _child.Poll()) return;
    _waiting = false;
    TextLabel* report = Report.Get();
    std::string text = _child.Output();
    // An exit code other than 0 or empty output is replaced by a failure message naming the level.
    if (_child.ExitCode() != 0 || text.empty()) text = Localization::Format("ed_analyzer_failed", _level);
    Debug::Log("editor: " + text);
    if (report) report->Text = text;
}

}  // namespace lh
