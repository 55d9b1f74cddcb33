/*
 * Shows a level's objectives on a panel that opens and closes, and decides when each has been met.
 * BuildTasksHud makes the frame, CreateTasks adds a row for each objective the level configuration
 * asks for, and Arrange fits the board to the number of rows. At each fixed step a row refreshes
 * its texts from the configuration and statistics and then tests its condition, while the board
 * joins the rows' short texts into the top label. The row template must be registered before rows
 * are made, and rows reach their board through the shared BoardTasks::instance.
 */
#include "level/board_tasks.h"

#include <algorithm>

#include "app/scene_names.h"
#include "core/board_statistics.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/audio/sound.h"
#include "engine/scene/time.h"
#include "engine/ui/ui_build.h"
#include "engine/scene/world.h"
#include "level/level_board_view.h"
#include "level/score_bonus_text.h"

namespace lh {

BoardTasks* BoardTasks::instance = nullptr;

namespace {

constexpr float RowHeight = 52;
constexpr float TopLabelHeight = 56;
// Each objective past the first adds a line to the closed board.
constexpr float TopLineHeight = 34;
// The panel's rows shrink down to this size to fit their box.
constexpr float RowMinFontSize = 12;

// What an objective measures: a run (its target a CardBoardTasks counter, its progress the
// statistics counter of the same run), the score, or a yes/no condition.
enum class Measure { Run, Score, YesNo };

// Ties an objective to the way it is measured. TaskTarget and TaskCounter both index with the same
// Run, which keeps target and progress on one counter.
struct Kind {
    TaskType Type;
    lh::Measure Measure;
    CardRun Run;  // read only for Measure::Run
};

constexpr Kind RunTask(TaskType type, CardRun run) { return {type, Measure::Run, run}; }

// In creation order: the first row is the one the top label and the end dialogs show first.
constexpr Kind Kinds[] = {
    RunTask(TaskType::CardsInaRow, CardRun::CardsInARow),
    RunTask(TaskType::CardsInaRowAscending, CardRun::CardsInARowAscending),
    RunTask(TaskType::CardsInaRowDescending, CardRun::CardsInARowDescending),
    RunTask(TaskType::ClubsInaRow, CardRun::ClubsInaRow),
    RunTask(TaskType::HeartsInaRow, CardRun::HeartsInaRow),
    RunTask(TaskType::SpadesInaRow, CardRun::SpadesInaRow),
    RunTask(TaskType::DiamondsInaRow, CardRun::DiamondsInaRow),
    RunTask(TaskType::BlackCardsInaRow, CardRun::BlackCardsInaRow),
    RunTask(TaskType::RedCardsInaRow, CardRun::RedCardsInaRow),
    RunTask(TaskType::NoClubs, CardRun::NoClubsInaRow),
    RunTask(TaskType::NoHearts, CardRun::NoHeartsInaRow),
    RunTask(TaskType::NoSpades, CardRun::NoSpadesInaRow),
    RunTask(TaskType::NoDiamonds, CardRun::NoDiamondsInaRow),
    RunTask(TaskType::NoFacedCards, CardRun::NoFacedCardsInaRow),
    RunTask(TaskType::FacedCards, CardRun::FacedCardsInaRow),
    {TaskType::MinPoints, Measure::Score, {}},
    RunTask(TaskType::AlternatingColors, CardRun::AlterningColorsInaRow),
    {TaskType::NoMistakes, Measure::YesNo, {}},
    {TaskType::ClearAllCards, Measure::YesNo, {}},
};

const Kind* KindOf(TaskType type) {
    for (const Kind& k : Kinds)
        if (k.Type == type) return &k;
    return nullptr;
}

std::string Struck(const std::string& s) { return "<s>" + s + "</s>"; }

}  // namespace

// Localization key made from the enumerator's value plus one: value 0 gives "task1", and Configure
// adds "_full" for the long text. Reordering TaskType would move the texts to other objectives.
std::string TaskTerm(TaskType type) { return "task" + std::to_string(static_cast<int>(type) + 1); }

// Gives 0 for yes/no objectives and for types without a line in Kinds, the same as for a run the
// level does not ask for.
int TaskTarget(TaskType type, const CardBoardTasks& tasks) {
    const Kind* k = KindOf(type);
    if (!k) return 0;
    switch (k->Measure) {
        case Measure::Run: return tasks[k->Run];
        case Measure::Score: return tasks.MinScore;
        case Measure::YesNo: return 0;
    }
    return 0;
}

int TaskCounter(TaskType type, const CoardBoardStatistics& stats) {
    const Kind* k = KindOf(type);
    if (!k) return 0;
    switch (k->Measure) {
        case Measure::Run: return stats[k->Run];
        case Measure::Score: return stats.Score;
        case Measure::YesNo: return 0;
    }
    return 0;
}

// ---- one row ----

BoardTask* BoardTask::NewTask(lh::TaskType _task) {
    BoardTasks* board = BoardTasks::instance;
    GameObject* parent = board && board->Panel ? board->Panel->Object() : nullptr;
    GameObject* o = Templates::Instantiate(TemplateNames::Task, parent);
    auto* row = o ? o->GetComponent<BoardTask>() : nullptr;
    if (!row) {
        Debug::LogError(std::string("\"") + TemplateNames::Task + "\" could not be made; objective " + TaskTerm(_task) +
                        " is not shown");
        if (o) World::Current().Destroy(o);
        return nullptr;
    }
    row->TaskType = _task;
    if (board) {
        // The list does not hold this row yet, so its size is the row's index: the first centre
        // lies at -26, the second at -26 - 52 = -78.
        if (auto* rect = o->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({0, -RowHeight / 2 - RowHeight * static_cast<float>(board->boardTasksList.size())});
    }
    row->Configure();
    row->_completed = false;
    if (board) board->boardTasksList.push_back(row);
    return row;
}

// CheckTask calls this again at each step while the condition holds; the test against the old
// value keeps the jingle and the glow to the change from unmet to met.
void BoardTask::SetCompleted(bool value) {
    if (value && !_completed) {
        Sound::Play("Objective Completed Jingle");
        if (BoardTasks::instance) BoardTasks::instance->GlowNow();
    }
    _completed = value;
}

void BoardTask::Configure() {
    LevelBoardView& view = LevelBoard();
    if (!view.Stats || !view.Config) return;
    const CoardBoardStatistics& stats = *view.Stats;
    const CardBoardTasks& tasks = view.Config->Tasks;
    std::string term = TaskTerm(TaskType);
    std::string full = term + "_full";
    int t = TaskTarget(TaskType, tasks);
    // Once met, the full target stands in for the counter: an objective met at 5 still reads 5 of
    // 5 if its counter later drops to 0.
    int p = _completed ? t : TaskCounter(TaskType, stats);
    const std::string& language = Localization::Table().CurrentLanguage();
    // The language is compared too, so switching it renews the texts though no number moved. The
    // empty test forces the first fill even when the numbers equal the fields' starting values.
    if (p == _shownProgress && t == _shownTarget && stats.Score == _shownScore && _completed == _shownCompleted &&
        language == _shownLanguage && !Text.empty())
        return;
    _shownProgress = p;
    _shownTarget = t;
    _shownScore = stats.Score;
    _shownCompleted = _completed;
    _shownLanguage = language;
    switch (TaskType) {
        case lh::TaskType::ClearAllCards:
        case lh::TaskType::NoMistakes:
            Text = Localization::Get(term);
            TextFull = Localization::Get(full);
            break;
        // The short text takes the progress first, unlike the default case: 3 of 5 passes 3, 5, 5
        // here and 5, 3, 5 there. The order has to match the placeholders in the localized
        // strings.
        case lh::TaskType::CardsInaRow:
            Text = Localization::Format(term, p, t, t);
            TextFull = Localization::Format(full, t, p, t);
            break;
        case lh::TaskType::MinPoints:
            // The live score, even once met.
            Text = Localization::Format(term, tasks.MinScore, stats.Score);
            TextFull = Localization::Format(full, tasks.MinScore, stats.Score);
            break;
        default:
            Text = Localization::Format(term, t, p, t);
            TextFull = Localization::Format(full, t, p, t);
            break;
    }
    // The row carries the long text; BoardTasks::FixedUpdate reads the short one for the top
    // label.
    if (TextLabel* l = label.Get()) {
        l->Color = _completed ? Color{0, 0, 0, 0.3f} : Color::Black();
        l->Text = _completed ? Struck(TextFull) : TextFull;
        // Long texts shrink to fit the row instead of running out of it.
        l->AutoSizeMin = RowMinFontSize;
    }
}

// Only moves a row towards met: a condition that stops holding later does not take the completion
// back.
void BoardTask::CheckTask() {
    LevelBoardView& view = LevelBoard();
    if (!view.Stats || !view.Config) return;
    CoardBoardStatistics& stats = *view.Stats;
    bool met = false;
    switch (TaskType) {
        case lh::TaskType::ClearAllCards:
            met = stats.LevelCompleted;
            break;
        case lh::TaskType::NoMistakes:
            if (stats.Mistakes > 0) {
                // -1 marks the mistake as handled, so the dialog opens once.
                stats.Mistakes = -1;
                if (BoardTasks::instance) BoardTasks::instance->MistakeMade.Invoke();
            }
            met = stats.NoMistakes;
            break;
        case lh::TaskType::MinPoints:
            met = stats.Score >= view.Config->Tasks.MinScore;
            break;
        // Reaching the target is enough: for 5, a counter of 4 fails and 5 passes. A type without
        // a line in Kinds would compare 0 with 0 and be met at once, so a new counted type needs
        // its line there.
        default:
            met = TaskCounter(TaskType, stats) >= TaskTarget(TaskType, view.Config->Tasks);
            break;
    }
    if (met) SetCompleted(true);
}

void BoardTask::FadeInMusic() { Sound::FadePlaylistsToVolume(1, 0.5f); }

// Configure runs first, so an objective met by this CheckTask is drawn struck through from the
// next step on.
void BoardTask::FixedUpdate() {
    Configure();
    CheckTask();
}

void BoardTask::Update() {
    if (_completed) CompletedTickCount += Time::DeltaTime();
}

// ---- the board ----

void BoardTasks::Awake() {
    instance = this;
    isOpen = false;
    if (RectTransform* b = Board.Get()) b->SetSize({BoardWidth, static_cast<float>(MinSize)});
    if (Panel)
        if (auto* g = Panel->Object()->GetComponent<CanvasGroup>()) g->Alpha = 0;
}

void BoardTasks::OnDestroy() {
    // Another board may already have taken the pointer in its own Awake; only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

std::vector<BoardTask*> BoardTasks::Rows() const {
    std::vector<BoardTask*> rows;
    for (auto& h : boardTasksList)
        if (BoardTask* t = h.Get()) rows.push_back(t);
    return rows;
}

// Needs the level configuration in place. The list is not emptied here, so a second call would add
// the rows again below the first ones.
void BoardTasks::CreateTasks() {
    const CardBoardConfig* config = LevelBoard().Config;
    if (!config) {
        Debug::LogError("BoardTasks: no level configuration; no objectives created");
        return;
    }
    const CardBoardTasks& tasks = config->Tasks;
    for (const Kind& k : Kinds) {
        // Yes/no objectives have no target to test, so their flags are read instead. A further
        // yes/no kind would fall through to ClearAllCards unless it gets its own test.
        bool wanted = k.Measure != Measure::YesNo
                          ? TaskTarget(k.Type, tasks) > 0
                          : (k.Type == TaskType::NoMistakes ? tasks.NoErrors : tasks.ClearAllCards);
        if (wanted) BoardTask::NewTask(k.Type);
    }
    Arrange();
}

// Derives both heights from the row count, so it has to run after rows are added. With 3 rows, top
// = 56 + 34 * 2 = 124: the closed board is 124 + 8 = 132 high and the open one 124 + 52 * 3 + 20 =
// 300. No rows count as one line, which gives 64 and 128.
void BoardTasks::Arrange() {
    // The closed board lists every objective; the open one adds the rows' full texts below.
    int lines = std::max<int>(1, static_cast<int>(Rows().size()));
    float top = TopLabelHeight + TopLineHeight * static_cast<float>(lines - 1);
    MinSize = static_cast<int>(top + 8);
    MaxSize = static_cast<int>(top + RowHeight * static_cast<float>(lines) + 20);
    if (TextLabel* l = labelTop.Get()) {
        l->Transform()->SetAnchoredPosition({l->Transform()->AnchoredPosition().x, -top / 2});
        l->Transform()->SetSize({l->Transform()->Size().x, top - 8});
    }
    if (RectTransform* p = Panel.Get()) p->SetAnchoredPosition({p->AnchoredPosition().x, -top});
    if (RectTransform* b = Board.Get()) b->SetSize({BoardWidth, static_cast<float>(isOpen ? MaxSize : MinSize)});
}

void BoardTasks::GlowNow() {
    if (RectTransform* b = Board.Get()) {
        GameObject* o = b->Object();
        // Two yoyo loops widen the board to 1.1 and bring it back, so it ends at the scale it
        // started from.
        Tween::Scale(o, Vec3{1.1f, 1, 1}, 0.5f).SetEase(Ease::OutBounce).SetLoops(2, LoopType::Yoyo);
        ScoreBonusText::Spawn(ObjectivePoints, LevelBoardView::WorldPointOf(o));
    } else {
        ScoreBonusText::Spawn(ObjectivePoints, LevelBoardView::WorldPointOf(Object()));
    }
}

void BoardTasks::CheckTasks() {
    for (BoardTask* t : Rows()) t->CheckTask();
}

// A board without rows counts as completed.
bool BoardTasks::AllCompleted() const {
    for (BoardTask* t : Rows())
        if (!t->Completed()) return false;
    return true;
}

// A row's time grows only while it is completed, so an unmet row keeps this true. The wait ends
// once the last row to be met has been complete for 3 seconds; without rows there is none.
bool BoardTasks::NeedWait() const {
    for (BoardTask* t : Rows())
        if (t->CompletedTickCount < 3) return true;
    return false;
}

// The flag flips at once while the tweens still run, so a press in mid-movement already asks for
// the opposite direction.
void BoardTasks::OpenClose() {
    CloseHint.Invoke();
    RectTransform* b = Board.Get();
    GameObject* panel = Panel ? Panel->Object() : nullptr;
    if (isOpen) {
        if (b) Tween::Size(b->Object(), {BoardWidth, static_cast<float>(MinSize)}, 0.5f).SetEase(Ease::InBack);
        isOpen = false;
        if (panel) Tween::Fade(panel, 0, 0.1f);
    } else {
        if (b) Tween::Size(b->Object(), {BoardWidth, static_cast<float>(MaxSize)}, 0.5f).SetEase(Ease::OutBounce);
        isOpen = true;
        if (panel) Tween::Fade(panel, 1, 0.5f);
        // A canvas inside the heads-up canvas draws in sibling order: the open panel goes on top.
        if (b) b->Object()->SetAsLastSibling();
    }
}

void BoardTasks::FixedUpdate() {
    if (Canvas* c = PanelCanvas.Get()) c->SortingOrder = isOpen ? 100 : 0;
    TextLabel* top = labelTop.Get();
    if (!top) return;
    // One line per objective, struck once met; the label is touched only when its text changes.
    std::string text;
    // Lines follow the list, which is creation order, with a break only between texts.
    for (auto& h : boardTasksList) {
        BoardTask* t = h.Get();
        if (!t) continue;
        if (!text.empty()) text += '\n';
        text += t->Completed() ? Struck(t->Text) : t->Text;
    }
    if (!text.empty() && top->Text != text) top->Text = std::move(text);
}

// ---- building ----

void RegisterTaskTemplates() {
    Templates::Register(TemplateNames::Task, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("Task", parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SizeDelta = {BoardTasks::BoardWidth - 16, RowHeight};
        rect->Pivot = {0.5f, 0.5f};
        // Anchored to the panel's top centre with the pivot in the middle, so the offsets NewTask
        // sets are row centres measured down from the panel's top edge.
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        TextLabel* l = Ui::CreateText(o, "Label", "", {0, 0}, {BoardTasks::BoardWidth - 24, RowHeight - 6}, 22);
        l->Alignment = TextAlign::Left;
        l->AutoSize = true;
        l->AutoSizeMax = 22;
        l->Color = Color::Black();
        o->AddComponent<BoardTask>()->label = l;
        return o;
    });
}

BoardTasks* BuildTasksHud(GameObject* canvas) {
    if (!canvas) {
        Debug::LogError("BuildTasksHud: no canvas");
        return nullptr;
    }
    // Wired before anything wakes.
    World::Batch batch(canvas->GetWorld());
    // The frame hangs from the top right; it grows downwards when opened.
    RectTransform* root = Ui::CreateRect(canvas, "BoardTasks", {-150, -20}, {BoardTasks::BoardWidth, 64});
    root->SetAnchors({1, 1}, {1, 1});
    root->Pivot = {0.5f, 1};
    GameObject* o = root->Object();
    o->AddComponent<Canvas>();
    o->AddComponent<RectMask>();
    Image* frame = Ui::CreateImage(o, "Background", {0, 0}, {0, 0}, "panel", Color{1, 1, 1, 0.96f});
    frame->Sliced = true;
    frame->Transform()->Stretch();
    // The whole board opens and closes, not only its small arrow.
    auto* frameButton = frame->Object()->AddComponent<Button>();
    frameButton->TargetGraphic = frame;

    // Left of the open/close arrow, with room to spare.
    TextLabel* top = Ui::CreateText(o, "labelTop", "", {-24, -TopLabelHeight / 2}, {BoardTasks::BoardWidth - 84, TopLabelHeight - 8}, 24);
    top->Transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    top->Color = Color::Black();
    top->AutoSize = true;
    top->AutoSizeMax = 24;
    top->AutoSizeMin = 12;
    // Lines break only at the newlines FixedUpdate inserts, which fits the one line per objective
    // that Arrange allows for.
    top->Wrap = false;
    top->Alignment = TextAlign::Left;

    RectTransform* panel = Ui::CreateRect(o, "Panel", {0, -TopLabelHeight}, {BoardTasks::BoardWidth, 0});
    panel->SetAnchors({0, 1}, {1, 1});
    panel->Pivot = {0.5f, 1};
    // The anchors span the parent's width, so 0 means exactly as wide as the board. This replaces
    // the size given to CreateRect.
    panel->SizeDelta = {0, 400};
    // Clicks pass through the open panel to the frame behind it, whose button closes the board.
    panel->Object()->AddComponent<CanvasGroup>()->BlocksRaycasts = false;

    // Awake reads Board and Panel, so the fields below have to be set while the batch is still
    // open.
    auto* tasks = o->AddComponent<BoardTasks>();
    tasks->Board = root;
    tasks->Panel = panel;
    tasks->labelTop = top;
    tasks->PanelCanvas = o->GetComponent<Canvas>();

    Button* toggle = Ui::CreateButton(o, "OpenClose", "", {-22, -TopLabelHeight / 2}, {36, 36}, "arrow");
    toggle->Object()->GetComponent<RectTransform>()->SetAnchors({1, 1}, {1, 1});
    // The listeners hold a handle, not a plain pointer: once the board is destroyed it gives null
    // and a click does nothing.
    Handle<BoardTasks> h(tasks);
    for (Button* b : {toggle, frameButton})
        b->OnClick.AddPersistentListener([h] {
            if (BoardTasks* t = h.Get()) t->OpenClose();
        });
    return tasks;
}

}  // namespace lh
