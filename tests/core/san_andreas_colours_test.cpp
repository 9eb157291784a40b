// San Andreas' colour file as the game reads it: its car4 section of four
// colours a variant beside car, and its palette of 128.
#include "game_colour_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace core;

namespace {

std::optional<SanAndreasColours> readAll(const std::string& file,
                                         const std::vector<std::string>& vehicles) {
    MemorySource source(file);
    return readSanAndreasColours(source, vehicles);
}

SanAndreasVehicleColours four(std::vector<ColourQuad> variants) {
    return {true, std::move(variants)};
}

SanAndreasVehicleColours two(std::vector<ColourQuad> variants) {
    return {false, std::move(variants)};
}

// A section holding landstal's line of the numbers 0 to count - 1.
std::string lineOfNumbers(const char* section, int count) {
    std::string file = section;
    file.append("\r\nlandstal");
    for (int i = 0; i < count; ++i) {
        file.append(" ").append(std::to_string(i));
    }
    return file.append("\r\nend\r\n");
}

// landstal's line after another's name and that many blanks on one line.
std::string landstalAfterBlanks(std::size_t blanks) {
    std::string file = "car4\r\nother";
    file.append(blanks, ' ');
    return file.append("landstal 1 2 3 4\r\nend\r\n");
}

}  // namespace

struct SanAndreasVehicleCase {
    const char* name;
    std::string file;
    std::optional<SanAndreasVehicleColours> colours;  // landstal's
};

class SanAndreasVehicle : public ::testing::TestWithParam<SanAndreasVehicleCase> {};

