/*
 * Runs a live Main controller in the fixture's world and checks its start-up, input block, keys,
 * language choice, fades and save files. A test that needs a second run calls Start() again, which
 * goes through the stored settings and save file, and then reads the result from main. The fake Os
 * and the write-failure hook are global, so the tests that install them remove them at their end.
 * The last two tests start the built program as a separate process and talk to it through driver
 * commands.
 */
#include "app/main_controller.h"

#include <SDL.h>

#include <array>

#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/base/settings.h"
#include "engine/gfx/render.h"
#include "engine/gfx/ui_render.h"
#include "engine/scene/camera.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "support/app_fixture.h"

namespace lh {
namespace {

using MainTest = test::AppFixture;

TEST_F(MainTest, StartsInOrderAndCreatesTheSharedDialogsHidden) {
    const char* order[] = {"Starting Main...", "Save Folder : ", "Start Game... Resolution (",
                           "No Previous Game Found...", "Finishing Loading...", "Starting Form Options...",
                           "Starting Form Quit Game...", "Starting Form Extras"};
    // Moves on only when the next expected phrase turns up, so other lines may stand in between
    // but the phrases must come in this order. It ends as the number of phrases found.
    size_t at = 0;
    for (auto& line : Debug::Captured())
        if (at < std::size(order) && line.text.find(order[at]) != std::string::npos) ++at;
    EXPECT_EQ(at, std::size(order)) << "stopped before: " << order[std::min(at, std::size(order) - 1)];
    // The log is read as plain text (a terminal, a file): no markup in it.
    for (auto& line : Debug::Captured())
        for (const char* tag : {"<b>", "</b>", "<i>", "<color"}) EXPECT_EQ(line.text.find(tag), std::string::npos) << line.text;
    ASSERT_TRUE(main->formOptions && main->formQuitGame && main->formExtras);
    EXPECT_FALSE(main->formQuitGame->Object()->ActiveSelf());
    EXPECT_TRUE(main->GameStarted);
    EXPECT_TRUE(main->LoadingFinished);
    // The blocker must be the last child of the canvas, behind the shared dialogs in the child
    // order, even though those are created during start-up as well.
    EXPECT_EQ(main->BlockUI->Object()->SiblingIndex(), main->CanvasObject->ChildCount() - 1);
}

TEST_F(MainTest, ASecondControllerDestroysItselfAndTheFirstKeepsItsState) {
    main->BlockedUITickCount = 3;
    GameObject* copy = world->CreateObject("Main copy");
    copy->AddComponent<Main>();
    world->Frame(1.0f / 60);
    EXPECT_EQ(Main::main(), main);
    EXPECT_EQ(world->Find("Main copy"), nullptr);
    // One frame takes only a small step off the 3, so a value above 2.9 shows that the second
    // controller did not reset the block before it went away.
    EXPECT_GT(main->BlockedUITickCount, 2.9f);
}

TEST_F(MainTest, TheInputBlockIsNeverShortenedAndCountsDownInFixedSteps) {
    main->BlockedUITickCount = 0;
    main->SetBlockedUITickCount(2);
    main->SetBlockedUITickCount(0.5f);
    // The shorter request of 0.5 must not replace the 2 already running; the larger value wins.
    EXPECT_FLOAT_EQ(main->BlockedUITickCount, 2);
    world->Advance(1.0f);
    // The count drops in fixed steps that need not line up with the frames, hence the tolerance.
    // After one second about 1 is left, and the further 1.1 seconds below carry it past zero.
    EXPECT_NEAR(main->BlockedUITickCount, 1, 0.05);
    EXPECT_TRUE(main->BlockUI->Object()->ActiveSelf());
    world->Advance(1.1f);
    EXPECT_FALSE(main->IsUiBlocked());
    EXPECT_FALSE(main->BlockUI->Object()->ActiveSelf());
}

TEST_F(MainTest, BackKeyPressesTheTopModalsWiredEscapeButtonOrSetsTheFlag) {
    ReturnEscapeEvent::EscapePressed = false;
    Key(Key::Escape);
    EXPECT_TRUE(ReturnEscapeEvent::EscapePressed) << "no modal: the flag";
    // The flag is static and stays set until someone clears it, so the test resets it before each
    // press whose effect it wants to see.
    ReturnEscapeEvent::EscapePressed = false;

    Dialog* quit = main->formQuitGame.Get();
    Dialogs::ShowDialog(quit);
    world->Advance(1.0f);
    Button* close = quit->EscapeButton.Get();
    close->Interactable = false;
    Key(Key::Escape);
    EXPECT_TRUE(ReturnEscapeEvent::EscapePressed) << "a disabled escape button is not clicked";
    EXPECT_TRUE(Dialogs::IsThereAnyVisible());
    ReturnEscapeEvent::EscapePressed = false;

    close->Interactable = true;
    Key(Key::Escape);
    EXPECT_FALSE(ReturnEscapeEvent::EscapePressed);
    EXPECT_FALSE(Dialogs::IsThereAnyVisible()) << "the wired close button closed the dialog";

    // A button with only listeners added at run time does not count.
    Dialogs::ShowDialog(quit);
    world->Advance(1.0f);
    Button* runtimeOnly = Ui::CreateButton(quit->Object(), "RuntimeOnly", "x", {0, 0}, {10, 10});
    int clicks = 0;
    runtimeOnly->OnClick.AddListener([&] { ++clicks; });
    quit->EscapeButton = runtimeOnly;
    Key(Key::Escape);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ReturnEscapeEvent::EscapePressed);
}

TEST_F(MainTest, TimeScaleKeysToggleAgainstOneOnlyWithCheats) {
    main->Config.CheatMode = false;
    Key(Key::F5);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    main->Config.CheatMode = true;
    Key(Key::F5);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 5);
    Key(Key::F5);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    Key(Key::F4);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    Key(Key::F5);
    // A key sets its own scale only when the scale is 1 and otherwise goes back to 1. Here F4 has
    // left 0.1, so F5 gives 1 and a further press would be needed for 5.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "F5 after F4 returns to 1, not 5";
}

