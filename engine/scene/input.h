#pragma once
// The pointer and the keyboard as behaviours read them, and the queue that the window back end
// and tests feed. Screen coordinates are pixels with the origin at the top left, y down.
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace lh {

class GameObject;

enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, KeypadEnter, Space, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Plus, KeypadPlus, KeypadMinus, Comma, Period, Slash,
    Count,
};

Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

struct PointerEvent {
    Vec2 ScreenPosition;
    Vec3 WorldPosition;
    Vec2 Delta;
    int Button = 0;
    float Scroll = 0;
    GameObject* Target = nullptr;       // what the pointer is over
    GameObject* PressTarget = nullptr;  // what took the press
};

// An input event as it was applied, for recorders: pointer places in world units (design area), so
// a recording plays back in a window of any size.
struct AppliedInput {
    enum class Kind { Move, Button, Key, Scroll } K = Kind::Move;
    Vec3 World;
    int Button = 0;
    bool Down = false;
    lh::Key KeyCode = lh::Key::Unknown;
    float Amount = 0;
};

struct Input {
    static Vec2 PointerScreen();
    static Vec3 PointerWorld();
    // button 0 primary, 1 secondary
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKeyDown();
    static const std::string& TextTyped();  // text typed this frame (UTF-8)
    static float ScrollDelta();
    static GameObject* Hovered();
    static bool Dragging();

    // Feeding: the window back end and tests. Events apply at the input phase of the next frame.
    static void QueuePointerMove(Vec2 screen);
    static void QueuePointerButton(int button, bool down);
    static void QueueKey(Key key, bool down);
    static void QueueText(std::string_view utf8);
    static void QueueScroll(float amount);
    // Forgets every pressed key, button and queued event (a new world starts clean).
    static void Reset();
    // Told of every pointer, key and scroll event as the input phase applies it; an empty
    // function stops the telling. Text typed is not told.
    static void SetObserver(std::function<void(const AppliedInput&)> observer);
    // Queues an event told to an observer, as it was (pointer places through the main camera).
    static void QueueApplied(const AppliedInput& event);
};

}  // namespace lh
