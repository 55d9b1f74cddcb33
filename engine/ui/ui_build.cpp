/*
 * Builds ready-made widgets as small object trees. CreateRect makes an object with a
 * RectTransform, CreateImage and CreateText add a graphic to one, and the larger builders nest
 * these and add the widget component to the outermost object. That component is then pointed at
 * the parts it drives. The shared WidgetPictures are read while a widget is being built.
 */
#include "engine/ui/ui_build.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace lh {

// Leaves the label's font, shadow and wrapping as they were. With ShrinkTo at 0 it turns AutoSize
// off and does not touch the two AutoSize limits.
void LabelStyle::ApplyTo(TextLabel& label) const {
    label.FontSize = FontSize;
    label.Color = Color;
    label.Alignment = Alignment;
    label.Outline = Outline;
    label.AutoSize = ShrinkTo > 0;
    if (label.AutoSize) {
        // FontSize 36 with ShrinkTo 18 gives the range 18 to 36; FontSize 20 with ShrinkTo 24
        // gives 20 to 20.
        label.AutoSizeMin = std::min(ShrinkTo, FontSize);  // a style sized below its floor never grows
        label.AutoSizeMax = FontSize;
    }
}

namespace Ui {

GameObject* CreateCanvas(World& world, std::string name, int sortingOrder) {
    GameObject* o = world.CreateObject(std::move(name));
    auto* c = o->AddComponent<Canvas>();
    c->SortingOrder = sortingOrder;
    return o;
}

RectTransform* CreateRect(GameObject* parent, std::string name, Vec2 position, Vec2 size) {
    GameObject* o = parent->GetWorld().CreateObject(std::move(name), parent);
    auto* rt = o->AddComponent<RectTransform>();
    // SizeDelta equals the size only while the anchors are together, as they are in a new
    // RectTransform. Callers that stretch the result afterwards give up this size.
    rt->SizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
}

namespace {
// The static is created on first use, so it exists however early a builder or SetWidgetPictures
// runs.
WidgetPictures& Pictures() {
    static WidgetPictures pictures;
    return pictures;
}
}  // namespace

// Images copy their sprite name when built, so a change here reaches only widgets created later.
void SetWidgetPictures(WidgetPictures pictures) { Pictures() = std::move(pictures); }
const WidgetPictures& CurrentWidgetPictures() { return Pictures(); }

Image* CreateImage(GameObject* parent, std::string name, Vec2 position, Vec2 size, std::string sprite, Color color) {
    auto* img = CreateRect(parent, std::move(name), position, size)->Object()->AddComponent<Image>();
    img->Sprite = std::move(sprite);
    img->Color = color;
    return img;
}

TextLabel* CreateText(GameObject* parent, std::string name, std::string text, Vec2 position, Vec2 size, float fontSize) {
    auto* t = CreateRect(parent, std::move(name), position, size)->Object()->AddComponent<TextLabel>();
    t->Text = std::move(text);
    t->FontSize = fontSize;
    return t;
}

TextLabel* CreateText(GameObject* parent, std::string name, std::string text, Vec2 position, Vec2 size,
                      const LabelStyle& style) {
    TextLabel* t = CreateText(parent, std::move(name), std::move(text), position, size, style.FontSize);
    style.ApplyTo(*t);
    return t;
}

Button* CreateButton(GameObject* parent, std::string name, std::string label, Vec2 position, Vec2 size,
                     std::string sprite) {
    Image* img = CreateImage(parent, std::move(name), position, size, std::move(sprite));
    img->Sliced = true;
    TextLabel* text = CreateText(img->Object(), "Label", std::move(label), {0, 0}, size);
    // Filling the button instead of keeping a fixed size lets the label follow when the button is
    // resized. Labels are no raycast targets, so the pointer hits the image behind.
    text->Transform()->Stretch();
    auto* b = img->Object()->AddComponent<Button>();
    b->TargetGraphic = img;
    return b;
}

Image* CreateShade(GameObject* parent, std::string name, Color color) {
    // The zero size is only a start value, as Stretch makes the image cover its parent.
    // RaycastTarget keeps its default of true, which is what stops the clicks.
    Image* img = CreateImage(parent, std::move(name), {0, 0}, {0, 0}, "", color);
    img->Transform()->Stretch();
    return img;
}

Toggle* CreateToggle(GameObject* parent, std::string name, Vec2 position, Vec2 size, ToggleGroup* group) {
    RectTransform* root = CreateRect(parent, std::move(name), position, size);
    Image* bg = CreateImage(root->Object(), "Background", {0, 0}, size, Pictures().ToggleBackground);
    bg->Sliced = true;
    bg->Transform()->Stretch();
    // The mark takes nine tenths of the toggle's size, so 50 by 50 gives 45 by 45, and it keeps
    // its picture's proportions within that.
    Image* check = CreateImage(bg->Object(), "Checkmark", {0, 0}, size * 0.9f, Pictures().Checkmark);
    check->PreserveAspect = true;
    check->RaycastTarget = false;
    auto* t = root->Object()->AddComponent<Toggle>();
    t->TargetGraphic = bg;
    t->Checkmark = check;
    // Joining the group comes last, so SetGroup finds the background and checkmark already wired.
    if (group) t->SetGroup(group);
    return t;
}

Slider* CreateSlider(GameObject* parent, std::string name, Vec2 position, Vec2 size, float minValue, float maxValue) {
    Image* track = CreateImage(parent, std::move(name), position, size, Pictures().SliderTrack, Color::Hex(0xD9C7A8FF));
    track->Sliced = true;
    RectTransform* area = CreateRect(track->Object(), "Fill Area", {0, 0}, {0, 0});
    area->Stretch();
    Image* fill = CreateImage(area->Object(), "Fill", {0, 0}, {0, 0}, Pictures().SliderFill);
    fill->Sliced = true;
    // With the fill out of the hit test, a press on the filled part lands on the track like one on
    // the empty part.
    fill->RaycastTarget = false;
    fill->Transform()->Stretch();
    RectTransform* slide = CreateRect(track->Object(), "Handle Slide Area", {0, 0}, {0, 0});
    slide->Stretch();
    // The handle is as wide as the slider is tall: 40 units for a slider of 300 by 40. The height
    // of 0 adds nothing to the span of its anchors.
    Image* handle = CreateImage(slide->Object(), "Handle", {0, 0}, {size.y, 0}, Pictures().SliderHandle);
    auto* s = track->Object()->AddComponent<Slider>();
    s->TargetGraphic = handle;
    s->FillRect = fill->Transform();
    s->HandleRect = handle->Transform();
    // The range goes in first, so that minValue lies inside it when it becomes the value.
    s->SetRange(minValue, maxValue);
    s->SetValueWithoutNotify(minValue);
    return s;
}

ScrollRect* CreateScrollView(GameObject* parent, std::string name, Vec2 position, Vec2 size, Vec2 contentSize,
                             bool horizontal, bool vertical) {
    // The faint background is a raycast target, so the pointer also finds the view where the
    // content has gaps.
    Image* bg = CreateImage(parent, std::move(name), position, size, "", {1, 1, 1, 0.1f});
    RectTransform* view = CreateRect(bg->Object(), "Viewport", {0, 0}, {0, 0});
    view->Stretch();
    view->Object()->AddComponent<RectMask>();
    RectTransform* content = CreateRect(view->Object(), "Content", {0, 0}, contentSize);
    // With anchors and pivot at the top left, position (0, 0) puts the content's top left corner
    // on the viewport's. Content 2000 units tall in a view of 600 therefore starts with its top
    // 600 showing.
    content->SetAnchors({0, 1}, {0, 1});
    content->Pivot = {0, 1};
    auto* s = bg->Object()->AddComponent<ScrollRect>();
    s->Viewport = view;
    s->Content = content;
    s->Horizontal = horizontal;
    s->Vertical = vertical;
    return s;
}

InputField* CreateInputField(GameObject* parent, std::string name, Vec2 position, Vec2 size, std::string placeholder) {
    Image* bg = CreateImage(parent, std::move(name), position, size, Pictures().InputField);
    bg->Sliced = true;
    bg->Sliced = true;
    // The font is half the field's height, so a field 60 units tall gets size 30. The placeholder
    // uses the same size, inset and alignment, so typed text appears where the hint stood.
    TextLabel* text = CreateText(bg->Object(), "Text", "", {0, 0}, size, size.y * 0.5f);
    text->Transform()->Stretch(10);
    text->Alignment = TextAlign::Left;
    text->Wrap = false;
    TextLabel* hint = CreateText(bg->Object(), "Placeholder", std::move(placeholder), {0, 0}, size, size.y * 0.5f);
    hint->Transform()->Stretch(10);
    hint->Alignment = TextAlign::Left;
    hint->Color = {1, 1, 1, 0.5f};
    auto* f = bg->Object()->AddComponent<InputField>();
    f->TargetGraphic = bg;
    f->TextComponent = text;
    f->Placeholder = hint;
    return f;
}

}  // namespace Ui
}  // namespace lh
