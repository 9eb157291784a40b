#include "colour_file_rewriter.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

// The kill test needs processes to start and kill, and the system's memory file
// system: Linux, where the fixtures for them are built. Windows starts and ends
// its children its own way, in rewriter_windows_test.cpp.
#ifdef __linux__
#include "kill_rounds.h"
#include "linux_fixtures.h"

#include <signal.h>

#include <memory>
#include <optional>
#include <vector>
#endif

using namespace core;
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

// The rewrite child as a forked process, ended with SIGKILL.
class RewriteChild : public test::KillableChild {
  public:
    explicit RewriteChild(const std::vector<std::string>& arguments)
        : m_process(CARPAINT_REWRITE_CHILD, arguments) {}

    bool started() const override { return m_process.started(); }
    const std::string& error() const override { return m_process.error(); }
    bool waitForOutput() override { return m_process.waitForOutput(); }
    void kill() override { m_process.kill(); }

    void expectFinished() override {
        const std::optional<test::ChildProcess::End> end = m_process.wait();
        ASSERT_TRUE(end.has_value());
        ASSERT_TRUE(end->exited);
        ASSERT_EQ(end->code, 0);
    }

    void expectKilled() override {
        const std::optional<test::ChildProcess::End> end = m_process.wait();
        ASSERT_TRUE(end.has_value());
        ASSERT_FALSE(end->exited) << "a rewrite failed";
        ASSERT_EQ(end->signal, SIGKILL);
    }

  private:
    test::ChildProcess m_process;
};

}  // namespace

TEST(RewriteColourFile, KilledAtAnyMomentLeavesTheOldOrTheNewContentWhole) {
    test::KillRounds rounds(kLanes, roomyMemoryFolder());
    // Up to a quarter of a rewrite past its end: the kills fall anywhere in one,
    // the rename included, and some after it.
    ASSERT_NO_FATAL_FAILURE(
        rounds.run(kKills, {5, 4}, [](const std::vector<std::string>& arguments) {
            return std::make_unique<RewriteChild>(arguments);
        }));
    rounds.expectTheNextRewriteTidiesUp();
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
                  RewriteResult::TempInTheWay},
        PlaceCase{"FileInPlaceOfTheDataFolder", "game",
                  [](const std::string& game) {
                      test::writeBytes(test::native(game + "/data"), "not a folder");
                  },
                  RewriteResult::PathFailure}),
    [](const auto& info) { return std::string(info.param.name); });
