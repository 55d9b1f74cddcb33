#pragma once
// The point texts: taken from the pool "level", they fly to the score counter and their points
// count when they land.
#include "engine/gfx/world_text.h"

namespace lh {

class ScoreBonusText : public Behaviour {
public:
    Handle<TextRenderer> text;
    int Score = 0;

    // The points of a table card played onto the face-up pile, by the combo after the play.
    static int PointsForPlay(int comboAfterPlay) { return 100 + 20 * (comboAfterPlay - 1); }
    // Shows the points at the position; they count when the text reaches the score counter.
    static ScoreBonusText* Spawn(int score, Vec3 position);
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void Arrive();
};

// The pooled item "ScoreBonusText"; once per process.
void RegisterScoreBonusTextTemplate();

}  // namespace lh
