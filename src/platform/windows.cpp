// Windows: the ANSI code page for file bytes, the W functions for names.

#include "platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <climits>
#include <span>
#include <string>
#include <utility>

namespace platform {

namespace {

// One call of the conversion functions takes at most INT_MAX units.
constexpr std::size_t kMaxCall = static_cast<std::size_t>(INT_MAX);
// Keeps a single ReadFile or WriteFile well inside a DWORD.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;
constexpr wchar_t kReplacement = 0xFFFD;

std::wstring toWide(UINT codePage, DWORD flags, std::string_view bytes, bool* failed = nullptr) {
    if (bytes.empty()) {
        return {};
    }
    if (bytes.size() > kMaxCall) {
        if (failed != nullptr) {
            *failed = true;
        }
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length <= 0 ||
        MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), length) != length) {
        if (failed != nullptr) {
            *failed = true;
        }
        return {};
    }
    return wide;
}

std::string toUtf8(std::wstring_view wide) {
    // In pieces that one call takes, never splitting a surrogate pair.
    constexpr std::size_t kPiece = std::size_t{1} << 28;
    std::string utf8;
    while (!wide.empty()) {
        std::size_t units = std::min(wide.size(), kPiece);
        if (units < wide.size() && IS_HIGH_SURROGATE(wide[units - 1])) {
            --units;
        }
        const int size = static_cast<int>(units);
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
        if (length <= 0) {
            break;
        }
        const std::size_t at = utf8.size();
        utf8.resize(at + static_cast<std::size_t>(length));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data() + at, length, nullptr,
                            nullptr);
        wide.remove_prefix(units);
    }
    return utf8;
}

// The length of the character that starts at `bytes[at]`, by the code page's own
// rules, so that one bad byte costs one U+FFFD and no more.
std::size_t characterLength(UINT codePage, const CPINFO& info, std::string_view bytes,
                            std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 1;
    if (codePage == CP_UTF8) {
        length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    } else if (info.MaxCharSize > 1 && IsDBCSLeadByteEx(codePage, lead)) {
        length = 2;
    }
    return std::min(length, bytes.size() - at);
}

// Character by character: for texts with bytes the code page does not map.
std::wstring toWideReplacing(UINT codePage, std::string_view bytes) {
    CPINFO info{};
    if (!GetCPInfo(codePage, &info)) {
        info.MaxCharSize = 1;
    }
    std::wstring wide;
    wide.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = characterLength(codePage, info, bytes, at);
        bool failed = false;
        const std::wstring one =
            toWide(codePage, MB_ERR_INVALID_CHARS, bytes.substr(at, length), &failed);
        if (failed || one.empty()) {
            wide += kReplacement;
            ++at;
        } else {
            wide += one;
            at += length;
        }
    }
    return wide;
}

// The bytes of `wide` in the code page, or nothing when a character has no
// exact counterpart there.
std::optional<std::string> fromWide(UINT codePage, std::wstring_view wide) {
    if (wide.empty()) {
        return std::string();
    }
    if (wide.size() > kMaxCall) {
        return std::nullopt;
    }
    const int size = static_cast<int>(wide.size());
    if (codePage == CP_UTF8) {
        const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size,
                                               nullptr, 0, nullptr, nullptr);
        if (length <= 0) {
            return std::nullopt;
        }
        std::string bytes(static_cast<std::size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, bytes.data(), length,
                            nullptr, nullptr);
        return bytes;
    }

    // No ANSI code page holds a C1 control: its table gives them only to the
    // bytes it leaves unassigned, which decodeText() reads as U+FFFD.
    if (std::any_of(wide.begin(), wide.end(),
                    [](wchar_t unit) { return unit >= 0x80 && unit <= 0x9F; })) {
        return std::nullopt;
    }

    // WC_NO_BEST_FIT_CHARS keeps "∞" from becoming "8" in 1252; whatever has no
    // exact counterpart comes out as the default character and raises the flag.
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                     nullptr, &usedDefault);
    if (length > 0) {
        if (usedDefault) {
            return std::nullopt;
        }
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(),
                                length, nullptr, &usedDefault) != length ||
            usedDefault) {
            return std::nullopt;
        }
        return bytes;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INVALID_FLAGS && error != ERROR_INVALID_PARAMETER) {
        return std::nullopt;
    }

    // Code pages such as GB 18030 and the ISO 2022 ones take neither the flag nor
    // the question: convert plainly and accept only what reads back unchanged.
    length = WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(codePage, 0, wide.data(), size, bytes.data(), length, nullptr,
                            nullptr) != length) {
        return std::nullopt;
    }
    // These code pages take no flags on the way back either.
    bool failed = false;
    if (toWide(codePage, 0, bytes, &failed) != wide || failed) {
        return std::nullopt;
    }
    return bytes;
}

