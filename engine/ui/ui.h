#pragma once
// The user-interface toolkit's core: canvases, rectangles, graphics (images and text labels),
// fading groups and clip masks, plus the hit test that the world's pointer routing asks first.
//
// Coordinates. A canvas measures its area in canvas units with the origin at the lower left and
// y up; a screen-space canvas scales its reference resolution to the camera's design area (Camera::Viewport), so it lines up with the world. Screen rectangles
// (Rect) given to the drawer and returned by ScreenRect use pixels with x, y at the TOP LEFT
// corner and y down, like Camera::Viewport. A RectTransform's anchored position is the object's
// local position (x, y), so the transform tweens (LocalMove, Scale, Punch...) move UI objects too;
// the object's local scale scales the rectangle about its pivot.
//
// Objects without a RectTransform inside a canvas simply cover their parent's rectangle.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class Canvas;
class RectTransform;
class World;

// Listeners of a UI event. Persistent listeners are the ones a scene builder wires (the scene's
// own data); run-time listeners are added by code while the game runs. RemoveAllListeners
// removes only run-time ones, as the scene's wiring is part of the screen.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddPersistentListener(Listener listener) { _persistent.push_back(std::move(listener)); }
    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        _runtime.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    bool RemoveListener(int id) {
        for (size_t i = 0; i < _runtime.size(); ++i)
            if (_runtime[i].first == id) {
                _runtime.erase(_runtime.begin() + static_cast<long>(i));
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { _runtime.clear(); }
    void RemoveAllPersistentListeners() { _persistent.clear(); }
    int PersistentListenerCount() const { return static_cast<int>(_persistent.size()); }
    int RuntimeListenerCount() const { return static_cast<int>(_runtime.size()); }
    int ListenerCount() const { return PersistentListenerCount() + RuntimeListenerCount(); }

    // Persistent listeners first, then run-time ones in the order added. Listeners may add or
    // remove listeners while running; the change counts from the next invocation.
    void Invoke(Args... args) const {
        auto persistent = _persistent;
        auto runtime = _runtime;
        for (auto& l : persistent)
            if (l) l(args...);
        for (auto& l : runtime)
            if (l.second) l.second(args...);
    }
    void InvokePersistent(Args... args) const {
        auto persistent = _persistent;
        for (auto& l : persistent)
            if (l) l(args...);
    }

private:
    std::vector<Listener> _persistent;
    std::vector<std::pair<int, Listener>> _runtime;
    int _nextId = 0;
};

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

// A canvas on a root object (or any object with no canvas above it). Screen-space canvases are
// drawn above the world, in ascending SortingOrder (ties: the one enabled first is below).
// A world-space canvas is ReferenceResolution canvas units wide, centred on its object, one
// canvas unit per world unit times the object's scale.
class Canvas : public Behaviour {
public:
    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int SortingOrder = 0;
    Vec2 ReferenceResolution{1920, 1080};
    // 0 matches the width, 1 the height; in between blends them logarithmically.
    float MatchWidthOrHeight = 0.5f;
    // In a small window the interface keeps at least MinScale pixels per canvas unit (text stays
    // legible) as long as the canvas area stays at least MinSize units; 0 turns it off.
    float MinScale = 0.5f;
    Vec2 MinSize{1600, 900};

    // Screen pixels per canvas unit (screen space).
    float ScaleFactor() const;
    // The canvas area in canvas units.
    Vec2 Size() const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    // Canvas-unit rectangle to screen pixels (top-left corner, y down).
    Rect CanvasToScreenRect(Rect canvasRect) const;
    bool IsTopLevel() const;

    // Enabled top-level canvases, bottom first: world-space ones, then screen-space ones.
    static std::vector<Canvas*> All();
    // The same, into a caller's buffer (no allocation once the buffer has grown).
    static void All(std::vector<Canvas*>& out);

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
    bool HidesSubtree(TweenProperty driven) const override;

private:
    uint64_t _enableOrder = 0;
};

// The rectangle of a UI object, resolved against its parent's rectangle.
class RectTransform : public Behaviour {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    // Size minus the anchors' span: with anchors together it is the size.
    Vec2 SizeDelta{100, 100};
    // Extra scale that widgets use for hover and press feedback; kept apart from the object's
    // scale so that it never fights a scale tween.
    float EffectScale = 1;

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    void SetAnchors(Vec2 min, Vec2 max) {
        AnchorMin = min;
        AnchorMax = max;
    }
    // Fills the parent, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0);

    // Resolved size in the object's own units (before its scale).
    Vec2 Size() const;
    // Sets the size whatever the anchors are.
    void SetSize(Vec2 size);
    // Resolved rectangle in canvas units (lower-left origin), scales included.
    Rect CanvasRect() const;
    // Resolved rectangle in screen pixels (top-left origin, y down).
    Rect ScreenRect() const;
    Vec2 ScreenCenter() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    Canvas* GetCanvas() const;

    bool GetTweenValue(TweenProperty p, float* out) const override;
    bool SetTweenValue(TweenProperty p, const float* in) override;
};

// Something drawn on a canvas. Color is what scenes and tweens set; StateTint is the widgets'
// hover/press feedback and multiplies it.
class Graphic : public Behaviour {
public:
    lh::Color Color;
    lh::Color StateTint;
    bool RaycastTarget = true;

    RectTransform* Transform() const;
    bool GetTweenValue(TweenProperty p, float* out) const override;
    bool SetTweenValue(TweenProperty p, const float* in) override;
    // Hidden when transparent or of no area (an empty bar's fill).
    Looks Appearance(TweenProperty driven) const override;
};

enum class FillOrigin { Left, Right };

// A picture from the atlases. The drawer reads every field: a filled image shows the
// FillAmount part of the picture from FillOrigin; a sliced image keeps its frame corners.
class Image : public Graphic {
public:
    std::string Sprite;  // empty: a plain rectangle of the colour
    bool Sliced = false;
    bool Filled = false;
    float FillAmount = 1;
    FillOrigin Origin = FillOrigin::Left;
    bool PreserveAspect = false;
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Caret and selection of a text field, for the text drawer. Indices are byte offsets into Text.
struct TextEditState {
    int CaretIndex = -1;  // -1: no caret
    bool CaretVisible = false;
    int SelectionStart = 0;
    int SelectionEnd = 0;  // equal to start: nothing selected
    lh::Color SelectionColor{0.66f, 0.81f, 1.0f, 0.75f};
};

// A text label: the description only; the text module lays it out and draws it. Labels are no
// raycast targets unless asked, so that captions never steal clicks from what they describe.
class TextLabel : public Graphic {
public:
    TextLabel() { RaycastTarget = false; }
    std::string Text;
    std::string Font;  // empty: the default font
    float FontSize = 36;
    TextAlign Alignment = TextAlign::Center;
    bool RichText = true;
    bool Wrap = true;
    bool AutoSize = false;
    float AutoSizeMin = 18;
    float AutoSizeMax = 72;
    bool Outline = false;
    lh::Color OutlineColor = lh::Color::Black();
    float OutlineWidth = 0.15f;
    bool Shadow = false;
    lh::Color ShadowColor{0, 0, 0, 0.5f};
    Vec2 ShadowOffset{2, -2};
    float LineSpacing = 0;
    int MaxVisibleCharacters = -1;  // -1: all
    TextEditState Edit;

    bool GetTweenValue(TweenProperty p, float* out) const override;
    bool SetTweenValue(TweenProperty p, const float* in) override;
    Looks Appearance(TweenProperty driven) const override;
};

// A fading group: its alpha multiplies everything below it; when not interactable the widgets
// below ignore the pointer (but still block it); when not blocking raycasts the pointer passes
// through the whole subtree.
class CanvasGroup : public Behaviour {
public:
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    bool GetTweenValue(TweenProperty p, float* out) const override;
    bool SetTweenValue(TweenProperty p, const float* in) override;
    bool HidesSubtree(TweenProperty driven) const override;
};

// Clips the children's drawing and hit testing to this object's rectangle (scroll viewports).
class RectMask : public Behaviour {};

// A rectangle resolved while walking down a canvas: Local is in the object's own space, which
// maps to canvas units by Origin + Scale * point. Walks (drawing, hit tests) carry one per level.
struct UiNode {
    Vec2 Origin;
    Vec2 Scale{1, 1};
    lh::Rect Local;
    static UiNode Root(const Canvas& canvas);
    UiNode Child(const GameObject* child) const;
    lh::Rect CanvasRect() const;
    Vec2 ToCanvas(Vec2 local) const { return {Origin.x + Scale.x * local.x, Origin.y + Scale.y * local.y}; }
};

namespace Ui {

// Hooks the hit test and the screen-centre resolver into the world (Canvas does it on enable).
void Install(World& world);

// The top-level canvas above an object, or nullptr.
Canvas* CanvasOf(const GameObject* obj);
// The rectangle of any object inside a canvas, in canvas units; false outside any canvas.
bool CanvasRectOf(const GameObject* obj, Rect& out);
// Canvas units per unit of the object's own space (the product of the scales above and at it).
Vec2 CanvasScaleOf(const GameObject* obj);
Rect ScreenRectOf(const GameObject* obj);

// Alpha of the fading groups above and at an object.
float GroupAlpha(const GameObject* obj);
// False when a fading group above or at the object is not interactable.
bool GroupInteractable(const GameObject* obj);

// The topmost raycast target under a screen point, or nullptr.
GameObject* Raycast(Vec2 screen);

// Measures text for content fitting and caret placement: the width and height of `text` laid out
// with the label's settings (no wrapping when maxWidth <= 0). The text module installs a real one;
// the default guesses from the font size.
using TextMeasurer = std::function<Vec2(const TextLabel& label, const std::string& text, float maxWidth)>;
void SetTextMeasurer(TextMeasurer measurer);
Vec2 MeasureText(const TextLabel& label, const std::string& text, float maxWidth = 0);

// Layout groups and content fitters run once per frame before the first hit test, draw or centre
// query; this runs them now (after changing a layout during a frame).
void RebuildLayoutsNow();
void EnsureLayout();

}  // namespace Ui

}  // namespace lh
