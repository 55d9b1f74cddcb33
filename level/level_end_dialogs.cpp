/*
 * Builds the dialogs around the end of a level (won, lost, a mistake, the in-level menu, the
 * end-turn question) and fills them from the running game. The Build functions create the objects,
 * store handles to them in the behaviours and bind the buttons; a later Show reads the board,
 * objectives, level and player, restacks the panel and opens the dialog. A win runs from Show
 * through StartShowStars into ShowStars, and both that sequence and the retry button call
 * RecordProgress, whose flags let the profile advance once. Confirming a mistake leads on to the
 * failed dialog.
 */
#include "level/level_end_dialogs.h"

#include "app/main_controller.h"
#include "app/dialog_kit.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "core/card_board.h"
#include "engine/services/analytics.h"
#include "engine/base/log.h"
#include "engine/audio/sound.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_build.h"
#include "engine/base/localization.h"
#include "level/board_tasks.h"
#include "level/coin_bonus.h"
#include "level/level.h"
#include "services/my_sql_log.h"

namespace lh {

namespace {
lh::Player* CurrentPlayer() {
    Main* m = Main::main();
    return m ? m->Player() : nullptr;
}

// Falls back to 0 without a main controller or player, so the analytics event names built from it
// stay well formed.
int ActiveLevel() {
    lh::Player* p = CurrentPlayer();
    return p ? p->SaveData.ActiveLevel : 0;
}

// A fractional time is cut, not rounded: 75.9 is reported as 75.
int PlayingSeconds() {
    CardBoard* b = CardBoard::instance;
    return b ? static_cast<int>(b->LevelPlayingSeconds) : 0;
}

// Dead handles are dropped, so index 0 and 1 in the result are the first and second live tasks,
// which the dialogs map to their two ribbons. The pointers are raw: use them at once and don't
// keep them across frames.
std::vector<BoardTask*> Objectives() {
    std::vector<BoardTask*> out;
    if (BoardTasks* tasks = BoardTasks::instance)
        for (auto& t : tasks->boardTasksList)
            if (BoardTask* task = t.Get()) out.push_back(task);
    return out;
}

// Both sizes share the height of 103, so the tween in ShowStars changes the width alone, from 90
// to 638. Ribbons are built at the open size, which is why the failed dialog, having no such
// tween, shows them full at once.
constexpr Vec2 RibbonClosed{90, 103};
constexpr Vec2 RibbonOpen{638, 103};

// Fits a built dialog's panel to its content: the height, and the title ribbon and close corner
// that sit on its top edge.
void FitPanelHeight(GameObject* panel, float height) {
    auto* rect = panel ? panel->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    rect->SetSize({rect->Size().x, height});
    for (const char* edge : {"TitleRibbon", "Close"})
        if (GameObject* o = panel->FindChild(edge))
            if (auto* r = o->GetComponent<RectTransform>()) {
                // The loop variable is a char pointer, so one side becomes a std::string to
                // compare the text and not the addresses. Positions count from the panel's middle:
                // at a height of 846 the ribbon goes to y = 423 - 10 = 413 and the close corner to
                // 393.
                float fromTop = edge == std::string("Close") ? 30.0f : 10.0f;
                r->SetAnchoredPosition({r->AnchoredPosition().x, height / 2 - fromTop});
            }
}

// Places a child of the panel at `fromTop` below the top edge of a panel `height` tall.
void PlaceFromTop(GameObject* o, float fromTop, float height) {
    // The x set by the builder is kept. For example, 325 below the top of a 736 tall panel gives y
    // = 368 - 325 = 43. A null object is skipped, so callers can pass a FindChild result
    // unchecked.
    if (auto* r = o ? o->GetComponent<RectTransform>() : nullptr)
        r->SetAnchoredPosition({r->AnchoredPosition().x, height / 2 - fromTop});
}

// to_string brings its own minus sign, so a plus is added for positive values alone: 5 gives "+5",
// 0 gives "0", -3 gives "-3".
std::string Signed(int value) { return (value > 0 ? "+" : "") + std::to_string(value); }
}  // namespace

// ---- completed ----

void formLevelCompleted::Awake() {
    // The lit stars stay inactive, leaving the empty slots visible, until ShowStars activates as
    // many as were earned.
    for (ObjectRef star : {Star1, Star2, Star3})
        if (GameObject* s = star.Get()) s->SetActive(false);
}

// A skipped level was not really played, so it leaves no entry in the log.
void formLevelCompleted::Log() {
    Level* level = Level::instance;
    if (level && level->Skipped) return;
    if (CardBoard* board = CardBoard::instance) MySqlLog::Instance().Log(*board);
}

void formLevelCompleted::Show(int) {
    Main* m = Main::main();
    if (m && m->Config.LogLevelsInfo) Log();
    CardBoard* board = CardBoard::instance;
    lh::Player* p = CurrentPlayer();
    // Sent before RecordProgress touches the profile, so the level number and gold are those from
    // before NextLevel.
    Analytics::CustomEvent("LevelCompleted " + std::to_string(ActiveLevel()),
                           {{"time", PlayingSeconds()},
                            {"stars", board ? board->Stats.TotalStars : 0},
                            {"score", board ? board->Stats.Score : 0},
                            {"gold", p ? p->SaveData.Gold : 0}});
    auto objectives = Objectives();
    // With no objectives the first ribbon stays, with an empty text; just the second one is ever
    // hidden. This matches Layout, which is told to leave room for at least one ribbon.
    if (TextLabel* l = labelObjective1.Get()) l->Text = objectives.empty() ? "" : objectives[0]->TextFull;
    if (objectives.size() >= 2) {
        if (TextLabel* l = labelObjective2.Get()) l->Text = objectives[1]->TextFull;
    } else if (RectTransform* second = Objective2.Get()) {
        second->Object()->SetActive(false);
    }
    Level* level = Level::instance;
    if (TextLabel* l = labelScore.Get()) l->Text = std::to_string(board ? board->Stats.Score : 0);
    if (TextLabel* l = labelStockBonus.Get()) l->Text = Signed(level ? level->StockBonus : 0);
    if (TextLabel* l = labelGold.Get()) l->Text = Signed(CoinBonus::LandedGold);
    Layout(objectives.size() >= 2 ? 2 : 1);
    // The power-ups must be in the save data before RecordProgress runs, since its Save is what
    // writes the profile out.
    if (board && p) p->SaveData.PowerUps = board->SavePowerUps();
    if (Level* level = Level::instance) level->HideHud(false);
    // Opens the gate in RecordProgress, which does nothing before this. It has to be set before
    // the star sequence starts and before the retry button can be pressed.
    _shown = true;
    Dialogs::ShowDialog(Object()->GetComponent<Dialog>(), 0.5f, ShowDialogEffect::Fade);
    Sound::Play("Level Completed Jingle");
    StartShowStars();
}

// The offsets build on each other from the last ribbon down. With one ribbon: rows start at 425,
// buttons sit at 425 + 108 + 108 = 641 and the panel is 736 tall; with two, the figures are 535,
// 751 and 846. Adding a row means raising the factor of rowStep as well.
void formLevelCompleted::Layout(int ribbons) {
    // Top to bottom: stars, ribbons, what was earned, buttons; the panel ends below them.
    const float lastRibbon = ribbons >= 2 ? 435.0f : 325.0f;
    const float firstRow = lastRibbon + 100, rowStep = 54;
    const float buttons = firstRow + 2 * rowStep + 108;
    const float height = buttons + 95;
    GameObject* panel = Object()->FindChild("Panel");
    FitPanelHeight(panel, height);
    // The middle star sits 35 higher than its neighbours. Slot and star get the same offset so
    // that the lit star lands on its empty one.
    const float starAt[3] = {175, 140, 175};
    ObjectRef stars[3] = {Star1, Star2, Star3};
    for (int i = 0; i < 3; ++i) {
        PlaceFromTop(stars[i].Get(), starAt[i], height);
        PlaceFromTop(panel ? panel->FindChild("StarSlot" + std::to_string(i + 1)) : nullptr, starAt[i], height);
    }
    if (Objective1) PlaceFromTop(Objective1->Object(), 325, height);
    if (Objective2) PlaceFromTop(Objective2->Object(), 435, height);
    TextLabel* values[3] = {labelScore.Get(), labelStockBonus.Get(), labelGold.Get()};
    for (int i = 0; i < 3; ++i) {
        if (!values[i] || !panel) continue;
        float y = firstRow + rowStep * static_cast<float>(i);
        PlaceFromTop(values[i]->Object(), y, height);
        // A caption is found by its value label's name, "Score" leading to "ScoreCaption". The
        // builder creates the pairs under these names, so renaming one side alone would leave the
        // caption behind.
        PlaceFromTop(panel->FindChild(values[i]->Object()->Name + "Caption"), y, height);
    }
    if (panel)
        for (const char* b : {"btContinue", "btRetry"}) PlaceFromTop(panel->FindChild(b), buttons, height);
}

void formLevelCompleted::RecordProgress() {
    // Two callers can arrive here, the star sequence and the retry button, in either order. The
    // first one after Show does the work and later calls return here, so NextLevel can't be
    // applied twice for one win.
    if (_progressRecorded || !_shown) return;
    _progressRecorded = true;
    CardBoard* board = CardBoard::instance;
    if (lh::Player* p = CurrentPlayer(); p && board)
        p->NextLevel(static_cast<int>(board->Mesa.size()), board->LevelPlayingSeconds, board->Stats.TotalStars);
    // In a test from the editor NextLevel still changes the profile in memory, but nothing is
    // saved here.
    if (Main* m = Main::main(); m && !CardBoard::TestingFromEditor) m->Save();  // kept even if the game quits here
}

void formLevelCompleted::StartShowStars() {
    // The scale is zeroed while the stars are inactive, so that when ShowStars activates them they
    // grow from nothing and don't flash up at full size.
    for (ObjectRef star : {Star1, Star2, Star3})
        if (GameObject* s = star.Get()) s->SetLocalScale({0, 0, 1});
    StartSequence(ShowStars(0.3f));
}

Task formLevelCompleted::ShowStars(float starsDelay) {
    for (auto ribbon : {Objective1, Objective2})
        if (RectTransform* r = ribbon.Get()) r->SetSize(RibbonClosed);
    co_await WaitSeconds(1.0f);
    CardBoard* board = CardBoard::instance;
    // Runs ahead of the ribbon and star animations, so cutting those short does not cost the
    // player the win.
    RecordProgress();
    Sound::Play("sfx-pop");
    for (auto ribbon : {Objective1, Objective2})
        if (RectTransform* r = ribbon.Get(); r && r->Object()->ActiveSelf())
            Tween::Size(r->Object(), RibbonOpen, 1.0f).SetEase(Ease::OutBounce);
    co_await WaitSeconds(1.0f);
    co_await WaitSeconds(starsDelay);
    int stars = board ? board->Stats.TotalStars : 0;
    GameObject* s[3] = {Star1.Get(), Star2.Get(), Star3.Get()};
    auto pop = [](GameObject* star, float delay) {
        if (!star) return;
        star->SetActive(true);
        // Each pop lasts half a second and the delays are 0, 0.5 and 1.0, so a star starts as the
        // one before it settles. The sounds carry the same delays; change both together. A delayed
        // star is already active, but invisible at zero scale.
        Tween::Scale(star, 1.0f, 0.5f).SetDelay(delay).SetEase(Ease::OutBounce);
    };
    if (stars >= 1) {
        pop(s[0], 0);
        Sound::Play("1Star");
    }
    if (stars >= 2) {
        pop(s[1], 0.5f);
        Sound::Play("2Star", 1, "", 0.5f);
    }
    if (stars >= 3) {
        pop(s[2], 1.0f);
        Sound::Play("3Star", 3, "", 1.0f);
    }
    // Leaves one second after the last pop: the third star settles at 1.5 and the wait is 2.5, the
    // second at 1.0 with 2.0, the first at 0.5 with 1.5.
    float wait = stars >= 3 ? 2.5f : (stars == 2 ? 2.0f : 1.5f);
    co_await WaitSeconds(wait);
}

// ---- failed ----

FailReason formLevelFailed::CurrentReason() {
    // A mistake is tested first, so it wins over a cleared table with an open objective. The
    // statistic signals a mistake by going below zero: 0 does not count, -1 does. Without a board
    // the answer is StockRanOut.
    CardBoard* board = CardBoard::instance;
    for (BoardTask* t : Objectives())
        if (t->TaskType == TaskType::NoMistakes && !t->Completed() && board && board->Stats.Mistakes < 0)
            return FailReason::Mistake;
    if (board && board->Stats.LevelCompleted) return FailReason::ObjectiveMissed;
    return FailReason::StockRanOut;
}

const char* formLevelFailed::ReasonTerm(FailReason reason) {
    switch (reason) {
        case FailReason::Mistake:
            return "failed_mistake";
        case FailReason::ObjectiveMissed:
            return "failed_objective";
        case FailReason::StockRanOut:
            // Leaves the switch for the shared return, so an unexpected value also gets the stock
            // text and the function never returns null.
            break;
    }
    return "failed_stock";
}

void formLevelFailed::Show() {
    Analytics::CustomEvent("LevelFailed " + std::to_string(ActiveLevel()), {{"time", PlayingSeconds()}});
    // Comes before CurrentReason and the rows below read Completed(), so the reason and the
    // ribbons agree on the same checked state.
    if (BoardTasks* tasks = BoardTasks::instance) tasks->CheckTasks();
    Sound::Play("Level Failed Jingle");
    if (TextLabel* l = labelReason.Get()) l->Text = Localization::Get(ReasonTerm(CurrentReason()));
    auto objectives = Objectives();
    struct Row {
        Handle<TextLabel> title;
        Handle<Image> ribbon, check;
    } rows[] = {{Title1, Objective1Sprite, Objective1Check}, {Title2, Objective2Sprite, Objective2Check}};
    for (size_t i = 0; i < 2; ++i) {
        Image* ribbon = rows[i].ribbon.Get();
        if (i >= objectives.size()) {
            // Title and tick are children of the ribbon, so hiding it hides the whole row.
            if (ribbon) ribbon->Object()->SetActive(false);
            continue;
        }
        bool met = objectives[i]->Completed();
        if (TextLabel* t = rows[i].title.Get()) t->Text = objectives[i]->TextFull;
        if (ribbon) {
            // An earlier Show with fewer objectives may have hidden this ribbon, so it is switched
            // on again explicitly.
            ribbon->Object()->SetActive(true);
            ribbon->Sprite = met ? "ribbon_task" : "ribbon_task_failed";
        }
        if (Image* check = rows[i].check.Get()) check->Object()->SetActive(met);
    }
    // Top to bottom: the reason, the ribbons, the retry button; the panel ends below it.
    const float lastRibbon = objectives.size() >= 2 ? 335.0f : 225.0f;
    // The button sits 120 below the last ribbon, with 118 more to the bottom edge: 225 + 238 = 463
    // for one objective, 335 + 238 = 573 for two.
    const float height = lastRibbon + 120 + 118;
    GameObject* panel = Object()->FindChild("Panel");
    FitPanelHeight(panel, height);
    if (TextLabel* l = labelReason.Get()) PlaceFromTop(l->Object(), 125, height);
    if (Objective1Sprite) PlaceFromTop(Objective1Sprite->Object(), 225, height);
    if (Objective2Sprite) PlaceFromTop(Objective2Sprite->Object(), 335, height);
    if (panel) PlaceFromTop(panel->FindChild("btRetry"), lastRibbon + 120, height);
    Dialogs::ShowDialog(Object()->GetComponent<Dialog>());
}

void formLevelFailed::Retry() { SceneFlow::Go(SceneNames::Level); }

// ---- mistake ----

void formMistake::Show() { Dialogs::ShowDialog(Object()->GetComponent<Dialog>()); }

// Closes itself before opening the failed dialog, so the two are not stacked. The level's loss is
// announced from here, not from Show.
void formMistake::Ok() {
    Dialogs::CloseDialog(Object()->GetComponent<Dialog>());
    if (Level* level = Level::instance)
        if (formLevelFailed* failed = level->dialogLevelFailed.Get()) failed->Show();
}

// ---- builders ----

namespace {
// Hands back two things: the ribbon image as the result and its text through the label reference,
// which the caller stores in a handle.
Image* Ribbon(GameObject* panel, const char* name, Vec2 at, TextLabel*& label) {
    Image* ribbon = Ui::CreateImage(panel, name, at, RibbonOpen, "ribbon_task");
    ribbon->Sliced = true;
    // With the pivot in the middle, the width tween in ShowStars opens the ribbon evenly to both
    // sides.
    ribbon->Transform()->Pivot = {0.5f, 0.5f};
    label = Ui::CreateText(ribbon->Object(), "Label", "", {0, 4}, {580, 80}, DialogText::Ribbon);
    label->Transform()->Stretch(12);
    // One line that shrinks to fit: two would spill out of the ribbon.
    label->Wrap = false;
    return ribbon;
}
}  // namespace

// The panel height and the y positions given here are starting values, replaced by Layout on each
// Show. The x positions and sizes do last, so horizontal changes belong here and vertical ones in
// Layout.
formLevelCompleted* BuildLevelCompletedDialog(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "dialogLevelCompleted", "levelcompleted", {900, 760});
    auto* done = f.dialog->Object()->AddComponent<formLevelCompleted>();
    done->TitleText = f.title;
    const Vec2 starAt[3] = {{-200, 210}, {0, 250}, {200, 210}};
    ObjectRef* slots[3] = {&done->Star1, &done->Star2, &done->Star3};
    for (int i = 0; i < 3; ++i) {
        // Layout looks these slots up by name, "StarSlot1" to "StarSlot3", so the names must stay
        // in step with it.
        Image* empty = Ui::CreateImage(f.panel, "StarSlot" + std::to_string(i + 1), starAt[i], {150, 150},
                                       "skull_star.disable");
        empty->RaycastTarget = false;
        Image* star = Ui::CreateImage(f.panel, "Star" + std::to_string(i + 1), starAt[i], {170, 170},
                                      "skull_star.enable");
        star->RaycastTarget = false;
        *slots[i] = star->Object()->Ref();
    }
    TextLabel* first = nullptr;
    TextLabel* second = nullptr;
    done->Objective1 = Ribbon(f.panel, "Objective1", {0, 30}, first)->Transform();
    done->Objective2 = Ribbon(f.panel, "Objective2", {0, -90}, second)->Transform();
    done->labelObjective1 = first;
    done->labelObjective2 = second;
    // Each row ties an object name and a text term to the member that receives the value label,
    // through a pointer to member. A new row also needs a place in the values array of Layout.
    const struct {
        const char* name;
        const char* term;
        Handle<TextLabel> formLevelCompleted::*slot;
    } rows[] = {{"Score", "score", &formLevelCompleted::labelScore},
                {"StockBonus", "stockbonus", &formLevelCompleted::labelStockBonus},
                {"Gold", "goldearned", &formLevelCompleted::labelGold}};
    for (const auto& row : rows) {
        AddDialogText(f.panel, std::string(row.name) + "Caption", row.term, {-170, 0}, {360, 54}, DialogText::Caption);
        done->*row.slot = Ui::CreateText(f.panel, row.name, "", {190, 0}, {300, 54}, DialogText::Value);
    }
    // Gets the address of the static pointer and not the Level it holds at build time. The same
    // action serves the continue button and the close corner.
    auto next = BindCurrent(&Level::instance, &Level::Continue);
    done->btContinue = AddDialogButton(f.panel, "btContinue", "continue", {160, -270}, "button_green", next);
    // A retry keeps the win as well, however soon it comes.
    Handle<formLevelCompleted> won(done);
    AddDialogButton(f.panel, "btRetry", "retry", {-160, -270}, "button_orange", [won] {
        // Comes before the restart because it reads stars, time and remaining cards from the board
        // of the won level.
        if (formLevelCompleted* d = won.Get()) d->RecordProgress();
        if (Level* l = Level::instance) l->RestartLevel();
    });
    f.dialog->OkButton = done->btContinue;
    // The close corner continues too: leaving the dialog means moving on.
    SetCloseAction(f, next);
    return done;
}

