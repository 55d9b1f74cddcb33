/*
 * Runs keyboard focus, animated looks and value changes for buttons, toggles and sliders. Enabled
 * selectables sit in one shared list, next to a single focus pointer and an optional scope. Each
 * frame Selectable::Update refreshes the looks, then spends the keys in order: Tab, arrows,
 * submit, and what is left goes to OnFocusedKeys. Toggle and Slider extend the base Start, and
 * Toggle its Update, so they must call the base version or lose looks and focus handling. Toggles
 * and their group hold raw pointers to each other, which both destructors cut.
 */
#include "engine/ui/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/input.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// Kept in the order of enabling; the front entry is the one that listens for keys while nothing
// has the focus.
std::vector<Selectable*> g_selectables;
Selectable* g_focused = nullptr;
Selectable::Scope g_scope;

// A static local is built on first use, so the hook can be set before this file's globals are
// initialised.
std::function<void(Button&)>& ClickHook() {
    static std::function<void(Button&)> hook;
    return hook;
}

// Exponential approach that covers 99% of the way in `duration`.
float Approach(float duration) {
    // A zero duration would divide by zero, so it means a full jump. With a duration of 0.1 s, a
    // 0.016 s frame gives 1 - exp(-0.736), about 52% of the distance still to go.
    if (duration <= 0) return 1;
    return 1 - std::exp(-4.6f * Time::UnscaledDeltaTime() / duration);
}

// A hit on a child, such as a button's label, counts as a hit on the widget; null on either side
// gives false.
bool Within(const GameObject* o, const GameObject* root) { return o && root && (o == root || o->IsChildOf(root)); }

}  // namespace

// ---- Selectable ----

bool Selectable::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && Ui::GroupInteractable(Object());
}

bool Selectable::IsHovered() const { return Within(Input::Hovered(), Object()); }

// The order of the tests is the priority of the looks: a widget both hovered and focused shows
// Highlighted, and a disabled one shows Disabled even while pressed.
SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (IsHovered()) return SelectionState::Highlighted;
    if (IsSelected()) return SelectionState::Selected;
    return SelectionState::Normal;
}

Selectable* Selectable::Focused() { return g_focused; }

void Selectable::Select() {
    if (g_focused == this) return;
    if (!IsActiveAndEnabled()) return;
    Selectable* old = g_focused;
    // The focus moves before the callbacks run, so OnDeselect already sees the new owner. If that
    // callback moves the focus again, the check below keeps this widget from getting an OnSelect
    // for a focus it no longer has.
    g_focused = this;
    _focusFrame = Time::FrameCount();
    if (old) old->OnDeselect();
    if (g_focused == this) OnSelect();
}

void Selectable::ClearFocus() {
    Selectable* old = g_focused;
    g_focused = nullptr;
    if (old) old->OnDeselect();
}

const std::vector<Selectable*>& Selectable::All() { return g_selectables; }

// Builds a fresh list on each call, since scope, position and interactability can change between
// frames. Each rectangle is measured once, before the sort.
std::vector<Selectable*> Selectable::NavigationOrder() {
    std::vector<std::pair<Rect, Selectable*>> items;
    for (Selectable* s : g_selectables)
        if (s->Navigable && s->IsInteractable() && (!g_scope || g_scope(*s)))
            items.push_back({Ui::ScreenRectOf(s->Object()), s});
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        // Rows within a few pixels of each other read as one row.
        if (std::fabs(a.first.y - b.first.y) > 4) return a.first.y < b.first.y;
        return a.first.x < b.first.x;
    });
    std::vector<Selectable*> out;
    for (auto& it : items) out.push_back(it.second);
    return out;
}

void Selectable::SetNavigationScope(Scope scope) { g_scope = std::move(scope); }

Selectable* Selectable::Neighbour(const Selectable* from, int dx, int dy) {
    auto order = NavigationOrder();
    if (order.empty()) return nullptr;
    // A start that is null, disabled or out of scope has no place in the order, so the search
    // begins at the first widget.
    if (!from || std::find(order.begin(), order.end(), from) == order.end()) return order.front();
    Rect a = Ui::ScreenRectOf(from->Object());
    Vec2 ca{a.x + a.w / 2, a.y + a.h / 2};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : order) {
        if (s == from) continue;
        Rect b = Ui::ScreenRectOf(s->Object());
        Vec2 d{b.x + b.w / 2 - ca.x, b.y + b.h / 2 - ca.y};
        // With (dx, dy) a unit step along one axis, this is the distance in the pressed direction
        // and the cross product below is the sideways offset. Widgets level with the start or
        // behind it are skipped.
        float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
        if (along <= 1) continue;
        float across = std::fabs(d.x * static_cast<float>(dy) - d.y * static_cast<float>(dx));
        // Straight ahead wins over a nearer widget off to the side.
        float score = along + 2 * across;
        // The lowest score wins: a widget 100 ahead scores 100, while one 40 ahead and 40 aside
        // scores 40 + 2 * 40 = 120 and loses.
        if (!best || score < bestScore) best = s, bestScore = score;
    }
    return best;
}

