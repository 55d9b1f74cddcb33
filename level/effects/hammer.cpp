/*
 * Strikes one rock card with a pooled hammer and weakens its rock at the blow. UseHammer hands the
 * card over before it starts Strike, which reads it at once. Strike is a coroutine whose waits are
 * matched by hand to its tweens: the blow falls at 0.75 s, the shrinking starts at 2 s and the
 * item goes back at 2.5 s.
 */
#include "level/effects/hammer.h"

#include "app/scene_names.h"
#include "core/card.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/effect_pool.h"

namespace lh {

Hammer* Hammer::UseHammer(Vec3 position, Card* _card) {
    CloseHelpBubbleIfShown();
    auto* h = SpawnEffectActor<Hammer>(EffectNames::HammerUse, position);
    if (!h) return nullptr;
    h->RockCard = _card;
    h->StartSequence(h->Strike());
    return h;
}

void Hammer::Awake() {
    if (SpriteRenderer* s = spriteHammer.Get()) originalHammerPos = s->Object()->LocalPosition();
}

void Hammer::OnSpawned() {
    if (SpriteRenderer* s = spriteHammer.Get()) {
        s->Object()->SetLocalPosition(originalHammerPos);
        // The last use left the picture shrunk to nothing and moved away, so place, scale and turn
        // are all restored; -1 on x mirrors it.
        s->Object()->SetLocalScale({-1, 1, 1});
        s->Object()->SetLocalEulerAngles({});
    }
}

void Hammer::OnDespawned() {
    KillTweensInTree(Object());
    RockCard = {};
}

Task Hammer::Strike() {
    SpriteRenderer* s = spriteHammer.Get();
    Card* card = RockCard.Get();
    if (!s || !card) {
        ReturnToPool(Object());
        co_return;
    }
    GameObject* picture = s->Object();
    Vec3 at = card->Object()->Position();
    Tween::LocalRotate(picture, {0, 0, -30}, 0.75f).SetEase(Ease::InOutBack);
    Tween::Move(picture, {at.x + 70, at.y - 10, -100}, 0.75f).SetEase(Ease::InOutSine);
    // Starts at 0.5 s and takes 0.25 s each way, so the swing reaches 40 degrees at 0.75 s,
    // together with the blow, and is over at 1 s.
    Tween::LocalRotate(picture, {0, 0, 40}, 0.25f).SetDelay(0.5f).SetEase(Ease::InOutBounce).SetLoops(2, LoopType::Yoyo);
    co_await WaitSeconds(0.75f);
    Sound::Play("rockbreak1");
    // The card is looked up again, as it may have gone during the wait.
    if (Card* c = RockCard.Get()) {
        GameObject* co = c->Object();
        SpawnEffect(EffectNames::RockBreak, co->Position(), co->EulerAngles());
        c->SetObstacle(c->Obstacle() == "rock_2" ? "rock_1" : "");
    }
    co_await WaitSeconds(1.25f);
    Tween::Scale(picture, 0.0f, 0.5f).SetEase(Ease::InBack);
    co_await WaitSeconds(0.5f);
    ReturnToPool(Object());
}

void RegisterHammerTemplate() {
    Templates::Register(EffectNames::HammerUse, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject(EffectNames::HammerUse, parent);
        GameObject* picture = w.CreateObject("Hammer", o);
        auto* s = picture->AddComponent<SpriteRenderer>("hammer");
        s->Size = {120, 120};
        s->SetSortingLayer("CanvasMain");
        s->SortingOrder = 170;
        o->AddComponent<Hammer>()->spriteHammer = s;
        return o;
    });
}

}  // namespace lh
