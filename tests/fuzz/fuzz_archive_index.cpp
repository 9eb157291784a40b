// A gta3.dir's bytes: one entry for every whole 32 bytes, each found again by
// its name in any case; and the same bytes as a version 2 archive's start.
#include "archive.h"
#include "byte_reader.h"
#include "fuzz_support.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const model::ArchiveIndex index = model::ArchiveIndex::parse(bytes);
    fuzz::check(index.size() == size / 32);
    for (std::size_t at = 0; at + 32 <= size; at += 32) {
        const std::string_view name = model::untilNul(bytes.substr(at + 8, 24));
        const model::ArchiveEntry* entry = index.find(name);
        fuzz::check(entry != nullptr && entry->offset % model::kSectorBytes == 0);
        std::string upper(name);
        for (char& c : upper) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        fuzz::check(index.find(upper) == entry);
    }
    // The same bytes as the start of San Andreas' archive: no more entries
    // than they hold whole, each found by its name, no more asked of the
    // file than the cap.
    const model::ArchiveIndex inside = model::ArchiveIndex::parseVersion2(bytes);
    fuzz::check(inside.size() <= (size < 8 ? 0 : (size - 8) / 32));
    fuzz::check(model::ArchiveIndex::version2IndexBytes(bytes, 4096) <= 4096);
    for (std::size_t at = 8; inside.size() > 0 && at + 32 <= size && (at - 8) / 32 < inside.size();
         at += 32) {
        const std::string_view name = model::untilNul(bytes.substr(at + 8, 23));
        const model::ArchiveEntry* entry = inside.find(name);
        fuzz::check(entry != nullptr && entry->offset % model::kSectorBytes == 0 &&
                    entry->size % model::kSectorBytes == 0);
    }
    return 0;
}
