/*
 * Holds a fixed list of Russian colour names, each standing for one palette index or a run of
 * neighbouring ones, and looks them up by their exact text. A text from entryTexts() goes back
 * into basicColourOf() or shadeGroupOf(): one of them answers, the other is empty, and both are
 * empty for an unknown text. The range of a group then goes to shadeTexts(), which spells out its
 * indices.
 */
#include "colour_catalogue.h"

#include <array>
#include <string_view>

namespace core::colour_catalogue {

namespace {

enum class Kind { Basic, ShadeGroup };

// Both ends belong to the entry. Together the entries cover 0 to 80 with no gap or overlap.
struct Entry {
    const char* text;  // UTF-8
    Kind kind;
    ColourIndex first;
    ColourIndex last;  // equal to first for a basic colour
};

// Red has 11 shades (10 to 20); every other group has 10, so orange starts at 21.
constexpr std::array<Entry, 17> kEntries{{
    {"Чёрный цвет", Kind::Basic, 0, 0},
    {"Белый цвет", Kind::Basic, 1, 1},
    {"Голубой цвет", Kind::Basic, 2, 2},
    {"Вишнёвый цвет", Kind::Basic, 3, 3},
    {"Синий цвет", Kind::Basic, 4, 4},
    {"Фиолетовый цвет", Kind::Basic, 5, 5},
    {"Жёлтый цвет", Kind::Basic, 6, 6},
    {"Ярко-синий цвет", Kind::Basic, 7, 7},
    {"Серый цвет", Kind::Basic, 8, 8},
    {"Светло-серый цвет", Kind::Basic, 9, 9},
    {"Оттенки красного", Kind::ShadeGroup, 10, 20},
    {"Оттенки оранжевого", Kind::ShadeGroup, 21, 30},
    {"Оттенки жёлтого", Kind::ShadeGroup, 31, 40},
    {"Оттенки зелёного", Kind::ShadeGroup, 41, 50},
    {"Оттенки синего", Kind::ShadeGroup, 51, 60},
    {"Оттенки фиолетового", Kind::ShadeGroup, 61, 70},
    {"Оттенки серого", Kind::ShadeGroup, 71, 80},
}};

// The pointer leads into the constant table, so it stays good; null when no entry matches byte for
// byte.
const Entry* find(std::string_view text) {
    for (const Entry& entry : kEntries) {
        if (text == entry.text) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> entryTexts() {
    std::vector<std::string> texts;
    texts.reserve(kEntries.size());
    for (const Entry& entry : kEntries) {
        texts.emplace_back(entry.text);
    }
    return texts;
}

std::optional<ColourIndex> basicColourOf(std::string_view text) {
    const Entry* entry = find(text);
    if (entry == nullptr || entry->kind != Kind::Basic) {
        return std::nullopt;
    }
    return entry->first;
}

std::optional<ShadeRange> shadeGroupOf(std::string_view text) {
    const Entry* entry = find(text);
    if (entry == nullptr || entry->kind != Kind::ShadeGroup) {
        return std::nullopt;
    }
    return ShadeRange{entry->first, entry->last};
}

std::vector<std::string> shadeTexts(ShadeRange range) {
    std::vector<std::string> texts;
    // The last index is included: 21 to 30 gives ten texts. A range whose first is above its last
    // gives none.
    for (int index = range.first; index <= range.last; ++index) {
        texts.push_back(indexText(static_cast<ColourIndex>(index)));
    }
    return texts;
}

std::string indexText(ColourIndex index) {
    return std::to_string(index);
}

}  // namespace core::colour_catalogue
