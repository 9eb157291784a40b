#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace files {

enum class Game { ViceCity, Gta3, SanAndreas };

inline constexpr char kGameChoiceFile[] = "Version_of_GTA.ini";
inline constexpr char kViceCityFolderFile[] = "Path_to_VC.ini";
inline constexpr char kGta3FolderFile[] = "Path_to_GTA_3.ini";
inline constexpr char kViceCityVehicleList[] = "Carlist_VC.cfg";
inline constexpr char kGta3VehicleList[] = "Carlist_GTA_three.cfg";
// San Andreas keeps its folder and its being chosen in files of its own, so
// that the first two games' files hold exactly what they always held.
inline constexpr char kSanAndreasFolderFile[] = "Path_to_SA.ini";
inline constexpr char kSanAndreasChoiceFile[] = "Version_of_SA.ini";
// Its list is read only where the game's own definitions cannot be.
inline constexpr char kSanAndreasVehicleList[] = "Carlist_SA.cfg";

// The program's own files are a few short lines; a file beyond these sizes is
// not one of them and is not read.
inline constexpr std::uint64_t kSettingsSizeCap = 64 * 1024;
inline constexpr std::uint64_t kVehicleListSizeCap = 64 * 1024;

// "<program folder>\<name>", joined as text like every path of the program.
std::string programFile(std::string_view programFolder, std::string_view name);

// The name of the file that keeps the game's folder.
std::string_view gameFolderFileName(Game game);
std::string gameFolderFile(std::string_view programFolder, Game game);
// The name of the game's vehicle list beside the program.
std::string_view vehicleListName(Game game);
std::string vehicleListFile(std::string_view programFolder, Game game);

}  // namespace files
