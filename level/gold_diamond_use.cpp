/*
 * Shows a price as a label that pops up, rises and fades out. Spawn takes the label from the level
 * pool, fills in text and colours and starts three tweens; the end of the fade hands it back, and
 * OnDespawned stops the rest.
 */
#include "level/gold_diamond_use.h"

#include <string>
#include <vector>

#include "app/scene_names.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/flying_text.h"

namespace lh {

GoldDiamondUse* GoldDiamondUse::Spawn(int goldvalue, int diamondValue, Vec3 position) {
    GameObject* o = World::Current().GetPool(PoolNames::Level).Spawn(TemplateNames::GoldDiamondUse, position);
    auto* g = o ? o->GetComponent<GoldDiamondUse>() : nullptr;
    if (!g) {
        Debug::LogError(std::string("Pool \"") + PoolNames::Level + "\" gave no \"" + TemplateNames::GoldDiamondUse +
                        "\"");
        return nullptr;
    }
    if (TextRenderer* r = g->label.Get()) {
        // Gold 30 with diamonds 5 shows 30 in yellow; gold 0 with diamonds 5 shows 5 in blue.
        const TextStyle& preset = goldvalue < 1 ? g->Blue : g->Yellow;
        int shown = goldvalue < 1 ? diamondValue : goldvalue;
        r->SetText(FormatText(goldvalue < 1 ? "<sprite=2>{0}" : "<sprite=0>{0}",
                              std::vector<std::string>{std::to_string(shown)}));
        r->Style.GradientTop = preset.GradientTop;
        r->Style.GradientBottom = preset.GradientBottom;
        // The last use ended in a fade to 0, so a reused label must be made opaque again.
        r->Style.Tint.a = 1;
    }
    o->SetLocalScale({0, 0, 1});
    Tween::Scale(o, Vec3{1, 1, 1}, 0.7f).SetEase(Ease::OutBack);
    Tween::LocalMoveY(o, 200, 2.5f).SetRelative();
    // Back to the pool once it has faded and risen.
    Handle<GoldDiamondUse> self(g);
    // The fade starts at 2.0 s and takes 0.5 s, so it ends together with the 2.5 s rise.
    Tween::Fade(o, 0, 0.5f).SetDelay(2.0f).OnComplete([self] {
        if (GoldDiamondUse* u = self.Get()) World::Current().GetPool(PoolNames::Level).Despawn(u->Object());
    });
    return g;
}

// A tween left running would go on moving or fading the label after the pool hands it out again.
void GoldDiamondUse::OnDespawned() { Tween::Kill(Object()); }

void RegisterGoldDiamondUseTemplate() {
    Templates::Register(TemplateNames::GoldDiamondUse, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("GoldDiamondUse", parent);
        auto* r = o->AddComponent<TextRenderer>(FlyingTextStyle(44, Color::White()));
        r->SetSortingLayer("CanvasMain");
        auto* g = o->AddComponent<GoldDiamondUse>();
        g->label = r;
        g->Blue.GradientTop = Color::Hex(0xBFEFFFFF);
        g->Blue.GradientBottom = Color::Hex(0x3C8CE6FF);
        g->Yellow.GradientTop = Color::Hex(0xFFF3A0FF);
        g->Yellow.GradientBottom = Color::Hex(0xE69A1EFF);
        return o;
    });
}

}  // namespace lh
