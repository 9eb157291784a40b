#include "colour_file_rewriter.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

// The kill test needs processes to start and kill, and the system's memory file
// system: Linux, where the fixtures for them are built. Windows has its own, in
// rewriter_windows_test.cpp.
#ifdef __linux__
#include "kill_rounds.h"
#include "linux_fixtures.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>
#endif

using namespace core;
using test::GameFolder;
namespace fs = std::filesystem;

#ifdef __linux__

namespace {

// Game folders rewritten and killed side by side, each on its own schedule.
constexpr int kLanes = 4;
constexpr int kKills = 200;

// Every round writes the file again, and on a disk each completed rewrite also
// waits for it to reach the disk. A file system in memory, where the machine
// has one with room, and several game folders at once keep hundreds of rounds
// within seconds.
fs::path roomyMemoryFolder() {
    const fs::path shm = "/dev/shm";
    if (test::isInMemory(shm) &&
        test::bytesAvailable(shm).value_or(0) > (2 * kLanes + 2) * test::kLargeColourFileBytes) {
        return shm;
    }
    return {};
}

std::unique_ptr<test::ChildProcess> startChild(const GameFolder& game, const std::string& first,
                                               const std::string& second, int count) {
    return std::make_unique<test::ChildProcess>(
        CARPAINT_REWRITE_CHILD,
        std::vector<std::string>{game.colourFileJoined(), game.gameFolder(), "N", first, second,
                                 std::to_string(count)});
}

// The moments below count from the first rewrite, not from the loading of the
// program.
void waitUntilWorking(test::ChildProcess& child) {
    ASSERT_TRUE(child.started()) << child.error();
    ASSERT_TRUE(child.waitForOutput()) << "the child did not start its work";
}

struct Lane {
    explicit Lane(const fs::path& under) : game(true, under) {}
    const GameFolder game;
    int current = 0;  // which content carcols.dat holds
    std::unique_ptr<test::ChildProcess> child;
    std::int64_t working = 0;  // when the child began its first rewrite, on the test's clock
    std::int64_t killAt = 0;
};

}  // namespace

TEST(RewriteColourFile, KilledAtAnyMomentLeavesTheOldOrTheNewContentWhole) {
    const std::string lines[2] = {"N,1,1,", "N,2,2,"};
    const std::string contents[2] = {test::largeColourFile("N,1,1,"),
                                     test::largeColourFile("N,2,2,")};
    const fs::path under = roomyMemoryFolder();
    std::vector<std::unique_ptr<Lane>> lanes;
    for (int i = 0; i < kLanes; ++i) {
        lanes.push_back(std::make_unique<Lane>(under));
        test::writeBytes(lanes.back()->game.colourFile(), contents[0]);
    }
    const auto start = std::chrono::steady_clock::now();
    const auto now = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    };
    // Each child starts with the other line, so that its first rewrite changes
    // the file.
    const auto startAll = [&](int count) {
        for (const auto& lane : lanes) {
            lane->child =
                startChild(lane->game, lines[1 - lane->current], lines[lane->current], count);
        }
        for (const auto& lane : lanes) {
            waitUntilWorking(*lane->child);
            lane->working = now();
        }
    };

    // A few whole rewrites first, side by side as the rounds run them: they show
    // that the child works, and how long a rewrite lasts on this machine, so that
    // the kills can fall anywhere in one, the rename included. The slowest lane
    // counts; the quickest of the tries keeps a passing stall out.
    std::int64_t rewriteMicroseconds = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 3; ++i) {
        startAll(1);
        ASSERT_FALSE(HasFatalFailure());
        std::int64_t slowest = 0;
        for (const auto& lane : lanes) {
            const std::optional<test::ChildProcess::End> end = lane->child->wait();
            ASSERT_TRUE(end.has_value());
            ASSERT_TRUE(end->exited);
            ASSERT_EQ(end->code, 0);
            slowest = std::max<std::int64_t>(slowest, now() - lane->working);
            lane->current = 1 - lane->current;
            ASSERT_EQ(test::whichContent(lane->game.colourFile(), contents), lane->current);
        }
        rewriteMicroseconds = std::min(rewriteMicroseconds, slowest);
    }

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::int64_t> moment(0, rewriteMicroseconds * 5 / 4);
    int killedBeforeTheRename = 0;
    int killedAfterIt = 0;
    for (int round = 0; round < kKills / kLanes; ++round) {
        startAll(0);
        ASSERT_FALSE(HasFatalFailure());
        std::vector<Lane*> byMoment;
        for (const auto& lane : lanes) {
            lane->killAt = lane->working + moment(random);
            byMoment.push_back(lane.get());
        }
        std::sort(byMoment.begin(), byMoment.end(),
                  [](const Lane* a, const Lane* b) { return a->killAt < b->killAt; });
        for (Lane* lane : byMoment) {
            std::this_thread::sleep_for(std::chrono::microseconds(lane->killAt - now()));
            lane->child->kill();
        }
        for (const auto& lane : lanes) {
            const std::optional<test::ChildProcess::End> end = lane->child->wait();
            ASSERT_TRUE(end.has_value());
            ASSERT_FALSE(end->exited) << "a rewrite failed";
            ASSERT_EQ(end->signal, SIGKILL);
            const int content = test::whichContent(lane->game.colourFile(), contents);
            ASSERT_NE(content, -1) << "round " << round
                                   << ": carcols.dat is missing or holds neither the old nor "
                                      "the new content";
            ++(content == lane->current ? killedBeforeTheRename : killedAfterIt);
            lane->current = content;
        }
    }
    // Kills fell both before and after a rename: the rounds covered the whole
    // rewrite. With the moments spread as above, missing either side in every
    // round is practically impossible.
    EXPECT_GT(killedBeforeTheRename, 0);
    EXPECT_GT(killedAfterIt, 0);

    // Whatever the kills left behind, the next rewrite succeeds and tidies up.
    for (const auto& lane : lanes) {
        EXPECT_EQ(RewriteColourFile(lane->game.colourFileJoined(), lane->game.gameFolder(), "N",
                                    lines[0]),
                  RewriteResult::Success);
        EXPECT_EQ(test::whichContent(lane->game.colourFile(), contents), 0);
        EXPECT_FALSE(test::exists(lane->game.tempFile()));
    }
}