// As with the completed dialog, Show restacks the pieces, so the height and y values here are
// provisional.
formLevelFailed* BuildLevelFailedDialog(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "dialogLevelFailed", "levelfailed", {900, 640});
    auto* failed = f.dialog->Object()->AddComponent<formLevelFailed>();
    TextLabel* t1 = nullptr;
    TextLabel* t2 = nullptr;
    Image* r1 = Ribbon(f.panel, "Objective1", {0, 130}, t1);
    Image* r2 = Ribbon(f.panel, "Objective2", {0, 10}, t2);
    failed->Title1 = t1;
    failed->Title2 = t2;
    failed->Objective1Sprite = r1;
    failed->Objective2Sprite = r2;
    // Parented to the ribbon, so the tick moves and hides with it; Show switches it on for
    // objectives that were met.
    Image* c1 = Ui::CreateImage(r1->Object(), "Check", {290, 10}, {70, 70}, "tick");
    Image* c2 = Ui::CreateImage(r2->Object(), "Check", {290, 10}, {70, 70}, "tick");
    failed->Objective1Check = c1;
    failed->Objective2Check = c2;
    // The term is a placeholder; Show replaces the text with the actual reason.
    failed->labelReason = AddDialogText(f.panel, "Reason", "failed_stock", {0, 210}, {820, 110}, DialogText::Body.Sized(32));
    auto retry = Bind(failed, &formLevelFailed::Retry);
    f.dialog->OkButton = AddDialogButton(f.panel, "btRetry", "retry", {0, -190}, "button_green", retry);
    SetCloseAction(f, retry);
    return failed;
}