void Selectable::OnEnable() {
    if (std::find(g_selectables.begin(), g_selectables.end(), this) == g_selectables.end())
        g_selectables.push_back(this);
}

void Selectable::OnDisable() {
    std::erase(g_selectables, this);
    _pressed = false;
    // Going down with its object (or the whole world), it tells no one: listeners may be gone.
    if (g_focused == this) {
        if (Object()->IsDestroying())
            g_focused = nullptr;
        else
            ClearFocus();
    }
}

// Drops the focus without OnDeselect: in a base destructor the derived part is already gone, so
// its override could not run.
Selectable::~Selectable() {
    std::erase(g_selectables, this);
    if (g_focused == this) g_focused = nullptr;
}

bool Selectable::TabNavigation = true;

void Selectable::Start() { ApplyLooks(true); }

void Selectable::ApplyLooks(bool instant) {
    if (!TargetGraphic) TargetGraphic = Object()->GetComponent<Graphic>();
    Color want = Colors.Normal;
    float scale = 1;
    switch (State()) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: want = Colors.Highlighted, scale = HoverScale; break;
        case SelectionState::Pressed: want = Colors.Pressed, scale = PressScale; break;
        case SelectionState::Selected: want = Colors.Selected, scale = HoverScale; break;
        case SelectionState::Disabled: want = Colors.Disabled; break;
    }
    float k = instant ? 1 : Approach(Colors.FadeDuration);
    if (Graphic* g = TargetGraphic.Get()) g->StateTint = Color::Lerp(g->StateTint, want, k);
    bool moving = false;
    if (Graphic* g = TargetGraphic.Get()) moving = !(g->StateTint == want);
    if (auto* rt = Object()->GetComponent<RectTransform>()) {
        rt->EffectScale = Lerp(rt->EffectScale, scale, k);
        // The approach shrinks the gap without closing it, so the last bit is snapped; otherwise
        // the exact comparison below could keep the loop awake long after the motion stops being
        // visible.
        if (std::fabs(rt->EffectScale - scale) < 1e-4f) rt->EffectScale = scale;
        moving = moving || rt->EffectScale != scale;
    }
    // The glide runs by hand, not as a tween: keep the window's loop from sleeping through it.
    if (moving) World::KeepAwake();
}

void Selectable::Update() {
    if (_flash > 0) _flash -= Time::UnscaledDeltaTime();
    // Ends the press as soon as the button is up, even if OnPointerUp went to another object.
    if (!Input::GetMouseButton(0)) _pressed = false;
    ApplyLooks(false);

    bool focusedHere = g_focused == this;
    // With nothing focused, the first selectable listens for Tab on everyone's behalf.
    bool nobodyFocused = !g_focused && !g_selectables.empty() && g_selectables.front() == this;
    if (!focusedHere && !nobodyFocused) return;
    // Widgets update one after another in a frame, so without this one Tab press could be handled
    // again by the widget that has just received the focus.
    if (_focusFrame == Time::FrameCount()) return;  // focus arrived this frame: its keys are spent

    if (focusedHere && Input::GetMouseButtonDown(0) && !Within(Input::Hovered(), Object())) {
        ClearFocus();
        return;
    }
    if (TabNavigation && Input::GetKeyDown(Key::Tab)) {
        auto order = NavigationOrder();
        if (order.empty()) return;
        bool back = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
        auto it = std::find(order.begin(), order.end(), g_focused);
        long n = static_cast<long>(order.size());
        // A focus missing from the order starts at the first widget, or at the last when going
        // back. Adding n - 1 steps back without a negative remainder: of three widgets, index 0
        // goes to (0 + 2) % 3 = 2, and forward from 2 wraps to 0.
        long i = it == order.end() ? (back ? n - 1 : 0) : (it - order.begin() + (back ? n - 1 : 1)) % n;
        order[static_cast<size_t>(i)]->Select();
        return;
    }
    const struct {
        Key key;
        int dx, dy;
    } arrows[] = {{Key::UpArrow, 0, -1}, {Key::DownArrow, 0, 1}, {Key::LeftArrow, -1, 0}, {Key::RightArrow, 1, 0}};
    for (const auto& a : arrows) {
        if (!Input::GetKeyDown(a.key)) continue;
        // Leaves the loop instead of returning, so the key still reaches OnFocusedKeys below.
        if (focusedHere && a.dx != 0 && UsesHorizontalArrows()) break;
        // A focus the scope no longer reaches (a pop-up opened over it) starts again inside it.
        Selectable* from = focusedHere && (!g_scope || g_scope(*this)) ? this : nullptr;
        if (Selectable* next = Neighbour(from, a.dx, a.dy)) next->Select();
        return;
    }
    // Behind a pop-up the focused widget keeps its looks but takes no keys.
    if (!focusedHere || !IsInteractable() || (g_scope && !g_scope(*this))) return;
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter) ||
        (SubmitsOnSpace() && Input::GetKeyDown(Key::Space))) {
        Flash();
        OnSubmit();
        return;
    }
    OnFocusedKeys();
}

