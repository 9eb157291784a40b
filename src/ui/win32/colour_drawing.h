#pragma once

#include "window.h"

#include <windows.h>

#include <vector>

namespace ui::win32 {

// A list item's swatch: one colour filling `box`, or a strip of a group's
// colours in equal parts from left to right; nothing for no swatch.
void drawSwatch(HDC dc, const RECT& box, const wizard::Swatch& swatch);

// The place of chip `index` in a ColourChips control at `dpi`, in its pixels.
RECT chipRect(std::size_t index, int height, UINT dpi);

// Each chip the main colour over the second, hatched where the palette has no
// colour for the number, on the window's own background.
void drawChips(HDC dc, const RECT& client, UINT dpi, const std::vector<wizard::ColourChip>& chips);

}  // namespace ui::win32
