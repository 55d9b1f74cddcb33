#pragma once
// The score and objective pieces of the level's heads-up display, built in one call by the level
// scene builder, and the templates they spawn from.
#include "level/board_tasks.h"
#include "level/score_hud.h"

namespace lh {

struct LevelHud {
    ScoreCombo* Score = nullptr;
    BoardTasks* Tasks = nullptr;
    GameObject* ScoreCounter = nullptr;  // where point texts fly to
    GameObject* GoldCounter = nullptr;   // where coins fly to
    TextLabel* GoldLabel = nullptr;
};

// Builds the bar, the gold counter and the objectives under the canvas and points the level
// board view's counters at them.
LevelHud BuildLevelHud(GameObject* canvas);

// "ScoreBonusText", "CoinBonus", "GoldDiamondUse", "Prefabs/Effects/DiamondBonus", "Prefabs/Task".
void RegisterLevelHudTemplates();

}  // namespace lh
