// A card's special rules: the click on a special kind (read from core/kind_rules.h), the
// collections of coin, character and booster cards, the board power-ups (dynamite, rockets, tesla),
// the explosion hit and its chain, the sword and the wand, the colour switch and the shuffle's steps.
#include <algorithm>
#include <cmath>

#include "core/card.h"
#include "core/card_board.h"
#include "core/card_effects.h"
#include "core/card_parts.h"
#include "core/card_table_host.h"
#include "core/obstacles.h"
#include "core/kind_rules.h"
#include "engine/audio/sound.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/physics.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace lh {

using namespace card_parts;

namespace {

// A missing or hidden part gets no tween, so callers can pass the card's parts without checking
// which of them this card shows.
void FadeOut(const Handle<SpriteRenderer>& r, float seconds) {
    if (SpriteRenderer* s = r.Get(); s && s->Object()->ActiveInHierarchy()) Tween::Fade(s->Object(), 0, seconds);
}

// A card that burns or fades away takes its shadow with it.
void FadeShadow(GameObject* card, float seconds) {
    // Each step of the chain may be null: a card without a body or without a shadow is left as it
    // is.
    GameObject* body = card ? card->FindChild("Base") : nullptr;
    if (GameObject* shadow = body ? body->FindChild("Shadow") : nullptr; shadow && shadow->ActiveInHierarchy())
        Tween::Fade(shadow, 0, seconds);
}

// z + 1080, or a plain 1080 when the angle is (nearly) none: the shuffle's spin back.
float SpinBack(float z) { return std::trunc(z) == 0 ? 1080.0f : z + 1080.0f; }

}  // namespace

void Card::JoinSpecialStatistics() {
    CardBoard* b = Board();
    if (!b) return;
    // Dynamite, rocket and tesla have one slot each, so a later card replaces an earlier one. The
    // key and hammer lists grow without a duplicate check: a second call for the same card would
    // list it twice.
    switch (SpecialCardRuleOf(Info->CardType).Stats) {
        case SpecialStats::Dynamite: b->Stats.TemCardDynamite = this; break;
        case SpecialStats::Rocket: b->Stats.TemCardRocket = this; break;
        case SpecialStats::Tesla: b->Stats.TemCardTesla = this; break;
        case SpecialStats::KeyLock: b->Stats.TemCardKeyLock->push_back(this); break;
        case SpecialStats::HammerRock: b->Stats.TemHammerRock->push_back(this); break;
        case SpecialStats::None: break;
    }
}

void Card::ScoreText(int points) {
    CardBoard* b = Board();
    Vec3 at = Object()->Position();
    // Without a board or a sink the points go to the log, so cards can be hit in a scene that has
    // no score counter.
    if (b && b->ScoreTextSink)
        b->ScoreTextSink(points, at);
    else
        Debug::Log("Score text +" + std::to_string(points) + " (no score counter in this scene)");
}

void Card::SpecialCardFound() { CardTableHost::Current().SpecialCardFound(Info->CardType, Object()->Position()); }

// ---- the click ----

