#pragma once

// San Andreas' vehicles as the game itself knows them: data\default.dat, then
// data\gta.dat, name the item definition files (IDE lines) the game reads in
// that order, and the cars section of each defines a vehicle a line: its model
// ID, then the model name by which data\carcols.dat names it. Mods add their
// vehicles there, so this is the list to repaint from.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// What the game's table of vehicle models holds: a model name for each ID.
using VehicleModelTable = std::map<int, std::string>;

// Adds the cars sections of one .ide file, as San Andreas reads them: a later
// line for an ID replaces the earlier one. Only IDs 0 to 65535 are taken, as
// the game keeps them in 16 bits; a line without an ID and a name defines nothing.
void readVehicleModels(std::string_view ide, VehicleModelTable& table);

// The model names of the table in the game's order, by model ID, each name
// once whatever its case (the game finds a model by name without case).
std::vector<std::string> vehicleModelNames(const VehicleModelTable& table);

// Files of each kind that the game's level files may name, and the bytes of
// every item definition file read for one list: San Andreas names about 80
// IDE files of some 4 MB.
inline constexpr std::size_t kMaxItemFiles = 256;
inline constexpr std::uint64_t kMaxVehicleItemBytes = 16U << 20;

// The vehicles of the San Andreas folder `gameFolder`, in the game's order.
// Nothing when the game's definitions cannot be read: no level file, or no
// vehicle in the files they name. A path that leaves the game folder (an
// absolute one, or one through "..") is not followed, and each file is read
// once however often and however spelt it is named.
std::optional<std::vector<std::string>> sanAndreasVehicleModels(std::string_view gameFolder);

}  // namespace model
