/*
 * Builds the score bar and the objectives under one canvas and hands the two counters to the
 * shared board view.
 */
#include "level/level_hud.h"

#include "level/level_board_view.h"

namespace lh {

LevelHud BuildLevelHud(GameObject* canvas) {
    LevelHud hud;
    ScoreHud score = BuildScoreHud(canvas);
    hud.Score = score.Bar;
    hud.ScoreCounter = score.ScoreCounter;
    hud.GoldCounter = score.GoldCounter;
    hud.GoldLabel = score.GoldLabel;
    hud.Tasks = BuildTasksHud(canvas);
    LevelBoardView& view = LevelBoard();
    // A counter that was not built leaves the view's earlier reference as it is.
    if (hud.ScoreCounter) view.ScoreCounter = hud.ScoreCounter->Ref();
    if (hud.GoldCounter) view.GoldCounter = hud.GoldCounter->Ref();
    return hud;
}

void RegisterLevelHudTemplates() {
    RegisterScoreTemplates();
    RegisterTaskTemplates();
}

}  // namespace lh
