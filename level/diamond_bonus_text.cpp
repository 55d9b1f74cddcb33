/*
 * Credits diamonds to the current purse and shows the amount as a text that pops up, rises and
 * shrinks away. The payment does not depend on the text: a template that fails costs only the
 * display, and Spawn then returns null.
 */
#include "level/diamond_bonus_text.h"

#include <string>
#include <vector>

#include "app/save_data.h"
#include "app/scene_names.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "level/flying_text.h"
#include "level/level_board_view.h"

namespace lh {

DiamondBonusText* DiamondBonusText::Spawn(int value, Vec3 position) {
    GameObject* o = Templates::Instantiate(TemplateNames::DiamondBonus);
    auto* d = o ? o->GetComponent<DiamondBonusText>() : nullptr;
    if (!d) {
        Debug::LogError(std::string("\"") + TemplateNames::DiamondBonus + "\" could not be made; " +
                        std::to_string(value) + " diamonds are paid without it");
        // An object that came without the component is of no use here and would otherwise stay in
        // the scene.
        if (o) World::Current().Destroy(o);
    } else {
        o->SetPosition(position);
        if (d->text) d->text->SetText(FormatText("+{0}", std::vector<std::string>{std::to_string(value)}));
        d->Diamonds = value;
    }
    // Stands between the two checks on d so that both outcomes pay exactly once.
    if (PlayerSaveData* purse = LevelBoard().CurrentPurse()) purse->Diamond += value;
    if (!d) return nullptr;
    o->SetLocalScale({0, 0, 0});
    Tween::Scale(o, 0.5f, 0.5f).SetEase(Ease::OutBounce);
    // The text grows until 0.5 s, rises from 0.5 to 3 s and shrinks from 2.5 to 3 s, so it has
    // vanished when the end of the rise destroys it.
    SnappedMove(o, [](Vec3 from) { return from + Vec3{0, 200, 0}; }, 2.5f).SetDelay(0.5f).OnComplete([ref = o->Ref()] {
        if (GameObject* g = ref.Get()) World::Current().Destroy(g);
    });
    Tween::Scale(o, 0.0f, 0.5f).SetEase(Ease::InBack).SetDelay(2.5f);
    return d;
}

void RegisterDiamondBonusTemplate() {
    Templates::Register(TemplateNames::DiamondBonus, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("DiamondBonus", parent);
        auto* r = o->AddComponent<TextRenderer>(FlyingTextStyle(64, Color::Hex(0x9FE6FFFF)));
        r->SetSortingLayer("CanvasMain");
        o->AddComponent<DiamondBonusText>()->text = r;
        return o;
    });
}

}  // namespace lh
