#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// What the kill tests of Linux and Windows share: the colour file that their
// children rewrite over and over, and the look at what a kill left behind.
namespace test {

constexpr std::size_t kLargeColourFileBytes = 16 * 1024 * 1024;

// About kLargeColourFileBytes of long comment lines, so that the copy costs what
// its bytes cost, with the vehicle's line at the start, in the middle and at the
// end, each `paintJob`.
std::string largeColourFile(const std::string& paintJob);

// Which of `candidates` the file holds byte for byte, or -1 for none (a missing
// file included). Maps the file rather than reading it: a round must not pay for
// a copy of it. Nothing of the file is held open once it returns, so that the
// next rename over it is free to go.
int whichContent(const std::filesystem::path& path, const std::string (&candidates)[2]);

}  // namespace test
