#pragma once
// The waiting overlay: a shade with "please wait" and its dots ticking away. Its sequences run on
// the application controller so that they outlive the overlay being hidden.
#include <functional>

#include "engine/scene/sequence.h"
#include "engine/ui/ui.h"

namespace lh {

class PleaseWait : public Behaviour {
public:
    Handle<CanvasGroup> Group;
    // The animation hides its last one to three characters: the trailing dots.
    Handle<TextLabel> labelPleaseWait;
    Handle<Image> PleaseWaitChar;

    void ShowPleaseWait(std::function<void()> onCompleted = {});
    void HidePleaseWait(std::function<void()> onCompleted = {});
    void AbortPleaseWait();
    bool DotsRunning() const { return _dots.IsRunning(); }

    // A hidden overlay under the canvas object.
    static PleaseWait* Build(GameObject* canvas, const std::string& text);

private:
    SequenceHandle _dots;
    SequenceHandle _hide;
};

}  // namespace lh
