/*
 * Runs a level from scene start to win or loss. Start loads and deals the first round and wires
 * the board to the view, the tasks and the dialogs; each fixed step then refreshes the labels and,
 * while no dialog or input block is up, watches the table. A decided and emptied table loads the
 * next round into the same scene, and when there is none the stock is cashed in and the completed
 * dialog opens, or the failed one if a task is still open. The Playing flag and the controller's
 * input block time pause that watching, so code that starts an animation often sets the block too.
 */
#include "level/level.h"

#include <algorithm>

#include "app/dialogs.h"
#include "app/main_controller.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "core/card.h"
#include "core/card_board.h"
#include "core/editor_level_files.h"
#include "core/card_effects.h"
#include "core/level_files.h"
#include "engine/services/analytics.h"
#include "engine/base/files.h"
#include "engine/scene/input.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/audio/sound.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/board_tasks.h"
#include "level/coin_bonus.h"
#include "level/form_help.h"
#include "level/level_board_view.h"
#include "level/level_end_dialogs.h"
#include "level/score_bonus_text.h"
#include "services/rate_control.h"

namespace lh {

Level* Level::instance = nullptr;

namespace {
Main* Controller() { return Main::main(); }

// Without a controller this reads 0, which counts as not blocked.
float BlockLeft() {
    Main* m = Controller();
    return m ? m->BlockedUITickCount : 0;
}

void BlockInput(float seconds) {
    if (Main* m = Controller()) m->SetBlockedUITickCount(seconds);
}

// The first round has an empty suffix, so the rounds run "", b, c, d, e, f. After f comes f again.
std::string NextSubLevel(const std::string& s) {
    if (s.empty()) return "b";
    if (s == "b") return "c";
    if (s == "c") return "d";
    if (s == "d") return "e";
    return "f";
}
}  // namespace

// ---- levels on disk ----

bool Level::LevelExists(int level) {
    // A test play from the editor plays the editor's own level files.
    return LevelAvailable(level) || (CardBoard::TestingFromEditor && EditorRoundExists(level, ""));
}

// Counts up from 1 and stops at the first gap: with levels 1, 2, 3 and 5 present it gives 3. Level
// 1 is taken for granted and returned even when nothing is found.
int Level::LastLevel() {
    int last = 1;
    while (LevelExists(last + 1)) ++last;
    return last;
}

lh::Player* Level::CurrentPlayer() const {
    Main* m = Controller();
    return m ? m->Player() : nullptr;
}

// ---- start ----

void Level::Start() {
    lh::CardBoard* board = CardBoard.Get();
    instance = this;
    RateControl::LogEvent();
    if (TextRenderer* t = labelTotalCardsCrystallBall.Get())
        if (GameObject* badge = t->Object()->Parent()) badge->SetActive(false);
    if (GameObject* e = btEditor.Get()) e->SetActive(CardBoard::TestingFromEditor);

    // The dialogs of the scene left behind are gone; one still open on the kept canvas (a notice
    // at start-up) stays modal, so the table waits for it.
    auto& modals = Dialogs::Modals();
    modals.erase(std::remove_if(modals.begin(), modals.end(),
                                [](const Handle<Dialog>& d) { return !d.Get() || !d->Object()->ActiveInHierarchy(); }),
                 modals.end());
    Playing = true;
    if (CoinBonus::AnyInFlight()) Debug::Log("Coin Bonus - Reseted to Fix Problem");
    // WatchTable and ShowLevelCompletedDialog both wait while coins are in flight, so a count left
    // over from the scene before would hold this level up.
    CoinBonus::ResetCounters();
    lh::Player* player = CurrentPlayer();
    if (!board || !player) {
        Debug::LogError("The level scene has no board or no current profile");
        // With Playing off, WatchTable never runs on a board that was not loaded.
        Playing = false;
        return;
    }
    PlayerSaveData& save = player->SaveData;
    // A level this build does not ship (a save from a longer edition, or past the last level) plays
    // the last level; the save keeps where the player is.
    int played = save.ActiveLevel;
    if (!LevelExists(played)) {
        played = LastLevel();
        Debug::LogError("Level " + std::to_string(save.ActiveLevel) + " is not part of this build; playing level " +
                        std::to_string(played));
    }
    Analytics::CustomEvent("LevelPlayed " + std::to_string(played), {{"gold", save.Gold}});
    // The two numbers can differ from here on: with 40 levels present and a save at 57,
    // ActiveLevelFileName is 40 and ActiveLevel stays 57. The labels and the loader use the first,
    // the special cases for level 1 the second.
    save.ActiveLevelFileName = played;
    save.Level(played).Played = true;

    board->Level = save.ActiveLevelFileName;
    // Playing before the load: the loader turns special cards already found into plain ones only then.
    board->Playing = true;
    board->Load(board->Level, "", true);
    // Must come before the level 1 rigging below, or the shuffle would move the 10 and the 9 away
    // from their places.
    board->ShuffleStock();

    if (save.ActiveLevel == 1) {
        if (TextRenderer* t = TotalCardsDeck.Get())
            if (GameObject* badge = t->Object()->Parent()) badge->SetActive(false);
        // The first turns teach the rule: a 10, then a 9. A short stock rigs what it has.
        size_t n = board->Deck.size();
        // The back of Deck is the top of the stock. With 20 cards, index 19 becomes the 10 and
        // index 18 the 9.
        if (n >= 1) board->Deck[n - 1]->SetCardNumber(10);
        if (n >= 2) board->Deck[n - 2]->SetCardNumber(9);
    }

    LevelBoardView& view = LevelBoard();
    // The view gets bare pointers into the board and the save, so OnDisable has to clear it. The
    // callbacks hold a handle instead and answer false or 0 once the board is gone.
    view.Stats = &board->Stats;
    view.Config = &board->Config;
    Handle<lh::CardBoard> bh(board);
    view.Playing = [bh] { return bh && bh->Playing; };
    view.TableCardCount = [bh] { return bh ? static_cast<int>(bh->Mesa.size()) : 0; };
    view.Purse = &save;
    board->ScoreTextSink = [](int points, Vec3 at) { ScoreBonusText::Spawn(points, at); };

    if (BoardTasks* tasks = BoardTasks::instance) {
        tasks->CreateTasks();
        // The listeners keep a handle to the level, so an event raised after it is gone does
        // nothing.
        Handle<Level> self(this);
        tasks->MistakeMade.AddListener([self] {
            if (Level* l = self.Get())
                if (formMistake* m = l->dialogMistake.Get()) m->Show();
        });
        tasks->CloseHint.AddListener([self] {
            if (Level* l = self.Get())
                CloseHelpBubble(l->dialogHelp.Get());
        });
    }
    StartInterface();
    // The display is pushed off at once and then slid back in. Both moves are relative and cancel
    // out: hud_lower goes 600 down, then 600 up to where it was laid out.
    HideHud(true);
    ShowHud();
    Sound::PlayPlaylist("level");
    StartSequence(StartPlayLevel(1.0f));
}

void Level::StartInterface() {
    if (CanvasGroup* end = btEndTurn.Get()) end->Object()->SetActive(false);
    lh::CardBoard* board = CardBoard.Get();
    GameObject* parent = board->BackgroundParent.Get();
    if (!parent) parent = board->Object();
    // Walks a copy of the child list, since destroying children may change the list itself.
    for (auto* old : std::vector<GameObject*>(parent->Children())) Object()->GetWorld().Destroy(old);
    Templates::Instantiate(TemplateNames::Background(board->Background), parent);
}

// Hides the table's cards for the length of the start message, then deals them. The board is
// looked up again after the wait because the scene may have been left meanwhile.
Task Level::StartPlayLevel(float Delay) {
    lh::CardBoard* board = CardBoard.Get();
    for (Card* c : board->Mesa) c->Object()->SetActive(false);
    board->ShowLevelStartMessage();
    co_await WaitSeconds(Delay);
    if (lh::CardBoard* b = CardBoard.Get()) b->FlyCardsFromDeck();
}

// ---- heads-up display ----

void Level::MoveHud(float sign, bool animate) {
    // A sign of 1 moves the pieces out and -1 brings them back. The offsets are added to wherever
    // a piece stands now, so each hide needs exactly one show: two hides in a row would leave
    // hud_up 600 away instead of 300.
    struct Move {
        ObjectRef ref;
        Vec3 offset;
    };
    lh::CardBoard* board = CardBoard.Get();
    Move moves[] = {
        {hud_lower, {0, -600, 0}},  {board ? board->DeckParent : ObjectRef{}, {0, -600, 0}},
        {hud_up, {0, 300, 0}},      {hud_upleft, {0, 300, 0}},
        {hud_upright, {0, 300, 0}}, {hud_lowerleft, {-300, 0, 0}},
    };
    for (auto& m : moves) {
        GameObject* o = m.ref.Get();
        if (!o) continue;
        Vec3 offset = m.offset * sign;
        if (!animate) {
            o->SetLocalPosition(o->LocalPosition() + offset);
        } else if (sign > 0) {
            // Going out waits a second and then takes a second; coming in below takes half a
            // second with no wait.
            Tween::LocalMove(o, offset, 1.0f).SetRelative().SetDelay(1.0f).SetEase(Ease::InSine);
        } else {
            Tween::LocalMove(o, offset, 0.5f).SetRelative().SetEase(Ease::OutSine);
        }
    }
}

void Level::HideHud(bool NoTween) {
    if (!NoTween) Sound::Play("sfx_menu_out", 1, "", 1.0f);
    MoveHud(1, !NoTween);
}

void Level::ShowHud() {
    Sound::Play("sfx_menu_out");
    MoveHud(-1, true);
}

// ---- every frame ----

void Level::Update() {
    ButtonIsDownNow = Input::GetMouseButton(0);
    ButtonDown = Input::GetMouseButtonDown(0);
    ButtonUp = Input::GetMouseButtonUp(0);
    if (CardBoard::TestingFromEditor && Input::GetKeyDown(Key::Escape)) Editor();
    Main* m = Controller();
    lh::Player* player = CurrentPlayer();
    // Gold is set again every frame, so whatever was spent is back by the next one.
    if (m && player && m->SaveData.InfiniteGold) player->SaveData.Gold = 99999;
    lh::CardBoard* board = CardBoard.Get();
    // Neither held nor just pressed means the player has let go of the tool.
    // CheckCanUseKeyOrHammer stands last because it is not a plain test: it uses the tool on the
    // focused card. Only when that fails is the pick cancelled here.
    if (board && (board->UsingKey || board->UsingHammer) && !ButtonIsDownNow && !ButtonDown &&
        !CheckCanUseKeyOrHammer()) {
        Card* used = board->UsingKey ? board->UsingKey.Get() : board->UsingHammer.Get();
        if (used) used->AdjustCardSprite(false, false);
        board->UsingKey = Handle<Card>();
        board->UsingHammer = Handle<Card>();
        board->KeyOrHammerTargets.clear();
    }
}

// Tries the waiting key or hammer on the focused card. Returns true when the tool was spent, and
// false, with nothing changed, when no card is focused or the card does not suit the tool.
bool Level::CheckCanUseKeyOrHammer() {
    lh::CardBoard* board = CardBoard.Get();
    Card* focused = board ? board->FocusedCard.Get() : nullptr;
    if (!focused) return false;
    // The effect starts at the tool's object, or at the target card itself when there is no such
    // object.
    auto from = [&](ObjectRef tool) {
        GameObject* o = tool.Get();
        return o ? o->Position() : focused->Object()->Position();
    };
    if (board->UsingKey && focused->Info->IsLockedNeedKey()) {
        board->SetCanUseUndowNow(false);
        CardEffects::Current().Unlock(from(board->Key), *focused);
        // The key shrinks for half a second before it is killed, but UsingKey is cleared right
        // below, so the next frame's Update does not try to use it again.
        if (Card* key = board->UsingKey.Get())
            Tween::Scale(key->Object(), 0.0f, 0.5f).SetEase(Ease::InBack).OnComplete([h = Handle<Card>(key)] {
                if (Card* k = h.Get()) k->Kill();
            });
        board->UsingKey = Handle<Card>();
        board->KeyOrHammerTargets.clear();
        // Lasts as long as the key's shrinking, and holds back WatchTable for that time as well.
        BlockInput(0.5f);
        CloseHelpBubble(dialogHelp.Get());
        return true;
    }
    if (board->UsingHammer && focused->HasRockObstacle()) {
        board->SetCanUseUndowNow(false);
        CardEffects::Current().UseHammer(from(board->Hammer), *focused);
        // The hammer goes at once, without the key's shrinking, so no input block is needed for
        // it.
        if (Card* hammer = board->UsingHammer.Get()) hammer->Kill();
        board->UsingHammer = Handle<Card>();
        board->KeyOrHammerTargets.clear();
        return true;
    }
    return false;
}

bool Level::Undo(Vec3 pos) {
    Sound::Play("flip+place");
    lh::CardBoard* board = CardBoard.Get();
    return board && board->UndoCardFromDeckVirado(pos);
}

// The gate for advancing the game: the level is running, no input block is left and no dialog is
// visible.
bool Level::PlayingSemNenhumDialog() const {
    return BlockLeft() <= 0 && !Dialogs::IsThereAnyVisible() && Playing;
}

// ---- every fixed step ----

void Level::UpdateCrystalBallBadge() {
    TextRenderer* label = labelTotalCardsCrystallBall.Get();
    lh::CardBoard* board = CardBoard.Get();
    if (!label || !board) return;
    GameObject* badge = label->Object()->Parent();
    if (!badge) return;
    // The badge's active state serves as the memory of what is shown. Switching it on here makes
    // this condition false on the next step, so the growing starts only once.
    if (!board->CrystallBallCards.empty() && !badge->ActiveSelf()) {
        badge->SetLocalScale({0, 0, 1});
        badge->SetActive(true);
        Tween::Scale(badge, 0.7f, 2.0f).SetEase(Ease::OutBounce);
    } else if (board->CrystallBallCards.empty() && badge->ActiveSelf() && !Tween::IsTweening(badge)) {
        // The badge stays active until the shrinking ends, so the tweening test above keeps this
        // from starting again at every step. A badge still growing is first left to finish.
        Tween::Scale(badge, 0.0f, 1.0f).SetEase(Ease::InBack).OnComplete([ref = badge->Ref()] {
            if (GameObject* b = ref.Get()) b->SetActive(false);
        });
    }
    label->SetText(std::to_string(board->CrystallBallCards.size()));
}

void Level::UpdateEndTurnButton() {
    CanvasGroup* end = btEndTurn.Get();
    lh::CardBoard* board = CardBoard.Get();
    if (!end || !board) return;
    GameObject* o = end->Object();
    if (!o->ActiveSelf() && board->Deck.empty()) {
        // Made transparent before it is switched on, so it does not flash at its old alpha before
        // the fade begins.
        end->Alpha = 0;
        o->SetActive(true);
        Tween::To([end] { return end->Alpha; }, [end](float a) { end->Alpha = a; }, 1, 0.5f, o).SetDelay(0.5f);
        Sound::Play("sfx-pop");
    } else if (o->ActiveSelf() && !board->Deck.empty() && !Tween::IsTweening(o)) {
        // The stock can fill again, and then the button fades out. Both fades name the button's
        // object as their target, which is what lets the tweening test above see them.
        Tween::To([end] { return end->Alpha; }, [end](float a) { end->Alpha = a; }, 0, 0.2f, o)
            .OnComplete([ref = o->Ref()] {
                if (GameObject* g = ref.Get()) g->SetActive(false);
            });
        Sound::Play("sfx-pop");
    }
}

void Level::FixedUpdate() {
    lh::CardBoard* board = CardBoard.Get();
    if (!board) return;
    // Cards counted as animating are left out of the number: 12 in the stock with 3 animating
    // shows 9.
    if (TextRenderer* t = TotalCardsDeck.Get())
        t->SetText(std::to_string(static_cast<int>(board->Deck.size()) - board->Stats.PlusCardsAnimating));
    UpdateCrystalBallBadge();
    // The labels are rebuilt only when what they show changes (or the language does).
    int shownLevel = CurrentPlayer() ? CurrentPlayer()->SaveData.ActiveLevelFileName : 0;
    // Capped so that the label cannot show a round beyond the last one.
    int shownRound = std::min(board->ActiveRound(), board->TotalRounds());
    const std::string& language = Localization::Table().CurrentLanguage();
    if (shownLevel != _shownLevel || shownRound != _shownRound || language != _shownLanguage) {
        _shownLevel = shownLevel;
        _shownRound = shownRound;
        _shownLanguage = language;
        if (TextLabel* l = labelLevel.Get())
            l->Text = Localization::Table().Format("levelnumber", {std::to_string(shownLevel)});
        if (TextLabel* r = labelRound.Get()) {
            std::string round = Localization::Table().Format(
                "roundnumber", {std::to_string(shownRound), std::to_string(board->TotalRounds())});
            // A level's name is optional: when the table has the term, for level 7 "levelname_7",
            // it is put before the round text.
            const std::string name = "levelname_" + std::to_string(shownLevel);
            if (Localization::Table().HasTerm(name)) round = Localization::Get(name) + "  \u00b7  " + round;
            r->Text = round;
        }
    }
    Main* m = Controller();
    if (m && m->IsCheatEnabled()) CheckSkipLevel();
    if (Os().IsDevelopmentBuild()) CheckSkipLevel();
    // The labels above keep up to date behind a dialog; the table and the end-turn button wait
    // until it is closed.
    if (!PlayingSemNenhumDialog()) return;
    WatchTable();
    UpdateEndTurnButton();
}

// Acts only once the board calls the round decided. It first clears the special cards left on the
// table, then, on a later step that finds the table empty, moves on to the next round.
void Level::WatchTable() {
    lh::CardBoard* board = CardBoard.Get();
    if (!board->RoundDecided()) return;
    if (CoinBonus::AnyInFlight() || board->AnimatingPowerUp) return;
    if (!board->Mesa.empty()) {
        // Walks a copy, since clicking a card can take it out of Mesa.
        for (Card* c : std::vector<Card*>(board->Mesa)) {
            // A card already moving or shrinking was dealt with on an earlier step; without this
            // test it would be clicked or scored again at each one.
            if (Tween::IsTweening(c->Object())) continue;
            CardType kind = c->Info->CardType;
            if (kind == CardType::CoinCard || kind == CardType::CharacterCard) {
                c->Click();
            } else if (c->Info->IsBoardPowerUp()) {
                ScoreBonusText::Spawn(150, c->Object()->Position());
                Handle<Card> h(c);
                Tween::Scale(c->Object(), Vec3{0, 0, 1}, 0.25f).SetEase(Ease::InBack).OnComplete([h] {
                    if (Card* k = h.Get()) k->Kill();
                });
                Sound::Play("card_flip_bonus");
            }
        }
        return;
    }
    NextLevelIfExists();
}

// ---- rounds and the end ----

void Level::NextLevelIfExists() {
    lh::CardBoard* board = CardBoard.Get();
    // The suffix moves on before the load, and a failed load is how the end of the level is found:
    // after the last round of a three-round level, "d" is tried and not found.
    board->SubLevel = NextSubLevel(board->SubLevel);
    if (!board->Load(board->Level, board->SubLevel, false)) {
        // No bonus cards after the last round: the stock is being cashed in.
        CompletouLevel();
        return;
    }
    // The scene stays as it is between rounds: only the new layout flies in, at once.
    BlockInput(1.0f);
    board->ShowLevelStartMessage();
    board->FlyCardsFromDeck();
    lh::Player* p = CurrentPlayer();
    if (p && p->SaveData.ActiveLevel != 1) {
        // Entering the second round adds 3 cards to the stock and entering the third adds 2; later
        // rounds add none.
        if (board->SubLevel == "b") board->PlusCardsBonus(3);
        if (board->SubLevel == "c") board->PlusCardsBonus(2);
    }
}

void Level::CompletouLevel() {
    // Lets the ending run once, so the stock cannot be cashed in twice.
    if (_completing) return;
    _completing = true;
    lh::CardBoard* board = CardBoard.Get();
    Playing = false;
    board->Stats.LevelCompleted = true;
    // The stats are completed before CheckTasks below, so tasks judged there can count on them.
    if (board->Stats.Mistakes == 0) board->Stats.NoMistakes = true;
    BoardTasks* tasks = BoardTasks::instance;
    if (tasks) tasks->CheckTasks();
    // Clearing the table is not enough: one open task turns the win into a failure, and the stock
    // is not cashed in.
    if (tasks && !tasks->AllCompleted()) {
        if (formLevelFailed* failed = dialogLevelFailed.Get()) failed->Show();
        return;
    }
    float d = 0;
    lh::Player* p = CurrentPlayer();
    if (p && p->SaveData.ActiveLevel >= 2) {
        Vec3 target = LevelBoardView::WorldPointOf(ScoreCounter.Get());
        // Goes from the top of the stock down, each card leaving 0.2 s after the one before.
        for (auto it = board->Deck.rbegin(); it != board->Deck.rend(); ++it) {
            GameObject* o = (*it)->Object();
            Handle<lh::CardBoard> bh(board);
            Tween::Move(o, {target.x, target.y, -550}, 1.0f).SetDelay(d).SetEase(Ease::InOutSine);
            Tween::Rotate(o, {720, 720, 720}, 1.0f, RotateMode::FastBeyond360).SetRelative().SetDelay(d);
            Tween::Scale(o, 1.4f, 0.5f).SetDelay(d).SetEase(Ease::InOutSine);
            // Halfway through its flight the card starts to shrink, and its 50 points are added
            // when the shrinking ends, 1 s after it left. The handles cover a scene left in the
            // meantime.
            Tween::DelayedCall(d + 0.5f, [bh, o = o->Ref()] {
                if (!o.Get()) return;
                Sound::Play("card_flip_bonus");
                // The cards stay in Deck during the cash-in. Raising this count is what makes the
                // stock label fall: with 5 cards, it shows 3 after two of them.
                if (lh::CardBoard* b = bh.Get()) b->Stats.PlusCardsAnimating += 1;
                Tween::Scale(o.Get(), 0.0f, 0.5f).SetEase(Ease::InOutSine).OnComplete([bh] {
                    if (lh::CardBoard* b = bh.Get()) b->Stats.Score += 50;
                });
            });
            d += 0.2f;
        }
    }
    bool cashIn = p && p->SaveData.ActiveLevel >= 2;
    // The same total the flying cards add one by one: 3 cards give 150.
    StockBonus = cashIn ? 50 * static_cast<int>(board->Deck.size()) : 0;
    float D = cashIn ? 0.2f * static_cast<float>(board->Deck.size()) : 0.0f;
    BlockInput(D + 1.0f);
    // With 3 cards D is 0.6, so the dialog is due at 1.6 s, after the last card has scored at 1.4
    // s. An empty stock needs only 0.5 s.
    StartSequence(ShowLevelCompletedDialog(board->Deck.empty() ? D + 0.5f : D + 1.0f));
}

Task Level::ShowLevelCompletedDialog(float _Delay) {
    co_await WaitSeconds(_Delay);
    // A star's coins leave late; they are promised from the moment it is earned.
    while (CoinBonus::AnyInFlight()) co_await NextFrame();
    while (BoardTasks::instance && BoardTasks::instance->NeedWait()) co_await NextFrame();
    if (formLevelCompleted* done = dialogLevelCompleted.Get()) {
        lh::CardBoard* board = CardBoard.Get();
        done->Show(board ? static_cast<int>(board->Mesa.size()) : 0);
    }
}

void Level::CheckSkipLevel() {
    lh::Player* p = CurrentPlayer();
    if (Input::GetKeyDown(Key::G) && p) p->SaveData.Gold = AddCurrency(p->SaveData.Gold, 100);
    if (!Input::GetKeyDown(Key::N)) return;
    lh::CardBoard* board = CardBoard.Get();
    if (!board) return;
    Skipped = true;
    // A copy, because killing cards changes Mesa. The emptied table then lets WatchTable move on
    // as after a normal round.
    std::vector<Card*> table = board->Mesa;
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        Card* c = *it;
        if (c->Info->CardType == CardType::CoinCard) {
            Sound::Play("found_item");
            // A coin card collected before pays 20, a new one 200.
            CoinBonus::Spawn(c->AlreadyWasCollectedBefore ? 20 : 200, c->Object()->Position());
        }
        c->Kill(false);
    }
    // In round c the tasks are marked done as well, since CompletouLevel would otherwise end the
    // skipped level as failed.
    if (board->SubLevel == "c" && BoardTasks::instance)
        for (auto& t : BoardTasks::instance->boardTasksList)
            if (BoardTask* task = t.Get()) task->SetCompleted(true);
}

