#include "game_finder.h"

#include "ascii_case.h"
#include "platform.h"

#include <algorithm>
#include <optional>
#include <set>
#include <span>

namespace wizard {

namespace {

// Steam's files are a few kilobytes; anything far larger is no file of Steam's.
constexpr std::size_t kLargestSteamFile = std::size_t{1} << 20;

// Steam's folder names first, then what older copies and hand installs use.
constexpr const char* kGta3SteamFolders[] = {"Grand Theft Auto 3", "Grand Theft Auto III"};
constexpr const char* kViceCitySteamFolders[] = {"Grand Theft Auto Vice City",
                                                 "Grand Theft Auto - Vice City"};
constexpr const char* kSanAndreasSteamFolders[] = {"Grand Theft Auto San Andreas",
                                                   "GTA San Andreas"};
// The retail installers' defaults first, then the names people give by hand.
constexpr const char* kGta3RetailFolders[] = {
    "Rockstar Games\\GTA III", "Rockstar Games\\GTAIII", "Rockstar Games\\GTA3",
    "Rockstar Games\\Grand Theft Auto III", "Rockstar Games\\Grand Theft Auto 3"};
constexpr const char* kViceCityRetailFolders[] = {
    "Rockstar Games\\Grand Theft Auto Vice City", "Rockstar Games\\GTA Vice City",
    "Rockstar Games\\Vice City", "Rockstar Games\\Grand Theft Auto - Vice City"};
constexpr const char* kSanAndreasRetailFolders[] = {"Rockstar Games\\GTA San Andreas",
                                                    "Rockstar Games\\Grand Theft Auto San Andreas"};
// Any one of a game's programs marks its install: San Andreas' disc installs
// gta_sa.exe, its Steam release gta-sa.exe.
constexpr const char* kGta3Programs[] = {"gta3.exe"};
constexpr const char* kViceCityPrograms[] = {"gta-vc.exe"};
constexpr const char* kSanAndreasPrograms[] = {"gta_sa.exe", "gta-sa.exe"};

struct GameSigns {
    std::span<const char* const> programs;
    std::string_view steamAppId;
    std::span<const char* const> steamFolders;
    std::span<const char* const> retailFolders;
};

GameSigns signsOf(files::Game game) {
    switch (game) {
        case files::Game::Gta3:
            return {kGta3Programs, "12100", kGta3SteamFolders, kGta3RetailFolders};
        case files::Game::ViceCity:
            break;
        case files::Game::SanAndreas:
            return {kSanAndreasPrograms, "12120", kSanAndreasSteamFolders,
                    kSanAndreasRetailFolders};
    }
    return {kViceCityPrograms, "12110", kViceCitySteamFolders, kViceCityRetailFolders};
}

std::string join(const std::string& folder, std::string_view name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') {
        return folder + std::string(name);
    }
    return folder + "\\" + std::string(name);
}

std::optional<std::string> readSmallFile(const std::string& joinedPath) {
    return platform::readWholeFile(joinedPath, kLargestSteamFile);
}

// Steam's KeyValues text, read as leniently as Steam itself reads it: quoted or
// bare words, braces, // comments. A quote left open ends with its line.
struct Token {
    enum class Kind { Word, Open, Close };
    Kind kind;
    std::string text;
};

std::vector<Token> tokensOf(std::string_view vdf) {
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (at < vdf.size()) {
        const char c = vdf[at];
        if (blank(c)) {
            ++at;
        } else if (vdf.substr(at, 2) == "//") {
            at = vdf.find('\n', at);
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? Token::Kind::Open : Token::Kind::Close, {}});
            ++at;
        } else {
            const bool quoted = c == '"';
            if (quoted) {
                ++at;
            }
            std::string text;
            while (at < vdf.size()) {
                const char d = vdf[at];
                if (quoted ? d == '"' || d == '\n' || d == '\r'
                           : blank(d) || d == '"' || d == '{' || d == '}') {
                    break;
                }
                // Only the escapes a path can hold: "\\" and "\"". Any other
                // backslash is a lone one of a path written by hand.
                const char next = at + 1 < vdf.size() ? vdf[at + 1] : '\0';
                if (d == '\\' && (next == '\\' || next == '"')) {
                    text += next;
                    at += 2;
                } else {
                    text += d;
                    ++at;
                }
            }
            if (quoted && at < vdf.size() && vdf[at] == '"') {
                ++at;
            }
            // A bare "[$WIN32]" after a value is a condition, no word of its own.
            if (quoted || !text.starts_with('[')) {
                tokens.push_back({Token::Kind::Word, std::move(text)});
            }
        }
    }
    return tokens;
}

