#pragma once
// The controller of the scene "editor": the board in editor mode with the full stock, the key map,
// the counters and labels refreshed every step, the level and file buttons, saving, the test play,
// the objectives and score panel (editor/editor_details.cpp) and the undo of editor actions.
#include <functional>
#include <string>

#include "core/card_types.h"
#include "editor/editor_undo.h"
#include "engine/scene/input.h"
#include "engine/scene/object.h"

namespace lh {

class Button;
class Card;
class CardBoard;
class Dialog;
class TextLabel;
class Toggle;
class Image;

class LevelEditor : public Behaviour {
public:
    static LevelEditor* instance;

    Handle<lh::CardBoard> CardBoard;
    Handle<TextLabel> TotalCardsDeck, TotalCardsMesa, SelectionLabel;
    ObjectRef Selection;  // the band's rectangle, with its trigger area
    Rect SelectionRect{-1, -1, -1, -1};
    Handle<Toggle> GridSnap;
    Vec2 GridSize{20, 20};
    ObjectRef btNew, btSave, btSaveAs, btLoad, btNext, btPrior;
    ObjectRef LeftBar, RightBar;
    ObjectRef MoreSpecials;
    ObjectRef CardChars;
    Handle<Dialog> formLoad, formSave, formLogs;
    Handle<Dialog> formOverwrite;  // asks before a taken number is saved over
    Handle<Toggle> ShowBackground;
    Handle<Toggle> cbResetSaveGame;
    Handle<TextLabel> labelMessage;
    Handle<TextLabel> labelBackground, labelLevel, labelGridSize;
    Handle<TextLabel> labelRock, labelLock, labelFire;
    Handle<TextLabel> labelBonusCoin;
    bool BarsVisible = true;
    ObjectRef KeyHelp;     // the overlay of which key does what
    ObjectRef btLogs;      // shown when the gameplay-log viewer exists
    std::vector<ObjectRef> SubLevelButtons;

    // ---- objectives and score panel ----
    Handle<Dialog> PanelDetails;
    Handle<TextLabel> labelDetailsTitle;
    Handle<Toggle> NoErrors, PerfectHand, AutoCalculateOnSave;
    Handle<TextLabel> labelTotalCards, labelScore1Star, labelScore2Star, labelScore3Star, labelMinScore;
    // The sixteen run labels, by the run's record order.
    std::vector<Handle<TextLabel>> RunLabels;

    EditorUndo Undo;

    // ---- buttons ----
    void New();
    void AddCard(CardType cardType);
    void AddCardChar(const std::string& charInCard);
    void ShowHideCardChar();
    void ShowMoreSpecials();
    void SaveNow();
    bool SaveOk();
    void SaveAs();
    void Load();
    void Close();
    void NextLevel();
    void PriorLevel();
    void UnSelect();
    void PlayLevel();
    void NextBackground();
    void PriorBackground();
    void GridPlus();
    void GridMinus();
    void ShowLogs();
    void ShowMessage(const std::string& text);
    void ToggleKeyHelp();
    void UndoLast();
    bool LoadLevel(int level);
    // Saves under `level`: at once when the number is free or is the level's own, else after
    // the overwrite question.
    void SaveAsNumber(int level);
    void ConfirmOverwrite();
    // Saves the level (when numbered) and runs the analyzer panel on its files.
    void Analyze();

    // ---- objectives and score panel ----
    void ShowDetails();
    void HideDetails();
    void UpdateDetails();
    void CalculateStarsScore();
    void Plus1Star();
    void Minus1Star();
    void Plus2Star();
    void Minus2Star();
    void Plus3Star();
    void Minus3Star();
    void PlusMinScore();
    void MinusMinScore();
    void PlusMinCardSequence(const std::string& item);
    void MinusMinCardSequence(const std::string& item);
    int SomaQuanto() const;
    // Copies the panel's toggles into the level and refreshes its labels (every fixed step).
    void RefreshDetails();

    // A key counts on the frame it goes down, and every frame while held with left Ctrl.
    static bool CheckKey(Key key);
    // Remembers the table before an editor action changes it.
    void Remember();
    void RefreshSubLevelButtons();

    // Where the analyzer panel gets its work done; set by the scene.
    std::function<void(int level)> RunAnalyzer;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void KeyMap();
    void RubberBand();
    void DepthKeys();
    void RefreshCounters();
    void RefreshBackground();
    void EnsureCardBehaviours();
    Card* PlaceNewCard(CardType cardType, int rank, const std::string& charInCard);
    void MarkStuckCards();
    int _markCountdown = 0;
    Task StopMusic();
    int _pendingOverwrite = 0;
    bool _testPlaying = false;
};

// "Level <color=#FFFFFF>12b</color> Saved!"
std::string SavedMessage(int level, const std::string& subLevel);
// The obstacle balance colour: light when the two numbers match, red otherwise.
Color BalanceColor(int a, int b);

}  // namespace lh
