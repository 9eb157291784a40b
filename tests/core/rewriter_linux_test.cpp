// The colour-file rewriter where Linux itself says no: a full disk, access
// denied to a user bound by permissions, paths at the system's limits, a flush
// to disk that fails; and links left where the temporary file goes.
#include "colour_file_rewriter.h"

#include "linux_fixtures.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

using namespace core;
using test::GameFolder;
namespace fs = std::filesystem;

namespace {

const std::string kOriginal = "N,1\r\nM,2\r\n";
const std::string kRewritten = "N,7,\r\nM,2\r\n";

RewriteResult rewrite(const std::string& game) {
    return RewriteColourFile(game + "\\data\\carcols.dat", game, "N", "N,7,");
}

// A path below `root` as snapshot() names it.
std::string snapshotName(const fs::path& root, const fs::path& path) {
    const std::u8string name = path.lexically_relative(root).generic_u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

// ---------------------------------------------------------------------------
// A full disk

struct FullDiskCase {
    const char* name;
    off_t room;  // bytes left free for the copy
};

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, IsAnOtherFailureThatLeavesTheColourFileAndALaterRewriteSucceeds) {
    GameFolder game(false);
    const test::SmallFileSystem disk(test::native(game.gameFolder()), 1024 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs for the game folder here (" << disk.error()
                     << "); the full-disk case needs CAP_SYS_ADMIN";
    }
    ASSERT_TRUE(fs::create_directories(game.dataFolder()));
    const std::string original = test::vehicleLines(256 * 1024) + "N,1,1\r\n";
    test::writeBytes(game.colourFile(), original);

    // Fill the disk, then give back the room the case leaves.
    const fs::path filler = test::native(game.gameFolder()) / "filler";
    ASSERT_TRUE(test::fillAllBut(filler, GetParam().room));
    ASSERT_LT(test::bytesAvailable(test::native(game.gameFolder()))
                  .value_or(std::numeric_limits<std::uint64_t>::max()),
              original.size());

    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,5,5,"),
              RewriteResult::OtherFailure);
    EXPECT_EQ(test::readBytes(game.colourFile()), original);

    ASSERT_TRUE(fs::remove(filler));
    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,5,5,"),
              RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()),
              original.substr(0, original.size() - 7) + "N,5,5,\r\n");
    EXPECT_FALSE(test::exists(game.tempFile()));
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDisk,
                         ::testing::Values(FullDiskCase{"NoRoomAtAll", 0},
                                           FullDiskCase{"RoomForPartOfTheCopy", 128 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A flush to disk that fails

namespace {

// The rewrite child once, in the game folder, with `environment` added.
std::optional<test::ChildProcess::End> rewriteInAChild(
    const GameFolder& game, const std::vector<std::string>& environment) {
    test::ChildProcess child(CARPAINT_REWRITE_CHILD,
                             {game.colourFileJoined(), game.gameFolder(), "N", "N,7,", "N,8,", "1"},
                             environment);
    EXPECT_TRUE(child.started()) << child.error();
    return child.wait();
}

}  // namespace

// The shim's fsync() reports EIO, as a disk does that cannot keep what it was
// given: the copy never reached the disk, so it must not replace the colour file.
TEST(RewriteColourFile, AFailedFlushToDiskIsAFailureThatLeavesTheColourFile) {
    std::string preload = CARPAINT_FAILING_FSYNC;
#ifdef CARPAINT_ASAN_RUNTIME
    // GCC's AddressSanitizer runtime must come first of all the libraries that
    // the child loads.
    preload = std::string(CARPAINT_ASAN_RUNTIME) + ':' + preload;
#elif defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
    GTEST_SKIP() << "no AddressSanitizer runtime was found to load before the shim";
#endif
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);

    const auto failed = rewriteInAChild(game, {"LD_PRELOAD=" + preload});
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->exited);
    EXPECT_EQ(failed->code, 1) << "the rewrite did not fail";  // 1: a RewriteColourFile failure
    EXPECT_EQ(test::readBytes(game.colourFile()), kOriginal);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game.colourFile())));

    // The same run without the shim: the shim alone made it fail.
    const auto succeeded = rewriteInAChild(game, {});
    ASSERT_TRUE(succeeded.has_value());
    EXPECT_TRUE(succeeded->exited);
    EXPECT_EQ(succeeded->code, 0);
    EXPECT_EQ(test::readBytes(game.colourFile()), kRewritten);
    EXPECT_FALSE(test::exists(game.tempFile()));
}

// ---------------------------------------------------------------------------
// A link where the temporary file goes

struct LinkCase {
    const char* name;
    const char* target;  // what the leftover link points to, below the temporary folder
    void (*lay)(const fs::path& target);
};