// Calls `each(key, value, depth)` for every key with a text value; the top
// block's own keys are at depth 1.
template <typename Each>
void forEachValue(std::string_view vdf, Each&& each) {
    int depth = 0;
    std::optional<std::string> key;
    for (Token& token : tokensOf(vdf)) {
        switch (token.kind) {
            case Token::Kind::Word:
                if (key) {
                    each(*key, token.text, depth);
                    key.reset();
                } else {
                    key = std::move(token.text);
                }
                break;
            case Token::Kind::Open:
                ++depth;
                key.reset();
                break;
            case Token::Kind::Close:
                depth = std::max(depth - 1, 0);
                key.reset();
                break;
        }
    }
}

bool isNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string> installFolderOf(std::string_view manifest) {
    std::optional<std::string> folder;
    forEachValue(manifest, [&](const std::string& key, const std::string& value, int) {
        if (!folder && !value.empty() && platform::sameIgnoringCase(key, "installdir")) {
            folder = value;
        }
    });
    return folder;
}

// "D:\SteamLibrary" as a Windows Steam inside a Wine prefix writes it: the drive
// is the prefix's, reached through its dosdevices links.
std::string inPrefix(const std::string& path, const std::string& prefix) {
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (prefix.empty() || !drive) {
        // The system's own spelling, where a backslash may be part of a name.
        return platform::joinedFromSystem(path);
    }
    const char letter = path[0] >= 'A' && path[0] <= 'Z' ? char(path[0] - 'A' + 'a') : path[0];
    return join(prefix, "dosdevices\\") + letter + ":" + path.substr(2);
}

class Finder {
  public:
    explicit Finder(files::Game game) : m_signs(signsOf(game)) {}

    // The folder holds the game's program, as an install found does.
    bool holdsProgram(const std::string& folder) const { return hasProgram(folder); }

    std::vector<std::string> run(const GamePlaces& places) {
        for (const std::string& folder : places.steamFolders) {
            steam(folder, {});
        }
        // Where Steam installs itself, for a registry that has lost its key.
        for (const std::string& folder : places.programFiles) {
            steam(join(folder, "Steam"), {});
        }
        if (!places.home.empty()) {
            for (const char* folder :
                 {".steam\\steam", ".local\\share\\Steam",
                  ".var\\app\\com.valvesoftware.Steam\\.local\\share\\Steam"}) {
                steam(join(places.home, folder), {});
            }
        }
        for (const std::string& folder : places.programFiles) {
            retail(folder);
        }
        if (!places.home.empty()) {
            winePrefix(join(places.home, ".wine"), true);
        }
        if (!places.winePrefix.empty()) {
            winePrefix(places.winePrefix, true);
        }
        // Proton's prefixes, one per game that Steam runs through it; retail
        // copies are added to Steam and installed into theirs.
        const std::vector<std::string> libraries = m_libraries;
        for (const std::string& library : libraries) {
            protonPrefixes(join(library, "steamapps\\compatdata"), places.protonPrefixLimit);
        }
        return std::move(m_installs);
    }

  private:
    // Each prefix is named after the app id of its game; anything else there is
    // no prefix, and is passed over without a look inside.
    void protonPrefixes(const std::string& compatData, std::size_t limit) {
        std::vector<std::string> ids;
        for (std::string& entry : platform::folderEntries(compatData)) {
            if (isNumber(entry) && entry.size() <= 20) {
                ids.push_back(std::move(entry));
            }
        }
        const auto byNumber = [](const std::string& a, const std::string& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        };
        if (ids.size() > limit) {
            std::nth_element(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(limit),
                             ids.end(), byNumber);
            ids.resize(limit);
        }
        std::sort(ids.begin(), ids.end(), byNumber);
        for (const std::string& id : ids) {
            winePrefix(join(join(compatData, id), "pfx"), false);
        }
    }

    void steam(const std::string& root, const std::string& prefix) {
        const std::optional<std::string> id = platform::canonicalFolder(root);
        if (!id || !m_steamSeen.insert(*id).second) {
            return;
        }
        // Steam's own folder is its first library, listed or not.
        library(platform::joinedFromSystem(*id));
        // Newer Steam keeps the list in config and a copy in steamapps.
        for (const char* list : {"steamapps\\libraryfolders.vdf", "config\\libraryfolders.vdf"}) {
            if (const std::optional<std::string> vdf =
                    readSmallFile(join(platform::joinedFromSystem(*id), list))) {
                for (const std::string& folder : steamLibraryFolders(*vdf)) {
                    library(inPrefix(folder, prefix));
                }
            }
        }
    }

    void library(const std::string& folder) {
        const std::optional<std::string> id = platform::canonicalFolder(folder);
        if (!id || !m_librarySeen.insert(*id).second) {
            return;
        }
        const std::string joined = platform::joinedFromSystem(*id);
        m_libraries.push_back(joined);
        std::string apps = join(joined, "steamapps");
        if (!platform::isFolder(apps)) {
            // Older Steam on Linux, on a file system that tells case apart.
            apps = join(joined, "SteamApps");
        }
        const std::string manifest = "appmanifest_" + std::string(m_signs.steamAppId) + ".acf";
        if (const std::optional<std::string> text = readSmallFile(join(apps, manifest))) {
            if (const std::optional<std::string> folder = installFolderOf(*text)) {
                consider(join(join(apps, "common"), platform::joinedFromSystem(*folder)));
            }
        }
        for (const char* name : m_signs.steamFolders) {
            consider(join(join(apps, "common"), name));
        }
    }

