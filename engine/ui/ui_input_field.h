#pragma once
// A single-line text field: typing, a blinking caret, selection by Shift+arrows and by dragging,
// Backspace/Delete/Home/End/arrows, Ctrl+A, and cut, copy and paste through the OS clipboard.
// A click focuses it; Return, a click elsewhere or Tab ends the edit (OnEndEdit), Escape ends it
// and puts back the text it had when focused. Text is UTF-8; the limit counts characters.
#include <string>

#include "engine/ui/ui_widgets.h"

namespace lh {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable {
public:
    // A field that grows under the pointer would move the text being selected.
    InputField() { HoverScale = PressScale = 1; }
    Handle<TextLabel> TextComponent;  // shows the text, the caret and the selection
    Handle<TextLabel> Placeholder;    // shown while the text is empty
    int CharacterLimit = 0;           // 0: no limit
    InputContentType ContentType = InputContentType::Standard;
    float CaretBlinkRate = 0.85f;  // blinks per second
    UiEvent<const std::string&> OnValueChanged;
    UiEvent<const std::string&> OnEndEdit;

    const std::string& Text() const { return _text; }
    // Assigned text obeys the content type and the limit like typed text.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    bool IsFocused() const { return IsSelected(); }
    void ActivateInputField() { Select(); }
    void DeactivateInputField();

    // Byte offsets into Text(); the selection runs between the anchor and the caret.
    int CaretPosition() const { return _caret; }
    int SelectionAnchor() const { return _anchor; }
    void SetCaret(int position, bool extendSelection = false);
    void SelectAll();
    std::string SelectedText() const;
    bool CaretVisible() const;

    // Typing and pasting go through here: replaces the selection, filtered and limited.
    void Insert(const std::string& text);

    void Update() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnBeginDrag(PointerEvent& e) override;
    bool OnDrag(PointerEvent& e) override;
    bool OnEndDrag(PointerEvent&) override { return true; }

protected:
    void OnSubmit() override { DeactivateInputField(); }
    void OnFocusedKeys() override;
    void OnSelect() override;
    void OnDeselect() override;
    bool SubmitsOnSpace() const override { return false; }
    bool UsesHorizontalArrows() const override { return true; }

private:
    bool DeleteSelection();
    void Changed(bool notify);
    int IndexAtScreen(Vec2 screen) const;
    void RefreshLabels();
    std::string _text;
    std::string _original;
    int _caret = 0;
    int _anchor = 0;
    double _blinkStart = 0;
    bool _caretShown = false;  // as last drawn
    bool _wasFocused = false;
};

}  // namespace lh
