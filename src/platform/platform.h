#pragma once

// The one place that asks the operating system for files and text. Everything
// above it speaks UTF-8 `std::string` and paths joined with backslashes, the
// games' own convention ("\data\carcols.dat").

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Bytes on disk are in the system's 8-bit code page: the ANSI code page on
// Windows, the locale's elsewhere. Decoding never fails: a byte the code page
// does not map becomes U+FFFD. Encoding gives nothing for a text that the code
// page cannot hold; there is never a silent substitute.
std::string decodeText(std::string_view codePageBytes);
std::optional<std::string> encodeText(std::string_view utf8);

// A joined path ("C:\Games\GTA3\data\carcols.dat") as the system names it. The
// only place where a program path becomes a native one.
std::filesystem::path nativePath(std::string_view joinedPath);

// A path as the system spells it (a folder the user typed or picked, the
// program's folder) as a joined path, to which the program's own names are
// joined with backslashes. On Windows the same text. On POSIX a backslash is
// an ordinary character of a name: it becomes "\/", which nativePath turns back
// into the backslash, while every other backslash of a joined path separates.
std::string joinedFromSystem(std::string_view systemPath);

// Why a file was not opened for reading.
enum class ReadRefusal {
    None,
    Missing,   // nothing at the name, or a folder on the way is not there
    NotAFile,  // a pipe, a device, a socket: nothing a reader may wait on
    TooLarge,  // more bytes than the reader takes
    Failed,    // anything else: a folder, access denied, a link that loops, the system's error
};

// No cap: for the tools that time the rewrite on files larger than any game's.
inline constexpr std::uint64_t kNoSizeCap = std::numeric_limits<std::uint64_t>::max();

// An open file, closed on every way out. Move-only.
class File {
  public:
    enum class Access {
        // A regular file, as openToRead() opens one, without a cap.
        Read,
        // Creates the file or empties the one there.
        Write,
        // Takes away whatever stands at the name (a file or a link, never what a
        // link points to), then creates the file anew, exclusively, never through
        // a link or a reparse point.
        WriteFresh,
    };

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Not open() when the system refused; the caller asks parentFolderExists()
    // to tell a wrong folder from any other failure.
    static File open(std::string_view joinedPath, Access access);

    // The one way every reader opens its file: a regular file only, links
    // followed, opened without ever waiting (a pipe or a device at the name is
    // refused before a byte is read), and no larger than `sizeCap`. Reads give
    // no more bytes all told than the file held as it was opened, so a file
    // that grows while it is read fails rather than running on or being taken
    // for whole. `refusal`, when given, says why the file is not open.
    static File openToRead(std::string_view joinedPath, std::uint64_t sizeCap,
                           ReadRefusal* refusal = nullptr);

    // A new file of its own in `folder`, named "<stem>.<process>.<n>.tmp", made
    // exclusively, so that nothing that stood there is touched or written
    // through. `joinedPath` gets its name.
    static File createUnique(std::string_view folder, std::string_view stem,
                             std::string& joinedPath);

    bool isOpen() const;
    // Bytes read, 0 at the end, -1 on an error (more than the cap included).
    std::int64_t read(char* buffer, std::size_t size);
    // All bytes or false.
    bool write(const char* data, std::size_t size);
    // Back to the first byte, for a second pass over a file read once already.
    bool rewind();
    // To `offset` bytes from the start, for a reader of one part of a large
    // file (an entry of the game's archive). The cap still holds for the file
    // as a whole: what is left to read past `offset` is the cap less `offset`.
    bool seekTo(std::uint64_t offset);
    // Cuts a file being written to its first `size` bytes and writes on from
    // there, for a writer that takes back what it wrote last.
    bool cutTo(std::uint64_t size);
    // Gives this file (a new one, not yet renamed into place) the mode and the
    // owner of `model` where the process may set them (on Windows its
    // attributes), so that a replaced file keeps who may read and write it.
    // False when the mode cannot be set; an owner the process may not give is
    // left as it is.
    bool takeIdentityOf(const File& model);
    // Pushes what has been written down to the disk.
    bool syncToDisk();
    // Hints, where the system takes them. The bytes written from `offset` on,
    // `size` of them, may start on their way to the disk now, without waiting,
    // so that syncToDisk() then waits for the last of them only.
    void writeBehind(std::uint64_t offset, std::uint64_t size);
    // The bytes read from `offset` on, `size` of them, are not read again: the
    // system may let them go from its cache now, rather than all at once when
    // the file is replaced.
    void readOnce(std::uint64_t offset, std::uint64_t size);
    // False when the system reports an error on closing.
    bool close();

  private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
    std::uint64_t m_readCap = kNoSizeCap;
    std::uint64_t m_readLeft = kNoSizeCap;
};

// The whole of a small file, as openToRead() opens it; nothing, and `refusal`
// says why, when it cannot be read.
std::optional<std::string> readWholeFile(std::string_view joinedPath, std::uint64_t sizeCap,
                                         ReadRefusal* refusal = nullptr);