std::wstring wideName(std::string_view joinedPath) {
    return nativePath(joinedPath).wstring();
}

DWORD attributesOf(const std::wstring& name) {
    return GetFileAttributesW(name.c_str());
}

// Deletes the file or the link itself at `name`, never what a link points to. A
// read-only file goes too, as unlink() takes one on POSIX.
bool removeEntry(const std::wstring& name, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return RemoveDirectoryW(name.c_str()) != 0;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // A real folder is never taken away in place of a file.
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (DeleteFileW(name.c_str())) {
        return true;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) == 0 || GetLastError() != ERROR_ACCESS_DENIED) {
        return false;
    }
    if (!SetFileAttributesW(name.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
        return false;
    }
    if (DeleteFileW(name.c_str())) {
        return true;
    }
    const DWORD error = GetLastError();
    SetFileAttributesW(name.c_str(), attributes);
    SetLastError(error);
    return false;
}

bool isMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The full name of the file or folder that `name` ends at, the way followed as
// the system follows it; empty when it cannot be opened.
std::wstring finalNameOf(const std::wstring& name) {
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = CreateFileW(name.c_str(), 0, kShare, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(
            handle, final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            final.clear();
            break;
        }
        if (length < final.size()) {
            final.resize(length);
            break;
        }
        final.resize(length + 1);
    }
    CloseHandle(handle);
    return final;
}

// A full name without the long form's prefix, which is the system's business
// (nativePath() puts it back where a name needs it), with backslashes alone
// and no separator after its last name, unless it is a root.
std::wstring shortForm(std::wstring full) {
    if (full.starts_with(L"\\\\?\\UNC\\")) {
        full = L"\\\\" + full.substr(8);
    } else if (full.starts_with(L"\\\\?\\")) {
        full.erase(0, 4);
    }
    std::replace(full.begin(), full.end(), L'/', L'\\');
    // "C:\Games\" and "C:\Games" are one folder.
    if (full.size() > 3 && full.back() == L'\\') {
        full.pop_back();
    }
    return full;
}

std::wstring_view lastNameOf(std::wstring_view name) {
    const std::size_t slash = name.find_last_of(L"\\/");
    return slash == std::wstring_view::npos ? name : name.substr(slash + 1);
}

// A link that the system shows as the file it points to: Wine shows the host's
// Unix links so, and follows them in every call by name, DeleteFileW and
// MoveFileExW included. Only where the way ends tells one: the folder's own full
// name joined with the name, against the full name of what the name ends at.
// Links on the way to the folder count for nothing.
bool isHiddenLink(const std::wstring& name) {
    const std::wstring final = finalNameOf(name);
    const std::size_t slash = name.find_last_of(L"\\/");
    if (final.empty() || slash == std::wstring::npos) {
        return false;
    }
    std::wstring expected = finalNameOf(name.substr(0, slash + 1));
    if (expected.empty()) {
        return false;
    }
    if (expected.back() != L'\\') {
        expected += L'\\';
    }
    expected += lastNameOf(name);
    return CompareStringOrdinal(expected.data(), static_cast<int>(expected.size()), final.data(),
                                static_cast<int>(final.size()), TRUE) != CSTR_EQUAL;
}

}  // namespace

std::string decodeText(std::string_view codePageBytes) {
    if (codePageBytes.empty()) {
        return {};
    }
    const UINT codePage = GetACP();
    bool failed = false;
    std::wstring wide = toWide(codePage, MB_ERR_INVALID_CHARS, codePageBytes, &failed);
    if (failed) {
        wide = toWideReplacing(codePage, codePageBytes);
    }
    if (codePage != CP_UTF8) {
        // The system's tables give a byte they leave unassigned (0x98 in 1251,
        // 0x81 in 1252) the C1 control of the same number; no real character of
        // an ANSI code page is one.
        for (wchar_t& unit : wide) {
            if (unit >= 0x80 && unit <= 0x9F) {
                unit = kReplacement;
            }
        }
    }
    return toUtf8(wide);
}

