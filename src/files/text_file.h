#pragma once

#include <string>
#include <vector>

namespace files {

// Creates or empties the file and writes each text as one line. False when the
// file cannot be written; the caller decides whether that matters.
bool writeTextLines(const std::string& joinedPath, const std::vector<std::string>& lines);

}  // namespace files
