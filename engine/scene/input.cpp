/*
 * Collects raw pointer, key, text and scroll events in a queue and applies them in one pass per
 * World::ProcessInput call. That pass first clears the one-frame values, then replays the events
 * in order, updating a single shared state and sending pointer events to behaviours, from the
 * object hit up through its parents. The static readers only look at that state, so their answers
 * change when the pass runs, not when an event is queued. An optional observer hears of the
 * applied events, and what it hears can be queued again for playback.
 */
#include "engine/scene/input.h"

#include <array>
#include <cctype>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// Indexed by the Key value in both directions, so the order must match the enum exactly. The
// assert below compares only the counts and would not notice two swapped names.
constexpr std::string_view KeyNames[] = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7",
    "Alpha8", "Alpha9", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Escape",
    "Return", "KeypadEnter", "Space", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "Minus", "Equals", "Plus", "KeypadPlus", "KeypadMinus", "Comma", "Period", "Slash",
};
static_assert(std::size(KeyNames) == static_cast<size_t>(Key::Count));

// Pointer travel (pixels) before a press becomes a drag.
constexpr float DragThreshold = 8.0f;

// Only the fields that belong to K are filled in; the rest keep their defaults.
struct QueuedEvent {
    enum class Kind { Move, Button, Key, Text, Scroll } K = Kind::Move;
    Vec2 Position;
    int Button = 0;
    bool Down = false;
    Key KeyCode = Key::Unknown;
    std::string Text;
    float Amount = 0;
};

// Held and KeyHeld last from press to release, while the WentDown, WentUp, KeyDown and KeyUp
// edges, Typed and Scroll cover one pass. Objects are kept as refs because a target may be
// destroyed between two events.
struct InputState {
    std::vector<QueuedEvent> Queue;
    Vec2 Pointer;
    std::array<bool, 2> Held{}, WentDown{}, WentUp{};
    std::array<bool, static_cast<size_t>(Key::Count)> KeyHeld{}, KeyDown{}, KeyUp{};
    bool AnyDown = false;
    std::string Typed;
    float Scroll = 0;
    ObjectRef Hover;
    ObjectRef Press;      // the object that took the pointer down
    ObjectRef PressHit;   // what was under the pointer at the press
    // Empty when no behaviour accepted OnBeginDrag, even though Dragging is then true.
    ObjectRef DragTarget;
    Vec2 PressPosition;
    bool Dragging = false;
};
InputState g_input;

// Every active component on an object gets the event, even after one has returned true; a true
// result only stops the climb to the parent. The component count is read again on each step, so a
// component added by a callback is reached too. handledBy is left untouched when nobody handles
// the event.
bool Bubble(GameObject* start, PointerEvent& e, bool (Behaviour::*method)(PointerEvent&), GameObject** handledBy) {
    for (GameObject* o = start; o; o = o->Parent()) {
        bool handled = false;
        for (size_t i = 0; i < o->Components().size(); ++i) {
            Behaviour* b = o->Components()[i].get();
            if (b->IsActiveAndEnabled() && (b->*method)(e)) handled = true;
        }
        if (handled) {
            if (handledBy) *handledBy = o;
            return true;
        }
    }
    return false;
}

// PressTarget is whatever Press holds at this moment, so it depends on when the caller sets or
// clears Press.
PointerEvent MakeEvent(Vec2 pos, GameObject* target) {
    PointerEvent e;
    e.ScreenPosition = pos;
    e.WorldPosition = Camera::Main().ScreenToWorld(pos);
    e.Target = target;
    e.PressTarget = g_input.Press.Get();
    return e;
}

// Hover changes between the two callbacks: Input::Hovered() still gives the old object during
// OnPointerExit and already the new one during OnPointerEnter. An old object that has died gets no
// exit.
void UpdateHover(World& w, Vec2 pos) {
    GameObject* now = w.PointerTarget(pos);
    GameObject* before = g_input.Hover.Get();
    if (now == before) return;
    if (before) {
        auto e = MakeEvent(pos, before);
        Bubble(before, e, &Behaviour::OnPointerExit, nullptr);
    }
    g_input.Hover = now ? now->Ref() : ObjectRef{};
    if (now) {
        auto e = MakeEvent(pos, now);
        Bubble(now, e, &Behaviour::OnPointerEnter, nullptr);
    }
}

void HandleMove(World& w, Vec2 pos) {
    Vec2 delta = pos - g_input.Pointer;
    g_input.Pointer = pos;
    UpdateHover(w, pos);
    if (!g_input.Held[0]) return;
    GameObject* pressHit = g_input.PressHit.Get();
    // The distance is measured from the press, not from the last move. A press at (100, 100) moved
    // to (106, 106) has gone about 8.5 pixels and starts a drag; (105, 105) is about 7.1 and does
    // not.
    if (!g_input.Dragging && pressHit && (pos - g_input.PressPosition).Length() >= DragThreshold) {
        g_input.Dragging = true;
        auto e = MakeEvent(pos, pressHit);
        e.Delta = delta;
        GameObject* handler = nullptr;
        if (Bubble(pressHit, e, &Behaviour::OnBeginDrag, &handler)) g_input.DragTarget = handler->Ref();
    }
    // Not an else branch: the move that begins a drag also sends the first OnDrag, with the same
    // delta.
    if (g_input.Dragging)
        if (GameObject* d = g_input.DragTarget.Get()) {
            auto e = MakeEvent(pos, d);
            e.Delta = delta;
            Bubble(d, e, &Behaviour::OnDrag, nullptr);
        }
}

