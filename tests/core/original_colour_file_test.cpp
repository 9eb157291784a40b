// The original colour file kept once before the first repaint, and the way
// back to it, on real files; and the two refusals of the rewriter that leave
// every file as it was.
#include "original_colour_file.h"
#include "colour_file_rewriter.h"
#include "game_colour_file.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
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

fs::path recordFile(const GameFolder& game) {
    return game.dataFolder() / "carcols_original_record.ini";
}

// The record's lines but the time, which the caller checks apart.
std::string recordWithoutTime(const GameFolder& game, std::int64_t& keptAt) {
    std::string record = test::readBytes(recordFile(game));
    const std::size_t at = record.find("kept=");
    if (at == std::string::npos) {
        return record;
    }
    const std::size_t end = record.find("\r\n", at);
    keptAt = std::stoll(record.substr(at + 5, end - at - 5));
    return record.erase(at, end + 2 - at);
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

TEST(KeepOriginal, HasARecordOfItsNameSizeHashAndTime) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    const std::int64_t before = std::time(nullptr);
    ASSERT_EQ(repaint(game, "infernus", "infernus,0,12,"), RewriteResult::Success);
    const std::int64_t after = std::time(nullptr);
    std::int64_t keptAt = -1;
    EXPECT_EQ(recordWithoutTime(game, keptAt),
              "# carpaint kept the original colour file as it was before its first repaint\r\n"
              "file=carcols_original.dat\r\nsize=102\r\nfnv1a64=fc98efdaff8faaec\r\n");
    EXPECT_GE(keptAt, before);
    EXPECT_LE(keptAt, after);
    EXPECT_FALSE(test::exists(game.dataFolder() / "carcols_original_record.tmp"));
    const OriginalFile found = findOriginal(game.gameFolder());
    EXPECT_EQ(found.trust, OriginalTrust::Trusted);
    EXPECT_EQ(found.keptAt, keptAt);
}

TEST(KeepOriginal, TheHashIsFnv1a64) {
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ULL);
    // In pieces as in one.
    EXPECT_EQ(fnv1a64("bar", fnv1a64("foo")), 0x85944171f73967e8ULL);
}

struct ElseCase {
    const char* name;
    void (*lay)(const GameFolder& game);
};

class SomethingElseAtTheOriginalsName : public ::testing::TestWithParam<ElseCase> {};

// Neither trusted nor overwritten: the original goes under a name of its own,
// the record names it, and the way back puts it back.
TEST_P(SomethingElseAtTheOriginalsName, IsLeftAndTheOriginalIsKeptUnderItsOwnName) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    GetParam().lay(game);
    auto before = files(game);
    before.erase("game/data/carcols.dat");
    before.erase("game/data/carcols_original_record.ini");

    KeptOriginal kept;
    ASSERT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "infernus",
                                "infernus,0,12,", Original::Keep, &kept),
              RewriteResult::Success);
    EXPECT_EQ(kept.result, KeptOriginal::Result::KeptUnderOwnName);
    EXPECT_EQ(kept.name, "carcols_original_1.dat");
    EXPECT_EQ(test::readBytes(game.dataFolder() / "carcols_original_1.dat"), kOriginal);
    std::int64_t keptAt = 0;
    EXPECT_NE(recordWithoutTime(game, keptAt).find("\r\nfile=carcols_original_1.dat\r\n"),
              std::string::npos);
    auto after = files(game);
    for (const char* made : {"game/data/carcols.dat", "game/data/carcols_original_1.dat",
                             "game/data/carcols_original_record.ini"}) {
        after.erase(made);
    }
    EXPECT_EQ(after, before);

    // A second repaint keeps that one; the way back puts it back.
    ASSERT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "cheetah",
                                "cheetah,3,3,", Original::Keep, &kept),
              RewriteResult::Success);
    EXPECT_EQ(kept.result, KeptOriginal::Result::AlreadyKept);
    EXPECT_FALSE(test::exists(game.dataFolder() / "carcols_original_2.dat"));
    EXPECT_EQ(restoreOriginal(game.gameFolder()), RestoreResult::Restored);
    EXPECT_EQ(test::readBytes(game.colourFile()), kOriginal);
}

