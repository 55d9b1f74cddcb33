/*
 * Builds the quit and extras dialogs and carries out what their buttons ask. RegisterSharedDialogs
 * hands the builders to Templates under the dialogs' names. A builder makes the frame, attaches
 * the behaviour to the dialog's own object and binds the buttons to its methods, so Object()
 * inside those methods is the dialog itself.
 */
#include "menus/shared_dialogs.h"

#include <string>

#include "app/main_controller.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/scene/world.h"
#include "services/cross_promotion.h"
#include "services/rate_control.h"
#include "services/store_links.h"

namespace lh {

void MakerLinks::OpenTerms() { Os().OpenUrl(std::string(WebSite) + "/terms/"); }
void MakerLinks::OpenPrivacy() { Os().OpenUrl(std::string(WebSite) + "/policy/"); }

// ---- the quit dialog ----

void formQuitGame::QuitGame() { Object()->GetWorld().RequestQuit(); }

void formQuitGame::CloseQuitGame() { Dialogs::CloseDialog(Object()); }

// ---- the extras dialog ----

void formExtras::OnEnable() {
    // The buttons are judged again whenever the dialog is enabled, not once when it is built. The
    // handles are empty until BuildExtras fills them in, so both are tested first.
    if (Button* b = btCredits.Get()) b->Object()->SetActive(SceneFlow::Has(SceneNames::Credits));
    Main* m = Main::main();
    // Without a Main the default publisher decides the link; an empty link hides the button.
    if (Button* b = btRateNow.Get())
        b->Object()->SetActive(!StoreLinks::RateLink(m ? m->Config.Publisher : Publisher::Default).empty());
}

void formExtras::Credits() {
    // The dialog is put away and the game saved before the scene changes.
    Object()->SetActive(false);
    if (Main* m = Main::main()) m->Save();
    SceneFlow::Go(SceneNames::Credits);
}

void formExtras::MoreGames() {
    Object()->SetActive(false);
    SceneFlow::Go(crosspromotion::SceneName);
}
void formExtras::RateNow() { RateControl::RateNow(); }
void formExtras::Facebook() { Os().OpenUrl(MakerLinks::Facebook); }
void formExtras::Terms() { MakerLinks::OpenTerms(); }
void formExtras::Privacy() { MakerLinks::OpenPrivacy(); }
void formExtras::CloseExtras() { Dialogs::CloseDialog(Object()); }

namespace {
GameObject* BuildQuit(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, "formQuitGame", "quitgame", {900, 520});
    auto* quit = f.dialog->Object()->AddComponent<formQuitGame>();
    AddDialogText(f.panel, "Question", "quitquestion", {0, 40}, {760, 160}, DialogText::Body.Sized(40));
    AddDialogButton(f.panel, "Yes", "yes", {-170, -150}, "button_rose", Bind(quit, &formQuitGame::QuitGame));
    Button* no = AddDialogButton(f.panel, "No", "no", {170, -150}, "button_green",
                                 Bind(quit, &formQuitGame::CloseQuitGame));
    // "No" is both the OK button and the first focus, so the default answer keeps the game
    // running.
    f.dialog->OkButton = no;
    f.dialog->FocusOnShow = no;
    return f.dialog->Object();
}

GameObject* BuildExtras(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, "formExtras", "extras", {1000, 760});
    auto* extras = f.dialog->Object()->AddComponent<formExtras>();
    // Two columns at x -170 and 170, with rows 120 apart (180, 60, -60). The member pointers let
    // one loop bind six different actions.
    const struct {
        const char* name;
        const char* term;
        Vec2 at;
        const char* sprite;
        void (formExtras::*act)();
    } buttons[] = {
        {"btCredits", "credits", {-170, 180}, "button_violet", &formExtras::Credits},
        {"btMoreGames", "moregames", {170, 180}, "button_turquoise", &formExtras::MoreGames},
        {"btRateNow", "ratenow", {-170, 60}, "button_orange", &formExtras::RateNow},
        {"btFacebook", "facebook", {170, 60}, "button_turquoise", &formExtras::Facebook},
        {"btTerms", "terms", {-170, -60}, "button_violet", &formExtras::Terms},
        {"btPrivacy", "privacy", {170, -60}, "button_violet", &formExtras::Privacy},
    };
    for (const auto& b : buttons) {
        Button* made = AddDialogButton(f.panel, b.name, b.term, b.at, b.sprite, Bind(extras, b.act));
        // These two are kept because OnEnable shows or hides them. The string_view makes ==
        // compare the characters, not the pointers.
        if (std::string_view(b.name) == "btCredits") extras->btCredits = made;
        if (std::string_view(b.name) == "btRateNow") extras->btRateNow = made;
    }
    Button* ok = AddDialogButton(f.panel, "Ok", "close", {0, -230}, "button_green", Bind(extras, &formExtras::CloseExtras));
    f.dialog->OkButton = ok;
    f.dialog->FocusOnShow = ok;
    return f.dialog->Object();
}
}  // namespace

void RegisterSharedDialogs() {
    Templates::Register(TemplateNames::FormQuitGame, BuildQuit);
    Templates::Register(TemplateNames::FormExtras, BuildExtras);
    Templates::Register(TemplateNames::FormOptions, BuildOptions);
}

}  // namespace lh
