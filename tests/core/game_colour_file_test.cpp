// The colour file as the game's loader reads it: lines of the file in, the
// palette and a vehicle's pairs out, each case a few lines of the format.
#include "game_colour_file.h"

#include "platform.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace core;
using namespace std::string_literals;

namespace {

using Colours = std::vector<std::optional<Rgb>>;
using Pairs = std::vector<ColourPair>;

// Stands for an index without a colour. Unlike a bare `{}`, it can sit between `Rgb` values in a
// `Colours` list and also be compared directly with what `colour` returns.
constexpr std::nullopt_t kNone = std::nullopt;

// Flattens the palette into a plain list, so one comparison checks the size, the order and the
// gaps together. A read that gives no palette is recorded as a failure and still returns an empty
// list.
Colours paletteOf(const std::string& bytes) {
    MemorySource source(bytes);
    const std::optional<Palette> palette = readPalette(source);
    EXPECT_TRUE(palette.has_value());
    Colours colours;
    // `EXPECT_TRUE` doesn't leave the function, so the loop itself must test `palette` before it
    // asks for the size.
    for (std::size_t i = 0; palette && i < palette->size(); ++i) {
        colours.push_back(palette->colour(static_cast<int>(i)));
    }
    return colours;
}

// Keeps three outcomes apart: no value when the vehicle has no line, an empty list when its line
// holds no whole pair, and otherwise the pairs in file order.
std::optional<Pairs> pairsOf(const std::string& bytes, const std::string& vehicle) {
    MemorySource source(bytes);
    return readVehicleColours(source, vehicle);
}

// `first`, then blanks up to `length` bytes: one line of the file without its end.
std::string padded(const std::string& first, std::size_t length) {
    // `length` must be at least `first.size()`: the subtraction is unsigned and would wrap to a
    // huge count. For "1,2,3" and 1023 it adds 1018 blanks.
    return first + std::string(length - first.size(), ' ');
}

}  // namespace

namespace core {
// GoogleTest finds this by argument-dependent lookup, so it has to live in `core` beside the type
// and not in the unnamed namespace. The casts make the channels print as numbers even if they are
// stored in a character type.
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << int(c.red) << ',' << int(c.green) << ',' << int(c.blue);
}
// Prints a pair as "(64 1)" in failure messages, found through the namespace of `ColourPair` in
// the same way.
void PrintTo(const ColourPair& p, std::ostream* os) {
    *os << '(' << int(p.main) << ' ' << int(p.second) << ')';
}
}  // namespace core

// One input and the palette expected from it. The name becomes part of the test's name, so it must
// be unique in its list and made of letters, digits and underscores.
struct PaletteCase {
    const char* name;
    // A `std::string` and not a `const char*`, because some cases hold a zero byte in the middle,
    // which would cut a C string short.
    std::string file;
    Colours palette;
};

// The cases run under the suite name "Lines/GamePalette", so the plain tests that also use the
// name `GamePalette` don't clash with this fixture.
class GamePalette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(GamePalette, IsWhatTheGameTakesFromTheColSection) {
    EXPECT_EQ(paletteOf(GetParam().file), GetParam().palette);
}