class LeftoverLink : public ::testing::TestWithParam<LinkCase> {};

// The temporary file is made anew: the link goes, what it points to stays as
// it is, and carcols.dat ends up a file of its own.
TEST_P(LeftoverLink, IsReplacedAndWhatItPointsToIsLeftAlone) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    const fs::path target = game.root() / GetParam().target;
    GetParam().lay(target);
    fs::create_symlink(target, game.tempFile());
    auto expected = test::snapshot(game.root());
    ASSERT_EQ(expected.erase(snapshotName(game.root(), game.tempFile()) + "@"), 1u);
    expected[snapshotName(game.root(), game.colourFile())] = kRewritten;

    EXPECT_EQ(rewrite(game.gameFolder()), RewriteResult::Success);
    EXPECT_EQ(test::snapshot(game.root()), expected);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game.colourFile())));
}

INSTANTIATE_TEST_SUITE_P(
    Links, LeftoverLink,
    ::testing::Values(
        LinkCase{"ToAnotherFile", "other.dat",
                 [](const fs::path& target) {
                     test::writeBytes(target, "another file\r\nN,1\r\n" + std::string(5000, 'o'));
                 }},
        LinkCase{"ToAMissingFile", "missing.dat", [](const fs::path&) {}},
        LinkCase{"ToTheColourFileItself", "game/data/carcols.dat", [](const fs::path&) {}},
        LinkCase{"ToAFolder", "folder",
                 [](const fs::path& target) { test::writeBytes(target / "inside", "kept"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Access denied

namespace {

void setMode(const fs::path& path, fs::perms permissions) {
    std::error_code error;
    fs::permissions(path, permissions, error);
    ASSERT_FALSE(error) << path.string() << ": " << error.message();
}

constexpr fs::perms kReadAndEnter =
    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kFolderMode = kReadAndEnter | fs::perms::owner_write;
constexpr fs::perms kFileMode =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;

}  // namespace

struct DeniedCase {
    const char* name;
    bool leftoverTemp;  // a writable temporary file from an earlier call
    // Takes rights away from the user of runUnprivileged, by permission bits.
    void (*deny)(const GameFolder& game);
    RewriteResult expected;
    bool tempGetsTheCopy;  // the copy was made, only putting it in place failed
};

class DeniedAccess : public ::testing::TestWithParam<DeniedCase> {};

TEST_P(DeniedAccess, GivesItsClassAndLosesNothing) {
    GameFolder game;
    // Let the unprivileged user through the temporary folder, and make the
    // game its own.
    setMode(game.root(), kFolderMode);
    test::writeBytes(game.colourFile(), kOriginal);
    if (GetParam().leftoverTemp) {
        test::writeBytes(game.tempFile(), "left over");
    }
    const fs::path folders[] = {test::native(game.gameFolder()), game.dataFolder()};
    const fs::path files[] = {game.colourFile(), game.tempFile()};
    for (const fs::path& path : folders) {
        test::giveToUnprivileged(path);
    }
    for (const fs::path& path : files) {
        if (test::exists(path)) {
            test::giveToUnprivileged(path);
        }
    }
    auto expected = test::snapshot(game.root());
    GetParam().deny(game);

    const std::optional<int> result =
        test::runUnprivileged([&] { return static_cast<int>(rewrite(game.gameFolder())); });

    // The rights back, so that the test may look whoever runs it.
    for (const fs::path& path : folders) {
        setMode(path, kFolderMode);
    }
    for (const fs::path& path : files) {
        if (test::exists(path)) {
            setMode(path, kFileMode);
        }
    }
    ASSERT_TRUE(result.has_value()) << "could not run the rewrite as an unprivileged user";
    EXPECT_EQ(static_cast<RewriteResult>(*result), GetParam().expected);
    if (GetParam().expected == RewriteResult::Success) {
        expected[snapshotName(game.root(), game.colourFile())] = kRewritten;
    }
    if (GetParam().tempGetsTheCopy) {
        expected[snapshotName(game.root(), game.tempFile())] = kRewritten;
    }
    EXPECT_EQ(test::snapshot(game.root()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rights, DeniedAccess,
    ::testing::Values(
        // The control: the set-up alone lets the user rewrite.
        DeniedCase{"NothingDenied", false, [](const GameFolder&) {}, RewriteResult::Success, false},
        DeniedCase{"DataFolderNotWritable", false,
                   [](const GameFolder& game) { setMode(game.dataFolder(), kReadAndEnter); },
                   RewriteResult::OtherFailure, false},
        DeniedCase{
            "ColourFileNotReadable", false,
            [](const GameFolder& game) { setMode(game.colourFile(), fs::perms::owner_write); },
            RewriteResult::OtherFailure, false},
        // A writable temporary file left over in a folder that is not: it
        // cannot be taken away to be made anew, so nothing is written at all.
        DeniedCase{"OnlyTheLeftoverTemporaryFileWritable", true,
                   [](const GameFolder& game) { setMode(game.dataFolder(), kReadAndEnter); },
                   RewriteResult::OtherFailure, false},
        // The folders are there; the user may not look into them.
        DeniedCase{"GameFolderCannotBeEntered", false,
                   [](const GameFolder& game) {
                       setMode(test::native(game.gameFolder()),
                               fs::perms::owner_read | fs::perms::owner_write);
                   },
                   RewriteResult::OtherFailure, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The longest names and paths: NAME_MAX bytes a name, PATH_MAX bytes a path with
// its terminating zero.

namespace {

constexpr std::size_t kLongestPath = PATH_MAX - 1;
constexpr std::size_t kTempFileTail = sizeof("/data/carcols_mod.dat") - 1;
constexpr std::size_t kColourFileTail = sizeof("/data/carcols.dat") - 1;

// A folder below `root` whose path is `length` bytes long, in names of at most
// NAME_MAX bytes.
std::string folderOfLength(const std::string& root, std::size_t length) {
    std::string path = root;
    while (length - path.size() > NAME_MAX + 1) {
        path += '/' + std::string(NAME_MAX, 'd');
    }
    return path + '/' + std::string(length - path.size() - 1, 'e');
}

std::string repeated(std::string_view text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

}  // namespace

enum class Laid { Nothing, DataFolder, ColourFile };

struct LongPathCase {
    const char* name;
    std::string (*gameFolder)(const std::string& root);
    Laid laid;
    RewriteResult expected;
};

class LongPaths : public ::testing::TestWithParam<LongPathCase> {};

TEST_P(LongPaths, GiveTheirClassAndTouchNothingElse) {
    const test::TempFolder root;
    const std::string game = GetParam().gameFolder(root.text());
    if (GetParam().laid == Laid::DataFolder) {
        ASSERT_TRUE(fs::create_directories(test::native(game + "/data")));
    } else if (GetParam().laid == Laid::ColourFile) {
        test::writeBytes(test::native(game + "/data/carcols.dat"), kOriginal);
    }
    auto expected = test::snapshot(root.path());
    EXPECT_EQ(rewrite(game), GetParam().expected);
    if (GetParam().expected == RewriteResult::Success) {
        expected[snapshotName(root.path(), test::native(game + "/data/carcols.dat"))] = kRewritten;
    }
    EXPECT_EQ(test::snapshot(root.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LongPaths,
    ::testing::Values(LongPathCase{"NamesOfTheLongestLength",
                                   [](const std::string& root) {
                                       // 255 bytes each, in Latin and in Cyrillic letters.
                                       return root + '/' + std::string(NAME_MAX, 'a') + '/' +
                                              repeated("Ж", NAME_MAX / 2) + 'x';
                                   },
                                   Laid::ColourFile, RewriteResult::Success},
                      LongPathCase{"TemporaryFileAtTheLongestPath",
                                   [](const std::string& root) {
                                       return folderOfLength(root, kLongestPath - kTempFileTail);
                                   },
                                   Laid::ColourFile, RewriteResult::Success},
                      // The folders are all there and only a file's path is too long: like
                      // any file that cannot be made or opened in a folder that exists.
                      LongPathCase{"TemporaryFileOneByteBeyond",
                                   [](const std::string& root) {
                                       return folderOfLength(root,
                                                             kLongestPath - kTempFileTail + 1);
                                   },
                                   Laid::ColourFile, RewriteResult::OtherFailure},
                      LongPathCase{"ColourFileOneByteBeyond",
                                   [](const std::string& root) {
                                       return folderOfLength(root,
                                                             kLongestPath - kColourFileTail + 1);
                                   },
                                   Laid::DataFolder, RewriteResult::OtherFailure},
                      // A folder whose own path is too long cannot be there at all.
                      LongPathCase{"GameFolderBeyondTheLongestPath",
                                   [](const std::string& root) {
                                       return folderOfLength(root, kLongestPath + 100);
                                   },
                                   Laid::Nothing, RewriteResult::PathFailure},
                      LongPathCase{"NameOneByteBeyond",
                                   [](const std::string& root) {
                                       return root + '/' + std::string(NAME_MAX + 1, 'a');
                                   },
                                   Laid::Nothing, RewriteResult::PathFailure}),
    [](const auto& info) { return std::string(info.param.name); });
