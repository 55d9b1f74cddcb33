/*
 * Plays a short pooled effect in which a root sinks, fades and gives off dust. Spawn fetches the
 * actor and plays the sound; OnSpawned restores the state of the last use and starts the tweens,
 * the last of which returns the actor to the pool. OnDespawned stops whatever is still running.
 */
#include "level/effects/root_unlock.h"

#include "app/scene_names.h"
#include "engine/audio/sound.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/effect_pool.h"

namespace lh {

RootUnlock* RootUnlock::Spawn(Vec3 pos, Vec3 rotation) {
    auto* r = SpawnEffectActor<RootUnlock>(EffectNames::RootUnlock, pos, rotation);
    Sound::Play("sfx_killroot");
    return r;
}

void RootUnlock::OnSpawned() {
    GameObject* o = Object();
    // The previous run left the actor scaled to 0 and the root faded and 30 units down, so all
    // three are reset before the new tweens start.
    o->SetLocalScale({1, 1, 1});
    if (GameObject* root = o->FindChild("Root")) {
        SetTreeAlpha(root, 1);
        root->SetLocalPosition({0, 0, 0});
        Tween::LocalMoveY(root, -30, 1.2f).SetEase(Ease::InQuad);
        FadeTree(root, 0, 0.8f, 0.6f);
    }
    if (GameObject* dust = o->FindChild("Dust"))
        if (auto* p = dust->GetComponent<ParticleSystem>()) p->Play();
    ObjectRef self = o->Ref();
    // The 5 s wait outlasts the root's 1.2 s drop and leaves the dust time to settle.
    Tween::Scale(o, Vec3{0, 0, 1}, 0.1f).SetDelay(5).SetEase(Ease::OutBounce).OnComplete([self] {
        ReturnToPool(self.Get());
    });
}

void RootUnlock::OnDespawned() { KillTweensInTree(Object()); }

void RegisterRootUnlockTemplate() {
    Templates::Register(EffectNames::RootUnlock, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject(EffectNames::RootUnlock, parent);
        GameObject* root = w.CreateObject("Root", o);
        auto* s = root->AddComponent<SpriteRenderer>("fx_root_wither");
        s->Size = {120, 168};
        s->SetSortingLayer("CanvasMain");
        s->SortingOrder = 150;
        GameObject* dust = w.CreateObject("Dust", o);
        auto* p = dust->AddComponent<ParticleSystem>(ParticlePreset::Dust);
        p->Settings.ColorStart = {0.45f, 0.36f, 0.2f, 0.6f};
        p->Settings.ColorEnd = {0.45f, 0.36f, 0.2f, 0};
        p->SetSortingLayer("CanvasMain");
        p->SortingOrder = 151;
        o->AddComponent<RootUnlock>();
        return o;
    });
}

}  // namespace lh
