// The colour-file rewriter where Linux itself says no: a full disk, access
// denied to a user bound by permissions, paths at the system's limits, a flush
// to disk that fails; and links left where the temporary file goes.
#include "colour_file_rewriter.h"
#include "original_colour_file.h"

#include "kill_rounds.h"
#include "linux_fixtures.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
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
    // The part that was written goes: it would keep the disk full.
    EXPECT_FALSE(test::exists(game.tempFile()));

    ASSERT_TRUE(fs::remove(filler));
    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,5,5,"),
              RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()),
              original.substr(0, original.size() - 7) + "N,5,5,\r\n");
    EXPECT_FALSE(test::exists(game.tempFile()));
}

// The colour added with the repaint is part of the one copy: a disk that cannot
// take it leaves the file as it was, the palette too.
TEST(RewriteColourFile, AddingAColourOnAFullDiskLeavesTheColourFileAsItWas) {
    GameFolder game(false);
    const test::SmallFileSystem disk(test::native(game.gameFolder()), 1024 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs for the game folder here (" << disk.error()
                     << ")";
    }
    ASSERT_TRUE(fs::create_directories(game.dataFolder()));
    const std::string head = "col\r\n1,2,3\r\n";
    const std::string tail = "end\r\ncar\r\n" + test::vehicleLines(256 * 1024) + "N,1,1\r\nend\r\n";
    test::writeBytes(game.colourFile(), head + tail);
    const fs::path filler = test::native(game.gameFolder()) / "filler";
    ASSERT_TRUE(test::fillAllBut(filler, 128 * 1024));

    const NewColours added{1, {Rgb{4, 5, 6}}};
    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,1,0,", added),
              RewriteResult::OtherFailure);
    EXPECT_EQ(test::readBytes(game.colourFile()), head + tail);
    EXPECT_FALSE(test::exists(game.tempFile()));

    ASSERT_TRUE(fs::remove(filler));
    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,1,0,", added),
              RewriteResult::Success);
    std::string rewritten = head + "4,5,6\r\n" + tail;
    rewritten.replace(rewritten.rfind("N,1,1"), 5, "N,1,0,");
    EXPECT_EQ(test::readBytes(game.colourFile()), rewritten);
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

// The LD_PRELOAD value that loads `shim` into a child; nothing where the
// sanitizers' runtime cannot come first.
std::optional<std::string> preloading(const std::string& shim) {
#ifdef CARPAINT_ASAN_RUNTIME
    // GCC's AddressSanitizer runtime must come first of all the libraries that
    // the child loads.
    return "LD_PRELOAD=" + std::string(CARPAINT_ASAN_RUNTIME) + ':' + shim;
#elif defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
    return std::nullopt;
#else
    return "LD_PRELOAD=" + shim;
#endif
}

// The rewrite child's exit code for those arguments; -1 when it did not exit.
int childExitCode(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment) {
    test::ChildProcess child(CARPAINT_REWRITE_CHILD, arguments, environment);
    EXPECT_TRUE(child.started()) << child.error();
    const auto end = child.wait();
    return end && end->exited ? end->code : -1;
}

}  // namespace

// The shim's fsync() reports EIO, as a disk does that cannot keep what it was
// given: the copy never reached the disk, so it must not replace the colour file.
TEST(RewriteColourFile, AFailedFlushToDiskIsAFailureThatLeavesTheColourFile) {
    const std::optional<std::string> preload = preloading(CARPAINT_FAILING_FSYNC);
    if (!preload) {
        GTEST_SKIP() << "no AddressSanitizer runtime was found to load before the shim";
    }
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);

    const auto failed = rewriteInAChild(game, {*preload});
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
// One call of the writer's that fails: each is reported, never taken for success

enum class Step { Repaint, RepaintKeepingTheOriginal, WayBack };

struct FailingCallCase {
    const char* name;
    const char* fail;  // CARPAINT_FAIL for the shim
    Step step;
    // What carcols.dat holds after the failure; nullptr where the failure came
    // only after the new content was in place.
    const std::string* left;
    // The colour file and what the step makes of it, where not kOriginal and
    // kRewritten.
    const std::string* original = nullptr;
    const std::string* rewritten = nullptr;
};

