#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace ui::win32 {

// One line of a laid-out text: a piece of it and the width it takes.
struct TextLine {
    std::size_t start;
    std::size_t length;
    int width;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

// The lines of `text` in the font selected into `dc`: broken at spaces to fit
// `width` when it wraps, a word wider than that alone broken between its
// letters; one line when it does not wrap.
std::vector<TextLine> layOutText(HDC dc, std::wstring_view text, int width, bool wraps);

// The room the lines take: the widest of them, and one font height a line.
SIZE textSize(HDC dc, const std::vector<TextLine>& lines);

enum class TextPlace { TopLeft, TopCentre, Centre };

// Draws the lines in `box`, every letter where layOutText measured it, so the
// text takes exactly the room it was measured to take.
void drawLines(HDC dc, std::wstring_view text, const std::vector<TextLine>& lines, const RECT& box,
               TextPlace place);

// How wide the system's own drawing of `text` on one line is, ink included:
// at least its measured width. Wine measures some fonts narrower than it draws
// them, so a caption drawn by a stock control is checked by what it inks.
int inkedWidth(HDC dc, std::wstring_view text);

}  // namespace ui::win32
