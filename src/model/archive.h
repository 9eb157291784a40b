#pragma once

// The games' IMG archive: models\gta3.img holds the files, models\gta3.dir
// indexes them in 32-byte entries (offset and size in 2048-byte sectors, a
// 24-byte name). San Andreas' archive (version 2) holds its index itself, at
// its start: "VER2", the number of entries, then the entries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

inline constexpr std::uint64_t kSectorBytes = 2048;

struct ArchiveEntry {
    std::string name;
    std::uint64_t offset = 0;  // bytes into the archive
    std::uint64_t size = 0;    // bytes
};

class ArchiveIndex {
  public:
    // The entries of an index file's bytes; a cut-off last entry is not one,
    // as the game reads only whole entries.
    static ArchiveIndex parse(std::string_view bytes);

    // Whether an archive's first bytes are those of version 2.
    static bool isVersion2(std::string_view archiveStart);
    // The bytes of a version 2 archive's index that its first 8 bytes claim,
    // at most `cap`: what to read of the archive before parseVersion2.
    static std::uint64_t version2IndexBytes(std::string_view archiveStart, std::uint64_t cap);
    // The entries of a version 2 archive from its first bytes: as many as it
    // claims and the bytes hold, whole ones only. Each entry's size is in its
    // second 16 bits where they are not 0, else in its first, and its name
    // ends at the 24th byte at the latest, as San Andreas reads them.
    static ArchiveIndex parseVersion2(std::string_view archiveStart);

    // The first entry of that name, found without case, as the game finds it.
    const ArchiveEntry* find(std::string_view name) const;
    std::size_t size() const { return m_entries.size(); }

  private:
    void sortNames();

    std::vector<ArchiveEntry> m_entries;
    std::vector<std::size_t> m_byName;  // indices sorted by lower-case name, then by position
};

}  // namespace model