// Numbers wrap to one byte: 256 gives 0, -1 gives 255, 300 gives 44, and "1-2+3" reads as 1, -2,
// 3, so its middle channel is 254. Literals with a zero byte need the `s` suffix, or the string
// would end there. The one that starts with it is split in two, since `\0` directly followed by 1
// would be read as the octal escape `\01`. In the lone CR case "1,2,3" and the CR make 6 bytes,
// and 1017 blanks fill the line to 1023, so "4,5,6" starts the next one.
INSTANTIATE_TEST_SUITE_P(
    Lines, GamePalette,
    ::testing::Values(
        PaletteCase{"AsTheGamesOwnFile",
                    "# carcols.dat\r\ncol\r\n0,0,0\t\t# 0 black\r\n245,245,245\t# 1 white\r\n"
                    "end\r\ncar\r\nlandstal, 4,1, 123,1\r\nend\r\n",
                    {Rgb{0, 0, 0}, Rgb{245, 245, 245}}},
        PaletteCase{"SpacesInPlaceOfCommas", "col\r\n12 34\t56\r\nend\r\n", {Rgb{12, 34, 56}}},
        PaletteCase{"LeadingBlanksAndSpacesAroundCommas",
                    "  \tcol\r\n   10 , 20 ,30\r\n\tend\r\n",
                    {Rgb{10, 20, 30}}},
        PaletteCase{"CommentsAndEmptyLinesTakeNoIndex",
                    "col\r\n# reds\r\n\r\n \t \r\n1,2,3\r\n   # more\r\n4,5,6\r\nend\r\n",
                    {Rgb{1, 2, 3}, Rgb{4, 5, 6}}},
        PaletteCase{"UnreadableLinesStillTakeTheirIndex",
                    "col\r\n1,2,3\r\nred,0,0\r\n4,5\r\n7,8,9\r\nend\r\n",
                    {Rgb{1, 2, 3}, kNone, kNone, Rgb{7, 8, 9}}},
        PaletteCase{"ExtraNumbersAndTextAfterThreeAreIgnored",
                    "col\r\n1,2,3,4 five\r\nend\r\n",
                    {Rgb{1, 2, 3}}},
        PaletteCase{"NumbersKeepTheirLowByte",
                    "col\r\n256,-1,300\r\n+7,8,9\r\nend\r\n",
                    {Rgb{0, 255, 44}, Rgb{7, 8, 9}}},
        PaletteCase{"NumbersRunTogetherBySigns", "col\r\n1-2+3\r\nend\r\n", {Rgb{1, 254, 3}}},
        PaletteCase{"LfAloneEndsALine", "col\n1,2,3\n4,5,6\nend\n", {Rgb{1, 2, 3}, Rgb{4, 5, 6}}},
        // A lone CR is a space to the game: the whole file is the one line "col".
        PaletteCase{"LoneCrIsASpace", "col\r\n1,2\r3\r\n", {Rgb{1, 2, 3}}},
        PaletteCase{"LoneCrEndsNoLine", "col\r1,2,3\rend\r", {}},
        PaletteCase{"LastLineWithoutItsEnd", "col\r\n1,2,3", {Rgb{1, 2, 3}}},
        PaletteCase{"SectionWordsAreTheirFirstThreeLetters",
                    "colours\r\n1,2,3\r\nending\r\n4,5,6\r\ncollection\r\n7,8,9\r\n",
                    {Rgb{1, 2, 3}, Rgb{7, 8, 9}}},
        PaletteCase{"TwoColSectionsGoOnCounting",
                    "col\r\n1,1,1\r\nend\r\ncol\r\n2,2,2\r\nend\r\n",
                    {Rgb{1, 1, 1}, Rgb{2, 2, 2}}},
        PaletteCase{"LinesOutsideASectionAreNotColours",
                    "1,1,1\r\ncar\r\n2,2,2\r\nend\r\n3,3,3\r\ncol\r\n4,4,4\r\n",
                    {Rgb{4, 4, 4}}},
        PaletteCase{"NoColSection", "car\r\ninfernus,1,1\r\nend\r\n", {}},
        PaletteCase{"EmptyFile", "", {}},
        // The game's char is signed: a byte from 0x80 up is skipped like a
        // blank, but the numbers are scanned from the line's first byte.
        PaletteCase{"LeadingHighByteReadsNoNumbers",
                    "col\r\n\xA0 1,2,3\r\n4,5,6\r\n",
                    {kNone, Rgb{4, 5, 6}}},
        PaletteCase{"LineOfHighBytesIsEmpty", "col\r\n\xC0\xFF\r\n4,5,6\r\n", {Rgb{4, 5, 6}}},
        PaletteCase{"ZeroByteEndsTheLine", "col\r\n1,2\0,3\r\n4,5,6\r\n"s, {kNone, Rgb{4, 5, 6}}},
        // Ended before its first byte, the line is empty and takes no index.
        PaletteCase{"ZeroByteFirstIsAnEmptyLine",
                    "col\r\n\0"
                    "1,2,3\r\n4,5,6\r\n"s,
                    {Rgb{4, 5, 6}}},
        PaletteCase{"LineOf1023BytesIsReadWhole",
                    "col\r\n" + padded("1,2,3", 1023) + "\r\n4,5,6\r\n",
                    {Rgb{1, 2, 3}, Rgb{4, 5, 6}}},
        // Past 1023 bytes the rest of the line comes back as the next line.
        PaletteCase{"LongerLineGoesOnAsTheNextLine",
                    "col\r\n" + padded("1,2,3", 1023) + "4,5,6\r\n7,8,9\r\n",
                    {Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}}},
        PaletteCase{"LoneCrCountsTowardThe1023Bytes",
                    "col\r\n1,2,3\r" + std::string(1017, ' ') + "4,5,6\r\n",
                    {Rgb{1, 2, 3}, Rgb{4, 5, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes more colours than a palette holds and checks that the surplus is dropped without failing
// the read.
TEST(GamePalette, HoldsTheFirst256Indices) {
    std::string file = "col\r\n";
    for (int i = 0; i < 300; ++i) {
        // Red follows the index, so index 255 must hold red 255. Had later lines overwritten
        // earlier ones, the colour there would differ or the size would pass 256.
        file += std::to_string(i % 256) + ",0,0\r\n";
    }
    MemorySource source(file);
    const std::optional<Palette> palette = readPalette(source);
    ASSERT_TRUE(palette.has_value());
    EXPECT_EQ(palette->size(), 256u);
    EXPECT_EQ(palette->colour(255), (Rgb{255, 0, 0}));
    // An index just past either end answers with no colour, so callers can pass a number from a
    // vehicle's line without checking its range first.
    EXPECT_EQ(palette->colour(256), kNone);
    EXPECT_EQ(palette->colour(-1), kNone);
}

struct VehicleCase {
    const char* name;
    std::string file;
    std::string vehicle;
    // No value means the vehicle has no line that counts; an empty list means it has one, but
    // without a whole pair.
    std::optional<Pairs> pairs;
};

class GameVehicleColours : public ::testing::TestWithParam<VehicleCase> {};

// Reads the file for this one vehicle. The next test runs the same cases through the shared read,
// so a new case is checked against both.
TEST_P(GameVehicleColours, AreThePairsTheGameGivesTheVehicle) {
    EXPECT_EQ(pairsOf(GetParam().file, GetParam().vehicle), GetParam().pairs);
}

// The paint shop's one read gives every vehicle of its list what a read of
// that vehicle alone gives.
TEST_P(GameVehicleColours, AreWhatTheOneReadOfTheShopHolds) {
    MemorySource source(GetParam().file);
    // The vehicle stands between two others, so lines that belong to its neighbours in the list
    // must not leak into its pairs.
    const std::optional<GameColours> colours =
        readGameColours(source, {"landstal", GetParam().vehicle, "cheetah"});
    ASSERT_TRUE(colours.has_value());
    const std::vector<ColourPair>* held = colours->pairsOf(GetParam().vehicle);
    // `pairsOf` answers with a pointer that is null for a vehicle without a line. Turning null
    // into no value, and an empty list into an empty list, lets the same expectation serve both
    // readers.
    EXPECT_EQ(held != nullptr ? std::optional<Pairs>(*held) : std::nullopt, GetParam().pairs);
}

// The case differs on each side: the file says "INFERNUS", the request "infernus" and the lookup
// "Infernus", and all three must meet.
TEST(GameColours, HoldOnlyTheVehiclesAskedForFoundInAnyCase) {
    MemorySource source(
        "col\r\n1,2,3\r\nend\r\ncar\r\nlandstal,4,1\r\nINFERNUS,5,6\r\n"
        "cheetah,7,8\r\nend\r\n");
    const std::optional<GameColours> colours = readGameColours(source, {"infernus", "Cheetah"});
    ASSERT_TRUE(colours.has_value());
    EXPECT_EQ(colours->palette.colour(0), (Rgb{1, 2, 3}));
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(colours->pairsOf("Infernus"), nullptr);
    EXPECT_EQ(*colours->pairsOf("Infernus"), (Pairs{{5, 6}}));
    ASSERT_NE(colours->pairsOf("cheetah"), nullptr);
    EXPECT_EQ(*colours->pairsOf("cheetah"), (Pairs{{7, 8}}));
    // The file has a line for this vehicle, but it wasn't in the list asked for, so nothing is
    // held.
    EXPECT_EQ(colours->pairsOf("landstal"), nullptr);
}

// With nine pairs on a line, 9,9 is dropped; with the numbers 1,2,3, the 3 has no partner and is
// dropped too. In the overlong case "infernus,1,2" is padded to exactly 1023 bytes, so "3,4" comes
// back as its own line: a vehicle named "3" with the single number 4, hence a line without pairs.
INSTANTIATE_TEST_SUITE_P(
    Lines, GameVehicleColours,
    ::testing::Values(
        VehicleCase{"AsTheGamesOwnFile",
                    "col\r\n0,0,0\r\nend\r\ncar\r\nlandstal,\t4,1,\t123,1\r\n"
                    "infernus,\t64,1,\t75,1\r\ncheetah, 1,1, 2,2\r\nend\r\n",
                    "infernus", Pairs{{64, 1}, {75, 1}}},
        // Each line sets the vehicle's colours anew: the last one wins.
        VehicleCase{"TheLastOfItsLinesWins",
                    "car\r\ninfernus,1,1\r\ncheetah,2,2\r\ninfernus,3,3,4,4\r\nend\r\n", "infernus",
                    Pairs{{3, 3}, {4, 4}}},
        VehicleCase{"ALaterSectionWinsToo",
                    "car\r\ninfernus,1,1\r\nend\r\ncar\r\ninfernus,2,2\r\nend\r\n", "infernus",
                    Pairs{{2, 2}}},
        VehicleCase{"NamesCompareWithoutCase", "car\r\nInferNUS 5 6\r\nend\r\n", "infernus",
                    Pairs{{5, 6}}},
        VehicleCase{"OnlyTheFirstEightPairs",
                    "car\r\ninfernus,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9\r\nend\r\n", "infernus",
                    Pairs{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}},
        VehicleCase{"AnOddNumberLeavesTheLastOut", "car\r\ninfernus,1,2,3\r\nend\r\n", "infernus",
                    Pairs{{1, 2}}},
        VehicleCase{"NumbersStopAtAWord", "car\r\ninfernus,1,2,x,3,4\r\nend\r\n", "infernus",
                    Pairs{{1, 2}}},
        VehicleCase{"NumbersKeepTheirLowByte", "car\r\ninfernus,256,257\r\nend\r\n", "infernus",
                    Pairs{{0, 1}}},
        VehicleCase{"ANameAloneGivesNoPairs", "car\r\ninfernus\r\nend\r\n", "infernus", Pairs{}},
        VehicleCase{"LeadingBlanksAreSkipped", "car\r\n  \tinfernus 7 7\r\nend\r\n", "infernus",
                    Pairs{{7, 7}}},
        VehicleCase{"LfAloneEndsALine", "car\ninfernus,1,2\nend\n", "infernus", Pairs{{1, 2}}},
        VehicleCase{"NoLineForTheVehicle", "car\r\ncheetah,1,1\r\nend\r\n", "infernus",
                    std::nullopt},
        VehicleCase{"ANameThatBeginsAnother", "car\r\ninfernus2,1,1\r\nend\r\n", "infernus",
                    std::nullopt},
        VehicleCase{"OutsideTheCarSection", "infernus,1,1\r\ncar\r\nend\r\ninfernus,2,2\r\n",
                    "infernus", std::nullopt},
        VehicleCase{"InTheColSection", "col\r\ninfernus,1,1\r\nend\r\n", "infernus", std::nullopt},
        VehicleCase{"ACommentedLine", "car\r\n#infernus,1,1\r\nend\r\n", "infernus", std::nullopt},
        // The rest of an overlong line is a line of its own: here, a "vehicle"
        // named after the numbers that spilled over.
        VehicleCase{"PastTheLineLimitIsAnotherLine",
                    "car\r\n" + padded("infernus,1,2", 1023) + "3,4\r\nend\r\n", "3", Pairs{}},
        VehicleCase{"AnEmptyNameHasNoLine", "car\r\n,1,1\r\nend\r\n", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The file gets the encoded bytes while the lookup gets the original text, so the reader has to
// bring the two to one encoding before it compares them.
TEST(GameVehicleColours, FindsANameInTheCodePage) {
    const std::string name = "машина";
    const std::optional<std::string> bytes = platform::encodeText(name);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(pairsOf("car\r\n" + *bytes + ",3,4\r\nend\r\n", name), (Pairs{{3, 4}}));
}

TEST(GameLineReader, HandsOutLinesOfAtMost1023BytesHoweverLongTheLine) {
    // One line far longer than any buffer, then a short one.
    const std::string line(5 * 1024 * 1024 + 7, 'x');
    // The last line has no line end, so the test also covers a file that stops in the middle of a
    // line.
    const std::string file = line + "\r\nshort";
    MemorySource source(file);
    GameLineReader reader(source);
    std::string_view piece;
    std::size_t total = 0;
    std::size_t pieces = 0;
    // Stops with "short" still in `piece`, which the checks after the loop rely on. A reader that
    // ends early or fails leaves the loop as well and is caught by the totals.
    while (reader.next(piece) == GameLineReader::Status::Line && piece != "short") {
        // The game's own buffer: 1023 bytes and the closing NUL.
        EXPECT_LE(piece.size(), 1023u);
        total += piece.size();
        ++pieces;
    }
    // Equal sums show that no byte was lost or handed out twice where the line was cut.
    EXPECT_EQ(total, line.size());
    // 5 MiB + 7 bytes in pieces of 1023: 5125 full ones and 192 bytes left.
    EXPECT_EQ(pieces, 5126u);
    EXPECT_EQ(piece, "short");
    EXPECT_EQ(reader.next(piece), GameLineReader::Status::EndOfFile);
}

// Raw bytes in, and the lines expected from them without their line ends.
struct PieceCase {
    const char* name;
    std::string file;
    std::vector<std::string> lines;
};

class GameLines : public ::testing::TestWithParam<PieceCase> {};

// As fgets in text mode hands them out: CR LF and LF end a line, a lone CR is a
// byte of it, and a line is cut after 1023 bytes, wherever the chunks end.
TEST_P(GameLines, AreTheLinesTheGameReads) {
    MemorySource source(GetParam().file);
    GameLineReader reader(source);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.next(line) == GameLineReader::Status::Line) {
        // Copies the bytes, since a `string_view` doesn't own them and the same variable is passed
        // to the next call.
        lines.emplace_back(line);
    }
    EXPECT_EQ(lines, GetParam().lines);
}

// Exactly as long as a line may be, so whatever follows it shows how the cut behaves.
const std::string kFull(1023, 'x');
// 65535 line feeds: a CR LF put after them has its CR as the last byte of the first 64 KiB and its
// LF as the first byte of the next.
const std::string kChunkMinusOne(64 * 1024 - 1, '\n');

// A full line is cut before its CR LF, which then forms an empty line of its own. With 1022 bytes
// the line end still fits, so no empty line follows. A CR that is the very last byte has no LF
// after it and stays in the line.
INSTANTIATE_TEST_SUITE_P(
    Files, GameLines,
    ::testing::Values(
        PieceCase{"LoneCrStays", "a\rb\r\nc\nd", {"a\rb", "c", "d"}},
        PieceCase{"FullThenCrLfGivesAnEmptyLine", kFull + "\r\nz", {kFull, "", "z"}},
        PieceCase{"OneShortOfFullThenCrLf", kFull.substr(1) + "\r\nz", {kFull.substr(1), "z"}},
        PieceCase{"FullThenLoneCr", kFull + "\rz\n", {kFull, "\rz"}},
        PieceCase{"CrLfAcrossChunks", kChunkMinusOne + "\r\nz",
                  [] {
                      // One empty line for each of the 65535 line feeds. The CR LF across the
                      // boundary adds just one more, and "z" brings the total to 65537.
                      std::vector<std::string> lines(64 * 1024 - 1);
                      lines.push_back("");
                      lines.push_back("z");
                      return lines;
                  }()},
        PieceCase{"LastByteACr", "a\r", {"a\r"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the offsets in the file's own bytes, where a CR LF counts as two although neither byte is
// in the line.
TEST(GameLineReader, TellsWhereEachLineLies) {
    const std::string file = "ab\r\n\ncd\n" + kFull + "yz";
    MemorySource source(file);
    GameLineReader reader(source);
    std::string_view line;
    std::vector<std::tuple<std::uint64_t, std::uint64_t, bool>> places;
    while (reader.next(line) == GameLineReader::Status::Line) {
        places.emplace_back(reader.lineStart(), reader.lineEnd(), reader.lineCut());
    }
    using Place = std::tuple<std::uint64_t, std::uint64_t, bool>;
    // The end is the offset just past the line's text, before its line end. "ab" covers 0 to 2 and
    // its CR LF takes bytes 2 and 3, so the empty line lies at 4 and "cd" starts at 5. The full
    // line runs from 8 to 8 + 1023 = 1031 and is marked as cut, so the next piece starts at that
    // same offset with nothing between them.
    EXPECT_EQ(
        places,
        (std::vector<Place>{
            {0, 2, false}, {4, 4, false}, {5, 7, false}, {8, 1031, true}, {1031, 1033, false}}));
}

// An unreadable file must differ from an empty one: empty input gives a palette of size 0, a
// failed read gives no value at all.
TEST(GameColourFile, AFileThatCannotBeReadGivesNothing) {
    test::GameFolder game;
    EXPECT_EQ(readPalette(game.colourFileJoined()), std::nullopt);
    EXPECT_EQ(readVehicleColours(game.colourFileJoined(), "infernus"), std::nullopt);
    EXPECT_FALSE(readGameColours(game.colourFileJoined(), {"infernus"}).has_value());
    // A folder in place of the file.
    std::filesystem::create_directories(game.colourFile());
    // On Linux a folder can be opened for reading and only the read itself fails, so this is a
    // different failure from the missing file above.
    EXPECT_EQ(readPalette(game.colourFileJoined()), std::nullopt);
    EXPECT_EQ(readVehicleColours(game.colourFileJoined(), "infernus"), std::nullopt);
    EXPECT_FALSE(readGameColours(game.colourFileJoined(), {"infernus"}).has_value());
}

// Runs the overloads that take a path, while most other tests feed the same readers from memory.
TEST(GameColourFile, IsReadFromTheFileOnDisk) {
    test::GameFolder game;
    test::writeBytes(game.colourFile(), "col\r\n1,2,3\r\nend\r\ncar\r\ninfernus,0,0\r\nend\r\n");
    const std::optional<Palette> palette = readPalette(game.colourFileJoined());
    ASSERT_TRUE(palette.has_value());
    EXPECT_EQ(palette->size(), 1u);
    EXPECT_EQ(palette->colour(0), (Rgb{1, 2, 3}));
    // Pair 0,0 is a real pair of colour indices and must not be taken for a missing one.
    EXPECT_EQ(readVehicleColours(game.colourFileJoined(), "infernus"), (Pairs{{0, 0}}));
    const std::optional<GameColours> colours =
        readGameColours(game.colourFileJoined(), {"infernus"});
    ASSERT_TRUE(colours.has_value());
    EXPECT_EQ(colours->palette.colour(0), (Rgb{1, 2, 3}));
    ASSERT_NE(colours->pairsOf("infernus"), nullptr);
    EXPECT_EQ(*colours->pairsOf("infernus"), (Pairs{{0, 0}}));
}

// The unreadable line takes index 2, which moves the second 1,2,3 to index 3 and 7,7,7 to index 5.
TEST(GamePalette, FindsAColoursFirstIndexAndTheColoursThatStandTwice) {
    MemorySource source(
        "col\r\n1,2,3\r\n9,9,9\r\nbad\r\n1,2,3\r\n9,9,9\r\n7,7,7\r\n1,2,3\r\nend\r\n");
    const std::optional<Palette> palette = readPalette(source);
    ASSERT_TRUE(palette.has_value());
    EXPECT_EQ(palette->indexOf(Rgb{1, 2, 3}), 0);
    EXPECT_EQ(palette->indexOf(Rgb{7, 7, 7}), 5);
    // An unreadable line holds no colour, not black.
    EXPECT_EQ(palette->indexOf(Rgb{0, 0, 0}), std::nullopt);
    // Groups come in the order of their first index, with the indices rising inside each. A colour
    // that stands once, like 7,7,7, forms no group.
    EXPECT_EQ(repeatedColours(*palette), (std::vector<std::vector<int>>{{0, 3, 6}, {1, 4}}));
}

// Writing gives upper-case digits, while reading takes either case. Reading is strict about the
// rest: a "#" and exactly six hex digits, with no blank before them.
TEST(GameColour, IsWrittenAndReadAsHex) {
    EXPECT_EQ(hexOf(Rgb{0, 171, 255}), "#00ABFF");
    EXPECT_EQ(rgbOfHex("#00abFF"), (Rgb{0, 171, 255}));
    for (const char* bad : {"#12345", "#1234567", "#GGGGGG", "123456", "", "#", " #123456"}) {
        EXPECT_EQ(rgbOfHex(bad), std::nullopt) << bad;
    }
}

// A whole file and the verdict expected on whether its palette can take another colour.
struct RoomCase {
    const char* name;
    std::string file;
    PaletteRoom room;
};

class PaletteRoomOf : public ::testing::TestWithParam<RoomCase> {};

// Colours can be added only where every colour keeps its number: at the end of
// the one col section, before the cars.
TEST_P(PaletteRoomOf, IsWhatTheOneReadSays) {
    MemorySource source(GetParam().file);
    const std::optional<GameColours> colours = readGameColours(source, {"infernus"});
    ASSERT_TRUE(colours.has_value());
    EXPECT_EQ(colours->room, GetParam().room);
}

// The lines are all alike on purpose: a repeated colour still takes an index of its own, so only
// the count matters for the room left.
std::string colours(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += "1,2,3\r\n";
    }
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PaletteRoomOf,
    ::testing::Values(
        RoomCase{"OneSectionBeforeTheCars", "col\r\n1,2,3\r\nend\r\ncar\r\nend\r\n",
                 PaletteRoom::Room},
        RoomCase{"AnEmptySection", "col\r\nend\r\n", PaletteRoom::Room},
        RoomCase{"The255th", "col\r\n" + colours(255) + "end\r\n", PaletteRoom::Room},
        RoomCase{"Full", "col\r\n" + colours(256) + "end\r\n", PaletteRoom::Full},
        RoomCase{"BeyondFull", "col\r\n" + colours(300) + "end\r\n", PaletteRoom::Full},
        RoomCase{"NoSection", "car\r\ninfernus,1,1\r\nend\r\n", PaletteRoom::NoSection},
        RoomCase{"AnEmptyFile", "", PaletteRoom::NoSection},
        RoomCase{"NeverClosed", "col\r\n1,2,3\r\n", PaletteRoom::NoSection},
        RoomCase{"TwoSections", "col\r\n1,2,3\r\nend\r\ncol\r\nend\r\n", PaletteRoom::NoSection},
        RoomCase{"AfterTheCars", "car\r\nend\r\ncol\r\n1,2,3\r\nend\r\n", PaletteRoom::AfterCars},
        RoomCase{"OneBeforeAndOneAfter", "col\r\nend\r\ncar\r\nend\r\ncol\r\nend\r\n",
                 PaletteRoom::AfterCars},
        // Within a car section "col" is a vehicle's name to the game.
        RoomCase{"ColAsAVehicle", "col\r\nend\r\ncar\r\ncol 1 1\r\nend\r\n", PaletteRoom::Room}),
    [](const auto& info) { return std::string(info.param.name); });
