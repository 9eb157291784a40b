#include "colour_catalogue.h"

#include <gtest/gtest.h>

#include <array>

using namespace Qt::StringLiterals;

using namespace core;
using namespace core::colour_catalogue;

TEST(ColourCatalogue, ListsTheSeventeenEntriesInOrder) {
    const QStringList expected = {
        u"Чёрный цвет"_s,         u"Белый цвет"_s,       u"Голубой цвет"_s,
        u"Вишнёвый цвет"_s,       u"Синий цвет"_s,       u"Фиолетовый цвет"_s,
        u"Жёлтый цвет"_s,         u"Ярко-синий цвет"_s,  u"Серый цвет"_s,
        u"Светло-серый цвет"_s,   u"Оттенки красного"_s, u"Оттенки оранжевого"_s,
        u"Оттенки жёлтого"_s,     u"Оттенки зелёного"_s, u"Оттенки синего"_s,
        u"Оттенки фиолетового"_s, u"Оттенки серого"_s,
    };
    EXPECT_EQ(entryTexts(), expected);
}

TEST(ColourCatalogue, CoversEveryColourIndexExactlyOnce) {
    std::array<int, 81> seen{};
    for (const QString& text : entryTexts()) {
        if (const auto index = basicColourOf(text)) {
            ++seen.at(*index);
        } else if (const auto range = shadeGroupOf(text)) {
            for (const QString& shade : shadeTexts(*range)) {
                ++seen.at(shade.toInt());
            }
        } else {
            ADD_FAILURE() << "neither kind: " << text.toStdString();
        }
    }
    for (int index = 0; index <= 80; ++index) {
        EXPECT_EQ(seen[index], 1) << "colour index " << index;
    }
}

struct LookupCase {
    const char* name;
    const char16_t* text;
    std::optional<ColourIndex> basic;
    std::optional<ShadeRange> shades;
};

class ColourLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ColourLookup, FindsOnlyWholeExactTexts) {
    const LookupCase& c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(basicColourOf(text), c.basic);
    EXPECT_EQ(shadeGroupOf(text), c.shades);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColourLookup,
    ::testing::Values(
        LookupCase{"Black", u"Чёрный цвет", 0, std::nullopt},
        LookupCase{"LightGreyIsNotGrey", u"Светло-серый цвет", 9, std::nullopt},
        LookupCase{"Grey", u"Серый цвет", 8, std::nullopt},
        LookupCase{"BlackWithPlainE", u"Черный цвет", std::nullopt, std::nullopt},
        LookupCase{"BlackInLowerCase", u"чёрный цвет", std::nullopt, std::nullopt},
        LookupCase{"TrailingSpace", u"Чёрный цвет ", std::nullopt, std::nullopt},
        LookupCase{"Empty", u"", std::nullopt, std::nullopt},
        LookupCase{"Red", u"Оттенки красного", std::nullopt, ShadeRange{10, 20}},
        LookupCase{"OrangeStartsAt21", u"Оттенки оранжевого", std::nullopt, ShadeRange{21, 30}},
        LookupCase{"GreyShades", u"Оттенки серого", std::nullopt, ShadeRange{71, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourCatalogue, ShadeTextsAreTheIndexTextsOfTheRange) {
    EXPECT_EQ(shadeTexts({10, 20}),
              QStringList({"10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}));
    EXPECT_EQ(shadeTexts({71, 80}),
              QStringList({"71", "72", "73", "74", "75", "76", "77", "78", "79", "80"}));
    EXPECT_EQ(indexText(0), u"0");
    EXPECT_EQ(indexText(80), u"80");
}
