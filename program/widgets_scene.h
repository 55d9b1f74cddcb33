#pragma once
// The "widgets" diagnostic scene: a canvas with a sliced panel, a rich-text title with inline
// icons, buttons in every colour with their hover and press looks, a toggle group, a slider, a
// scroll view over a grid of 30 items, a text field and a fading group.
namespace lh {
void RegisterWidgetsScene();
}  // namespace lh
