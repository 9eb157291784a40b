#include "kill_rounds.h"

#include "colour_file_rewriter.h"
#include "test_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>
#include <thread>

namespace test {

namespace {

// A whole file mapped for reading while this lives; empty when it cannot be.
class MappedFile {
  public:
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(m_data), m_size}; }

  private:
    const void* m_data = nullptr;
    std::size_t m_size = 0;
};

#ifdef _WIN32

MappedFile::MappedFile(const std::filesystem::path& path) {
    // Shared every way, as the rewriter opens its files.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    LARGE_INTEGER size{};
    // A mapping of an empty file cannot be made; an empty file matches nothing.
    const HANDLE mapping = GetFileSizeEx(file, &size) && size.QuadPart > 0
                               ? CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)
                               : nullptr;
    CloseHandle(file);
    if (mapping == nullptr) {
        return;
    }
    m_data = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    // The view keeps the mapping and the file for as long as it lasts.
    CloseHandle(mapping);
    m_size = m_data != nullptr ? static_cast<std::size_t>(size.QuadPart) : 0;
}

MappedFile::~MappedFile() {
    if (m_data != nullptr) {
        UnmapViewOfFile(m_data);
    }
}

#else

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status;
    const std::size_t size =
        ::fstat(fd, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
    void* mapped = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (mapped != MAP_FAILED) {
        m_data = mapped;
        m_size = size;
    }
}

MappedFile::~MappedFile() {
    if (m_data != nullptr) {
        ::munmap(const_cast<void*>(m_data), m_size);
    }
}

#endif

}  // namespace

std::string largeColourFile(const std::string& paintJob) {
    constexpr int kLines = kLargeColourFileBytes / 2048;
    std::string bytes;
    bytes.reserve(kLargeColourFileBytes + 2048);
    for (int i = 0; i < kLines; ++i) {
        if (i == 0 || i == kLines / 2 || i == kLines - 1) {
            bytes += paintJob + "\r\n";
            continue;
        }
        const std::string line = "vehicle" + std::to_string(i) + ", " + std::to_string(i % 81) +
                                 "," + std::to_string(i % 7) + ",\t# ";
        bytes += line + std::string(2046 - line.size(), char('a' + i % 26)) + "\r\n";
    }
    return bytes;
}

int whichContent(const std::filesystem::path& path, const std::string (&candidates)[2]) {
    const MappedFile file(path);
    const std::string_view bytes = file.bytes();
    for (int i = 0; i < 2; ++i) {
        if (bytes.data() != nullptr && bytes.size() == candidates[i].size() &&
            std::memcmp(bytes.data(), candidates[i].data(), bytes.size()) == 0) {
            return i;
        }
    }
    return -1;
}

struct KillRounds::Lane {
    explicit Lane(const std::filesystem::path& under) : game(true, under) {}
    const GameFolder game;
    int current = 0;  // which content carcols.dat holds
    std::unique_ptr<KillableChild> child;
    std::int64_t working = 0;  // when the child began its first rewrite, on the rounds' clock
    std::int64_t killAt = 0;
};

KillRounds::KillRounds(int lanes, const std::filesystem::path& under)
    : m_contents{largeColourFile(m_lines[0]), largeColourFile(m_lines[1])} {
    for (int i = 0; i < lanes; ++i) {
        m_lanes.push_back(std::make_unique<Lane>(under));
        writeBytes(m_lanes.back()->game.colourFile(), m_contents[0]);
    }
}

KillRounds::~KillRounds() = default;

std::vector<std::filesystem::path> KillRounds::colourFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& lane : m_lanes) {
        files.push_back(lane->game.colourFile());
    }
    return files;
}

std::int64_t KillRounds::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 m_start)
        .count();
}