class FailingCall : public ::testing::TestWithParam<FailingCallCase> {};

TEST_P(FailingCall, FailsTheStepAndLeavesNoTemporaryFile) {
    const FailingCallCase& c = GetParam();
    const std::optional<std::string> preload = preloading(CARPAINT_FAILING_CALLS);
    if (!preload) {
        GTEST_SKIP() << "no AddressSanitizer runtime was found to load before the shim";
    }
    const std::string& original = c.original != nullptr ? *c.original : kOriginal;
    const std::string& rewritten = c.rewritten != nullptr ? *c.rewritten : kRewritten;
    GameFolder game;
    test::writeBytes(game.colourFile(), original);
    const auto run = [&](Step step, const std::vector<std::string>& environment) {
        std::vector<std::string> arguments{"restore", game.gameFolder()};
        if (step != Step::WayBack) {
            arguments = {game.colourFileJoined(), game.gameFolder(), "N", "N,7,", "N,8,", "1"};
            if (step == Step::RepaintKeepingTheOriginal) {
                arguments.emplace_back("keep");
            }
        }
        return childExitCode(arguments, environment);
    };
    if (c.step == Step::WayBack) {
        // The original kept as the program keeps it, then the way back fails.
        ASSERT_EQ(run(Step::RepaintKeepingTheOriginal, {}), 0);
    }
    const std::string before = test::readBytes(game.colourFile());

    EXPECT_EQ(run(c.step, {*preload, std::string("CARPAINT_FAIL=") + c.fail}), 1)
        << "the failure was reported as success";
    if (c.left != nullptr) {
        EXPECT_EQ(test::readBytes(game.colourFile()), c.step == Step::WayBack ? before : *c.left);
    }
    EXPECT_FALSE(test::exists(game.tempFile()));
    for (const fs::directory_entry& entry : fs::directory_iterator(game.dataFolder())) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << " was left behind";
    }
    if (c.step == Step::RepaintKeepingTheOriginal && c.left != nullptr) {
        // No original whose bytes may never have reached the disk, nor a
        // record of one.
        EXPECT_FALSE(test::exists(game.dataFolder() / "carcols_original.dat"));
        EXPECT_FALSE(test::exists(game.dataFolder() / "carcols_original_record.ini"));
    }

    // The same step without the shim: the failing call alone made it fail.
    EXPECT_EQ(run(c.step, {}), 0);
    EXPECT_EQ(test::readBytes(game.colourFile()), c.step == Step::WayBack ? original : rewritten);
}

// The game's line, indented, is not one the copy replaces as it goes: the copy
// is cut back where that line began and written on from there.
const std::string kGamesLineOnly = "car\r\n N,1\r\nM,2\r\nend\r\n";
const std::string kGamesLineRewritten = "car\r\nN,7,\r\nM,2\r\nend\r\n";

INSTANTIATE_TEST_SUITE_P(
    Calls, FailingCall,
    ::testing::Values(
        // The colour file fits one write; half of it goes, then the disk is full.
        FailingCallCase{"AShortWriteOnANearlyFullDisk", "short-write", Step::Repaint, &kOriginal},
        FailingCallCase{"FlushOfTheRepaint", "fsync:carcols_mod.dat", Step::Repaint, &kOriginal},
        // The kept original and its record are each written and flushed on
        // their own: a failure of either keeps no original.
        FailingCallCase{"FlushOfTheKeptOriginal", "fsync:carcols_original.tmp",
                        Step::RepaintKeepingTheOriginal, &kOriginal},
        FailingCallCase{"FlushOfTheOriginalsRecord", "fsync:carcols_original_record.tmp",
                        Step::RepaintKeepingTheOriginal, &kOriginal},
        FailingCallCase{"FlushOfTheWayBack", "fsync:carcols_mod.dat", Step::WayBack, &kOriginal},
        FailingCallCase{"FlushOfTheFolderAfterTheRename", "folder-fsync", Step::Repaint, nullptr},
        FailingCallCase{"FlushOfTheFolderOnTheWayBack", "folder-fsync", Step::WayBack, nullptr},
        FailingCallCase{"CloseOfTheTemporaryFile", "close:carcols_mod.dat", Step::Repaint,
                        &kOriginal},
        FailingCallCase{"CloseOfTheColourFile", "close:carcols.dat", Step::Repaint, &kOriginal},
        FailingCallCase{"CloseOfTheKeptOriginal", "close:carcols_original.tmp",
                        Step::RepaintKeepingTheOriginal, &kOriginal},
        FailingCallCase{"CloseOfTheOriginalsRecord", "close:carcols_original_record.tmp",
                        Step::RepaintKeepingTheOriginal, &kOriginal},
        FailingCallCase{"CloseOfTheWayBack", "close:carcols_mod.dat", Step::WayBack, &kOriginal},
        FailingCallCase{"CutOfTheCopyBackToTheGamesLine", "ftruncate:carcols_mod.dat",
                        Step::Repaint, &kGamesLineOnly, &kGamesLineOnly, &kGamesLineRewritten}),
    [](const auto& info) { return std::string(info.param.name); });

