#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The resident memory of this process at its highest, in bytes (VmHWM).
std::int64_t peakResidentBytes();
// Starts the peak again from what is resident now, so that a case is measured
// apart from what ran before it. False where the kernel does not allow it.
bool restartPeakResident();

struct ChildRun {
    bool succeeded = false;  // exited by itself with status 0
    std::int64_t peakResidentBytes = 0;
};

// Runs `argv` (found on PATH) to its end, its standard output going to
// `stdoutFd` (-1: this process's own) and its errors to /dev/null, with
// `environment` ("NAME=value") added to this process's own.
ChildRun runChild(const std::vector<std::string>& argv, int stdoutFd = -1,
                  const std::vector<std::string>& environment = {});

constexpr double toMiB(std::int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace bench