// One carpaint at a time in a folder: an exclusive lock (flock, LockFileEx) on a
// lock file of that folder, taken for a whole rewrite and given up when the
// object goes. The lock file is removed as the lock is given up, so nothing is
// left behind; a lock file of a process that was killed holds no lock.
class FolderLock {
  public:
    enum class Result { Locked, Busy, Failed };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits up to `patience` for another holder to let go: Busy after that,
    // Failed when the lock file cannot be made (the caller asks
    // parentFolderExists() why). A link or anything but a file at the name is
    // never followed.
    static FolderLock take(std::string_view lockPath, std::chrono::milliseconds patience,
                           Result& result);

    bool held() const;

  private:
    void release();
    std::string m_path;
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// The file that `joinedPath` ends at when a link stands there (the links of the
// way followed, as the system follows them); the name itself otherwise.
std::string linkTarget(std::string_view joinedPath);

// Puts `from` in place of `to` in one step, so that `to` names its old or its new
// content at every moment, never nothing. Both must be in the same folder. On
// POSIX the folder's new entry is flushed too, and a failed flush is a failure
// (the new content is in place then, but may not survive a crash).
bool replaceFile(std::string_view from, std::string_view to);

// Removes the file or link at `joinedPath`; true when nothing stands there now.
bool removeFile(std::string_view joinedPath);

// Read-only by the file's own permission bits (on Windows its read-only
// attribute), not by what the current user may do: root may write anything.
bool isReadOnly(std::string_view joinedPath);

// The system refuses this user the right to change the file at `joinedPath`,
// or to make new files in the folder there: its permissions, the folder's
// access rules, a file system mounted read-only. Asked without changing
// anything; false when the system lets it, or cannot tell.
bool writeDenied(std::string_view joinedPath);

// A file or a folder stands at that name; a link counts by what it points to,
// so a link to nothing is nothing.
bool exists(std::string_view joinedPath);

// What stands at the name itself, a link never followed: the original and its
// record are trusted only as plain files that carpaint wrote.
enum class EntryKind { Nothing, File, Link, Folder, Other };
EntryKind entryKindAt(std::string_view joinedPath);

// True when the folder that would hold `joinedPath` exists, or cannot be told
// apart from an existing one because access to a folder on the way is denied.
// Used after a failed open to tell a wrong folder from any other failure.
bool parentFolderExists(std::string_view joinedPath);

// The folder of the running program, without a trailing separator.
std::string programFolder();

// Whether a new file can be made in the folder, found out by making one and
// taking it away again: permission bits tell nothing of root, access lists or a
// read-only mount.
bool canCreateFilesIn(std::string_view joinedFolder);

// Makes the folder and every missing one on the way to it, each new one open to
// the current user alone; true when a folder stands there in the end.
bool makeFolders(std::string_view joinedFolder);

// Where the user's programs keep their settings: $XDG_CONFIG_HOME (else
// ~/.config) off Windows, the roaming application data folder on Windows.
// Empty when the system names none.
std::string userSettingsFolder();

// What the game finder asks of the system. None of it fails: whatever cannot
// be read is simply not there.

// The environment's value of `name` in UTF-8; nothing when it is not set.
std::optional<std::string> environmentText(std::string_view name);

// The user's home folder; empty when the system names none.
std::string homeFolder();

// A text value of the registry, a REG_EXPAND_SZ one expanded. The machine-wide
// keys are read in the 32-bit programs' view first, where 32-bit installers
// such as Steam's write. Always nothing off Windows.
enum class RegistryRoot { CurrentUser, LocalMachine };
std::optional<std::string> registryText(RegistryRoot root, std::string_view key,
                                        std::string_view value);
// A number value (REG_DWORD) of the registry, read the same way.
std::optional<std::uint32_t> registryNumber(RegistryRoot root, std::string_view key,
                                            std::string_view value);

// The Program Files folders, the 64-bit one first, each once; none off Windows.
std::vector<std::string> programFilesFolders();

// The names in a folder, without "." and ".."; none when it cannot be listed.
std::vector<std::string> folderEntries(std::string_view joinedPath);

// What stands at the name, links followed.
bool isFolder(std::string_view joinedPath);
bool isFile(std::string_view joinedPath);

// The folder's one full name, so that two names of one folder compare equal:
// links resolved, in the system's own spelling (on Windows backslashes and the
// true case of every name on the way). Nothing when no folder stands there.
std::optional<std::string> canonicalFolder(std::string_view joinedPath);

// The one full name of the file or folder that the name ends at, every link and
// ".." on the way resolved as the system resolves them (realpath;
// GetFinalPathNameByHandleW): two names of one entry give the same text, the
// same name of two entries never does. Nothing when nothing stands there.
std::optional<std::string> finalPath(std::string_view joinedPath);

}  // namespace platform
