/*
 * Starts sound and, when asked, puts simulated ads and purchases in place of the current ones. The
 * world then gets a frame service that updates HTTP, sound, ads and store in that order, and a
 * hook that cancels scene requests when the scene changes.
 */
#include "engine/services/services.h"

#include <memory>

#include "engine/services/ads.h"
#include "engine/net/http.h"
#include "engine/services/purchases.h"
#include "engine/audio/sound.h"
#include "engine/scene/world.h"

namespace lh {

void InstallEngineServices(World& world, const ServiceSettings& settings) {
    SoundSettings sound;
    if (!settings.Sound) sound.Output = SoundOutput::Silent;
    // Synthesising every clip at start would cost most of a second and tens of megabytes.
    sound.Making = ClipMaking::OnFirstUse;
    Sound::Init(sound);
    if (settings.SimulatedStore) {
        // SetAds and SetPurchases get raw pointers, so these statics keep the objects alive after
        // the function returns.
        static std::unique_ptr<SimulatedAds> ads;
        static std::unique_ptr<SimulatedPurchases> store;
        ads = std::make_unique<SimulatedAds>();
        store = std::make_unique<SimulatedPurchases>();
        SetAds(ads.get());
        SetPurchases(store.get());
    }
    world.AddFrameService([](float realSeconds) {
        Http::Poll();
        Sound::Update(realSeconds);
        Ads().Update(realSeconds);
        Purchases().Update(realSeconds);
    });
    world.AddSceneChangeHook([] { Http::CancelSceneRequests(); });
}

void ShutdownEngineServices() {
    Http::Shutdown();
    Sound::Shutdown();
}

}  // namespace lh
