#pragma once

#include "game_colour_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The colour file as it was before carpaint first replaced it, kept beside it
// in the game's data folder, and the way back to it.
//
// The original is carpaint's own: beside it carpaint keeps a record
// (kOriginalRecordName) of the file's name, size, FNV-1a hash and the time it
// was kept, and trusts the original only while it is still a plain file of that
// size and content. Whatever else stands at the original's name is never
// overwritten nor put back; the original is then kept under a name of its own,
// "carcols_original_<n>.dat", and the record names that one.
namespace core {

inline constexpr char kOriginalName[] = "carcols_original.dat";
inline constexpr char kOriginalRecordName[] = "carcols_original_record.ini";

// "<gameFolder>\data\carcols_original.dat", joined as the other paths are.
std::string originalColourFilePath(const std::string& gameFolder);

// FNV-1a, 64 bits, of `bytes` continuing from `hash`: the record's check of the
// original's content.
inline constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash = kFnvOffset);

enum class OriginalTrust {
    None,        // nothing stands at the original's name, and no record names one
    Trusted,     // carpaint's own, as it was kept
    NotTrusted,  // something else: a link, a folder, an empty, cut-off or changed file
    Unreadable,  // a file that cannot be read just now: nothing can be told of it
    Gone,        // a record says one was kept, but nothing stands at its name
};

struct OriginalFile {
    OriginalTrust trust = OriginalTrust::None;
    // Its name in the data folder.
    std::string name = kOriginalName;
    // When it was kept, in seconds since 1970 (UTC); nothing for an original
    // kept before carpaint kept records, which is trusted while it is a plain
    // file that holds a whole colour file.
    std::optional<std::int64_t> keptAt;
    // A record of a first repaint stands (even one that cannot be read): the
    // colour file has been repainted since, whatever became of the original.
    bool recorded = false;
};

// What stands for the original of that game folder.
OriginalFile findOriginal(const std::string& gameFolder);

// A trusted original stands for that game folder.
bool hasOriginal(const std::string& gameFolder);

struct KeptOriginal {
    enum class Result {
        AlreadyKept,       // an original was trusted: it is never overwritten
        Kept,              // kept at carcols_original.dat
        KeptUnderOwnName,  // something else stands there: kept as `name` instead
        // A record of a first repaint stands, but its original `name` is gone or
        // no longer what was kept: the colour file is a repaint, not the
        // original, so nothing is kept and the record stays as it is.
        Lost,
        Failure,
    };
    Result result = Result::Failure;
    std::string name;
    // When the lost original was kept, where its record says.
    std::optional<std::int64_t> keptAt;
};

// Keeps the bytes of the colour file as the original, unless a trusted original
// is kept already, or a record says one was kept before (Lost). Written to a
// temporary file, flushed to disk and renamed, so the original is whole or not
// there at all; then its record, the same way.
KeptOriginal keepOriginal(const std::string& colourFilePath, const std::string& gameFolder);

// One vehicle's pairs as the kept original gives them (the game's reading of
// the original: the last line of the vehicle in a car section), read only
// from an original that is trusted, and checked against its record as it is
// read.
struct OriginalPairs {
    enum class Status {
        Found,
        NoOriginal,  // nothing kept: the colour file has not been repainted
        NotTrusted,  // what stands there is not the original carpaint kept
        Unreadable,  // it cannot be read just now
        NoVehicleLine,
        // A record says an original was kept, but nothing stands at its name:
        // the colour file has been repainted and its original is gone.
        Gone,
    };
    Status status = Status::NoOriginal;
    std::vector<ColourPair> pairs;
};
// `vehicleName` in UTF-8, any case, as the game compares names.
OriginalPairs readOriginalPairs(const std::string& gameFolder, const std::string& vehicleName);

// San Andreas' vehicle as its kept original gives it, read by that game's
// rules: the colours of its last line in car or car4.
struct OriginalSanAndreasColours {
    OriginalPairs::Status status = OriginalPairs::Status::NoOriginal;
    SanAndreasVehicleColours colours;
};
OriginalSanAndreasColours readOriginalSanAndreasColours(const std::string& gameFolder,
                                                        const std::string& vehicleName);

enum class RestoreResult {
    Restored,
    NoOriginal,  // nothing kept for that folder: nothing is changed
    NotTrusted,  // what stands there is not the original carpaint kept: nothing is changed
    Failure,     // the colour file is as it was
    Busy,        // a repaint of the folder is under way: nothing is changed
    // What stands at the lock's or the temporary file's name is no file of
    // carpaint's (RewriteResult says the same): nothing is changed.
    LockInTheWay,
    TempInTheWay,
};

// Puts the trusted original in place of "<gameFolder>\data\carcols.dat" in one
// flushed step, through the rewriter's temporary file, and keeps the original.
// The bytes are checked against the record as they are copied. A read-only
// colour file is left as it is, as the rewriter leaves it. Holds the
// folder's lock, as the rewrite does.
RestoreResult restoreOriginal(const std::string& gameFolder);

}  // namespace core
