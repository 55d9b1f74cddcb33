#pragma once
#include <string>
// The credits "credits": the game's version and a roll of who made it and what it is built on.
// A release of the pointer, or the roll reaching its end, goes back to where the scene flow's
// return target says (the main menu when it says nothing). The end sequence "ending" shows the
// festival's last picture and words, then the credits, which come back to the map.
#include "engine/scene/object.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

class Credits : public Behaviour {
public:
    Handle<TextLabel> LabelVersion;
    Handle<RectTransform> Roll;
    bool CreditsCompleted = false;
    // Seconds the roll takes to pass the screen.
    float RollSeconds = 40;

    void Start() override;
    void Update() override;
    void Completed();
};

class Ending : public Behaviour {
public:
    Handle<Image> EndingSprite;
    Handle<TextLabel> EndingLabel;

    void Start() override;
};

// The credits' lines, one a line: headings start with "#".
std::string CreditsText();

void RegisterCreditsScenes();

}  // namespace lh