std::optional<std::string> encodeText(std::string_view utf8) {
    if (utf8.empty()) {
        return std::string();
    }
    // A text that is not UTF-8 has no faithful bytes in any code page.
    bool failed = false;
    const std::wstring wide = toWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, &failed);
    if (failed) {
        return std::nullopt;
    }
    return fromWide(GetACP(), wide);
}

std::string joinedFromSystem(std::string_view systemPath) {
    return std::string(systemPath);
}

std::filesystem::path nativePath(std::string_view joinedPath) {
    std::wstring wide = toWide(CP_UTF8, 0, joinedPath);
    // Near MAX_PATH the W functions want the \\?\ form, which the system does not
    // normalise: make the path full first. CreateDirectoryW stops 12 short of it.
    constexpr std::size_t kShortLimit = MAX_PATH - 12;
    if (wide.size() < kShortLimit || wide.starts_with(L"\\\\?\\")) {
        return std::filesystem::path(std::move(wide));
    }
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return std::filesystem::path(std::move(wide));
    }
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (written == 0 || written >= needed) {
        return std::filesystem::path(std::move(wide));
    }
    full.resize(written);
    if (full.starts_with(L"\\\\.\\")) {
        return std::filesystem::path(std::move(full));
    }
    if (full.starts_with(L"\\\\")) {
        return std::filesystem::path(L"\\\\?\\UNC\\" + full.substr(2));
    }
    return std::filesystem::path(L"\\\\?\\" + full);
}

File::~File() {
    close();
}

File::File(File&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)),
      m_readCap(other.m_readCap),
      m_readLeft(other.m_readLeft) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_readCap = other.m_readCap;
        m_readLeft = other.m_readLeft;
    }
    return *this;
}

File File::open(std::string_view joinedPath, Access access) {
    const std::wstring name = wideName(joinedPath);
    // Nothing locked, as on POSIX: an open file may still be read, written and
    // renamed by others. (Renaming over it still fails while it is open.)
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    DWORD desired = GENERIC_WRITE;
    DWORD disposition = CREATE_ALWAYS;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    switch (access) {
        case Access::Read:
            return openToRead(joinedPath, kNoSizeCap);
        case Access::Write:
            break;
        case Access::WriteFresh: {
            const DWORD attributes = attributesOf(name);
            // Deleting a link that the system follows would delete what it
            // points to: such a link is left alone, and the open fails.
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && isHiddenLink(name)) {
                SetLastError(ERROR_FILE_EXISTS);
                return File();
            }
            if (attributes != INVALID_FILE_ATTRIBUTES) {
                // Should this fail, CREATE_NEW below refuses and says why.
                removeEntry(name, attributes);
            }
            disposition = CREATE_NEW;
            flags |= FILE_FLAG_OPEN_REPARSE_POINT;
            break;
        }
    }
    File file;
    HANDLE handle =
        CreateFileW(name.c_str(), desired, kShare, nullptr, disposition, flags, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        file.m_handle = handle;
    }
    return file;
}