TEST_P(SanAndreasVehicle, TakesTheColoursOfItsLastLine) {
    const std::optional<SanAndreasColours> read = readAll(GetParam().file, {"landstal"});
    ASSERT_TRUE(read);
    const SanAndreasVehicleColours* colours = read->coloursOf("landstal");
    ASSERT_EQ(colours != nullptr, GetParam().colours.has_value());
    if (colours != nullptr) {
        EXPECT_EQ(*colours, *GetParam().colours);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SanAndreasVehicle,
    ::testing::Values(
        SanAndreasVehicleCase{"FourColoursAVariant",
                              "car4\r\nlandstal, 1,2,3,4, 5,6,7,8\r\nend\r\n",
                              four({{1, 2, 3, 4}, {5, 6, 7, 8}})},
        SanAndreasVehicleCase{"CarLinesLeaveColoursThreeAndFourAtZero",
                              "car\r\nlandstal 1,2, 3,4\r\nend\r\n",
                              two({{1, 2, 0, 0}, {3, 4, 0, 0}})},
        SanAndreasVehicleCase{"ACountThatIsNoMultipleOfFourDropsTheRest",
                              "car4\r\nlandstal 1 2 3 4 5 6 7\r\nend\r\n", four({{1, 2, 3, 4}})},
        SanAndreasVehicleCase{"FewerThanFourIsNoVariant", "car4\r\nlandstal 1 2 3\r\nend\r\n",
                              four({})},
        SanAndreasVehicleCase{"AnOddCountOfACarLine", "car\r\nlandstal 1 2 3\r\nend\r\n",
                              two({{1, 2, 0, 0}})},
        SanAndreasVehicleCase{"AtMostEightVariantsOfFour", lineOfNumbers("car4", 40),
                              four({{0, 1, 2, 3},
                                    {4, 5, 6, 7},
                                    {8, 9, 10, 11},
                                    {12, 13, 14, 15},
                                    {16, 17, 18, 19},
                                    {20, 21, 22, 23},
                                    {24, 25, 26, 27},
                                    {28, 29, 30, 31}})},
        SanAndreasVehicleCase{"AtMostEightPairs", lineOfNumbers("car", 18),
                              two({{0, 1, 0, 0},
                                   {2, 3, 0, 0},
                                   {4, 5, 0, 0},
                                   {6, 7, 0, 0},
                                   {8, 9, 0, 0},
                                   {10, 11, 0, 0},
                                   {12, 13, 0, 0},
                                   {14, 15, 0, 0}})},
        // Whichever section its last line stands in decides all four colours.
        SanAndreasVehicleCase{"InCarThenInCar4",
                              "car\r\nlandstal 1 2\r\nend\r\ncar4\r\nlandstal 3 4 5 6\r\nend\r\n",
                              four({{3, 4, 5, 6}})},
        SanAndreasVehicleCase{"InCar4ThenInCar",
                              "car4\r\nlandstal 3 4 5 6\r\nend\r\ncar\r\nlandstal 1 2\r\nend\r\n",
                              two({{1, 2, 0, 0}})},
        SanAndreasVehicleCase{"TwiceInCar4",
                              "car4\r\nlandstal 1 1 1 1\r\nLandStal 2 2 2 2\r\nend\r\n",
                              four({{2, 2, 2, 2}})},
        SanAndreasVehicleCase{"ALaterLineOfNoNumbersLeavesNone",
                              "car4\r\nlandstal 1 1 1 1\r\nlandstal # none\r\nend\r\n", four({})},
        SanAndreasVehicleCase{"NumbersKeptInAByte", "car4\r\nlandstal 256 257 -1 +3\r\nend\r\n",
                              four({{0, 1, 255, 3}})},
        SanAndreasVehicleCase{"ACommentEndsTheNumbers",
                              "car4\r\nlandstal 1 2 3 4 #5 6 7 8\r\nend\r\n", four({{1, 2, 3, 4}})},
        SanAndreasVehicleCase{"ANameInCapitalsAndCommas", "car4\r\n  LANDSTAL,9,8,7,6\r\nend\r\n",
                              four({{9, 8, 7, 6}})},
        SanAndreasVehicleCase{"AnotherVehicleOnly", "car4\r\nlandstalx 1 2 3 4\r\nend\r\n",
                              std::nullopt},
        SanAndreasVehicleCase{"OutsideASection", "landstal 1 2 3 4\r\ncar4\r\nend\r\n",
                              std::nullopt},
        SanAndreasVehicleCase{"ASectionLeftOpen", "car4\r\nlandstal 1 2 3 4", four({{1, 2, 3, 4}})},
        SanAndreasVehicleCase{"CarsOpensTheTwoColourSection", "cars\r\nlandstal 1 2 3 4\r\nend\r\n",
                              two({{1, 2, 0, 0}, {3, 4, 0, 0}})},
        // The game looks for a section's word past at most ten blanks.
        SanAndreasVehicleCase{"TenBlanksBeforeTheWord",
                              "          car4\r\nlandstal 1 2 3 4\r\nend\r\n",
                              four({{1, 2, 3, 4}})},
        SanAndreasVehicleCase{"ElevenBlanksBeforeTheWord",
                              "           car4\r\nlandstal 1 2 3 4\r\nend\r\n", std::nullopt},
        SanAndreasVehicleCase{"AnEndAfterElevenBlanksClosesNothing",
                              "car4\r\n           end\r\nlandstal 1 2 3 4\r\nend\r\n",
                              four({{1, 2, 3, 4}})},
        // The loader reads 1023 bytes at a time: a longer line goes on as another.
        SanAndreasVehicleCase{"ALongLineGoesOnAsAnother", landstalAfterBlanks(1018),
                              four({{1, 2, 3, 4}})},
        SanAndreasVehicleCase{"AZeroByteEndsTheLine",
                              std::string("car4\r\nlandstal 1 2 3 4\0 5 6 7 8\r\nend\r\n", 38),
                              four({{1, 2, 3, 4}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the vehicles asked for are kept, and a name the file does not hold has none.
TEST(SanAndreasColoursRead, KeepsOnlyTheVehiclesAskedFor) {
    const std::optional<SanAndreasColours> read =
        readAll("car\r\nbravura 1 2\r\nend\r\ncar4\r\nlandstal 1 2 3 4\r\nend\r\n",
                {"LANDSTAL", "infernus"});
    ASSERT_TRUE(read);
    ASSERT_NE(read->coloursOf("landstal"), nullptr);
    EXPECT_EQ(read->coloursOf("Landstal")->variants, (std::vector<ColourQuad>{{1, 2, 3, 4}}));
    EXPECT_EQ(read->coloursOf("bravura"), nullptr);
    EXPECT_EQ(read->coloursOf("infernus"), nullptr);
}

struct SanAndreasPaletteCase {
    const char* name;
    std::size_t lines;  // colour lines written, each i,i,i
    std::size_t size;   // the palette's size as read
};

class SanAndreasPalette : public ::testing::TestWithParam<SanAndreasPaletteCase> {};

TEST_P(SanAndreasPalette, HoldsAtMost128Colours) {
    std::string file = "col\r\n";
    for (std::size_t i = 0; i < GetParam().lines; ++i) {
        file += std::to_string(i) + "," + std::to_string(i) + "," + std::to_string(i) + "\r\n";
    }
    const std::optional<SanAndreasColours> read = readAll(file + "end\r\n", {});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->palette.size(), GetParam().size);
    EXPECT_EQ(read->colourLines, GetParam().lines);
    if (GetParam().size > 0) {
        const auto last = static_cast<std::uint8_t>(GetParam().size - 1);
        EXPECT_EQ(read->palette.colour(static_cast<int>(last)), (Rgb{last, last, last}));
    }
    EXPECT_EQ(read->palette.colour(static_cast<int>(GetParam().size)), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SanAndreasPalette,
    ::testing::Values(SanAndreasPaletteCase{"None", 0, 0}, SanAndreasPaletteCase{"Stock", 127, 127},
                      SanAndreasPaletteCase{"Full", 128, 128},
                      SanAndreasPaletteCase{"MoreThanItHolds", 130, 128},
                      SanAndreasPaletteCase{"AsManyAsTheOtherGames", 256, 128}),
    [](const auto& info) { return std::string(info.param.name); });

// A palette line the game cannot read takes its index with no colour to tell,
// and a comment or a blank line takes none.
TEST(SanAndreasColoursRead, APaletteLineOfNoNumbersKeepsItsIndex) {
    const std::optional<SanAndreasColours> read =
        readAll("col\r\n1 2 3\r\n# a comment\r\n\r\nx 5 6\r\n7,8,9\r\nend\r\n", {});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->palette.size(), 3u);
    EXPECT_EQ(read->palette.colour(1), std::nullopt);
    EXPECT_EQ(read->palette.colour(2), (Rgb{7, 8, 9}));
}

namespace {

class FailingAfter final : public ByteSource {
  public:
    explicit FailingAfter(std::string_view before) : m_before(before) {}
    std::int64_t read(char* buffer, std::size_t size) override {
        const std::int64_t got = m_before.read(buffer, size);
        return got > 0 ? got : -1;
    }

  private:
    MemorySource m_before;
};

}  // namespace

TEST(SanAndreasColoursRead, AReadErrorIsNoFile) {
    FailingAfter failing("car4\r\nlandstal 1 2 3 4\r\n");
    EXPECT_EQ(readSanAndreasColours(failing, {"landstal"}), std::nullopt);
    EXPECT_EQ(readSanAndreasColours("no such folder\\carcols.dat", {"landstal"}), std::nullopt);
}
