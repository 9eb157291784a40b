#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the kill tests of Linux and Windows share: the colour file that their
// children rewrite over and over, the look at what a kill left behind, and the
// rounds of kills themselves; only how a child starts and ends is each system's.
namespace test {

constexpr std::size_t kLargeColourFileBytes = 16 * 1024 * 1024;

// About kLargeColourFileBytes of long comment lines, so that the copy costs what
// its bytes cost, with the vehicle's line at the start, in the middle and at the
// end, each `paintJob`.
std::string largeColourFile(const std::string& paintJob);

// Which of `candidates` the file holds byte for byte, or -1 for none (a missing
// file included). Maps the file rather than reading it: a round must not pay for
// a copy of it. Nothing of the file is held open once it returns, so that the
// next rename over it is free to go.
int whichContent(const std::filesystem::path& path, const std::string (&candidates)[2]);

// A rewrite child as the system at hand starts, kills and waits for it.
class KillableChild {
  public:
    virtual ~KillableChild() = default;

    virtual bool started() const = 0;
    virtual const std::string& error() const = 0;
    // The child's one byte that says its first rewrite begins; false when its
    // output ends first.
    virtual bool waitForOutput() = 0;
    virtual void kill() = 0;
    // Wait for the child's end and fail the test unless it ended by itself
    // with its rewrites done, or by kill().
    virtual void expectFinished() = 0;
    virtual void expectKilled() = 0;
};

// Starts the rewrite child with its arguments.
using StartChild =
    std::function<std::unique_ptr<KillableChild>(const std::vector<std::string>& arguments)>;

// How late a kill may fall, in whole rewrites: numerator / denominator.
struct KillSpread {
    std::int64_t numerator;
    std::int64_t denominator;
};

// Game folders whose carcols.dat children rewrite side by side, each killed on
// its own schedule, round after round.
class KillRounds {
  public:
    // `lanes` game folders below `under` (the system's temporary folder when
    // empty), each colour file with the first of the two contents.
    KillRounds(int lanes, const std::filesystem::path& under);
    ~KillRounds();
    KillRounds(const KillRounds&) = delete;
    KillRounds& operator=(const KillRounds&) = delete;

    std::vector<std::filesystem::path> colourFiles() const;

    // A few whole rewrites to time one, then `kills` kills, each at a random
    // moment from a child's first rewrite up to `spread` rewrites later. Fails
    // the test where a kill leaves neither content whole, or where no kill fell
    // before a replace or none after one.
    void run(int kills, KillSpread spread, const StartChild& startChild);
    // Whatever the kills left behind, the next rewrite succeeds and tidies up.
    void expectTheNextRewriteTidiesUp();

  private:
    struct Lane;
    void startAll(int count, const StartChild& startChild);
    std::int64_t now() const;

    const std::string m_lines[2] = {"N,1,1,", "N,2,2,"};
    const std::string m_contents[2];
    std::vector<std::unique_ptr<Lane>> m_lanes;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

}  // namespace test
