// The board's side of the special cards and boosters: the tesla's lightning, the joker flying onto
// the stock, the shuffle and the crystal ball's reveal.
#include <algorithm>

#include "core/card.h"
#include "core/card_board.h"
#include "core/card_effects.h"
#include "core/card_parts.h"
#include "core/obstacles.h"
#include "engine/audio/sound.h"
#include "engine/base/random.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"

namespace lh {

using namespace card_parts;

namespace {

void PlayParticles(GameObject* o, bool play) {
    if (!o) return;
    if (auto* ps = o->GetComponent<ParticleSystem>()) {
        if (play)
            ps->Play();
        else
            ps->Stop();
    }
}

// Strikes up to three cards one after another, then shrinks the tesla away. The board and the
// targets are held through handles and tested after the waits, because either may be destroyed
// while the sequence is suspended. Three live targets take 0.2 + 3 x 1.0 = 3.2 seconds, and the
// ending takes 0.7 + 0.5 = 1.2; with no target only the ending runs.
Task TeslaSequence(CardBoard* board, Vec3 at, Vec3 rotation) {
    Handle<CardBoard> b(board);
    CardEffects::Current().CloseHelpBubble();
    GameObject* tesla = board->Tesla.Get();
    if (tesla) {
        tesla->SetActive(true);
        tesla->SetLocalScale({1, 1, 1});
        tesla->SetLocalEulerAngles(rotation);
        tesla->SetPosition(at);
        if (auto* s = tesla->GetComponent<SpriteRenderer>()) s->Tint = Color::White();
        Tween::LocalRotate(tesla, {0, 0, 0}, 0.5f);
    }
    if (GameObject* end = board->TeslaDestino.Get()) end->SetLocalPosition({0, 0, 0});

    // A target is a plain, face-up, uncovered card that is not already leaving and whose obstacle
    // does not ignore hits.
    std::vector<Card*> free;
    for (Card* c : board->Mesa)
        if (c->Info->CardType == CardType::Card && c->Info->Flipped && RulesOf(c->Obstacle()).Hit != ObstacleHit::Ignored &&
            !c->HasCardOnTop && !c->Leaving())
            free.push_back(c);
    // Mixes the list from the end, so taking the first three below gives a random choice instead
    // of the order of Mesa.
    for (int i = static_cast<int>(free.size()) - 1; i > 0; --i)
        std::swap(free[static_cast<size_t>(i)], free[static_cast<size_t>(Random::Range(0, i + 1))]);
    std::vector<Handle<Card>> targets;
    for (size_t i = 0; i < free.size() && i < 3; ++i) targets.emplace_back(free[i]);

    if (!targets.empty()) {
        Sound::Play("LightningLoop");
        co_await WaitRealSeconds(0.2f);
        for (auto& h : targets) {
            Card* c = h.Get();
            if (!c || !b) continue;
            if (GameObject* end = b->TeslaDestino.Get()) end->SetPosition(c->Object()->Position());
            c->BombaVaiExplodir(1);
            co_await WaitRealSeconds(1.0f);
        }
    }
    if (!b) co_return;
    if (GameObject* end = b->TeslaDestino.Get()) Tween::LocalMove(end, {0, 0, 0}, 0.5f);
    co_await WaitRealSeconds(0.7f);
    if (!b) co_return;
    // Shrinking leaves the scale at zero, which is why the start of the sequence sets it back to
    // 1.
    if (GameObject* t = b->Tesla.Get()) Tween::Scale(t, Vec3{0, 0, 0}, 0.5f).SetEase(Ease::InBack);
    co_await WaitRealSeconds(0.5f);
    if (!b) co_return;
    if (GameObject* t = b->Tesla.Get()) t->SetActive(false);
}

Task JokerSequence(CardBoard* board, Vec3 pos) {
    Card* joker = board->AddCard(CardPosition::Deck, CardType::Joker, -1, Naipe::Club, false, "", false, "");
    if (!joker) co_return;
    Handle<Card> h(joker);
    joker->Info->Flipped = true;
    joker->AdjustCardSprite();
    joker->BringToFrontLayer();
    Vec3 slot = CardBoard::DeckCardPosition(static_cast<int>(board->Deck.size()));
    joker->Object()->SetLocalPosition(slot);
    joker->Object()->SetPosition(pos);
    Sound::Play("found_item_map");
    co_await WaitSeconds(0.2f);
    if (!h) co_return;
    Tween::LocalMove(h->Object(), slot, 0.5f);
    Tween::LocalRotate(h->Object(), {0, 0, 360}, 0.5f, RotateMode::FastBeyond360);
    co_await WaitSeconds(0.5f);
    if (!h) co_return;
    // The joker was added as a stock card, but FlipToDeckVirado exempts jokers from resetting
    // CardsInARow, so the player's run goes on.
    h->FlipToDeckVirado();
    h->MoveBackToDefaultLayer();
}

Task CrystalBallSequence(CardBoard* board, Vec3 originPos) {
    Handle<CardBoard> b(board);
    // An empty stock ends the sequence before the effect shows, and the test keeps the front()
    // below valid.
    if (board->Deck.empty()) co_return;
    GameObject* effect = board->CrystalBallParticle.Get();
    if (effect) {
        effect->SetActive(true);
        effect->SetPosition(originPos);
        PlayParticles(effect, true);
    }
    Handle<Card> bottom(board->Deck.front());
    Sound::Play("sfx_magic");
    co_await WaitSeconds(0.3f);
    if (!b) co_return;
    // Fetched again after each wait, since the pointer from before may no longer be valid.
    effect = b->CrystalBallParticle.Get();
    if (effect && bottom) Tween::Move(effect, bottom->Object()->Position(), 1.0f);
    co_await WaitSeconds(1.0f);
    if (!b) co_return;
    effect = b->CrystalBallParticle.Get();
    PlayParticles(effect, false);
    // The top of the stock is the back of the list. With 7 cards the loop takes indexes 6 down to
    // 2; with 3 it takes 2, 1, 0 and stops when n - i reaches -1. The size is read only now
    // because the stock may have changed during the waits.
    int n = static_cast<int>(b->Deck.size());
    for (int i = 1; i <= 5 && n - i >= 0; ++i) {
        Card* c = b->Deck[static_cast<size_t>(n - i)];
        if (std::find(b->CrystallBallCards.begin(), b->CrystallBallCards.end(), c) == b->CrystallBallCards.end())
            b->CrystallBallCards.push_back(c);
        c->FlipAnimating();
        // The shift is added to the card's present place: with 7 cards the top one gets -6 in z
        // and the fifth gets -2.
        Tween::LocalMove(c->Object(), {-15, -2, static_cast<float>(i - n)}, 0.5f).SetRelative();
    }
    Sound::Play("found_item_map");
    co_await WaitSeconds(1.0f);
    if (!b) co_return;
    if (GameObject* e = b->CrystalBallParticle.Get()) e->SetActive(false);
}

}  // namespace

bool CardBoard::IsBoosterTarget(const Card* card) const { return Holds(CardsBoosterWillAffect, card); }

// The place and rotation are handed over as values, so the sequence does not need this card to
// survive it.
void Card::UseTesla() {
    CardBoard* b = Board();
    if (!b) return;
    Vec3 at = FrontSprite ? FrontSprite->Object()->Position() : Object()->Position();
    b->StartSequence(TeslaSequence(b, at, Object()->LocalEulerAngles()));
}

void CardBoard::UseJoker(Vec3 pos) { StartSequence(JokerSequence(this, pos)); }

// Stores each target's place, rotation and face before the first card moves, then sends each one
// out to a random side. Both loops walk a copy, so a change to CardsBoosterWillAffect cannot
// disturb them.
void CardBoard::DoShuffle() {
    Prune(CardsBoosterWillAffect);
    CardList targets = CardsBoosterWillAffect;
    for (auto& h : targets) {
        Card* c = h.Get();
        if (!c) continue;
        c->RotationBeforeShuffle = c->Object()->LocalEulerAngles();
        c->PositionBeforeShuffle = c->Object()->Position();
        c->FlippedBeforeShuffle = c->Info->Flipped;
        c->JaFezShuffle = false;
    }
    for (auto& h : targets) {
        Card* c = h.Get();
        if (!c) continue;
        if (Random::Range(0, 50) < 25)
            c->MoveOutToLeft();
        else
            c->MoveOutToRight();
    }
    Handle<CardBoard> self(this);
    Tween::DelayedCall(2.0f, [self] {
        if (CardBoard* b = self.Get()) b->ShuffleOnFinish();
    });
    // Lasts 0.3 seconds longer than the delayed call above, so the target list is already cleared
    // when input returns.
    BlockInput(2.3f);
}

void CardBoard::ShuffleOnFinish() { CardsBoosterWillAffect.clear(); }

void CardBoard::RevealNext5DeckCards(Vec3 originPos) { StartSequence(CrystalBallSequence(this, originPos)); }

}  // namespace lh