std::vector<ElseCase> elseCases() {
    std::vector<ElseCase> cases{
        {"AFolder", [](const GameFolder& game) { fs::create_directories(originalFile(game)); }},
        {"AnEmptyFile", [](const GameFolder& game) { test::writeBytes(originalFile(game), ""); }},
        {"ACutOffFile",
         [](const GameFolder& game) {
             test::writeBytes(originalFile(game), kOriginal.substr(0, kOriginal.size() - 20));
         }},
        {"ATextThatIsNoColourFile",
         [](const GameFolder& game) { test::writeBytes(originalFile(game), "kept before\r\n"); }},
    };
#ifndef _WIN32
    cases.push_back({"ALinkToAnotherFile", [](const GameFolder& game) {
                         test::writeBytes(game.root() / "other.dat", kOriginal);
                         fs::create_symlink(game.root() / "other.dat", originalFile(game));
                     }});
    cases.push_back({"ALinkToNothing", [](const GameFolder& game) {
                         fs::create_symlink(game.root() / "gone.dat", originalFile(game));
                     }});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, SomethingElseAtTheOriginalsName, ::testing::ValuesIn(elseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The original carpaint kept before the first repaint, changed or gone since
// while its record stays: the colour file is a repaint by then, so no later
// repaint keeps it as the original nor rewrites the record, the repaint still
// goes ahead and says the original is lost, and the way back puts nothing back.
struct LostCase {
    const char* name;
    void (*lose)(const GameFolder& game);
    RestoreResult wayBack;
    const char* lostName = "carcols_original.dat";
    bool recordRead = true;  // its time is told
};

class LostOriginal : public ::testing::TestWithParam<LostCase> {};

TEST_P(LostOriginal, IsNeverReplacedByARepaintAndNeverPutBack) {
    const LostCase& c = GetParam();
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    KeptOriginal kept;
    ASSERT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "infernus",
                                "infernus,0,12,", Original::Keep, &kept),
              RewriteResult::Success);
    ASSERT_EQ(kept.result, KeptOriginal::Result::Kept);
    std::int64_t keptAt = 0;
    recordWithoutTime(game, keptAt);
    c.lose(game);
    auto before = files(game);
    before.erase("game/data/carcols.dat");

    ASSERT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "cheetah",
                                "cheetah,3,3,", Original::Keep, &kept),
              RewriteResult::Success);
    EXPECT_EQ(kept.result, KeptOriginal::Result::Lost);
    EXPECT_EQ(kept.name, c.lostName);
    EXPECT_EQ(kept.keptAt, c.recordRead ? std::optional<std::int64_t>(keptAt) : std::nullopt);
    const std::string repainted = test::readBytes(game.colourFile());
    EXPECT_NE(repainted.find("infernus,0,12,\r\ncheetah,3,3,\r\n"), std::string::npos);
    auto after = files(game);
    after.erase("game/data/carcols.dat");
    EXPECT_EQ(after, before);

    const OriginalFile found = findOriginal(game.gameFolder());
    EXPECT_TRUE(found.recorded);
    EXPECT_NE(found.trust, OriginalTrust::Trusted);
    EXPECT_EQ(restoreOriginal(game.gameFolder()), c.wayBack);
    EXPECT_EQ(test::readBytes(game.colourFile()), repainted);
    after = files(game);
    after.erase("game/data/carcols.dat");
    EXPECT_EQ(after, before);
}

