#pragma once

#include "game_finder.h"
#include "program_folder.h"

#include <optional>
#include <string>
#include <vector>

namespace wizard {

// The colour file that the game will load, which is not always the one in the
// folder the player named.
struct GameFile {
    std::string colourFile;
    // The folder that holds it as data\carcols.dat, where the original is kept
    // and the temporary file written: the game folder or its VirtualStore copy.
    std::string folder;
    // The VirtualStore's copy: Windows hands it to the game in place of the
    // game folder's own.
    bool virtualStoreCopy = false;
};

// Windows redirects an old 32-bit program's writes under the Program Files
// folders, ProgramData and Windows to the same path without its drive in the
// VirtualStore, and from then on gives it the copy there when it reads. The
// game gets its own folder's file when it runs as administrator (RUNASADMIN
// for its program in the user's or the machine's compatibility layers) or
// when UAC is off (EnableLUA 0).
GameFile findGameFile(const std::string& gameFolder, files::Game game, const GamePlaces& places);

// What Mod Loader (modloader.asi and a modloader\ folder beside the game's
// program) gives the game for a vehicle's colours instead of data\carcols.dat:
// with exactly one mod carcols.dat the game reads that file whole; with
// several, or with single vehicle lines in a mod's .txt files, it reads a merge
// in which a mod's line for a vehicle beats the data folder's.
struct ModLoaderColours {
    bool present = false;
    // Every carcols.dat under modloader\, and of those the ones with a line
    // for the vehicle.
    std::vector<std::string> colourFiles;
    std::vector<std::string> colourFilesWithTheLine;
    // The mods' .txt files that hold a line for the vehicle.
    std::vector<std::string> textLines;

    // The one mod file the game reads whole in place of data\carcols.dat.
    std::optional<std::string> wholeFile() const;
    // That file as one to repaint, when it lies in a folder named data: the
    // folder above holds the kept original as the game's folder does.
    std::optional<GameFile> wholeFileToRepaint() const;
    // The mods' files that decide the vehicle's colours in the game.
    std::vector<std::string> deciding() const;
};
ModLoaderColours findModLoaderColours(const std::string& gameFolder, const std::string& vehicle);
// Whether Mod Loader stands in the game folder at all: two looks, before the
// walk through its mods.
bool hasModLoader(const std::string& gameFolder);

// A folder of the 2021 Definitive Edition, which keeps no carcols.dat.
bool isDefinitiveEdition(const std::string& gameFolder);
// San Andreas' of them, told by its program: it is said so in words of its own.
bool isSanAndreasDefinitiveEdition(const std::string& gameFolder);

}  // namespace wizard
