#include "kill_rounds.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstring>
#include <string_view>

namespace test {

namespace {

// A whole file mapped for reading while this lives; empty when it cannot be.
class MappedFile {
  public:
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(m_data), m_size}; }

  private:
    const void* m_data = nullptr;
    std::size_t m_size = 0;
};

#ifdef _WIN32

MappedFile::MappedFile(const std::filesystem::path& path) {
    // Shared every way, as the rewriter opens its files.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    LARGE_INTEGER size{};
    // A mapping of an empty file cannot be made; an empty file matches nothing.
    const HANDLE mapping = GetFileSizeEx(file, &size) && size.QuadPart > 0
                               ? CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)
                               : nullptr;
    CloseHandle(file);
    if (mapping == nullptr) {
        return;
    }
    m_data = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    // The view keeps the mapping and the file for as long as it lasts.
    CloseHandle(mapping);
    m_size = m_data != nullptr ? static_cast<std::size_t>(size.QuadPart) : 0;
}

MappedFile::~MappedFile() {
    if (m_data != nullptr) {
        UnmapViewOfFile(m_data);
    }
}

#else

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat status;
    const std::size_t size =
        ::fstat(fd, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
    void* mapped = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (mapped != MAP_FAILED) {
        m_data = mapped;
        m_size = size;
    }
}

MappedFile::~MappedFile() {
    if (m_data != nullptr) {
        ::munmap(const_cast<void*>(m_data), m_size);
    }
}

#endif

}  // namespace

std::string largeColourFile(const std::string& paintJob) {
    constexpr int kLines = kLargeColourFileBytes / 2048;
    std::string bytes;
    bytes.reserve(kLargeColourFileBytes + 2048);
    for (int i = 0; i < kLines; ++i) {
        if (i == 0 || i == kLines / 2 || i == kLines - 1) {
            bytes += paintJob + "\r\n";
            continue;
        }
        const std::string line = "vehicle" + std::to_string(i) + ", " + std::to_string(i % 81) +
                                 "," + std::to_string(i % 7) + ",\t# ";
        bytes += line + std::string(2046 - line.size(), char('a' + i % 26)) + "\r\n";
    }
    return bytes;
}

int whichContent(const std::filesystem::path& path, const std::string (&candidates)[2]) {
    const MappedFile file(path);
    const std::string_view bytes = file.bytes();
    for (int i = 0; i < 2; ++i) {
        if (bytes.data() != nullptr && bytes.size() == candidates[i].size() &&
            std::memcmp(bytes.data(), candidates[i].data(), bytes.size()) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace test