#endif  // __linux__

// ---------------------------------------------------------------------------
// Odd places

namespace {

const std::string kOriginal = "N,1\r\nM,2\r\n";

void colourFile(const std::string& game) {
    test::writeBytes(test::native(game + "/data/carcols.dat"), kOriginal);
}

// A path below `root` as snapshot() names it.
std::string snapshotName(const fs::path& root, const std::string& path) {
    const std::u8string name = test::native(path).lexically_relative(root).generic_u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

struct PlaceCase {
    const char* name;
    const char* gameFolder;  // below a temporary folder
    void (*lay)(const std::string& game);
    RewriteResult expected;
};

class OddPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(OddPlaces, GiveTheirClassAndTouchNothingElse) {
    const test::TempFolder root;
    const std::string game = root.text() + '/' + GetParam().gameFolder;
    GetParam().lay(game);
    auto expected = test::snapshot(root.path());
    EXPECT_EQ(RewriteColourFile(game + "\\data\\carcols.dat", game, "N", "N,7,"),
              GetParam().expected);
    if (GetParam().expected == RewriteResult::Success) {
        expected[snapshotName(root.path(), game + "/data/carcols.dat")] = "N,7,\r\nM,2\r\n";
    }
    EXPECT_EQ(test::snapshot(root.path()), expected);
}

#ifdef _WIN32
// Windows drops a name's trailing spaces; the spaces inside stay.
constexpr char kSpacedFolder[] = "Rockstar Games/ GTA Vice City";
#else
constexpr char kSpacedFolder[] = "Rockstar Games/ GTA Vice City ";
#endif

INSTANTIATE_TEST_SUITE_P(
    Places, OddPlaces,
    ::testing::Values(
        PlaceCase{"SpacesInTheNames", kSpacedFolder, colourFile, RewriteResult::Success},
        PlaceCase{"CyrillicNames", "Игры/ГТА Вайс Сити", colourFile, RewriteResult::Success},
        PlaceCase{"FolderInPlaceOfTheColourFile", "game",
                  [](const std::string& game) {
                      fs::create_directories(test::native(game + "/data/carcols.dat"));
                  },
                  RewriteResult::OtherFailure},
        PlaceCase{"FolderInPlaceOfTheTemporaryFile", "game",
                  [](const std::string& game) {
                      colourFile(game);
                      fs::create_directories(test::native(game + "/data/carcols_mod.dat"));
                  },
                  RewriteResult::OtherFailure},
        PlaceCase{"FileInPlaceOfTheDataFolder", "game",
                  [](const std::string& game) {
                      test::writeBytes(test::native(game + "/data"), "not a folder");
                  },
                  RewriteResult::PathFailure}),
    [](const auto& info) { return std::string(info.param.name); });