void Level::OnDisable() {
    Playing = false;
    // Cleared only if it still points here, so a level that has already taken over keeps its
    // place.
    if (instance == this) instance = nullptr;
    LevelBoard().Clear();
}

// ---- buttons ----

bool Level::CanPlayFromTable() const {
    // Looks for an uncovered, face-up card that goes on the top of the face-up pile. Rooted cards
    // do not count, and with no face-up pile the answer is false.
    lh::CardBoard* board = CardBoard.Get();
    Card* top = board ? board->CartaDeckVirado() : nullptr;
    if (!top) return false;
    for (Card* c : board->Mesa)
        if (c->Info->Flipped && !c->HasCardOnTop && c->PodeCombinar() && c->Obstacle() != "root" && top->CombinaCom(*c))
            return true;
    return false;
}

void Level::EndTurn() {
    // Asks for confirmation only while a play is left on the table; otherwise the turn ends at
    // once.
    if (Dialog* ask = dialogEndTurn.Get(); ask && Playing && CanPlayFromTable()) {
        Dialogs::ShowDialog(ask, 0, ShowDialogEffect::Fade);
        return;
    }
    EndTurnNow();
}

void Level::EndTurnNow() {
    // Also reached from EndTurn with no question open, hence the test before closing it.
    if (Dialog* ask = dialogEndTurn.Get(); ask && ask->Object()->ActiveSelf()) Dialogs::CloseDialog(ask);
    Playing = false;
    if (formLevelFailed* failed = dialogLevelFailed.Get()) failed->Show();
}

