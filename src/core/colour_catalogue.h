#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A colour index of the games' palette, 0 to 80.
using ColourIndex = std::int16_t;

struct ShadeRange {
    ColourIndex first;
    ColourIndex last;  // included
    friend bool operator==(const ShadeRange&, const ShadeRange&) = default;
};

// The ten basic colours and seven shade groups offered by both colour lists.
// Texts (UTF-8) are compared whole and exactly: "е" is not "ё", case counts.
namespace colour_catalogue {

// The 17 entry texts in list order.
std::vector<std::string> entryTexts();
std::optional<ColourIndex> basicColourOf(std::string_view text);
std::optional<ShadeRange> shadeGroupOf(std::string_view text);
// One text per shade, ascending: the index text of each colour index in the range.
std::vector<std::string> shadeTexts(ShadeRange range);
// The shortest decimal form: "0", "12".
std::string indexText(ColourIndex index);

}  // namespace colour_catalogue
}  // namespace core
