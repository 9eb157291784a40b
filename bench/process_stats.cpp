#include "process_stats.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

extern char** environ;

namespace bench {

qint64 peakResidentBytes() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return 0;
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:")) {
            // "VmHWM:    9132 kB"
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return 0;
}

bool restartPeakResident() {
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    // "5" resets the peak resident size to the present one.
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1 && clearRefs.flush();
}

namespace {

// Owns the bytes behind a NULL-terminated array of C strings.
class CStrings {
  public:
    explicit CStrings(const QStringList& texts) {
        m_bytes.reserve(texts.size());
        for (const QString& text : texts) {
            m_bytes.push_back(text.toLocal8Bit());
        }
        for (QByteArray& bytes : m_bytes) {
            m_pointers.push_back(bytes.data());
        }
        m_pointers.push_back(nullptr);
    }

    char** data() { return m_pointers.data(); }

  private:
    std::vector<QByteArray> m_bytes;
    std::vector<char*> m_pointers;
};

}  // namespace

ChildRun runChild(const QStringList& argv, int stdoutFd, const QStringList& environment) {
    CStrings args(argv);
    QStringList fullEnvironment = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const QString text = QString::fromLocal8Bit(*entry);
        const QString name = text.section(u'=', 0, 0) + u'=';
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const QString& own) { return own.startsWith(name); })) {
            fullEnvironment.append(text);
        }
    }
    CStrings envp(fullEnvironment);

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
    run.peakResidentBytes = static_cast<qint64>(usage.ru_maxrss) * 1024;  // kB on Linux
    return run;
}

}  // namespace bench
