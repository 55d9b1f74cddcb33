#pragma once
// The window, its renderer and the frame loop on SDL2.
//
// Back ends:
//   Window    a real, resizable, high-DPI aware window; accelerated renderer with vsync, or SDL's
//             software renderer when asked, when there is none, or (Auto) where OpenGL itself
//             draws on the CPU;
//   Offscreen a hidden window on the software renderer (use SDL_VIDEODRIVER=dummy): screenshots;
//   Null      no window and no SDL video at all; nothing is drawn (tests, the headless driver).
//
// The loop sleeps when nothing moves: after a frame with a still world (World::Activity: no
// tween moving anything that can be seen, no sequence, pending start or drag), no live particle
// effect, no input and no KeepAwake request, it waits for the next event for at most IdleWaitMs
// (DeepIdleWaitMs once nothing has moved for a few seconds; less when a hidden tween or a
// World::WakeIn request falls due) instead of drawing the next frame at once. A frame after
// a wait that timed out with no event draws and presents nothing unless it got busy (nothing on
// screen can have changed); any event, a resize or an expose draws again. When only endless
// loops move, frames come every LoopingFrameMs. A hidden or minimised window draws nothing;
// when the game does not run in the background (OsServices::RunInBackground), losing focus or
// hiding the window pauses the world until it comes back.
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/world.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace lh {

class Renderer;
class UiRenderer;
enum class Key;

enum class Backend { Window, Offscreen, Null };

// SDL's software renderer or its accelerated (OpenGL) one; Auto measures nothing at run time
// but takes the cheaper one: software where the OpenGL driver itself rasterises on the CPU.
enum class RendererChoice { Auto, Software, OpenGL };

// Where a window of the asked size goes on a display's usable area: shrunk to fit (keeping its
// shape) and centred when it is larger, else centred as asked.
struct WindowPlacement {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const WindowPlacement&) const = default;
};
WindowPlacement PlaceWindow(int width, int height, int areaX, int areaY, int areaWidth, int areaHeight);

struct WindowOptions {
    std::string Title;
    int Width = 1280, Height = 720;
    bool FullScreen = false;
    bool VSync = true;
    Backend Kind = Backend::Window;
    RendererChoice Renderer = RendererChoice::Auto;
    // Folder holding atlas/; empty uses DefaultResourceDir().
    std::string ResourceDir;
};

class Window {
public:
    static constexpr int IdleWaitMs = 250;
    // Once nothing has moved for DeepIdleAfterSeconds the waits grow to DeepIdleWaitMs: what is due
    // by itself asks for its wake (World::WakeIn, tweens, sequences), the short wait is only a net
    // for what follows a change by a moment.
    static constexpr float DeepIdleAfterSeconds = 3;
    static constexpr int DeepIdleWaitMs = 2000;
    // 20 frames a second for endless decorative loops.
    static constexpr int LoopingFrameMs = 50;
    // A paused game looks for events this often.
    static constexpr int PausedWaitMs = 1000;

    // What the loop knows after a frame, for the decisions below.
    struct LoopState {
        lh::World::ActivityReport Activity;
        bool Particles = false, Input = false, KeepAwake = false;
        bool Visible = true;  // shown and not minimised
        float WakeIn = 1e30f;  // real seconds until something changes by itself (World::WakeIn)
        float StillSeconds = 0;  // real seconds since anything moved, input came or was asked to wake
    };
    // Milliseconds to wait for events before the next frame; 0 runs it at once.
    static int WaitMs(const LoopState& state);
    // The world stops while the window is away (unfocused, hidden or minimised) and the game
    // asked not to run in the background.
    static bool Paused(bool focused, bool visible, bool runInBackground);
    // Whether the renderer the driver reports rasterises on the CPU (Mesa's llvmpipe, softpipe...).
    static bool IsSoftwareRasteriser(const std::string& glRenderer);
    // The software renderer wins where the GPU renderer would only be a CPU one in disguise.
    static bool UseSoftwareRenderer(RendererChoice asked, const std::string& glRenderer);
    // Whether a folder of device nodes ("/dev" on Linux) holds a GPU: a DRM node or NVIDIA's own.
    // Without one, OpenGL can only rasterise on the CPU, and Auto need not start it to find out.
    static bool HasGpuDevice(const std::string& deviceDir);

