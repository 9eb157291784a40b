/*
 * Puts real files and folders on disk for tests and reads them back. TempFolder owns a folder for
 * its lifetime, GameFolder lays the game's folders inside one, and the free functions fill, read
 * and compare what lies there. A file that can't be read or written is a non-fatal gtest failure,
 * so the test runs on.
 */
#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace test {

fs::path native(std::string_view utf8Text) {
    // Text of char8_t is taken as UTF-8 on each system, while plain char would be read in Windows'
    // own code page.
    return fs::path(std::u8string(utf8Text.begin(), utf8Text.end()));
}

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ADD_FAILURE() << "cannot read " << utf8(path);
        return {};
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeBytes(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    // The error is left unread: without the folder the open below fails and reports it.
    fs::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
        !file.flush()) {
        ADD_FAILURE() << "cannot write " << utf8(path);
    }
}

bool exists(const fs::path& path) {
    std::error_code error;
    // The status of a link itself is asked for, so a link whose target is gone still exists.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(
             folder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::u8string relative = it->path().lexically_relative(folder).generic_u8string();
        const std::string name(relative.begin(), relative.end());
        // Asked first, as the two checks below follow links. A link is listed as its name with
        // "@", holding its target.
        if (it->is_symlink()) {
            entries[name + "@"] = utf8(fs::read_symlink(it->path(), error));
        } else if (it->is_directory()) {
            entries[name + '/'] = {};
        } else if (!it->is_regular_file()) {
            // A pipe or a device is named, never read: a read could wait for good.
            entries[name + '|'] = {};
        } else {
            entries[name] = readBytes(it->path());
        }
    }
    return entries;
}

TempFolder::TempFolder(const fs::path& under) {
    static std::atomic<unsigned> counter{0};
    const fs::path base = under.empty() ? fs::temp_directory_path() : under;
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            base / ("carpaint-" + std::to_string(random()) + "-" + std::to_string(counter++));
        std::error_code error;
        // True only when this call made the folder, so one that was already there is never adopted
        // and later removed.
        if (fs::create_directory(candidate, error)) {
            m_path = candidate;
            return;
        }
    }
    ADD_FAILURE() << "cannot make a temporary folder in " << utf8(base);
}

TempFolder::~TempFolder() {
    if (m_path.empty()) {
        return;
    }
    // Tests take rights away; give them back so that everything can go.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(m_path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Setting rights through a link would change its target, which may lie outside this
        // folder.
        if (!it->is_symlink()) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    // The walk yields only what lies below the folder, not the folder itself.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(m_path, error);
}

GameFolder::GameFolder(bool withData, const fs::path& under) : m_dir(under) {
    std::error_code error;
    fs::create_directories(withData ? dataFolder() : m_dir.path() / "game", error);
}

std::string vehicleLines(std::size_t bytes) {
    std::string lines;
    // Whole lines only: the first is 20 bytes, so asking for 30 gives two lines, 40 bytes. Zero
    // gives none.
    for (int i = 0; lines.size() < bytes; ++i) {
        lines += "vehicle" + std::to_string(i) + ", 1,2, 3,4\r\n";
    }
    return lines;
}

std::string printable(std::string_view bytes) {
    std::string text = "\"";
    for (const char c : bytes) {
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else {
            text += c;
        }
    }
    return text + '"';
}

}  // namespace test