// A file system that cannot flush a folder at all answers EINVAL, every time:
// the new names are as durable there as they can be, and each step goes
// through, as it must for the player to repaint anything at all.
TEST(RewriteColourFile, AFolderFlushThatTheFileSystemCannotDoFailsNoStep) {
    const std::optional<std::string> preload = preloading(CARPAINT_FAILING_CALLS);
    if (!preload) {
        GTEST_SKIP() << "no AddressSanitizer runtime was found to load before the shim";
    }
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    const std::vector<std::string> einval{*preload, "CARPAINT_FAIL=folder-fsync-einval"};

    EXPECT_EQ(
        childExitCode(
            {game.colourFileJoined(), game.gameFolder(), "N", "N,7,", "N,8,", "1", "keep"}, einval),
        0);
    EXPECT_EQ(test::readBytes(game.colourFile()), kRewritten);
    EXPECT_EQ(test::readBytes(game.dataFolder() / "carcols_original.dat"), kOriginal);
    EXPECT_EQ(childExitCode({"restore", game.gameFolder()}, einval), 0);
    EXPECT_EQ(test::readBytes(game.colourFile()), kOriginal);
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

// ---------------------------------------------------------------------------
// The colour file's identity: its mode, and a link that stands at its name

class KeptMode : public ::testing::TestWithParam<fs::perms> {};

TEST_P(KeptMode, StaysTheColourFilesMode) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    setMode(game.colourFile(), GetParam());
    EXPECT_EQ(rewrite(game.gameFolder()), RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()), kRewritten);
    EXPECT_EQ(fs::status(game.colourFile()).permissions(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KeptMode,
    ::testing::Values(static_cast<fs::perms>(0600), static_cast<fs::perms>(0640),
                      static_cast<fs::perms>(0664), static_cast<fs::perms>(0666)),
    [](const auto& info) {
        char name[8];
        std::snprintf(name, sizeof name, "Mode%03o", static_cast<unsigned>(info.param));
        return std::string(name);
    });

struct ColourLinkCase {
    const char* name;
    // The links from carcols.dat on, each as it is written; the last points to
    // "mods/carcols.dat" below the temporary folder.
    std::vector<std::string> links;
};

class ColourFileLink : public ::testing::TestWithParam<ColourLinkCase> {};

// As mod managers deploy it: the file lives elsewhere and carcols.dat points to
// it. The target gets the new content in its own folder; the links stay.
TEST_P(ColourFileLink, IsReplacedAtItsTargetAndStaysALink) {
    GameFolder game;
    const fs::path target = game.root() / "mods" / "carcols.dat";
    test::writeBytes(target, kOriginal);
    setMode(target, static_cast<fs::perms>(0640));
    const std::vector<std::string>& links = GetParam().links;
    fs::create_directories(game.dataFolder());
    std::vector<fs::path> names{game.colourFile()};
    for (std::size_t i = 1; i < links.size(); ++i) {
        names.push_back(game.root() / ("link" + std::to_string(i)));
    }
    std::vector<std::string> written;
    for (std::size_t i = 0; i < links.size(); ++i) {
        std::string link = links[i];
        if (link.starts_with("@root")) {
            link = game.root().string() + link.substr(5);
        }
        fs::create_symlink(link, names[i]);
        written.push_back(link);
    }
    auto expected = test::snapshot(game.root());
    expected[snapshotName(game.root(), target)] = kRewritten;

    EXPECT_EQ(rewrite(game.gameFolder()), RewriteResult::Success);
    EXPECT_EQ(test::snapshot(game.root()), expected);
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(fs::read_symlink(names[i]).string(), written[i]);
    }
    EXPECT_EQ(fs::status(target).permissions(), static_cast<fs::perms>(0640));
}

