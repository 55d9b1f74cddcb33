#pragma once
// The controller of the level scene: starts the level from the profile's active level, keeps the
// heads-up labels current, watches the table every fixed step (leftovers, the next round, the end
// of the level), cashes in the stock left over and opens the completed or failed dialog. It also
// hosts the scene's buttons.
#include <string>

#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_widgets.h"
#include "engine/gfx/world_text.h"

namespace lh {

class CardBoard;
class Dialog;
class formLevelCompleted;
class formLevelFailed;
class formMistake;
struct Player;

class Level : public Behaviour {
public:
    Handle<lh::CardBoard> CardBoard;
    ObjectRef btEditor;
    Handle<Dialog> formMenu;
    // Asks before the end-turn button fails a level that still has a play.
    Handle<Dialog> dialogEndTurn;
    Handle<formLevelCompleted> dialogLevelCompleted;
    Handle<formLevelFailed> dialogLevelFailed;
    Handle<Dialog> dialogHelp;
    Handle<CanvasGroup> btEndTurn;
    ObjectRef hud_up, hud_upleft, hud_upright, hud_lowerleft, hud_lower;
    ObjectRef GoldCounter, ScoreCounter;
    Handle<formMistake> dialogMistake;
    Handle<TextRenderer> TotalCardsDeck;
    Handle<TextRenderer> labelTotalCardsCrystallBall;
    Handle<TextRenderer> labelRoundStart;
    Handle<TextLabel> labelLevel;
    Handle<TextLabel> labelRound;
    bool Skipped = false;
    // Points the stock cash-in adds at the end (50 per card left from level 2 on).
    int StockBonus = 0;
    bool Playing = false;
    static Level* instance;
    bool ButtonIsDownNow = false, ButtonDown = false, ButtonUp = false;

    // The highest level the game ships; continuing past it replays it.
    static int LastLevel();
    static bool LevelExists(int level);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    Task StartPlayLevel(float Delay);
    void HideHud(bool NoTween);
    void ShowHud();
    bool CheckCanUseKeyOrHammer();
    bool Undo(Vec3 pos);
    void CheckSkipLevel();
    bool PlayingSemNenhumDialog() const;
    // Whether a free, face-up table card can be played on the face-up pile now.
    bool CanPlayFromTable() const;
    void NextLevelIfExists();
    void CompletouLevel();
    Task ShowLevelCompletedDialog(float _Delay);

    // The scene's buttons.
    // Ends the turn at once when nothing can be played; otherwise asks first.
    void EndTurn();
    // The end of the turn itself: the level is failed.
    void EndTurnNow();
    void Map();
    void Options();
    void Menu();
    void RestartLevel();
    void ShowInApp();
    void MoreGold();
    void Editor();
    // The completed dialog's continue: the next level (the profile has already moved on).
    void Continue();

private:
    lh::Player* CurrentPlayer() const;
    void StartInterface();
    void MoveHud(float sign, bool animate);
    void UpdateCrystalBallBadge();
    void UpdateEndTurnButton();
    void WatchTable();
    int _shownLevel = -1, _shownRound = -1;
    std::string _shownLanguage;
    bool _completing = false;
};

}  // namespace lh