std::vector<LostCase> lostCases() {
    std::vector<LostCase> cases{
        {"Changed",
         [](const GameFolder& game) {
             test::writeBytes(originalFile(game), "car\r\nN,1\r\nend\r\n");
         },
         RestoreResult::NotTrusted},
        {"Emptied", [](const GameFolder& game) { test::writeBytes(originalFile(game), ""); },
         RestoreResult::NotTrusted},
        {"Deleted", [](const GameFolder& game) { fs::remove(originalFile(game)); },
         RestoreResult::NoOriginal},
        {"ReplacedByAFolder",
         [](const GameFolder& game) {
             fs::remove(originalFile(game));
             fs::create_directories(originalFile(game));
         },
         RestoreResult::NotTrusted},
        // What the record names is gone; a file at the usual name was never carpaint's.
        {"TheRecordNamesAFileThatIsGone",
         [](const GameFolder& game) {
             test::writeBytes(recordFile(game),
                              std::regex_replace(test::readBytes(recordFile(game)),
                                                 std::regex("file=carcols_original.dat"),
                                                 "file=carcols_original_5.dat"));
         },
         RestoreResult::NoOriginal, "carcols_original_5.dat"},
        {"TheRecordCannotBeRead",
         [](const GameFolder& game) { test::writeBytes(recordFile(game), "garbled\r\n"); },
         RestoreResult::NotTrusted, "carcols_original.dat", false},
    };
#ifndef _WIN32
    cases.push_back({"ReplacedByALinkToItsCopy",
                     [](const GameFolder& game) {
                         fs::rename(originalFile(game), game.root() / "copy.dat");
                         fs::create_symlink(game.root() / "copy.dat", originalFile(game));
                     },
                     RestoreResult::NotTrusted});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, LostOriginal, ::testing::ValuesIn(lostCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeepOriginal, TakesTheFirstFreeNameOfItsOwn) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    test::writeBytes(originalFile(game), "");
    test::writeBytes(game.dataFolder() / "carcols_original_1.dat", "someone's");
    KeptOriginal kept;
    ASSERT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "infernus",
                                "infernus,0,12,", Original::Keep, &kept),
              RewriteResult::Success);
    EXPECT_EQ(kept.name, "carcols_original_2.dat");
    EXPECT_EQ(test::readBytes(game.dataFolder() / "carcols_original_1.dat"), "someone's");
    EXPECT_EQ(test::readBytes(game.dataFolder() / "carcols_original_2.dat"), kOriginal);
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
        // Never carpaint's original: nothing is put back.
        RestoreCase{"AFolderInPlaceOfTheOriginal", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), "N,1\r\n");
                        fs::create_directories(originalFile(game));
                    },
                    RestoreResult::NotTrusted},
        RestoreCase{"AnEmptyOriginal", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), "N,1\r\n");
                        test::writeBytes(originalFile(game), "");
                    },
                    RestoreResult::NotTrusted},
        RestoreCase{"ACutOffOriginal", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), "N,1\r\n");
                        test::writeBytes(originalFile(game), kOriginal.substr(0, 70));
                    },
                    RestoreResult::NotTrusted},
        RestoreCase{"AnOriginalChangedSinceItWasKept", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), kOriginal);
                        ASSERT_EQ(repaint(game, "infernus", "infernus,0,12,"),
                                  RewriteResult::Success);
                        // As long, and a whole colour file still: only the content differs.
                        std::string changed = kOriginal;
                        changed[changed.find("64")] = '9';
                        test::writeBytes(originalFile(game), changed);
                    },
                    RestoreResult::NotTrusted},
        RestoreCase{"AnOriginalCutAfterItWasKept", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), kOriginal);
                        ASSERT_EQ(repaint(game, "infernus", "infernus,0,12,"),
                                  RewriteResult::Success);
                        test::writeBytes(originalFile(game), "");
                    },
                    RestoreResult::NotTrusted},
        RestoreCase{"ARecordNamingAFileElsewhere", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), "N,1\r\n");
                        test::writeBytes(game.root() / "elsewhere.dat", kOriginal);
                        test::writeBytes(originalFile(game), kOriginal);
                        test::writeBytes(recordFile(game),
                                         "file=../../elsewhere.dat\r\nsize=1\r\n"
                                         "fnv1a64=af63dc4c8601ec8c\r\nkept=0\r\n");
                    },
                    RestoreResult::NotTrusted},
        RestoreCase{"AFolderInPlaceOfTheTemporaryFile", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), "N,1\r\n");
                        test::writeBytes(originalFile(game), kOriginal);
                        fs::create_directories(game.tempFile() / "inside");
                    },
                    RestoreResult::TempInTheWay},
        RestoreCase{"AReadOnlyColourFile", true,
                    [](const GameFolder& game) {
                        test::writeBytes(game.colourFile(), "N,1\r\n");
                        test::writeBytes(originalFile(game), kOriginal);
                        fs::permissions(game.colourFile(),
                                        fs::perms::owner_read | fs::perms::group_read);
                    },
                    RestoreResult::Failure}),
    [](const auto& info) { return std::string(info.param.name); });

