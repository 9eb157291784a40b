#include "original_colour_file.h"

#include "ascii_case.h"
#include "colour_file_replacement.h"
#include "game_colour_file.h"
#include "game_folder.h"
#include "platform.h"
#include "text_lines.h"

#include <charconv>
#include <ctime>
#include <functional>
#include <vector>

namespace core {

namespace {

constexpr std::size_t kChunk = 256 * 1024;
// The record is a few short lines; anything larger is no record of carpaint's.
constexpr std::size_t kLargestRecord = 4096;
// Names tried for an original kept under its own name.
constexpr int kLastOwnName = 99;

// What carpaint wrote down when it kept the original.
struct Record {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    std::int64_t keptAt = 0;
};

// What a copy or a check saw: how many bytes, and their hash.
struct Seen {
    std::uint64_t size = 0;
    std::uint64_t hash = kFnvOffset;
};

// "carcols_original.dat" or "carcols_original_<n>.dat": the record names a file
// of the data folder, never a path elsewhere.
bool isOriginalName(std::string_view name) {
    if (name == kOriginalName) {
        return true;
    }
    constexpr std::string_view head = "carcols_original_";
    constexpr std::string_view tail = ".dat";
    if (!name.starts_with(head) || !name.ends_with(tail)) {
        return false;
    }
    const std::string_view number = name.substr(head.size(), name.size() - head.size() - 4);
    return !number.empty() && number.size() <= 2 && number[0] != '0' &&
           number.find_first_not_of("0123456789") == std::string_view::npos;
}

template <typename Number>
bool parseNumber(std::string_view text, Number& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

std::optional<Record> readRecord(const std::string& gameFolder) {
    const std::string path = dataFile(gameFolder, kOriginalRecordName);
    if (platform::entryKindAt(path) != platform::EntryKind::File) {
        return std::nullopt;
    }
    platform::File file = platform::File::openToRead(path, kLargestRecord);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    std::string bytes;
    std::vector<char> buffer(kLargestRecord + 1);
    for (std::int64_t got = 0; (got = file.read(buffer.data(), buffer.size())) != 0;) {
        if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > kLargestRecord) {
            return std::nullopt;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    MemorySource source(bytes);
    LineReader reader(source);
    Record record;
    int fields = 0;
    std::string line;
    while (reader.readLine(line) == LineReader::Status::Piece) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string_view key = std::string_view(line).substr(0, equals);
        const std::string_view value = std::string_view(line).substr(equals + 1);
        if (key == "file" && isOriginalName(value)) {
            record.name = value;
            fields |= 1;
        } else if (key == "size" && parseNumber(value, record.size)) {
            fields |= 2;
        } else if (key == "fnv1a64" && value.size() == 16 && parseNumber(value, record.hash, 16)) {
            fields |= 4;
        } else if (key == "kept" && parseNumber(value, record.keptAt)) {
            fields |= 8;
        }
    }
    if (fields != 15) {
        return std::nullopt;
    }
    return record;
}

std::string hex(std::uint64_t value) {
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
    }
    return text;
}

// Copies what is left of `from` to `to` and says what went; false when reading
// or writing fails.
bool copyRest(platform::File& from, platform::File& to, Seen& seen) {
    std::vector<char> buffer(kChunk);
    std::int64_t got = 0;
    while ((got = from.read(buffer.data(), buffer.size())) > 0) {
        const std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
        seen.size += piece.size();
        seen.hash = fnv1a64(piece, seen.hash);
        if (!to.write(piece.data(), piece.size())) {
            return false;
        }
    }
    return got == 0;
}

// Copies what is left of `from` into a file made anew at `tempPath`, pushes it
// to the disk and, when `accept` agrees with what was copied, renames it to
// `target`; the temporary file goes on every other way out.
template <typename Accept>
bool copyInPlaceOf(platform::File& from, const std::string& tempPath, const std::string& target,
                   Accept&& accept) {
    bool copied = false;
    Seen seen;
    {
        platform::File to = platform::File::open(tempPath, platform::File::Access::WriteFresh);
        if (to.isOpen()) {
            copied = copyRest(from, to, seen) && to.syncToDisk();
            copied = to.close() && copied;
        }
    }
    if (copied && accept(seen) && platform::replaceFile(tempPath, target)) {
        return true;
    }
    platform::removeFile(tempPath);
    return false;
}

bool writeRecord(const std::string& gameFolder, const std::string& name, Seen seen) {
    const std::string text =
        "# carpaint kept the original colour file as it was before its "
        "first repaint\r\nfile=" +
        name + "\r\nsize=" + std::to_string(seen.size) + "\r\nfnv1a64=" + hex(seen.hash) +
        "\r\nkept=" + std::to_string(static_cast<std::int64_t>(std::time(nullptr))) + "\r\n";
    const std::string tempPath = dataFile(gameFolder, "carcols_original_record.tmp");
    bool written = false;
    {
        platform::File to = platform::File::open(tempPath, platform::File::Access::WriteFresh);
        written = to.isOpen() && to.write(text.data(), text.size()) && to.syncToDisk();
        written = to.close() && written;
    }
    if (written && platform::replaceFile(tempPath, dataFile(gameFolder, kOriginalRecordName))) {
        return true;
    }
    platform::removeFile(tempPath);
    return false;
}

// Whether the file is still what the record says carpaint kept.
OriginalTrust checkAgainst(const std::string& path, const Record& record) {
    if (platform::entryKindAt(path) != platform::EntryKind::File) {
        return OriginalTrust::NotTrusted;
    }
    platform::File file = platform::File::openToRead(path, kColourFileSizeCap);
    if (!file.isOpen()) {
        return OriginalTrust::Unreadable;
    }
    Seen seen;
    std::vector<char> buffer(kChunk);
    for (std::int64_t got = 0; (got = file.read(buffer.data(), buffer.size())) != 0;) {
        if (got < 0) {
            return OriginalTrust::Unreadable;
        }
        seen.size += static_cast<std::uint64_t>(got);
        // Never read on past what was kept: a larger file is another file.
        if (seen.size > record.size) {
            return OriginalTrust::NotTrusted;
        }
        seen.hash =
            fnv1a64(std::string_view(buffer.data(), static_cast<std::size_t>(got)), seen.hash);
    }
    return seen.size == record.size && seen.hash == record.hash && seen.size > 0
               ? OriginalTrust::Trusted
               : OriginalTrust::NotTrusted;
}

// An original kept before carpaint kept records is trusted only as a whole
// colour file: its car section opened, holding a line, and closed by its "end",
// read as the game reads it. An empty or cut-off file is not.
OriginalTrust checkWhole(const std::string& path) {
    if (platform::entryKindAt(path) != platform::EntryKind::File) {
        return OriginalTrust::NotTrusted;
    }
    platform::File file = platform::File::openToRead(path, kColourFileSizeCap);
    if (!file.isOpen()) {
        return OriginalTrust::Unreadable;
    }
    FileSource source(file);
    GameLineReader reader(source);
    enum class Section { None, Other, Cars };
    Section section = Section::None;
    bool carsHeld = false;
    bool whole = false;
    std::string_view line;
    for (;;) {
        switch (reader.next(line)) {
            case GameLineReader::Status::Error:
                return OriginalTrust::Unreadable;
            case GameLineReader::Status::EndOfFile:
                return whole && section == Section::None ? OriginalTrust::Trusted
                                                         : OriginalTrust::NotTrusted;
            case GameLineReader::Status::Line:
                break;
        }
        std::size_t start = 0;
        while (start < line.size() && static_cast<signed char>(line[start]) <= ' ') {
            ++start;
        }
        if (start == line.size() || line[start] == '#') {
            continue;
        }
        const std::string_view word = line.substr(start, 3);
        if (section == Section::None) {
            section = word == "car" ? Section::Cars : Section::Other;
            carsHeld = false;
        } else if (word == "end") {
            whole = whole || (section == Section::Cars && carsHeld);
            section = Section::None;
        } else {
            carsHeld = true;
        }
    }
}

}  // namespace

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string originalColourFilePath(const std::string& gameFolder) {
    return dataFile(gameFolder, kOriginalName);
}

OriginalFile findOriginal(const std::string& gameFolder) {
    const std::string atName = originalColourFilePath(gameFolder);
    const bool somethingAtName = platform::entryKindAt(atName) != platform::EntryKind::Nothing;
    const bool recordThere = platform::entryKindAt(dataFile(gameFolder, kOriginalRecordName)) !=
                             platform::EntryKind::Nothing;
    if (!recordThere) {
        // Kept before there were records, or never kept.
        if (!somethingAtName) {
            return {};
        }
        return {checkWhole(atName), kOriginalName, std::nullopt};
    }
    if (const std::optional<Record> record = readRecord(gameFolder)) {
        const std::string path = dataFile(gameFolder, record->name);
        if (platform::entryKindAt(path) != platform::EntryKind::Nothing) {
            return {checkAgainst(path, *record), record->name, record->keptAt, true};
        }
        return {OriginalTrust::Gone, record->name, record->keptAt, true};
    }
    // A record that cannot be read still tells of a first repaint; what stands
    // at the original's name was never carpaint's then.
    return {somethingAtName ? OriginalTrust::NotTrusted : OriginalTrust::Gone, kOriginalName,
            std::nullopt, true};
}

namespace {

// Hands the trusted original to `read` (false when reading fails) and tells
// whether what it read can be believed: the original checked against its
// record as it is read, so that a file changed since it was checked gives
// nothing. Found means read and trusted.
OriginalPairs::Status readTrustedOriginal(const std::string& gameFolder,
                                          const std::function<bool(ByteSource&)>& read) {
    using Status = OriginalPairs::Status;
    const OriginalFile found = findOriginal(gameFolder);
    switch (found.trust) {
        case OriginalTrust::None:
            return Status::NoOriginal;
        case OriginalTrust::Gone:
            return Status::Gone;
        case OriginalTrust::NotTrusted:
            return Status::NotTrusted;
        case OriginalTrust::Unreadable:
            return Status::Unreadable;
        case OriginalTrust::Trusted:
            break;
    }
    platform::File file =
        platform::File::openToRead(dataFile(gameFolder, found.name), kColourFileSizeCap);
    if (!file.isOpen()) {
        return Status::Unreadable;
    }
    class Hashing final : public ByteSource {
      public:
        explicit Hashing(platform::File& file) : m_file(file) {}
        std::int64_t read(char* buffer, std::size_t size) override {
            const std::int64_t got = m_file.read(buffer, size);
            if (got > 0) {
                seen.size += static_cast<std::uint64_t>(got);
                seen.hash =
                    fnv1a64(std::string_view(buffer, static_cast<std::size_t>(got)), seen.hash);
            }
            return got;
        }
        Seen seen;

      private:
        platform::File& m_file;
    };
    Hashing source(file);
    if (!read(source)) {
        return Status::Unreadable;
    }
    if (found.keptAt) {
        const std::optional<Record> record = readRecord(gameFolder);
        if (!record || record->size != source.seen.size || record->hash != source.seen.hash) {
            return Status::NotTrusted;
        }
    }
    return Status::Found;
}

}  // namespace

OriginalPairs readOriginalPairs(const std::string& gameFolder, const std::string& vehicleName) {
    using Status = OriginalPairs::Status;
    class Pairs final : public ColourFileVisitor {
      public:
        explicit Pairs(std::string name) : m_name(std::move(name)) {}
        void colour(std::optional<Rgb>) override {}
        void vehicle(std::string_view name, const std::vector<ColourPair>& pairs) override {
            if (platform::lowerAscii(name) == m_name) {
                found = pairs;
            }
        }
        std::optional<std::vector<ColourPair>> found;

      private:
        std::string m_name;
    };
    const std::optional<std::string> name = platform::encodeText(vehicleName);
    Pairs pairs(platform::lowerAscii(name.value_or(std::string())));
    const Status status = readTrustedOriginal(
        gameFolder, [&](ByteSource& source) { return readColourFile(source, pairs); });
    if (status != Status::Found) {
        return {status, {}};
    }
    if (!name || name->empty() || !pairs.found) {
        return {Status::NoVehicleLine, {}};
    }
    return {Status::Found, *pairs.found};
}

OriginalSanAndreasColours readOriginalSanAndreasColours(const std::string& gameFolder,
                                                        const std::string& vehicleName) {
    using Status = OriginalPairs::Status;
    std::optional<SanAndreasColours> read;
    const Status status = readTrustedOriginal(gameFolder, [&](ByteSource& source) {
        read = readSanAndreasColours(source, {vehicleName});
        return read.has_value();
    });
    if (status != Status::Found) {
        return {status, {}};
    }
    const SanAndreasVehicleColours* colours = read->coloursOf(vehicleName);
    if (colours == nullptr) {
        return {Status::NoVehicleLine, {}};
    }
    return {Status::Found, *colours};
}

bool hasOriginal(const std::string& gameFolder) {
    return findOriginal(gameFolder).trust == OriginalTrust::Trusted;
}

KeptOriginal keepOriginal(const std::string& colourFilePath, const std::string& gameFolder) {
    const OriginalFile found = findOriginal(gameFolder);
    switch (found.trust) {
        case OriginalTrust::Trusted:
            return {KeptOriginal::Result::AlreadyKept, found.name, found.keptAt};
        case OriginalTrust::Unreadable:
            // Nothing can be told of it: neither trusted nor passed over.
            return {};
        case OriginalTrust::None:
        case OriginalTrust::NotTrusted:
        case OriginalTrust::Gone:
            break;
    }
    // The file was repainted after its original was kept: keeping it now
    // would have the way back put a repaint back and call it the original.
    if (found.recorded) {
        return {KeptOriginal::Result::Lost, found.name, found.keptAt};
    }
    std::string name = kOriginalName;
    if (platform::entryKindAt(originalColourFilePath(gameFolder)) != platform::EntryKind::Nothing) {
        name.clear();
        for (int n = 1; n <= kLastOwnName && name.empty(); ++n) {
            const std::string candidate = "carcols_original_" + std::to_string(n) + ".dat";
            if (platform::entryKindAt(dataFile(gameFolder, candidate)) ==
                platform::EntryKind::Nothing) {
                name = candidate;
            }
        }
        if (name.empty()) {
            return {};
        }
    }
    platform::File colourFile = platform::File::openToRead(colourFilePath, kColourFileSizeCap);
    if (!colourFile.isOpen()) {
        return {};
    }
    const std::string target = dataFile(gameFolder, name);
    Seen kept;
    if (!copyInPlaceOf(colourFile, dataFile(gameFolder, "carcols_original.tmp"), target,
                       [&](const Seen& seen) {
                           kept = seen;
                           return true;
                       })) {
        return {};
    }
    // An original without its record would not be trusted: none is left so.
    if (!writeRecord(gameFolder, name, kept)) {
        platform::removeFile(target);
        return {};
    }
    return {
        name == kOriginalName ? KeptOriginal::Result::Kept : KeptOriginal::Result::KeptUnderOwnName,
        name, std::nullopt};
}

RestoreResult restoreOriginal(const std::string& gameFolder) {
    const std::string lockPath = colourFileLockPath(gameFolder);
    if (whatStandsInTheWay(lockPath)) {
        return RestoreResult::LockInTheWay;
    }
    platform::FolderLock::Result locked = platform::FolderLock::Result::Failed;
    const platform::FolderLock lock = platform::FolderLock::take(lockPath, kLockPatience, locked);
    if (locked == platform::FolderLock::Result::Busy) {
        return RestoreResult::Busy;
    }
    const OriginalFile found = findOriginal(gameFolder);
    switch (found.trust) {
        case OriginalTrust::None:
        case OriginalTrust::Gone:
            return RestoreResult::NoOriginal;
        case OriginalTrust::NotTrusted:
            return RestoreResult::NotTrusted;
        case OriginalTrust::Unreadable:
            return RestoreResult::Failure;
        case OriginalTrust::Trusted:
            break;
    }
    if (locked != platform::FolderLock::Result::Locked) {
        return RestoreResult::Failure;
    }
    const std::string colourFile = colourFileOf(gameFolder);
    ColourFileReplacement replaced(colourFile, gameFolder);
    if (platform::exists(replaced.target()) && platform::isReadOnly(replaced.target())) {
        return RestoreResult::Failure;
    }
    platform::File original =
        platform::File::openToRead(dataFile(gameFolder, found.name), kColourFileSizeCap);
    if (!original.isOpen()) {
        return RestoreResult::Failure;
    }
    const std::optional<Record> record =
        found.keptAt ? readRecord(gameFolder) : std::optional<Record>();
    // The file that is there now gives its mode and owner; none there, none
    // given. Closed before the rename: Windows renames over no open file.
    platform::File current = platform::File::openToRead(colourFile, platform::kNoSizeCap);
    Seen seen;
    if (!replaced.begin()) {
        return replaced.blockedByAFolder() ? RestoreResult::TempInTheWay : RestoreResult::Failure;
    }
    bool restored = copyRest(original, replaced.file(), seen) &&
                    replaced.finish(current.isOpen() ? &current : nullptr);
    current.close();
    // Checked again as copied: a file changed since the check is not put back.
    if (restored &&
        (seen.size == 0 || (record && (seen.size != record->size || seen.hash != record->hash)))) {
        return RestoreResult::NotTrusted;
    }
    restored = restored && replaced.commit();
    return restored ? RestoreResult::Restored : RestoreResult::Failure;
}

}  // namespace core
