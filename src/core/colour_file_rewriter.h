#pragma once

#include "colour_file_replacement.h"
#include "original_colour_file.h"

#include <cstdint>
#include <string>

namespace core {

enum class RewriteResult {
    Success,
    PathFailure,    // a folder on the way to a file does not exist
    OtherFailure,   // anything else: a missing or read-only colour file, a full disk...
    NoVehicleLine,  // the file has no line for the vehicle: nothing is written
    LineTooLong,    // longer than the game reads whole (kGameLineLimit): nothing is written
    NotAFile,       // a folder, a pipe or a device stands at the colour file's name
    TooLarge,       // the colour file is larger than the cap: no game's is
    Busy,           // another rewrite of the folder is under way and did not end in time
    // A folder, a link, a pipe or a device at data\carcols.lock, or a folder at
    // data\carcols_mod.dat (whatStandsInTheWay): nothing is changed.
    LockInTheWay,
    TempInTheWay,
    // Asked by a caller that the wizard does not trust (the run with
    // administrator rights, a command line) for a file, a vehicle or a line
    // that the wizard would not repaint: nothing is touched.
    Refused,
};

// Whether the colour file's original bytes are kept (core::keepOriginal) before
// it is replaced: the program always keeps them, the tools that only time or
// stress the rewrite leave them.
enum class Original { Leave, Keep };

// Replaces every line of the colour file that belongs to `vehicleName` with
// `paintJobLine`, through "<gameFolder>\data\carcols_mod.dat", made anew each
// time. The colour file holds its old or its new content whole at every moment,
// and every file is closed again whatever happens. Paths are joined, texts UTF-8.
// A paint-job line the game would not read whole, or a file without the
// vehicle's line, leaves everything as it was; so does an original that is to
// be kept and cannot be. The whole rewrite holds the folder's lock
// (colourFileLockPath). `kept`, when given, says how the original was kept.
// `sizeCap` is for the tools that time larger files.
RewriteResult RewriteColourFile(const std::string& colourFilePath, const std::string& gameFolder,
                                const std::string& vehicleName, const std::string& paintJobLine,
                                Original original = Original::Leave, KeptOriginal* kept = nullptr,
                                std::uint64_t sizeCap = kColourFileSizeCap);

// Why a repaint that failed may have failed, asked afterwards without changing
// anything: the colour file's own read-only mark, or the system refusing this
// user the data folder or the colour file.
enum class WriteRight { Granted, ReadOnlyFile, Denied };
WriteRight rightToWrite(const std::string& colourFilePath, const std::string& gameFolder);

}  // namespace core
