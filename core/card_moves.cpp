// A card's moves between piles and its small animations: turning over, onto the face-up pile,
// flying in from the stock, back to the stock, shaking, leaving the table, changing layer.
#include "core/card.h"

#include <algorithm>

#include "core/card_board.h"
#include "core/card_effects.h"
#include "core/card_parts.h"
#include "core/card_rules.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/physics.h"
#include "engine/scene/motion.h"
#include "engine/scene/tween.h"

namespace lh {

using namespace card_parts;

// The record flips first and the body then turns towards the side it names: y 0 is face up, 180
// face down. Code that reads Flipped right after the call gets the new side, while the turn takes
// 0.2 s. Without a body, the record changes and the sound plays all the same.
void Card::FlipAnimating() {
    Info->Flipped = !Info->Flipped;
    GameObject* body = Base.Get();
    if (body) {
        Vec3 e = body->LocalEulerAngles();
        Vec3 to{e.x, Info->Flipped ? 0.0f : 180.0f, -e.z};
        Tween::LocalRotate(body, to, 0.2f).SetEase(Info->Flipped ? Ease::OutSine : Ease::InSine);
    }
    Sound::Play("card_flip");
}

void Card::FlipToDeckVirado() {
    CardBoard* b = Board();
    if (!b) return;
    Erase(b->CrystallBallCards, this);
    // The player did what the hint asks: its bubble closes.
    CardEffects::Current().CloseHelpBubble();
    // Read before SetCardPosition moves the card to another pile: the row count, the undo entry,
    // the choice of animation and the first level's refill below depend on where the card came
    // from.
    bool fromTable = _cardPosition == lh::CardPosition::Table;
    Card* previousTop = b->CartaDeckVirado();
    // A plain card turned from the stock ends the row of table plays; a joker from the stock
    // leaves it standing.
    if (!fromTable && Info->CardType != CardType::Joker) b->Stats.CardsInARow = 0;
    GameObject* obj = Object();
    // The undo has to get the place, angles, pile and side as they are now, so this call must stay
    // ahead of the lines that set Flipped, change the pile and start the move.
    b->UndoState().MovedOntoFaceUpPile(UndoInfo, previousTop ? &previousTop->UndoInfo : nullptr, fromTable,
                                       obj->Position(), obj->LocalEulerAngles(), _cardPosition, Info->Flipped);
    if (SpriteRenderer* front = FrontSprite.Get()) front->Object()->SetLocalEulerAngles({0, 0, 0});
    if (SpriteRenderer* back = BackSprite.Get()) back->Tint = Color::White();
    Info->Flipped = true;
    SetCardPosition(lh::CardPosition::DeckActive);

    Vec3 p = obj->LocalPosition();
    // A smaller depth lies on top, so the card starts its move 150 nearer than it was and passes
    // over its neighbours.
    obj->SetLocalPosition({p.x, p.y, p.z - 150});
    float n = static_cast<float>(b->DeckVirado.size());
    Handle<CardBoard> board(b);
    // The depth follows the pile's size: with n = 3 the card lands at z -4. The board is reached
    // through a handle because it may be gone when the move ends after 0.4 s.
    Tween::LocalMove(obj, {0, 0, -(n + 1)}, 0.4f).SetEase(Ease::InOutSine).OnComplete([board] {
        if (CardBoard* bb = board.Get()) bb->UpdateDeckViradoZOrder();
    });
    if (GameObject* body = Base.Get()) {
        // A turn from FlipAnimating may still be running on the body; left alive, it would work
        // against the rotation started below.
        Tween::Kill(body);
        if (fromTable) {
            Tween::LocalRotate(body, {0, 0, 360}, 0.3f, RotateMode::FastBeyond360).SetEase(Ease::OutBack);
            // Two yoyo loops of 0.15 s grow the body to 1.3 and bring it back, so the swell ends
            // together with the 0.3 s turn.
            Tween::Scale(body, 1.3f, 0.15f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutBack);
        } else {
            Tween::LocalRotate(body, {0, 0, 0}, 0.3f).SetEase(Ease::OutSine);
            Tween::Scale(body, 1.3f, 0.15f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::InOutSine);
        }
    }
    if (!fromTable && b->IsFirstLevel() && b->DeckVirado.size() > 1) {
        // The first level's stock never runs dry: a new card at the bottom, the old bottom on top.
        if (b->AddRandomCardCard() && b->Deck.size() > 1) std::swap(b->Deck.front(), b->Deck.back());
        b->AlignCardsDeck(false);
    }
}

namespace {
// Every picture of the subtree from clear to the alpha it has, after the delay.
void FadeInPictures(GameObject* o, float delay, float seconds) {
    if (auto* sprite = o->GetComponent<SpriteRenderer>()) {
        // The alpha is read before it is cleared because it is the goal of the fade: a picture at
        // 0.4 comes back to 0.4, not to full strength.
        float alpha = sprite->Tint.a;
        sprite->Tint.a = 0;
        Tween::Fade(o, alpha, seconds).SetDelay(delay);
    }
    for (GameObject* child : o->Children()) FadeInPictures(child, delay, seconds);
}
}  // namespace

void Card::FlyFromDeck(float _delay) {
    CardBoard* b = Board();
    GameObject* obj = Object();
    // The card takes no part in touches or overlaps until the move ends and EnableCollider
    // switches this on again.
    if (Collider) Collider->SetEnabled(false);
    Vec3 p = obj->LocalPosition();
    Vec3 r = obj->LocalEulerAngles();
    obj->SetLocalEulerAngles({0, 0, 0});
    Vec3 stock = b && b->DeckParent.Get() ? b->DeckParent.Get()->Position() : kStockParentPosition;
    if (Motion::Reduced()) {
        // Calm motion: the card fades in where it lies instead of flying there; the move below
        // keeps its time (from the place to itself), so the table is ready when it would be.
        FadeInPictures(obj, _delay + 0.5f, 0.5f);
    } else {
        obj->SetPosition({stock.x - 50, stock.y, 0});
    }
    Handle<Card> self(this);
    Tween::Move(obj, p, 0.5f).SetDelay(_delay + 0.5f).SetEase(Ease::InOutSine).OnComplete([self] {
        if (Card* c = self.Get()) c->EnableCollider();
    });
    // The card was set to angle 0 above; the extra 360 adds a full turn and still ends at the
    // angle it had before.
    Tween::Rotate(obj, {r.x, r.y, r.z + 360}, 0.5f, RotateMode::FastBeyond360)
        .SetDelay(_delay + 0.7f)
        .SetEase(Ease::OutElastic);
    // Covers the latest tween. With _delay 0.1 the move runs from 0.6 to 1.1 s and the turn from
    // 0.8 to 1.3 s, and input is held for 1.3 s. A change to either tween must be matched here.
    CardBoard::BlockInput(_delay + 1.2f);
    const ObstacleRules& o = RulesOf(Obstacle());
    // Rock, water, root and lock pictures come back through the sequences that FinishFlyAnimation
    // starts after landing.
    if (o.HiddenInFlight() && !o.Picture.empty()) Show(ObstacleSprite, false);
    if (o.Appearance == ObstacleAppearance::Burning) Show(FireAnimation, false);
}

void Card::FlipBackFromDeckVirado() {
    CardBoard* b = Board();
    if (!b) return;
    // The place for an empty stock. Otherwise the card goes 2 to the right of the last stock card
    // and 1 nearer: from x -40, z -5 to x -38, z -6.
    Vec3 target{-58, 0, -2};
    if (!b->Deck.empty()) {
        Vec3 t = b->Deck.back()->Object()->LocalPosition();
        target = {t.x + 2, 0, t.z - 1};
    }
    Info->Flipped = false;
    SetCardPosition(lh::CardPosition::Deck);
    GameObject* obj = Object();
    Vec3 p = obj->LocalPosition();
    obj->SetLocalPosition({p.x, p.y, p.z - 50});
    if (GameObject* body = Base.Get()) Tween::LocalRotate(body, {0, 180, 0}, 0.3f).SetEase(Ease::OutSine);
    Handle<CardBoard> board(b);
    Tween::LocalMove(obj, target, 0.5f).SetEase(Ease::InOutSine).OnComplete([board] {
        if (CardBoard* bb = board.Get()) bb->AlignCardsDeck(false);
    });
    // Erasing before inserting keeps the card in the list once, even if it was already there.
    Erase(b->Deck, this);
    b->Deck.insert(b->Deck.begin(), this);
}

void Card::Treme() {
    // A shake still running is finished first; otherwise OldRotation would be read from a tilted
    // card, and ActiveCollider would later put that tilt back as the resting angle.
    if (Tremidinha.IsActive()) Tremidinha.Complete();
    Tremidinha = {};
    OldRotation = Object()->LocalEulerAngles();
    Handle<Card> self(this);
    Tremidinha = Tween::ShakeRotation(Object(), 0.3f, {0, 0, 15}, 30, 90, true).OnComplete([self] {
        if (Card* c = self.Get()) c->ActiveCollider();
    });
    Sound::Play("sfx_wrongcard");
}

void Card::ActiveCollider() {
    EnableCollider();
    Object()->SetLocalEulerAngles(OldRotation);
}

void Card::EnableCollider() {
    if (Collider) Collider->SetEnabled(true);
}

// Removes this card from its neighbours' lists. Its own two lists stay as they are, so a caller
// that needs them empty clears them afterwards, as ShuffleCard does.
void Card::LiberaCarta() {
    for (auto& h : CardsBellow)
        if (Card* c = h.Get()) Drop(c->CardsOnTop, this);
    for (auto& h : CardsOnTop)
        if (Card* c = h.Get()) Drop(c->CardsBellow, this);
}

void Card::LiberaCartasEmBaixo() {
    // The loop walks a copy, so CardsBellow may change during EndOverlapWith without upsetting the
    // indices.
    CardList below = CardsBellow;
    for (int i = static_cast<int>(below.size()) - 1; i >= 0; --i)
        if (Card* c = below[static_cast<size_t>(i)].Get()) c->EndOverlapWith(*this);
}

void Card::Kill() {
    if (CardBoard* b = Board()) b->TotalViradasSemUtilidade = 0;
    Kill(true);
}

// The actor is switched off, not destroyed, so handles held by tweens still find it. With
// freeCardsBellow false the cards underneath are not told, and that is left to the caller.
void Card::Kill(bool freeCardsBellow) {
    if (CardBoard* b = Board()) Erase(b->Mesa, this);
    Vec3 p = Object()->Position();
    Object()->SetPosition({p.x, p.y - 1000, p.z});
    Object()->SetActive(false);
    if (freeCardsBellow) LiberaCartasEmBaixo();
}

void Card::ScaleDownAndKill() {
    Sound::Play("match1");
    GameObject* obj = Object();
    Tween::LocalRotate(obj, {0, 0, 720}, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::InSine);
    Handle<Card> self(this);
    Tween::Scale(obj, Vec3{0, 0, 1}, 0.5f).SetEase(Ease::InBack).OnComplete([self] {
        Card* c = self.Get();
        if (!c) return;
        // The card stays in Mesa while it shrinks and leaves it after 0.5 s. Unlike Kill, this
        // path does not call LiberaCartasEmBaixo.
        if (CardBoard* b = c->Board()) Erase(b->Mesa, c);
        c->Object()->SetActive(false);
    });
}

void Card::SetLayerRecursive(GameObject* obj, int layer, const char* sortingLayer, int order) {
    obj->Layer = layer;
    // A null sortingLayer changes the object layer alone. Otherwise the drawables of the subtree
    // all get the same order, and their earlier orders are lost.
    if (sortingLayer) {
        for (auto& c : obj->Components())
            if (auto* d = dynamic_cast<Drawable*>(c.get())) {
                d->SetSortingLayer(sortingLayer);
                d->SortingOrder = order;
            }
    }
    for (GameObject* child : obj->Children()) SetLayerRecursive(child, layer, sortingLayer, order);
}

void Card::BringToFrontLayer() { SetLayerRecursive(Object(), kCanvasMainLayer, "CanvasMain", 100); }

void Card::MoveBackToDefaultLayer() { SetLayerRecursive(Object(), kDefaultLayer, "Default", 0); }

}  // namespace lh
