#include "engine/gfx/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/input.h"
#include "engine/base/log.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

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
    const Case cases[] = {
        {SDLK_a, Key::A},           {SDLK_z, Key::Z},         {SDLK_0, Key::Alpha0},  {SDLK_9, Key::Alpha9},
        {SDLK_F1, Key::F1},         {SDLK_F12, Key::F12},     {SDLK_ESCAPE, Key::Escape},
        {SDLK_KP_ENTER, Key::KeypadEnter}, {SDLK_LEFT, Key::LeftArrow}, {SDLK_RSHIFT, Key::RightShift},
        {SDLK_KP_PLUS, Key::KeypadPlus},   {SDLK_CAPSLOCK, Key::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyFromSdl(c.Sdl), c.Expected) << c.Sdl;
}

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
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_q;
    EXPECT_TRUE(window.HandleEvent(e));
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "é", sizeof(e.text.text));
    EXPECT_TRUE(window.HandleEvent(e));
    world.AdvanceFrames(1);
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
    Window* Target = nullptr;
    int Frames = 3;
    void Update() override {
        if (--Frames <= 0) Target->Quit();
    }
};

TEST(Window, IdleLoopWaitsAndBusyLoopDoesNot) {
    Debug::SetEchoToStderr(false);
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
        if (busy) Tween::LocalMoveX(obj, 10, 100);
        EXPECT_EQ(window.Run(world), 0);
        EXPECT_EQ(window.Frames(), 3);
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
    int Frame = 0, At = -1, QuitAt = 4;
    bool Event = false;
    void Update() override {
        ++Frame;
        if (Frame == At && Event) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.x = 3;
            e.motion.y = 4;
            SDL_PushEvent(&e);
        } else if (Frame == At) {
            Tween::LocalMoveX(Object(), 1, 10);
        }
        if (Frame >= QuitAt) Target->Quit();
    }
};

TEST(Window, FramesAfterAQuietTimeoutDrawNothing) {
    Debug::SetEchoToStderr(false);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    struct Case {
        const char* Name;
        int At;
        bool Event;
        long Skipped;
    };
    // Four frames; frame 1 always draws (it follows no wait).
    const Case cases[] = {
        {"nothing happens: frames 2 to 4 follow timeouts", -1, false, 3},
        {"an event during frame 2 ends the wait: frames 3 and 4 draw", 2, true, 1},
        {"a tween started in frame 3 draws that frame and the next", 3, false, 1},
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
        window.PumpEvents();  // the window's own start-up events
        auto* p = world.CreateObject("poke")->AddComponent<Poke>();
        p->Target = &window;
        p->At = c.At;
        p->Event = c.Event;
        EXPECT_EQ(window.Run(world), 0);
        EXPECT_EQ(window.Frames(), 4);
        EXPECT_EQ(window.SkippedDraws(), c.Skipped);
    }
}

}  // namespace
}  // namespace lh