bool Selectable::OnPointerDown(PointerEvent&) {
    if (IsInteractable()) _pressed = true;
    return true;
}

bool Selectable::OnPointerUp(PointerEvent&) {
    _pressed = false;
    return true;
}

// ---- Button ----

bool Button::Press() {
    // A refused click runs neither the listeners nor the hook; the result tells the caller which
    // it was.
    if (!IsInteractable()) return false;
    OnClick.Invoke();
    if (ClickHook()) ClickHook()(*this);
    return true;
}

bool Button::OnPointerClick(PointerEvent&) {
    Press();
    return true;
}

void Button::OnSubmit() { Press(); }

void Button::SetClickHook(std::function<void(Button&)> hook) { ClickHook() = std::move(hook); }

// ---- Toggle ----

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// Switching on from A to B tells A's listeners false first, then B's true, and by then B already
// reads as on. With notify false the toggles switched off by the group stay silent too.
void Toggle::Set(bool on, bool notify) {
    if (on == _isOn) return;
    if (!on && _group && !_group->AllowSwitchOff) return;  // the group needs one on
    _isOn = on;
    if (on && _group) _group->NotifyOn(this, notify);
    if (notify) OnValueChanged.Invoke(on);
}

// Leaves the old group before joining the new one; null only leaves. A toggle that joins while on
// wins, and the others in the group go off with notice.
void Toggle::SetGroup(ToggleGroup* group) {
    if (_group == group) return;
    if (_group) std::erase(_group->_toggles, this);
    _group = group;
    if (!group) return;
    group->_toggles.push_back(this);
    if (_isOn) group->NotifyOn(this, true);
}

bool Toggle::OnPointerClick(PointerEvent&) {
    if (IsInteractable()) SetIsOn(!_isOn);
    return true;
}

// Needs no check of its own, because Selectable::Update calls it only on an interactable widget.
void Toggle::OnSubmit() { SetIsOn(!_isOn); }

void Toggle::Start() {
    Selectable::Start();
    // Sets the alpha outright so that a toggle does not fade in or out when it first appears.
    if (Graphic* g = Checkmark.Get()) g->StateTint.a = _isOn ? 1.0f : 0.0f;
}

void Toggle::Update() {
    Selectable::Update();
    if (Graphic* g = Checkmark.Get()) {
        float want = _isOn ? 1.0f : 0.0f;
        g->StateTint.a = Lerp(g->StateTint.a, want, Approach(Colors.FadeDuration));
        if (std::fabs(g->StateTint.a - want) < 1e-3f) g->StateTint.a = want;
        if (g->StateTint.a != want) World::KeepAwake();
    }
}

Toggle::~Toggle() {
    if (_group) std::erase(_group->_toggles, this);
}

// ---- ToggleGroup ----

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

// If several are on, the one that joined the group first is returned.
Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : _toggles)
        if (t->_isOn) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = AllowSwitchOff;
    // Toggle::Set refuses to switch off a grouped toggle while this is false, so the rule is
    // lifted for the loop and then restored. Listeners called meanwhile see it as true.
    AllowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(_toggles)) t->Set(false, notify);
    AllowSwitchOff = allow;
}

void ToggleGroup::EnsureValidState() {
    if (_toggles.empty()) return;
    Toggle* on = ActiveToggle();
    if (!on && !AllowSwitchOff) {
        _toggles.front()->Set(true, true);
        return;
    }
    // Several toggles may have been on before the group started; the first in joining order stays
    // on and the rest go off.
    if (on) NotifyOn(on, true);
}

void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
    // Walks a copy, because a listener may change the group's list. The flag is written directly,
    // since Toggle::Set would refuse to switch off without AllowSwitchOff.
    for (Toggle* t : std::vector<Toggle*>(_toggles))
        if (t != on && t->_isOn) {
            t->_isOn = false;
            if (notify) t->OnValueChanged.Invoke(false);
        }
}

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : _toggles) t->_group = nullptr;
}

