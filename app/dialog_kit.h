#pragma once
// What every dialog repeats, in one place: the frame (shade, panel, title ribbon, close corner),
// buttons bound to a behaviour's methods, and the named text styles of the dialogs.
#include <functional>
#include <string>
#include <type_traits>

#include "app/dialogs.h"
#include "engine/base/assert.h"
#include "engine/ui/ui_build.h"

namespace lh {

// A listener that calls target's method while target lives and does nothing once it is gone.
// The event's arguments (a slider's value, a toggle's state) go to the method.
template <class T, class B, class... Args>
std::function<void(Args...)> Bind(T* target, void (B::*method)(Args...)) {
    static_assert(std::is_base_of_v<B, T>, "the method must be the target's");
    LH_ASSERT(target, "a listener needs a behaviour to call");
    Handle<T> handle(target);
    return [handle, method](Args... args) {
        if (T* t = handle.Get()) (t->*method)(args...);
    };
}

// The same for a one-per-scene controller, looked up in its static slot each time the event fires.
template <class T, class B, class... Args>
std::function<void(Args...)> BindCurrent(T* const* slot, void (B::*method)(Args...)) {
    static_assert(std::is_base_of_v<B, T>, "the method must be the controller's");
    LH_ASSERT(slot, "a listener needs the controller's slot");
    return [slot, method](Args... args) {
        if (T* t = *slot) (t->*method)(args...);
    };
}

// The dialogs' text styles.
namespace DialogText {
inline constexpr Color Ink = Color::Hex(0x3a2418ff);
// The title on the ribbon.
inline constexpr LabelStyle Title{.FontSize = 46, .Outline = true, .ShrinkTo = 18};
// Dark text on the panel. Texts shrink to fit their box, as the longer languages need.
inline constexpr LabelStyle Body{.FontSize = 36, .Color = Ink, .ShrinkTo = 20};
// The name beside a control, ending at it.
inline constexpr LabelStyle Caption{.FontSize = 38, .Color = Ink, .Alignment = TextAlign::Right, .ShrinkTo = 24};
inline constexpr LabelStyle ButtonLabel{.FontSize = 40, .Outline = true, .ShrinkTo = 22};
// A figure beside its caption, starting at it.
inline constexpr LabelStyle Value{.FontSize = 40, .Color = Ink, .Alignment = TextAlign::Left, .ShrinkTo = 20};
// The line on an objective ribbon.
inline constexpr LabelStyle Ribbon{.FontSize = 30, .Outline = true, .ShrinkTo = 16};
}  // namespace DialogText

struct DialogFrame {
    Dialog* dialog = nullptr;
    GameObject* panel = nullptr;
    TextLabel* title = nullptr;
};

// Builds a hidden-until-shown dialog under parent. titleTerm is a localisation term. The close
// corner is the dialog's escape button and closes it.
DialogFrame BuildDialogFrame(GameObject* parent, const std::string& name, const std::string& titleTerm,
                             Vec2 panelSize);
// What the close corner (and so the back key) does, instead of just closing the dialog.
void SetCloseAction(const DialogFrame& frame, std::function<void()> action);
// A labelled button of the usual size on a dialog panel; labelTerm is a localisation term.
// onClick, when given, is its listener.
Button* AddDialogButton(GameObject* panel, const std::string& name, const std::string& labelTerm, Vec2 position,
                        const std::string& sprite = "button_green", std::function<void()> onClick = {});
// A text on a dialog panel; term is a localisation term.
TextLabel* AddDialogText(GameObject* panel, const std::string& name, const std::string& term, Vec2 position,
                         Vec2 size, const LabelStyle& style = DialogText::Body);

}  // namespace lh