bool Card::CheckSpecialCards() {
    // The result says whether the click is used up: true stops the caller, false lets it go on
    // with the card as an ordinary one.
    CardBoard* b = Board();
    if (!b) return false;
    // A card on its way out (collected, burning, cut) has had its click.
    if (_leaving) return true;
    if (Info->CardType == CardType::Card) return false;
    const SpecialCardRule& rule = SpecialCardRuleOf(Info->CardType);
    // While the sword or the wand is in use, a card it holds must not set off its own power; false
    // leaves the click to the booster's check.
    if (rule.HeldBySword && b->UsingJusticeSword) return false;
    if (rule.HeldByWand && b->UsingMagicWand) return false;
    if (rule.NeedsNoObstacle && !Obstacle().empty()) return false;
    SpecialAction action = rule.ActionIn(_cardPosition);
    // CountUselessTurn is not a handled action: it sets the useless-turn count to zero and returns
    // false, so it must not switch the undo off here.
    bool handled = action != SpecialAction::NotHandled && action != SpecialAction::CountUselessTurn;
    if (handled && rule.SwitchesUndoOff) b->SetCanUseUndowNow(false);
    switch (action) {
        case SpecialAction::NotHandled: return false;
        case SpecialAction::CountUselessTurn: b->TotalViradasSemUtilidade = 0; return false;
        case SpecialAction::Explode: ExplodeDynamite(); return true;
        case SpecialAction::Rocket: RocketExplode(Info->CardType); return true;
        case SpecialAction::CollectCoin: CollectCoinCard(); return true;
        case SpecialAction::CollectCharacter: CollectCharacterCard(); return true;
        case SpecialAction::Tesla: {
            // Set before the power goes off: further clicks are swallowed, and BombaVaiExplodir
            // skips this card if an explosion reaches it.
            _leaving = true;
            UseTesla();
            // The item picture vanishes at once while front and shadow fade for 1 s; Kill then
            // takes the card away. Without a front there is no fade to wait for, so the card is
            // killed directly.
            if (SpriteRenderer* item = SpecialCardSprite.Get()) item->Tint = Color{1, 1, 1, 0};
            FadeShadow(Object(), 1.0f);
            Handle<Card> self(this);
            auto kill = [self] {
                if (Card* c = self.Get()) c->Kill();
            };
            if (SpriteRenderer* front = FrontSprite.Get())
                Tween::Fade(front->Object(), 0, 1.0f).OnComplete(kill);
            else
                kill();
            return true;
        }
        case SpecialAction::PlayOntoFaceUpPile:
            FlipToDeckVirado();
            Sound::Play("sfx_wildcard");
            // The move onto the pile switched the undo on; a booster card's play is not undone.
            if (rule.SwitchesUndoOff) b->SetCanUseUndowNow(false);
            return true;
        case SpecialAction::CollectBooster:
        case SpecialAction::CollectBoosterQuietly:
            CollectBoosterCard(action == SpecialAction::CollectBooster);
            return true;
    }
    return false;
}

// ---- collections ----

void Card::CollectCoinCard() {
    // The card stays in Mesa during the 0.5 s shrink, and this flag keeps a second click from
    // paying the coins again.
    _leaving = true;
    Sound::Play(SpecialCardRuleOf(Info->CardType).Sound);
    SpecialCardFound();
    // A card collected before pays 20, a new one 200.
    CardTableHost::Current().SpawnGold(AlreadyWasCollectedBefore ? 20 : 200, Object()->Position());
    Handle<Card> self(this);
    Tween::Scale(Object(), Vec3{0, 0, 1}, 0.5f).SetEase(Ease::InBack).OnComplete([self] {
        Card* c = self.Get();
        if (!c) return;
        if (CardBoard* b = c->Board()) Erase(b->Mesa, c);
        c->Object()->SetActive(false);
    });
}

void Card::CollectCharacterCard() {
    _leaving = true;
    SpecialCardFound();
    SpriteRenderer* chr = CardChar.Get();
    CardTableHost::Current().CharacterFound(chr ? chr->Sprite : _cardSprite);
    FadeOut(FrontSprite, 1.0f);
    FadeShadow(Object(), 1.0f);
    Handle<Card> self(this);
    auto kill = [self] {
        if (Card* c = self.Get()) c->Kill();
    };
    if (chr) {
        GameObject* o = chr->Object();
        // The picture leaves the card and grows in the middle, where the mask would cut it off.
        chr->VisibleInsideMask = false;
        SetLayerRecursive(o, kCanvasMainLayer, "CanvasMain", 100);
        // The picture reaches the centre after 1 s, is full size at 2 s and fades from 2 s to 3 s;
        // the card is killed when that fade ends.
        Tween::Scale(o, Vec3{1.5f, 1.5f, 1.5f}, 2.0f);
        Tween::Move(o, {0, 0, 0}, 1.0f);
        Tween::Rotate(o, {0, 0, 0}, 0.5f).SetEase(Ease::InBack);
        Tween::Fade(o, 0, 1.0f).SetDelay(2.0f).OnComplete(kill);
    } else {
        // Without a character picture the card still goes after 3 s, the same time as the animated
        // path.
        Tween::DelayedCall(3.0f, kill);
    }
    Sound::Play(SpecialCardRuleOf(Info->CardType).Sound);
}

