/*
 * Shows one-time hints during play: a text bubble, bobbing arrows and the cards or HUD pieces it
 * talks about raised above the veil. FixedUpdate counts a delay down while nothing blocks the game
 * and then calls CheckHints, which walks the hints in order of priority and opens those that are
 * due. Open marks the hint as seen in the player's save data, runs the clean-up of a bubble it
 * replaces, shows the text and stores the new clean-up. Whatever a hint raises, moves or restyles
 * has to be undone in that clean-up, and raising comes after Open. One remembered HUD place and
 * the counter of opened hints are shared between them.
 */
#include "level/level_help.h"

#include <string>

#include "app/dialog_kit.h"
#include "app/dialogs.h"
#include "app/main_controller.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/base/localization.h"
#include "engine/gfx/particles.h"
#include "engine/scene/camera.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_widgets.h"
#include "level/board_tasks.h"
#include "level/form_help.h"
#include "level/level.h"

namespace lh {

LevelHelp* LevelHelp::instance = nullptr;

namespace {
// Where the bubble sits (canvas units from the centre): low on the right, beside the piles, where
// it covers neither the table nor the stock it talks about.
constexpr int kBubbleX = 560;
constexpr int kBubbleY = -330;
// The arrows above the veil (order 50) and the lifted cards (order 100).
constexpr int kArrowOrder = 200;

Player* CurrentPlayer() {
    Main* m = Main::main();
    return m ? m->Player() : nullptr;
}

// A screen object's centre as a world point (the arrows live in the world).
Vec3 WorldOf(GameObject* ui) {
    // Without an object the result is the world origin. If no screen centre can be worked out, the
    // object's own position is used.
    if (!ui) return {};
    auto screen = ui->GetWorld().ScreenCenterOf(ui);
    return screen ? Camera::Main().ScreenToWorld(*screen) : ui->Position();
}

void Lift(Card* c) {
    if (c) c->BringToFrontLayer();
}
// Takes a handle where Lift takes a pointer: it runs later, from a clean-up, when the card may be
// gone. In that case nothing happens.
void Drop(const Handle<Card>& c) {
    if (Card* card = c.Get()) card->MoveBackToDefaultLayer();
}

// Moves the flames of a burning card to another sorting layer, as they are drawables of their own
// and need moving separately from the card. Callers name the target layer both ways: nothing is
// remembered, so the clean-up has to pass the normal layer and order itself.
void FlameLayer(Card* c, const char* layer, int order) {
    GameObject* fire = c ? c->FireAnimation.Get() : nullptr;
    if (!fire) return;
    std::vector<Drawable*> drawables;
    fire->GetComponentsInChildren(drawables, true);
    for (Drawable* d : drawables) {
        d->SetSortingLayer(layer);
        d->SortingOrder = order;
    }
    std::vector<ParticleSystem*> particles;
    fire->GetComponentsInChildren(particles, true);
    for (ParticleSystem* p : particles) {
        // Restarts the flames so that they begin afresh on the new layer.
        p->Clear();
        p->Play();
    }
}

// Skips handles whose card is gone and returns null if none matches. The test is a plain function
// pointer, so a lambda passed here can't capture anything.
Card* FirstOf(const CardList& list, bool (*wanted)(const Card&)) {
    for (const Handle<Card>& h : list)
        if (Card* c = h.Get(); c && wanted(*c)) return c;
    return nullptr;
}

void ShowArrow(SpriteRenderer* arrow, Vec3 pos, Vec3 rotation, Vec3 anim) {
    if (!arrow) return;
    GameObject* o = arrow->Object();
    // Stops a hide or an endless bob still running from the previous hint, which would otherwise
    // pull against the tweens started below.
    Tween::Kill(o);
    o->SetActive(true);
    o->SetPosition(pos);
    // The angles are for an arrow pointing right; the picture points down.
    o->SetLocalEulerAngles(rotation + Vec3{0, 0, 90});
    o->SetLocalScale({0, 0, 1});
    Tween::Scale(o, Vec3{0.8f, 0.8f, 1}, 0.5f).SetEase(Ease::OutBack);
    // The offset is relative and repeats back and forth without end: {0, 50, 0} swings the arrow
    // between its start and 50 above it. It runs until the next Kill in ShowArrow or HideArrow.
    Tween::LocalMove(o, anim, 0.5f).SetRelative().SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
}

void HideArrow(SpriteRenderer* arrow, std::function<void()> onComplete) {
    if (!arrow) {
        if (onComplete) onComplete();
        return;
    }
    GameObject* o = arrow->Object();
    Tween::Kill(o);
    // The arrow can be destroyed while it shrinks, so the callback holds a reference it can check
    // and no raw pointer.
    ObjectRef ref = o->Ref();
    Tween::Scale(o, Vec3{0, 0, 1}, 0.3f).SetEase(Ease::InBack).OnComplete([ref, onComplete] {
        if (GameObject* a = ref.Get()) a->SetActive(false);
        if (onComplete) onComplete();
    });
}
}  // namespace

void LevelHelp::Awake() { instance = this; }

void LevelHelp::OnDestroy() {
    // Clears the pointer only if it still names this object, so a newer manager that has already
    // taken over is left in place.
    if (instance == this) instance = nullptr;
}

// Turns a hint's name into the matching flag in the save data. The names must equal those passed
// to Open; an unknown one gives null, and Open then shows the hint without marking it. A null name
// is caught first, because a std::string can't be built from a null pointer.
bool* LevelHelp::Flag(PlayerHelp& h, const char* name) {
    const std::string n = name ? name : "";
    struct Entry {
        const char* name;
        bool PlayerHelp::*flag;
    };
    static const Entry entries[] = {
        {"Tesla", &PlayerHelp::Tesla},       {"Dynamite", &PlayerHelp::Dynamite},
        {"Deck", &PlayerHelp::Deck},         {"FirstMistake", &PlayerHelp::FirstMistake},
        {"GoldenSkull", &PlayerHelp::GoldenSkull}, {"HammerRock", &PlayerHelp::HammerRock},
        {"HelpLowerHigherCard", &PlayerHelp::HelpLowerHigherCard}, {"KeyLock", &PlayerHelp::KeyLock},
        {"Rocket", &PlayerHelp::Rocket},     {"Task1", &PlayerHelp::Task1},
        {"Task2", &PlayerHelp::Task2},       {"Vine", &PlayerHelp::Vine},
        {"WaterFire", &PlayerHelp::WaterFire},
    };
    for (const Entry& e : entries)
        if (n == e.name) return &(h.*e.flag);
    return nullptr;
}

void LevelHelp::ShowArrowHelp(Vec3 pos, Vec3 rotation, Vec3 anim) { ShowArrow(ArrowHelp.Get(), pos, rotation, anim); }

void LevelHelp::HideArrowHelp(std::function<void()> onComplete) { HideArrow(ArrowHelp.Get(), std::move(onComplete)); }

void LevelHelp::FixedUpdate() {
    CardBoard* b = CardBoard::instance;
    if (!b || !b->PlayingForMoreThanOneSecond() || ShowingHelp) return;
    Main* m = Main::main();
    if ((m && m->IsUiBlocked()) || Dialogs::IsThereAnyVisible()) return;
    // The options can switch the hints off.
    if (m && !m->SaveData.ShowHelp) return;
    // Reached when none of the checks above blocks a hint, so the delay counts free play alone and
    // stands still under an open dialog or a blocked interface. With hints switched off no flag is
    // set either, so they can still appear after being switched on again.
    WaitHelp -= Time::DeltaTime();
    if (WaitHelp > 0) {
        World::WakeInGameTime(WaitHelp);  // the hint is due then, however still the table is
        return;
    }
    CheckHints();
}

// Takes the vertical position before the horizontal one, the reverse of the usual order. The flag
// is set even when there is no bubble, so the hint counts as seen and isn't tried again on each
// check.
void LevelHelp::Open(const char* flag, const char* term, bool closeCollider, int customY, int customX,
                     bool closeOnClick, std::function<void()> onClose) {
    formHelp* bubble = Bubble.Get();
    Player* p = CurrentPlayer();
    if (p)
        if (bool* f = Flag(p->SaveData.PlayerHelp, flag)) *f = true;
    if (!bubble) return;
    // A bubble replaced in the same step (after the golden skull) cleans up first.
    if (bubble->OnHelpClosed) {
        // The old clean-up has to finish before the new hint sets anything up. Run later, it would
        // hide the new hint's arrow and, through PutHudBack, use a remembered place that LiftHud
        // had overwritten. It is moved out and cleared before the call so that it runs once.
        auto previous = std::move(bubble->OnHelpClosed);
        bubble->OnHelpClosed = nullptr;
        previous();
    }
    // Gives each opened hint its own number. LiftHud notes it and drops its delayed move if
    // another hint has opened since, so LiftHud has to be called after Open, not before.
    ++_opened;
    bubble->Show(Localization::Get(term), closeCollider, customY, customX, closeOnClick);
    bubble->ShownFlag = flag;
    // The clean-ups reach this manager: run only while it lives (a scene closing with a hint open).
    Handle<LevelHelp> self(this);
    // The clean-ups capture this manager as a plain pointer; the handle check here is what keeps
    // them from running on a destroyed one.
    bubble->OnHelpClosed = [self, onClose = std::move(onClose)] {
        if (self.Get() && onClose) onClose();
    };
}

// Remembers the piece's place right away but moves it half a second later. There is a single
// remembered place, so one piece can be lifted at a time and PutHudBack must run before the next
// lift.
void LevelHelp::LiftHud(GameObject* piece) {
    if (!piece) return;
    oldParent = piece->Parent() ? piece->Parent()->Ref() : ObjectRef{};
    oldSiblingIndex = piece->SiblingIndex();
    ObjectRef ref = piece->Ref();
    Handle<formHelp> bubble = Bubble;
    Handle<LevelHelp> self(this);
    int hint = _opened;
    Tween::DelayedCall(0.5f, [ref, bubble, self, hint] {
        GameObject* o = ref.Get();
        formHelp* f = bubble.Get();
        LevelHelp* h = self.Get();
        // The hint may have been closed or replaced during the half second. Its clean-up has then
        // already run, and a piece moved now would stay stuck in the bubble.
        if (!o || !f || !h || !f->IsOpen() || h->_opened != hint) return;
        // Both parents fill the screen, so the piece keeps its place and size.
        o->SetParent(f->Object(), false);
        o->SetAsLastSibling();
    }, true);
}

// If the delayed move never happened, this just sets the same parent and place again. The index is
// set after the parent because it counts among that parent's children.
void LevelHelp::PutHudBack(GameObject* piece) {
    GameObject* parent = oldParent.Get();
    if (!piece || !parent) return;
    piece->SetParent(parent, false);
    piece->SetSiblingIndex(oldSiblingIndex);
}

// Without a card the bubble still opens and the flag is set, but no arrow appears. Otherwise the
// arrow starts 130 above the card's centre, points down and bobs 50 upwards.
void LevelHelp::PointAtCard(const char* flag, const char* term, bool closeCollider, int customY, int customX,
                            Card* card) {
    Handle<Card> h(card);
    Open(flag, term, closeCollider, customY, customX, true, [this, h] {
        HideArrowHelp();
        Drop(h);
    });
    if (!card) return;
    Vec3 at = card->Object()->Position();
    ShowArrowHelp({at.x, at.y + 130, -650}, {0, 0, 270}, {0, 50, 0});
    Lift(card);
}

// The order of the rows is their priority: most return at once, so a lower hint waits for a later
// call. The first star and the roots fall through, and a later row that also applies then replaces
// their bubble in the same step.
bool LevelHelp::CheckHints() {
    CardBoard* b = CardBoard::instance;
    Player* p = CurrentPlayer();
    if (!b || !p) return false;
    PlayerHelp& flags = p->SaveData.PlayerHelp;
    CoardBoardStatistics& stats = b->Stats;
    Level* level = Level::instance;
    GameObject* stock = b->DeckParent.Get();
    Vec3 stockAt = stock ? stock->Position() : Vec3{};

    // 1: the first star; the later rows still follow in this step.
    if (!flags.GoldenSkull && stats.TotalStars > 0) {
        GameObject* bar = level ? level->hud_up.Get() : nullptr;
        GameObject* score = bar ? bar->FindChild("ScoreCombo") : nullptr;
        ObjectRef scoreRef = score ? score->Ref() : ObjectRef{};
        // The clean-up holds a reference to the score piece and not a pointer, since the piece may
        // be gone when the bubble closes.
        Open("GoldenSkull", "help2", true, kBubbleY, kBubbleX, true, [this, scoreRef] {
            PutHudBack(scoreRef.Get());
            HideArrowHelp();
        });
        if (score) {
            Vec3 at = WorldOf(score);
            ShowArrowHelp({at.x - 50, at.y - 30, -650}, {0, 0, 45}, {-50, -50, 0});
            LiftHud(score);
        }
    }
    // 2: higher or lower, on level 1.
    if (!flags.HelpLowerHigherCard && !b->DeckVirado.empty() && !Tween::IsTweening(b->DeckVirado.front()->Object()) &&
        p->SaveData.ActiveLevel == 1) {
        // Picks the first card, in table order, that is face up with nothing on top, so the hint
        // points at one the player can reach.
        Card* free = nullptr;
        for (Card* c : b->Mesa)
            if (!c->HasCardOnTop && c->Info->Flipped) {
                free = c;
                break;
            }
        // Set before the check for a free card, so when there is none the hint is given up for
        // good and not searched for again on each call.
        flags.HelpLowerHigherCard = true;
        if (!free) return true;
        // Kept in a member because the clean-up reads it on closing, while the turned card of the
        // stock is captured in a handle.
        CardToBringToFront = free;
        Handle<Card> top(b->CartaDeckVirado());
        Open("HelpLowerHigherCard", "help1", false, kBubbleY, kBubbleX, true, [this, top] {
            Drop(CardToBringToFront);
            Drop(top);
            HideArrowHelp();
        });
        Vec3 at = free->Object()->Position();
        ShowArrowHelp({at.x + 100, at.y + 120, -650}, {0, 0, 230}, {50, 50, 0});
        Lift(free);
        Lift(top.Get());
        return true;
    }
    // 3 and 4: the objectives, on level 1 round "b" or on level 4.
    BoardTasks* tasks = BoardTasks::instance;
    GameObject* board = tasks ? tasks->Object() : nullptr;
    if (!flags.Task1 && b->Level == 1 && b->SubLevel == "b") {
        // OpenClose is a toggle, so isOpen is checked before each call here and in the clean-up;
        // otherwise a board already in the wanted state would flip.
        if (tasks && !tasks->isOpen) tasks->OpenClose();
        ObjectRef boardRef = board ? board->Ref() : ObjectRef{};
        Open("Task1", "tutorial_task", true, kBubbleY, kBubbleX, true, [this, boardRef] {
            GameObject* o = boardRef.Get();
            PutHudBack(o);
            std::vector<Button*> buttons;
            if (o) o->GetComponentsInChildren(buttons, true);
            for (Button* bt : buttons) bt->Interactable = true;
            // The objective board folds up after the arrow has shrunk away, by which time it is
            // back at its place in the HUD with its buttons working.
            HideArrowHelp([] {
                if (BoardTasks* t = BoardTasks::instance; t && t->isOpen) t->OpenClose();
            });
        });
        if (board) {
            Vec3 at = WorldOf(board);
            // Under the objective board, pointing up at it.
            ShowArrowHelp({at.x, at.y - 130, -650}, {0, 0, 90}, {0, -50, 0});
            LiftHud(board);
            std::vector<Button*> buttons;
            board->GetComponentsInChildren(buttons, true);
            // Keeps the player from folding the board up while the hint points at it. The clean-up
            // switches the buttons on again.
            for (Button* bt : buttons) bt->Interactable = false;
        }
        return true;
    }
    if (!flags.Task2 && b->Level == 4) {
        ObjectRef boardRef = board ? board->Ref() : ObjectRef{};
        // The one hint opened with closeOnClick false. Unlike Task1 it neither opens the objective
        // board nor touches its buttons, so its clean-up has less to undo.
        Open("Task2", "tutorial_task2", true, kBubbleY, kBubbleX, false, [this, boardRef] {
            HideArrowHelp();
            PutHudBack(boardRef.Get());
        });
        if (board) {
            Vec3 at = WorldOf(board);
            // Under the objective board, pointing up at it.
            ShowArrowHelp({at.x, at.y - 130, -650}, {0, 0, 90}, {0, -50, 0});
            LiftHud(board);
        }
        return true;
    }
    // 5: the stock, from level 2's first play on.
    if (!flags.Deck && p->SaveData.Level(2).Played) {
        formHelp* bubble = Bubble.Get();
        Open("Deck", "tutorial_deck", true, kBubbleY, kBubbleX, true, [this] {
            // Besides the arrow, the label's style has to go back to Body, as the same bubble
            // serves the other hints too.
            HideArrowHelp();
            if (formHelp* f = Bubble.Get()) {
                if (Image* img = f->BaseImage.Get()) img->SetEnabled(false);
                if (TextLabel* l = f->label.Get()) DialogText::Body.ApplyTo(*l);
            }
        });
        if (bubble) {
            if (Image* img = bubble->BaseImage.Get()) img->SetEnabled(false);
            // Without its panel the text lies on the dark veil: light, outlined, until it closes.
            if (TextLabel* l = bubble->label.Get()) DialogText::Title.Sized(DialogText::Body.FontSize).ApplyTo(*l);
        }
        ShowArrowHelp({stockAt.x - 140, stockAt.y + 150, -650}, {0, 0, 270}, {0, 50, 0});
        if (bubble) bubble->ShowBlackCardBoard();
        // This hint also changes the game: it adds a card to the stock and then aligns the stock
        // with that card in it. The flag set by Open keeps this from happening again for the same
        // player.
        b->AddCard(CardPosition::Deck, CardType::Card, 10, Naipe::Club, false, "", false, "");
        b->AlignCardsDeck(false);
        return true;
    }
    // 6: key and lock, each with its arrow.
    if (!flags.KeyLock && !stats.TemCardKeyLock->empty()) {
        // Either search can come back empty, as the list may hold a key without a lock or the
        // reverse. Arrows, Lift and Drop all accept null, so the hint then shows just the half
        // that exists.
        Card* key = FirstOf(*stats.TemCardKeyLock, [](const Card& c) { return c.Info->CardType == CardType::Key; });
        Card* lock = FirstOf(*stats.TemCardKeyLock, [](const Card& c) { return c.Obstacle() == "lock"; });
        Handle<Card> hk(key), hl(lock);
        Open("KeyLock", "helpkeylock", true, kBubbleY, kBubbleX, true, [this, hk, hl] {
            // This hint uses both arrows, and HideArrowHelp handles the first one alone.
            HideArrow(ArrowHelp.Get(), {});
            HideArrow(ArrowHelp2.Get(), {});
            Drop(hk);
            Drop(hl);
        });
        if (key) {
            Vec3 at = key->Object()->Position();
            ShowArrow(ArrowHelp.Get(), {at.x, at.y + 130, -650}, {0, 0, 270}, {0, 50, 0});
        }
        if (lock) {
            Vec3 at = lock->Object()->Position();
            ShowArrow(ArrowHelp2.Get(), {at.x, at.y + 130, -650}, {0, 0, 270}, {0, 50, 0});
        }
        Lift(key);
        Lift(lock);
        return true;
    }
    // 7: hammer and rock: the first and the third entry (the hammer and the double rock).
    if (!flags.HammerRock && !stats.TemHammerRock->empty()) {
        const CardList& list = *stats.TemHammerRock;
        Handle<Card> first = list[0];
        // The list is known to have a first entry but perhaps no third: with one or two entries
        // just the first card is raised, and the empty handle is ignored.
        Handle<Card> third = list.size() > 2 ? list[2] : Handle<Card>();
        Open("HammerRock", "helphammerrock", true, kBubbleY, kBubbleX, true, [first, third] {
            Drop(first);
            Drop(third);
        });
        Lift(first.Get());
        Lift(third.Get());
        return true;
    }
    // 8: water and fire, the burning card's flames above the veil.
    if (!flags.WaterFire && !stats.FireCards->empty()) {
        // A copy, so that the clean-up lowers the same cards that were raised even if the board's
        // list changes while the bubble is open.
        CardList water = *stats.WaterCards;
        Handle<Card> fire = stats.FireCards->back();
        Open("WaterFire", "helpwaterfire", true, kBubbleY, kBubbleX, true, [water, fire] {
            for (const Handle<Card>& w : water) Drop(w);
            Drop(fire);
            FlameLayer(fire.Get(), "Default", 0);
        });
        for (const Handle<Card>& w : water) Lift(w.Get());
        Lift(fire.Get());
        // Order 500 puts the flames above the raised card at 100 and the arrows at 200.
        FlameLayer(fire.Get(), "CanvasMain", 500);
        return true;
    }
    // 9: roots; rows 10 to 12 still follow in this step.
    if (!flags.Vine && !stats.TemVine->empty()) {
        // Copied for the clean-up, like the water cards. No return follows, so this bubble can
        // give way to a power-up hint right away.
        CardList vines = *stats.TemVine;
        Open("Vine", "helpvine", true, kBubbleY, kBubbleX, true, [vines] {
            for (const Handle<Card>& v : vines) Drop(v);
        });
        for (const Handle<Card>& v : vines) Lift(v.Get());
    }
    // 10 to 12: the board power-ups.
    if (!flags.Tesla && b->Level == 2) {
        PointAtCard("Tesla", "helptesla", false, kBubbleY, kBubbleX, stats.TemCardTesla.Get());
        return true;
    }
    if (!flags.Dynamite && b->Level == 4) {
        // Level 4 also has the Task2 hint, which comes earlier and returns, so a player who has
        // seen neither gets this one on a later check.
        PointAtCard("Dynamite", "helpdynamite", true, kBubbleY, kBubbleX, stats.TemCardDynamite.Get());
        return true;
    }
    // A rocket under a rock or a card cannot fly yet: the hint waits until it can.
    if (Card* rocket = stats.TemCardRocket.Get();
        !flags.Rocket && rocket && rocket->Obstacle().empty() && !rocket->HasCardOnTop) {
        // Unlike the two rows above, a missing card here leaves the flag unset, so the hint can
        // still come when a rocket turns up.
        PointAtCard("Rocket", "helprocket", true, kBubbleY, kBubbleX, stats.TemCardRocket.Get());
        return true;
    }
    // Also reached after the first-star or roots hint has opened, so false does not mean that no
    // bubble is showing.
    return false;
}

// Creates both arrows inactive and stores them in the manager; ShowArrow switches them on when
// needed. If this was not called, hints still open, but without arrows.
void BuildHelpArrows(LevelHelp& help, GameObject* parent) {
    Handle<SpriteRenderer>* slots[2] = {&help.ArrowHelp, &help.ArrowHelp2};
    for (int i = 0; i < 2; ++i) {
        GameObject* o = parent->GetWorld().CreateObject(i == 0 ? "ArrowHelp" : "ArrowHelp2", parent);
        auto* arrow = o->AddComponent<SpriteRenderer>("arrow");
        arrow->SetSortingLayer("CanvasMain");
        arrow->SortingOrder = kArrowOrder;
        o->SetActive(false);
        *slots[i] = arrow;
    }
}

}  // namespace lh
