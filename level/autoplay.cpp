#include "level/autoplay.h"

#include <algorithm>

#include "app/dialogs.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/level.h"
#include "level/level_end_dialogs.h"

namespace lh {

namespace {

// Whether the pointer at the card's centre reaches the card itself: a card lying exactly under
// another one (same place, same depth) is not covered by it but cannot be clicked either.
bool PointerReaches(World& world, Card* c) {
    auto centre = world.ScreenCenterOf(c->Object());
    if (!centre) return false;
    for (GameObject* o = world.PointerTarget(*centre); o; o = o->Parent())
        if (o == c->Object()) return true;
    return false;
}

// A matching click on a root cuts it (the card stays, freed 1.5 s later): a play like another.
bool Playable(World& world, Card* c, Card* top) {
    return c->Info->Flipped && !c->HasCardOnTop && c->PodeCombinar() && !c->RootBeingCut && top &&
           top->CombinaCom(*c) && !Tween::IsTweening(c->Object()) && PointerReaches(world, c);
}

// Face-down cards this play would leave with nothing on top.
int Frees(Card* c) {
    int n = 0;
    for (auto& below : c->CardsBellow) {
        Card* b = below.Get();
        if (!b || b->Info->Flipped) continue;
        bool others = false;
        for (auto& above : b->CardsOnTop)
            if (Card* a = above.Get(); a && a != c) others = true;
        n += !others;
    }
    return n;
}

// How many other table cards could follow this one straight away.
int Follows(CardBoard& board, Card* c) {
    int n = 0;
    for (Card* other : board.Mesa)
        if (other != c && other->Info->Flipped && !other->HasCardOnTop && c->CombinaCom(*other)) ++n;
    return n;
}

Card* ChoosePlay(World& world, CardBoard& board) {
    Card* top = board.CartaDeckVirado();
    Card* best = nullptr;
    int bestScore = -1;
    for (Card* c : board.Mesa) {
        if (!Playable(world, c, top)) continue;
        int score = 10 * Frees(c) + Follows(board, c);
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

bool Settled(CardBoard& board) {
    if (board.PlayingTickCount <= 1.7f || board.Stats.PlusCardsAnimating > 0) return false;
    // A freed card turns face up at the next step: a player waits to see it.
    for (Card* c : board.Mesa)
        if (!c->Info->Flipped && !c->HasCardOnTop && c->PodeVirar()) return false;
    for (auto* pile : {&board.Mesa, &board.DeckVirado})
        for (Card* c : *pile)
            if (Tween::IsTweening(c->Object())) return false;
    return true;
}

bool IsOpen(Behaviour* dialog) {
    if (!dialog) return false;
    for (auto& d : Dialogs::Modals())
        if (d.Get() && d->Object() == dialog->Object()) return true;
    return false;
}

void Press(World& w, GameObject* o) {
    if (!w.Press(o)) Debug::LogError("autoplay: could not press " + o->Path());
}

}  // namespace

AutoplayResult Autoplay(World& world, const AutoplaySettings& settings) {
    AutoplayResult result;
    float oldScale = Time::TimeScale();
    Time::SetTimeScale(std::max(0.1f, settings.TimeScale));
    double start = Time::GameTime();
    double doneAt = -1;
    while (Time::GameTime() - start < settings.MaxGameSeconds) {
        Level* level = Level::instance;
        CardBoard* board = CardBoard::instance;
        if (!level || !board) {
            world.Frame(1.0f / 60);
            continue;
        }
        if (IsOpen(level->dialogMistake.Get())) {
            world.Advance(0.3f);
            level->dialogMistake->Ok();
            continue;
        }
        // Asked whether to end the turn on a card it cannot reach: it ends it, as it meant to.
        if (IsOpen(level->dialogEndTurn.Get())) {
            world.Advance(0.3f);
            level->EndTurnNow();
            continue;
        }
        bool completed = IsOpen(level->dialogLevelCompleted.Get());
        bool failed = IsOpen(level->dialogLevelFailed.Get());
        if (completed || failed) {
            // Let the star sequence record the progress before reporting.
            if (doneAt < 0) doneAt = Time::GameTime();
            if (failed || Time::GameTime() - doneAt > 6) {
                result.Result = completed ? "completed" : "failed";
                break;
            }
            world.Frame(1.0f / 60);
            continue;
        }
        if (!level->PlayingSemNenhumDialog() || !Settled(*board)) {
            world.Frame(1.0f / 60);
            continue;
        }
        if (Card* play = ChoosePlay(world, *board)) {
            Handle<Card> pressed(play);
            Press(world, play->Object());
            world.AdvanceFrames(3);
            if (Card* still = pressed.Get(); still && CardBoard::instance == board && !still->RootBeingCut &&
                std::find(board->Mesa.begin(), board->Mesa.end(), still) != board->Mesa.end())
                ++result.WastedClicks;
            continue;
        } else if (!board->Deck.empty()) {
            Press(world, board->Deck.back()->Object());
        } else if (!board->Mesa.empty() && level->btEndTurn && level->btEndTurn->Object()->ActiveInHierarchy()) {
            level->EndTurn();
        } else {
            world.Frame(1.0f / 60);
            continue;
        }
        world.AdvanceFrames(3);
    }
    if (result.Result.empty()) result.Result = "stopped";
    if (CardBoard* board = CardBoard::instance) {
        result.Stars = board->Stats.TotalStars;
        result.Score = board->Stats.Score;
        result.CardsLeft = static_cast<int>(board->Mesa.size());
        result.Mistakes = std::max(0, board->Stats.Mistakes);
    }
    result.GameSeconds = static_cast<float>(Time::GameTime() - start);
    Time::SetTimeScale(oldScale);
    return result;
}

}  // namespace lh
