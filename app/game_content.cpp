/*
 * Fills the engine's registries with what belongs to this game, in a single call. Most entries are
 * plain names handed over, but the sorting layers are checked against fixed numbers, and a
 * mismatch is logged without stopping the start-up.
 */
#include "app/game_content.h"

#include "app/game_sounds.h"
#include "engine/base/log.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/ui_render.h"
#include "engine/net/http.h"
#include "engine/ui/ui_build.h"

namespace lh {

// Built on the first call and returned by reference, so each caller reads the same list.
const std::vector<StoreProduct>& GameStoreProducts() {
    static const std::vector<StoreProduct> products = {{"diamonds_500", "500 Diamonds", "$0.99"},
                                                       {"diamonds_1500", "1500 Diamonds", "$2.99"},
                                                       {"diamonds_5000", "5000 Diamonds", "$7.99"}};
    return products;
}

void RegisterGameContent() {
    RegisterGameSounds();
    RegisterGameMusic();
    // Code refers to these layers by place too: a layer added before them would move them.
    if (SortingLayers::Add("CanvasMain") != kCanvasMainSortingLayer ||
        SortingLayers::Add("CemeteryFront") != kCemeteryFrontSortingLayer)
        Debug::LogError("Sorting layers registered out of place");
    // The number is the N of a label's sprite tag: <sprite=0> shows gold and <sprite=2> the
    // diamond. Number 1 gets no picture here.
    Ui::SetInlineSprite(0, "icon_gold");
    Ui::SetInlineSprite(2, "icon_diamond");
    Ui::SetWidgetPictures({.ToggleBackground = "base_yellow",
                           .Checkmark = "tick",
                           .SliderTrack = "base",
                           .SliderFill = "base_blue",
                           .SliderHandle = "button_round",
                           .InputField = "base"});
    SetSimulatedProducts(GameStoreProducts());
    Http::SetAppName("LanternHollow");
}

}  // namespace lh
