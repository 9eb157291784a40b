// Preloaded into the rewrite child (LD_PRELOAD) to make every flush to disk
// fail, as a disk does that cannot keep what it was given.
#include <cerrno>

extern "C" {

int fsync(int) {
    errno = EIO;
    return -1;
}

int fdatasync(int) {
    errno = EIO;
    return -1;
}

}  // extern "C"
