// The "dialogs" diagnostic scene: a night backdrop and buttons that open the shared dialogs.
// The quit dialog opens by itself half a second in, so a screenshot shows a dialog at rest.
#include "program/dialogs_scene.h"

#include "app/main_controller.h"
#include "app/scene_names.h"
#include "menus/shared_dialogs.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/ui_build.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// Looks the controller up only after the wait, and does nothing if there is none by then.
Task OpenQuitSoon() {
    co_await WaitSeconds(0.5f);
    if (Main* m = Main::main()) Dialogs::ShowDialog(m->formQuitGame.Get());
}

// Carries the timed opening into the scene: Build puts it on the canvas, and its Start launches
// the coroutine.
class DialogsDemo : public Behaviour {
public:
    void Start() override { StartSequence(OpenQuitSoon()); }
};

// Takes a pointer to a member of Main, not a dialog, so the handle is read at the moment of the
// press. Without a controller the press does nothing.
void Open(Handle<Dialog> Main::*which) {
    if (Main* m = Main::main()) Dialogs::ShowDialog((m->*which).Get());
}

void Build(World& w) {
    GameObject* backdrop = w.CreateObject("Backdrop");
    backdrop->SetLocalPosition({0, 0, 10});
    backdrop->AddComponent<SpriteRenderer>("bk3");
    GameObject* canvas = Ui::CreateCanvas(w, "Canvas");
    canvas->AddComponent<DialogsDemo>();
    TextLabel* title = Ui::CreateText(canvas, "Title", "Dialogs", {0, 420}, {1200, 100}, 64);
    title->Outline = true;
    const struct {
        const char* name;
        const char* term;
        const char* sprite;
        float x;
        Handle<Dialog> Main::*dialog;
    } buttons[] = {
        {"Options", "options", "button_turquoise", -400, &Main::formOptions},
        {"Quit", "quitgame", "button_rose", 0, &Main::formQuitGame},
        {"Extras", "extras", "button_violet", 400, &Main::formExtras},
    };
    for (const auto& b : buttons) {
        // A press comes after Build has returned and its local table is gone, so the callback
        // holds a copy of the member pointer and not a reference to the row.
        auto which = b.dialog;
        AddDialogButton(canvas, b.name, b.term, {b.x, -380}, b.sprite, [which] { Open(which); });
    }
    // Escape opens the same quit dialog as the middle button.
    auto* keys = canvas->AddComponent<ReturnEscapeEvent>();
    keys->EscapeEvent.AddPersistentListener([] { Open(&Main::formQuitGame); });
}
}  // namespace

void RegisterDialogsScene() { SceneRegistry::Register(SceneNames::Dialogs, Build); }

}  // namespace lh
