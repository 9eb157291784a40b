#pragma once

#include <QStringList>

#include <optional>

namespace bench {

// The resident memory of this process at its highest, in bytes (VmHWM).
qint64 peakResidentBytes();
// Starts the peak again from what is resident now, so that a case is measured
// apart from what ran before it. False where the kernel does not allow it.
bool restartPeakResident();

struct ChildRun {
    bool succeeded = false;  // exited by itself with status 0
    qint64 peakResidentBytes = 0;
};

// Runs `argv` (found on PATH) to its end, its standard output going to
// `stdoutFd` (-1: this process's own) and its errors to /dev/null, with
// `environment` ("NAME=value") added to this process's own.
ChildRun runChild(const QStringList& argv, int stdoutFd = -1, const QStringList& environment = {});

constexpr double toMiB(qint64 bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace bench