// The way back waits for a repaint of the folder as a repaint does, and then
// says so without touching a file.
TEST(RestoreOriginal, WhileARepaintHoldsTheFolderIsBusyAndChangesNothing) {
    GameFolder game;
    test::writeBytes(game.colourFile(), "N,1\r\n");
    ASSERT_EQ(
        RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,2,", Original::Keep),
        RewriteResult::Success);
    const auto before = test::snapshot(game.root());
    {
        platform::FolderLock::Result locked = platform::FolderLock::Result::Failed;
        const platform::FolderLock other = platform::FolderLock::take(
            colourFileLockPath(game.gameFolder()), std::chrono::milliseconds(0), locked);
        ASSERT_EQ(locked, platform::FolderLock::Result::Locked);
        EXPECT_EQ(restoreOriginal(game.gameFolder()), RestoreResult::Busy);
        EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,3,",
                                    Original::Keep),
                  RewriteResult::Busy);
    }
    // Given up, the lock leaves nothing behind: every file is as it was.
    EXPECT_EQ(test::snapshot(game.root()), before);
}

namespace {

struct PairsCase {
    const char* name;
    // What stands in the folder once the game's file is kOriginal.
    void (*lay)(const GameFolder& game);
    const char* vehicle;
    OriginalPairs::Status status;
    std::vector<ColourPair> pairs;
};

void repainted(const GameFolder& game) {
    ASSERT_EQ(repaint(game, "infernus", "infernus,0,0,"), RewriteResult::Success);
}

}  // namespace

class OriginalPairsOf : public ::testing::TestWithParam<PairsCase> {};

// One vehicle's way back reads only the original carpaint kept, as the game
// reads it: the last line of the vehicle, its pairs as the game takes them.
TEST_P(OriginalPairsOf, AreReadOnlyFromTheTrustedOriginal) {
    const PairsCase& c = GetParam();
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    c.lay(game);
    const auto before = files(game);
    const OriginalPairs read = readOriginalPairs(game.gameFolder(), c.vehicle);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.pairs, c.pairs);
    EXPECT_EQ(files(game), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OriginalPairsOf,
    ::testing::Values(
        PairsCase{"AfterARepaint",
                  repainted,
                  "INFERNUS",
                  OriginalPairs::Status::Found,
                  {{64, 1}, {75, 1}}},
        // The lone CR is a blank to the game.
        PairsCase{"AnotherVehicle", repainted, "cheetah", OriginalPairs::Status::Found, {{1, 1}}},
        PairsCase{
            "AVehicleWithoutALine", repainted, "banshee", OriginalPairs::Status::NoVehicleLine, {}},
        PairsCase{"NothingKept",
                  [](const GameFolder&) {},
                  "infernus",
                  OriginalPairs::Status::NoOriginal,
                  {}},
        PairsCase{"KeptBeforeThereWereRecords",
                  [](const GameFolder& game) { test::writeBytes(originalFile(game), kOriginal); },
                  "infernus",
                  OriginalPairs::Status::Found,
                  {{64, 1}, {75, 1}}},
        PairsCase{"ChangedSince",
                  [](const GameFolder& game) {
                      repainted(game);
                      std::string changed = kOriginal;
                      changed[changed.find("64")] = '9';
                      test::writeBytes(originalFile(game), changed);
                  },
                  "infernus",
                  OriginalPairs::Status::NotTrusted,
                  {}},
        PairsCase{"Gone",
                  [](const GameFolder& game) {
                      repainted(game);
                      fs::remove(originalFile(game));
                  },
                  "infernus",
                  OriginalPairs::Status::Gone,
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });
