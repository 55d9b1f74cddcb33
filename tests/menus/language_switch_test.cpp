// A language chosen in the options reaches every screen already open, the hidden dialogs too.
#include <string>

#include "engine/base/localization.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "menus/main_menu.h"
#include "menus/options_dialog.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

struct LanguageSwitchTest : test::GameFixture {
    // Looks a label up by its scene path. A missing object or label gives a text holding the path,
    // so a moved label fails the comparison with its path in the output instead of dereferencing
    // null.
    std::string TextAt(const std::string& path) {
        GameObject* o = world->Find(path);
        TextLabel* l = o ? o->GetComponent<TextLabel>() : nullptr;
        return l ? l->Text : "<no label at " + path + ">";
    }
    // Switches language through the options' own toggles. Toggle i belongs to offered language i,
    // so the name is matched against the offered list and its index used on the toggles. A name
    // not offered turns nothing on and reports nothing; the caller's expectations have to catch
    // it.
    void Choose(const std::string& name) {
        interfaceOptions& o = *main->formOptions->Object()->GetComponent<interfaceOptions>();
        const auto& offered = interfaceOptions::OfferedLanguages();
        for (size_t i = 0; i < offered.size(); ++i)
            if (GameUtils::AsLanguageName(offered[i]) == name) o.LanguageToggles[i]->SetIsOn(true);
        world->Advance(0.1f);
    }
};

TEST_F(LanguageSwitchTest, TheMenuTheOptionsAndAHiddenDialogSpeakTheChosenLanguage) {
    main->Config.UseOnlyEditorPlayer = false;
    ASSERT_TRUE(main->SaveData.AddPlayer("Inés"));
    main->SaveData.ActivePlayerIndex = 0;
    // Set before the scene loads, so the "Play" checked below is the starting text and the later
    // German one can only come from the switch.
    Localization::SetCurrentLanguage("English");
    world->LoadSceneNow("mainmenu");
    world->Advance(3.5f);
    ASSERT_EQ(TextAt("Canvas/Menu/btPlay/Label"), "Play");
    Dialogs::ShowDialog(main->formOptions.Get());
    world->Advance(1.0f);
    interfaceOptions& options = *main->formOptions->Object()->GetComponent<interfaceOptions>();
    options.Language();
    world->Advance(0.6f);

    Choose("German");
    EXPECT_EQ(Localization::CurrentLanguage(), "German");
    EXPECT_EQ(main->SaveData.GameLanguage, "German");
    EXPECT_EQ(options.btFlag->Sprite, "Germany");
    EXPECT_EQ(TextAt("Canvas/Menu/btPlay/Label"), "Spielen") << "the screen behind the options";
    EXPECT_EQ(TextAt("Canvas/Menu/edWelcome"), "Willkommen, Inés!") << "a formatted text keeps its name";
    EXPECT_EQ(TextAt("Main/MainCanvas/formOptions/Panel/TitleRibbon/Title"), "Optionen");
    EXPECT_EQ(TextAt("Main/MainCanvas/formOptions/Panel/MusicVolumeLabel"), "Musik");
    EXPECT_EQ(TextAt("Main/MainCanvas/formQuitGame/Panel/Question"),
              "Lantern Hollow jetzt verlassen? Dein Fortschritt bleibt erhalten.")
        << "a dialog not shown yet";

    // A text the game has set by hand since is its own: a switch leaves it alone.
    world->Find("Main/MainCanvas/formQuitGame/Panel/Question")->GetComponent<TextLabel>()->Text = "by hand";
    // The hand-set question and the title sit in the same dialog, yet only the title turns Dutch:
    // the exemption holds for a single label, not for the whole dialog.
    Choose("Dutch");
    EXPECT_EQ(TextAt("Canvas/Menu/btPlay/Label"), "Spelen");
    EXPECT_EQ(TextAt("Main/MainCanvas/formQuitGame/Panel/Question"), "by hand");
    EXPECT_EQ(TextAt("Main/MainCanvas/formQuitGame/Panel/TitleRibbon/Title"), "Afsluiten");
}

}  // namespace
}  // namespace lh
