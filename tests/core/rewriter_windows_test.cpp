// The colour-file rewriter ended part-way on Windows: TerminateProcess stops the
// rewrite child wherever it stands, as Task Manager's End task or a crash does,
// with no chance to tidy up.
#include "colour_file_rewriter.h"

#include "kill_rounds.h"
#include "test_files.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace core;
using test::GameFolder;
namespace fs = std::filesystem;

namespace {

// Game folders rewritten and killed side by side, each on its own schedule.
// Wine starts processes all but one at a time, some 50 ms each: two lanes and
// far fewer kills than on Linux keep this within seconds, and the moments spread
// wider instead (see below).
constexpr int kLanes = 2;
constexpr int kKills = 32;
// What a terminated child ends with; its own exit codes are 0 to 2.
constexpr UINT kTerminated = 137;

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    std::wstring text(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), static_cast<int>(text.size()));
    return text;
}

// One argument of a command line, so that the child's runtime splits it back
// as it was: quotes around it, backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L'"';
}

// The child is built beside this test program. The build's own path of it is a
// host path, which Windows programs under Wine cannot start.
std::wstring childProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"carpaint_rewrite_child.exe";
}

// carpaint_rewrite_child.exe with its standard output through a pipe;
// terminated and waited for when the object goes, so that no test leaves a
// process behind.
class RewriteChild {
  public:
    explicit RewriteChild(const std::vector<std::string>& arguments) {
        std::wstring commandLine = quoted(childProgram());
        for (const std::string& argument : arguments) {
            commandLine += L' ' + quoted(wide(argument));
        }
        HANDLE write = nullptr;
        if (!CreatePipe(&m_output, &write, nullptr, 0)) {
            m_error = "CreatePipe failed: " + std::to_string(GetLastError());
            return;
        }
        // Only the child's end is inherited, and only by this child: children
        // start one at a time and the end is closed here right after, so the
        // pipe ends when the child does.
        SetHandleInformation(write, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION process{};
        const BOOL created = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                            nullptr, nullptr, &startup, &process);
        const DWORD error = GetLastError();
        CloseHandle(write);
        if (!created) {
            m_error = "CreateProcessW failed: " + std::to_string(error);
            return;
        }
        CloseHandle(process.hThread);
        m_process = process.hProcess;
    }

    ~RewriteChild() {
        if (m_process != nullptr) {
            if (!m_exitCode) {
                kill();
                wait();
            }
            CloseHandle(m_process);
        }
        if (m_output != nullptr) {
            CloseHandle(m_output);
        }
    }

    RewriteChild(const RewriteChild&) = delete;
    RewriteChild& operator=(const RewriteChild&) = delete;

    bool started() const { return m_process != nullptr; }
    const std::string& error() const { return m_error; }

    // The child's one byte that says its first rewrite begins; false when its
    // output ends first.
    bool waitForOutput() {
        char byte = 0;
        DWORD got = 0;
        return m_output != nullptr && ReadFile(m_output, &byte, 1, &got, nullptr) && got == 1;
    }

    void kill() {
        if (m_process != nullptr && !m_exitCode) {
            TerminateProcess(m_process, kTerminated);
        }
    }

    // The exit code, once the child has ended and let go of everything it held;
    // nothing when it was never started.
    std::optional<DWORD> wait() {
        if (m_process == nullptr || m_exitCode) {
            return m_exitCode;
        }
        DWORD code = 0;
        if (WaitForSingleObject(m_process, INFINITE) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(m_process, &code)) {
            m_exitCode = code;
        }
        return m_exitCode;
    }

  private:
    HANDLE m_process = nullptr;
    HANDLE m_output = nullptr;
    std::optional<DWORD> m_exitCode;
    std::string m_error;
};

// Looks at the colour files again and again while the rounds run, and counts
// each look that finds one missing. It looks through the folder's listing, which
// does not open the file: Windows refuses a rename over a file that anyone holds
// open, even for a moment.
class AbsenceWatch {
  public:
    explicit AbsenceWatch(std::vector<std::wstring> files)
        : m_files(std::move(files)), m_thread([this] { run(); }) {}
    ~AbsenceWatch() { stop(); }
    AbsenceWatch(const AbsenceWatch&) = delete;
    AbsenceWatch& operator=(const AbsenceWatch&) = delete;

    void stop() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    int looks() const { return m_looks; }
    int misses() const { return m_misses; }

