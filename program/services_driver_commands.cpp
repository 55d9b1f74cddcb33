/*
 * Gives the driver one command that drains the gameplay-log queue in real time and one that opens
 * a dialog by name. Both step the world themselves with w.Frame, since their effects need frames
 * to pass before the answer is written.
 */
#include "program/services_driver_commands.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/driver/driver.h"
#include "engine/net/http.h"
#include "engine/scene/world.h"
#include "services/cross_promotion_data.h"
#include "services/form_in_app_purchase.h"
#include "services/form_logs.h"
#include "services/my_sql_log.h"
#include "app/main_controller.h"
#include "services/rate_control.h"

namespace lh {

void RegisterServicesDriverCommands() {
    using ojson = nlohmann::ordered_json;
    // The only command that lets real time pass: replies come from another process. It waits for
    // the queued reports and for every other web request on its way (the log viewer's, the
    // cross-promotion update's).
    Driver::Register("uploads", {"wait"}, [](World& w, const nlohmann::json& a, ojson& out) {
        double wait = Driver::Number(a, "wait", 0, 60, 0);
        MySqlLog& log = MySqlLog::Instance();
        // A steady clock keeps the limit right when the system time is changed. With a wait of 0
        // the deadline has passed by the first check, so the command flushes once and reports.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
        log.Flush();
        while (
            (log.Pending() > 0 || log.Sending() || Http::PendingCount() > 0 || CrossPromotion::UpdatesRunning() > 0) &&
            std::chrono::steady_clock::now() < deadline) {
            // Each pass gives the world 16.7 ms of game time and sleeps about 5 ms, so game time
            // may run up to three times faster than the wait.
            w.Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!log.Sending()) log.Flush();
        }
        // Running out of time is no error: the caller has to look at this count, which covers the
        // log queue but not the other web requests.
        out["pending"] = log.Pending();
        out["server"] = MySqlLog::Server();
    });
    Driver::Register("show-dialog", {"name"}, [](World& w, const nlohmann::json& a, ojson& out) {
        std::string name = Driver::Choice(a, "name", {"formInAppPurchase", "formRate", "formLogs"});
        bool shown = false;
        if (name == "formInAppPurchase") shown = formInAppPurchase::Open() != nullptr;
        if (name == "formLogs") shown = formLogs::Open() != nullptr;
        if (name == "formRate") {
            Main* m = Main::main();
            // Without a controller or a canvas the form stays null, and the command ends in the
            // error below.
            GameObject* canvas = m ? m->CanvasObject : nullptr;
            GameObject* form = nullptr;
            if (canvas) {
                World::Batch batch(w);
                form = Templates::Instantiate(formRate::TemplateName, canvas);
            }
            if (form) form->GetComponent<formRate>()->Show();
            shown = form != nullptr;
        }
        if (!shown) throw Driver::DriverError{"the dialog " + name + " could not be opened"};
        w.Frame(1.0f / 60);
        out["name"] = name;
    });
}

}  // namespace lh
