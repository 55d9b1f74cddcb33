#pragma once
// Widgets: the shared selectable behaviour (hover, press, disabled and keyboard-focus looks,
// Tab navigation), buttons, toggles and toggle groups, sliders.
//
// Looks animate briefly: the target graphic's StateTint glides to the state's colour and the
// rectangle's EffectScale to HoverScale or PressScale, in unscaled time (menus work while the
// game is paused). Keyboard focus is taken by Tab (Shift+Tab goes back), the arrow keys (to the
// nearest widget that way) or Select(); Return, keypad Enter and Space then press the focused
// widget. A pointer press elsewhere drops the focus. A navigation scope (a modal pop-up) limits
// which widgets the keys reach.
#include <functional>
#include <vector>

#include "engine/ui/ui.h"

namespace lh {

struct ColorBlock {
    Color Normal{1, 1, 1, 1};
    Color Highlighted{0.92f, 0.92f, 0.92f, 1};
    Color Pressed{0.75f, 0.75f, 0.75f, 1};
    Color Selected{0.92f, 0.92f, 0.92f, 1};
    Color Disabled{0.75f, 0.75f, 0.75f, 0.5f};
    float FadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Behaviour {
public:
    bool Interactable = true;
    Handle<Graphic> TargetGraphic;  // default: the first graphic on the object
    ColorBlock Colors;
    float HoverScale = 1.03f;
    float PressScale = 0.96f;
    bool Navigable = true;  // Tab reaches it

    // Own flag, active and enabled, and no enclosing fading group that forbids it.
    bool IsInteractable() const;
    bool IsHovered() const;
    bool IsPressed() const { return _pressed || _flash > 0; }
    SelectionState State() const;

    void Select();
    bool IsSelected() const { return Focused() == this; }
    static Selectable* Focused();
    static void ClearFocus();
    static const std::vector<Selectable*>& All();
    // Whether Tab moves the focus; a screen with keyboard play of its own turns it off while it
    // moves the focus itself.
    static bool TabNavigation;
    // Tab order: interactable, navigable selectables in scope by screen position, top rows first.
    static std::vector<Selectable*> NavigationOrder();
    // Which selectables the keys may reach; empty: all of them.
    using Scope = std::function<bool(const Selectable&)>;
    static void SetNavigationScope(Scope scope);
    // The nearest navigable selectable from `from` in the direction (dx, dy) of the screen
    // (y down); from null: the first of the navigation order.
    static Selectable* Neighbour(const Selectable* from, int dx, int dy);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    ~Selectable() override;

protected:
    // Return / Enter / Space while focused.
    virtual void OnSubmit() {}
    // Other keys while focused (arrows on a slider, typing in a field).
    virtual void OnFocusedKeys() {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Whether Tab and the submit keys are this widget's to handle (a text field keeps Space).
    virtual bool SubmitsOnSpace() const { return true; }
    // Left and right arrows are the widget's own (a slider's value, a field's caret), not moves.
    virtual bool UsesHorizontalArrows() const { return false; }
    // The brief pressed look of a keyboard press.
    void Flash() { _flash = 0.12f; }
    void ApplyLooks(bool instant);
    bool _pressed = false;

private:
    float _flash = 0;
    long _focusFrame = -1;
};

class Button : public Selectable {
public:
    UiEvent<> OnClick;

    // Clicks the button as the pointer would: only when it is active and interactable.
    bool Press();
    bool OnPointerClick(PointerEvent& e) override;
    // Called for every button click in the game (a click sound, the tutorial's watch).
    static void SetClickHook(std::function<void(Button&)> hook);

protected:
    void OnSubmit() override;
};

class ToggleGroup;

class Toggle : public Selectable {
public:
    UiEvent<bool> OnValueChanged;
    Handle<Graphic> Checkmark;  // shown while on (it fades)

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return _group; }

    bool OnPointerClick(PointerEvent& e) override;
    void Start() override;
    void Update() override;
    ~Toggle() override;

protected:
    void OnSubmit() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool _isOn = false;
    ToggleGroup* _group = nullptr;
};

// At most one toggle of the group is on; unless AllowSwitchOff, exactly one once any is.
class ToggleGroup : public Behaviour {
public:
    bool AllowSwitchOff = false;

    const std::vector<Toggle*>& Toggles() const { return _toggles; }
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // Without AllowSwitchOff: turns the first toggle on when none is, keeps only one on.
    void EnsureValidState();
    void Start() override { EnsureValidState(); }
    ~ToggleGroup() override;

private:
    friend class Toggle;
    void NotifyOn(Toggle* on, bool notify);
    std::vector<Toggle*> _toggles;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float MinValue = 0;
    float MaxValue = 1;
    bool WholeNumbers = false;
    SliderDirection Direction = SliderDirection::LeftToRight;
    Handle<RectTransform> FillRect;    // stretched from the start to the value
    Handle<RectTransform> HandleRect;  // placed at the value
    UiEvent<float> OnValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    void SetRange(float minValue, float maxValue);

    void Start() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnBeginDrag(PointerEvent& e) override;
    bool OnDrag(PointerEvent& e) override;
    bool OnEndDrag(PointerEvent&) override { return true; }

protected:
    void OnFocusedKeys() override;
    bool UsesHorizontalArrows() const override {
        return Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft;
    }

private:
    void Set(float value, bool notify);
    float Constrain(float value) const;
    void SetFromScreen(Vec2 screen);
    void UpdateVisuals();
    float _value = 0;
};

}  // namespace lh