File File::openToRead(std::string_view joinedPath, std::uint64_t sizeCap, ReadRefusal* refusal) {
    const std::wstring name = wideName(joinedPath);
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    ReadRefusal why = ReadRefusal::None;
    File file;
    // Links to files are followed, as the system follows them; a folder does
    // not open without FILE_FLAG_BACKUP_SEMANTICS, and a pipe or a device is
    // told by the handle's type before a byte is read.
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    if (handle == INVALID_HANDLE_VALUE) {
        why = isMissing(GetLastError()) ? ReadRefusal::Missing : ReadRefusal::Failed;
    } else if (GetFileType(handle) != FILE_TYPE_DISK) {
        why = ReadRefusal::NotAFile;
    } else if (!GetFileInformationByHandle(handle, &information) ||
               (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        why = ReadRefusal::Failed;
    } else if (((std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow) >
               sizeCap) {
        why = ReadRefusal::TooLarge;
    } else {
        file.m_handle = handle;
        // No more than the file held as it was opened: one that grows while
        // it is read is never taken for whole.
        file.m_readCap =
            (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
        file.m_readLeft = file.m_readCap;
    }
    if (why != ReadRefusal::None && handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
    if (refusal != nullptr) {
        *refusal = why;
    }
    return file;
}

File File::createUnique(std::string_view folder, std::string_view stem, std::string& joinedPath) {
    static unsigned counter = 0;
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    File file;
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        joinedPath = std::string(folder) + '\\' + std::string(stem) + '.' +
                     std::to_string(GetCurrentProcessId()) + '.' + std::to_string(counter++) +
                     ".tmp";
        HANDLE handle =
            CreateFileW(wideName(joinedPath).c_str(), GENERIC_WRITE, kShare, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file.m_handle = handle;
        } else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    return file;
}

bool File::isOpen() const {
    return m_handle != nullptr;
}

std::int64_t File::read(char* buffer, std::size_t size) {
    if (m_handle == nullptr) {
        return -1;
    }
    DWORD got = 0;
    std::size_t asked = std::min(size, kMaxTransfer);
    if (m_readLeft != kNoSizeCap) {
        // One byte beyond what it held tells a file that has grown since.
        asked = static_cast<std::size_t>(std::min<std::uint64_t>(asked, m_readLeft + 1));
    }
    if (!ReadFile(static_cast<HANDLE>(m_handle), buffer, static_cast<DWORD>(asked), &got,
                  nullptr)) {
        return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
    }
    if (m_readLeft != kNoSizeCap) {
        if (got > m_readLeft) {
            return -1;
        }
        m_readLeft -= got;
    }
    return static_cast<std::int64_t>(got);
}

bool File::rewind() {
    // The cap counts each pass on its own.
    m_readLeft = m_readCap;
    LARGE_INTEGER start{};
    return m_handle != nullptr &&
           SetFilePointerEx(static_cast<HANDLE>(m_handle), start, nullptr, FILE_BEGIN) != 0;
}

bool File::seekTo(std::uint64_t offset) {
    if (m_handle == nullptr ||
        offset > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max())) {
        return false;
    }
    if (m_readCap != kNoSizeCap) {
        m_readLeft = offset < m_readCap ? m_readCap - offset : 0;
    }
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(static_cast<HANDLE>(m_handle), to, nullptr, FILE_BEGIN) != 0;
}

bool File::cutTo(std::uint64_t size) {
    if (m_handle == nullptr ||
        size > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max())) {
        return false;
    }
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(static_cast<HANDLE>(m_handle), to, nullptr, FILE_BEGIN) != 0 &&
           SetEndOfFile(static_cast<HANDLE>(m_handle)) != 0;
}

bool File::write(const char* data, std::size_t size) {
    if (m_handle == nullptr) {
        return false;
    }
    while (size > 0) {
        DWORD put = 0;
        const auto chunk = static_cast<DWORD>(std::min(size, kMaxTransfer));
        if (!WriteFile(static_cast<HANDLE>(m_handle), data, chunk, &put, nullptr) || put == 0) {
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

bool File::takeIdentityOf(const File& model) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (m_handle == nullptr || model.m_handle == nullptr ||
        !GetFileInformationByHandle(static_cast<HANDLE>(model.m_handle), &information)) {
        return false;
    }
    // What a player or a tool may have set on purpose; read-only never comes
    // here, as a read-only file is never replaced.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(static_cast<HANDLE>(m_handle), FileBasicInfo, &basic,
                                      sizeof basic)) {
        return false;
    }
    const DWORD kept = information.dwFileAttributes & kKept;
    basic.FileAttributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(static_cast<HANDLE>(m_handle), FileBasicInfo, &basic,
                                      sizeof basic) != 0;
}

bool File::syncToDisk() {
    return m_handle != nullptr && FlushFileBuffers(static_cast<HANDLE>(m_handle)) != 0;
}

// Windows writes behind and keeps its cache as it sees fit.
void File::writeBehind(std::uint64_t, std::uint64_t) {}
void File::readOnce(std::uint64_t, std::uint64_t) {}

bool File::close() {
    if (m_handle == nullptr) {
        return true;
    }
    return CloseHandle(static_cast<HANDLE>(std::exchange(m_handle, nullptr))) != 0;
}

bool replaceFile(std::string_view from, std::string_view to) {
    // Write-through: the call returns once the new name is on the disk.
    return MoveFileExW(wideName(from).c_str(), wideName(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

FolderLock::~FolderLock() {
    release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : m_path(std::move(other.m_path)), m_handle(std::exchange(other.m_handle, nullptr)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

bool FolderLock::held() const {
    return m_handle != nullptr;
}

void FolderLock::release() {
    // FILE_FLAG_DELETE_ON_CLOSE takes the file away with the last handle to it:
    // a waiter that opened it still locks the same file.
    if (m_handle != nullptr) {
        CloseHandle(static_cast<HANDLE>(std::exchange(m_handle, nullptr)));
    }
}

FolderLock FolderLock::take(std::string_view lockPath, std::chrono::milliseconds patience,
                            Result& result) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    const std::wstring name = wideName(lockPath);
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    FolderLock lock;
    lock.m_path = std::string(lockPath);
    for (;;) {
        HANDLE handle = CreateFileW(
            name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShare, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
            nullptr);
        bool conflict = false;
        if (handle != INVALID_HANDLE_VALUE) {
            BY_HANDLE_FILE_INFORMATION information{};
            if (GetFileType(handle) != FILE_TYPE_DISK ||
                !GetFileInformationByHandle(handle, &information) ||
                (information.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
                CloseHandle(handle);
                SetLastError(ERROR_ACCESS_DENIED);
                result = Result::Failed;
                return FolderLock();
            }
            OVERLAPPED overlapped{};
            if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                           &overlapped)) {
                lock.m_handle = handle;
                result = Result::Locked;
                return lock;
            }
            conflict = GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING;
            CloseHandle(handle);
        } else {
            // The file of a holder that is just letting go is pending deletion
            // and refuses new handles for that moment.
            conflict = GetLastError() == ERROR_ACCESS_DENIED &&
                       attributesOf(name) != INVALID_FILE_ATTRIBUTES;
        }
        if (!conflict) {
            result = Result::Failed;
            return FolderLock();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result = Result::Busy;
            return FolderLock();
        }
        Sleep(20);
    }
}

std::string linkTarget(std::string_view joinedPath) {
    const std::wstring name = wideName(joinedPath);
    const DWORD attributes = attributesOf(name);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && !isHiddenLink(name))) {
        return std::string(joinedPath);
    }
    const std::wstring target = finalNameOf(name);
    return target.empty() ? std::string(joinedPath) : toUtf8(target);
}

bool removeFile(std::string_view joinedPath) {
    const std::wstring name = wideName(joinedPath);
    const DWORD attributes = attributesOf(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return isMissing(GetLastError());
    }
    return removeEntry(name, attributes) || isMissing(GetLastError());
}

bool isReadOnly(std::string_view joinedPath) {
    // A folder's read-only attribute only marks it as customised in Explorer.
    const DWORD attributes = attributesOf(wideName(joinedPath));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool writeDenied(std::string_view joinedPath) {
    const std::wstring name = wideName(joinedPath);
    const DWORD attributes = attributesOf(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = INVALID_HANDLE_VALUE;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        // A file made and gone at once, under a name nothing else uses.
        const std::wstring probe = name + L"\\carcols_probe.tmp";
        handle = CreateFileW(probe.c_str(), GENERIC_WRITE, kShare, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    } else {
        // Writing it and putting another in its place, as the rewrite does.
        handle = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, kShare, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

bool exists(std::string_view joinedPath) {
    return attributesOf(wideName(joinedPath)) != INVALID_FILE_ATTRIBUTES;
}

EntryKind entryKindAt(std::string_view joinedPath) {
    const DWORD attributes = attributesOf(wideName(joinedPath));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EntryKind::Nothing
                                                                              : EntryKind::Other;
    }
    // Links and junctions alike, and under Wine the Unix links it shows so.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return EntryKind::Link;
    }
    // Wine shows a host's Unix link as what it points to.
    if (isHiddenLink(wideName(joinedPath))) {
        return EntryKind::Link;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return EntryKind::Folder;
    }
    return (attributes & FILE_ATTRIBUTE_DEVICE) != 0 ? EntryKind::Other : EntryKind::File;
}

bool parentFolderExists(std::string_view joinedPath) {
    const std::size_t slash = joinedPath.find_last_of("\\/");
    if (slash == std::string_view::npos) {
        // The current folder.
        return true;
    }
    std::string_view folder = joinedPath.substr(0, slash);
    // "C:" alone names the current folder of that drive, "" the current drive:
    // keep the separator so that both name a root.
    if (folder.empty() || folder.back() == ':') {
        folder = joinedPath.substr(0, slash + 1);
    }
    const DWORD attributes = attributesOf(wideName(folder));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string programFolder() {
    // The name may be longer than MAX_PATH: grow until it fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        if (name.size() >= 32768) {
            return {};
        }
        name.resize(name.size() * 2);
    }
    const std::size_t slash = name.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return {};
    }
    name.resize(slash);
    return toUtf8(name);
}

bool canCreateFilesIn(std::string_view joinedFolder) {
    std::wstring name = wideName(joinedFolder);
    if (!name.empty() && name.back() != L'\\' && name.back() != L'/') {
        name += L'\\';
    }
    name += L".carpaint-write-check-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    // Gone with its handle, even when the program is ended in between.
    const HANDLE file = CreateFileW(
        name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_EXISTS;  // another check of ours: the folder took it
    }
    CloseHandle(file);
    return true;
}

bool makeFolders(std::string_view joinedFolder) {
    std::string_view folder = joinedFolder;
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) {
        folder.remove_suffix(1);
    }
    // Folders made here inherit the parent's access list: under the user's own
    // profile, that is the user's alone.
    if (CreateDirectoryW(wideName(folder).c_str(), nullptr)) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_PATH_NOT_FOUND) {
        const std::size_t slash = folder.find_last_of("\\/");
        if (slash != std::string_view::npos && slash > 0 && makeFolders(folder.substr(0, slash)) &&
            (CreateDirectoryW(wideName(folder).c_str(), nullptr) ||
             GetLastError() == ERROR_ALREADY_EXISTS)) {
            return isFolder(folder);
        }
        return false;
    }
    return isFolder(folder);
}

std::string userSettingsFolder() {
    // Asked of the shell, loaded only now: most starts never need it.
    using GetKnownFolderPath = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, PWSTR*);
    using TaskMemFree = void(WINAPI*)(void*);
    static constexpr GUID kRoamingAppData{
        0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};
    const HMODULE shell32 = LoadLibraryW(L"shell32.dll");
    const HMODULE ole32 = LoadLibraryW(L"ole32.dll");
    const auto known = shell32 == nullptr
                           ? nullptr
                           : reinterpret_cast<GetKnownFolderPath>(reinterpret_cast<void*>(
                                 GetProcAddress(shell32, "SHGetKnownFolderPath")));
    const auto release = ole32 == nullptr ? nullptr
                                          : reinterpret_cast<TaskMemFree>(reinterpret_cast<void*>(
                                                GetProcAddress(ole32, "CoTaskMemFree")));
    if (known != nullptr && release != nullptr) {
        PWSTR path = nullptr;
        const HRESULT result = known(kRoamingAppData, 0, nullptr, &path);
        std::string folder = SUCCEEDED(result) && path != nullptr ? toUtf8(path) : std::string();
        release(path);
        if (!folder.empty()) {
            return folder;
        }
    }
    return environmentText("APPDATA").value_or(std::string());
}

