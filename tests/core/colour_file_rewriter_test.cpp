#include "colour_file_rewriter.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

using namespace core;
using test::GameFolder;
namespace fs = std::filesystem;

namespace {

RewriteResult rewrite(const GameFolder& game, const std::string& vehicle, const std::string& line) {
    return RewriteColourFile(game.colourFileJoined(), game.gameFolder(), vehicle, line);
}

std::string rewritten(const std::string& original, const std::string& vehicle,
                      const std::string& line) {
    GameFolder game;
    test::writeBytes(game.colourFile(), original);
    EXPECT_EQ(rewrite(game, vehicle, line), RewriteResult::Success);
    EXPECT_FALSE(test::exists(game.tempFile()));
    return test::readBytes(game.colourFile());
}

}  // namespace

struct MatchCase {
    const char* name;
    std::string line;
    bool replaced;
};

class LineMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LineMatch, ReplacesOnlyTheVehiclesOwnLine) {
    const MatchCase& c = GetParam();
    // The vehicle's own line first, so that there is always one to replace.
    const std::string original = "N,9\r\n" + c.line + "\r\nafter\r\n";
    const std::string expected =
        "N,1,2,\r\n" + (c.replaced ? std::string("N,1,2,") : c.line) + "\r\nafter\r\n";
    EXPECT_EQ(rewritten(original, "N", "N,1,2,"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineMatch,
    ::testing::Values(MatchCase{"NameAlone", "N", true}, MatchCase{"Comma", "N,0,0,", true},
                      MatchCase{"Space", "N 0 0", true}, MatchCase{"Tab", "N\t0,0", true},
                      MatchCase{"Digit", "N2,0,0", false}, MatchCase{"Letter", "Nx,0,0", false},
                      MatchCase{"Underscore", "N_,0", false}, MatchCase{"Hyphen", "N-,0", false},
                      MatchCase{"OtherCase", "n,0,0", false},
                      MatchCase{"SpaceInFront", " N,0,0", false}, MatchCase{"Shorter", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewriteColourFile, ChangesTheVehiclesLinesAndNothingElseByteForByte) {
    // Laid out like the games' own file: comments, tabs, a vehicle on two lines,
    // a name that starts another, unmapped bytes, and a last line without its end.
    const std::string original =
        "# carcols.dat\r\n"
        "col\r\n"
        "0,0,0\t\t# 0 black\r\n"
        "end\r\n"
        "\r\n"
        "car\r\n"
        "landstal, 4,1, 123,1\r\n"
        "banshee,\t1,1, 3,3\r\n"
        "banshee2, 7,7\r\n"
        "\xc0\xff junk \x80\r\n"
        "banshee\r\n"
        "end";
    const std::string expected =
        "# carcols.dat\r\n"
        "col\r\n"
        "0,0,0\t\t# 0 black\r\n"
        "end\r\n"
        "\r\n"
        "car\r\n"
        "landstal, 4,1, 123,1\r\n"
        "banshee,0,12,\r\n"
        "banshee2, 7,7\r\n"
        "\xc0\xff junk \x80\r\n"
        "banshee,0,12,\r\n"
        "end\r\n";
    EXPECT_EQ(rewritten(original, "banshee", "banshee,0,12,"), expected);
}

struct EndingCase {
    const char* name;
    std::string original;
    std::string expected;
};

class Endings : public ::testing::TestWithParam<EndingCase> {};

TEST_P(Endings, BecomeCrLf) {
    EXPECT_EQ(rewritten(GetParam().original, "N", "N,5,5,"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Endings,
    ::testing::Values(EndingCase{"LoneCr", "a\rN,1\rb\r", "a\r\nN,5,5,\r\nb\r\n"},
                      EndingCase{"LfOnlyStartingWithTheName", "N,1\nb\n", "N,5,5,\r\n"},
                      EndingCase{"LfOnlyAfterTheLine", "N,1\r\na\nb\n", "N,5,5,\r\na\nb\n\r\n"},
                      EndingCase{"NoExtraLineAfterFinalEnd", "a\r\nN\r\n", "a\r\nN,5,5,\r\n"},
                      EndingCase{"EmptyLinesStay", "\r\n\r\nN\r\n", "\r\n\r\nN,5,5,\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoLineCase {
    const char* name;
    std::string original;
    std::string vehicle;
};

class WithoutTheVehiclesLine : public ::testing::TestWithParam<NoLineCase> {};

// Nothing would change: nothing is written, and the caller hears why.
TEST_P(WithoutTheVehiclesLine, WritesNothingAndSaysSo) {
    GameFolder game;
    test::writeBytes(game.colourFile(), GetParam().original);
    EXPECT_EQ(rewrite(game, GetParam().vehicle, GetParam().vehicle + ",1,1,"),
              RewriteResult::NoVehicleLine);
    EXPECT_EQ(test::readBytes(game.colourFile()), GetParam().original);
    EXPECT_FALSE(test::exists(game.tempFile()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WithoutTheVehiclesLine,
    ::testing::Values(NoLineCase{"EmptyFile", "", "N"},
                      NoLineCase{"OtherVehiclesOnly", "M,1\r\nN2,1\r\n n,1\r\n", "N"},
                      // A file of LF alone is one line, which begins with "a".
                      NoLineCase{"LfOnlyIsOneLine", "a\nN,1\n", "N"},
                      NoLineCase{"EmptyNameMatchesNothing", ",0,0\r\n\r\nN,1\r\n", ""},
                      // The game reads no vehicle outside a car section.
                      NoLineCase{"OnlyInTheColourSection", "col\r\n n 1 2 3\r\nend\r\n", "N"},
                      NoLineCase{"NoSectionAtAll", " n,1\r\n", "N"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GameLineCase {
    const char* name;
    std::string original;
    std::string expected;
};

class TheLineTheGameUses : public ::testing::TestWithParam<GameLineCase> {};

// The game reads names without case and after blanks, and the last line wins:
// that line is replaced as well as those that begin with the name as given.
TEST_P(TheLineTheGameUses, IsReplacedTooAndEveryOtherByteStays) {
    EXPECT_EQ(rewritten(GetParam().original, "infernus", "infernus,5,5,"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TheLineTheGameUses,
    ::testing::Values(
        GameLineCase{"Capitals", "car\r\nINFERNUS, 1,2\r\nend\r\n",
                     "car\r\ninfernus,5,5,\r\nend\r\n"},
        GameLineCase{"Indented", "car\r\n  infernus 1 2\r\nend\r\n",
                     "car\r\ninfernus,5,5,\r\nend\r\n"},
        GameLineCase{"IndentedWithATabAndMixedCase", "car\r\n\tInFeRnUs,1,2 # x\r\nbus,3,3\r\nend",
                     "car\r\ninfernus,5,5,\r\nbus,3,3\r\nend\r\n"},
        // Only the last of the game's lines counts; an earlier one stays.
        GameLineCase{"OnlyTheLastOfSeveral", "car\r\nINFERNUS,1,1\r\nInfernus,2,2\r\nend\r\n",
                     "car\r\nINFERNUS,1,1\r\ninfernus,5,5,\r\nend\r\n"},
        // The lines of the name as given are all replaced, as they always were.
        GameLineCase{"TheOwnLinesAndTheGamesLine",
                     "car\r\ninfernus,1,1\r\n INFERNUS,2,2\r\nend\r\n",
                     "car\r\ninfernus,5,5,\r\ninfernus,5,5,\r\nend\r\n"},
        GameLineCase{"TheGamesLineIsAnOwnLine", "car\r\nINFERNUS,1,1\r\ninfernus,2,2\r\nend\r\n",
                     "car\r\nINFERNUS,1,1\r\ninfernus,5,5,\r\nend\r\n"},
        // Outside a car section the game reads no vehicle.
        GameLineCase{"NotInTheColourSection",
                     "col\r\nINFERNUS 1 2 3\r\nend\r\ncar\r\nInfernus,1,1\r\nend\r\n",
                     "col\r\nINFERNUS 1 2 3\r\nend\r\ncar\r\ninfernus,5,5,\r\nend\r\n"},
        // The game ends its lines at LF; carpaint's reader does not, and the
        // bytes around the line stay as they were, LF and all.
        GameLineCase{"LfOnly", "# x\ncar\nbus,1,1\nINFERNUS,1,2\nend\n",
                     "# x\ncar\nbus,1,1\ninfernus,5,5,\nend\n\r\n"},
        GameLineCase{"LastLineWithoutItsEnd", "car\r\n INFERNUS,1,2", "car\r\ninfernus,5,5,\r\n"},
        GameLineCase{"UnknownBytesAroundStay", "\xc0\xff\r\ncar\r\n Infernus,1 \xa0\r\n\x80\r\n",
                     "\xc0\xff\r\ncar\r\ninfernus,5,5,\r\n\x80\r\n"},
        // The games' files end with their car section, but nothing says so.
        GameLineCase{"CarSectionBeforeTheColours",
                     "car\r\n INFERNUS,1,2\r\nbus,3,3\r\nend\r\ncol\r\n1,2,3\r\nend\r\n",
                     "car\r\ninfernus,5,5,\r\nbus,3,3\r\nend\r\ncol\r\n1,2,3\r\nend\r\n"},
        GameLineCase{"TwoCarSections",
                     "car\r\nInfernus,1,1\r\nend\r\ncol\r\nend\r\ncar\r\n INFERNUS,2,2\r\nend\r\n",
                     "car\r\nInfernus,1,1\r\nend\r\ncol\r\nend\r\ncar\r\ninfernus,5,5,\r\nend\r\n"},
        // A lone CR ends a line for carpaint, not for the game: the game's line
        // goes on past it, but only its part with the name is replaced, and
        // what follows the CR stays a line of its own.
        GameLineCase{"LoneCrWithinTheGamesLine", "car\r\nINFERNUS, 1,2\rstinger, 3,4\r\nend\r\n",
                     "car\r\ninfernus,5,5,\r\nstinger, 3,4\r\nend\r\n"},
        GameLineCase{"LoneCrWithinTheOwnLine", "car\r\ninfernus, 1,2\rstinger, 3,4\r\nend\r\n",
                     "car\r\ninfernus,5,5,\r\nstinger, 3,4\r\nend\r\n"},
        GameLineCase{"LoneCrRightBeforeTheName", "car\r\nbus,1,1\r\n\rINFERNUS,1,2\r\nend\r\n",
                     "car\r\nbus,1,1\r\n\r\ninfernus,5,5,\r\nend\r\n"},
        GameLineCase{"LoneCrAmongTheBlanksBeforeTheName", "car\r\n \r\tINFERNUS,1,2\r\nend\r\n",
                     "car\r\n \r\ninfernus,5,5,\r\nend\r\n"},
        GameLineCase{"LoneCrsInTheLinesAround", "car\r\nbus\r1,1\r\nINFERNUS,1,2\r\nbus\r2\r\nend",
                     "car\r\nbus\r\n1,1\r\ninfernus,5,5,\r\nbus\r\n2\r\nend\r\n"},
        GameLineCase{"LoneCrLastInTheFile", "car\r\n INFERNUS,1,2\r", "car\r\ninfernus,5,5,\r\n"},
        // In a file of LF alone the game's line begins within carpaint's.
        GameLineCase{"LoneCrWithinTheGamesLineOfAnLfFile",
                     "car\nbus,1,1\nINFERNUS,1,2\rstinger,3,4\nend\n",
                     "car\nbus,1,1\ninfernus,5,5,\r\nstinger,3,4\nend\n\r\n"},
        GameLineCase{
            "LineEndsOfEveryKind",
            "col\r\n0,0,0\nend\r\ncar\nbus,1,1\r\n\rINFERNUS 1 2\rstinger,3,4\nend\r\n",
            "col\r\n0,0,0\nend\r\ncar\nbus,1,1\r\n\r\ninfernus,5,5,\r\nstinger,3,4\nend\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewriteColourFile, ReplacesTheGamesLineWhereverTheChunksEnd) {
    // Past the reader's first chunks, so that the line starts far into the file.
    const std::string filler = test::vehicleLines(600 * 1024);
    const std::string original = "car\r\n" + filler + "  INFERNUS,1,2\r\n" + filler + "end\r\n";
    EXPECT_EQ(rewritten(original, "infernus", "infernus,5,5,"),
              "car\r\n" + filler + "infernus,5,5,\r\n" + filler + "end\r\n");
}

// Lines of other vehicles, `bytes` long to the byte (at least 64).
std::string otherLines(std::size_t bytes) {
    std::string lines = test::vehicleLines(bytes - 64);
    const std::size_t rest = bytes - lines.size();
    lines += '#';
    lines.append(rest - 3, '-');
    lines += "\r\n";
    return lines;
}

struct ChunkCase {
    const char* name;
    std::size_t at;    // where the last of the game's lines begins
    std::size_t tail;  // how many bytes follow it
};

class GamesLineAcrossChunks : public ::testing::TestWithParam<ChunkCase> {};

// The file is read in chunks, and the game's line is known to be the last only
// at the end: wherever the chunks end, only the last one is replaced.
TEST_P(GamesLineAcrossChunks, IsReplacedAndTheOneBeforeStays) {
    const ChunkCase& c = GetParam();
    const std::string earlier = " INFERNUS,1,1\r\n";
    const std::string head = "car\r\n" + otherLines(c.at / 2) + earlier;
    const std::string before = head + otherLines(c.at - head.size());
    const std::string after = "infernus2,1\r\n" + otherLines(c.tail) + "end\r\n";
    ASSERT_EQ(before.size(), c.at);
    EXPECT_EQ(rewritten(before + "\tInfernus,2,2\r\n" + after, "infernus", "infernus,5,5,"),
              before + "infernus,5,5,\r\n" + after);
}

INSTANTIATE_TEST_SUITE_P(Files, GamesLineAcrossChunks,
                         ::testing::Values(ChunkCase{"BeforeAChunkEnds", 64 * 1024 - 3, 200},
                                           ChunkCase{"AtAChunksEnd", 64 * 1024, 200},
                                           ChunkCase{"JustAfterAChunk", 64 * 1024 + 1, 200},
                                           ChunkCase{"WithALongTail", 3 * 64 * 1024 - 7,
                                                     700 * 1024},
                                           ChunkCase{"AtACopyChunksEnd", 256 * 1024, 64 * 1024},
                                           ChunkCase{"FarIn", 2 * 1024 * 1024 + 11, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RewriteColourFile, ReplacesAGameLineLongerThanTheGameReadsWhole) {
    // The game cuts it, but it is one line as written: all of it goes.
    const std::string longLine = "INFERNUS,1,2," + std::string(3000, '7');
    EXPECT_EQ(rewritten("car\r\n" + longLine + "\r\nend\r\n", "infernus", "infernus,5,5,"),
              "car\r\ninfernus,5,5,\r\nend\r\n");
}

TEST(RewriteColourFile, StreamsALineLongerThanAnyBuffer) {
    const std::string tail(3 * 1024 * 1024 + 17, 'x');
    EXPECT_EQ(rewritten("N,0\r\nM,1\n" + tail, "N", "N,1,"), "N,1,\r\nM,1\n" + tail + "\r\n");
    EXPECT_EQ(rewritten("N,1\n" + tail + "\rnext", "N", "N,1,"), "N,1,\r\nnext\r\n");
}

TEST(RewriteColourFile, OverwritesALeftoverTemporaryFile) {
    GameFolder game;
    test::writeBytes(game.colourFile(), "N,1\r\n");
    test::writeBytes(game.tempFile(), std::string(10000, 'z'));
    ASSERT_EQ(rewrite(game, "N", "N,2,"), RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()), "N,2,\r\n");
    EXPECT_FALSE(test::exists(game.tempFile()));
}

TEST(RewriteColourFile, AMissingGameOrDataFolderIsAPathFailureAndCreatesNothing) {
    GameFolder noData(false);
    EXPECT_EQ(rewrite(noData, "N", "N,1,"), RewriteResult::PathFailure);
    EXPECT_TRUE(fs::is_empty(test::native(noData.gameFolder())));

    GameFolder game;
    const std::string missing = test::utf8(game.root() / "nowhere");
    EXPECT_EQ(RewriteColourFile(missing + "\\data\\carcols.dat", missing, "N", "N,1,"),
              RewriteResult::PathFailure);
    EXPECT_FALSE(test::exists(test::native(missing)));
}

TEST(RewriteColourFile, AMissingColourFileIsAnOtherFailure) {
    GameFolder game;
    EXPECT_EQ(rewrite(game, "N", "N,1,"), RewriteResult::OtherFailure);
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_FALSE(test::exists(game.colourFile()));
}

TEST(RewriteColourFile, LeavesAReadOnlyColourFileAsItIs) {
    GameFolder game;
    test::writeBytes(game.colourFile(), "N,1\r\nM,2\r\n");
    std::error_code error;
    fs::permissions(game.colourFile(), fs::perms::owner_read | fs::perms::group_read, error);
    ASSERT_FALSE(error) << error.message();
    // Holds for root too: the permission bits decide, not what the user may do.
    EXPECT_EQ(rewrite(game, "N", "N,7,"), RewriteResult::OtherFailure);
    EXPECT_EQ(test::readBytes(game.colourFile()), "N,1\r\nM,2\r\n");
    // Told before a byte is copied: no copy is left behind for every retry.
    EXPECT_FALSE(test::exists(game.tempFile()));
}

TEST(RewriteColourFile, ALaterCallAfterAFailureRunsAllStepsAgain) {
    GameFolder game;
    // A folder where the temporary file should go: the copy cannot start.
    ASSERT_TRUE(fs::create_directories(game.tempFile()));
    test::writeBytes(game.colourFile(), "N,1\r\n");
    EXPECT_EQ(rewrite(game, "N", "N,2,"), RewriteResult::TempInTheWay);
    EXPECT_EQ(test::readBytes(game.colourFile()), "N,1\r\n");

    ASSERT_GT(fs::remove_all(game.tempFile()), 0u);
    EXPECT_EQ(rewrite(game, "N", "N,2,"), RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()), "N,2,\r\n");

    // A missing colour file put back is found again, too.
    ASSERT_TRUE(fs::remove(game.colourFile()));
    EXPECT_EQ(rewrite(game, "N", "N,3,"), RewriteResult::OtherFailure);
    test::writeBytes(game.colourFile(), "N,2,\r\n");
    EXPECT_EQ(rewrite(game, "N", "N,3,"), RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()), "N,3,\r\n");
}

namespace {

// A col section of `count` colours, each line "i,i,i" (numbers taken modulo 256).
std::string colourSection(int count) {
    std::string section = "col\r\n";
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i % 256);
        section += n + ',' + n + ',' + n + "\r\n";
    }
    return section + "end\r\n";
}

// A rewrite that did not go ahead: the colour file as it was, no temporary
// file and no original kept.
void expectNothingWritten(const GameFolder& game, const std::string& original) {
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_EQ(test::readBytes(game.colourFile()), original);
    EXPECT_FALSE(test::exists(game.dataFolder() / "carcols_original.dat"));
}

const std::string kTwoColours = "col\r\n0,0,0\r\n255,255,255\r\nend\r\ncar\r\nN,1,1\r\nend\r\n";
constexpr Rgb kNew{16, 32, 48};

struct PaletteCase {
    const char* name;
    std::string original;
    int firstIndex;
    const char* colours;  // "#RRGGBB" each, a space between
    std::string line;     // for the vehicle "N"
    RewriteResult expected;
    std::string after;  // on Success; otherwise every file stays as it was
};

}  // namespace

class NewColoursInTheRewrite : public ::testing::TestWithParam<PaletteCase> {};

// The colours go in at the end of the col section in the style of its last
// colour line, in the same rewrite as the vehicle's line, and the game reads
// them at their numbers; a rewrite that cannot add them writes nothing at all.
TEST_P(NewColoursInTheRewrite, AreAddedInTheFilesStyleOrNothingIsWritten) {
    const PaletteCase& c = GetParam();
    NewColours added{c.firstIndex, {}};
    for (std::string_view rest = c.colours; !rest.empty();
         rest.remove_prefix(std::min<std::size_t>(8, rest.size()))) {
        added.colours.push_back(rgbOfHex(rest.substr(0, 7)).value());
    }
    GameFolder game;
    test::writeBytes(game.colourFile(), c.original);
    const RewriteResult result = RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N",
                                                   c.line, added, Original::Keep);
    EXPECT_EQ(result, c.expected);
    if (c.expected != RewriteResult::Success) {
        expectNothingWritten(game, c.original);
        return;
    }
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_EQ(test::readBytes(game.colourFile()), c.after);
    EXPECT_EQ(test::readBytes(game.dataFolder() / "carcols_original.dat"), c.original);
    const std::optional<Palette> palette = readPalette(game.colourFileJoined());
    ASSERT_TRUE(palette.has_value());
    EXPECT_EQ(palette->size(), c.firstIndex + added.colours.size());
    for (std::size_t i = 0; i < added.colours.size(); ++i) {
        EXPECT_EQ(palette->colour(c.firstIndex + static_cast<int>(i)), added.colours[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, NewColoursInTheRewrite,
    ::testing::Values(
        PaletteCase{"CrLfAndCommas", kTwoColours, 2, "#102030", "N,2,0,", RewriteResult::Success,
                    "col\r\n0,0,0\r\n255,255,255\r\n16,32,48\r\nend\r\ncar\r\nN,2,0,\r\nend\r\n"},
        // One long line for carpaint's reader: the copy ends it with CR LF, as always.
        PaletteCase{"LfAndSpaces", "col\n0 0 0\n9 9 9\nend\ncar\nN 1 1\nend\n", 2, "#102030",
                    "N,2,0,", RewriteResult::Success,
                    "col\n0 0 0\n9 9 9\n16 32 48\nend\ncar\nN,2,0,\nend\n\r\n"},
        PaletteCase{"CommasAndSpaces",
                    "col\r\n0, 0, 0\r\n9, 9, 9\r\nend\r\ncar\r\nN,1,1\r\nend\r\n", 2, "#102030",
                    "N,2,0,", RewriteResult::Success,
                    "col\r\n0, 0, 0\r\n9, 9, 9\r\n16, 32, 48\r\nend\r\ncar\r\nN,2,0,\r\nend\r\n"},
        PaletteCase{"TabsAndAComment", "col\r\n0\t0\t0\t# black\r\nend\r\ncar\r\nN,1,1\r\nend\r\n",
                    1, "#102030", "N,1,0,", RewriteResult::Success,
                    "col\r\n0\t0\t0\t# black\r\n16\t32\t48\r\nend\r\ncar\r\nN,1,0,\r\nend\r\n"},
        PaletteCase{"EachSeparatorAsItStands", "col\r\n1 ,2,\t3\r\nend\r\ncar\r\nN,1,1\r\nend\r\n",
                    1, "#102030", "N,1,0,", RewriteResult::Success,
                    "col\r\n1 ,2,\t3\r\n16 ,32,\t48\r\nend\r\ncar\r\nN,1,0,\r\nend\r\n"},
        // A line the game reads no colour from still takes its number.
        PaletteCase{"AnUnreadableLastLine", "col\r\n1 2 3\r\nbad\r\nend\r\ncar\r\nN,1,1\r\nend\r\n",
                    2, "#102030", "N,2,0,", RewriteResult::Success,
                    "col\r\n1 2 3\r\nbad\r\n16 32 48\r\nend\r\ncar\r\nN,2,0,\r\nend\r\n"},
        // The game reads "4 -5 -6": no blank to follow.
        PaletteCase{"NoSeparatorsToFollow", "col\r\n4-5-6\r\nend\r\ncar\r\nN,1,1\r\nend\r\n", 1,
                    "#102030", "N,1,0,", RewriteResult::Success,
                    "col\r\n4-5-6\r\n16,32,48\r\nend\r\ncar\r\nN,1,0,\r\nend\r\n"},
        PaletteCase{"TheLastLinesOwnEnd", "col\r\n1,2,3\nend\r\ncar\r\nN,1,1\r\nend\r\n", 1,
                    "#102030", "N,1,0,", RewriteResult::Success,
                    "col\r\n1,2,3\n16,32,48\nend\r\ncar\r\nN,1,0,\r\nend\r\n"},
        PaletteCase{"RightBeforeTheEndLine",
                    "col\r\n1,2,3\r\n# mine\r\n\r\n  end\r\ncar\r\nN,1,1\r\nend\r\n", 1, "#102030",
                    "N,1,0,", RewriteResult::Success,
                    "col\r\n1,2,3\r\n# mine\r\n\r\n16,32,48\r\n  end\r\ncar\r\nN,1,0,\r\nend\r\n"},
        // No colour line to follow: the games' own style, ended as the col line is.
        PaletteCase{"AnEmptySectionOfCrLf", "col\r\nend\r\ncar\r\nN,1,1\r\nend\r\n", 0, "#102030",
                    "N,0,0,", RewriteResult::Success,
                    "col\r\n16,32,48\r\nend\r\ncar\r\nN,0,0,\r\nend\r\n"},
        PaletteCase{"AnEmptySectionOfLf", "col\nend\ncar\nN,1,1\nend\n", 0, "#102030", "N,0,0,",
                    RewriteResult::Success, "col\n16,32,48\nend\ncar\nN,0,0,\nend\n\r\n"},
        PaletteCase{"SeveralInOrder", kTwoColours, 2, "#102030 #FFFFFF", "N,2,3,3,2,",
                    RewriteResult::Success,
                    "col\r\n0,0,0\r\n255,255,255\r\n16,32,48\r\n255,255,255\r\nend\r\ncar\r\n"
                    "N,2,3,3,2,\r\nend\r\n"},
        // The game's line is not one the copy replaces on its way: written again
        // after the new colours.
        PaletteCase{"TheGamesLineInAnotherCase",
                    "col\r\n1,2,3\r\nend\r\ncar\r\nbus,1,1\r\n  n,1,1\r\nend\r\n", 1, "#102030",
                    "N,1,0,", RewriteResult::Success,
                    "col\r\n1,2,3\r\n16,32,48\r\nend\r\ncar\r\nbus,1,1\r\nN,1,0,\r\nend\r\n"},
        PaletteCase{"TheTablesLast", colourSection(255) + "car\r\nN,1,1\r\nend\r\n", 255, "#102030",
                    "N,255,0,", RewriteResult::Success,
                    colourSection(255).substr(0, colourSection(255).size() - 5) +
                        "16,32,48\r\nend\r\ncar\r\nN,255,0,\r\nend\r\n"},
        PaletteCase{"NoNewColoursAndTheLinesIndicesInThePalette", kTwoColours, 2, "", "N,1,0,",
                    RewriteResult::Success,
                    "col\r\n0,0,0\r\n255,255,255\r\nend\r\ncar\r\nN,1,0,\r\nend\r\n"},
        PaletteCase{"BeyondTheTable", colourSection(256) + "car\r\nN,1,1\r\nend\r\n", 256,
                    "#102030", "N,1,0,", RewriteResult::PaletteFull, ""},
        PaletteCase{"OneTooMany", colourSection(255) + "car\r\nN,1,1\r\nend\r\n", 255,
                    "#102030 #102030", "N,1,0,", RewriteResult::PaletteFull, ""},
        PaletteCase{"NoColSection", "car\r\nN,1,1\r\nend\r\n", 0, "#102030", "N,0,0,",
                    RewriteResult::NoPaletteSection, ""},
        PaletteCase{"TheColSectionAfterTheCars", "car\r\nN,1,1\r\nend\r\ncol\r\n1,2,3\r\nend\r\n",
                    1, "#102030", "N,1,0,", RewriteResult::NoPaletteSection, ""},
        PaletteCase{"TwoColSections",
                    "col\r\n1,2,3\r\nend\r\ncol\r\n4,5,6\r\nend\r\ncar\r\nN,1,1\r\nend\r\n", 2,
                    "#102030", "N,2,0,", RewriteResult::NoPaletteSection, ""},
        PaletteCase{"APaletteLongerThanThought", kTwoColours, 1, "#102030", "N,1,0,",
                    RewriteResult::PaletteChanged, ""},
        PaletteCase{"APaletteShorterThanThought", kTwoColours, 3, "#102030", "N,3,0,",
                    RewriteResult::PaletteChanged, ""},
        PaletteCase{"AnIndexBeyondTheNewColours", kTwoColours, 2, "#102030", "N,3,0,",
                    RewriteResult::Refused, ""},
        PaletteCase{"AnIndexBeyondThePalette", kTwoColours, 2, "", "N,2,0,", RewriteResult::Refused,
                    ""},
        PaletteCase{"NoLineForTheVehicle", "col\r\n1,2,3\r\nend\r\ncar\r\nM,1,1\r\nend\r\n", 1,
                    "#102030", "N,1,0,", RewriteResult::NoVehicleLine, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy learns where the col section ends and where the game's line begins
// as the bytes come: both are written right with chunks of lines between them.
TEST(RewriteColourFile, AddsColoursAndReplacesTheGamesLineFarBeyondThem) {
    const std::string filler = test::vehicleLines(600 * 1024);
    GameFolder game;
    test::writeBytes(game.colourFile(), "col\r\n1,2,3\r\nend\r\ncar\r\n" + filler + "  n,1,1\r\n" +
                                            filler + "end\r\n");
    ASSERT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,1,0,",
                                NewColours{1, {kNew}}),
              RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()), "col\r\n1,2,3\r\n16,32,48\r\nend\r\ncar\r\n" +
                                                      filler + "N,1,0,\r\n" + filler + "end\r\n");
}

// A name longer than the copy's room for a line's first bytes: the copy takes
// its bytes out of the hand-off instead of looking at them in place.
TEST(RewriteColourFile, ReplacesTheLineOfANameLongerThanTheCopysRoom) {
    const std::string name(ViewSource::kRoomBefore + 100, 'n');
    const std::string filler = test::vehicleLines(1536 * 1024);
    EXPECT_EQ(
        rewritten("car\r\n" + filler + name + ",1,1\r\n" + filler + "end\r\n", name, "R,5,5,"),
        "car\r\n" + filler + "R,5,5,\r\n" + filler + "end\r\n");
}

namespace {

// San Andreas' file: four colours, a car section, and car4 after it.
const std::string kSanAndreasColours = "col\r\n0,0,0\r\n1,1,1\r\n2,2,2\r\n3,3,3\r\nend\r\n";

struct SanAndreasCase {
    const char* name;
    std::string original;
    std::string line;  // for the vehicle "bullet"
    RewriteResult expected;
    std::string after = {};  // on Success; otherwise every file stays as it was
    NewColours added = {};
};

}  // namespace

class SanAndreasRewrite : public ::testing::TestWithParam<SanAndreasCase> {};

// Every line of the vehicle is replaced where it stands, in car or car4, and
// the last one, which San Andreas takes the colours from, decides how many
// colours each variant needs; its palette holds 128.
TEST_P(SanAndreasRewrite, ReplacesTheLinesWhereTheyStandOrWritesNothing) {
    const SanAndreasCase& c = GetParam();
    GameFolder game;
    test::writeBytes(game.colourFile(), c.original);
    EXPECT_EQ(RewriteColourFile(ColourFileRules::SanAndreas, game.colourFileJoined(),
                                game.gameFolder(), "bullet", c.line, c.added, Original::Keep),
              c.expected);
    if (c.expected != RewriteResult::Success) {
        expectNothingWritten(game, c.original);
        return;
    }
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_EQ(test::readBytes(game.colourFile()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SanAndreasRewrite,
    ::testing::Values(
        SanAndreasCase{"FourColoursInCar4",
                       kSanAndreasColours + "car\r\nbus,1,1\r\nend\r\ncar4\r\nbullet,0,1,2,3\r\n"
                                            "end\r\n",
                       "bullet,3,2,1,0,", RewriteResult::Success,
                       kSanAndreasColours + "car\r\nbus,1,1\r\nend\r\ncar4\r\nbullet,3,2,1,0,\r\n"
                                            "end\r\n"},
        // One long line for carpaint's reader, ended with CR LF by the copy.
        SanAndreasCase{"FourColoursInCar4OfLf",
                       "col\n0 0 0\n1 1 1\n2 2 2\n3 3 3\nend\ncar4\nbus 0 0 0 0\nbullet 0 1 2 "
                       "3\nend\n",
                       "bullet,3,2,1,0,", RewriteResult::Success,
                       "col\n0 0 0\n1 1 1\n2 2 2\n3 3 3\nend\ncar4\nbus 0 0 0 0\nbullet,3,2,1,0,"
                       "\nend\n\r\n"},
        SanAndreasCase{"TwoColoursInCar", kSanAndreasColours + "car\r\nbullet,0,1\r\nend\r\n",
                       "bullet,3,2,", RewriteResult::Success,
                       kSanAndreasColours + "car\r\nbullet,3,2,\r\nend\r\n"},
        // The game's line is told as San Andreas tells it: in another case and
        // indented, in car4 (car to the first three bytes).
        SanAndreasCase{"TheGamesLineInCar4",
                       kSanAndreasColours + "car4\r\nbus,0,0,0,0\r\n  BULLET 0 1 2 3\r\nend\r\n",
                       "bullet,3,2,1,0,", RewriteResult::Success,
                       kSanAndreasColours + "car4\r\nbus,0,0,0,0\r\nbullet,3,2,1,0,\r\nend\r\n"},
        // Named in both sections, car4 last: both lines are replaced, and the
        // one in car4 decides.
        SanAndreasCase{"InBothSectionsCar4Last",
                       kSanAndreasColours + "car\r\nbullet,1,1\r\nend\r\ncar4\r\nBULLET,0,1,2,3\r\n"
                                            "end\r\n",
                       "bullet,3,2,1,0,", RewriteResult::Success,
                       kSanAndreasColours + "car\r\nbullet,3,2,1,0,\r\nend\r\ncar4\r\nbullet,3,2,1,"
                                            "0,\r\nend\r\n"},
        SanAndreasCase{"InBothSectionsCarLastTakesPairs",
                       kSanAndreasColours + "car4\r\nbullet,0,1,2,3\r\nend\r\ncar\r\nBullet,1,1\r\n"
                                            "end\r\n",
                       "bullet,3,2,", RewriteResult::Success,
                       kSanAndreasColours + "car4\r\nbullet,3,2,\r\nend\r\ncar\r\nbullet,3,2,\r\n"
                                            "end\r\n"},
        // The game would drop the colours of a variant cut short.
        SanAndreasCase{"ACountOfColoursCutShortInCar4",
                       kSanAndreasColours + "car\r\nbullet,1,1\r\nend\r\ncar4\r\nbullet,0,1,2,3\r\n"
                                            "end\r\n",
                       "bullet,3,2,1,0,1,2,", RewriteResult::Refused},
        SanAndreasCase{"AnOddCountInCar",
                       kSanAndreasColours + "car4\r\nbullet,0,1,2,3\r\nend\r\ncar\r\nbullet,1,1\r\n"
                                            "end\r\n",
                       "bullet,3,2,1,", RewriteResult::Refused},
        // Blanks beyond the tenth belong to the word: this end line closes
        // nothing, and the line after it is still one of car4.
        SanAndreasCase{"AnEndAfterElevenBlanksClosesNothing",
                       kSanAndreasColours + "car4\r\n           end\r\n BULLET,0,1,2,3\r\nend\r\n",
                       "bullet,3,2,1,0,", RewriteResult::Success,
                       kSanAndreasColours + "car4\r\n           end\r\nbullet,3,2,1,0,\r\nend\r\n"},
        SanAndreasCase{"TheTablesLastIndex",
                       colourSection(130) + "car4\r\nbullet,0,1,2,3\r\nend\r\n",
                       "bullet,127,0,0,0,", RewriteResult::Success,
                       colourSection(130) + "car4\r\nbullet,127,0,0,0,\r\nend\r\n"},
        SanAndreasCase{"AnIndexBeyondTheTable",
                       colourSection(130) + "car4\r\nbullet,0,1,2,3\r\nend\r\n",
                       "bullet,128,0,0,0,", RewriteResult::Refused},
        SanAndreasCase{"TheTablesLastColourAdded",
                       colourSection(127) + "car4\r\nbullet,0,1,2,3\r\nend\r\n",
                       "bullet,127,0,0,0,", RewriteResult::Success,
                       colourSection(127).substr(0, colourSection(127).size() - 5) +
                           "16,32,48\r\nend\r\ncar4\r\nbullet,127,0,0,0,\r\nend\r\n",
                       NewColours{127, {kNew}}},
        SanAndreasCase{"AColourBeyondTheTable",
                       colourSection(127) + "car4\r\nbullet,0,1,2,3\r\nend\r\n",
                       "bullet,127,128,0,0,", RewriteResult::PaletteFull, "",
                       NewColours{127, {kNew, Rgb{1, 2, 3}}}},
        SanAndreasCase{
            "AColourForAFullTable", colourSection(128) + "car4\r\nbullet,0,1,2,3\r\nend\r\n",
            "bullet,128,0,0,0,", RewriteResult::PaletteFull, "", NewColours{128, {kNew}}},
        // More lines than the table: the game already writes past it.
        SanAndreasCase{
            "AColourForAnOverfullTable", colourSection(130) + "car4\r\nbullet,0,1,2,3\r\nend\r\n",
            "bullet,127,0,0,0,", RewriteResult::PaletteFull, "", NewColours{127, {kNew}}},
        SanAndreasCase{"NoLineForTheVehicle", kSanAndreasColours + "car4\r\nbus,0,0,0,0\r\nend\r\n",
                       "bullet,3,2,1,0,", RewriteResult::NoVehicleLine}),
    [](const auto& info) { return std::string(info.param.name); });

// The first two games read no car4 of their own: its word is car to them, and
// they take 256 colours.
TEST(RewriteColourFile, TheFirstTwoGamesReadCar4AsACarSection) {
    GameFolder game;
    test::writeBytes(game.colourFile(), colourSection(130) +
                                            "car4\r\n           end\r\n"
                                            " BULLET,0,1,2,3\r\nend\r\n");
    EXPECT_EQ(RewriteColourFile(ColourFileRules::Gta3AndViceCity, game.colourFileJoined(),
                                game.gameFolder(), "bullet", "bullet,129,0,", NewColours{}),
              RewriteResult::NoVehicleLine);
    test::writeBytes(game.colourFile(), colourSection(130) + "car4\r\n BULLET,0,1,2,3\r\nend\r\n");
    EXPECT_EQ(RewriteColourFile(ColourFileRules::Gta3AndViceCity, game.colourFileJoined(),
                                game.gameFolder(), "bullet", "bullet,129,0,", NewColours{}),
              RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()),
              colourSection(130) + "car4\r\nbullet,129,0,\r\nend\r\n");
}
