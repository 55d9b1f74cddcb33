#pragma once
// The score pieces of the level's heads-up display: the score-and-combo bar and the gold counter,
// and the templates of the rewards that fly to them.
#include "engine/ui/ui.h"
#include "level/score_combo.h"

namespace lh {

// The bar and the gold counter under a canvas. The gold counter's label shows the purse's gold.
struct ScoreHud {
    ScoreCombo* Bar = nullptr;
    GameObject* ScoreCounter = nullptr;
    GameObject* GoldCounter = nullptr;
    TextLabel* GoldLabel = nullptr;
};
ScoreHud BuildScoreHud(GameObject* canvas);

// The point text, coin and price label (pooled) and the diamond text as templates; once per process.
void RegisterScoreTemplates();

}  // namespace lh
