// The original colour file kept once before the first repaint, and the way
// back to it, on real files; and the two refusals of the rewriter that leave
// every file as it was.
#include "original_colour_file.h"
#include "colour_file_rewriter.h"
#include "game_colour_file.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace core;
using test::GameFolder;
namespace fs = std::filesystem;

namespace {

// The game's own bytes, odd ones included: a LF alone, a lone CR, a byte the
// code page may not map, no end on the last line. The original keeps them all.
const std::string kOriginal =
    "# carcols.dat\r\ncol\r\n0,0,0\t\t# 0 black\n245,245,245\r\nend\r\ncar\r\n"
    "infernus,\t64,1,\t75,1\r\ncheetah, 1,1\r\xc0\xff\r\nend";

fs::path originalFile(const GameFolder& game) {
    return game.dataFolder() / "carcols_original.dat";
}

RewriteResult repaint(const GameFolder& game, const std::string& vehicle, const std::string& line) {
    return RewriteColourFile(game.colourFileJoined(), game.gameFolder(), vehicle, line,
                             Original::Keep);
}

// What the game folder holds, read from the disk.
std::map<std::string, std::string> files(const GameFolder& game) {
    return test::snapshot(game.root());
}

}  // namespace

TEST(KeepOriginal, TheFirstRepaintKeepsTheOriginalBytesAndALaterOneKeepsThemStill) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    ASSERT_EQ(repaint(game, "infernus", "infernus,0,12,"), RewriteResult::Success);
    EXPECT_EQ(test::readBytes(originalFile(game)), kOriginal);
    const std::string once = test::readBytes(game.colourFile());
    EXPECT_NE(once.find("infernus,0,12,\r\n"), std::string::npos);

    ASSERT_EQ(repaint(game, "cheetah", "cheetah,1,2,"), RewriteResult::Success);
    EXPECT_EQ(test::readBytes(originalFile(game)), kOriginal);
    EXPECT_NE(test::readBytes(game.colourFile()).find("cheetah,1,2,\r\n"), std::string::npos);
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_FALSE(test::exists(game.dataFolder() / "carcols_original.tmp"));
    EXPECT_TRUE(hasOriginal(game.gameFolder()));
}

TEST(KeepOriginal, AnOriginalThatIsThereIsNeverOverwritten) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    test::writeBytes(originalFile(game), "kept before\r\n");
    ASSERT_EQ(repaint(game, "infernus", "infernus,0,12,"), RewriteResult::Success);
    EXPECT_EQ(test::readBytes(originalFile(game)), "kept before\r\n");
}

TEST(KeepOriginal, ARewriteAloneLeavesNoOriginal) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    ASSERT_EQ(
        RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "infernus", "infernus,1,"),
        RewriteResult::Success);
    EXPECT_FALSE(test::exists(originalFile(game)));
}

struct RefusalCase {
    const char* name;
    void (*lay)(const GameFolder& game);  // after the colour file is written
    std::string vehicle;
    std::string line;
    RewriteResult expected;
};

class RepaintRefused : public ::testing::TestWithParam<RefusalCase> {};