    void retail(const std::string& programFiles) {
        // One look for the publisher's folder spares one for each name in it.
        if (!platform::isFolder(join(programFiles, "Rockstar Games"))) {
            return;
        }
        for (const char* name : m_signs.retailFolders) {
            consider(join(programFiles, name));
        }
    }

    void winePrefix(const std::string& prefix, bool withSteam) {
        const std::string drive = join(prefix, "drive_c");
        const std::optional<std::string> id = platform::canonicalFolder(drive);
        if (!id || !m_prefixSeen.insert(*id).second) {
            return;
        }
        if (withSteam) {
            for (const char* folder : {"Program Files (x86)\\Steam", "Program Files\\Steam"}) {
                steam(join(drive, folder), prefix);
            }
        }
        for (const char* folder : {"Program Files", "Program Files (x86)"}) {
            retail(join(drive, folder));
        }
    }

    void consider(const std::string& folder) {
        if (!platform::isFile(join(folder, "data\\carcols.dat")) || !hasProgram(folder)) {
            return;
        }
        if (const std::optional<std::string> id = platform::canonicalFolder(folder);
            id && m_installSeen.insert(*id).second) {
            m_installs.push_back(*id);
        }
    }

    // Windows never tells "GTA3.EXE" from "gta3.exe"; Linux does, and copies
    // from old discs come in capitals.
    bool hasProgram(const std::string& folder) const {
        const std::span<const char* const> programs = m_signs.programs;
        if (std::any_of(programs.begin(), programs.end(), [&](const char* program) {
                return platform::isFile(join(folder, program));
            })) {
            return true;
        }
        const std::vector<std::string> entries = platform::folderEntries(folder);
        return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
            return std::any_of(programs.begin(), programs.end(),
                               [&](const char* program) {
                                   return platform::sameIgnoringCase(entry, program);
                               }) &&
                   platform::isFile(join(folder, platform::joinedFromSystem(entry)));
        });
    }

    const GameSigns m_signs;
    std::set<std::string> m_steamSeen;
    std::set<std::string> m_librarySeen;
    std::set<std::string> m_prefixSeen;
    std::set<std::string> m_installSeen;
    std::vector<std::string> m_libraries;
    std::vector<std::string> m_installs;
};

}  // namespace

GamePlaces GamePlaces::ofThisMachine() {
    GamePlaces places;
    // The user's key names the Steam that runs; the machine's the one installed.
    for (const platform::RegistryRoot root :
         {platform::RegistryRoot::CurrentUser, platform::RegistryRoot::LocalMachine}) {
        for (const char* value : {"SteamPath", "InstallPath"}) {
            if (std::optional<std::string> folder =
                    platform::registryText(root, "Software\\Valve\\Steam", value);
                folder && !folder->empty()) {
                places.steamFolders.push_back(std::move(*folder));
            }
        }
    }
    places.programFiles = platform::programFilesFolders();
#ifdef _WIN32
    if (const std::optional<std::string> local = platform::environmentText("LOCALAPPDATA");
        local && !local->empty()) {
        places.virtualStore = *local + "\\VirtualStore";
    }
    places.virtualizedFolders = places.programFiles;
    for (const char* name : {"ProgramData", "SystemRoot"}) {
        if (std::optional<std::string> folder = platform::environmentText(name);
            folder && !folder->empty()) {
            places.virtualizedFolders.push_back(std::move(*folder));
        }
    }
    places.registryText = platform::registryText;
    places.registryNumber = platform::registryNumber;
#else
    // Joined as every path is, a backslash of a folder's name kept in it.
    places.home = platform::joinedFromSystem(platform::homeFolder());
    places.winePrefix =
        platform::joinedFromSystem(platform::environmentText("WINEPREFIX").value_or(std::string()));
#endif
    return places;
}

std::span<const char* const> programsOf(files::Game game) {
    return signsOf(game).programs;
}

bool holdsProgramOf(const std::string& gameFolder, files::Game game) {
    return Finder(game).holdsProgram(gameFolder);
}

std::vector<std::string> findGameInstalls(files::Game game, const GamePlaces& places) {
    return Finder(game).run(places);
}

std::vector<std::string> steamLibraryFolders(std::string_view vdf) {
    std::vector<std::string> folders;
    forEachValue(vdf, [&](const std::string& key, const std::string& value, int depth) {
        // Now: "path" inside a numbered block. Before: the number's own value,
        // beside the top block's other keys.
        if (!value.empty() &&
            (platform::sameIgnoringCase(key, "path") || (depth <= 1 && isNumber(key)))) {
            folders.push_back(value);
        }
    });
    return folders;
}

}  // namespace wizard
