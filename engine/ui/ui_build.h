#pragma once
// Builders for the usual UI pieces, so that scene builders and tests read as a list of widgets.
// Positions are anchored positions (canvas units from the parent's centre, unless anchors say
// otherwise); every piece gets a RectTransform.
#include <string>

#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_scroll.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

class World;

// How a label looks apart from its words and its box, so that builders name a style instead of
// setting a label's fields one by one. The defaults are those of a new label.
struct LabelStyle {
    float FontSize = 36;
    lh::Color Color = lh::Color::White();
    TextAlign Alignment = TextAlign::Center;
    bool Outline = false;
    // Above 0: the text shrinks from FontSize down to this size to fit its box.
    float ShrinkTo = 0;

    constexpr LabelStyle Sized(float size) const {
        LabelStyle s = *this;
        s.FontSize = size;
        return s;
    }
    void ApplyTo(TextLabel& label) const;
};

namespace Ui {
// The atlas pictures the builders give toggles, sliders and text fields, set by the game; an
// empty name is a flat rectangle.
struct WidgetPictures {
    std::string ToggleBackground, Checkmark;
    std::string SliderTrack, SliderFill, SliderHandle;
    std::string InputField;
};
void SetWidgetPictures(WidgetPictures pictures);
const WidgetPictures& CurrentWidgetPictures();

GameObject* CreateCanvas(World& world, std::string name, int sortingOrder = 0);
RectTransform* CreateRect(GameObject* parent, std::string name, Vec2 position, Vec2 size);
Image* CreateImage(GameObject* parent, std::string name, Vec2 position, Vec2 size, std::string sprite = "",
                   Color color = Color::White());
TextLabel* CreateText(GameObject* parent, std::string name, std::string text, Vec2 position, Vec2 size,
                      float fontSize = 36);
TextLabel* CreateText(GameObject* parent, std::string name, std::string text, Vec2 position, Vec2 size,
                      const LabelStyle& style);
// An image with a centred label child "Label".
Button* CreateButton(GameObject* parent, std::string name, std::string label, Vec2 position, Vec2 size,
                     std::string sprite = "");
// A full-screen raycast target that keeps clicks from what lies under it.
Image* CreateShade(GameObject* parent, std::string name, Color color = {0, 0, 0, 0.6f});
// Background "Background" with a "Checkmark" child.
Toggle* CreateToggle(GameObject* parent, std::string name, Vec2 position, Vec2 size, ToggleGroup* group = nullptr);
// Track image with "Fill Area/Fill" and "Handle Slide Area/Handle".
Slider* CreateSlider(GameObject* parent, std::string name, Vec2 position, Vec2 size, float minValue = 0,
                     float maxValue = 1);
// "Viewport" (masked) holding "Content" of contentSize, anchored at the top left.
ScrollRect* CreateScrollView(GameObject* parent, std::string name, Vec2 position, Vec2 size, Vec2 contentSize,
                             bool horizontal, bool vertical);
// Background image with "Text" and "Placeholder" labels.
InputField* CreateInputField(GameObject* parent, std::string name, Vec2 position, Vec2 size,
                             std::string placeholder = "");
}  // namespace Ui

}  // namespace lh
