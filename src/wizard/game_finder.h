#pragma once

#include "platform.h"
#include "program_folder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wizard {

// Where the finder starts looking, each a joined path (platform::joinedFromSystem).
// The machine's own come from the system; tests point every one of them into a
// temporary tree.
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
    // Proton's prefixes looked at in each Steam library, lowest app id first: a
    // library holds one for each game Steam has run through Proton, a few
    // hundred at most, and a hundred thousand of them must not hold up the picker.
    std::size_t protonPrefixLimit = 1024;

    // What tells which colour file the game reads (Windows): the VirtualStore
    // (%LOCALAPPDATA%\VirtualStore), the folders whose writes Windows redirects
    // there for old programs (the Program Files folders, ProgramData and
    // Windows), and the registry's values. Empty or unset off Windows.
    std::string virtualStore;
    std::vector<std::string> virtualizedFolders;
    std::function<std::optional<std::string>(platform::RegistryRoot, std::string_view,
                                             std::string_view)>
        registryText;
    std::function<std::optional<std::uint32_t>(platform::RegistryRoot, std::string_view,
                                               std::string_view)>
        registryNumber;

    static GamePlaces ofThisMachine();
};

// The installs of `game` on this machine: each a folder that holds
// data\carcols.dat and the game's program, in the system's own spelling, each
// once, in the order found: Steam, then Program Files, then the Wine prefixes,
// then Proton's. Never fails: whatever cannot be read only gives fewer.
std::vector<std::string> findGameInstalls(files::Game game, const GamePlaces& places);

// The game's programs in its folder, any one of which marks an install:
// gta3.exe, gta-vc.exe, or gta_sa.exe and gta-sa.exe.
std::span<const char* const> programsOf(files::Game game);
// One of the game's programs stands in the folder, in whatever case it is spelt.
bool holdsProgramOf(const std::string& gameFolder, files::Game game);

// The library folders that a steamapps\libraryfolders.vdf lists, in its order,
// in either of the layouts Steam has written over the years. Anything it cannot
// make sense of is skipped.
std::vector<std::string> steamLibraryFolders(std::string_view vdf);

}  // namespace wizard
