#include "process_stats.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>

extern char** environ;

namespace bench {

std::int64_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            // "VmHWM:    9132 kB"
            return std::strtoll(line.c_str() + 6, nullptr, 10) * 1024;
        }
    }
    return 0;
}

bool restartPeakResident() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // "5" resets the peak resident size to the present one.
    const bool written = ::write(fd, "5", 1) == 1;
    return ::close(fd) == 0 && written;
}

namespace {

// Owns the bytes behind a NULL-terminated array of C strings.
class CStrings {
  public:
    explicit CStrings(std::vector<std::string> texts) : m_texts(std::move(texts)) {
        for (std::string& text : m_texts) {
            m_pointers.push_back(text.data());
        }
        m_pointers.push_back(nullptr);
    }

    char** data() { return m_pointers.data(); }

  private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, int stdoutFd,
                  const std::vector<std::string>& environment) {
    CStrings args(argv);
    std::vector<std::string> fullEnvironment = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('=') + 1);
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& own) { return own.starts_with(name); })) {
            fullEnvironment.emplace_back(text);
        }
    }
    CStrings envp(std::move(fullEnvironment));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    ChildRun run;
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, args.data()[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return run;
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        return run;
    }
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakResidentBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;  // kB on Linux
    return run;
}

}  // namespace bench
