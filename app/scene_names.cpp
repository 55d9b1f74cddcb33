/*
 * Builds one flat list of names from a fixed table, the numbered backgrounds and the effect array.
 */
#include "app/scene_names.h"

#include "core/card_template.h"

namespace lh {

std::vector<AskedName> AskedNames() {
    using K = AskedName::Kind;
    // Entries without a third value keep MayBeMissing false and so count as required. A new scene
    // or dialog name must be added here by hand.
    std::vector<AskedName> out = {
        {K::Scene, SceneNames::Level},
        {K::Scene, SceneNames::Table},
        {K::Scene, SceneNames::Gallery},
        {K::Scene, SceneNames::Sandbox},
        {K::Scene, SceneNames::Widgets},
        {K::Scene, SceneNames::Dialogs},
        {K::Scene, SceneNames::Editor, true},
        {K::Scene, SceneNames::Cemetery, true},
        {K::Scene, SceneNames::MainMenu, true},
        {K::Scene, SceneNames::Credits, true},
        {K::Scene, SceneNames::Ending, true},
        {K::Template, TemplateNames::FormOptions},
        {K::Template, TemplateNames::FormQuitGame},
        {K::Template, TemplateNames::FormExtras},
        {K::Template, TemplateNames::FormInAppPurchase, true},
        {K::Template, TemplateNames::ScoreBonusText},
        {K::Template, TemplateNames::CoinBonus},
        {K::Template, TemplateNames::GoldDiamondUse},
        {K::Template, TemplateNames::DiamondBonus},
        {K::Template, TemplateNames::Task},
        {K::Template, kCardTemplate},
        {K::Template, kCardPoolItem},
    };
    // Numbers start at 1, so the bound is inclusive: a BackgroundCount of 10 adds bk1 to bk10.
    for (int i = 1; i <= TemplateNames::BackgroundCount; ++i)
        out.push_back({K::Template, TemplateNames::Background(i)});
    // An effect joins through EffectNames::All, so a constant left out of that array is not
    // listed.
    for (const char* effect : EffectNames::All) out.push_back({K::Template, effect});
    return out;
}

}  // namespace lh
