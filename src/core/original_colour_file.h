#pragma once

#include <string>

// The colour file as it was before carpaint first replaced it, kept beside it
// in the game's data folder, and the way back to it.
namespace core {

// "<gameFolder>\data\carcols_original.dat", joined as the other paths are.
std::string originalColourFilePath(const std::string& gameFolder);

// A file that can be read stands where the original is kept.
bool hasOriginal(const std::string& gameFolder);

// Keeps the bytes of the colour file as the original, unless an original is
// kept already: that one is never overwritten. Written to a temporary file,
// flushed to disk and renamed, so the original is whole or not there at all.
// False when it cannot be made, something else stands in its place included.
bool keepOriginal(const std::string& colourFilePath, const std::string& gameFolder);

enum class RestoreResult {
    Restored,
    NoOriginal,  // nothing kept for that folder: nothing is changed
    Failure,     // the colour file is as it was
};

// Puts the original in place of "<gameFolder>\data\carcols.dat" in one flushed
// step, through the rewriter's temporary file, and keeps the original. A
// read-only colour file is left as it is, as the rewriter leaves it.
RestoreResult restoreOriginal(const std::string& gameFolder);

}  // namespace core