// A repeated down or an up without a press is ignored. The secondary button only updates the held
// state and edges; presses, drags and clicks belong to button 0.
void HandleButton(World& w, int button, bool down) {
    if (button < 0 || button > 1) return;
    Vec2 pos = g_input.Pointer;
    if (down) {
        if (g_input.Held[button]) return;
        g_input.Held[button] = true;
        g_input.WentDown[button] = true;
        if (button != 0) return;
        // Brings the hover up to date first, so an object that slid under a still pointer gets its
        // enter before the press.
        UpdateHover(w, pos);
        GameObject* hit = w.PointerTarget(pos);
        g_input.PressHit = hit ? hit->Ref() : ObjectRef{};
        g_input.PressPosition = pos;
        g_input.Dragging = false;
        g_input.DragTarget = {};
        g_input.Press = {};
        if (hit) {
            auto e = MakeEvent(pos, hit);
            GameObject* handler = nullptr;
            // Falls back to the object hit when nobody handles the press, so the release and the
            // click still have a target to check.
            g_input.Press = Bubble(hit, e, &Behaviour::OnPointerDown, &handler) ? handler->Ref() : hit->Ref();
        }
        return;
    }
    if (!g_input.Held[button]) return;
    g_input.Held[button] = false;
    g_input.WentUp[button] = true;
    if (button != 0) return;
    GameObject* press = g_input.Press.Get();
    GameObject* hit = w.PointerTarget(pos);
    if (press) {
        // Sent to the pressed object wherever the release happens; Target tells what is under the
        // pointer now.
        auto e = MakeEvent(pos, hit);
        Bubble(press, e, &Behaviour::OnPointerUp, nullptr);
    }
    // Once a drag has begun the release is never a click, even if no behaviour took the drag.
    if (g_input.Dragging) {
        if (GameObject* d = g_input.DragTarget.Get()) {
            auto e = MakeEvent(pos, hit);
            Bubble(d, e, &Behaviour::OnEndDrag, nullptr);
        }
    } else if (press && hit && hit->IsChildOf(press)) {
        // If a button handled the press on its label, Press is the button, so a release over its
        // icon still clicks. The click bubbles from the object under the release.
        auto e = MakeEvent(pos, hit);
        Bubble(hit, e, &Behaviour::OnPointerClick, nullptr);
    }
    // Cleared last, so the callbacks above still see PressTarget and Input::Dragging().
    g_input.Press = {};
    g_input.PressHit = {};
    g_input.DragTarget = {};
    g_input.Dragging = false;
}

}  // namespace

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // std::tolower needs a value in the unsigned char range, hence the casts for non-ASCII bytes.
    for (size_t c = 0; c < a.size(); ++c)
        if (std::tolower(static_cast<unsigned char>(a[c])) != std::tolower(static_cast<unsigned char>(b[c])))
            return false;
    return true;
}
}  // namespace

Key KeyFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(KeyNames); ++i)
        if (SameIgnoringCase(KeyNames[i], name)) return static_cast<Key>(i);
    // Common aliases.
    if (SameIgnoringCase(name, "Enter")) return Key::Return;
    if (SameIgnoringCase(name, "Esc")) return Key::Escape;
    // A lone digit is an offset from Alpha0: "7" gives Alpha7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<Key>(int(Key::Alpha0) + name[0] - '0');
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(KeyNames) ? KeyNames[i] : "Unknown";
}

