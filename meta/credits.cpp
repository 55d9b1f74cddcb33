/*
 * Two scenes are built in code here and then run on tweens. Each builder creates the widgets and
 * hands them to a behaviour through handles, and that behaviour's Start sets the timing going. The
 * ending plays a fixed timeline, names the map as the return target and opens the credits. The
 * credits leave on a pointer release or at the end of the roll, whichever comes first, and use up
 * the return target as they go.
 */
#include "meta/credits.h"

#include <sstream>
#include <string>

#include "app/main_controller.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "engine/base/localization.h"
#include "engine/gfx/richtext.h"
#include "engine/scene/input.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_build.h"

namespace lh {

std::string CreditsText() {
    // Every term brings its own newline, so "#" has to stand directly before a term or literal to
    // mark that line as a heading. The "\n#" joints add an empty line above the heading.
    auto t = [](const char* term) { return Localization::Get(term) + "\n"; };
    return "#Lantern Hollow\n" + t("credits_tagline") + "\n#" + t("credits_madeby") + t("credits_team") +
           t("credits_roles") + "\n#" + t("credits_builtwith") +
           "SDL2, SDL2_ttf, SDL2_image, SDL2_mixer - zlib licence\n"
           "cairo - GNU LGPL 2.1 or Mozilla Public Licence 1.1\n"
           "libcurl - curl licence (MIT/X style)\n"
           "nlohmann/json - MIT licence\n"
           "FreeType and HarfBuzz through SDL2_ttf - FreeType licence, MIT licence\n"
           "libpng and zlib - libpng licence, zlib licence\n"
           "GoogleTest (tests only) - BSD 3-clause licence\n"
           "\n#" + t("credits_fonts") +
           "DejaVu Sans and DejaVu Sans Mono - Bitstream Vera licence and public domain\n"
           "Noto Color Emoji - SIL Open Font Licence 1.1\n"
           "\n#" + t("credits_artsound") + t("credits_art1") + t("credits_art2") + "\n#" + t("credits_thanks") +
           t("credits_thanks_line");
}

namespace {
// "" goes back to the main menu; a build without it goes back to the map.
std::string ReturnTarget() {
    // This is a reference to the scene flow's own string, so the value must be copied into target
    // before clear() empties it. Clearing it keeps this return target from being used again by a
    // later visit.
    std::string& back = SceneFlow::NeedBackTo();
    std::string target = back.empty() ? SceneNames::MainMenu : back;
    back.clear();
    if (!SceneFlow::Has(target)) target = SceneNames::Cemetery;
    return target;
}
}  // namespace

void Credits::Start() {
    if (TextLabel* v = LabelVersion.Get())
        v->Text = FormatText(Localization::Get("version"), std::vector<std::string>{Main::Version()});
    if (Main* m = Main::main()) m->FadeOutBlack(nullptr);
    CreditsCompleted = false;
    if (RectTransform* roll = Roll.Get()) {
        // From below the screen to above it; the end of the roll ends the credits.
        const float height = roll->Size().y;
        // The roll starts with its top edge at the bottom of the 1080-unit canvas and ends with
        // its bottom edge at the top. With 30 lines it is 1920 high and moves from -1500 to 1500.
        // The duration is fixed, so more lines make it move faster: here 3000 units in 40 seconds,
        // or 75 a second.
        roll->SetAnchoredPosition({0, -540 - height / 2});
        Tween::AnchorPos(roll->Object(), {0, 540 + height / 2}, RollSeconds)
            .SetEase(Ease::Linear)
            .OnComplete([h = Handle<Credits>(this)] {
                // The handle is resolved when the tween ends, so nothing happens if the component
                // is gone by then.
                if (Credits* c = h.Get()) c->Completed();
            });
    }
}

void Credits::Update() {
    // A release while a scene is still loading is ignored, so it cannot end the credits during the
    // change.
    if (Input::GetMouseButtonUp(0) && !SceneFlow::LoadingNow()) Completed();
}

void Credits::Completed() {
    // A click does not stop the roll's tween, so both can arrive here. A second pass would find
    // the return target already cleared and head for the main menu instead.
    if (CreditsCompleted) return;
    CreditsCompleted = true;
    SceneFlow::Go(ReturnTarget());
}

// The delays form one timeline: the picture fades in from 2 to 6 seconds, the words appear from 6
// to 21 and fade from 25 to 26, and the picture fades out from 26 to 31. Changing one delay means
// checking the others.
void Ending::Start() {
    Image* picture = EndingSprite.Get();
    TextLabel* label = EndingLabel.Get();
    if (picture) {
        picture->Color = {1, 1, 1, 0};
        Tween::Fade(picture->Object(), 1, 4).SetDelay(2);
        Tween::Scale(picture->Object(), 1.0f, 15).SetDelay(2);
    }
    if (label) {
        label->MaxVisibleCharacters = 0;
        // The linear ease reveals the text at an even pace: 150 visible characters over 15 seconds
        // make 10 a second.
        Tween::VisibleCharacters(label->Object(), CountVisibleCharacters(label->Text), 15).SetDelay(6).SetEase(Ease::Linear);
        Tween::Fade(label->Object(), 0, 1).SetDelay(25);
    }
    auto toCredits = [] {
        // This build's map is "cemetery": the credits come back to it.
        SceneFlow::NeedBackTo() = SceneNames::Cemetery;
        SceneFlow::Go(SceneNames::Credits);
    };
    // Without a picture there is no fade to hang the callback on, so a plain delay of 31 seconds,
    // the same 26 + 5, opens the credits at the same moment.
    if (picture)
        Tween::Fade(picture->Object(), 0, 5).SetDelay(26).OnComplete(toCredits);
    else
        Tween::DelayedCall(31, toCredits, false, Object());
}

namespace {
void BuildCredits(World& w) {
    Main::Ensure(w);
    GameObject* canvas = Ui::CreateCanvas(w, "Canvas", 10);
    Image* sky = Ui::CreateImage(canvas, "Background", {0, 0}, {1920, 1080}, "bk3");
    sky->Transform()->Stretch();
    sky->RaycastTarget = false;
    Image* veil = Ui::CreateImage(canvas, "Veil", {0, 0}, {1920, 1080}, "", {0.03f, 0.02f, 0.08f, 0.6f});
    veil->Transform()->Stretch();
    veil->RaycastTarget = false;
    // The handles are filled further down, so Start may only run once this builder has finished.
    auto* credits = canvas->AddComponent<Credits>();
    // One label per line, headings larger and golden.
    std::istringstream lines(CreditsText());
    std::vector<std::string> all;
    // Empty lines are kept and become empty labels, which gives the gaps between sections. The
    // text's final newline adds no extra entry.
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    const float lineHeight = 64;
    const float height = lineHeight * all.size();
    RectTransform* roll = Ui::CreateRect(canvas, "Roll", {0, 0}, {1600, height});
    for (size_t i = 0; i < all.size(); ++i) {
        const bool heading = !all[i].empty() && all[i][0] == '#';
        LabelStyle style{.FontSize = heading ? 54.0f : 36.0f,
                         .Color = heading ? Color::Hex(0xFFCF4AFF) : Color::White(),
                         .Outline = true};
        // The "#" is cut off before display. Lines are placed from the top of the roll down: with
        // 30 lines the first centre is at 960 - 32 = 928 and the last at -928.
        TextLabel* t = Ui::CreateText(roll->Object(), "Line" + std::to_string(i + 1), heading ? all[i].substr(1) : all[i],
                                      {0, height / 2 - lineHeight * (i + 0.5f)}, {1600, lineHeight}, style);
        t->RaycastTarget = false;
    }
    credits->Roll = roll;
    TextLabel* version = Ui::CreateText(canvas, "LabelVersion", "", {-30, 30}, {600, 50},
                                        LabelStyle{.FontSize = 30, .Alignment = TextAlign::Right, .Outline = true});
    // Anchors and pivot both sit in the bottom right corner, so the {-30, 30} above is a margin of
    // 30 units from that corner. The text stays empty until Start fills in the version.
    version->Transform()->SetAnchors({1, 0}, {1, 0});
    version->Transform()->Pivot = {1, 0};
    credits->LabelVersion = version;
}

void BuildEnding(World& w) {
    Main::Ensure(w);
    GameObject* canvas = Ui::CreateCanvas(w, "Canvas", 10);
    Image* black = Ui::CreateImage(canvas, "Black", {0, 0}, {1920, 1080}, "", {0, 0, 0, 1});
    black->Transform()->Stretch(-200);
    auto* ending = canvas->AddComponent<Ending>();
    Image* picture = Ui::CreateImage(canvas, "EndingSprite", {0, 60}, {1920, 1080}, "storymap");
    picture->PreserveAspect = true;
    // The picture starts at 1.2 times its size, and Ending::Start slowly shrinks it to 1.
    picture->Object()->SetLocalScale({1.2f, 1.2f, 1});
    ending->EndingSprite = picture;
    ending->EndingLabel = Ui::CreateText(canvas, "EndingLabel", Localization::Get("ending_text"), {0, -380},
                                         {1500, 200}, LabelStyle{.FontSize = 44, .Outline = true});
}
}  // namespace

void RegisterCreditsScenes() {
    SceneRegistry::Register(SceneNames::Credits, BuildCredits);
    SceneRegistry::Register(SceneNames::Ending, BuildEnding);
}

}  // namespace lh
