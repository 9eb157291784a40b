#include "colour_file_rewriter.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
                      NoLineCase{"EmptyNameMatchesNothing", ",0,0\r\n\r\nN,1\r\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_EQ(test::readBytes(game.tempFile()), "N,7,\r\nM,2\r\n");
}

TEST(RewriteColourFile, ALaterCallAfterAFailureRunsAllStepsAgain) {
    GameFolder game;
    // A folder where the temporary file should go: the copy cannot start.
    ASSERT_TRUE(fs::create_directories(game.tempFile()));
    test::writeBytes(game.colourFile(), "N,1\r\n");
    EXPECT_EQ(rewrite(game, "N", "N,2,"), RewriteResult::OtherFailure);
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