// ---- Slider ----

float Slider::Constrain(float v) const {
    // MinValue may be the larger end, and std::clamp requires its bounds in order.
    float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
    v = std::clamp(v, lo, hi);
    if (WholeNumbers) v = std::round(v);
    // Rounding can step outside the range: with 0 to 2.5, the value 2.5 rounds to 3 and comes back
    // to 2.5. An end that is not whole can therefore still be the value.
    return std::clamp(v, lo, hi);
}

void Slider::Set(float value, bool notify) {
    // NaN would pass through the clamp, and as it differs from itself it would count as a change
    // each time.
    if (!std::isfinite(value)) {
        Debug::LogError("Slider '" + Object()->Name + "': value is not a number; kept " + std::to_string(_value));
        return;
    }
    float v = Constrain(value);
    bool changed = v != _value;
    _value = v;
    // Redrawn even when the value is unchanged, since a new range moves the same value to another
    // place on the track.
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 2.5 gives
    // -7.5 / -10 = 0.75.
    if (MaxValue == MinValue) return 0;
    return Clamp01((_value - MinValue) / (MaxValue - MinValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(MinValue, MaxValue, Clamp01(t))); }

void Slider::SetRange(float minValue, float maxValue) {
    if (!std::isfinite(minValue) || !std::isfinite(maxValue)) {
        Debug::LogError("Slider '" + Object()->Name + "': range is not a number; kept the old one");
        return;
    }
    MinValue = minValue;
    MaxValue = maxValue;
    // Fits the value to the new range and notifies if it had to move: a value of 8 under a range
    // of 0 to 5 becomes 5.
    SetValue(_value);
}

void Slider::Start() {
    Selectable::Start();
    // Fits the starting value without notifying listeners.
    _value = Constrain(_value);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool horizontal = Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft;
    bool reversed = Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
    if (RectTransform* f = FillRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Picks the one edge that moves while the other stays at its end. At t = 0.25, LeftToRight
        // spans 0 to 0.25 and RightToLeft spans 0.75 to 1.
        float& a = horizontal ? (reversed ? lo.x : hi.x) : (reversed ? lo.y : hi.y);
        a = reversed ? 1 - t : t;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = HandleRect.Get()) {
        float p = reversed ? 1 - t : t;
        if (horizontal)
            h->SetAnchors({p, 0}, {p, 1});
        else
            h->SetAnchors({0, p}, {1, p});
    }
}

void Slider::SetFromScreen(Vec2 screen) {
    // The track is the fill's parent when there is one (the fill area), else the slider itself.
    const GameObject* track = Object();
    if (RectTransform* f = FillRect.Get())
        if (f->Object()->Parent()) track = f->Object()->Parent();
    Canvas* c = Ui::CanvasOf(track);
    Rect r{};
    if (!c || !Ui::CanvasRectOf(track, r)) return;
    Vec2 p = c->ScreenToCanvas(screen);
    bool horizontal = Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft;
    // A track at x = 100 and 200 wide, with the pointer at 150, gives 0.25, which RightToLeft
    // turns into 0.75. Positions past the ends are clamped by SetNormalizedValue.
    float t = horizontal ? (r.w > 0 ? (p.x - r.x) / r.w : 0) : (r.h > 0 ? (p.y - r.y) / r.h : 0);
    if (Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

bool Slider::OnPointerDown(PointerEvent& e) {
    // The base call sets the pressed look; the value then jumps to the pointer at once, without
    // waiting for a drag.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromScreen(e.ScreenPosition);
    return true;
}

bool Slider::OnBeginDrag(PointerEvent& e) {
    if (IsInteractable()) SetFromScreen(e.ScreenPosition);
    return true;
}

bool Slider::OnDrag(PointerEvent& e) {
    if (IsInteractable()) SetFromScreen(e.ScreenPosition);
    return true;
}

void Slider::OnFocusedKeys() {
    // A tenth of the range per press, so 0 to 5 moves by 0.5. On a horizontal slider the arrows
    // get here because UsesHorizontalArrows stops the base class from moving the focus with them.
    float step = WholeNumbers ? 1 : (MaxValue - MinValue) * 0.1f;
    bool horizontal = Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft;
    Key up = horizontal ? Key::RightArrow : Key::UpArrow;
    Key down = horizontal ? Key::LeftArrow : Key::DownArrow;
    if (Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom) std::swap(up, down);
    if (Input::GetKeyDown(up)) SetValue(_value + step);
    if (Input::GetKeyDown(down)) SetValue(_value - step);
}

}  // namespace lh