// Each child starts with the other line, so that its first rewrite changes the
// file. The moments count from the first rewrite, not from the loading of the
// program.
void KillRounds::startAll(int count, const StartChild& startChild) {
    for (const auto& lane : m_lanes) {
        lane->child =
            startChild({lane->game.colourFileJoined(), lane->game.gameFolder(), "N",
                        m_lines[1 - lane->current], m_lines[lane->current], std::to_string(count)});
    }
    for (const auto& lane : m_lanes) {
        ASSERT_TRUE(lane->child->started()) << lane->child->error();
        ASSERT_TRUE(lane->child->waitForOutput()) << "the child did not start its work";
        lane->working = now();
    }
}

void KillRounds::run(int kills, KillSpread spread, const StartChild& startChild) {
    // A few whole rewrites first, side by side as the rounds run them: they show
    // that the child works, and how long a rewrite lasts on this machine, so that
    // the kills can fall anywhere in one, the replace included. The slowest lane
    // counts; the quickest of the tries keeps a passing stall out.
    std::int64_t rewriteMicroseconds = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(startAll(1, startChild));
        std::int64_t slowest = 0;
        for (const auto& lane : m_lanes) {
            ASSERT_NO_FATAL_FAILURE(lane->child->expectFinished());
            slowest = std::max<std::int64_t>(slowest, now() - lane->working);
            lane->current = 1 - lane->current;
            ASSERT_EQ(whichContent(lane->game.colourFile(), m_contents), lane->current);
        }
        rewriteMicroseconds = std::min(rewriteMicroseconds, slowest);
    }

    std::mt19937 random(std::random_device{}());
    std::int64_t latest = rewriteMicroseconds * spread.numerator / spread.denominator;
    int killedBeforeTheReplace = 0;
    int killedAfterIt = 0;
    const int lanes = static_cast<int>(m_lanes.size());
    const int rounds = kills / lanes;
    // A busy machine can make the rounds' rewrites much slower or faster than
    // the tries were, so that every kill falls on one side of the replace: then
    // a few rounds more, each spreading the moments twice as far or half as
    // far, until both sides have been hit.
    for (int round = 0; round < rounds ||
                        ((killedBeforeTheReplace == 0 || killedAfterIt == 0) && round < rounds + 8);
         ++round) {
        if (round >= rounds) {
            latest = killedAfterIt == 0 ? latest * 2 : std::max<std::int64_t>(latest / 2, 1);
        }
        std::uniform_int_distribution<std::int64_t> moment(0, latest);
        ASSERT_NO_FATAL_FAILURE(startAll(0, startChild));
        std::vector<Lane*> byMoment;
        for (const auto& lane : m_lanes) {
            lane->killAt = lane->working + moment(random);
            byMoment.push_back(lane.get());
        }
        std::sort(byMoment.begin(), byMoment.end(),
                  [](const Lane* a, const Lane* b) { return a->killAt < b->killAt; });
        for (Lane* lane : byMoment) {
            std::this_thread::sleep_for(std::chrono::microseconds(lane->killAt - now()));
            lane->child->kill();
        }
        for (const auto& lane : m_lanes) {
            ASSERT_NO_FATAL_FAILURE(lane->child->expectKilled());
            const int content = whichContent(lane->game.colourFile(), m_contents);
            ASSERT_NE(content, -1) << "round " << round
                                   << ": carcols.dat is missing or holds neither the old nor "
                                      "the new content";
            ++(content == lane->current ? killedBeforeTheReplace : killedAfterIt);
            lane->current = content;
        }
    }
    // Kills fell both before and after a replace: the rounds covered the whole
    // rewrite.
    EXPECT_GT(killedBeforeTheReplace, 0);
    EXPECT_GT(killedAfterIt, 0);
}

void KillRounds::expectTheNextRewriteTidiesUp() {
    for (const auto& lane : m_lanes) {
        EXPECT_EQ(core::RewriteColourFile(lane->game.colourFileJoined(), lane->game.gameFolder(),
                                          "N", m_lines[0]),
                  core::RewriteResult::Success);
        EXPECT_EQ(whichContent(lane->game.colourFile(), m_contents), 0);
        EXPECT_FALSE(test::exists(lane->game.tempFile()));
    }
}

}  // namespace test
