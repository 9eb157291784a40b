/*
 * Finds a file below a folder one path part at a time, and reads files whole or in part. Finding
 * and reading are separate steps: the lookup gives a joined path, and the readers take one. A
 * refusal by the platform becomes a ReadFault beside empty bytes, so callers must look at the
 * fault first: empty bytes without a fault are a valid result.
 */
#include "game_files.h"

#include <vector>

#include "byte_reader.h"
#include "platform.h"

namespace model {

namespace {

// Both separators split, and empty parts are dropped: "models\\gta3.img" and "/models/gta3.img"
// both give "models" and "gta3.img". The views point into `relative`, which must outlive them.
std::vector<std::string_view> parts(std::string_view relative) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos <= relative.size()) {
        std::size_t end = relative.find_first_of("\\/", pos);
        if (end == std::string_view::npos) {
            end = relative.size();
        }
        if (end > pos) {
            out.push_back(relative.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return out;
}

ReadFault faultOf(platform::ReadRefusal refusal) {
    switch (refusal) {
        case platform::ReadRefusal::None:
            return ReadFault::None;
        case platform::ReadRefusal::Missing:
            return ReadFault::Missing;
        case platform::ReadRefusal::TooLarge:
            return ReadFault::TooLarge;
        case platform::ReadRefusal::NotAFile:
        case platform::ReadRefusal::Failed:
            break;
    }
    return ReadFault::Unreadable;
}

}  // namespace

std::optional<std::string> findGameFile(std::string_view gameFolder, std::string_view relative) {
    std::string path(gameFolder);
    const std::vector<std::string_view> names = parts(relative);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string exact = path + "\\" + std::string(names[i]);
        // The exact spelling wins over one that differs in case, and the folder is listed only
        // when it fails.
        if (platform::exists(exact)) {
            path = exact;
            continue;
        }
        std::optional<std::string> found;
        for (const std::string& entry : platform::folderEntries(path)) {
            if (sameNameAnyCase(entry, names[i])) {
                found = path + "\\" + entry;
                break;
            }
        }
        if (!found) {
            return std::nullopt;
        }
        path = *found;
    }
    // The steps above accept folders too, and a `relative` without parts leaves `path` at the game
    // folder itself.
    if (!platform::isFile(path)) {
        return std::nullopt;
    }
    return path;
}

namespace {

// Every read of the model files goes through the platform's one way to open a
// file for reading: a regular file only, never waited on, each with its cap.
// `whole`: the part must all be there; else fewer bytes where the file ends.
ReadBytes readPart(std::string_view joinedPath, std::uint64_t offset, std::uint64_t size,
                   bool whole) {
    ReadBytes result;
    // No single file the readers take is larger than a model may be.
    if (size > kMaxModelBytes) {
        result.fault = ReadFault::TooLarge;
        return result;
    }
    platform::ReadRefusal refusal = platform::ReadRefusal::None;
    // The cap here is on the whole file, not on the part: a small model may lie deep in a large
    // archive.
    platform::File file = platform::File::openToRead(joinedPath, kMaxArchiveBytes, &refusal);
    if (!file.isOpen()) {
        result.fault = faultOf(refusal);
        return result;
    }
    if (!file.seekTo(offset)) {
        result.fault = ReadFault::Unreadable;
        return result;
    }
    // The check on `size` above has to come first, as it bounds this allocation.
    result.bytes.resize(static_cast<std::size_t>(size));
    std::size_t have = 0;
    while (have < result.bytes.size()) {
        // One read may give fewer bytes than asked for, so each goes on from `have`.
        const std::int64_t got = file.read(result.bytes.data() + have, result.bytes.size() - have);
        if (got == 0 && !whole) {
            break;  // the file ends here
        }
        if (got <= 0) {
            // Cut off before the part ends, or a fault.
            result.bytes.clear();
            result.fault = ReadFault::Unreadable;
            return result;
        }
        have += static_cast<std::size_t>(got);
    }
    // With `size` 100 and a file of 60 bytes, readFileStart gets 60, then 0, and the 40 unused
    // bytes go here.
    result.bytes.resize(have);
    return result;
}

}  // namespace

ReadBytes readFilePart(std::string_view joinedPath, std::uint64_t offset, std::uint64_t size) {
    return readPart(joinedPath, offset, size, true);
}

ReadBytes readFileStart(std::string_view joinedPath, std::uint64_t size) {
    return readPart(joinedPath, 0, size, false);
}

ReadBytes readWholeFile(std::string_view joinedPath, std::uint64_t cap) {
    platform::ReadRefusal refusal = platform::ReadRefusal::None;
    std::optional<std::string> bytes = platform::readWholeFile(joinedPath, cap, &refusal);
    if (!bytes) {
        // Without bytes, a refusal of None must not pass through faultOf, which would report
        // success.
        return {{},
                refusal == platform::ReadRefusal::None ? ReadFault::Unreadable : faultOf(refusal)};
    }
    return {std::move(*bytes), ReadFault::None};
}

}  // namespace model
