#pragma once
// What the drawing module implements to show the UI, and the walk that feeds it.
//
// Ui::Draw visits the canvases bottom first (world-space ones, then screen-space ones by sorting
// order) and each canvas depth first, parents before children and siblings in order, so later
// calls go on top. Inactive objects, disabled graphics and anything whose tint is fully
// transparent are skipped. Rectangles are screen pixels with x, y at the top-left corner, y down.
// A RectMask brackets its children with PushClip / PopClip.
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace lh {

class Image;
class TextLabel;

struct UiDrawer {
    virtual ~UiDrawer() = default;
    // tint: the graphic's colour times its widget tint, alpha times the fading groups above it.
    virtual void Image(const lh::Image& image, Rect screenRect, Color tint) = 0;
    virtual void Text(const TextLabel& label, Rect screenRect, Color tint) = 0;
    virtual void PushClip(Rect screenRect) = 0;
    virtual void PopClip() = 0;
};

// Remembers the calls, for tests and the headless driver.
struct RecordingUiDrawer : UiDrawer {
    struct Call {
        enum class Kind { Image, Text, PushClip, PopClip } K = Kind::Image;
        std::string Object;  // path of the graphic's object
        std::string Content;  // sprite name or text
        Rect ScreenRect;
        Color Tint;
    };
    std::vector<Call> Calls;

    void Image(const lh::Image& image, Rect screenRect, Color tint) override;
    void Text(const TextLabel& label, Rect screenRect, Color tint) override;
    void PushClip(Rect screenRect) override;
    void PopClip() override;
    // Object names of the image and text calls, in order.
    std::vector<std::string> Names() const;
};

namespace Ui {
void Draw(UiDrawer& drawer);
}  // namespace Ui

}  // namespace lh
