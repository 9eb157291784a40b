#include "archive.h"

#include <algorithm>

#include "byte_reader.h"

namespace model {

namespace {

constexpr std::size_t kEntryBytes = 32;
constexpr std::string_view kVersion2 = "VER2";
constexpr std::size_t kVersion2Header = 8;

}  // namespace

ArchiveIndex ArchiveIndex::parse(std::string_view bytes) {
    ArchiveIndex index;
    ByteReader reader(bytes);
    index.m_entries.reserve(bytes.size() / kEntryBytes);
    while (reader.left() >= kEntryBytes) {
        ArchiveEntry entry;
        entry.offset = reader.u32() * kSectorBytes;
        entry.size = reader.u32() * kSectorBytes;
        entry.name = lowerCase(untilNul(reader.take(24)));
        index.m_entries.push_back(std::move(entry));
    }
    index.sortNames();
    return index;
}

bool ArchiveIndex::isVersion2(std::string_view archiveStart) {
    return archiveStart.substr(0, kVersion2.size()) == kVersion2;
}

std::uint64_t ArchiveIndex::version2IndexBytes(std::string_view archiveStart, std::uint64_t cap) {
    ByteReader reader(archiveStart);
    reader.skip(kVersion2.size());
    const std::uint64_t claimed = reader.u32();
    if (!reader.ok() || !isVersion2(archiveStart)) {
        return 0;
    }
    return std::min(kVersion2Header + claimed * kEntryBytes, cap);
}

ArchiveIndex ArchiveIndex::parseVersion2(std::string_view archiveStart) {
    ArchiveIndex index;
    ByteReader reader(archiveStart);
    reader.skip(kVersion2.size());
    const std::uint64_t claimed = reader.u32();
    if (!reader.ok() || !isVersion2(archiveStart)) {
        return index;
    }
    // The count is believed only as far as the bytes go.
    const std::uint64_t count = std::min<std::uint64_t>(claimed, reader.left() / kEntryBytes);
    index.m_entries.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        ArchiveEntry entry;
        entry.offset = reader.u32() * kSectorBytes;
        const std::uint64_t streaming = reader.u16();
        const std::uint64_t inArchive = reader.u16();
        entry.size = (inArchive != 0 ? inArchive : streaming) * kSectorBytes;
        entry.name = lowerCase(untilNul(reader.take(24).substr(0, 23)));
        index.m_entries.push_back(std::move(entry));
    }
    index.sortNames();
    return index;
}

void ArchiveIndex::sortNames() {
    m_byName.resize(m_entries.size());
    for (std::size_t i = 0; i < m_byName.size(); ++i) {
        m_byName[i] = i;
    }
    std::stable_sort(m_byName.begin(), m_byName.end(), [&](std::size_t a, std::size_t b) {
        return m_entries[a].name < m_entries[b].name;
    });
}

const ArchiveEntry* ArchiveIndex::find(std::string_view name) const {
    const std::string key = lowerCase(name);
    const auto at = std::lower_bound(
        m_byName.begin(), m_byName.end(), key,
        [&](std::size_t i, const std::string& k) { return m_entries[i].name < k; });
    if (at == m_byName.end() || m_entries[*at].name != key) {
        return nullptr;
    }
    return &m_entries[*at];
}

}  // namespace model
