#pragma once
// The motion and reading options, a dialog opened from the options: reduced motion, the animation
// speed, four-colour suits, the table's hint button, and the folder of the kept replays. Each acts
// and is stored at once (they are settings of the machine, not of a profile).
#include "app/dialog_kit.h"

namespace lh {

class formCalmMotion : public Behaviour {
public:
    Handle<Toggle> cbReducedMotion, cbFourColourSuits, cbHintButton;
    Handle<Slider> AnimationSpeed;
    Handle<TextLabel> labelSpeed;

    void OnEnable() override;
    void SetReducedMotion(bool on);
    void SetFourColourSuits(bool on);
    void SetHintButton(bool on);
    // The slider runs 0 to 1 and the speed 0.5x to 2x, 1x in the middle.
    void SetSpeedSlider(float position);
    void OpenReplays();
    void Close();

    static float SpeedAt(float position);
    static float PositionOf(float speed);
};

// Builds the hidden dialog "formCalmMotion" on the canvas.
Dialog* BuildCalmMotionDialog(GameObject* canvas);

}  // namespace lh
