/*
 * Edits one line of UTF-8 text in _text, where _caret and _anchor are byte offsets and the bytes
 * between them are the selection. Typed, pasted and assigned text goes through Insert, which
 * filters it and applies the limit, while deletions edit _text directly. Changed then restarts the
 * blink, refreshes the labels and raises OnValueChanged. Both offsets must stay on character
 * boundaries, which is why caret steps use Prev and Next and SetCaret rounds down.
 */
#include "engine/ui/ui_input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/input.h"
#include "engine/base/os.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// In UTF-8 every byte after a character's first has the form 10xxxxxx.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Steps back to the start of the previous character: in "aé", which is 3 bytes long, 3 gives 1 and
// 1 gives 0.
int Prev(const std::string& s, int i) {
    if (i <= 0) return 0;
    --i;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(s[static_cast<size_t>(i)]))) --i;
    return i;
}

// At the end it keeps returning the size, so a loop over it needs its own stop.
int Next(const std::string& s, int i) {
    int n = static_cast<int>(s.size());
    if (i >= n) return n;
    ++i;
    while (i < n && IsContinuation(static_cast<unsigned char>(s[static_cast<size_t>(i)]))) ++i;
    return i;
}

int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

bool Ctrl() { return Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl); }
bool Shift() { return Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift); }

}  // namespace

void InputField::SetText(const std::string& text) {
    std::string before = _text;
    SetTextWithoutNotify(text);
    // The comparison uses the filtered text: assigning "12a" to a DecimalNumber field that holds
    // "12" raises nothing.
    if (_text != before) OnValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    _text.clear();
    _caret = _anchor = 0;
    std::string kept;
    std::swap(kept, _original);
    // Insert filters and limits; keep it from notifying.
    auto listeners = std::move(OnValueChanged);
    OnValueChanged = {};
    Insert(text);
    OnValueChanged = std::move(listeners);
    _original = kept;
    // Insert refreshes the labels only after a change, so this call covers an empty or wholly
    // refused text.
    RefreshLabels();
}

void InputField::DeactivateInputField() {
    if (IsSelected()) ClearFocus();
}

void InputField::SetCaret(int position, bool extend) {
    position = std::clamp(position, 0, static_cast<int>(_text.size()));
    // An offset inside a character moves back to its first byte; in "é" 1 becomes 0.
    while (position > 0 && position < static_cast<int>(_text.size()) &&
           IsContinuation(static_cast<unsigned char>(_text[static_cast<size_t>(position)])))
        --position;
    _caret = position;
    // Leaving the anchor behind is what makes or extends a selection.
    if (!extend) _anchor = position;
    _blinkStart = Time::UnscaledTime();
}

void InputField::SelectAll() {
    _anchor = 0;
    _caret = static_cast<int>(_text.size());
    _blinkStart = Time::UnscaledTime();
}