    explicit Window(WindowOptions options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Starts SDL video, the window and the renderer, loads the atlas and the fonts. False (with
    // an error logged) when it fails; the window then behaves like the null back end.
    bool Open();
    bool IsOpen() const { return _open; }
    Backend Kind() const { return _options.Kind; }
    Renderer& GetRenderer() { return *_renderer; }
    // The user interface drawer on the renderer (null until a real or offscreen window opens).
    UiRenderer* GetUiRenderer() const { return _ui; }
    SDL_Renderer* Sdl() const { return _sdl; }

    // Drawing output size in pixels (larger than the window size on high-DPI screens).
    int OutputWidth() const;
    int OutputHeight() const;
    void SetFullScreen(bool on);
    bool FullScreen() const { return _fullScreen; }
    // Focus, shown and minimised state, as the window events told it.
    bool Focused() const { return _focused; }
    bool Visible() const { return _shown && !_minimised; }
    bool IsPaused() const;
    // "software" or "opengl" once open.
    const std::string& RendererName() const { return _rendererName; }

    // Runs frames until the window closes or Quit is called; returns the exit code.
    int Run(World& world);
    // One iteration: events, camera size, World::Frame(dt), present. Returns whether input arrived.
    bool Step(World& world, float realSeconds);
    void Quit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    // Moves SDL's queued events into lh::Input. Returns whether any input arrived.
    bool PumpEvents();
    // Feeds one SDL event into lh::Input (public for tests). Returns whether it was input.
    bool HandleEvent(const SDL_Event& e);

    // Draws the world once into the back buffer and writes it as a PNG (before any present).
    bool SaveScreenshot(World& world, const std::string& path);

    // The loop's decision, on its own so it can be checked.
    static bool ShouldSleep(bool worldBusy, bool particlesAlive, bool inputArrived, bool keepAwake);
    // Frames the loop spent paused in the background.
    long PausedWaits() const { return _pausedWaits; }
    // Asks the loop not to sleep after the current frame (a behaviour animating by hand).
    static void KeepAwake();

    // Frames that ended in an idle wait, and all frames (the idle benchmark reads them).
    long IdleWaits() const { return _idleWaits; }
    long Frames() const { return _frames; }
    // Frames that ran without drawing (woken by the idle timeout, nothing changed).
    long SkippedDraws() const { return _skippedDraws; }

private:
    void UpdateCamera();
    bool StepFrame(World& world, float realSeconds, bool wokeByTimeout);
    // The idle wait of a hidden window; true when an event arrived.
    bool WaitOffscreen(int ms);
    bool CreateRenderer();
    // Moves and sizes the window by hand as well, so that full screen also holds without a
    // window manager to carry out SDL's request.
    void ApplyFullScreen(bool on, bool keepWindowedPlace = true);
    Vec2 ToOutput(float windowX, float windowY) const;

    WindowOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<Renderer> _renderer;
    UiRenderer* _ui = nullptr;  // owned by the renderer's overlays
    bool _open = false;
    bool _videoStarted = false;
    bool _vsync = false;
    bool _quit = false;
    bool _fullScreen = false;
    long _idleWaits = 0;
    long _frames = 0;
    long _skippedDraws = 0;
    long _pausedWaits = 0;
    bool _focused = true, _shown = true, _minimised = false;
    bool _exposed = false;  // asked to draw again while paused
    bool _lastLooping = false, _lastPresented = false;  // the last frame: only loops moved; shown
    int _windowedX = 0, _windowedY = 0, _windowedW = 0, _windowedH = 0;
    std::string _rendererName;
};

// SDL keycode to lh::Key (Unknown for keys the game does not use).
Key KeyFromSdl(int sdlKeycode);

}  // namespace lh
