/*
 * Shows a smoothed frame time, its frame rate and the game speed on a label that Build creates and
 * ties to the component.
 */
#include "widgets/fps_display.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/time.h"
#include "engine/ui/ui_build.h"

namespace lh {

void FPSDisplay::Update() {
    // Moves a tenth of the way to the newest frame time. It starts from 0, so steady 16 ms frames
    // read 1.6 ms, then 3.04 ms, before settling.
    deltaTime += (Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    TextLabel* l = label.Get();
    if (!l) return;
    float ms = deltaTime * 1000.0f;
    // The floor avoids dividing by zero.
    float fps = 1.0f / std::max(deltaTime, 1e-6f);
    char text[96];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps) - Game Speed : %g", ms, fps, Time::TimeScale());
    l->Text = text;
}

FPSDisplay* FPSDisplay::Build(GameObject* canvas) {
    // A fiftieth of the design height for the font and the line.
    constexpr float line = 1080.0f / 50;
    TextLabel* l = Ui::CreateText(canvas, "FPSDisplay", "", {0, 0}, {900, line}, line);
    RectTransform* rt = l->Transform();
    rt->AnchorMin = rt->AnchorMax = rt->Pivot = {0, 1};
    rt->SetAnchoredPosition({8, -4});
    l->Alignment = TextAlign::TopLeft;
    auto* display = l->Object()->AddComponent<FPSDisplay>();
    display->label = l;
    return display;
}

}  // namespace lh