void Card::CollectBoosterCard(bool show) {
    _leaving = true;
    SpecialCardFound();
    Handle<Card> self(this);
    // Once shown, the card joins the booster pile (and the profile's carried cards) and, the first
    // time its kind is found, the new-booster dialog opens with it.
    auto arrive = [self] {
        Card* c = self.Get();
        if (!c) return;
        // Undoes what the show left behind: the turn, the canvas layer and the scale of 0.
        if (SpriteRenderer* f = c->FrontSprite.Get()) {
            f->Object()->SetLocalEulerAngles({0, 0, 0});
            c->SetLayerRecursive(f->Object(), kDefaultLayer, "Default", 0);
            Tween::Scale(f->Object(), Vec3{1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
        }
        // The card joins the pile before the dialog opens, so the dialog gets a card already in
        // its final place and state.
        c->JoinBoosterPile();
        if (!CardTableHost::Current().BoosterUnlockMessageShown(c->Info->CardType))
            CardEffects::Current().NewBoosterFound(*c);
    };
    SpriteRenderer* front = FrontSprite.Get();
    // The quiet collection, or a card without a front, arrives at once, with neither animation nor
    // sound.
    if (!show || !front) {
        arrive();
        return;
    }
    GameObject* f = front->Object();
    SetLayerRecursive(f, kCanvasMainLayer, "CanvasMain", 100);
    Tween::Scale(f, Vec3{1.4f, 1.4f, 1.4f}, 1.0f).SetEase(Ease::OutBounce);
    Tween::LocalRotate(f, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetDelay(1.5f).SetEase(Ease::InSine);
    // The front grows for 1 s, rests until 1.5 s, then spins and shrinks until 2.5 s. The arrival
    // hangs on this tween: if it were killed, the card would not join the pile.
    Tween::Scale(f, Vec3{0, 0, 0}, 1.0f).SetDelay(1.5f).SetEase(Ease::InBack).OnComplete(arrive);
    Sound::Play(SpecialCardRuleOf(Info->CardType).Sound);
}

void Card::JoinBoosterPile() {
    CardBoard* b = Board();
    if (!b) return;
    b->TotalViradasSemUtilidade = 0;
    // Must run before the lists are cleared, because it finds the cards to release through
    // CardsBellow.
    LiberaCartasEmBaixo();
    CardsBellow.clear();
    CardsOnTop.clear();
    CardsInCollision.clear();
    HasCardOnTop = false;
    Info->Flipped = true;
    Object()->SetLocalEulerAngles({0, 0, 0});
    SetCardPosition(lh::CardPosition::DeckPowerUps);
    Object()->SetPosition(b->DeckPowerUpsFreePosition());
    AdjustCardSprite();
    // The card is in play again as a booster; with the flag still set, CheckSpecialCards would
    // swallow its clicks.
    _leaving = false;
    // Kept at once, so a lost or left level does not lose the card the profile now counts as found.
    CardSave carried = *Info;
    // Read after the move to the free slot, so the saved copy carries the place in the booster
    // pile, not the one on the table.
    carried.Position = Object()->LocalPosition();
    carried.Rotation = Object()->LocalEulerAngles();
    const CardTableHost& host = CardTableHost::Current();
    // The host hands out and takes back the whole list, so the carried card is appended to what is
    // already there.
    std::vector<CardSave> powerUps = host.PowerUps();
    powerUps.push_back(carried);
    host.SetPowerUps(powerUps);
}

// ---- board power-ups ----

void Card::ExplodeDynamite() {
    CardBoard* b = Board();
    _leaving = true;
    CardEffects::Current().CloseHelpBubble();
    if (b) {
        b->SetCanUseUndowNow(false);
        // The dynamite is out of Mesa before the bomb effect starts and is switched off right
        // after it.
        Erase(b->Mesa, this);
    }
    CardEffects::Current().Bomb(Object()->Position());
    Object()->SetActive(false);
    Sound::Play(SpecialCardRuleOf(CardType::Dynamite).Sound);
}

// The direction is the card's own kind; both the click and the explosion chain pass
// Info->CardType.
void Card::RocketExplode(CardType _direction) {
    CardBoard* b = Board();
    _leaving = true;
    if (b) b->SetCanUseUndowNow(false);
    CardEffects::Current().CloseHelpBubble();
    CardEffects::Current().Rocket(Object()->Position(), _direction);
    if (b) Erase(b->Mesa, this);
    Object()->SetActive(false);
}

void Card::BombaVaiExplodir(float delay) {
    CardBoard* b = Board();
    if (!b || _leaving) return;
    // In the first 2 s after loading, and away from the table, a card cannot be hit.
    if (b->LoadedLevelTickCount < 2.0f || _cardPosition != lh::CardPosition::Table) return;
    if (RulesOf(Obstacle()).Hit == ObstacleHit::Ignored) return;
    if (!SpecialCardRuleOf(Info->CardType).HitByExplosion) return;
    // A covered card is shielded, except when exactly one card lies on it and that card is a
    // dynamite. With two on top it stays shielded, even if both are dynamites.
    if (CheckHasCardsOnTop()) {
        Card* top = CardsOnTop.size() == 1 ? CardsOnTop.front().Get() : nullptr;
        if (!top || top->Info->CardType != CardType::Dynamite) return;
    }
    // Set as soon as the hit is accepted, so two dynamites that reach each other go off once and
    // the chain ends.
    _leaving = true;
    Show(Smoke, true);
    CardEffects::Current().Visual("Smoke", Object()->Position(), Object()->LocalEulerAngles());
    Sound::Play("sfx_cardburn");
    Handle<Card> self(this);
    // A visible front keeps the card in Mesa until its 1 s fade ends; with no front to fade the
    // card leaves the list at once.
    if (SpriteRenderer* front = FrontSprite.Get(); front && front->Object()->ActiveInHierarchy()) {
        Tween::Fade(front->Object(), 0, 1.0f).OnComplete([self] {
            Card* c = self.Get();
            if (CardBoard* bb = c ? c->Board() : nullptr) Erase(bb->Mesa, c);
        });
    } else {
        Erase(b->Mesa, this);
    }
    FadeOut(SpecialCardSprite, 1.0f);
    FadeOut(CardChar, 1.0f);
    FadeOut(CardNaipeSprite, 1.0f);
    FadeOut(CardLetterSprite, 1.0f);
    FadeShadow(Object(), 1.0f);
    Tween::DelayedCall(delay, [self] {
        Card* c = self.Get();
        if (!c) return;
        CardType kind = c->Info->CardType;
        // The chain: the card's own power goes off now.
        if (IsRocket(kind))
            c->RocketExplode(kind);
        else if (kind == CardType::Dynamite)
            c->ExplodeDynamite();
        else if (RulesOf(c->Obstacle()).Hit == ObstacleHit::BurnsExplodesWater)
            c->ExplodeWater();
        c->ScoreText(100);
        // With delay 0.3 the power and the score come at 0.3 s and the actor is switched off at
        // 1.8 s. The second erase does nothing if the card has already left Mesa, and catches a
        // fade that never completed.
        Tween::DelayedCall(1.5f, [self] {
            if (Card* k = self.Get()) {
                if (CardBoard* bb = k->Board()) Erase(bb->Mesa, k);
                k->Object()->SetActive(false);
            }
        });
    });
}

// ---- the sword and the wand ----

bool Card::CheckCardMesa_UseJusticeSword() {
    CardBoard* b = Board();
    // False means the sword is not in use. From here on the click is used up, even when the card
    // is no valid target, so a wrong tap does not play the card.
    if (!b || !b->UsingJusticeSword) return false;
    if (!b->IsBoosterTarget(this) || _leaving) return true;
    _leaving = true;
    // Stays set until the card is erased from Mesa, 6 s after the click: 1 s to the cut and 5 s
    // more.
    b->AnimatingPowerUp = true;
    if (ObstacleOf(Obstacle()) == ObstacleKind::Water) ExplodeWater();
    CardTableHost::Current().BoosterUsed(CardType::Sword);
    Vec3 at = Object()->Position();
    if (GameObject* sword = b->Sword.Get()) {
        sword->SetActive(true);
        Tween::LocalMove(sword, at + Vec3{62, -24, 0}, 1.0f);
    }
    Sound::Play("sfx_goaway");
    ScoreText(100);
    Handle<Card> self(this);
    Handle<CardBoard> board(b);
    auto cut = [self, board, at] {
        Card* c = self.Get();
        CardBoard* bb = board.Get();
        if (!c || !bb) return;
        CardEffects::Current().CortaCarta(at, *c);
        Show(c->FrontSprite, false);
        Show(c->BackSprite, false);
        // Sword mode ends at the cut, but AnimatingPowerUp holds on for another 5 s.
        bb->UsingJusticeSword = false;
        if (GameObject* sword = bb->Sword.Get()) {
            sword->SetActive(false);
            sword->SetLocalEulerAngles({0, 0, 0});
        }
        Tween::DelayedCall(1.0f, [self] {
            if (Card* k = self.Get()) {
                Vec3 p = k->Object()->Position();
                k->Object()->SetPosition({p.x, -1000, p.z});
                k->Object()->SetActive(false);
            }
        });
        // The slice takes the card off the table after 5 s; the table does the same, so a table
        // without the slice actor still ends its round.
        Tween::DelayedCall(5.0f, [self, board] {
            CardBoard* b2 = board.Get();
            if (!b2) return;
            if (Card* k = self.Get()) Erase(b2->Mesa, k);
            b2->AnimatingPowerUp = false;
        });
    };
    // Either way the cut comes after 1 s, as the sword arrives; a visible character picture spends
    // that time dropping by 100.
    if (SpriteRenderer* chr = CardChar.Get(); chr && chr->Object()->ActiveInHierarchy())
        Tween::LocalMoveY(chr->Object(), chr->Object()->LocalPosition().y - 100, 1.0f).SetEase(Ease::InBack).OnComplete(cut);
    else
        Tween::DelayedCall(1.0f, cut);
    return true;
}

bool Card::CheckCardMesa_UsingMagicWand() {
    CardBoard* b = Board();
    if (!b || !b->UsingMagicWand) return false;
    // A tap on a wrong card, or during a running power-up, is used up without spending a wand.
    if (!b->IsBoosterTarget(this) || b->AnimatingPowerUp) return true;
    CardTableHost::Current().BoosterUsed(CardType::MagicWand);
    b->StartSequence(KillWithMagicWand());
    return true;
}

Task Card::KillWithMagicWand() {
    CardBoard* b = Board();
    if (!b) co_return;
    // After the first wait the card or the board may be gone, so the code below reaches them
    // through these handles and not through this or b.
    Handle<Card> self(this);
    Handle<CardBoard> board(b);
    b->AnimatingPowerUp = true;
    GameObject* wand = b->MagicWand.Get();
    if (wand) {
        wand->SetActive(true);
        Tween::LocalMoveX(wand, 100, 0.5f).SetRelative().SetEase(Ease::OutSine);
    }
    co_await WaitSeconds(0.5f);
    // Looked up again because the wand may have vanished during the wait; its first child is taken
    // as the particles.
    wand = board ? board->MagicWand.Get() : nullptr;
    GameObject* particles = wand && !wand->Children().empty() ? wand->Children().front() : nullptr;
    Vec3 particlesAt = particles ? particles->LocalPosition() : Vec3{};
    if (wand)
        Tween::LocalRotate(wand, {0, 0, 15}, 0.5f).SetRelative().SetLoops(2, LoopType::Yoyo);
    co_await WaitSeconds(0.5f);
    Sound::Play("sfx_magic");
    if (particles) {
        if (auto* ps = particles->GetComponent<ParticleSystem>()) ps->Play();
        if (Card* c = self.Get()) Tween::Move(particles, c->Object()->Position(), 0.5f).SetEase(Ease::InSine);
    }
    if (wand) Tween::Fade(wand, 0, 0.5f);
    // The particles need 0.5 s to reach the card. The obstacle goes 2 s after the start, and a
    // lock puts the clean-up off to 3 s.
    co_await WaitSeconds(1.0f);
    Card* c = self.Get();
    // A lock takes a second to vanish.
    if (c && c->KillObstacleIfHaveAny()) co_await WaitSeconds(1.0f);
    CardBoard* bb = board.Get();
    if (!bb) co_return;
    bb->UsingMagicWand = false;
    if (Card* k = self.Get()) {
        // The obstacle has to be gone from the record before the card is drawn anew and noted as
        // the last card for the undo.
        k->AdjustCardSprite();
        k->ScoreText(100);
        bb->UndoState().SetLastCard(k->Info);
    }
    if (GameObject* w = bb->MagicWand.Get()) {
        w->SetLocalEulerAngles({0, 0, 0});
        // The particles pointer dates from before the waits; it is used again only if the wand
        // still has that object as its first child.
        if (particles && !w->Children().empty() && w->Children().front() == particles)
            particles->SetLocalPosition(particlesAt);
        w->SetActive(false);
        // The wand was faded to nothing; full colour makes it visible for the next use.
        if (auto* s = w->GetComponent<SpriteRenderer>()) s->Tint = Color::White();
    }
    // Cleared last, so a new wand cannot start before this one is back in its resting state.
    bb->AnimatingPowerUp = false;
}

bool Card::CanBeKilledByMagicWand() const {
    CardType kind = Info->CardType;
    ObstacleKind obstacle = ObstacleOf(Obstacle());
    // The card must be face up, uncovered and carry an obstacle other than water. A locked plain
    // card qualifies, the same card without the lock does not. HasCardOnTop is taken as stored,
    // not checked again.
    return (kind == CardType::Card || IsPowerUp(kind)) && Info->Flipped && !HasCardOnTop &&
           obstacle != ObstacleKind::None && obstacle != ObstacleKind::Water;
}

// ---- the colour switch ----

void Card::DoColorSwitch() {
    // The overlays hold the old rank and suit while they fade out over the new ones.
    auto overlay = [this](const Handle<SpriteRenderer>& part) {
        SpriteRenderer* s = part.Get();
        if (!s) return;
        // The overlay is a child found by its name, so a later switch reuses the first one instead
        // of stacking new ones.
        GameObject* o = s->Object()->FindChild("ColorSwitchCopy");
        SpriteRenderer* copy = o ? o->GetComponent<SpriteRenderer>() : nullptr;
        if (!copy) {
            o = Object()->GetWorld().CreateObject("ColorSwitchCopy", s->Object());
            copy = o->AddComponent<SpriteRenderer>("");
        }
        copy->Sprite = s->Sprite;
        copy->Size = s->Size;
        // Also brings the alpha back to full after the fade of an earlier switch.
        copy->Tint = Color::White();
        copy->SortingOrder = s->SortingOrder + 1;
        o->SetLocalPosition({0, 0, -0.1f});
        o->SetActive(true);
        Tween::Fade(o, 0, 1.0f).OnComplete([ref = o->Ref()] {
            if (GameObject* g = ref.Get()) g->SetActive(false);
        });
    };
    overlay(CardLetterSprite);
    overlay(CardNaipeSprite);
    // The suits swap in pairs, club with diamond and spade with heart, so a second switch restores
    // the first suit: club, diamond, club.
    Naipe to = Info->CardSuit;
    switch (Info->CardSuit) {
        case Naipe::Club: to = Naipe::Diamond; break;
        case Naipe::Spade: to = Naipe::Heart; break;
        case Naipe::Diamond: to = Naipe::Club; break;
        case Naipe::Heart: to = Naipe::Spade; break;
    }
    // Chosen from the old suit, so it must stay before SetCardSuit, as must the overlays that copy
    // the old pictures.
    const char* effect = IsBlack(Info->CardSuit) ? "BlackToRed" : "RedToBlack";
    CardEffects::Current().Visual(effect, Object()->Position() + Vec3{0, 50, 0}, Object()->LocalEulerAngles());
    SetCardSuit(to);
    for (const Handle<SpriteRenderer>* part : {&CardLetterSprite, &CardNaipeSprite}) {
        if (SpriteRenderer* s = part->Get()) {
            // The new pictures rise from clear in the same 1 s in which the overlays fade, which
            // gives a cross-fade.
            s->SetAlpha(0);
            Tween::Fade(s->Object(), 1, 1.0f);
        }
    }
}

// ---- the shuffle's steps ----

void Card::MoveOutToLeft() {
    GameObject* o = Object();
    float y = static_cast<float>(LooksRandom::Range(-500, 500));
    Handle<Card> self(this);
    // Once out of view, the card takes its own shuffle step. If another card picked it as partner
    // meanwhile, its tween is killed and this call does not come.
    Tween::Move(o, {-1000, y, o->Position().z}, 1.0f).SetEase(Ease::InSine).OnComplete([self] {
        if (Card* c = self.Get()) c->ShuffleCard();
    });
    Tween::Rotate(o, {0, 0, -720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::InSine);
}

void Card::MoveOutToRight() {
    GameObject* o = Object();
    float y = static_cast<float>(LooksRandom::Range(-500, 500));
    Handle<Card> self(this);
    Tween::Move(o, {1000, y, o->Position().z}, 1.0f).SetEase(Ease::InSine).OnComplete([self] {
        if (Card* c = self.Get()) c->ShuffleCard();
    });
    Tween::Rotate(o, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::InSine);
}

void Card::ChangeRandomToAnotherCard() {
    // The upper bound is exclusive: k runs from 1 to 4, giving suit values 0 to 3, and the rank
    // below from 1 to 13.
    int k = Random::Range(1, 5);
    Info->CardSuit = static_cast<Naipe>(k - 1);
    Info->CardNumber = Random::Range(1, 14);
}

void Card::ShuffleCard() {
    CardBoard* b = Board();
    if (!b) return;
    b->SetCanUseUndowNow(false);
    if (JaFezShuffle) return;
    auto leaveOverlaps = [](Card& c) {
        // LiberaCarta reads the two lists to find the neighbours, so it has to run before they are
        // cleared. The collider stays off until goBack has landed the card.
        c.LiberaCarta();
        c.CardsBellow.clear();
        c.CardsOnTop.clear();
        c.HasCardOnTop = false;
        if (c.Collider) c.Collider->SetEnabled(false);
    };
    auto goBack = [](Card& c, Vec3 position, Vec3 rotation) {
        Handle<Card> h(&c);
        Tween::Move(c.Object(), position, 1.0f).SetEase(Ease::InOutSine).OnComplete([h] {
            if (Card* k = h.Get()) k->EnableCollider();
        });
        // SpinBack adds three turns that end at the wanted angle: 30 becomes 1110.
        Tween::Rotate(c.Object(), {rotation.x, rotation.y, SpinBack(rotation.z)}, 1.0f, RotateMode::FastBeyond360)
            .SetEase(Ease::InOutSine);
    };
    leaveOverlaps(*this);
    CardList& targets = b->CardsBoosterWillAffect;
    // Dead handles must go first, because the size of this list decides below whether the card is
    // the odd one out.
    Prune(targets);
    std::vector<Card*> partners;
    for (auto& h : targets)
        if (Card* c = h.Get(); c && c != this && !c->JaFezShuffle) partners.push_back(c);
    if (targets.size() <= 1 || partners.empty()) {
        // The odd card out keeps its place and is dealt anew.
        ChangeRandomToAnotherCard();
        goBack(*this, PositionBeforeShuffle, RotationBeforeShuffle);
        Info->Flipped = FlippedBeforeShuffle;
        AdjustCardSprite();
        JaFezShuffle = true;
        Drop(targets, this);
        return;
    }
    Card* partner = nullptr;
    // Draws until it hits a live card other than this one that has not been shuffled. The loop
    // ends because partners was found not to be empty.
    do {
        Card* pick = targets[static_cast<size_t>(Random::Range(0, static_cast<int>(targets.size())))].Get();
        if (pick && pick != this && !pick->JaFezShuffle) partner = pick;
    } while (!partner);
    // The partner may still be on its way out; it is swapped here and its own step will stop.
    Tween::Kill(partner->Object());
    leaveOverlaps(*partner);
    goBack(*this, partner->PositionBeforeShuffle, partner->RotationBeforeShuffle);
    goBack(*partner, PositionBeforeShuffle, RotationBeforeShuffle);
    // The side belongs to the place, not to the card: a card that moves to a face-down place turns
    // face down, and its partner takes over the other side.
    Info->Flipped = partner->FlippedBeforeShuffle;
    partner->Info->Flipped = FlippedBeforeShuffle;
    JaFezShuffle = true;
    partner->JaFezShuffle = true;
    AdjustCardSprite();
    partner->AdjustCardSprite();
    // Both leave the targets, so later steps cannot pick them. With five cards, two pairs swap and
    // the fifth finds itself alone and is dealt anew.
    Drop(targets, this);
    Drop(targets, partner);
}

}  // namespace lh
