#include "program_folder.h"

namespace files {

QString programFile(const QString& programFolder, QStringView name) {
    return programFolder + u'\\' + name.toString();
}

QString gameFolderFile(const QString& programFolder, Game game) {
    return programFile(programFolder,
                       game == Game::ViceCity ? kViceCityFolderFile : kGta3FolderFile);
}

QString vehicleListFile(const QString& programFolder, Game game) {
    return programFile(programFolder,
                       game == Game::ViceCity ? kViceCityVehicleList : kGta3VehicleList);
}

}  // namespace files