std::string InputField::SelectedText() const {
    int a = std::min(_anchor, _caret), b = std::max(_anchor, _caret);
    return _text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

bool InputField::CaretVisible() const {
    if (!IsFocused()) return false;
    if (CaretBlinkRate <= 0) return true;
    double period = 1.0 / CaretBlinkRate;
    // The caret shows in the first half of each period, counted from _blinkStart. At a rate of 2
    // that is 0.25 s on and 0.25 s off, and resetting _blinkStart shows it at once.
    return std::fmod(Time::UnscaledTime() - _blinkStart, period) < period / 2;
}

// Returns whether anything was removed. It neither refreshes nor notifies, so the caller must go
// on to Changed.
bool InputField::DeleteSelection() {
    if (_anchor == _caret) return false;
    int a = std::min(_anchor, _caret), b = std::max(_anchor, _caret);
    _text.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    _caret = _anchor = a;
    return true;
}

void InputField::Insert(const std::string& text) {
    // The selection goes first, so it counts as a change even if every new character is then
    // refused, and its room is free again under the limit.
    bool changed = DeleteSelection();
    size_t i = 0;
    while (i < text.size()) {
        size_t len = 1;
        while (i + len < text.size() && IsContinuation(static_cast<unsigned char>(text[i + len]))) ++len;
        std::string cp = text.substr(i, len);
        i += len;
        unsigned char c = static_cast<unsigned char>(cp[0]);
        if (len == 1 && (c < 0x20 || c == 0x7F)) continue;  // one line: no breaks, tabs or controls
        // Numbers take digits, one leading minus and, for DecimalNumber, one point. Typed into an
        // empty field, "1,5" becomes "1.5", and "12-3" becomes "123" because the minus arrives
        // with the caret at 2.
        if (ContentType != InputContentType::Standard) {
            bool digit = len == 1 && c >= '0' && c <= '9';
            bool minus = len == 1 && c == '-' && _caret == 0 && (_text.empty() || _text[0] != '-');
            bool point = ContentType == InputContentType::DecimalNumber && len == 1 && (c == '.' || c == ',') &&
                         _text.find('.') == std::string::npos;
            if (point) cp[0] = '.';
            if (!digit && !minus && !point) continue;
            // Nothing may go in front of a minus sign.
            if (!minus && _caret == 0 && !_text.empty() && _text[0] == '-') continue;
        }
        // The limit counts characters, not bytes, and 0 or less means none. Once it is reached the
        // rest of the input is dropped.
        if (CharacterLimit > 0 && CodePoints(_text) >= CharacterLimit) break;
        _text.insert(static_cast<size_t>(_caret), cp);
        _caret += static_cast<int>(cp.size());
        _anchor = _caret;
        changed = true;
    }
    if (changed) Changed(true);
}

void InputField::Changed(bool notify) {
    _blinkStart = Time::UnscaledTime();
    RefreshLabels();
    if (notify) OnValueChanged.Invoke(_text);
}

void InputField::OnFocusedKeys() {
    if (Input::GetKeyDown(Key::Escape)) {
        // The copy is needed because SetTextWithoutNotify empties _original while it works, and a
        // reference to it would go empty too.
        std::string original = _original;
        SetText(original);
        DeactivateInputField();
        return;
    }
    // Text typed while Ctrl is held is ignored, so a shortcut does not also enter its letter.
    if (!Input::TextTyped().empty() && !Ctrl()) Insert(Input::TextTyped());
    bool shift = Shift();
    int n = static_cast<int>(_text.size());
    if (Ctrl()) {
        if (Input::GetKeyDown(Key::A)) SelectAll();
        if (Input::GetKeyDown(Key::C) && _anchor != _caret) Os().SetClipboard(SelectedText());
        if (Input::GetKeyDown(Key::X) && _anchor != _caret) {
            Os().SetClipboard(SelectedText());
            DeleteSelection();
            Changed(true);
        }
        if (Input::GetKeyDown(Key::V)) Insert(Os().GetClipboard());
    }
    if (Input::GetKeyDown(Key::Backspace)) {
        if (!DeleteSelection()) {
            // At the start of the text Prev returns 0, so the erase covers no bytes.
            int p = Prev(_text, _caret);
            _text.erase(static_cast<size_t>(p), static_cast<size_t>(_caret - p));
            _caret = _anchor = p;
        }
        Changed(true);
    }
    if (Input::GetKeyDown(Key::Delete)) {
        if (!DeleteSelection()) _text.erase(static_cast<size_t>(_caret), static_cast<size_t>(Next(_text, _caret) - _caret));
        Changed(true);
    }
    auto move = [&](int to) {
        // Without Shift, an arrow first collapses a selection to its edge.
        SetCaret(to, shift);
    };
    // With bytes 1 to 4 selected, Left goes to 1 and Right to 4; without a selection each moves by
    // one character.
    if (Input::GetKeyDown(Key::LeftArrow))
        move(!shift && _anchor != _caret ? std::min(_anchor, _caret) : Prev(_text, _caret));
    if (Input::GetKeyDown(Key::RightArrow))
        move(!shift && _anchor != _caret ? std::max(_anchor, _caret) : Next(_text, _caret));
    if (Input::GetKeyDown(Key::Home) || Input::GetKeyDown(Key::UpArrow)) move(0);
    if (Input::GetKeyDown(Key::End) || Input::GetKeyDown(Key::DownArrow)) move(n);
}

void InputField::OnSelect() {
    // Escape restores this snapshot, so it is taken before any key can edit the text.
    _original = _text;
    SetCaret(static_cast<int>(_text.size()));
    RefreshLabels();
}

void InputField::OnDeselect() {
    _anchor = _caret;
    RefreshLabels();
    OnEndEdit.Invoke(_text);
}

// Measures the text up to each character boundary and returns the boundary nearest to the point;
// on a tie the earlier one wins. Without a canvas it returns the end of the text.
int InputField::IndexAtScreen(Vec2 screen) const {
    const TextLabel* label = TextComponent.Get();
    const GameObject* box = label ? label->Object() : Object();
    Canvas* c = Ui::CanvasOf(box);
    Rect r{};
    if (!c || !Ui::CanvasRectOf(box, r)) return static_cast<int>(_text.size());
    float scale = Ui::CanvasScaleOf(box).x;
    auto width = [&](const std::string& s) {
        return label ? Ui::MeasureText(*label, s).x * scale : 0.0f;
    };
    float left = r.x;
    if (label) {
        // TextAlign lists left, centre and right in turn for each row, so the remainder is the
        // column: Center is 4 and gives 1, Right is 5 and gives 2. Reordering that enum would
        // break this.
        int col = static_cast<int>(label->Alignment) % 3;
        float full = width(_text);
        if (col == 1) left = r.x + (r.w - full) / 2;
        if (col == 2) left = r.x + r.w - full;
    }
    float x = c->ScreenToCanvas(screen).x - left;
    int best = 0;
    float bestDist = std::fabs(x);
    for (int i = Next(_text, 0); i <= static_cast<int>(_text.size()); i = Next(_text, i)) {
        float d = std::fabs(width(_text.substr(0, static_cast<size_t>(i))) - x);
        if (d < bestDist) bestDist = d, best = i;
        // Next stays at the size once there, so without this break the loop would never end.
        if (i == static_cast<int>(_text.size())) break;
    }
    return best;
}

bool InputField::OnPointerDown(PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return true;
    // Read before Select, which may give the field the focus: a Shift-click extends a selection
    // only in a field that already had it.
    bool extend = IsFocused() && Shift();
    Select();
    // Comes after Select because OnSelect puts the caret at the end of the text.
    SetCaret(IndexAtScreen(e.ScreenPosition), extend);
    RefreshLabels();
    return true;
}

bool InputField::OnBeginDrag(PointerEvent& e) { return OnDrag(e); }

bool InputField::OnDrag(PointerEvent& e) {
    if (IsFocused()) {
        SetCaret(IndexAtScreen(e.ScreenPosition), true);
        RefreshLabels();
    }
    return true;
}

void InputField::RefreshLabels() {
    bool focused = IsFocused();
    if (TextLabel* t = TextComponent.Get()) {
        t->Text = _text;
        // Markup typed by the user must show as plain characters, or the byte offsets in Edit
        // would not match what is drawn.
        t->RichText = false;
        t->Edit.CaretIndex = focused ? _caret : -1;
        t->Edit.CaretVisible = focused && CaretVisible();
        t->Edit.SelectionStart = focused ? std::min(_anchor, _caret) : 0;
        t->Edit.SelectionEnd = focused ? std::max(_anchor, _caret) : 0;
    }
    if (TextLabel* p = Placeholder.Get()) {
        bool show = _text.empty();
        if (p->Enabled() != show) p->SetEnabled(show);
    }
}

void InputField::Update() {
    Selectable::Update();
    RefreshLabels();
    if (!IsFocused()) return;
    // The caret blinks: the frame in which it comes or goes is drawn, and the window sleeps
    // until the next one instead of drawing every frame.
    bool shown = CaretVisible();
    if (shown != _caretShown) {
        _caretShown = shown;
        World::KeepAwake();
    }
    if (CaretBlinkRate > 0) {
        // The caret flips every half period. At a rate of 1, 0.7 s after _blinkStart, the wait is
        // 0.5 - 0.2 = 0.3 s, which ends as the caret returns at 1.0 s.
        double half = 0.5 / CaretBlinkRate;
        World::WakeIn(float(half - std::fmod(Time::UnscaledTime() - _blinkStart, half)));
    }
}

}  // namespace lh
