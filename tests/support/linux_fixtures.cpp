#include "linux_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace test {

namespace {

constexpr uid_t kNobody = 65534;

QString systemError(const char* what) {
    return QString::fromLatin1(what) + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

std::optional<int> runUnprivileged(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return std::nullopt;
    }
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                                 ::setuid(kNobody) != 0 || ::geteuid() == 0)) {
            ::_exit(255);
        }
        // _exit: the child must not run the test program's own clean-up.
        ::_exit(body() & 0xff);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) {
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

void giveToUnprivileged(const QString& path) {
    if (::geteuid() == 0 && ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0) {
        ADD_FAILURE() << systemError("chown").toStdString() << " for " << path.toStdString();
    }
}

SmallFileSystem::SmallFileSystem(const QString& folder, qint64 bytes)
    : m_folder(QFile::encodeName(folder)) {
    if (::unshare(CLONE_NEWNS) != 0) {
        m_error = systemError("unshare(CLONE_NEWNS)");
        return;
    }
    // Mounts made here must not show up outside this namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        m_error = systemError("making the mounts private");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("carpaint-test", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_error = systemError("mount -t tmpfs");
    }
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted()) {
        ::umount2(m_folder.constData(), MNT_DETACH);
    }
}

}  // namespace test
