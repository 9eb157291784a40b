#pragma once

#include <QString>

namespace files {

enum class Game { ViceCity, Gta3 };

inline constexpr char16_t kGameChoiceFile[] = u"Version_of_GTA.ini";
inline constexpr char16_t kViceCityFolderFile[] = u"Path_to_VC.ini";
inline constexpr char16_t kGta3FolderFile[] = u"Path_to_GTA_3.ini";
inline constexpr char16_t kViceCityVehicleList[] = u"Carlist_VC.cfg";
inline constexpr char16_t kGta3VehicleList[] = u"Carlist_GTA_three.cfg";

// "<program folder>\<name>", joined as text like every path of the program.
QString programFile(const QString& programFolder, QStringView name);

QString gameFolderFile(const QString& programFolder, Game game);
QString vehicleListFile(const QString& programFolder, Game game);

}  // namespace files
