/*
 * Shows the points won as a pooled text that rises, flies to the score counter and adds its points
 * on arrival. Spawn fills in the text, OnSpawned runs the flight and Arrive books the score, so
 * the total changes only when the text lands.
 */
#include "level/score_bonus_text.h"

#include <string>

#include "app/scene_names.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "level/flying_text.h"
#include "level/level_board_view.h"

namespace lh {

ScoreBonusText* ScoreBonusText::Spawn(int score, Vec3 position) {
    // Starts 100 units low; the relative rise in OnSpawned ends at the given position.
    GameObject* o =
        World::Current().GetPool(PoolNames::Level).Spawn(TemplateNames::ScoreBonusText, position - Vec3{0, 100, 0});
    auto* t = o ? o->GetComponent<ScoreBonusText>() : nullptr;
    if (!t) {
        Debug::LogError(std::string("Pool \"") + PoolNames::Level + "\" gave no \"" + TemplateNames::ScoreBonusText +
                        "\"; " + std::to_string(score) + " points are lost");
        return nullptr;
    }
    // The last flight of a reused text ended at scale 0.
    o->SetLocalScale({1, 1, 1});
    if (t->text) t->text->SetText(std::to_string(score));
    t->Score = score;
    return t;
}

void ScoreBonusText::OnSpawned() {
    GameObject* o = Object();
    if (TextRenderer* r = text.Get()) {
        r->Style.Tint.a = 0;
        Tween::Fade(o, 1, 0.3f);
    }
    Tween::MoveY(o, 100, 0.4f).SetRelative();
    Handle<ScoreBonusText> self(this);
    SnappedMove(o, [](Vec3) { return LevelBoard().ScoreCounterPosition(); }, 1.0f)
        .SetDelay(0.4f)
        .SetEase(Ease::InOutQuint)
        .OnComplete([self] {
            if (ScoreBonusText* t = self.Get()) t->Arrive();
        });
    // The flight lasts from 0.4 to 1.4 s. The text grows until 0.9 s, then shrinks to nothing just
    // as it lands.
    Tween::Scale(o, 1.2f, 0.5f).SetDelay(0.4f).SetEase(Ease::OutBack);
    Tween::Scale(o, 0.0f, 0.5f).SetDelay(0.9f);
}

void ScoreBonusText::OnDespawned() { Tween::Kill(Object()); }

void ScoreBonusText::Arrive() {
    // Read before the object goes back to the pool.
    int points = Score;
    World::Current().GetPool(PoolNames::Level).Despawn(Object());
    if (CoardBoardStatistics* stats = LevelBoard().Stats) stats->Score += points;
}

void RegisterScoreBonusTextTemplate() {
    Templates::Register(TemplateNames::ScoreBonusText, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("ScoreBonusText", parent);
        auto* r = o->AddComponent<TextRenderer>(FlyingTextStyle(48, Color::Hex(0xFFE9A8FF)));
        r->SetSortingLayer("CanvasMain");
        o->AddComponent<ScoreBonusText>()->text = r;
        return o;
    });
}

}  // namespace lh
