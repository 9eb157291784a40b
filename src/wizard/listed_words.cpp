/*
 * Joins items into one phrase, and uses that to name each group of a palette's repeated colours.
 */
#include "listed_words.h"

namespace wizard {

std::string listedInWords(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t at = 0; at < items.size(); ++at) {
        // Of three items, index 1 gets the comma and index 2, the last, " и "; a lone item gets
        // neither.
        text += (at == 0 ? "" : at + 1 == items.size() ? " и " : ", ") + items[at];
    }
    return text;
}

std::string repeatedColourNumbers(const core::Palette& palette, std::string_view mark,
                                  bool withColour) {
    std::string named;
    for (const std::vector<int>& group : core::repeatedColours(palette)) {
        std::vector<std::string> numbers;
        for (const int index : group) {
            numbers.push_back(std::string(mark) + std::to_string(index));
        }
        named += (named.empty() ? "" : "; ") + listedInWords(numbers);
        if (withColour) {
            // The group's numbers share one colour, so the first stands for all.
            named += " (" + core::hexOf(*palette.colour(group.front())) + ")";
        }
    }
    return named;
}

}  // namespace wizard
