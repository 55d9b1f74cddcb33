#pragma once
// The objectives of a level: one row per objective the level's configuration asks for, judged
// every fixed step against the board statistics. A met objective stays met, plays a jingle and
// pays 600 points. The top label shows the first open objective; the panel lists them all.
#include <string>
#include <vector>

#include "core/card_types.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui.h"

namespace lh {

struct CoardBoardStatistics;

enum class TaskType : int {
    ClearAllCards = 0,
    CardsInaRow = 1,
    CardsInaRowAscending = 2,
    CardsInaRowDescending = 3,
    ClubsInaRow = 4,
    HeartsInaRow = 5,
    SpadesInaRow = 6,
    DiamondsInaRow = 7,
    BlackCardsInaRow = 8,
    RedCardsInaRow = 9,
    NoMistakes = 10,
    NoClubs = 11,
    NoHearts = 12,
    NoSpades = 13,
    NoDiamonds = 14,
    NoFacedCards = 15,
    FacedCards = 16,
    MinPoints = 17,
    AlternatingColors = 18,
};

// "task1" .. "task19": the short term of a kind; the full one adds "_full".
std::string TaskTerm(TaskType type);
// The target a kind is judged against (its configuration field); 0 for the yes/no kinds.
int TaskTarget(TaskType type, const CardBoardTasks& tasks);
// The statistics counter of a run kind (the score for MinPoints); 0 for the yes/no kinds.
int TaskCounter(TaskType type, const CoardBoardStatistics& stats);

class BoardTask : public Behaviour {
public:
    lh::TaskType TaskType = lh::TaskType::ClearAllCards;
    Handle<TextLabel> label;
    std::string Text;
    std::string TextFull;
    float CompletedTickCount = 0;

    // Builds a row from "Prefabs/Task" under the board's panel and appends it to the board.
    static BoardTask* NewTask(lh::TaskType _task);

    bool Completed() const { return _completed; }
    // Meeting an open objective plays the jingle and pays the board's glow first.
    void SetCompleted(bool value);
    void Configure();
    void CheckTask();
    void FadeInMusic();

    void FixedUpdate() override;
    void Update() override;

private:
    friend class BoardTasks;
    bool _completed = false;
    // What the texts were last made from: they are rebuilt only when one of these changes.
    int _shownProgress = -1, _shownTarget = -1, _shownScore = -1;
    bool _shownCompleted = false;
    std::string _shownLanguage;
};

class BoardTasks : public Behaviour {
public:
    Handle<RectTransform> Board;
    Handle<RectTransform> Panel;
    Handle<TextLabel> labelTop;
    Handle<Canvas> PanelCanvas;
    int MinSize = 64;
    int MaxSize = 300;
    std::vector<Handle<BoardTask>> boardTasksList;
    bool isOpen = false;
    static BoardTasks* instance;

    static constexpr float BoardWidth = 244;
    static constexpr int ObjectivePoints = 600;

    // Raised at the first mistake of a no-mistakes level: the level shows its mistake dialog.
    UiEvent<> MistakeMade;
    // Raised when the panel opens or closes: the level closes its hint bubble.
    UiEvent<> CloseHint;

    void CreateTasks();
    // Sizes the closed and open board to the objectives it lists.
    void Arrange();
    void GlowNow();
    void CheckTasks();
    bool AllCompleted() const;
    bool NeedWait() const;
    void OpenClose();
    std::vector<BoardTask*> Rows() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};

// The top label, the panel with its open/close button, under a canvas.
BoardTasks* BuildTasksHud(GameObject* canvas);
// The row template "Prefabs/Task"; once per process.
void RegisterTaskTemplates();

}  // namespace lh
