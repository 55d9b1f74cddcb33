#pragma once
// The application icon in the hicolor theme's sizes, for desktops and package managers.
#include <cairo.h>

#include <string>

namespace lh::art {

// Draws the icon into a square of `size` pixels.
void DrawAppIcon(cairo_t* cr, int size);
// Writes <dir>/<N>x<N>/apps/<name>.png for every size of IconSizes(); false with error on failure.
bool WriteAppIcons(const std::string& dir, const std::string& name, std::string& error);

}  // namespace lh::art
