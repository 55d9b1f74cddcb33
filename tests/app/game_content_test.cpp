// The game's words reach the engine the way the program hands them over at start-up.
#include "app/game_content.h"

#include <gtest/gtest.h>

#include "engine/audio/sound.h"
#include "engine/base/log.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/ui_render.h"
#include "engine/ui/ui_build.h"

namespace lh {
namespace {

TEST(GameContent, RegistersLayersIconsPicturesAndStoreProducts) {
    Debug::SetEchoToStderr(false);
    // Empties the captured log so that the error count at the end covers this test alone.
    Debug::ClearCaptured();
    RegisterGameContent();
    RegisterGameContent();  // every test fixture registers again
    EXPECT_EQ(SortingLayers::IdOf("Default"), 0);
    EXPECT_EQ(SortingLayers::IdOf("CanvasMain"), kCanvasMainSortingLayer);
    EXPECT_EQ(SortingLayers::IdOf("CemeteryFront"), kCemeteryFrontSortingLayer);
    EXPECT_EQ(Ui::InlineSprite(0), "icon_gold");
    EXPECT_EQ(Ui::InlineSprite(2), "icon_diamond");
    // Number 1 has no picture: asking for it gives an empty name, and the error count below shows
    // that this is not logged as an error.
    EXPECT_EQ(Ui::InlineSprite(1), "");
    EXPECT_EQ(Ui::CurrentWidgetPictures().Checkmark, "tick");
    SimulatedPurchases store;
    ASSERT_EQ(store.Products().size(), 3u);
    EXPECT_EQ(store.LocalizedPrice("diamonds_1500"), "$2.99");
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST(GameContent, SoundStartedAfterRegistrationPlaysTheGameGroups) {
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    RegisterGameContent();
    // An earlier test may have left sound running. Stopping it first makes the Init below start
    // afresh, after the game's groups have been registered.
    Sound::Shutdown();
    // Init returns something that tests false on success. The silent output lets the test run
    // without a sound device.
    ASSERT_FALSE(Sound::Init({.Output = SoundOutput::Silent}));
    Sound::Play("gamedialog", 1.0f, "dialog20");
    Sound::PlayPlaylist("level", 0.0f);
    EXPECT_TRUE(Sound::WasPlayed("gamedialog"));
    EXPECT_EQ(Sound::CurrentPlaylist(), "level");
    EXPECT_EQ(Debug::ErrorCount(), 0);
    Sound::Shutdown();
}

}  // namespace
}  // namespace lh
