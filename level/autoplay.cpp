#include "level/autoplay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/dialogs.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/base/log.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/input.h"
#include "engine/scene/motion.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/form_help.h"
#include "level/level.h"
#include "level/level_boosters.h"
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

// Free to press: on the table, face up, nothing on top, not moving, and the pointer reaches it.
bool Free(World& world, Card* c) {
    return c->CardPosition() == CardPosition::Table && c->Info->Flipped && !c->HasCardOnTop &&
           !Tween::IsTweening(c->Object()) && PointerReaches(world, c);
}

// A matching press on a root cuts it: a play like another, once the cut is under way no more.
bool Playable(World& world, Card* c, Card* top) {
    if (c->Info->CardType != CardType::Card || !c->PodeCombinar()) return false;
    return !c->RootBeingCut && top && top->CombinaCom(*c) && Free(world, c);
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

bool AnyFire(CardBoard& board) {
    return std::any_of(board.Mesa.begin(), board.Mesa.end(), [](Card* c) { return c->Obstacle() == "fire"; });
}

Card* ChoosePlay(World& world, CardBoard& board) {
    Card* top = board.CartaDeckVirado();
    // A water card played away keeps its fire alight: play it last while a fire burns.
    bool fire = AnyFire(board);
    Card* best = nullptr;
    int bestScore = -1000;
    for (Card* c : board.Mesa) {
        if (!Playable(world, c, top)) continue;
        int score = 10 * Frees(c) + Follows(board, c) - (fire && c->Obstacle() == "water" ? 100 : 0);
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

// A plain table card a tesla, a rocket or an explosion would hit.
bool Hittable(Card* c) {
    return c->Info->CardType == CardType::Card && (c->Obstacle().empty() || c->Obstacle() == "water");
}

// Whether setting off this free power-up hits anything.
bool PowerUpHelps(CardBoard& board, Card* p) {
    CardType kind = p->Info->CardType;
    if (kind == CardType::Dynamite) return true;
    Vec3 at = p->Object()->Position();
    for (Card* c : board.Mesa) {
        if (c == p || !Hittable(c)) continue;
        Vec3 o = c->Object()->Position();
        // A rocket crosses the cards in its row or column; 120 by 168 is a card.
        bool row = std::abs(o.y - at.y) < 168, column = std::abs(o.x - at.x) < 120;
        switch (kind) {
            case CardType::Tesla:
                if (c->Info->Flipped && !c->HasCardOnTop) return true;
                break;
            case CardType::RocketLeft: if (row && o.x < at.x) return true; break;
            case CardType::RocketRight: if (row && o.x > at.x) return true; break;
            case CardType::RocketUp: if (column && o.y > at.y) return true; break;
            case CardType::RocketDown: if (column && o.y < at.y) return true; break;
            default: break;
        }
    }
    return false;
}

// A special card worth pressing now: a power-up that hits something, or a card to collect.
bool WorthPressing(CardBoard& board, Card* c) {
    CardType kind = c->Info->CardType;
    if (kind == CardType::Card || kind == CardType::Key || kind == CardType::Hammer) return false;
    if (!c->Obstacle().empty()) return false;  // a locked, rocky or frozen special cannot act
    if (c->Info->IsBoardPowerUp()) return PowerUpHelps(board, c);
    return kind == CardType::CoinCard || kind == CardType::CharacterCard || c->Info->IsBoosterCard();
}

// A free key or hammer: to its one reachable lock or rock, dragged to one of several, or spent
// when none is left at all; while its targets are all covered it waits.
AutoplayMove UseTool(CardBoard& board, Card* tool) {
    bool key = tool->Info->CardType == CardType::Key;
    std::vector<Card*> reachable;
    bool anyLeft = false;
    for (Card* c : board.Mesa) {
        if (c == tool) continue;
        bool target = key ? c->Obstacle() == "lock" : c->HasRockObstacle();
        if (!target) continue;
        anyLeft = true;
        if (!c->HasCardOnTop) reachable.push_back(c);
    }
    if (reachable.size() == 1) return {tool, nullptr};
    if (reachable.empty()) return anyLeft ? AutoplayMove{} : AutoplayMove{tool, nullptr};
    // A single rock breaks with one blow.
    auto pick = std::find_if(reachable.begin(), reachable.end(), [](Card* c) { return c->Obstacle() == "rock_1"; });
    return {tool, pick != reachable.end() ? *pick : reachable.front()};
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

// A key on its way: the lock's picture went at once, the lock itself goes a few seconds later.
bool UnlockUnderWay(const CardBoard& board) {
    for (Card* c : board.Mesa)
        if (c->Info->IsLockedNeedKey())
            if (SpriteRenderer* lock = c->ObstacleSprite.Get(); lock && !lock->Object()->ActiveSelf()) return true;
    return false;
}

// Stuck with an empty stock: a booster that can still turn the level, pressed on the bar as a
// player would. The joker plays on anything, extra cards refill the stock, the shuffle deals new
// faces; the others wait for the player's judgement.
bool SpendBooster(World& world, int& used) {
    LevelBoosters* bar = LevelBoosters::instance;
    if (!bar) return false;
    // Pressed as a player would, so a replay sees the presses; called directly where no button is.
    auto press = [&](GameObject* o, auto fallback) {
        if (o && o->ActiveInHierarchy() && world.Press(o)) return;
        fallback();
    };
    for (CardType kind : {CardType::Joker, CardType::ExtraCards, CardType::Shuffle}) {
        for (auto& h : bar->Boosters) {
            LevelBooster* b = h.Get();
            if (!b || b->Kind() != kind || b->Locked() || b->Qtde() <= 0) continue;
            press(b->Object()->FindChild("Card"), [b] { b->ClickBooster(); });
            if (bar->ActiveBooster.Get() != b || !bar->UseButtonShown()) continue;
            int before = b->Qtde();
            press(bar->btUse.Get(), [bar] { bar->UseBooster(); });
            if (b->Qtde() < before) {
                ++used;
                return true;
            }
        }
    }
    if (bar->ActiveBooster.Get()) bar->Close();
    return false;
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

// A dialog's button pressed by the pointer, as a player would (so a replay sees the press);
// what it does is called directly only when the button is not there.
template <class Fallback>
void PressButton(World& w, Behaviour* dialog, const char* path, Fallback fallback) {
    GameObject* button = dialog ? dialog->Object()->Find(path) : nullptr;
    if (button && button->ActiveInHierarchy() && w.Press(button)) return;
    fallback();
}

// Pointer down on one card, over to another, up there: a key or hammer taken to its target.
void Drag(World& w, Card* from, Card* to) {
    auto a = w.ScreenCenterOf(from->Object());
    auto b = w.ScreenCenterOf(to->Object());
    if (!a || !b) {
        Debug::LogError("autoplay: could not drag " + from->Object()->Path());
        return;
    }
    Input::QueuePointerMove(*a);
    Input::QueuePointerButton(0, true);
    w.Frame(1.0f / 60);
    Input::QueuePointerMove(*b);
    w.AdvanceFrames(2);
    Input::QueuePointerButton(0, false);
    w.Frame(1.0f / 60);
}

using Ignored = std::vector<Handle<Card>>;

bool IsIgnored(const Ignored& ignored, Card* c) {
    return std::any_of(ignored.begin(), ignored.end(), [c](const Handle<Card>& h) { return h.Get() == c; });
}

AutoplayMove Choose(World& world, CardBoard& board, const Ignored& ignored) {
    // What lies free and acts comes first: collecting costs nothing, and a power-up set off early
    // reaches more cards (and bursts the water before a play carries it off).
    for (Card* c : board.Mesa)
        if (!IsIgnored(ignored, c) && WorthPressing(board, c) && Free(world, c)) return {c, nullptr};
    for (Card* c : board.Mesa) {
        CardType kind = c->Info->CardType;
        if ((kind != CardType::Key && kind != CardType::Hammer) || !c->Obstacle().empty() || IsIgnored(ignored, c) ||
            !Free(world, c))
            continue;
        if (AutoplayMove use = UseTool(board, c); use.Press) return use;
    }
    if (Card* play = ChoosePlay(world, board); play && !IsIgnored(ignored, play)) return {play, nullptr};
    return {};
}

}  // namespace

AutoplayMove ChooseAutoplayMove(World& world, CardBoard& board) { return Choose(world, board, {}); }

AutoplayResult Autoplay(World& world, const AutoplaySettings& settings) {
    double toolLandsAt = 0;
    AutoplayResult result;
    float oldScale = Time::TimeScale();
    // Game seconds per frame as asked, whatever the animation speed paces the clock at.
    Time::SetTimeScale(std::max(0.1f, settings.TimeScale) / Motion::Speed());
    double start = Time::GameTime();
    double doneAt = -1;
    Ignored ignored;
    std::string round;
    while (Time::GameTime() - start < settings.MaxGameSeconds) {
        Level* level = Level::instance;
        CardBoard* board = CardBoard::instance;
        if (!level || !board) {
            world.Frame(1.0f / 60);
            continue;
        }
        if (IsOpen(level->dialogMistake.Get())) {
            world.Advance(0.3f);
            PressButton(world, level->dialogMistake.Get(), "Panel/btOk", [&] { level->dialogMistake->Ok(); });
            continue;
        }
        // A hint bubble: closed as a player would, by its close corner, or by a click once the
        // bubble takes clicks (after 2 s).
        if (Dialog* help = level->dialogHelp.Get(); IsOpen(help)) {
            world.Advance(0.3f);
            formHelp* bubble = help->Object()->GetComponent<formHelp>();
            Button* corner = help->EscapeButton.Get();
            if (corner && corner->Object()->ActiveInHierarchy()) {
                Press(world, corner->Object());
            } else if (bubble && bubble->Base) {
                if (bubble->OpenTickCount <= 2) world.Advance(2.1f - bubble->OpenTickCount);
                Press(world, bubble->Base->Object());
            }
            world.AdvanceFrames(3);
            continue;
        }
        // Asked whether to end the turn on a card it cannot reach: it ends it, as it meant to.
        if (IsOpen(level->dialogEndTurn.Get())) {
            world.Advance(0.3f);
            PressButton(world, level->dialogEndTurn.Get(), "Panel/btEndTurn", [&] { level->EndTurnNow(); });
            continue;
        }
        // A booster kind found for the first time: its dialog is read and closed.
        if (formNewBooster* found = formNewBooster::instance; found && IsOpen(found->Form.Get())) {
            world.Advance(0.3f);
            PressButton(world, found->Form.Get(), "Panel/btOk", [&] { found->Close(); });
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
        // A key on its way opens its lock in a few real seconds: a player waits for the card
        // instead of turning the stock away meanwhile.
        if (UnlockUnderWay(*board)) {
            // Nothing else moves meanwhile: wait the key's real seconds in long frames.
            world.Frame(0.25f);
            continue;
        }
        if (!level->PlayingSemNenhumDialog() || !Settled(*board) || Time::GameTime() < toolLandsAt) {
            world.Frame(1.0f / 60);
            continue;
        }
        // Pooled cards come back in the next round as other cards.
        if (std::string now = std::to_string(board->Level) + board->SubLevel; now != round) {
            round = now;
            ignored.clear();
        }
        if (AutoplayMove move = Choose(world, *board, ignored); move.Press) {
            Card* play = move.Press;
            Handle<Card> pressed(play);
            Card* top = board->CartaDeckVirado();
            std::string obstacle = play->Obstacle();
            int mistakes = board->Stats.Mistakes;
            // A hammer's blow lands 0.75 s after the press: a second one sent meanwhile at the
            // same rock would be wasted.
            if (play->Info->CardType == CardType::Hammer || play->Info->CardType == CardType::Key)
                toolLandsAt = Time::GameTime() + 1.0;
            if (move.DropOn)
                Drag(world, play, move.DropOn);
            else
                Press(world, play->Object());
            world.AdvanceFrames(3);
            if (CardBoard::instance != board) continue;
            Card* still = pressed.Get();
            if (!still || still->RootBeingCut || std::find(board->Mesa.begin(), board->Mesa.end(), still) == board->Mesa.end()) continue;
            // A press that left everything as it was would be made again: never press that card again.
            // A press the table refused is not such a one: a hint bubble that opened between the
            // choice and the press (in long frames, the same frame) holds every card until it closes.
            bool changed = board->CartaDeckVirado() != top || still->Obstacle() != obstacle ||
                           Tween::IsTweening(still->Object()) || board->UsingKey || board->UsingHammer;
            bool refused = !still->CanClickCardNow() || IsOpen(level->dialogHelp.Get());
            if (!changed && !refused) ignored.emplace_back(still);
            bool plain = still->Info->CardType == CardType::Card;
            if ((plain && board->CartaDeckVirado() == top) || board->Stats.Mistakes > mistakes) ++result.WastedClicks;
            continue;
        } else if (board->RoundDecided()) {
            // The round is over; what is left is being collected.
            world.Frame(1.0f / 60);
            continue;
        } else if (!board->Deck.empty()) {
            Press(world, board->Deck.back()->Object());
        } else if (settings.UseBoosters && SpendBooster(world, result.BoostersUsed)) {
            world.AdvanceFrames(30);
            continue;
        } else if (!board->Mesa.empty() && level->btEndTurn && level->btEndTurn->Object()->ActiveInHierarchy()) {
            Press(world, level->btEndTurn->Object());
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