// Button and close corner both run Ok, so either way out of this dialog leads to the failed one.
formMistake* BuildMistakeDialog(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "dialogMistake", "mistake", {820, 480});
    auto* mistake = f.dialog->Object()->AddComponent<formMistake>();
    AddDialogText(f.panel, "Message", "mistake_info", {0, 40}, {700, 160}, DialogText::Body);
    auto ok = Bind(mistake, &formMistake::Ok);
    f.dialog->OkButton = AddDialogButton(f.panel, "btOk", "ok", {0, -140}, "button_green", ok);
    SetCloseAction(f, ok);
    return mistake;
}

// Returns the bare Dialog because the menu has fixed texts and needs no Show of its own.
Dialog* BuildLevelMenuDialog(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "formMenu", "menu", {760, 700});
    f.dialog->OkButton = AddDialogButton(f.panel, "btResume", "resume", {0, 150}, "button_green",
                                         Bind(f.dialog, &Dialog::CloseDialog));
    AddDialogButton(f.panel, "btRestart", "restart", {0, 30}, "button_orange",
                    BindCurrent(&Level::instance, &Level::RestartLevel));
    // The menu hands over to the dialog it opens instead of staying open under it: the back key
    // on that dialog then goes back to the game, and nothing peeks out from behind.
    Handle<Dialog> menu(f.dialog);
    AddDialogButton(f.panel, "btOptions", "options", {0, -90}, "button_turquoise", [menu] {
        if (Dialog* d = menu.Get()) Dialogs::CloseDialog(d);
        if (Level* l = Level::instance) l->Options();
    });
    AddDialogButton(f.panel, "btQuit", "quitgame", {0, -210}, "button_rose", [menu] {
        if (Dialog* d = menu.Get()) Dialogs::CloseDialog(d);
        if (Main* m = Main::main()) {
            // Saves before the question is asked, whichever answer the player then gives.
            m->Save();
            Dialogs::ShowDialog(m->formQuitGame.Get());
        }
    });
    return f.dialog;
}

// The default button is the one that leaves the turn running, so a hasty confirmation does not end
// it.
Dialog* BuildEndTurnDialog(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "dialogEndTurn", "endturn", {860, 480});
    AddDialogText(f.panel, "Message", "endturn_confirm", {0, 45}, {720, 170}, DialogText::Body);
    f.dialog->OkButton = AddDialogButton(f.panel, "btKeepPlaying", "keepplaying", {-175, -135}, "button_green",
                                         Bind(f.dialog, &Dialog::CloseDialog));
    AddDialogButton(f.panel, "btEndTurn", "endturn", {175, -135}, "button_rose",
                    BindCurrent(&Level::instance, &Level::EndTurnNow));
    return f.dialog;
}

}  // namespace lh
