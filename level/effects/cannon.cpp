/*
 * Runs the cannon's whole appearance: Play resets and shows it, slides it in and then starts Fire,
 * a coroutine that shoots target after target and fades the cannon out. LateUpdate keeps the
 * sprites' mirroring in step with the turn that Fire animates. Targets are held as handles
 * throughout, because cards can disappear while the cannon is still working.
 */
#include "level/effects/cannon.h"

#include "app/scene_names.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/effect_pool.h"
#include "level/effects/fireball.h"

namespace lh {

Cannon* Cannon::instance = nullptr;

void Cannon::Awake() { instance = this; }

void Cannon::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Cannon::LateUpdate() {
    // A turn past 90 degrees about y is drawn as a squash; the mirror makes it face the other way.
    GameObject* o = Object();
    bool back = TurnShowsBack(o->EulerAngles());
    if (auto* s = o->GetComponent<SpriteRenderer>()) s->FlipX = back;
    if (GameObject* m = Boca.Get())
        if (auto* s = m->GetComponent<SpriteRenderer>()) s->FlipX = back;
}

void Cannon::Play(Vec3 position, int numBalls, const std::vector<Card*>& targets) {
    GameObject* o = Object();
    // The previous run is stopped before anything is reset; otherwise its coroutine and tweens
    // would go on turning, firing and fading the cannon during the new one.
    StopAllSequences();
    KillTweensInTree(o);
    _ballsFired = 0;
    o->SetPosition(position);
    o->SetLocalScale({1, 1, 1});
    o->SetLocalEulerAngles({});
    SetTreeAlpha(o, 1);
    std::vector<Handle<Card>> handles(targets.begin(), targets.end());
    CardBoard::BlockInput(4);
    Handle<Cannon> self(this);
    // The move is relative, so the cannon ends 100 to the left of and 100 above the given
    // position. Firing waits for its end.
    Tween::LocalMove(o, {-100, 100, 0}, 0.5f).SetRelative().SetEase(Ease::OutBack).OnComplete(
        [self, handles, numBalls] {
            if (Cannon* c = self.Get()) c->StartSequence(c->Fire(handles, numBalls));
        });
}

Task Cannon::Fire(std::vector<Handle<Card>> targets, int numBalls) {
    GameObject* o = Object();
    int balls = 0;
    for (const Handle<Card>& target : targets) {
        Card* card = target.Get();
        // A card that is already gone takes no time and does not count toward the limit.
        if (!card) continue;
        ++balls;
        bool onLeft = card->Object()->Position().x < o->Position().x;
        // Unturned, the muzzle points left. The other turn goes past 90 degrees, which LateUpdate
        // answers with the mirrored sprites.
        Tween::LocalRotate(o, onLeft ? Vec3{0, 0, 0} : Vec3{0, 190, 0}, 0.1f);
        // Two loops of 0.25 s squeeze the cannon and let it out again; the ball leaves between
        // them, at the narrowest point. Each target therefore takes about 0.5 s.
        Tween::Scale(o, Vec3{0.9f, 1, 1}, 0.25f).SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo);
        co_await WaitSeconds(0.25f);
        GameObject* muzzle = Boca.Get();
        // Read after the turn, since the muzzle is a child and swings to the other side with the
        // cannon.
        Vec3 from = muzzle ? muzzle->Position() : o->Position();
        if (auto* ball = SpawnEffectActor<Fireball>(EffectNames::Fireball, from + Vec3{-5, 10, 0})) {
            // The handle is resolved again because the card may have gone during the wait; the
            // pointer from before it must not be used.
            ball->Kill(target.Get());
            ++_ballsFired;
        }
        ReturnToPoolAfter(SpawnEffect(EffectNames::CannonSmoke, from + Vec3{8, 1, 0}, {-156.2f, 76.59f, 6.2f}), 6);
        Sound::Play("sfx-cannon");
        co_await WaitSeconds(0.25f);
        if (balls > numBalls) break;
    }
    FadeTree(o, 0, 0.5f);
}

Cannon* BuildCannon(World& world, GameObject* parent) {
    GameObject* o = world.CreateObject("Cannon", parent);
    auto* body = o->AddComponent<SpriteRenderer>("fx_cannon");
    body->Size = {208, 144};
    body->SetSortingLayer("CanvasMain");
    body->SortingOrder = 140;
    // Both sprites start invisible but active; Play raises their alpha.
    body->SetAlpha(0);
    GameObject* muzzle = world.CreateObject("Boca", o);
    muzzle->SetLocalPosition({-100, 22, 0});
    auto* flash = muzzle->AddComponent<SpriteRenderer>("fx_cannon_muzzle");
    flash->Size = {54, 54};
    flash->SetSortingLayer("CanvasMain");
    flash->SortingOrder = 141;
    flash->SetAlpha(0);
    // Added after the muzzle exists, so the reference can be set at once and balls leave from the
    // barrel.
    auto* cannon = o->AddComponent<Cannon>();
    cannon->Boca = muzzle->Ref();
    return cannon;
}

}  // namespace lh
