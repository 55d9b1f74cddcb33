#include "services/game_services.h"

#include "app/main_controller.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "services/cross_promotion.h"
#include "services/form_in_app_purchase.h"
#include "services/form_logs.h"
#include "services/my_sql_log.h"
#include "services/rate_control.h"
#include "services/store_links.h"

namespace lh {

namespace {
GameServices* g_services = nullptr;
}

GameServices* GameServices::Current() {
    return g_services;
}

void GameServices::Awake() {
    g_services = this;
    AdsControl::SetCurrent(&Ads);
}

void GameServices::Start() {
    // Reports left from an earlier run go out as soon as the game is up.
    MySqlLog::Instance().Flush();
}

void GameServices::OnDestroy() {
    if (g_services != this) return;
    g_services = nullptr;
    AdsControl::SetCurrent(nullptr);
}

void GameServices::Update() {
    Ads.Update();
    MySqlLog::Instance().Update(Time::UnscaledDeltaTime());
}

void GameServices::RunOnController(Task task) {
    if (g_services) {
        g_services->StartSequence(std::move(task));
    } else {
        Debug::LogError("The game services are not running; a background task is dropped");
    }
}

void RegisterGameServices() {
    RegisterInAppPurchase();
    RegisterRateDialog();
    RegisterLogsDialog();
    RegisterCrossPromotionScene();
}

void StartGameServices(Main& main, const GameServicesSettings& settings) {
    MySqlLog::Instance().Forget();
    if (!settings.LogServer.empty() && MySqlLog::SetServer(settings.LogServer)) main.Config.LogLevelsInfo = true;
    GameObject* o = main.Object();
    World::Batch batch(o->GetWorld());
    o->AddComponent<GameServices>();
    // The prompt asks for a rating only where a store can take one.
    if (!StoreLinks::RateLink(main.Config.Publisher).empty()) {
        auto* rate = o->AddComponent<RateControl>();
        if (main.CanvasObject)
            if (GameObject* form = Templates::Instantiate(formRate::TemplateName, main.CanvasObject))
                rate->formRate = form->GetComponent<formRate>();
        RateControl::LogStart();
    }
}

}  // namespace lh