// Whatever the reason, the files stand as they did: no original, no leftover.
TEST_P(RepaintRefused, LeavesEveryFileAsItWas) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    GetParam().lay(game);
    const auto before = files(game);
    EXPECT_EQ(repaint(game, GetParam().vehicle, GetParam().line), GetParam().expected);
    EXPECT_EQ(files(game), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepaintRefused,
    ::testing::Values(
        // The rewrite used to report success here with nothing changed.
        RefusalCase{"NoLineForTheVehicle", [](const GameFolder&) {}, "banshee", "banshee,0,12,",
                    RewriteResult::NoVehicleLine},
        RefusalCase{"NoLineForAnEmptyName", [](const GameFolder&) {}, "", ",0,12,",
                    RewriteResult::NoVehicleLine},
        RefusalCase{"ALineTheGameWouldNotReadWhole", [](const GameFolder&) {}, "infernus",
                    "infernus," + std::string(1015, '1'), RewriteResult::LineTooLong},
        RefusalCase{"AFolderInPlaceOfTheOriginal",
                    [](const GameFolder& game) { fs::create_directories(originalFile(game)); },
                    "infernus", "infernus,0,12,", RewriteResult::OtherFailure},
        RefusalCase{"AFolderInPlaceOfTheOriginalsTemporaryFile",
                    [](const GameFolder& game) {
                        fs::create_directories(game.dataFolder() / "carcols_original.tmp" /
                                               "inside");
                    },
                    "infernus", "infernus,0,12,", RewriteResult::OtherFailure}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewriteColourFile, TakesALineOfExactlyTheGamesLimit) {
    GameFolder game;
    test::writeBytes(game.colourFile(), "N,1\r\n");
    const std::string longest = "N," + std::string(kGameLineLimit - 2, '7');
    ASSERT_EQ(longest.size(), 1023u);
    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", longest),
              RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()), longest + "\r\n");
    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", longest + "7"),
              RewriteResult::LineTooLong);
    EXPECT_EQ(test::readBytes(game.colourFile()), longest + "\r\n");
}

TEST(RestoreOriginal, PutsTheOriginalBackByteForByteAndKeepsIt) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    ASSERT_EQ(repaint(game, "infernus", "infernus,0,12,"), RewriteResult::Success);
    ASSERT_NE(test::readBytes(game.colourFile()), kOriginal);

    EXPECT_EQ(restoreOriginal(game.gameFolder()), RestoreResult::Restored);
    EXPECT_EQ(test::readBytes(game.colourFile()), kOriginal);
    EXPECT_EQ(test::readBytes(originalFile(game)), kOriginal);
    EXPECT_FALSE(test::exists(game.tempFile()));

    // Once more changes nothing; a repaint after it keeps the same original.
    EXPECT_EQ(restoreOriginal(game.gameFolder()), RestoreResult::Restored);
    EXPECT_EQ(test::readBytes(game.colourFile()), kOriginal);
    ASSERT_EQ(repaint(game, "cheetah", "cheetah,3,3,"), RewriteResult::Success);
    EXPECT_EQ(test::readBytes(originalFile(game)), kOriginal);
}

TEST(RestoreOriginal, BringsBackAColourFileThatIsGone) {
    GameFolder game;
    test::writeBytes(originalFile(game), kOriginal);
    EXPECT_EQ(restoreOriginal(game.gameFolder()), RestoreResult::Restored);
    EXPECT_EQ(test::readBytes(game.colourFile()), kOriginal);
}

struct RestoreCase {
    const char* name;
    bool dataFolder;
    void (*lay)(const GameFolder& game);
    RestoreResult expected;
};

class RestoreRefused : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreRefused, ChangesNothing) {
    GameFolder game(GetParam().dataFolder);
    GetParam().lay(game);
    const auto before = files(game);
    EXPECT_EQ(restoreOriginal(game.gameFolder()), GetParam().expected);
    EXPECT_EQ(files(game), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreRefused,
    ::testing::Values(
        RestoreCase{"NoOriginalKept", true,
                    [](const GameFolder& game) { test::writeBytes(game.colourFile(), "N,1\r\n"); },
                    RestoreResult::NoOriginal},
        RestoreCase{"NoDataFolder", false, [](const GameFolder&) {}, RestoreResult::NoOriginal},
        RestoreCase{"AFolderInPlaceOfTheOriginal", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), "N,1\r\n");
                        fs::create_directories(originalFile(game));
                    },
                    RestoreResult::Failure},
        RestoreCase{"AFolderInPlaceOfTheTemporaryFile", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), "N,1\r\n");
                        test::writeBytes(originalFile(game), kOriginal);
                        fs::create_directories(game.tempFile() / "inside");
                    },
                    RestoreResult::Failure},
        RestoreCase{"AReadOnlyColourFile", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), "N,1\r\n");
                        test::writeBytes(originalFile(game), kOriginal);
                        fs::permissions(game.colourFile(),
                                        fs::perms::owner_read | fs::perms::group_read);
                    },
                    RestoreResult::Failure}),
    [](const auto& info) { return std::string(info.param.name); });
