// Preloaded into the game by tools/perf/measure: notes, on CLOCK_MONOTONIC, when the first
// frame reaches the screen and how long each frame took from its first drawing call to the end
// of its present. It changes nothing the game does.
//   LH_PROBE_OUT=FILE LD_PRELOAD=present_probe.so lantern-hollow ...
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;

namespace {
double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

FILE* Out() {
    static FILE* out = [] {
        const char* path = std::getenv("LH_PROBE_OUT");
        FILE* f = path ? std::fopen(path, "w") : nullptr;
        if (f) setvbuf(f, nullptr, _IOLBF, 0);
        return f;
    }();
    return out;
}

double g_frameStart = 0;
long g_presents = 0;

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The first drawing call of a frame: a clear, a copy or geometry after the last present.
void MarkDrawing() {
    if (g_frameStart == 0) g_frameStart = Now();
}

void MarkPresented() {
    double end = Now();
    ++g_presents;
    if (FILE* f = Out()) {
        if (g_presents == 1) std::fprintf(f, "first_present %.6f\n", end);
        std::fprintf(f, "frame %.6f %.6f\n", end, g_frameStart > 0 ? end - g_frameStart : 0.0);
    }
    g_frameStart = 0;
}
}  // namespace

extern "C" {
int SDL_RenderClear(SDL_Renderer* r) {
    static auto next = Next<int (*)(SDL_Renderer*)>("SDL_RenderClear");
    MarkDrawing();
    return next(r);
}

int SDL_RenderGeometry(SDL_Renderer* r, void* t, const void* v, int nv, const int* i, int ni) {
    static auto next = Next<int (*)(SDL_Renderer*, void*, const void*, int, const int*, int)>("SDL_RenderGeometry");
    MarkDrawing();
    return next(r, t, v, nv, i, ni);
}

void SDL_RenderPresent(SDL_Renderer* r) {
    static auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    next(r);
    MarkPresented();
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
    static auto next = Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    int result = next(w, rects, n);
    MarkPresented();
    return result;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags) {
    static auto next = Next<SDL_Window* (*)(const char*, int, int, int, int, unsigned)>("SDL_CreateWindow");
    SDL_Window* window = next(title, x, y, w, h, flags);
    if (FILE* f = Out()) std::fprintf(f, "window %.6f\n", Now());
    return window;
}
}
