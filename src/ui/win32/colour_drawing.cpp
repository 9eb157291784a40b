#include "colour_drawing.h"

#include "control_plan.h"

namespace ui::win32 {

namespace {

COLORREF ref(const wizard::Colour& colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

void fill(HDC dc, const RECT& box, COLORREF colour) {
    // SetDCBrushColor spares a brush per rectangle.
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DC_BRUSH));
    SetDCBrushColor(dc, colour);
    PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, PATCOPY);
    SelectObject(dc, old);
}

// A half of a chip whose number the palette has no colour for.
void hatch(HDC dc, const RECT& box) {
    fill(dc, box, GetSysColor(COLOR_WINDOW));
    const HBRUSH lines = CreateHatchBrush(HS_BDIAGONAL, GetSysColor(COLOR_GRAYTEXT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &box, lines);
    SetBkMode(dc, oldMode);
    DeleteObject(lines);
}

void frame(HDC dc, const RECT& box) {
    FrameRect(dc, &box, GetSysColorBrush(COLOR_WINDOWTEXT));
}

}  // namespace

void drawSwatch(HDC dc, const RECT& box, const wizard::Swatch& swatch) {
    if (swatch.empty()) {
        return;
    }
    const int width = box.right - box.left;
    const auto parts = static_cast<int>(swatch.size());
    for (int i = 0; i < parts; ++i) {
        RECT part = box;
        part.left = box.left + MulDiv(width, i, parts);
        part.right = box.left + MulDiv(width, i + 1, parts);
        fill(dc, part, ref(swatch[static_cast<std::size_t>(i)]));
    }
    frame(dc, box);
}

RECT chipRect(std::size_t index, int height, UINT dpi) {
    const int left = px(static_cast<int>(index) * (wizard::kChipWidth + wizard::kChipSpacing), dpi);
    return {left, 0, left + px(wizard::kChipWidth, dpi), height};
}

void drawChips(HDC dc, const RECT& client, UINT dpi, const std::vector<wizard::ColourChip>& chips) {
    fill(dc, client, GetSysColor(COLOR_BTNFACE));
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const RECT chip = chipRect(i, client.bottom - client.top, dpi);
        const std::vector<std::optional<wizard::Colour>> bands = wizard::chipBands(chips[i]);
        const int count = static_cast<int>(bands.size());
        for (int band = 0; band < count; ++band) {
            RECT part = chip;
            part.top = chip.top + MulDiv(chip.bottom - chip.top, band, count);
            part.bottom = chip.top + MulDiv(chip.bottom - chip.top, band + 1, count);
            const std::optional<wizard::Colour>& colour = bands[static_cast<std::size_t>(band)];
            colour ? fill(dc, part, ref(*colour)) : hatch(dc, part);
        }
        frame(dc, chip);
    }
}

}  // namespace ui::win32