  private:
    void run() {
        while (!m_stop) {
            for (const std::wstring& file : m_files) {
                WIN32_FIND_DATAW found;
                const HANDLE search = FindFirstFileW(file.c_str(), &found);
                if (search == INVALID_HANDLE_VALUE) {
                    ++m_misses;
                } else {
                    FindClose(search);
                }
                ++m_looks;
            }
            // Under Wine every look is a few calls of the one wineserver, which
            // the children need for their own start.
            Sleep(1);
        }
    }

    std::vector<std::wstring> m_files;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_looks{0};
    std::atomic<int> m_misses{0};
    std::thread m_thread;
};

struct Lane {
    const GameFolder game;
    int current = 0;  // which content carcols.dat holds
    std::unique_ptr<RewriteChild> child;
    std::int64_t working = 0;  // when the child began its first rewrite, on the test's clock
    std::int64_t killAt = 0;
};

}  // namespace

TEST(RewriteColourFile, TerminatedAtAnyMomentLeavesTheOldOrTheNewContentWhole) {
    const std::string lines[2] = {"N,1,1,", "N,2,2,"};
    const std::string contents[2] = {test::largeColourFile("N,1,1,"),
                                     test::largeColourFile("N,2,2,")};
    std::vector<std::unique_ptr<Lane>> lanes;
    std::vector<std::wstring> colourFiles;
    for (int i = 0; i < kLanes; ++i) {
        lanes.push_back(std::make_unique<Lane>());
        test::writeBytes(lanes.back()->game.colourFile(), contents[0]);
        colourFiles.push_back(lanes.back()->game.colourFile().wstring());
    }
    const auto start = std::chrono::steady_clock::now();
    const auto now = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start)
            .count();
    };
    // Each child starts with the other line, so that its first rewrite changes
    // the file. The moments below count from the first rewrite, not from the
    // loading of the program.
    const auto startAll = [&](int count) {
        for (const auto& lane : lanes) {
            lane->child = std::make_unique<RewriteChild>(std::vector<std::string>{
                lane->game.colourFileJoined(), lane->game.gameFolder(), "N",
                lines[1 - lane->current], lines[lane->current], std::to_string(count)});
        }
        for (const auto& lane : lanes) {
            ASSERT_TRUE(lane->child->started()) << lane->child->error();
            ASSERT_TRUE(lane->child->waitForOutput()) << "the child did not start its work";
            lane->working = now();
        }
    };
    AbsenceWatch watch(colourFiles);

    // A few whole rewrites first, side by side as the rounds run them: they show
    // that the child works, and how long a rewrite lasts here. The slowest lane
    // counts; the quickest of the tries keeps a passing stall out.
    std::int64_t rewriteMicroseconds = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 3; ++i) {
        startAll(1);
        ASSERT_FALSE(HasFatalFailure());
        std::int64_t slowest = 0;
        for (const auto& lane : lanes) {
            ASSERT_EQ(lane->child->wait(), DWORD{0});
            slowest = std::max<std::int64_t>(slowest, now() - lane->working);
            lane->current = 1 - lane->current;
            ASSERT_EQ(test::whichContent(lane->game.colourFile(), contents), lane->current);
        }
        rewriteMicroseconds = std::min(rewriteMicroseconds, slowest);
    }

    // Up to one and a half rewrites: a third of the kills or so fall after the
    // first replace, so that with these few rounds both sides are all but sure
    // to be hit, the replace itself in between.
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::int64_t> moment(0, rewriteMicroseconds * 3 / 2);
    int killedBeforeTheReplace = 0;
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
            ASSERT_EQ(lane->child->wait(), DWORD{kTerminated}) << "a rewrite failed";
            const int content = test::whichContent(lane->game.colourFile(), contents);
            ASSERT_NE(content, -1) << "round " << round
                                   << ": carcols.dat is missing or holds neither the old nor "
                                      "the new content";
            ++(content == lane->current ? killedBeforeTheReplace : killedAfterIt);
            lane->current = content;
        }
    }
    watch.stop();
    EXPECT_GT(killedBeforeTheReplace, 0);
    EXPECT_GT(killedAfterIt, 0);
    EXPECT_GT(watch.looks(), 0);
    EXPECT_EQ(watch.misses(), 0) << "carcols.dat was missing at some moment";

    // Whatever the kills left behind, the next rewrite succeeds and tidies up.
    for (const auto& lane : lanes) {
        EXPECT_EQ(RewriteColourFile(lane->game.colourFileJoined(), lane->game.gameFolder(), "N",
                                    lines[0]),
                  RewriteResult::Success);
        EXPECT_EQ(test::whichContent(lane->game.colourFile(), contents), 0);
        EXPECT_FALSE(test::exists(lane->game.tempFile()));
    }
}