TEST_F(MainTest, CtrlAltVShowsTheBuildPanelAndTheFrameTimeUpdates) {
    EXPECT_FALSE(main->ShowBuildVersion);
    // All three keys go down in the same frame, with both modifiers queued ahead of V, and the
    // panel must already be on after that single frame.
    Input::QueueKey(Key::LeftControl, true);
    Input::QueueKey(Key::LeftAlt, true);
    Input::QueueKey(Key::V, true);
    world->Frame(1.0f / 60);
    EXPECT_TRUE(main->ShowBuildVersion);
    world->AdvanceFrames(30);
    EXPECT_TRUE(main->BuildVersion->Object()->ActiveInHierarchy());
    EXPECT_NE(main->BuildFPS->Text.find("fps"), std::string::npos) << main->BuildFPS->Text;
    EXPECT_NE(main->BuildVersion->Text.find("Build 0.1 Beta"), std::string::npos) << main->BuildVersion->Text;
}

// A run starts in the language the last save stored, else the device's; a fixed build language wins.
TEST_F(MainTest, AnAutoDetectBuildStartsInTheStoredOrTheDeviceLanguageAndStoresIt) {
    // The first row names the languages and each later row holds one term. English is the first
    // language column, which makes it the fallback for the case where neither the stored nor the
    // device language is known.
    Localization::Table().LoadSheet("Term\tEnglish\tGerman\tFrench\nyes\tYes\tJa\tOui\n");
    FakeOs os;
    SetOs(&os);
    struct Case {
        const char* stored;  // nullptr: no "Language" setting
        const char* device;
        const char* expected;
        const char* yes;
    };
    const Case cases[] = {
        {"German", "French", "German", "Ja"},     // the stored choice wins over the device
        {nullptr, "French", "French", "Oui"},     // no choice yet: the device's language
        {"Klingon", "German", "German", "Ja"},    // a stored language the game lacks
        {nullptr, "Korean", "English", "Yes"},    // neither known: the sheet's first
    };
    for (const Case& c : cases) {
        // Each case starts from English and empty settings; otherwise the language stored by the
        // case before would count as the player's choice and hide the device's language.
        Localization::Table().SetCurrentLanguage("English");
        Settings::DeleteAll();
        if (c.stored) Settings::SetString("Language", c.stored);
        os.Language = c.device;
        Start();
        ASSERT_EQ(main->Config.GameLanguage, GameLanguage::AutoDetect);
        EXPECT_EQ(Localization::CurrentLanguage(), c.expected) << (c.stored ? c.stored : "none") << "/" << c.device;
        EXPECT_EQ(main->SaveData.GameLanguage, c.expected);
        EXPECT_EQ(Localization::Get("yes"), c.yes);
    }
    // A choice saved in one run is where the next one starts.
    main->Config.UseOnlyEditorPlayer = false;
    main->SaveData.playerList.push_back(std::make_shared<Player>("Lang"));
    main->SaveData.ActivePlayerIndex = 0;
    Localization::Table().SetCurrentLanguage("French");
    main->SaveData.GameLanguage = "French";
    main->Save();
    // The device now differs from the saved choice, so French after the restart can only have come
    // from what was stored.
    os.Language = "German";
    Start();
    EXPECT_EQ(main->SaveData.GameLanguage, "French");
    main->Config.GameLanguage = GameLanguage::German;  // a fixed language
    main->Load();
    EXPECT_EQ(main->SaveData.GameLanguage, "German");
    main->Config.GameLanguage = GameLanguage::Dutch;  // a fixed language the sheet lacks
    main->Load();
    // The fixed German must not have replaced the player's stored choice: when Dutch turns out to
    // be missing from the sheet, Load returns to the French saved earlier, not to German.
    EXPECT_EQ(main->SaveData.GameLanguage, "French") << "the language chosen before stays";
    // The fake lives on this test's stack, so the global pointer to it has to be cleared before
    // the function returns.
    SetOs(nullptr);
    Settings::DeleteAll();
    Localization::Table().SetCurrentLanguage("English");
}

