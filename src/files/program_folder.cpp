#include "program_folder.h"

namespace files {

namespace {

// The program's files that belong to one game.
struct GameFileNames {
    std::string_view folderFile;
    std::string_view vehicleList;
};

GameFileNames namesOf(Game game) {
    switch (game) {
        case Game::ViceCity:
            break;
        case Game::Gta3:
            return {kGta3FolderFile, kGta3VehicleList};
        case Game::SanAndreas:
            return {kSanAndreasFolderFile, kSanAndreasVehicleList};
    }
    return {kViceCityFolderFile, kViceCityVehicleList};
}

}  // namespace

std::string programFile(std::string_view programFolder, std::string_view name) {
    std::string path;
    path.reserve(programFolder.size() + 1 + name.size());
    path.append(programFolder).append(1, '\\').append(name);
    return path;
}

std::string_view gameFolderFileName(Game game) {
    return namesOf(game).folderFile;
}

std::string gameFolderFile(std::string_view programFolder, Game game) {
    return programFile(programFolder, gameFolderFileName(game));
}

std::string_view vehicleListName(Game game) {
    return namesOf(game).vehicleList;
}

std::string vehicleListFile(std::string_view programFolder, Game game) {
    return programFile(programFolder, vehicleListName(game));
}

}  // namespace files
