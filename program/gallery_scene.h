#pragma once
// The "gallery" diagnostic scene: every picture of the atlas in a grid with its name under it,
// a page at a time (Left / Right, or the scene argument "page"), beside a card turning by
// squash, a masked portrait, particle effects and colour and scale tweens.
namespace lh {
void RegisterGalleryScene();
}  // namespace lh
