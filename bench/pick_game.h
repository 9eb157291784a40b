#pragma once

// The game folder that the pick benchmarks open the paint shop on: every
// vehicle of the list has a line in a colour file of about 1 MB (comments pad
// it out, as big modded files are) and a car of its own in the archive, so
// that each pick reads a model, its textures and draws it, as a real one does.
// Plain C++, so that the Windows build lays it out too.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// The vehicles of `listFile` (a vehicle list of the program folder).
std::vector<std::string> readVehicleNames(const std::filesystem::path& listFile);

// Writes the game under `gameFolder`; false when a file could not be written.
bool layOutPickGame(const std::filesystem::path& gameFolder,
                    const std::vector<std::string>& vehicles, std::size_t colourFileBytes);

// Times of the picks, in milliseconds: how they are told.
struct PickTimes {
    std::vector<double> ms;
    void add(std::chrono::steady_clock::duration took);
    // "picks: N, median X ms, 90th Y ms, slowest Z ms"
    std::string summary() const;
};

}  // namespace bench
