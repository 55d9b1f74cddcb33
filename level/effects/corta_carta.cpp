/*
 * Plays the cutting of one card with a pooled actor, and takes the card off the board when that
 * actor is returned. Spawn takes the item, dresses it with the card's rank and suit and starts the
 * 5 s wait, while OnSpawned resets the halves and the slash and starts their tweens. OnDespawned
 * erases the card from Mesa and clears AnimatingPowerUp, so the return to the pool is a step of
 * play as well as a cleanup. The template must be registered before the first Spawn.
 */
#include "level/effects/corta_carta.h"

#include <algorithm>

#include "app/scene_names.h"
#include "core/card.h"
#include "core/card_board.h"
#include "core/card_template.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/effect_pool.h"

namespace lh {

namespace {
// Makes one picture look like another. Alpha is forced to 1, so a source caught in mid-fade still
// gives a solid copy. With no source the target is blanked and switched off, which also clears
// what an earlier use of the pooled item left there.
void CopyPicture(const Handle<SpriteRenderer>& from, const Handle<SpriteRenderer>& to) {
    SpriteRenderer* f = from.Get();
    SpriteRenderer* t = to.Get();
    if (!t) return;
    t->Sprite = f ? f->Sprite : "";
    t->Tint = f ? Color{f->Tint.r, f->Tint.g, f->Tint.b, 1} : Color::White();
    if (f) t->Object()->SetLocalPosition(f->Object()->LocalPosition());
    t->Object()->SetActive(f && f->Object()->ActiveSelf());
}
}  // namespace

CortaCarta* CortaCarta::Spawn(Vec3 position, lh::Card* card) {
    if (!card) return nullptr;
    auto* slice = SpawnEffectActor<CortaCarta>(EffectNames::CortaCarta, position, card->Object()->EulerAngles());
    if (!slice) return nullptr;
    CopyPicture(card->CardNaipeSprite, slice->CardNaipe);
    CopyPicture(card->CardLetterSprite, slice->CardLetter);
    slice->Card = card;
    // The halves have faded by 2.2 s (1.4 s delay plus 0.8 s), so the item waits unseen until 5 s;
    // this wait decides when the board is released.
    ReturnToPoolAfter(slice->Object(), 5);
    if (CardBoard* b = CardBoard::instance) b->UndoState().SetLastCard(card->Info);
    return slice;
}

void CortaCarta::OnSpawned() {
    GameObject* o = Object();
    // The halves part and fall, turning away from the cut, then fade.
    struct Half {
        const char* Name;
        Vec3 Start, Drift;
        float Turn;
    };
    for (const Half& h : {Half{"Left", {0, 0, 0}, {-80, -170, 0}, 24}, Half{"Right", {0, 0, 0}, {90, -240, 0}, -32}}) {
        GameObject* half = o->FindChild(h.Name);
        if (!half) continue;
        // A pooled item comes back as its last use left it, fallen and transparent, so the pose is
        // reset before the tweens start.
        half->SetLocalPosition(h.Start);
        half->SetLocalEulerAngles({});
        SetTreeAlpha(half, 1);
        Tween::LocalMove(half, h.Start + h.Drift, 1.6f).SetEase(Ease::InQuad);
        Tween::LocalRotate(half, {0, 0, h.Turn}, 1.6f).SetEase(Ease::InQuad);
        FadeTree(half, 0, 0.8f, 1.4f);
    }
    if (GameObject* slash = o->FindChild("Slash")) {
        slash->SetLocalScale({0.2f, 1, 1});
        SetTreeAlpha(slash, 1);
        Tween::Scale(slash, Vec3{1.2f, 1, 1}, 0.15f).SetEase(Ease::OutQuad);
        FadeTree(slash, 0, 0.35f, 0.15f);
    }
}

void CortaCarta::OnDespawned() {
    KillTweensInTree(Object());
    lh::Card* card = Card.Get();
    Card = {};
    CardBoard* b = CardBoard::instance;
    if (!b) return;
    // Erasing a card that is no longer in Mesa does nothing. The flag below is cleared even when
    // the card itself is gone, so the board isn't left waiting.
    if (card) std::erase(b->Mesa, card);
    b->AnimatingPowerUp = false;
}

void RegisterCortaCartaTemplate() {
    Templates::Register(EffectNames::CortaCarta, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject(EffectNames::CortaCarta, parent);
        auto* slice = o->AddComponent<CortaCarta>();
        auto half = [&](const char* name, const char* sprite) {
            GameObject* h = w.CreateObject(name, o);
            auto* s = h->AddComponent<SpriteRenderer>(sprite);
            s->Size = {kCardWidth, kCardHeight};
            s->SetSortingLayer("CanvasMain");
            s->SortingOrder = 150;
            return h;
        };
        GameObject* left = half("Left", "fx_card_half_left");
        half("Right", "fx_card_half_right");
        // Each half is the whole face with the other side cut away along the diagonal from the top
        // right to the bottom left; the rank and suit in the upper left corner ride the left half.
        GameObject* corner = w.CreateObject("Corner", left);
        corner->SetLocalPosition({0, 0, -1});
        GameObject* letter = w.CreateObject("CardLetter", corner);
        auto* l = letter->AddComponent<SpriteRenderer>("");
        l->SetSortingLayer("CanvasMain");
        l->SortingOrder = 151;
        // The suit hangs under the rank, so its copied local position counts from the rank.
        GameObject* naipe = w.CreateObject("CardNaipe", letter);
        auto* n = naipe->AddComponent<SpriteRenderer>("");
        n->SetSortingLayer("CanvasMain");
        n->SortingOrder = 151;
        slice->CardLetter = l;
        slice->CardNaipe = n;
        GameObject* slash = w.CreateObject("Slash", o);
        slash->SetLocalEulerAngles({0, 0, 54.5f});
        slash->SetLocalPosition({0, 0, -2});
        auto* cut = slash->AddComponent<SpriteRenderer>("fx_spark");
        cut->Size = {240, 18};
        cut->SetSortingLayer("CanvasMain");
        cut->SortingOrder = 152;
        return o;
    });
}

}  // namespace lh
