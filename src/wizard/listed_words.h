#pragma once

#include "game_colour_file.h"

#include <string>
#include <string_view>
#include <vector>

// How the boxes and the command line's lines name several things at once.
namespace wizard {

// "a", "a и b", "a, b и c".
std::string listedInWords(const std::vector<std::string>& items);

// The numbers of the colours that stand in the palette more than once, a group
// of one colour's numbers listed in words, each number after `mark`, the
// group's colour after it in brackets where `withColour`; groups apart by "; ".
// "3 и 17; 5, 9 и 200", or "№ 3 и № 17 (#0715F8)". Empty where none repeats.
std::string repeatedColourNumbers(const core::Palette& palette, std::string_view mark = {},
                                  bool withColour = false);

}  // namespace wizard
