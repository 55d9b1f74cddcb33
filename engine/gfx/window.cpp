#include "engine/gfx/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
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

Window::Window(WindowOptions options) : _options(std::move(options)), _renderer(std::make_unique<Renderer>()) {}

Window::~Window() {
    if (_window && _options.Kind == Backend::Window) Os().SetFullScreenListener(nullptr);
    _renderer.reset();
    if (_sdl) SDL_DestroyRenderer(_sdl);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open() {
    if (_open) return true;
    std::string dir = _options.ResourceDir.empty() ? DefaultResourceDir() : _options.ResourceDir;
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
    _videoStarted = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (_options.Kind == Backend::Offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (_options.FullScreen && _options.Kind == Backend::Window) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(_options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, _options.Width), std::max(1, _options.Height), flags);
    if (!_window) {
        Debug::LogError(std::string("Window: cannot create the window: ") + SDL_GetError());
        return false;
    }
    _fullScreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (_options.Kind == Backend::Window) {
        // The game asks for full screen through the OS services (the options screen, the controller).
        Os().SetFullScreen(_fullScreen);
        Os().SetFullScreenListener([this](bool on) { SetFullScreen(on); });
    }
    if (_options.Kind == Backend::Window) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (_options.VSync ? SDL_RENDERER_PRESENTVSYNC : 0);
        _sdl = SDL_CreateRenderer(_window, -1, rflags);
        if (!_sdl) Debug::Log(std::string("Window: no accelerated renderer (") + SDL_GetError() + "), using software");
    }
    if (!_sdl) _sdl = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_sdl) {
        Debug::LogError(std::string("Window: cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_sdl, &info) == 0) _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    _renderer = std::make_unique<Renderer>(_sdl);
    TextSystem::AddFontFolder(dir + "/fonts");
    TextSystem::Init();
    // Every window shows the canvases of whatever scene runs in it.
    _ui = UiRenderer::Install(*_renderer);
    _open = true;
    UpdateCamera();
    return true;
}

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

void Window::SetFullScreen(bool on) {
    if (!_window || on == _fullScreen) return;
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) _fullScreen = on;
    else Debug::LogError(std::string("Window: cannot change full screen: ") + SDL_GetError());
}

void Window::UpdateCamera() {
    Camera& cam = Camera::Main();
    cam.ScreenWidth = std::max(1, OutputWidth());
    cam.ScreenHeight = std::max(1, OutputHeight());
}

Vec2 Window::ToOutput(float x, float y) const {
    // Mouse positions come in window points; drawing is in output pixels (they differ on high DPI).
    int ww = 0, wh = 0;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * float(OutputWidth()) / float(ww), y * float(OutputHeight()) / float(wh)};
}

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
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            Input::QueuePointerMove(ToOutput(float(e.button.x), float(e.button.y)));
            Input::QueuePointerButton(button, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL:
            Input::QueueScroll(e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger coordinates are normalised to the window; the first finger is the pointer.
            if (e.tfinger.fingerId != 0 && SDL_GetNumTouchFingers(e.tfinger.touchId) > 1) return false;
            Vec2 p{e.tfinger.x * float(OutputWidth()), e.tfinger.y * float(OutputHeight())};
            Input::QueuePointerMove(p);
            if (e.type != SDL_FINGERMOTION) Input::QueuePointerButton(0, e.type == SDL_FINGERDOWN);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;
            // The desktop's usual full-screen keys: F11, and Alt+Enter.
            if (e.type == SDL_KEYDOWN && _options.Kind == Backend::Window &&
                (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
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
            // A resize or an expose needs a fresh frame; count it as input so the loop draws.
            return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN;
        default:
            return false;
    }
}

bool Window::PumpEvents() {
    if (!_videoStarted) return false;
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) input = HandleEvent(e) || input;
    return input;
}

bool Window::Step(World& world, float realSeconds) { return StepFrame(world, realSeconds, false); }

bool Window::StepFrame(World& world, float realSeconds, bool wokeByTimeout) {
    bool input = PumpEvents();
    UpdateCamera();
    // After a wait that ended by its timeout with no event, a still world shows what it showed:
    // run the frame (timers, services) but leave the screen alone, unless the frame itself wakes
    // something up.
    bool quiet = wokeByTimeout && !input && !world.IsBusy() && !ParticleSystem::AnyAlive();
    _renderer->SkipWorldDraw = quiet;
    world.Frame(realSeconds);
    _renderer->SkipWorldDraw = false;
    bool draw = !quiet || world.IsBusy() || ParticleSystem::AnyAlive() || World::KeepAwakeRequested();
    if (quiet && draw) _renderer->DrawFrame(world);
    if (draw && _sdl) SDL_RenderPresent(_sdl);
    if (!draw) ++_skippedDraws;
    ++_frames;
    return input;
}

bool Window::WaitOffscreen() {
    // SDL waits on the dummy driver by polling every millisecond; a hidden window gets no OS
    // input, so looking for queued events ten times less often is enough.
    constexpr int Slice = 10;
    for (int waited = 0; waited < IdleWaitMs; waited += Slice) {
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
        SDL_Delay(Slice);
    }
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

bool Window::ShouldSleep(bool worldBusy, bool particlesAlive, bool inputArrived, bool keepAwake) {
    return !worldBusy && !particlesAlive && !inputArrived && !keepAwake;
}

void Window::KeepAwake() { World::KeepAwake(); }

int Window::Run(World& world) {
    if (!_open && !Open()) return 1;
    _renderer->Attach(world);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto frameBudget = std::chrono::microseconds(16667);
    bool timedOut = false;
    while (!_quit && !world.QuitRequested()) {
        auto start = Clock::now();
        float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        World::ClearKeepAwake();
        bool input = StepFrame(world, dt, timedOut);
        bool keepAwake = World::KeepAwakeRequested();
        timedOut = false;
        if (ShouldSleep(world.IsBusy(), ParticleSystem::AnyAlive(), input, keepAwake)) {
            ++_idleWaits;
            if (_videoStarted && _options.Kind == Backend::Offscreen) {
                timedOut = !WaitOffscreen();
            } else if (_videoStarted) {
                timedOut = SDL_WaitEventTimeout(nullptr, IdleWaitMs) == 0;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(IdleWaitMs));
                timedOut = true;
            }
        } else if (!_vsync) {
            // Without vsync (software renderer, dummy driver) the present does not pace us.
            auto spent = Clock::now() - start;
            if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
        }
    }
    _renderer->Detach(world);
    return 0;
}

bool Window::SaveScreenshot(World& world, const std::string& path) {
    if (!_sdl) {
        Debug::LogError("Screenshot: no renderer to draw with");
        return false;
    }
    UpdateCamera();
    _renderer->DrawFrame(world);
    int w = OutputWidth(), h = OutputHeight();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Debug::LogError(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (ok) ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Debug::LogError("Screenshot: cannot write " + path + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace lh