INSTANTIATE_TEST_SUITE_P(Links, ColourFileLink,
                         ::testing::Values(ColourLinkCase{"Relative", {"../../mods/carcols.dat"}},
                                           ColourLinkCase{"Absolute", {"@root/mods/carcols.dat"}},
                                           ColourLinkCase{"TwoLinks",
                                                          {"../../link1", "mods/carcols.dat"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// One rewrite of a folder at a time

// Two rewrites of one folder at once, as two windows make them: each waits for
// the other, none renames the other's half-written copy into place. One that
// waits longer than it may (a slow machine) says so and changes nothing.
TEST(RewriteColourFile, TwoAtOnceInOneFolderLeaveAWholeFileAndFailNever) {
    GameFolder game;
    const std::string body = test::vehicleLines(2 * 1024 * 1024) + "car\r\n";
    test::writeBytes(game.colourFile(), body + "N,1,\r\n");
    constexpr int kDone = 0;
    constexpr int kBusy = 3;
    int done = 0;
    for (int round = 0; round < 20; ++round) {
        const std::vector<std::string> arguments{
            game.colourFileJoined(), game.gameFolder(), "N", "N,7,", "N,8,", "1", "keep"};
        test::ChildProcess first(CARPAINT_REWRITE_CHILD, arguments);
        test::ChildProcess second(CARPAINT_REWRITE_CHILD, arguments);
        ASSERT_TRUE(first.started()) << first.error();
        ASSERT_TRUE(second.started()) << second.error();
        for (test::ChildProcess* child : {&first, &second}) {
            const auto end = child->wait();
            ASSERT_TRUE(end.has_value());
            EXPECT_TRUE(end->exited);
            ASSERT_TRUE(end->code == kDone || end->code == kBusy)
                << "a rewrite failed beside the other in round " << round;
            done += end->code == kDone ? 1 : 0;
        }
        ASSERT_EQ(test::readBytes(game.colourFile()), body + "N,7,\r\n") << "round " << round;
        EXPECT_FALSE(test::exists(game.tempFile()));
        EXPECT_FALSE(test::exists(game.dataFolder() / "carcols.lock"));
    }
    // Each round's first rewrite at least went through.
    EXPECT_GE(done, 20);
}

// Two rewrites of one folder at once, each killed at a random moment of its
// work, round after round: whoever holds the lock, carcols.dat is the old or the
// new content byte for byte after every kill.
TEST(RewriteColourFile, TwoAtOnceKilledAtRandomLeaveTheOldOrTheNewContentWhole) {
    GameFolder game;
    const std::string lines[2] = {"N,1,1,", "N,2,2,"};
    const std::string contents[2] = {test::largeColourFile(lines[0]),
                                     test::largeColourFile(lines[1])};
    test::writeBytes(game.colourFile(), contents[0]);
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(0, 150000);
    for (int round = 0; round < 24; ++round) {
        const std::vector<std::string> arguments{
            game.colourFileJoined(), game.gameFolder(),    "N",
            lines[round % 2],        lines[1 - round % 2], "0"};
        test::ChildProcess first(CARPAINT_REWRITE_CHILD, arguments);
        test::ChildProcess second(CARPAINT_REWRITE_CHILD, arguments);
        ASSERT_TRUE(first.started()) << first.error();
        ASSERT_TRUE(second.started()) << second.error();
        ASSERT_TRUE(first.waitForOutput());
        ASSERT_TRUE(second.waitForOutput());
        int at[2] = {moment(random), moment(random)};
        test::ChildProcess* children[2] = {&first, &second};
        if (at[1] < at[0]) {
            std::swap(at[0], at[1]);
            std::swap(children[0], children[1]);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(at[0]));
        children[0]->kill();
        std::this_thread::sleep_for(std::chrono::microseconds(at[1] - at[0]));
        children[1]->kill();
        first.wait();
        second.wait();
        ASSERT_NE(test::whichContent(game.colourFile(), contents), -1)
            << "round " << round << ": carcols.dat holds neither the old nor the new content";
    }
    // Whatever the kills left behind, the next rewrite succeeds and tidies up.
    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", lines[0]),
              RewriteResult::Success);
    EXPECT_EQ(test::whichContent(game.colourFile(), contents), 0);
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_FALSE(test::exists(game.dataFolder() / "carcols.lock"));
}

// Nothing but a file of carpaint's own is taken for the lock, and nothing but a
// file or a link for the temporary file: what else stands there is neither
// followed nor taken away, the repaint and the way back do not start, and each
// says which name is taken.
enum class Thing { Folder, Link, LinkToNothing, NamedPipe };

struct InTheWayCase {
    const char* name;
    const char* at;  // in the data folder
    Thing thing;
    RewriteResult repaint;
    RestoreResult wayBack;
};

class InTheWayOfTheRewrite : public ::testing::TestWithParam<InTheWayCase> {};

TEST_P(InTheWayOfTheRewrite, ChangesNothingAndSaysWhichNameIsTaken) {
    const InTheWayCase& c = GetParam();
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    // A repaint before keeps an original for the way back to try.
    ASSERT_EQ(
        RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,5,", Original::Keep),
        RewriteResult::Success);
    const fs::path other = game.root() / "other.dat";
    test::writeBytes(other, "another file");
    const fs::path at = game.dataFolder() / c.at;
    switch (c.thing) {
        case Thing::Folder:
            fs::create_directory(at);
            break;
        case Thing::Link:
            fs::create_symlink(other, at);
            break;
        case Thing::LinkToNothing:
            fs::create_symlink(game.root() / "nothing", at);
            break;
        case Thing::NamedPipe:
            ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
            break;
    }
    const auto expected = test::snapshot(game.root());

    EXPECT_EQ(rewrite(game.gameFolder()), c.repaint);
    EXPECT_EQ(test::snapshot(game.root()), expected);
    EXPECT_EQ(restoreOriginal(game.gameFolder()), c.wayBack);
    EXPECT_EQ(test::snapshot(game.root()), expected);
    EXPECT_EQ(fs::symlink_status(at).type(), c.thing == Thing::Folder ? fs::file_type::directory
                                             : c.thing == Thing::NamedPipe
                                                 ? fs::file_type::fifo
                                                 : fs::file_type::symlink);
}

INSTANTIATE_TEST_SUITE_P(
    Names, InTheWayOfTheRewrite,
    ::testing::Values(InTheWayCase{"FolderAtTheLock", "carcols.lock", Thing::Folder,
                                   RewriteResult::LockInTheWay, RestoreResult::LockInTheWay},
                      InTheWayCase{"LinkAtTheLock", "carcols.lock", Thing::Link,
                                   RewriteResult::LockInTheWay, RestoreResult::LockInTheWay},
                      InTheWayCase{"LinkToNothingAtTheLock", "carcols.lock", Thing::LinkToNothing,
                                   RewriteResult::LockInTheWay, RestoreResult::LockInTheWay},
                      InTheWayCase{"PipeAtTheLock", "carcols.lock", Thing::NamedPipe,
                                   RewriteResult::LockInTheWay, RestoreResult::LockInTheWay},
                      InTheWayCase{"FolderAtTheTemporaryFile", "carcols_mod.dat", Thing::Folder,
                                   RewriteResult::TempInTheWay, RestoreResult::TempInTheWay}),
    [](const auto& info) { return std::string(info.param.name); });

// Root repaints a file of another user's: the new file is that user's again,
// not root's. Only root may give a file away, so only root can tell.
TEST(RewriteColourFile, KeepsTheColourFilesOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give the new file to another user";
    }
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    ASSERT_EQ(::chown(game.colourFile().c_str(), 65534, 65534), 0);
    EXPECT_EQ(rewrite(game.gameFolder()), RewriteResult::Success);
    struct stat status;
    ASSERT_EQ(::stat(game.colourFile().c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(test::readBytes(game.colourFile()), kRewritten);
}
