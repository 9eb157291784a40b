// Preloaded into the rewrite child (LD_PRELOAD) to make one kind of call fail as
// a real disk or file system can, chosen by CARPAINT_FAIL:
//   short-write      a write to a file puts half its bytes, every later one
//                    finds the disk full (a nearly full disk)
//   fsync:<name>     a flush of the file named <name> fails (its own name,
//                    the folder left out: each file of a step on its own)
//   folder-fsync     a flush of a folder fails
//   folder-fsync-einval
//                    a flush of a folder answers EINVAL, as on a file system
//                    that cannot flush a folder at all
//   close:<name>     closing the file named <name> fails, after the file is
//                    closed, as an NFS close reports a lost write
//   ftruncate:<name> cutting the file named <name> fails
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* failing() {
    const char* what = std::getenv("CARPAINT_FAIL");
    return what != nullptr ? what : "";
}

// Whether a file the process has open has that name, from /proc.
bool isNamed(int fd, const char* wanted) {
    char link[64];
    char name[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, name, sizeof name - 1);
    if (length <= 0) {
        return false;
    }
    name[length] = '\0';
    const char* slash = std::strrchr(name, '/');
    return std::strcmp(slash != nullptr ? slash + 1 : name, wanted) == 0;
}

bool isKind(int fd, mode_t kind) {
    struct stat status;
    return ::fstat(fd, &status) == 0 && (status.st_mode & S_IFMT) == kind;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool failsByName(const char* prefix, int fd) {
    const std::size_t length = std::strlen(prefix);
    return std::strncmp(failing(), prefix, length) == 0 && isNamed(fd, failing() + length);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    static bool wrote = false;
    if (std::strcmp(failing(), "short-write") == 0 && isKind(fd, S_IFREG)) {
        if (wrote || size < 2) {
            errno = ENOSPC;
            return -1;
        }
        wrote = true;
        return real(fd, data, size / 2);
    }
    return real(fd, data, size);
}

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    if (failsByName("fsync:", fd) ||
        (std::strcmp(failing(), "folder-fsync") == 0 && isKind(fd, S_IFDIR))) {
        errno = EIO;
        return -1;
    }
    if (std::strcmp(failing(), "folder-fsync-einval") == 0 && isKind(fd, S_IFDIR)) {
        errno = EINVAL;
        return -1;
    }
    return real(fd);
}

int ftruncate(int fd, off_t length) {
    static const auto real = next<int (*)(int, off_t)>("ftruncate");
    if (failsByName("ftruncate:", fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, length);
}

int close(int fd) {
    static const auto real = next<int (*)(int)>("close");
    const bool fails = failsByName("close:", fd);
    const int result = real(fd);
    if (fails) {
        errno = EIO;
        return -1;
    }
    return result;
}

}  // extern "C"
