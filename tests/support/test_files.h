#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace test {

namespace fs = std::filesystem;

// A UTF-8 text as a path of this system. Tests name their fixtures with native
// separators; the program's own paths are joined with backslashes.
fs::path native(std::string_view utf8);
std::string utf8(const fs::path& path);

// Whole-file helpers on native paths, for setting up and checking fixtures.
std::string readBytes(const fs::path& path);
void writeBytes(const fs::path& path, std::string_view bytes);
bool exists(const fs::path& path);

// Everything below `folder`: each file by its path relative to it with its
// bytes, each folder with a slash after its name and nothing, each pipe or
// device with a bar after its name and nothing. Compared before
// and after a call, it shows whatever the call created, changed or removed.
std::map<std::string, std::string> snapshot(const fs::path& folder);

// A new empty folder in `under` (by default the system's temporary folder),
// removed with all it holds when the object goes.
class TempFolder {
  public:
    explicit TempFolder(const fs::path& under = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return m_path; }
    // The folder as UTF-8 text, as the program's own paths start.
    std::string text() const { return utf8(m_path); }

  private:
    fs::path m_path;
};

// A game folder laid out in a temporary folder: <root>/game/data/carcols.dat.
class GameFolder {
  public:
    explicit GameFolder(bool withData = true, const fs::path& under = {});

    fs::path root() const { return m_dir.path(); }
    // As the program joins it: the game folder, then "\data\carcols.dat".
    std::string gameFolder() const { return utf8(m_dir.path() / "game"); }
    std::string colourFileJoined() const { return gameFolder() + "\\data\\carcols.dat"; }
    fs::path colourFile() const { return dataFolder() / "carcols.dat"; }
    fs::path tempFile() const { return dataFolder() / "carcols_mod.dat"; }
    fs::path dataFolder() const { return m_dir.path() / "game" / "data"; }

  private:
    TempFolder m_dir;
};

// Bytes with their line ends shown, for readable failures.
std::string printable(std::string_view bytes);

// Vehicle lines of a colour file, CR LF each, up to at least `bytes` bytes:
// a file large enough that a disk can be too small for it.
std::string vehicleLines(std::size_t bytes);

}  // namespace test
