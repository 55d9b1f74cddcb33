#include "engine/gfx/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/scene/camera.h"
#include "engine/scene/input.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/render.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/text.h"
#include "engine/gfx/ui_render.h"
#include "engine/scene/world.h"

namespace lh {

// A Renderer without SDL exists from the start, so _renderer can be used on the null back end too;
// Open replaces it with one bound to _sdl once that exists.
Window::Window(WindowOptions options) : _options(std::move(options)), _renderer(std::make_unique<Renderer>()) {}

// Teardown runs in reverse order of creation. The listener captures this, so it is cleared first;
// the Renderer was built on _sdl and has to go before it, and the SDL renderer before its window.
Window::~Window() {
    if (_window && _options.Kind == Backend::Window) Os().SetFullScreenListener(nullptr);
    _renderer.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns true at once when already open. On failure it returns false with _open still unset, and
// whatever was created up to then stays in the members for the destructor to release.
bool Window::Open() {
    if (_open) return true;
    std::string dir = _options.ResourceDir.empty() ? DefaultResourceDir() : _options.ResourceDir;
    // The atlas is shared by all windows, so only the first one to find it empty loads the folder.
    // This comes before the null back end returns, so sprites are loaded there as well.
    if (Atlas::Main().Empty()) Atlas::Main().LoadFolder(dir + "/atlas");
    if (_options.Kind == Backend::Null) {
        _open = true;
        return true;
    }
    // Touch is fed to the pointer by hand; SDL's synthetic mouse events would double it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("Window: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // Set only after SDL started: PumpEvents, the waits in Run and the destructor all go by this
    // flag to know whether SDL may be used.
    _videoStarted = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (_options.Kind == Backend::Offscreen) flags |= SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int w = std::max(1, _options.Width), h = std::max(1, _options.Height);
    SDL_Rect area;
    // Only a real window is fitted to the desktop's usable area; an offscreen one keeps the exact
    // size asked for, even if it is larger than the display.
    if (_options.Kind == Backend::Window && SDL_GetDisplayUsableBounds(0, &area) == 0) {
        WindowPlacement p = PlaceWindow(w, h, area.x, area.y, area.w, area.h);
        x = p.X, y = p.Y, w = p.Width, h = p.Height;
    }
    // Starting in full screen: made on the display at once (a window not yet shown may not move),
    // the windowed place kept for the way back.
    SDL_Rect display;
    // The order of the tests matters: display is filled only by the last call, and the code below
    // reads it only when startFull is true.
    bool startFull = _options.FullScreen && _options.Kind == Backend::Window && SDL_GetDisplayBounds(0, &display) == 0;
    if (startFull) {
        // SDL's centred constant is turned into real coordinates, because ApplyFullScreen later
        // restores this place. On a display 1920 wide starting at 0, a window 1280 wide gets x =
        // 320.
        _windowedX = x == SDL_WINDOWPOS_CENTERED ? display.x + (display.w - w) / 2 : x;
        _windowedY = y == SDL_WINDOWPOS_CENTERED ? display.y + (display.h - h) / 2 : y;
        _windowedW = w, _windowedH = h;
        x = display.x, y = display.y, w = display.w, h = display.h;
    }
    _window = SDL_CreateWindow(_options.Title.c_str(), x, y, w, h, flags);
    if (!_window) {
        Debug::LogError(std::string("Window: cannot create the window: ") + SDL_GetError());
        return false;
    }
    if (_options.Kind == Backend::Window) {
        // The game asks for full screen through the OS services (the options screen, the controller).
        Os().SetFullScreenListener([this](bool on) { SetFullScreen(on); });
        // When the window was created covering the display, its present bounds are not the
        // windowed place, so ApplyFullScreen is told not to overwrite the one saved above.
        if (_options.FullScreen) ApplyFullScreen(true, !startFull);
        // Reports what was really reached, which is windowed if SDL refused the change.
        Os().SetFullScreen(_fullScreen);
    }
    if (!CreateRenderer()) {
        Debug::LogError(std::string("Window: cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // SDL's software renderer claims vsync but presents at once: only the accelerated one paces.
    if (SDL_GetRendererInfo(_sdl, &info) == 0)
        _vsync = _rendererName == "opengl" && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (_options.Kind == Backend::Window)
        Debug::Log("Window: " + _rendererName + " renderer" + (_vsync ? ", vsync" : ", frames paced by the clock"));
    // SDL reads this hint when a texture is created, so it has to be set before the Renderer and
    // the fonts make theirs.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Takes the place of the constructor's Renderer. It must come before UiRenderer::Install,
    // whose overlay belongs to the renderer it is given.
    _renderer = std::make_unique<Renderer>(_sdl);
    TextSystem::AddFontFolder(dir + "/fonts");
    TextSystem::Init();
    // Every window shows the canvases of whatever scene runs in it.
    _ui = UiRenderer::Install(*_renderer);
    _open = true;
    UpdateCamera();
    return true;
}

// The width in output pixels, not window points. Without an SDL renderer it is the width from the
// options, which gives the null back end a screen size; h is there only because SDL reports both.
int Window::OutputWidth() const {
    int w = _options.Width, h = 0;
    if (_sdl) SDL_GetRendererOutputSize(_sdl, &w, &h);
    return w;
}

int Window::OutputHeight() const {
    int w = 0, h = _options.Height;
    if (_sdl) SDL_GetRendererOutputSize(_sdl, &w, &h);
    return h;
}

// Ignores a request for the state already held. That ends the round trip in which this window
// reports a change to the OS services and their listener calls back here.
void Window::SetFullScreen(bool on) {
    if (!_window || on == _fullScreen || _options.Kind != Backend::Window) return;
    ApplyFullScreen(on);
}

// Switches the mode through SDL and records it in _fullScreen only on success. keepWindowedPlace
// says whether the current bounds are worth saving for the way back.
void Window::ApplyFullScreen(bool on, bool keepWindowedPlace) {
    SDL_Rect bounds;
    // SDL returns a negative index on error; display 0 is used then.
    int display = std::max(0, SDL_GetWindowDisplayIndex(_window));
    if (on && keepWindowedPlace) {
        // Has to be read before the window is stretched below, or the display's own bounds would
        // be saved as the windowed place.
        SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
        SDL_GetWindowSize(_window, &_windowedW, &_windowedH);
        // Without a window manager nobody carries out SDL's request, and SDL then believes in a
        // size the window does not have (drawing and clicks shift): cover the display first.
        if (SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(_window, bounds.x, bounds.y);
            SDL_SetWindowSize(_window, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogError(std::string("Window: cannot change full screen: ") + SDL_GetError());
        return;
    }
    _fullScreen = on;
    // Restores the saved place once full screen is off, and only if a size was saved, since a zero
    // size would be no usable window.
    if (!on && _windowedW > 0 && _windowedH > 0) {
        SDL_SetWindowSize(_window, _windowedW, _windowedH);
        SDL_SetWindowPosition(_window, _windowedX, _windowedY);
    }
}

// Shrinks the window to fit the area with its proportions kept, never enlarges it, then centres
// it. For 2000x1000 in an area of 1000x800 at (0, 40), s = min(0.5, 0.8) = 0.5, giving 1000x500 at
// (0, 190). An area without size skips the scaling.
WindowPlacement PlaceWindow(int width, int height, int areaX, int areaY, int areaWidth, int areaHeight) {
    width = std::max(1, width), height = std::max(1, height);
    if (areaWidth > 0 && areaHeight > 0 && (width > areaWidth || height > areaHeight)) {
        double s = std::min(double(areaWidth) / width, double(areaHeight) / height);
        width = std::max(1, int(width * s));
        height = std::max(1, int(height * s));
    }
    return {areaX + (areaWidth - width) / 2, areaY + (areaHeight - height) / 2, width, height};
}

// Looks for known CPU rasteriser names anywhere in the string, ignoring case. An empty string
// matches none, so a driver that cannot be identified counts as hardware.
bool Window::IsSoftwareRasteriser(const std::string& glRenderer) {
    std::string r = glRenderer;
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 may
    // have.
    for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "swiftshader"})
        if (r.find(cpu) != std::string::npos) return true;
    return false;
}

// An explicit choice always wins, even OpenGL on a CPU rasteriser; only Auto looks at the driver's
// name.
bool Window::UseSoftwareRenderer(RendererChoice asked, const std::string& glRenderer) {
    if (asked != RendererChoice::Auto) return asked == RendererChoice::Software;
    // Drawn on the CPU either way, SDL's own software path is far cheaper than a GL rasteriser's
    // threads (measured in the Performance notes).
    return IsSoftwareRasteriser(glRenderer);
}

bool Window::HasGpuDevice(const std::string& deviceDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(fs::path(deviceDir) / "nvidia0", ec)) return true;
    for (fs::directory_iterator it(fs::path(deviceDir) / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

namespace {
// Mesa told to draw on the CPU (LIBGL_ALWAYS_SOFTWARE), or no GPU in sight at all.
bool OpenGLSurelyOnCpu() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::string(forced) != "0" && std::string(forced) != "false") return true;
    return !Window::HasGpuDevice("/dev");
}

// The OpenGL renderer string of the current context ("" when it is not OpenGL).
std::string GlRendererString(SDL_Renderer* sdl) {
    // rfind from position 0 is a prefix test, so both "opengl" and "opengles2" pass.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
        return "";
    using GetString = const unsigned char* (*)(unsigned int);
    // Fetched through SDL, so the program needs no direct link to OpenGL. It asks the current
    // context, hence the call right after the renderer is created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

bool Window::CreateRenderer() {
    // Starting OpenGL only to learn that it runs on the CPU costs a quarter of a second and tens
    // of megabytes of rasteriser; where no GPU exists, Auto goes straight to the software renderer.
    bool probe = _options.Renderer == RendererChoice::OpenGL ||
                 (_options.Renderer == RendererChoice::Auto && !OpenGLSurelyOnCpu());
    if (_options.Kind == Backend::Window && _options.Renderer == RendererChoice::Auto && !probe)
        Debug::Log("Window: no GPU device here; using the software renderer");
    if (_options.Kind == Backend::Window && probe) {
        if (_options.Renderer == RendererChoice::OpenGL) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (_options.VSync ? SDL_RENDERER_PRESENTVSYNC : 0);
        _sdl = SDL_CreateRenderer(_window, -1, rflags);
        if (!_sdl) {
            Debug::Log(std::string("Window: no accelerated renderer (") + SDL_GetError() + "), using software");
        } else if (std::string gl = GlRendererString(_sdl); UseSoftwareRenderer(_options.Renderer, gl)) {
            Debug::Log("Window: OpenGL draws on the CPU here (" + gl + "); using the software renderer");
            SDL_DestroyRenderer(_sdl);
            _sdl = nullptr;
        } else {
            _rendererName = "opengl";
        }
    }
    if (!_sdl) {
        // Straight to the window system: SDL would otherwise show its surface through OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        _rendererName = "software";
    }
    return _sdl != nullptr;
}

// Repeated before each drawing because the output can change size at any time. The minimum of 1
// keeps a zero size out of the camera's arithmetic.
void Window::UpdateCamera() {
    Camera& cam = Camera::Main();
    cam.ScreenWidth = std::max(1, OutputWidth());
    cam.ScreenHeight = std::max(1, OutputHeight());
}

// Scales by output size over window size: in a window 800 points wide with 1600 output pixels, x =
// 100 becomes 200. With no window or a zero size the position is returned unchanged, which also
// avoids dividing by zero.
Vec2 Window::ToOutput(float x, float y) const {
    // Mouse positions come in window points; drawing is in output pixels (they differ on high DPI).
    int ww = 0, wh = 0;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * float(OutputWidth()) / float(ww), y * float(OutputHeight()) / float(wh)};
}

// Letters, digits and F-keys are mapped by offset, so Key must list A to Z, Alpha0 to Alpha9 and
// F1 to F12 without gaps and in order: SDLK_c lies 2 after SDLK_a and gives Key::A + 2. Unlisted
// keys become Unknown, which HandleEvent drops.
Key KeyFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_PLUS: return Key::Plus;
        case SDLK_KP_PLUS: return Key::KeypadPlus;
        case SDLK_KP_MINUS: return Key::KeypadMinus;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        default: return Key::Unknown;
    }
}

// The result says whether the event counts as input. True makes the next frame draw and keeps Run
// from sleeping after it; false lets a still world rest.
bool Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Input::QueuePointerMove(ToOutput(float(e.motion.x), float(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            // A click into the window is the player back, even where no window manager hands
            // the focus over.
            if (e.type == SDL_MOUSEBUTTONDOWN) _focused = true;
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            // The move is queued ahead of the button so that the press or release lands where the
            // click happened, even if no motion event came before it.
            Input::QueuePointerMove(ToOutput(float(e.button.x), float(e.button.y)));
            Input::QueuePointerButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL:
            // Uses the fractional scroll when there is one, else the whole steps.
            Input::QueueScroll(e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger coordinates are normalised to the window; the first finger is the pointer.
            if (e.tfinger.fingerId != 0 && SDL_GetNumTouchFingers(e.tfinger.touchId) > 1) return false;
            // Multiplied straight by the output size instead of going through ToOutput, as these
            // are fractions, not window points: 0.5 on an output 1600 wide gives 800.
            Vec2 p{e.tfinger.x * float(OutputWidth()), e.tfinger.y * float(OutputHeight())};
            Input::QueuePointerMove(p);
            if (e.type != SDL_FINGERMOTION) Input::QueuePointerButton(0, e.type == SDL_FINGERDOWN);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held-key repeats are not queued, so the game sees one press and one release, but
            // they still count as input.
            if (e.key.repeat) return true;
            // The desktop's usual full-screen keys: F11, and Alt+Enter.
            if (e.type == SDL_KEYDOWN && _options.Kind == Backend::Window &&
                (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                // Returns before the key is queued, so the press that toggles full screen does not
                // also reach the game as F11 or Return.
                Os().SetFullScreen(!_fullScreen);
                return true;
            }
            Key k = KeyFromSdl(e.key.keysym.sym);
            if (k != Key::Unknown) Input::QueueKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::QueueText(e.text.text);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
                case SDL_WINDOWEVENT_SHOWN: _shown = true; break;
                case SDL_WINDOWEVENT_HIDDEN: _shown = false; break;
                case SDL_WINDOWEVENT_MINIMIZED: _minimised = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: _minimised = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The window manager may leave or enter full screen on its own (its own keys).
                    if (_window && _options.Kind == Backend::Window) {
                        // SDL's desktop full-screen flag contains this bit too, so one test covers
                        // both kinds.
                        bool fs = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
                        if (fs != _fullScreen) {
                            // Updated before the OS services are told, so that a call back into
                            // SetFullScreen finds nothing left to change.
                            _fullScreen = fs;
                            Os().SetFullScreen(fs);
                        }
                    }
                    break;
                default: break;
            }
            // A resize or an expose needs a fresh frame; count it as input so the loop draws.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                _exposed = true;
                return true;
            }
            // Regaining focus counts as input; losing it, hiding and minimising do not.
            return e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        default:
            return false;
    }
}

// Empties SDL's queue and tells whether any event was input. HandleEvent stands first in the "or"
// so that it runs for each event, even after input was found. Without SDL video there is nothing
// to poll.
bool Window::PumpEvents() {
    if (!_videoStarted) return false;
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) input = HandleEvent(e) || input;
    return input;
}

// Passes false for the timeout, so a caller stepping by hand gets a drawn frame whenever the
// window is visible.
bool Window::Step(World& world, float realSeconds) { return StepFrame(world, realSeconds, false); }

bool Window::StepFrame(World& world, float realSeconds, bool wokeByTimeout) {
    bool input = PumpEvents();
    _exposed = false;
    UpdateCamera();
    bool visible = Visible();
    // After a wait that ended by its timeout with no event, a still world shows what it showed:
    // run the frame (timers, services) but leave the screen alone, unless the frame itself wakes
    // something up. Nobody sees a hidden window's frames at all.
    bool quiet = !visible || (wokeByTimeout && !input && world.Activity().Level == World::Pace::Still &&
                              !ParticleSystem::AnyAlive());
    _renderer->SkipWorldDraw = quiet;
    // While only endless loops move, the software renderer's last picture stays on the window's
    // surface and a frame need redraw only where the loops move.
    _renderer->PartialRedraw = _lastLooping && _lastPresented && !input && _rendererName == "software";
    world.Frame(realSeconds);
    _renderer->SkipWorldDraw = false;
    _renderer->PartialRedraw = false;
    bool draw = visible && (!quiet || world.Activity().Level != World::Pace::Still ||
                            ParticleSystem::AnyAlive() || World::KeepAwakeRequested() ||
                            world.LastFrameRanCallbacks());
    if (quiet && draw) _renderer->DrawFrame(world);
    if (draw && _sdl) SDL_RenderPresent(_sdl);
    _lastPresented = draw && _sdl;
    if (!draw) ++_skippedDraws;
    ++_frames;
    return input;
}

// Returns true as soon as an event is queued, leaving it there for PumpEvents. The last slice is
// cut to fit: 25 ms sleeps 10, 10 and 5, followed by a final look at the queue.
bool Window::WaitOffscreen(int ms) {
    // SDL waits on the dummy driver by polling every millisecond; a hidden window gets no OS
    // input, so looking for queued events ten times less often is enough.
    constexpr int Slice = 10;
    for (int waited = 0; waited < ms; waited += Slice) {
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        SDL_Delay(static_cast<Uint32>(std::min(Slice, ms - waited)));
    }
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

// The same decision as WaitMs from plain flags. A world is only Busy or Still here, and the fields
// not set keep LoopState's defaults.
bool Window::ShouldSleep(bool worldBusy, bool particlesAlive, bool inputArrived, bool keepAwake) {
    LoopState s;
    s.Activity.Level = worldBusy ? World::Pace::Busy : World::Pace::Still;
    s.Particles = particlesAlive;
    s.Input = inputArrived;
    s.KeepAwake = keepAwake;
    return WaitMs(s) > 0;
}

int Window::WaitMs(const LoopState& s) {
    if (!s.Visible) return IdleWaitMs;  // running in the background: timers go on, nothing is drawn
    if (s.Input || s.KeepAwake || s.Particles || s.Activity.Level == World::Pace::Busy) return 0;
    int wait = s.Activity.Level == World::Pace::Looping ? LoopingFrameMs
               : s.StillSeconds >= DeepIdleAfterSeconds    ? DeepIdleWaitMs
                                                          : IdleWaitMs;
    for (float due : {s.Activity.NextDue, s.WakeIn}) {
        if (due >= 1e29f) continue;
        if (!(due > 0)) return 0;
        double ms = std::ceil(double(due) * 1000.0 - 1e-3);
        if (ms < wait) wait = int(ms);
    }
    return wait;
}

bool Window::Paused(bool focused, bool visible, bool runInBackground) {
    return !runInBackground && (!focused || !visible);
}

// Offscreen and null windows do not pause, whatever their focus.
bool Window::IsPaused() const {
    return _options.Kind == Backend::Window && Paused(_focused, Visible(), Os().RunInBackground());
}

void Window::KeepAwake() { World::KeepAwake(); }

int Window::Run(World& world) {
    if (!_open && !Open()) return 1;
    _renderer->Attach(world);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto frameBudget = std::chrono::microseconds(16667);
    bool timedOut = false;
    bool wasPaused = false;
    auto stillSince = Clock::now();
    while (!_quit && !world.QuitRequested()) {
        if (IsPaused()) {
            if (!wasPaused) Debug::Log("Window: paused while in the background");
            wasPaused = true;
            ++_pausedWaits;
            SDL_WaitEventTimeout(nullptr, PausedWaitMs);
            PumpEvents();
            // The screen may need its last picture again (uncovered, resized) though time stands still.
            if (_exposed && Visible() && IsPaused() && _sdl) {
                UpdateCamera();
                _renderer->DrawFrame(world);
                SDL_RenderPresent(_sdl);
                _exposed = false;
            }
            last = Clock::now();  // no jump in time when play resumes
            stillSince = last;
            timedOut = false;
            continue;
        }
        if (wasPaused) Debug::Log("Window: resumed");
        wasPaused = false;
        auto start = Clock::now();
        float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        World::ClearKeepAwake();
        bool input = StepFrame(world, dt, timedOut);
        LoopState state;
        state.Activity = world.Activity();
        state.Particles = ParticleSystem::AnyAlive();
        state.Input = input;
        state.KeepAwake = World::KeepAwakeRequested();
        state.WakeIn = World::WakeInRequested();
        state.Visible = Visible();
        bool lively = input || state.KeepAwake || state.Particles || state.Activity.Level != World::Pace::Still;
        if (lively) stillSince = Clock::now();
        state.StillSeconds = std::chrono::duration<float>(Clock::now() - stillSince).count();
        timedOut = false;
        _lastLooping = state.Activity.Level == World::Pace::Looping && !state.Particles && !state.KeepAwake;
        int wait = WaitMs(state);
        if (wait > 0) {
            // A gentle frame rate counts the frame's own time in.
            if (state.Activity.Level == World::Pace::Looping && state.Visible) {
                auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
                wait = std::max(1, wait - int(spent));
            }
            ++_idleWaits;
            if (_videoStarted && _options.Kind == Backend::Offscreen) {
                timedOut = !WaitOffscreen(wait);
            } else if (_videoStarted) {
                timedOut = SDL_WaitEventTimeout(nullptr, wait) == 0;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
                timedOut = true;
            }
        } else if (!_vsync) {
            // Without vsync (software renderer, dummy driver) the present does not pace us.
            auto spent = Clock::now() - start;
            if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
        }
    }
    _renderer->Detach(world);
    Debug::Log("Window: " + std::to_string(_frames) + " frames, " + std::to_string(_frames - _skippedDraws) +
               " drawn, " + std::to_string(_idleWaits) + " waits, " + std::to_string(_pausedWaits) + " paused");
    return 0;
}

// Draws the world as it stands, without advancing it, and reads the pixels back before anything is
// presented, since the back buffer's content is not guaranteed after a present.
bool Window::SaveScreenshot(World& world, const std::string& path) {
    if (!_sdl) {
        Debug::LogError("Screenshot: no renderer to draw with");
        return false;
    }
    UpdateCamera();
    _renderer->DrawFrame(world);
    int w = OutputWidth(), h = OutputHeight();
    // Same size as the output and same pixel format as the read below, so the pixels go straight
    // into the surface row by row.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Debug::LogError(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    // Only a successful read is written out; both outcomes continue to the release of the surface.
    if (ok) ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Debug::LogError("Screenshot: cannot write " + path + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace lh
