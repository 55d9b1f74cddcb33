#pragma once
// The one-time tutorial hints of the first levels: every fixed step, once the table has settled,
// the first hint the profile has not seen and the table calls for opens the hint bubble, with a
// bobbing arrow and the cards it talks about lifted above the bubble's veil. Each hint's profile
// flag is set when it shows, so it never shows again for that profile.
#include <functional>

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/object.h"

namespace lh {

class Card;
class formHelp;
struct PlayerHelp;

class LevelHelp : public Behaviour {
public:
    bool ShowingHelp = false;
    static LevelHelp* instance;
    Handle<SpriteRenderer> ArrowHelp, ArrowHelp2;
    float WaitHelp = 1;
    Handle<Card> CardToBringToFront;
    ObjectRef oldParent;
    int oldSiblingIndex = 0;
    // The bubble (the level's dialogHelp).
    Handle<formHelp> Bubble;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void ShowArrowHelp(Vec3 pos, Vec3 rotation, Vec3 anim);
    void HideArrowHelp(std::function<void()> onComplete = {});

    // The flag of PlayerHelp by its field name ("Tesla", "KeyLock", ...), or none.
    static bool* Flag(PlayerHelp& help, const char* name);

private:
    // Returns true when a hint was shown and the step ends.
    bool CheckHints();
    // Opens the bubble for the hint of the flag `flag`, with its term and placement.
    void Open(const char* flag, const char* term, bool closeCollider, int customY, int customX, bool closeOnClick,
              std::function<void()> onClose);
    // Lifts a HUD piece (score bar, objective board) into the bubble after 0.5 s; back on close.
    void LiftHud(GameObject* piece);
    void PutHudBack(GameObject* piece);
    // The arrow, then the card lifted, for the one-card hints (tesla, dynamite, rocket).
    // Counts the hints opened in this scene: a late lift belongs to the hint that asked for it.
    int _opened = 0;
    void PointAtCard(const char* flag, const char* term, bool closeCollider, int customY, int customX, Card* card);
};

// The arrows ("arrow") under parent, above the veil and the lifted cards.
void BuildHelpArrows(LevelHelp& help, GameObject* parent);

}  // namespace lh
