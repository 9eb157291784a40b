#include "text_layout.h"

#include <algorithm>
#include <climits>

namespace ui::win32 {

namespace {

int extent(HDC dc, std::wstring_view text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int lineHeight(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

}  // namespace

std::vector<TextLine> layOutText(HDC dc, std::wstring_view text, int width, bool wraps) {
    std::vector<TextLine> lines;
    if (!wraps || text.empty()) {
        if (!text.empty()) {
            lines.push_back({0, text.size(), extent(dc, text)});
        }
        return lines;
    }
    const std::size_t size = text.size();
    std::size_t start = 0;
    while (start < size) {
        // Whole words while they fit; the first word of a line always goes in.
        std::size_t end = start;
        for (bool first = true;; first = false) {
            std::size_t wordEnd = end;
            while (wordEnd < size && text[wordEnd] == L' ') {
                ++wordEnd;
            }
            if (wordEnd == size && !first) {
                break;  // only spaces are left, which end the paragraph unseen
            }
            while (wordEnd < size && text[wordEnd] != L' ') {
                ++wordEnd;
            }
            const std::wstring_view candidate = text.substr(start, wordEnd - start);
            if (extent(dc, candidate) > width) {
                if (!first) {
                    break;
                }
                // A word wider than the line: as many of its letters as fit.
                int fit = 0;
                SIZE ignored{};
                GetTextExtentExPointW(dc, candidate.data(), static_cast<int>(candidate.size()),
                                      width, &fit, nullptr, &ignored);
                wordEnd = start + static_cast<std::size_t>(std::max(fit, 1));
                end = wordEnd;
                break;
            }
            end = wordEnd;
            if (end == size) {
                break;
            }
        }
        const std::wstring_view line = text.substr(start, end - start);
        lines.push_back({start, line.size(), extent(dc, line)});
        // The spaces at a break belong to neither line.
        start = end;
        while (start < size && text[start] == L' ') {
            ++start;
        }
    }
    return lines;
}

SIZE textSize(HDC dc, const std::vector<TextLine>& lines) {
    SIZE size{0, lineHeight(dc) * static_cast<LONG>(lines.size())};
    for (const TextLine& line : lines) {
        size.cx = std::max<LONG>(size.cx, line.width);
    }
    return size;
}

void drawLines(HDC dc, std::wstring_view text, const std::vector<TextLine>& lines, const RECT& box,
               TextPlace place) {
    const int height = lineHeight(dc);
    int y = box.top;
    if (place == TextPlace::Centre) {
        y += (box.bottom - box.top - height * static_cast<int>(lines.size())) / 2;
    }
    std::vector<int> extents;
    std::vector<int> advances;
    for (const TextLine& line : lines) {
        const wchar_t* letters = text.data() + line.start;
        const int count = static_cast<int>(line.length);
        // The pen moves by the measured advances, not by the widths the font
        // draws with: the line ends where it was measured to end.
        extents.assign(line.length, 0);
        advances.assign(line.length, 0);
        SIZE size{};
        GetTextExtentExPointW(dc, letters, count, INT_MAX, nullptr, extents.data(), &size);
        for (std::size_t i = 0; i < line.length; ++i) {
            advances[i] = extents[i] - (i == 0 ? 0 : extents[i - 1]);
        }
        const int x = place == TextPlace::TopLeft
                          ? box.left
                          : box.left + (box.right - box.left - line.width) / 2;
        ExtTextOutW(dc, x, y, ETO_CLIPPED, &box, letters, static_cast<UINT>(count),
                    advances.data());
        y += height;
    }
}

int inkedWidth(HDC dc, std::wstring_view text) {
    const int measured = extent(dc, text);
    if (text.empty()) {
        return 0;
    }
    const int height = lineHeight(dc);
    // Room for ink left of the pen and past the measure.
    const int pad = height;
    const int width = measured + measured / 4 + 2 * pad;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HDC memory = CreateCompatibleDC(dc);
    if (bitmap == nullptr || memory == nullptr || bits == nullptr) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        if (memory != nullptr) {
            DeleteDC(memory);
        }
        return measured;
    }
    const HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    const HGDIOBJ oldFont = SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
    PatBlt(memory, 0, 0, width, height, WHITENESS);
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    RECT pen{pad, 0, pad + measured, height};
    DrawTextW(memory, text.data(), static_cast<int>(text.size()), &pen,
              DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    DeleteObject(bitmap);
    if (right < 0) {
        return measured;  // nothing inked: blanks
    }
    return std::max(right + 1, pad + measured) - std::min(left, pad);
}

}  // namespace ui::win32
