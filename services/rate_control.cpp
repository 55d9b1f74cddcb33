#include "services/rate_control.h"

#include "app/game_content.h"
#include "app/main_controller.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/base/settings.h"
#include "engine/scene/input.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "services/store_links.h"

namespace lh {

RateControl* RateControl::instance = nullptr;

namespace {
Publisher CurrentPublisher() {
    Main* m = Main::main();
    return m ? m->Config.Publisher : Publisher::Default;
}
}  // namespace

void RateControl::Awake() {
    instance = this;
    Load();
}

void RateControl::Start() {
    StartSequence(CheckRateScreen());
}

void RateControl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RateControl::Update() {
    if (Os().IsDevelopmentBuild() && Input::GetKeyDown(Key::R))
        if (lh::formRate* f = formRate.Get()) f->Show();
}

void RateControl::Load() {
    EventCount = Settings::GetInt("EventCount");
    StartCount = Settings::GetInt("StartCount");
    DontAsk = Settings::GetInt("DontAsk") != 0;
    ShowCount = Settings::GetInt("ShowCount");
    LastVersionRated = Settings::GetString("LastVersionRated");
}

void RateControl::LogStart() {
    if (!instance) return;
    instance->StartCount++;
    instance->Save();
}

void RateControl::LogEvent() {
    if (!instance) return;
    instance->EventCount++;
    instance->EventCountNoReset++;
    instance->Save();
}

void RateControl::Save() {
    if (!DontAsk) {
        if (EventCount == EventsToShow) {
            NeedShowRateScreen = true;
            EventCount = 0;
        } else if (StartCount >= StartsToShowFirstTime && ShowCount == 0) {
            ShowCount = 1;
            StartCount = 0;
            NeedShowRateScreen = true;
        } else if (StartCount >= StartsToShowSecondTimeTime && ShowCount > 0) {
            ShowCount++;
            StartCount = 0;
            NeedShowRateScreen = true;
        }
    }
    Settings::SetInt("EventCount", EventCount);
    Settings::SetInt("StartCount", StartCount);
    Settings::SetInt("DontAsk", DontAsk ? 1 : 0);
    Settings::SetInt("ShowCount", ShowCount);
    Settings::SetString("LastVersionRated", LastVersionRated);
}

Task RateControl::CheckRateScreen() {
    for (;;) {
        co_await WaitSeconds(1);
        if (!NeedShowRateScreen) continue;
        const std::string& scene = Object()->GetWorld().ActiveSceneName();
        bool ignored = false;
        for (const std::string& name : LevelsToIgnore) ignored |= name == scene;
        Main* m = Main::main();
        if ((ignored && UseIgnoreLevelsList) || (m && m->IsUiBlocked())) continue;
        UseIgnoreLevelsList = true;
        if (lh::formRate* f = formRate.Get()) f->Show();
        NeedShowRateScreen = false;
    }
}

void RateControl::RateNow() {
    Debug::Log("Rate Now Button Clicked!");
    std::string link = StoreLinks::RateLink(CurrentPublisher());
    if (!link.empty()) Os().OpenUrl(link);
    if (instance) {
        instance->DontAsk = true;
        instance->Save();
    }
}

void RateControl::ShowMoreGames() {
    Publisher p = CurrentPublisher();
    if (p == Publisher::iOSFree || p == Publisher::iOSFull) Debug::Log("More Games iOS");
    Os().OpenUrl(StoreLinks::MoreGamesLink(p));
}

// ---- the prompt ----

void formRate::Start() {
    if (TextLabel* l = labelText.Get())
        l->Text = Localization::Format("rategametext", {std::string("<#D00000FF>") + kGameTitle + "</color>"});
}

void formRate::OnEnable() {
    if (Button* b = btRateNow.Get())
        Tween::Scale(b->Object(), 0.15f, 1.0f).SetRelative().SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
}

void formRate::OnDisable() {
    if (Button* b = btRateNow.Get()) {
        Tween::Kill(b->Object());
        b->Object()->SetLocalScale({1, 1, 1});
    }
}

void formRate::Show() {
    GameObject* o = Object();
    if (GameObject* parent = o->Parent()) o->SetSiblingIndex(std::max(0, parent->ChildCount() - 2));
    o->SetActive(true);
    Dialogs::ShowDialog(o->GetComponent<Dialog>());
}

void formRate::RateNow() {
    Sound::Play("sfx-click");
    if (RateControl* r = RateControl::instance) {
        r->DontAsk = true;
        r->LastVersionRated = Main::Version();
        r->Save();
    }
    RateControl::RateNow();
    Close();
}

void formRate::RemindLater() {
    Sound::Play("sfx-click");
    Close();
}

void formRate::NoThanks() {
    Sound::Play("sfx-click");
    if (RateControl* r = RateControl::instance) {
        r->DontAsk = true;
        r->Save();
    }
    Close();
}

void formRate::Close() {
    Dialogs::CloseDialog(Object());
}

namespace {
GameObject* BuildRate(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, formRate::TemplateName, "rategame", {1100, 700});
    auto* rate = f.dialog->Object()->AddComponent<formRate>();
    Image* stars = Ui::CreateImage(f.panel, "Stars", {0, 150}, {420, 130}, "rate_stars");
    stars->PreserveAspect = true;
    stars->RaycastTarget = false;
    rate->labelText = Ui::CreateText(f.panel, "labelText", "", {0, -10}, {940, 170}, DialogText::Body.Sized(38));
    rate->btRateNow =
        AddDialogButton(f.panel, "btRateNow", "ratenow", {0, -150}, "button_green", Bind(rate, &formRate::RateNow));
    AddDialogButton(f.panel, "btRemindLater", "remindlater", {-250, -270}, "button_turquoise",
                    Bind(rate, &formRate::RemindLater));
    AddDialogButton(f.panel, "btNoThanks", "nothanks", {250, -270}, "button_rose", Bind(rate, &formRate::NoThanks));
    SetCloseAction(f, Bind(rate, &formRate::RemindLater));
    f.dialog->OkButton = rate->btRateNow;
    return f.dialog->Object();
}
}  // namespace

void RegisterRateDialog() {
    Templates::Register(formRate::TemplateName, BuildRate);
}

}  // namespace lh