std::optional<std::string> environmentText(std::string_view name) {
    const std::wstring key = toWide(CP_UTF8, 0, name);
    std::wstring value(256, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetEnvironmentVariableW(key.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            // Zero is also the length of a variable set to nothing.
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::string();
        }
        if (length < value.size()) {
            value.resize(length);
            return toUtf8(value);
        }
        // Too small: `length` is the size it needs, the terminator included.
        value.resize(length);
    }
}

std::string homeFolder() {
    return environmentText("USERPROFILE").value_or(std::string());
}

namespace {

std::optional<std::wstring> queryText(HKEY key, const std::wstring& value) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(key, value.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return std::nullopt;
        }
        // The stored text need not end with its terminator: room for one more.
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = size;
        const LONG status = RegQueryValueExW(key, value.c_str(), nullptr, &type,
                                             reinterpret_cast<BYTE*>(text.data()), &got);
        if (status == ERROR_MORE_DATA) {
            continue;  // written to in between: ask again
        }
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
            return std::nullopt;
        }
        text.resize(got / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0') {
            text.pop_back();
        }
        if (type == REG_SZ) {
            return text;
        }
        const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
        if (needed == 0) {
            return std::nullopt;
        }
        std::wstring expanded(needed, L'\0');
        const DWORD written = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), needed);
        if (written == 0 || written > needed) {
            return std::nullopt;
        }
        expanded.resize(written - 1);
        return expanded;
    }
    return std::nullopt;
}