void Level::Map() {
    // A test play goes back to the editor without saving the profile.
    if (CardBoard::TestingFromEditor) {
        SceneFlow::Go(SceneNames::Editor);
        return;
    }
    if (Main* m = Controller()) m->Save();
    SceneFlow::Go(SceneNames::Cemetery);
}

void Level::Options() {
    if (Main* m = Controller()) Dialogs::ShowDialog(m->formOptions.Get(), 0, ShowDialogEffect::Fade);
}

void Level::Menu() { Dialogs::ShowDialog(formMenu.Get(), 0, ShowDialogEffect::Fade); }

// Loading the scene again is the whole restart: Start reads the level from the save and builds
// everything anew.
void Level::RestartLevel() { SceneFlow::Go(SceneNames::Level); }

void Level::ShowInApp() { Debug::Log("The diamonds store is not part of this build yet"); }

void Level::MoreGold() {
    if (lh::Player* p = CurrentPlayer()) p->SaveData.Gold = AddCurrency(p->SaveData.Gold, 100);
}

void Level::Editor() { SceneFlow::Go(SceneNames::Editor); }

void Level::Continue() {
    // Continued before the stars got to it: the win is recorded first.
    if (formLevelCompleted* done = dialogLevelCompleted.Get()) done->RecordProgress();
    // A won level goes back to the story map where the build has one, else straight on.
    if (SceneFlow::Has(SceneNames::Cemetery) && !CardBoard::TestingFromEditor) {
        // Map saves the profile itself; the path below has to do so before it loads the scene.
        Map();
        return;
    }
    if (Main* m = Controller()) m->Save();
    SceneFlow::Go(SceneNames::Level);
}

}  // namespace lh
