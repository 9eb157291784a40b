/*
 * Checks the colour catalogue as a list of texts and as a mapping from those texts to colour
 * indices. The texts from entryTexts are fed back through basicColourOf and shadeGroupOf, and a
 * group's range goes on to shadeTexts, so the list and the lookups have to agree. A table of
 * single texts then pins down exact matching, and the last test the form of the index texts.
 */
#include "colour_catalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace core;
using namespace core::colour_catalogue;

TEST(ColourCatalogue, ListsTheSeventeenEntriesInOrder) {
    const std::vector<std::string> expected = {
        "Чёрный цвет",     "Белый цвет",        "Голубой цвет",     "Вишнёвый цвет",
        "Синий цвет",      "Фиолетовый цвет",   "Жёлтый цвет",      "Ярко-синий цвет",
        "Серый цвет",      "Светло-серый цвет", "Оттенки красного", "Оттенки оранжевого",
        "Оттенки жёлтого", "Оттенки зелёного",  "Оттенки синего",   "Оттенки фиолетового",
        "Оттенки серого",
    };
    EXPECT_EQ(entryTexts(), expected);
}

TEST(ColourCatalogue, CoversEveryColourIndexExactlyOnce) {
    // One counter for each index from 0 to 80. A gap leaves a 0 and an overlap gives a 2, so both
    // show up in the final loop.
    std::array<int, 81> seen{};
    for (const std::string& text : entryTexts()) {
        // Tests whether an index was found, not its value: black has index 0 and must still count.
        if (const auto index = basicColourOf(text)) {
            ++seen.at(*index);
        } else if (const auto range = shadeGroupOf(text)) {
            for (const std::string& shade : shadeTexts(*range)) {
                // at() throws on an index above 80, which fails the test instead of writing past
                // the array.
                ++seen.at(std::stoi(shade));
            }
        } else {
            ADD_FAILURE() << "neither kind: " << text;
        }
    }
    for (int index = 0; index <= 80; ++index) {
        EXPECT_EQ(seen[index], 1) << "colour index " << index;
    }
}

struct LookupCase {
    const char* name;
    const char* text;
    // Empty when the text names no basic colour; a text unknown to both lookups leaves both fields
    // empty.
    std::optional<ColourIndex> basic;
    std::optional<ShadeRange> shades;
};

class ColourLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ColourLookup, FindsOnlyWholeExactTexts) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(basicColourOf(c.text), c.basic);
    EXPECT_EQ(shadeGroupOf(c.text), c.shades);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColourLookup,
    ::testing::Values(LookupCase{"Black", "Чёрный цвет", 0, std::nullopt},
                      LookupCase{"LightGreyIsNotGrey", "Светло-серый цвет", 9, std::nullopt},
                      LookupCase{"Grey", "Серый цвет", 8, std::nullopt},
                      LookupCase{"BlackWithPlainE", "Черный цвет", std::nullopt, std::nullopt},
                      LookupCase{"BlackInLowerCase", "чёрный цвет", std::nullopt, std::nullopt},
                      LookupCase{"TrailingSpace", "Чёрный цвет ", std::nullopt, std::nullopt},
                      LookupCase{"Empty", "", std::nullopt, std::nullopt},
                      LookupCase{"Red", "Оттенки красного", std::nullopt, ShadeRange{10, 20}},
                      LookupCase{"OrangeStartsAt21", "Оттенки оранжевого", std::nullopt,
                                 ShadeRange{21, 30}},
                      LookupCase{"GreyShades", "Оттенки серого", std::nullopt, ShadeRange{71, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourCatalogue, ShadeTextsAreTheIndexTextsOfTheRange) {
    // Both ends belong to the range: {10, 20} gives eleven texts, and orange starts at 21.
    EXPECT_EQ(shadeTexts({10, 20}), std::vector<std::string>({"10", "11", "12", "13", "14", "15",
                                                              "16", "17", "18", "19", "20"}));
    EXPECT_EQ(shadeTexts({71, 80}), std::vector<std::string>({"71", "72", "73", "74", "75", "76",
                                                              "77", "78", "79", "80"}));
    EXPECT_EQ(indexText(0), "0");
    EXPECT_EQ(indexText(80), "80");
}