bool sameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

namespace {

// `read(HKEY)` on the key in each view there is of it, until one gives a value.
// The user's software keys are one for 32-bit and 64-bit programs alike; the
// machine's 32-bit view comes first, where 32-bit installers write.
template <typename Read>
auto readRegistry(RegistryRoot root, std::string_view key, Read read) -> decltype(read(HKEY{})) {
    const bool machine = root == RegistryRoot::LocalMachine;
    const HKEY base = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const std::wstring keyName = toWide(CP_UTF8, 0, key);
    const REGSAM machineViews[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};
    const REGSAM userViews[] = {0};
    for (const REGSAM view :
         machine ? std::span<const REGSAM>(machineViews) : std::span<const REGSAM>(userViews)) {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(base, keyName.c_str(), 0, KEY_QUERY_VALUE | view, &opened) !=
            ERROR_SUCCESS) {
            continue;
        }
        auto value = read(opened);
        RegCloseKey(opened);
        if (value) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> registryText(RegistryRoot root, std::string_view key,
                                        std::string_view value) {
    const std::wstring valueName = toWide(CP_UTF8, 0, value);
    return readRegistry(root, key, [&](HKEY opened) -> std::optional<std::string> {
        const std::optional<std::wstring> text = queryText(opened, valueName);
        return text ? std::optional<std::string>(toUtf8(*text)) : std::nullopt;
    });
}

std::optional<std::uint32_t> registryNumber(RegistryRoot root, std::string_view key,
                                            std::string_view value) {
    const std::wstring valueName = toWide(CP_UTF8, 0, value);
    return readRegistry(root, key, [&](HKEY opened) -> std::optional<std::uint32_t> {
        DWORD type = 0;
        DWORD number = 0;
        DWORD size = sizeof number;
        if (RegQueryValueExW(opened, valueName.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(&number), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof number) {
            return std::nullopt;
        }
        return number;
    });
}

std::vector<std::string> programFilesFolders() {
    // ProgramW6432 names the 64-bit folder even to a 32-bit program, which sees
    // its own in ProgramFiles.
    std::vector<std::wstring> wide;
    for (const char* name : {"ProgramW6432", "ProgramFiles", "ProgramFiles(x86)"}) {
        const std::optional<std::string> folder = environmentText(name);
        if (!folder || folder->empty()) {
            continue;
        }
        std::wstring each = toWide(CP_UTF8, 0, *folder);
        if (std::none_of(wide.begin(), wide.end(),
                         [&](const std::wstring& seen) { return sameIgnoringCase(seen, each); })) {
            wide.push_back(std::move(each));
        }
    }
    std::vector<std::string> folders;
    for (const std::wstring& each : wide) {
        folders.push_back(toUtf8(each));
    }
    return folders;
}

std::vector<std::string> folderEntries(std::string_view joinedPath) {
    std::vector<std::string> names;
    std::wstring pattern = wideName(joinedPath);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(toUtf8(name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool isFolder(std::string_view joinedPath) {
    const DWORD attributes = attributesOf(wideName(joinedPath));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isFile(std::string_view joinedPath) {
    const DWORD attributes = attributesOf(wideName(joinedPath));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<std::string> canonicalFolder(std::string_view joinedPath) {
    const std::wstring name = wideName(joinedPath);
    const DWORD attributes = attributesOf(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return std::nullopt;
    }
    std::wstring full;
    // A folder opens only with backup semantics; reading its attributes needs
    // no more right than listing it.
    const HANDLE handle = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
        const DWORD needed = GetFinalPathNameByHandleW(handle, nullptr, 0, kFlags);
        if (needed > 0) {
            full.resize(needed);
            const DWORD written = GetFinalPathNameByHandleW(handle, full.data(), needed, kFlags);
            full.resize(written > 0 && written < needed ? written : 0);
        }
        CloseHandle(handle);
    }
    if (full.empty()) {
        // Still one spelling per name, if not per folder.
        const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
        if (needed == 0) {
            return std::nullopt;
        }
        full.resize(needed);
        const DWORD written = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
        if (written == 0 || written >= needed) {
            return std::nullopt;
        }
        full.resize(written);
    }
    return toUtf8(shortForm(std::move(full)));
}

std::optional<std::string> finalPath(std::string_view joinedPath) {
    const std::wstring final = finalNameOf(wideName(joinedPath));
    if (final.empty()) {
        return std::nullopt;
    }
    return toUtf8(shortForm(final));
}

}  // namespace platform