Vec2 Input::PointerScreen() { return g_input.Pointer; }
Vec3 Input::PointerWorld() { return Camera::Main().ScreenToWorld(g_input.Pointer); }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 2 && g_input.Held[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 2 && g_input.WentDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 2 && g_input.WentUp[static_cast<size_t>(b)]; }
// The key indexes the array directly here and in the next two readers, so it must be below
// Key::Count.
bool Input::GetKey(Key k) { return g_input.KeyHeld[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(Key k) { return g_input.KeyDown[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(Key k) { return g_input.KeyUp[static_cast<size_t>(k)]; }
bool Input::AnyKeyDown() { return g_input.AnyDown; }
const std::string& Input::TextTyped() { return g_input.Typed; }
float Input::ScrollDelta() { return g_input.Scroll; }
GameObject* Input::Hovered() { return g_input.Hover.Get(); }
bool Input::Dragging() { return g_input.Dragging; }

namespace {
// The reference is good only until the next push, which may move the queue's storage; callers fill
// it in at once.
QueuedEvent& Push(QueuedEvent::Kind kind) {
    g_input.Queue.emplace_back();
    g_input.Queue.back().K = kind;
    return g_input.Queue.back();
}
}  // namespace

void Input::Reset() { g_input = InputState{}; }

namespace {
// Kept outside InputState, so Input::Reset() does not remove the observer.
std::function<void(const AppliedInput&)> g_observer;

void Tell(const QueuedEvent& e) {
    if (!g_observer) return;
    AppliedInput a;
    switch (e.K) {
        case QueuedEvent::Kind::Move: a.K = AppliedInput::Kind::Move; break;
        case QueuedEvent::Kind::Button: a.K = AppliedInput::Kind::Button; break;
        case QueuedEvent::Kind::Key: a.K = AppliedInput::Kind::Key; break;
        case QueuedEvent::Kind::Scroll: a.K = AppliedInput::Kind::Scroll; break;
        case QueuedEvent::Kind::Text: return;
    }
    // Every kind carries the current pointer place, but QueueApplied reads it back for moves only;
    // buttons and scrolls act wherever the last move left the pointer.
    a.World = Camera::Main().ScreenToWorld(g_input.Pointer);
    a.Button = e.Button;
    a.Down = e.Down;
    a.KeyCode = e.KeyCode;
    a.Amount = e.Amount;
    g_observer(a);
}
}  // namespace

void Input::SetObserver(std::function<void(const AppliedInput&)> observer) { g_observer = std::move(observer); }

void Input::QueueApplied(const AppliedInput& a) {
    switch (a.K) {
        case AppliedInput::Kind::Move: QueuePointerMove(Camera::Main().WorldToScreen(a.World)); break;
        case AppliedInput::Kind::Button: QueuePointerButton(a.Button, a.Down); break;
        case AppliedInput::Kind::Key: QueueKey(a.KeyCode, a.Down); break;
        case AppliedInput::Kind::Scroll: QueueScroll(a.Amount); break;
    }
}

void Input::QueuePointerMove(Vec2 screen) { Push(QueuedEvent::Kind::Move).Position = screen; }
void Input::QueuePointerButton(int button, bool down) {
    QueuedEvent& e = Push(QueuedEvent::Kind::Button);
    e.Button = button;
    e.Down = down;
}
void Input::QueueKey(Key key, bool down) {
    QueuedEvent& e = Push(QueuedEvent::Kind::Key);
    e.KeyCode = key;
    e.Down = down;
}
void Input::QueueText(std::string_view utf8) {
    QueuedEvent& e = Push(QueuedEvent::Kind::Text);
    e.Text = std::string(utf8);
}
void Input::QueueScroll(float amount) {
    QueuedEvent& e = Push(QueuedEvent::Kind::Scroll);
    e.Amount = amount;
}

void World::ProcessInput() {
    auto& s = g_input;
    s.WentDown = {};
    s.WentUp = {};
    s.KeyDown = {};
    s.KeyUp = {};
    s.AnyDown = false;
    s.Typed.clear();
    s.Scroll = 0;
    // Taken out before the loop so that events queued by callbacks land in s.Queue and wait for
    // the next pass, instead of growing the list being walked.
    auto queue = std::move(s.Queue);
    s.Queue.clear();
    for (auto& e : queue) {
        // Told after it applies, so a move tells the pointer's new place.
        struct TellAfter {
            const QueuedEvent& E;
            ~TellAfter() { Tell(E); }
        } tell{e};
        switch (e.K) {
            case QueuedEvent::Kind::Move: HandleMove(*this, e.Position); break;
            case QueuedEvent::Kind::Button: HandleButton(*this, e.Button, e.Down); break;
            case QueuedEvent::Kind::Key: {
                auto i = static_cast<size_t>(e.KeyCode);
                // Repeated downs of a held key give no new edge. A press and release in the same
                // pass set both KeyDown and KeyUp and leave KeyHeld false.
                if (e.Down && !s.KeyHeld[i]) {
                    s.KeyDown[i] = true;
                    s.AnyDown = true;
                }
                if (!e.Down && s.KeyHeld[i]) s.KeyUp[i] = true;
                s.KeyHeld[i] = e.Down;
                break;
            }
            case QueuedEvent::Kind::Text: s.Typed += e.Text; break;
            case QueuedEvent::Kind::Scroll: {
                // Amounts add up for ScrollDelta() while each callback gets its own: events of 1
                // and 2 read as 3 in total.
                s.Scroll += e.Amount;
                if (GameObject* h = PointerTarget(s.Pointer)) {
                    auto pe = MakeEvent(s.Pointer, h);
                    pe.Scroll = e.Amount;
                    Bubble(h, pe, &Behaviour::OnScroll, nullptr);
                }
                break;
            }
        }
    }
    // Objects move under a still pointer (tweens carry them): keep the hover honest.
    if (queue.empty() && Tween::ActiveCount() > 0) UpdateHover(*this, s.Pointer);
    // Reuse the buffer so a steady stream of events does not allocate.
    queue.clear();
    // Swapped only when callbacks queued nothing, since otherwise their events would be lost with
    // the local buffer.
    if (s.Queue.empty()) std::swap(s.Queue, queue);
}

}  // namespace lh
