#include "ascii_case.h"
#include "platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

std::string codeSet() {
    const char* set = ::nl_langinfo(CODESET);
    return set != nullptr ? set : "";
}

// The plain C locale's ASCII is taken for UTF-8, as Qt and Python take it:
// nobody means "ASCII only" by not setting a locale.
bool isUtf8(std::string_view set) {
    return set.empty() || sameIgnoringCase(set, "UTF-8") || sameIgnoringCase(set, "UTF8") ||
           set == "ANSI_X3.4-1968" || set == "US-ASCII" || set == "ASCII";
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0:
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t utf8SequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

std::string validUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = utf8SequenceLength(bytes);
        if (length == 0) {
            text += kReplacement;
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.data(), length);
            bytes.remove_prefix(length);
        }
    }
    return text;
}

// One conversion of iconv, closed with its owner.
class Converter {
  public:
    Converter(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
    ~Converter() {
        if (isOpen()) {
            ::iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool isOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`. A byte that cannot be converted becomes U+FFFD when
    // `replaceBadBytes`, and fails the conversion otherwise; so does a
    // substitute that the converter would make of its own accord.
    bool convert(std::string_view in, std::string& out, bool replaceBadBytes) {
        ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> buffer(in.size() * 4 + 16);
        char* inAt = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        bool flushing = false;
        for (;;) {
            char* outAt = buffer.data();
            std::size_t outLeft = buffer.size();
            const std::size_t done = flushing ? ::iconv(m_cd, nullptr, nullptr, &outAt, &outLeft)
                                              : ::iconv(m_cd, &inAt, &inLeft, &outAt, &outLeft);
            const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buffer.data(), static_cast<std::size_t>(outAt - buffer.data()));
            if (error == E2BIG) {
                continue;
            }
            if ((error == EILSEQ || error == EINVAL) && replaceBadBytes && inLeft > 0) {
                out += kReplacement;
                ++inAt;
                --inLeft;
                continue;
            }
            if (error != 0 || (done != 0 && !replaceBadBytes)) {
                return false;
            }
            if (flushing) {
                return true;
            }
            flushing = true;
        }
    }

  private:
    iconv_t m_cd;
};

// The conversions for the locale's code set, opened again when it changes.
struct Conversions {
    std::string set;
    std::unique_ptr<Converter> decoder;
    std::unique_ptr<Converter> encoder;
};

Conversions& conversionsFor(const std::string& set) {
    thread_local Conversions conversions;
    if (conversions.set != set || !conversions.decoder) {
        conversions.set = set;
        conversions.decoder = std::make_unique<Converter>("UTF-8", set.c_str());
        conversions.encoder = std::make_unique<Converter>(set.c_str(), "UTF-8");
    }
    return conversions;
}

bool isAscii(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// "." for a name alone, "/" for a name in the root.
std::string folderPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nativeText(std::string_view joinedPath) {
    return nativePath(joinedPath).native();
}

}  // namespace

std::string decodeText(std::string_view codePageBytes) {
    const std::string set = codeSet();
    if (isUtf8(set)) {
        return validUtf8(codePageBytes);
    }
    Converter& decoder = *conversionsFor(set).decoder;
    std::string text;
    if (!decoder.isOpen()) {
        // A code set that iconv does not know: only ASCII means the same in all.
        for (const char c : codePageBytes) {
            if (static_cast<unsigned char>(c) < 0x80) {
                text += c;
            } else {
                text += kReplacement;
            }
        }
        return text;
    }
    text.reserve(codePageBytes.size());
    decoder.convert(codePageBytes, text, true);
    return text;
}

std::optional<std::string> encodeText(std::string_view utf8) {
    const std::string set = codeSet();
    if (isUtf8(set)) {
        return std::string(utf8);
    }
    Converter& encoder = *conversionsFor(set).encoder;
    if (!encoder.isOpen()) {
        return isAscii(utf8) ? std::optional<std::string>(utf8) : std::nullopt;
    }
    std::string bytes;
    bytes.reserve(utf8.size());
    if (!encoder.convert(utf8, bytes, false)) {
        return std::nullopt;
    }
    return bytes;
}

std::filesystem::path nativePath(std::string_view joinedPath) {
    std::string native;
    native.reserve(joinedPath.size());
    for (std::size_t i = 0; i < joinedPath.size(); ++i) {
        const char c = joinedPath[i];
        if (c != '\\') {
            native += c;
        } else if (i + 1 < joinedPath.size() && joinedPath[i + 1] == '/') {
            // "\/": a backslash of a name (joinedFromSystem); a separator never
            // stands before the root's slash, so the two cannot be confused.
            native += '\\';
            ++i;
        } else {
            native += '/';
        }
    }
    return std::filesystem::path(std::move(native));
}

std::string joinedFromSystem(std::string_view systemPath) {
    std::string joined;
    joined.reserve(systemPath.size());
    for (const char c : systemPath) {
        joined += c;
        if (c == '\\') {
            joined += '/';
        }
    }
    return joined;
}

File::~File() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

File::File(File&& other) noexcept
    : m_fd(other.m_fd), m_readCap(other.m_readCap), m_readLeft(other.m_readLeft) {
    other.m_fd = -1;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = other.m_fd;
        m_readCap = other.m_readCap;
        m_readLeft = other.m_readLeft;
        other.m_fd = -1;
    }
    return *this;
}

File File::open(std::string_view joinedPath, Access access) {
    const std::string native = nativeText(joinedPath);
    File file;
    switch (access) {
        case Access::Read:
            return openToRead(joinedPath, kNoSizeCap);
        case Access::Write:
            file.m_fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            break;
        case Access::WriteFresh:
            // Whatever stands there goes, a link itself and not what it points
            // to; a folder stays, and then the exclusive create fails.
            ::unlink(native.c_str());
            file.m_fd =
                ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            break;
    }
    return file;
}

File File::openToRead(std::string_view joinedPath, std::uint64_t sizeCap, ReadRefusal* refusal) {
    ReadRefusal why = ReadRefusal::None;
    File file;
    // O_NONBLOCK: a named pipe without a writer, or a device, must not hold the
    // open; O_NOCTTY: a terminal at the name must not become ours.
    const int fd =
        ::open(nativeText(joinedPath).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status;
    if (fd < 0) {
        why = errno == ENOENT || errno == ENOTDIR ? ReadRefusal::Missing : ReadRefusal::Failed;
    } else if (::fstat(fd, &status) != 0) {
        why = ReadRefusal::Failed;
    } else if (S_ISDIR(status.st_mode)) {
        // Opens for reading here, and would fail at the first read.
        why = ReadRefusal::Failed;
    } else if (!S_ISREG(status.st_mode)) {
        why = ReadRefusal::NotAFile;
    } else if (static_cast<std::uint64_t>(status.st_size) > sizeCap) {
        why = ReadRefusal::TooLarge;
    } else {
        // Reads of a regular file never wait anyway; leave the flag to nobody.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        file.m_fd = fd;
        // No more than the file held as it was opened: one that grows while
        // it is read is never taken for whole.
        file.m_readCap = static_cast<std::uint64_t>(status.st_size);
        file.m_readLeft = file.m_readCap;
    }
    if (why != ReadRefusal::None && fd >= 0) {
        ::close(fd);
    }
    if (refusal != nullptr) {
        *refusal = why;
    }
    return file;
}

File File::createUnique(std::string_view folder, std::string_view stem, std::string& joinedPath) {
    static unsigned counter = 0;
    File file;
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        joinedPath = std::string(folder) + '\\' + std::string(stem) + '.' +
                     std::to_string(::getpid()) + '.' + std::to_string(counter++) + ".tmp";
        file.m_fd = ::open(nativeText(joinedPath).c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file.m_fd < 0 && errno != EEXIST) {
            break;
        }
    }
    return file;
}

bool File::isOpen() const {
    return m_fd >= 0;
}

std::int64_t File::read(char* buffer, std::size_t size) {
    if (m_fd < 0) {
        return -1;
    }
    std::size_t asked = std::min<std::size_t>(size, SSIZE_MAX);
    if (m_readLeft != kNoSizeCap) {
        // One byte beyond what it held tells a file that has grown since.
        asked = static_cast<std::size_t>(std::min<std::uint64_t>(asked, m_readLeft + 1));
    }
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, asked);
        if (got >= 0) {
            if (m_readLeft != kNoSizeCap) {
                if (static_cast<std::uint64_t>(got) > m_readLeft) {
                    errno = EFBIG;
                    return -1;
                }
                m_readLeft -= static_cast<std::uint64_t>(got);
            }
            return got;
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

bool File::rewind() {
    // The cap counts each pass on its own.
    m_readLeft = m_readCap;
    return m_fd >= 0 && ::lseek(m_fd, 0, SEEK_SET) == 0;
}

bool File::seekTo(std::uint64_t offset) {
    if (m_fd < 0 || offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        return false;
    }
    if (m_readCap != kNoSizeCap) {
        m_readLeft = offset < m_readCap ? m_readCap - offset : 0;
    }
    return ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool File::cutTo(std::uint64_t size) {
    if (m_fd < 0 || size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        return false;
    }
    int result = 0;
    do {
        result = ::ftruncate(m_fd, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0 &&
           ::lseek(m_fd, static_cast<off_t>(size), SEEK_SET) == static_cast<off_t>(size);
}

bool File::write(const char* data, std::size_t size) {
    if (m_fd < 0) {
        return false;
    }
    while (size > 0) {
        const ssize_t put = ::write(m_fd, data, std::min<std::size_t>(size, SSIZE_MAX));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool File::takeIdentityOf(const File& model) {
    struct stat status;
    if (m_fd < 0 || model.m_fd < 0 || ::fstat(model.m_fd, &status) != 0) {
        return false;
    }
    // The owner first: a change of owner may clear the set-user bits. Only root
    // may give a file away, and a group only to its member: otherwise the file
    // stays the user's own.
    if (::fchown(m_fd, status.st_uid, status.st_gid) != 0 && errno != EPERM) {
        return false;
    }
    return ::fchmod(m_fd, status.st_mode & 07777) == 0;
}

bool File::syncToDisk() {
    if (m_fd < 0) {
        return false;
    }
    int result = 0;
    do {
        result = ::fsync(m_fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

void File::writeBehind(std::uint64_t offset, std::uint64_t size) {
#ifdef __linux__
    if (m_fd >= 0) {
        ::sync_file_range(m_fd, static_cast<off_t>(offset), static_cast<off_t>(size),
                          SYNC_FILE_RANGE_WRITE);
    }
#else
    (void)offset;
    (void)size;
#endif
}

void File::readOnce(std::uint64_t offset, std::uint64_t size) {
    if (m_fd >= 0) {
        ::posix_fadvise(m_fd, static_cast<off_t>(offset), static_cast<off_t>(size),
                        POSIX_FADV_DONTNEED);
    }
}

bool File::close() {
    if (m_fd < 0) {
        return true;
    }
    // Linux frees the descriptor whatever close() says: it is never closed twice.
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

bool replaceFile(std::string_view from, std::string_view to) {
    const std::string fromNative = nativeText(from);
    const std::string toNative = nativeText(to);
    if (std::rename(fromNative.c_str(), toNative.c_str()) != 0) {
        return false;
    }
    // Make the new name itself durable; the content already is. A file system
    // that cannot flush a folder at all says EINVAL: nothing more can be done there.
    const int fd = ::open(folderPart(toNative).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const bool flushed = result == 0 || errno == EINVAL;
    return ::close(fd) == 0 && flushed;
}

FolderLock::~FolderLock() {
    release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(other.m_fd) {
    other.m_fd = -1;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool FolderLock::held() const {
    return m_fd >= 0;
}

void FolderLock::release() {
    if (m_fd >= 0) {
        // Removed while still held: whoever waits on this file finds it gone
        // and takes a new one (see take()).
        ::unlink(m_path.c_str());
        ::close(m_fd);
        m_fd = -1;
    }
}

FolderLock FolderLock::take(std::string_view lockPath, std::chrono::milliseconds patience,
                            Result& result) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    FolderLock lock;
    lock.m_path = nativeText(lockPath);
    for (;;) {
        const int fd =
            ::open(lock.m_path.c_str(),
                   O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
        struct stat status;
        if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            const int error = fd < 0 ? errno : ENOTSUP;
            if (fd >= 0) {
                ::close(fd);
            }
            errno = error;
            result = Result::Failed;
            return FolderLock();
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the file as it let go: a lock
            // on a file no longer at the name keeps nobody out.
            struct stat named;
            if (::lstat(lock.m_path.c_str(), &named) == 0 && named.st_dev == status.st_dev &&
                named.st_ino == status.st_ino) {
                lock.m_fd = fd;
                result = Result::Locked;
                return lock;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            errno = error;
            result = Result::Failed;
            return FolderLock();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result = Result::Busy;
            return FolderLock();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string linkTarget(std::string_view joinedPath) {
    const std::string native = nativeText(joinedPath);
    struct stat status;
    if (::lstat(native.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return std::string(joinedPath);
    }
    const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(native.c_str(), nullptr),
                                                          std::free);
    // A link to nothing: the name itself, which the rename then replaces.
    return resolved ? joinedFromSystem(resolved.get()) : std::string(joinedPath);
}

bool removeFile(std::string_view joinedPath) {
    return ::unlink(nativeText(joinedPath).c_str()) == 0 || errno == ENOENT;
}

bool isReadOnly(std::string_view joinedPath) {
    struct stat status;
    // Nothing there has no write permission either.
    return ::stat(nativeText(joinedPath).c_str(), &status) != 0 || (status.st_mode & S_IWUSR) == 0;
}

bool writeDenied(std::string_view joinedPath) {
    // A folder takes new files with write and search permission.
    const std::string native = nativeText(joinedPath);
    struct stat status;
    const int mode =
        ::stat(native.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? W_OK | X_OK : W_OK;
    if (::access(native.c_str(), mode) == 0) {
        return false;
    }
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

bool exists(std::string_view joinedPath) {
    struct stat status;
    return ::stat(nativeText(joinedPath).c_str(), &status) == 0;
}

EntryKind entryKindAt(std::string_view joinedPath) {
    struct stat status;
    if (::lstat(nativeText(joinedPath).c_str(), &status) != 0) {
        // A name that cannot be looked at may hold anything.
        return errno == ENOENT || errno == ENOTDIR ? EntryKind::Nothing : EntryKind::Other;
    }
    if (S_ISLNK(status.st_mode)) {
        return EntryKind::Link;
    }
    if (S_ISDIR(status.st_mode)) {
        return EntryKind::Folder;
    }
    return S_ISREG(status.st_mode) ? EntryKind::File : EntryKind::Other;
}

bool parentFolderExists(std::string_view joinedPath) {
    struct stat status;
    if (::stat(folderPart(nativeText(joinedPath)).c_str(), &status) == 0) {
        return S_ISDIR(status.st_mode);
    }
    // A folder on the way that may not be entered hides whether the rest is
    // there: the path may well be right, access is what failed.
    return errno == EACCES;
}

std::string programFolder() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return folderPart(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool canCreateFilesIn(std::string_view joinedFolder) {
    const std::string folder = nativeText(joinedFolder);
#ifdef O_TMPFILE
    // A file without a name: nothing is left behind, whatever happens next.
    const int unnamed = ::open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        ::close(unnamed);
        return true;
    }
    // Only a file system that cannot make unnamed files is asked again by name.
    if (errno != EOPNOTSUPP && errno != EISDIR) {
        return false;
    }
#endif
    const std::string name = folder + "/.carpaint-write-check-" + std::to_string(::getpid());
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno == EEXIST;  // another check of ours stands there: the folder took it
    }
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

bool makeFolders(std::string_view joinedFolder) {
    std::string folder = nativeText(joinedFolder);
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (::mkdir(folder.c_str(), 0700) == 0) {
        return true;
    }
    if (errno == ENOENT && folder.find('/') != std::string::npos) {
        const std::string parent = folderPart(folder);
        if (parent != folder && makeFolders(parent) &&
            (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST)) {
            return isFolder(folder);
        }
        return false;
    }
    return errno == EEXIST && isFolder(folder);
}

std::string userSettingsFolder() {
    // A relative $XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config != nullptr && config[0] == '/') {
        return config;
    }
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/.config";
}

std::optional<std::string> environmentText(std::string_view name) {
    // Names and values are bytes here, as file names are: taken as they stand.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    // A service or a bare `env -i` run has no HOME; the user database still
    // knows the account's folder.
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

std::optional<std::string> registryText(RegistryRoot /*root*/, std::string_view /*key*/,
                                        std::string_view /*value*/) {
    return std::nullopt;
}

std::optional<std::uint32_t> registryNumber(RegistryRoot, std::string_view, std::string_view) {
    return std::nullopt;
}

std::vector<std::string> programFilesFolders() {
    return {};
}

std::vector<std::string> folderEntries(std::string_view joinedPath) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(nativeText(joinedPath).c_str()),
                                                     ::closedir);
    if (!folder) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    return names;
}

bool isFolder(std::string_view joinedPath) {
    struct stat status;
    return ::stat(nativeText(joinedPath).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isFile(std::string_view joinedPath) {
    struct stat status;
    return ::stat(nativeText(joinedPath).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> canonicalFolder(std::string_view joinedPath) {
    const std::unique_ptr<char, void (*)(void*)> resolved(
        ::realpath(nativeText(joinedPath).c_str(), nullptr), std::free);
    struct stat status;
    if (!resolved || ::stat(resolved.get(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

std::optional<std::string> finalPath(std::string_view joinedPath) {
    const std::unique_ptr<char, void (*)(void*)> resolved(
        ::realpath(nativeText(joinedPath).c_str(), nullptr), std::free);
    if (!resolved) {
        return std::nullopt;
    }
    return joinedFromSystem(resolved.get());
}

}  // namespace platform
