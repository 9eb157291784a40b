#pragma once

#include "program_folder.h"

#include <string>
#include <string_view>
#include <vector>

namespace wizard {

// Where the finder starts looking. The machine's own come from the system;
// tests point every one of them into a temporary tree.
struct GamePlaces {
    // Steam's own folder as the registry names it, the user's key first (Windows).
    std::vector<std::string> steamFolders;
    // The Program Files folders (Windows).
    std::vector<std::string> programFiles;
    // The user's home, where Linux keeps Steam and the default Wine prefix;
    // empty on Windows.
    std::string home;
    // The environment's WINEPREFIX; empty when it is not set.
    std::string winePrefix;

    static GamePlaces ofThisMachine();
};

// The installs of `game` on this machine: each a folder that holds
// data\carcols.dat and the game's program, in the system's own spelling, each
// once, in the order found: Steam, then Program Files, then the Wine prefixes,
// then Proton's. Never fails: whatever cannot be read only gives fewer.
std::vector<std::string> findGameInstalls(files::Game game, const GamePlaces& places);

// The library folders that a steamapps\libraryfolders.vdf lists, in its order,
// in either of the layouts Steam has written over the years. Anything it cannot
// make sense of is skipped.
std::vector<std::string> steamLibraryFolders(std::string_view vdf);

}  // namespace wizard
