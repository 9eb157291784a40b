#pragma once

#include "colour_file_replacement.h"
#include "game_colour_file.h"
#include "original_colour_file.h"

#include <cstdint>
#include <string>
#include <vector>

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
    // that the wizard would not repaint, or a line naming a colour beyond the
    // file's palette: nothing is touched.
    Refused,
    // Nothing is written for any of these either:
    PaletteFull,       // the colours would take the palette beyond 256 (San Andreas: 128)
    NoPaletteSection,  // no col section before the car section to add them to
    PaletteChanged,    // the file's palette is no longer `firstIndex` long: the numbers would be
                       // wrong
};

// Colours added at the end of the file's col section with the repaint, in the
// style of the file's own lines (separators, line ends), in order; the first
// takes the number `firstIndex`, which must be the palette's size when the
// file is rewritten, or nothing is written (PaletteChanged).
struct NewColours {
    int firstIndex = 0;
    std::vector<Rgb> colours;
    bool empty() const { return colours.empty(); }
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

// The same, with `newColours` written at the end of the col section in the same
// rewrite, whole or not at all. Every colour index of `paintJobLine` must be one
// of the palette with the new colours, or nothing is written (Refused). Only a
// file whose one col section comes before its car section takes new colours:
// there the new lines change no colour's number (NoPaletteSection otherwise).
RewriteResult RewriteColourFile(const std::string& colourFilePath, const std::string& gameFolder,
                                const std::string& vehicleName, const std::string& paintJobLine,
                                const NewColours& newColours, Original original = Original::Leave,
                                KeptOriginal* kept = nullptr,
                                std::uint64_t sizeCap = kColourFileSizeCap);

// The same, the file read by `rules`. San Andreas' (ColourFileRules::SanAndreas)
// find the vehicle's line as that game does and take at most 128 colours: a
// palette beyond them is Full, and an index beyond the palette or beyond 127
// is Refused. Each of the vehicle's lines is replaced where it stands, in car
// or in car4; the line the game takes the colours from decides how many each
// variant has: `paintJobLine` must name four colours a variant for a line in
// car4, two for one in car (isPaintJobLine), or nothing is written (Refused).
RewriteResult RewriteColourFile(ColourFileRules rules, const std::string& colourFilePath,
                                const std::string& gameFolder, const std::string& vehicleName,
                                const std::string& paintJobLine, const NewColours& newColours,
                                Original original = Original::Leave, KeptOriginal* kept = nullptr,
                                std::uint64_t sizeCap = kColourFileSizeCap);

// Why a repaint that failed may have failed, asked afterwards without changing
// anything: the colour file's own read-only mark, or the system refusing this
// user the data folder or the colour file.
enum class WriteRight { Granted, ReadOnlyFile, Denied };
WriteRight rightToWrite(const std::string& colourFilePath, const std::string& gameFolder);

}  // namespace core
