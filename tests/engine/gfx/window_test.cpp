/*
 * Checks how the game window spends its time and reacts to its surroundings. Tables of inputs
 * drive the separate decisions, such as how long to wait, when to pause, which renderer to take
 * and where to place the window. Other tests feed SDL events straight to HandleEvent, or open an
 * offscreen window and let Run loop until a component calls Quit, then compare the counts of
 * frames, idle waits and skipped draws. What the loop may skip depends on what the world reports
 * as visibly changing, so that report is tested too, scene by scene.
 */
#include "engine/gfx/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/input.h"
#include "engine/base/log.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

// Each of the four flags is enough by itself to keep the loop awake; sleep needs all of them to be
// false.
TEST(Window, SleepsOnlyWhenNothingMoves) {
    struct Case {
        bool Busy, Particles, Input, KeepAwake, Sleep;
    };
    const Case cases[] = {
        {false, false, false, false, true},
        {true, false, false, false, false},
        {false, true, false, false, false},
        {false, false, true, false, false},
        {false, false, false, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Window::ShouldSleep(c.Busy, c.Particles, c.Input, c.KeepAwake), c.Sleep);
}

TEST(Window, MapsSdlKeys) {
    struct Case {
        int Sdl;
        Key Expected;
    };
    // Letters, digits and function keys are probed at both ends of their ranges, where an offset
    // mistake would show. A key without a counterpart, here Caps Lock, must give Unknown and not a
    // neighbouring key.
    const Case cases[] = {
        {SDLK_a, Key::A},           {SDLK_z, Key::Z},         {SDLK_0, Key::Alpha0},  {SDLK_9, Key::Alpha9},
        {SDLK_F1, Key::F1},         {SDLK_F12, Key::F12},     {SDLK_ESCAPE, Key::Escape},
        {SDLK_KP_ENTER, Key::KeypadEnter}, {SDLK_LEFT, Key::LeftArrow}, {SDLK_RSHIFT, Key::RightShift},
        {SDLK_KP_PLUS, Key::KeypadPlus},   {SDLK_CAPSLOCK, Key::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFromSdl(c.Sdl), c.Expected) << c.Sdl;
}

// Input shows the events only after the world has advanced a frame, while a quit request can be
// read from the window at once. The Null window takes events without having been opened.
TEST(Window, EventsFeedTheInputQueue) {
    World world;
    WindowOptions o;
    o.Kind = Backend::Null;
    Window window(o);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 30;
    EXPECT_TRUE(window.HandleEvent(e));
    // SDL_Event is a union, so it is zeroed between events to keep bytes of the last one from
    // being read as fields of the next.
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_q;
    EXPECT_TRUE(window.HandleEvent(e));
    e = {};
    e.type = SDL_TEXTINPUT;
    // The letter takes two bytes in UTF-8, so this also checks that typed text is not cut down to
    // single bytes. SDL_strlcpy always ends the text with a null within the buffer.
    SDL_strlcpy(e.text.text, "é", sizeof(e.text.text));
    EXPECT_TRUE(window.HandleEvent(e));
    world.AdvanceFrames(1);
    // No motion event was sent: the pointer position has to come from the button event itself.
    // SDL's left button is number 1, while Input counts it as 0.
    EXPECT_EQ(Input::PointerScreen(), (Vec2{40, 30}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Q));
    EXPECT_EQ(Input::TextTyped(), "é");

    e = {};
    e.type = SDL_QUIT;
    window.HandleEvent(e);
    EXPECT_TRUE(window.QuitRequested());
}

// Quits the loop after a few frames.
class QuitAfter : public Behaviour {
public:
    // Must be set before the first Update, which may already call Quit through it.
    Window* Target = nullptr;
    int Frames = 3;
    void Update() override {
        // Counts down before testing, so the default of 3 quits during the third update, and that
        // frame still counts.
        if (--Frames <= 0) Target->Quit();
    }
};

TEST(Window, IdleLoopWaitsAndBusyLoopDoesNot) {
    Debug::SetEchoToStderr(false);
    // The final 0 means "do not overwrite", so a video driver chosen in the environment wins over
    // the dummy one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    for (bool busy : {false, true}) {
        World world;
        WindowOptions o;
        o.Kind = Backend::Offscreen;
        o.Width = 64;
        o.Height = 36;
        o.ResourceDir = "no-such-resources";
        Window window(o);
        ASSERT_TRUE(window.Open());
        GameObject* obj = world.CreateObject("quitter");
        auto* q = obj->AddComponent<QuitAfter>();
        q->Target = &window;
        // A move of 100 seconds is still running when the third frame ends, so the loop is busy
        // throughout.
        if (busy) Tween::LocalMoveX(obj, 10, 100);
        EXPECT_EQ(window.Run(world), 0);
        EXPECT_EQ(window.Frames(), 3);
        // The idle loop waits once for each frame, the one that quits included.
        EXPECT_EQ(window.IdleWaits(), busy ? 0 : 3) << "busy " << busy;
    }
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// On a chosen frame, either posts a pointer event (it ends the next wait early) or starts a tween.
class Poke : public Behaviour {
public:
    Window* Target = nullptr;
    // Frame is raised before it is compared, so the first update is frame 1 and the default At of
    // -1 never matches.
    int Frame = 0, At = -1, QuitAt = 4;
    bool Event = false, Call = false;
    // Event takes precedence over Call, and with neither set a tween starts. The action comes
    // before the quit check, so it would still happen in the last frame.
    void Update() override {
        ++Frame;
        if (Frame == At && Event) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.x = 3;
            e.motion.y = 4;
            // SDL copies the event into its queue, so the local variable may go out of scope right
            // away.
            SDL_PushEvent(&e);
        } else if (Frame == At && Call) {
            Tween::DelayedCall(0.05f, [] {});
        } else if (Frame == At) {
            // Ten seconds outlast the test, so each later frame has something moving.
            Tween::LocalMoveX(Object(), 1, 10);
        }
        if (Frame >= QuitAt) Target->Quit();
    }
};

TEST(Window, FramesAfterAQuietTimeoutDrawNothing) {
    Debug::SetEchoToStderr(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // Skipped counts the frames among 2 to 4 that were not drawn. With an event posted in frame 2
    // only frame 2 is skipped, hence 1. With a delayed call set in frame 1, frame 2 runs it and
    // draws, and frames 3 and 4 are skipped, hence 2.
    struct Case {
        const char* Name;
        int At;
        bool Event;
        long Skipped;
        bool Call = false;
    };
    // Four frames; frame 1 always draws (it follows no wait).
    const Case cases[] = {
        {"nothing happens: frames 2 to 4 follow timeouts", -1, false, 3},
        {"an event during frame 2 ends the wait: frames 3 and 4 draw", 2, true, 1},
        {"a tween started in frame 3 draws that frame and the next", 3, false, 1},
        {"a call set in frame 1 wakes the loop on time and draws the frame it runs in", 1, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        WindowOptions o;
        o.Kind = Backend::Offscreen;
        o.Width = 64;
        o.Height = 36;
        o.ResourceDir = "no-such-resources";
        Window window(o);
        ASSERT_TRUE(window.Open());
        // If they stayed queued, they would end the first wait early and a frame expected to be
        // skipped would draw.
        window.PumpEvents();  // the window's own start-up events
        auto* p = world.CreateObject("poke")->AddComponent<Poke>();
        p->Target = &window;
        p->At = c.At;
        p->Event = c.Event;
        p->Call = c.Call;
        EXPECT_EQ(window.Run(world), 0);
        EXPECT_EQ(window.Frames(), 4);
        EXPECT_EQ(window.SkippedDraws(), c.Skipped);
    }
}

}  // namespace
}  // namespace lh

#include "engine/base/os.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"

namespace lh {
namespace {

using Level = World::Pace;

// What a tween keeps awake depends on whether anyone can see what it changes.
TEST(Window, OnlyWhatCanBeSeenKeepsTheLoopDrawing) {
    // Start builds a scene in a fresh world and sets one tween or call going. Want tells what the
    // loop owes the screen: Busy for a visible change, Looping for a visible endless yoyo, Still
    // when nothing seen changes. Due is separate, because a still world may have something to run
    // later.
    struct Case {
        const char* Name;
        std::function<void(World&)> Start;
        Level Want;
        float Due;  // seconds until the loop must wake anyway; 0: none
    };
    // The helpers give the tweens something that draws; alpha 0 makes a sprite that is active and
    // yet invisible.
    auto sprite = [](World& w, float alpha = 1) {
        GameObject* o = w.CreateObject("sprite");
        o->AddComponent<SpriteRenderer>("card")->Tint.a = alpha;
        return o;
    };
    auto image = [](World& w, Vec2 size, Color color = Color::White()) {
        GameObject* canvas = Ui::CreateCanvas(w, "canvas");
        return Ui::CreateImage(canvas, "image", {0, 0}, size, "", color);
    };
    const Case cases[] = {
        {"a card moving", [&](World& w) { Tween::LocalMoveX(sprite(w), 5, 2); }, Level::Busy, 0},
        {"an inactive card moving",
         [&](World& w) {
             // The same move as in the case before, so only the inactive object explains the drop
             // from Busy to Still.
             GameObject* o = sprite(w);
             o->SetActive(false);
             Tween::LocalMoveX(o, 5, 2);
         },
         Level::Still, 0},
        {"a transparent card fading to transparent", [&](World& w) { Tween::Fade(sprite(w, 0), 0, 2); }, Level::Still, 0},
        {"a transparent card fading in", [&](World& w) { Tween::Fade(sprite(w, 0), 1, 2); }, Level::Busy, 0},
        {"a glow pulsing for ever",
         [&](World& w) { Tween::Fade(image(w, {200, 14})->Object(), 0.7f, 0.3f).SetLoops(-1, LoopType::Yoyo); },
         Level::Looping, 0},
        {"the glow of an empty bar (no width) pulsing for ever",
         [&](World& w) { Tween::Fade(image(w, {0, 14})->Object(), 0.7f, 0.3f).SetLoops(-1, LoopType::Yoyo); },
         Level::Still, 0},
        {"a loop from transparent, judged by its range and not by its first value",
         [&](World& w) {
             // The first value is 0, but the loop runs up to 1, so it becomes visible; judging by
             // the start alone would freeze it.
             Tween::Fade(image(w, {200, 14}, {1, 1, 1, 0})->Object(), 1, 0.3f).SetLoops(-1, LoopType::Yoyo);
         },
         Level::Looping, 0},
        {"a loop under a group faded out",
         [&](World& w) {
             // The group is put on the canvas, the image's parent, so hiding has to be found by
             // looking up the tree. Scaling never changes the alpha, so the loop stays unseen.
             Image* i = image(w, {200, 14});
             i->Object()->Parent()->AddComponent<CanvasGroup>()->Alpha = 0;
             Tween::Scale(i->Object(), 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
         },
         Level::Still, 0},
        {"a group faded out fading in",
         [&](World& w) {
             // Here too the group starts at alpha 0, but the tween itself fades the object in, so
             // the loop has to draw.
             Image* i = image(w, {200, 14});
             i->Object()->AddComponent<CanvasGroup>()->Alpha = 0;
             Tween::Fade(i->Object(), 1, 0.5f);
         },
         Level::Busy, 0},
        {"a card shaking for ever to be noticed",
         [&](World& w) { Tween::ShakeScale(sprite(w), 1, {0.05f, 0.05f, 0}).SetLoops(-1); }, Level::Busy, 0},
        {"an object that draws nothing itself may stand for something that does",
         [&](World& w) { Tween::LocalMoveX(w.CreateObject("bare"), 5, 2); }, Level::Busy, 0},
        {"a move that starts in a second", [&](World& w) { Tween::LocalMoveX(sprite(w), 5, 2).SetDelay(1); },
         Level::Still, 1},
        {"a call in two seconds", [&](World& w) { Tween::DelayedCall(2, [] {}); }, Level::Still, 2},
        {"a hidden move that ends with a callback",
         [&](World& w) {
             // Nobody sees the move, but its callback must still run on time, so the end after 3
             // seconds is reported as due. The inactive card further up has no callback and
             // reports nothing due.
             GameObject* o = sprite(w);
             o->SetActive(false);
             Tween::LocalMoveX(o, 5, 3).OnComplete([] {});
         },
         Level::Still, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        c.Start(world);
        // A step of zero seconds starts the tweens without using up any of their time, so the due
        // times below are still the full 1, 2 and 3 seconds.
        world.Frame(0);  // tweens start and capture their values
        World::ActivityReport a = world.Activity();
        EXPECT_EQ(a.Level, c.Want);
        // Without anything due the report holds a huge number instead of 0, since 0 would mean due
        // right now.
        if (c.Due > 0)
            EXPECT_NEAR(a.NextDue, c.Due, 1e-3f);
        else
            EXPECT_GT(a.NextDue, 1e20f);
    }
}

TEST(Window, WaitsAsLongAsNothingSeenChanges) {
    using W = Window;
    // The default due time is so far off that it never shortens a wait, so a state built from a
    // level alone shows the wait of that level.
    auto state = [](Level level, float due = 1e30f) {
        W::LoopState s;
        s.Activity.Level = level;
        s.Activity.NextDue = due;
        return s;
    };
    struct Case {
        const char* Name;
        W::LoopState State;
        int Ms;
    };
    W::LoopState input = state(Level::Still), hidden = state(Level::Busy), particles = state(Level::Still);
    W::LoopState blink = state(Level::Still), blinkLooping = state(Level::Looping);
    // WakeIn is in seconds, like NextDue, and the wait in milliseconds: 0.2 becomes 200.
    blink.WakeIn = 0.2f;
    blinkLooping.WakeIn = 0.01f;
    W::LoopState deep = state(Level::Still), deepTimer = state(Level::Still, 0.5f), deepLooping = state(Level::Looping);
    // One second past the threshold, so the long wait applies wherever nothing else is due sooner.
    // Visible loops keep their frame time however long the world has been still.
    deep.StillSeconds = deepTimer.StillSeconds = deepLooping.StillSeconds = W::DeepIdleAfterSeconds + 1;
    W::LoopState deepHint = deep;
    deepHint.WakeIn = 1.2f;
    input.Input = true;
    // Being hidden outweighs even a Busy world, as nothing that moves could be seen.
    hidden.Visible = false;
    particles.Particles = true;
    const Case cases[] = {
        {"something seen moves", state(Level::Busy), 0},
        {"input arrived", input, 0},
        {"particles live", particles, 0},
        {"still", state(Level::Still), W::IdleWaitMs},
        {"still until a timer in 0.1 s", state(Level::Still, 0.1f), 100},
        {"still with a timer due now", state(Level::Still, 0), 0},
        {"only endless loops", state(Level::Looping), W::LoopingFrameMs},
        {"endless loops and a timer sooner", state(Level::Looping, 0.02f), 20},
        {"hidden or minimised, however busy", hidden, W::IdleWaitMs},
        {"still until a caret's next blink", blink, 200},
        {"endless loops and a blink sooner", blinkLooping, 10},
        {"still for a while", deep, W::DeepIdleWaitMs},
        {"still for a while, a tween due in 0.5 s", deepTimer, 500},
        {"still for a while, a hint due in 1.2 s", deepHint, 1200},
        {"only endless loops for a while", deepLooping, W::LoopingFrameMs},
    };
    for (const Case& c : cases) EXPECT_EQ(W::WaitMs(c.State), c.Ms) << c.Name;
    // Holds the gentle rate between 15 and 20 frames a second. The division drops the remainder,
    // so frame times from 48 ms (1000 / 48 = 20) to 66 ms (1000 / 66 = 15) pass.
    EXPECT_GE(1000 / W::LoopingFrameMs, 15);
    EXPECT_LE(1000 / W::LoopingFrameMs, 20);
}

TEST(Window, PausesAwayFromFocusOnlyWhenTheGameAsks) {
    struct Case {
        bool Focused, Visible, RunInBackground, Paused;
    };
    // Without RunInBackground the game runs only while it is both focused and visible; with it,
    // neither loss pauses the game.
    const Case cases[] = {
        {true, true, false, false},  {false, true, false, true}, {true, false, false, true},
        {false, false, true, false}, {false, true, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Window::Paused(c.Focused, c.Visible, c.RunInBackground), c.Paused)
            << c.Focused << c.Visible << c.RunInBackground;

    // The window events tell the loop where it stands.
    WindowOptions o;
    o.Kind = Backend::Null;
    Window window(o);
    struct Step {
        Uint8 Event;
        bool Focused, Visible;
    };
    // The steps share one window and build on each other, so their order matters. Focus and
    // visibility are tracked apart: restoring a minimised window makes it visible without giving
    // it focus, and hiding it leaves the focus flag as it was.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, true}, {SDL_WINDOWEVENT_MINIMIZED, false, false},
        {SDL_WINDOWEVENT_RESTORED, false, true},   {SDL_WINDOWEVENT_FOCUS_GAINED, true, true},
        {SDL_WINDOWEVENT_HIDDEN, true, false},     {SDL_WINDOWEVENT_SHOWN, true, true},
    };
    for (const Step& s : steps) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = s.Event;
        window.HandleEvent(e);
        // The cast makes a failure print the event's number; a Uint8 would be printed as a
        // character.
        EXPECT_EQ(window.Focused(), s.Focused) << int(s.Event);
        EXPECT_EQ(window.Visible(), s.Visible) << int(s.Event);
    }
    // A click into an unfocused window brings the player back.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    window.HandleEvent(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    window.HandleEvent(e);
    EXPECT_TRUE(window.Focused());
}

TEST(Window, PicksTheSoftwareRendererWhereOpenGLRunsOnTheCpu) {
    struct Case {
        RendererChoice Asked;
        const char* Gl;
        bool Software;
    };
    // Auto goes by the name OpenGL reports, and the first three are rasterizers that run on the
    // processor. An explicit choice wins over the name in both directions, as the last two rows
    // show.
    const Case cases[] = {
        {RendererChoice::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {RendererChoice::Auto, "softpipe", true},
        {RendererChoice::Auto, "Software Rasterizer", true},
        {RendererChoice::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {RendererChoice::Auto, "NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {RendererChoice::Auto, "", false},
        {RendererChoice::OpenGL, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {RendererChoice::Software, "NVIDIA GeForce GTX 1060/PCIe/SSE2", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Window::UseSoftwareRenderer(c.Asked, c.Gl), c.Software) << c.Gl;
}

TEST(Window, SeesAGpuByItsDeviceNodes) {
    struct Case {
        std::vector<std::string> Nodes;
        bool Gpu;
    };
    // A by-path entry alone is not enough, even though its dri folder exists: a card or render
    // node has to be there.
    const Case cases[] = {
        {{}, false},
        {{"dri/by-path/pci-0000:00:02.0-card"}, false},
        {{"dri/card0"}, true},
        {{"dri/renderD128"}, true},
        {{"nvidia0"}, true},
        {{"null", "zero"}, false},
    };
    for (const Case& c : cases) {
        // A temporary folder stands in for the device folder and plain one-byte files for the
        // nodes, so the check must go by names and not by the type of the file.
        test::TempDir dev;
        for (const std::string& node : c.Nodes) {
            std::filesystem::path p = std::filesystem::path(dev.Path()) / node;
            // Nodes such as dri/card0 need their folder first, or opening the file would fail.
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p.string()).put('x');
        }
        // The first case has no nodes, so the message must not read Nodes[0] there.
        EXPECT_EQ(Window::HasGpuDevice(dev.Path()), c.Gpu) << (c.Nodes.empty() ? "" : c.Nodes[0]);
    }
}

TEST(Window, LargeWindowsShrinkToTheUsableAreaAndCentre) {
    struct Case {
        int W, H;
        int AreaX, AreaY, AreaW, AreaH;
        WindowPlacement Want;
    };
    // A window that fits keeps its size; a larger one is scaled by the tighter side. For 1600x900
    // in 1366x768 that is 768 / 900, giving a width of 1365.3, cut to 1365. For 800x2000 in
    // 1280x1000 it is one half, giving 400x1000, and x = 100 + (1280 - 400) / 2 = 540. The area's
    // own offset is added after centring.
    const Case cases[] = {
        {1280, 720, 0, 0, 1920, 1080, {320, 180, 1280, 720}},
        {1600, 900, 0, 0, 1366, 768, {0, 0, 1365, 768}},
        {1600, 900, 0, 32, 1280, 768, {0, 56, 1280, 720}},  // a panel on top
        {800, 2000, 100, 0, 1280, 1000, {540, 0, 400, 1000}},
        {1280, 720, 0, 0, 1280, 720, {0, 0, 1280, 720}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceWindow(c.W, c.H, c.AreaX, c.AreaY, c.AreaW, c.AreaH), c.Want) << c.W << "x" << c.H;
}

// An endless glow on what cannot be seen lets the loop sleep; one that can be seen draws every
// frame, at the gentle rate.
TEST(Window, LoopSleepsThroughHiddenLoopsAndPacesVisibleOnes) {
    Debug::SetEchoToStderr(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    struct Case {
        const char* Name;
        float GlowWidth;
        long Skipped;
    };
    // Four frames; frame 1 always draws (it follows no wait).
    const Case cases[] = {{"an empty bar's glow", 0, 3}, {"a visible glow", 200, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        WindowOptions o;
        o.Kind = Backend::Offscreen;
        o.Width = 64;
        o.Height = 36;
        o.ResourceDir = "no-such-resources";
        Window window(o);
        ASSERT_TRUE(window.Open());
        window.PumpEvents();
        GameObject* canvas = Ui::CreateCanvas(world, "canvas");
        // The two cases differ only in this width; at 0 the glow covers no pixels, whatever its
        // alpha.
        Image* glow = Ui::CreateImage(canvas, "glow", {0, 0}, {c.GlowWidth, 14}, "", Color{1, 1, 1, 0.4f});
        Tween::Fade(glow->Object(), 0.7f, 0.3f).SetLoops(-1, LoopType::Yoyo);
        auto* q = world.CreateObject("quitter")->AddComponent<QuitAfter>();
        q->Target = &window;
        q->Frames = 4;
        EXPECT_EQ(window.Run(world), 0);
        EXPECT_EQ(window.Frames(), 4);
        // Both loops wait once per frame, the visible one for its frame time. What tells them
        // apart is the number of skipped draws.
        EXPECT_EQ(window.IdleWaits(), 4);
        EXPECT_EQ(window.SkippedDraws(), c.Skipped);
    }
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// F11 covers the display and gives the window back its size and place; the game's own switch
// (the options screen) goes the same way.
TEST(Window, FullScreenTogglesBackAndForth) {
    Debug::SetEchoToStderr(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The fake system is installed before the window opens and declared outside the inner block,
    // so the window is gone before SetOs(nullptr) and before the fake itself is destroyed.
    FakeOs os;
    SetOs(&os);
    {
        WindowOptions o;
        o.Width = 640;
        o.Height = 360;
        o.ResourceDir = "no-such-resources";
        Window window(o);
        ASSERT_TRUE(window.Open());
        // Read after Open, because SDL knows the display bounds only once its video part is
        // running.
        SDL_Rect display;
        ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
        // Asks SDL for the real window size, so the test does not depend on what Window believes
        // about itself.
        auto size = [&] {
            int w = 0, h = 0;
            SDL_Window* sdl = SDL_RenderGetWindow(window.Sdl());
            SDL_GetWindowSize(sdl, &w, &h);
            return std::pair{w, h};
        };
        auto pressF11 = [&] {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F11;
            window.HandleEvent(e);
        };
        EXPECT_EQ(size(), (std::pair{640, 360}));
        // Whichever side starts the switch, the window and the system must agree afterwards. The
        // second round starts from what the first one restored, so a size lost on the way back
        // would show up again there.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "F11" : "the options switch");
            if (round == 0) pressF11(); else os.SetFullScreen(true);
            EXPECT_TRUE(window.FullScreen());
            EXPECT_TRUE(os.FullScreen());
            EXPECT_EQ(size(), (std::pair{display.w, display.h}));
            if (round == 0) pressF11(); else os.SetFullScreen(false);
            EXPECT_FALSE(window.FullScreen());
            EXPECT_FALSE(os.FullScreen());
            EXPECT_EQ(size(), (std::pair{640, 360}));
        }
    }
    SetOs(nullptr);
}

}  // namespace
}  // namespace lh