// The fade overlay is a plain fill: its tint is what the player sees.
// The level editor comes with a development build or the --editor option, never otherwise.
TEST_F(MainTest, TheLevelEditorIsOnInADevelopmentBuildOrWhenAskedFor) {
    FakeOs os;
    SetOs(&os);
    struct Case {
        bool development, asked, editor;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        // Both inputs are set before Start(), since the editor setting is decided during start-up.
        // Either one alone is enough to turn it on.
        os.DevelopmentBuild = c.development;
        Main::EditorRequested = c.asked;
        Start();
        EXPECT_EQ(main->Config.LevelEditor, c.editor) << c.development << c.asked;
    }
    // A static member keeps its value beyond this test, and a leftover true would switch the
    // editor on in later runs.
    Main::EditorRequested = false;
    SetOs(nullptr);
}

TEST_F(MainTest, TheFadeToBlackIsBlackOnScreen) {
    constexpr int W = 192, H = 108;
    // Drawing goes into a surface in memory through SDL's software renderer, so the test can read
    // real pixels without a window.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    // The main camera is shared by the whole process; its copy is put back at the end so that
    // later tests do not see a 192 by 108 screen.
    Camera saved = Camera::Main();
    Camera::Main().ScreenWidth = W;
    Camera::Main().ScreenHeight = H;
    {
        // The enclosing block ends the life of this Renderer before the SDL renderer and the
        // surface it draws on are destroyed.
        Renderer renderer(sdl);
        renderer.ClearColor = {0.5f, 0.5f, 0.5f, 1};
        renderer.Attach(*world);
        UiRenderer::Install(renderer);
        auto centre = [&] {
            renderer.DrawFrame(*world);
            // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels. With
            // unpadded rows the centre is 54 * 192 + 96 = 10464. In ARGB8888 red sits at bit 16,
            // green at bit 8 and blue at bit 0.
            uint32_t p = static_cast<uint32_t*>(surface->pixels)[H / 2 * (surface->pitch / 4) + W / 2];
            return std::array<int, 3>{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
        };
        auto grey = centre();
        // The clear colour of 0.5 gives about 127 per channel. Without this check a screen that
        // was black from the start would pass the fade test.
        ASSERT_GT(grey[0], 100) << "nothing covers the screen before the fade";
        bool faded = false;
        main->FadeInBlack([&] { faded = true; }, 1);
        world->Advance(0.6f);
        EXPECT_TRUE(faded);
        EXPECT_EQ(centre(), (std::array<int, 3>{0, 0, 0}));
        main->FadeOutBlack(nullptr);
        // This lands inside the fade-out, so the overlay is still partly there; together with the
        // 0.3 seconds below the fade is over and the cover must be inactive.
        world->Advance(0.15f);
        auto half = centre();
        EXPECT_LT(half[0], grey[0]) << "halfway out the screen is darker, not lighter";
        // Equal channels show that the half-transparent overlay adds no colour of its own to the
        // grey.
        EXPECT_TRUE(half[0] == half[1] && half[1] == half[2]);
        world->Advance(0.3f);
        EXPECT_FALSE(main->BlackFront->Object()->ActiveSelf());
        EXPECT_EQ(centre(), grey);
        main->FadeInBlack(nullptr, 0.5f);
        world->Advance(0.6f);
        auto dim = centre();
        // An overlay at strength 0.5 lets half of the grey through, about 64 out of 127; the
        // margin of 4 takes up rounding and the blending.
        EXPECT_NEAR(dim[0], grey[0] / 2, 4) << "half a black overlay halves the grey";
    }
    // The measurer is global, so none may stay behind that belongs to the renderer destroyed
    // above.
    Ui::SetTextMeasurer(nullptr);
    Camera::Main() = saved;
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// A back or enter press that no screen takes is dropped with the screen, not acted on by the next.
TEST_F(MainTest, AnUntakenBackOrEnterPressDoesNotReachTheNextScreen) {
    // These are static so that the listeners can use them without capturing, and because the scene
    // builders stay registered after this test has returned.
    static int escapes = 0, returns = 0;
    SceneRegistry::Register("keys-probe", [](World& w) {
        auto* keys = w.CreateObject("Probe")->AddComponent<ReturnEscapeEvent>();
        keys->EscapeEvent.AddListener([] { ++escapes; });
        keys->ReturnEvent.AddListener([] { ++returns; });
    });
    SceneRegistry::Register("keys-none", [](World& w) { w.CreateObject("Nothing"); });
    struct Case {
        // The qualifier is needed: in a test body plain Key finds the function that presses a key,
        // which hides the type. Key::Escape still works because a name before :: is looked up
        // among types and namespaces only.
        lh::Key key;
        int* heard;
    };
    for (const Case& c : {Case{Key::Escape, &escapes}, Case{Key::Return, &returns}}) {
        escapes = returns = 0;
        ASSERT_TRUE(world->LoadSceneNow("keys-probe"));
        world->Frame(1.0f / 60);
        ASSERT_TRUE(world->LoadSceneNow("keys-none"));  // a screen where nothing listens
        Key(c.key);
        ASSERT_TRUE(world->LoadSceneNow("keys-probe"));
        // Gives a press left over from the silent screen a few frames in which it could reach the
        // new listeners.
        world->AdvanceFrames(3);
        EXPECT_EQ(*c.heard, 0) << "the press on the screen before is forgotten";
        Key(c.key);
        // Shows that the listeners do work, so the zero above means the old press was dropped and
        // not that nobody was listening.
        EXPECT_EQ(*c.heard, 1) << "a press on this screen is heard";
    }
}

TEST_F(MainTest, AProfileSavedInOneRunIsFoundByTheNext) {
    main->Config.UseOnlyEditorPlayer = false;
    main->SaveData.playerList.push_back(std::make_shared<Player>("Catrina"));
    main->SaveData.ActivePlayerIndex = 0;
    main->SaveData.playerList[0]->SaveData.Gold = 1234;
    main->Save();
    // Starts a second run, so the profile checked below has to come from the save file.
    Start();
    ASSERT_EQ(main->SaveData.playerList.size(), 1u);
    EXPECT_EQ(main->SaveData.playerList[0]->SaveData.Name, "Catrina");
    EXPECT_EQ(main->SaveData.playerList[0]->SaveData.Gold, 1234);
}

// Open notices of the controller, by the text they show.
int NoticeLines() {
    int n = 0;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. It counts lines logged since the capture was last cleared, so a notice that has
    // been closed since still counts.
    for (auto& line : Debug::Captured()) n += line.text.rfind("Notice to the player: ", 0) == 0;
    return n;
}

TEST_F(MainTest, AFailedSaveIsToldToThePlayerOnceUntilASaveWorksAgain) {
    main->Config.UseOnlyEditorPlayer = false;
    ASSERT_NE(main->SaveData.AddPlayer("Catrina"), nullptr);
    Debug::ClearCaptured();
    // Only writes to paths ending in "save.sav" fail; other files can still be written.
    Files::SetWriteFailureHook([](const std::string& path) { return path.ends_with("save.sav"); });
    EXPECT_FALSE(main->Save());
    EXPECT_FALSE(main->Save());
    // Two failed saves in a row give one notice. The good save further down arms it again, so the
    // third failure brings the count to 2.
    EXPECT_EQ(NoticeLines(), 1);
    ASSERT_TRUE(main->formNotice);
    EXPECT_TRUE(Dialogs::IsThereAnyVisible());
    Files::SetWriteFailureHook(nullptr);
    EXPECT_TRUE(main->Save());
    Files::SetWriteFailureHook([](const std::string& path) { return path.ends_with("save.sav"); });
    EXPECT_FALSE(main->Save());
    Files::SetWriteFailureHook(nullptr);
    EXPECT_EQ(NoticeLines(), 2) << "a new failure after a good save is told again";
}

TEST_F(MainTest, QuittingSavesWhatChangedSinceTheLastSavePoint) {
    main->Config.UseOnlyEditorPlayer = false;
    ASSERT_NE(main->SaveData.AddPlayer("Catrina"), nullptr);
    main->Save();
    // This change comes after the last Save(), so only the save made on quitting can carry it into
    // the next run.
    main->Player()->SaveData.Level(7).Completed = true;
    main->OnApplicationQuit();
    Start();
    ASSERT_EQ(main->SaveData.playerList.size(), 1u);
    EXPECT_TRUE(main->Player()->SaveData.Level(7).Completed);
}

TEST_F(MainTest, AProfileWhoseIndexIsLostIsStillTheOnePlayed) {
    main->Config.UseOnlyEditorPlayer = false;
    ASSERT_TRUE(Files::WriteText(SaveFile::Path(),
                                 R"({"ActivePlayerIndex":-1,"playerList":[{"SaveData":{"Name":"Catrina","Gold":8}}]})"));
    Start();
    main->Config.UseOnlyEditorPlayer = false;
    // With index -1 and one profile in the list, Player() must pick that profile and not return
    // null. Index 4, tried below, lies past the end and must lead to the same one, and the list
    // must not grow.
    ASSERT_NE(main->Player(), nullptr);
    EXPECT_EQ(main->Player()->SaveData.Name, "Catrina");
    main->SaveData.ActivePlayerIndex = 4;  // as an editor session or an edit may leave it
    ASSERT_NE(main->Player(), nullptr);
    EXPECT_EQ(main->Player()->SaveData.Gold, 8);
    EXPECT_EQ(main->SaveData.playerList.size(), 1u);
}

TEST_F(MainTest, ASaveOfANewerVersionIsKeptAsItIsAndThePlayerIsToldOnce) {
    const std::string newer =
        R"({"ActivePlayerIndex":0,"playerList":[{"SaveData":{"Name":"Catrina","Gold":8}}],"SaveVersion":99})";
    ASSERT_TRUE(Files::WriteText(SaveFile::Path(), newer));
    // The terms are loaded before the run starts because the notice is recognised below by its
    // English wording.
    Localization::Table().LoadFile(std::string(LH_SOURCE_DIR) + "/content/lang/terms.tsv");
    Debug::ClearCaptured();
    Start();
    main->Config.UseOnlyEditorPlayer = false;
    ASSERT_NE(main->Player(), nullptr);
    EXPECT_EQ(main->Player()->SaveData.Gold, 8);
    EXPECT_TRUE(Debug::HasLine("made by a newer version of Lantern Hollow"));
    ASSERT_TRUE(main->formNotice);
    EXPECT_TRUE(main->formNotice->Object()->ActiveSelf());
    // Gives Save() a real change to write, so that its refusal cannot be put down to having
    // nothing new.
    main->Player()->SaveData.Gold = 500;
    EXPECT_FALSE(main->Save());
    main->OnApplicationQuit();
    // The notice comes from loading; neither the refused Save() nor the quit may add another.
    EXPECT_EQ(NoticeLines(), 1);
    EXPECT_EQ(Files::ReadText(SaveFile::Path()).value_or(""), newer);
    // A normal save keeps the file before it as a backup, so a backup here would mean that the
    // newer file had been moved or copied.
    EXPECT_FALSE(Files::Exists(SaveFile::BackupPath()));
}

TEST_F(MainTest, LoadingTheBackupIsToldToThePlayer) {
    main->Config.UseOnlyEditorPlayer = false;
    ASSERT_NE(main->SaveData.AddPlayer("Catrina"), nullptr);
    ASSERT_TRUE(main->Save());
    // The second save is what creates the backup: it keeps the file written by the first, which
    // already holds the profile. The line below then cuts the main file off in the middle of its
    // JSON, so loading has to turn to that copy.
    ASSERT_TRUE(main->Save());
    ASSERT_TRUE(Files::WriteText(SaveFile::Path(), "{\"playerList\":[{\"Sa"));
    Localization::Table().LoadFile(std::string(LH_SOURCE_DIR) + "/content/lang/terms.tsv");
    Debug::ClearCaptured();
    Start();
    EXPECT_EQ(main->SaveData.playerList.size(), 1u);
    EXPECT_EQ(NoticeLines(), 1);
    EXPECT_TRUE(Debug::HasLine("the copy kept before it was loaded"));
    ASSERT_TRUE(main->formNotice);
    EXPECT_TRUE(main->formNotice->Object()->ActiveSelf());
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// Two runs of the real program over one data folder, talking through the driver.
// The program's data folder is dataDir unless gameDataDir is given.
std::string RunDriver(const std::string& dataDir, const std::string& commands, const std::string& gameDataDir = "") {
    // The commands go through a file that becomes the program's standard input. It stays in
    // dataDir even when gameDataDir is given, so it can be written when the program's own folder
    // cannot.
    std::string input = dataDir + "/commands.jsonl";
    {
        FILE* f = std::fopen(input.c_str(), "w");
        std::fputs(commands.c_str(), f);
        std::fclose(f);
    }
    std::string cmd = std::string(LH_BINARY_PATH) + " --headless --data-dir " + (gameDataDir.empty() ? dataDir : gameDataDir) + " < " + input;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

// The two processes share nothing but the data folder, so a value kept in a static variable cannot
// make this pass, as it could when Start() is called twice in one process.
TEST(ProgramRestartTest, AProfileSavedInOneProcessIsFoundByTheNext) {
    test::TempDir data;
    std::string first = RunDriver(data.Path(), "{\"cmd\":\"set-level\",\"level\":4}\n{\"cmd\":\"save-game\"}\n");
    EXPECT_NE(first.find("\"written\":true"), std::string::npos) << first;
    std::string second = RunDriver(data.Path(), "{\"cmd\":\"log\"}\n{\"cmd\":\"save\"}\n");
    // The closing quote is part of the search, so the logged path must end exactly at the given
    // folder with nothing added.
    EXPECT_NE(second.find("Save Folder : " + data.Path() + "\""), std::string::npos) << second;
    EXPECT_NE(second.find("\"ActiveLevel\":4"), std::string::npos) << second;
    EXPECT_NE(second.find("\"Name\":\"Player\""), std::string::npos) << second;
}

TEST(ProgramRestartTest, ASaveThatCannotBeWrittenIsAnsweredTruthfully) {
    test::TempDir data;
    // A data folder that cannot be made: every write fails, as on a read-only or full disk.
    ASSERT_TRUE(Files::WriteText(data / "file", "x"));
    // The folder's parent is an ordinary file, so creating it fails for every user, even one whom
    // permission bits would not stop.
    std::string out = RunDriver(data.Path(), "{\"cmd\":\"set-level\",\"level\":4}\n{\"cmd\":\"save-game\"}\n",
                                data / "file/data");
    EXPECT_NE(out.find("\"written\":false"), std::string::npos) << out;
}

}  // namespace
}  // namespace lh
