#pragma once

#include <string>

namespace core {

enum class RewriteResult {
    Success,
    PathFailure,   // a folder on the way to a file does not exist
    OtherFailure,  // anything else: a missing or read-only colour file, a full disk...
};

// Replaces every line of the colour file that belongs to `vehicleName` with
// `paintJobLine`, through "<gameFolder>\data\carcols_mod.dat", made anew each
// time. The colour file holds its old or its new content whole at every moment,
// and every file is closed again whatever happens. Paths are joined, texts UTF-8.
RewriteResult RewriteColourFile(const std::string& colourFilePath, const std::string& gameFolder,
                                const std::string& vehicleName, const std::string& paintJobLine);

}  // namespace core
