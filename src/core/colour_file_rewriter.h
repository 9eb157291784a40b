#pragma once

#include <QString>

namespace core {

enum class RewriteResult {
    Success,
    PathFailure,   // a folder on the way to a file does not exist
    OtherFailure,  // anything else: a missing or read-only colour file, a full disk...
};

// Replaces every line of the colour file that belongs to `vehicleName` with
// `paintJobLine`, through "<gameFolder>\data\carcols_mod.dat". The colour file
// holds its old or its new content whole at every moment, and every file is
// closed again whatever happens.
RewriteResult RewriteColourFile(const QString& colourFilePath, const QString& gameFolder,
                                const QString& vehicleName, const QString& paintJobLine);

}  // namespace core
