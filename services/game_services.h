#pragma once
// The online services of the game, living on the application controller: the advertising
// object, the rate prompt (in editions with a store to rate in), the gameplay-log uploads and
// their retries, and the sequences that must outlive a screen (the cross-promotion update).
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/sequence.h"
#include "services/ads_control.h"

namespace lh {

class Main;

struct GameServicesSettings {
    // "--log-server URL": the log server for this run, uploads on.
    std::string LogServer;
};

class GameServices : public Behaviour {
public:
    AdsControl Ads;

    static GameServices* Current();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    // Runs a sequence on the controller, so that it goes on after the screen that asked is gone.
    static void RunOnController(Task task);
};

// Registers the services' templates and scenes (shop, rate prompt, log viewer, cross-promotion).
void RegisterGameServices();
// Puts the services on the controller; once, after the controller exists.
void StartGameServices(Main& main, const GameServicesSettings& settings);

}  // namespace lh
