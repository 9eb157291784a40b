/*
 * Works out which colour file a game will really read, by looking at folders, registry values and
 * file contents without changing any of them. findGameFile starts from the game folder's own file
 * and swaps in the VirtualStore copy only when every condition for the redirection holds.
 * findModLoaderColours walks the mods' tree with a ModWalk, which gathers the files that matter
 * for one vehicle under shared limits on entries and bytes. The methods of ModLoaderColours then
 * draw their answers from those lists alone, without going back to the disk.
 */
#include "game_file.h"

#include "ascii_case.h"
#include "colour_file_replacement.h"
#include "game_colour_file.h"
#include "game_folder.h"
#include "platform.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace wizard {

namespace {

// The same path is read under both the user's and the machine's root; the value's name there is
// the program's full path.
constexpr char kLayers[] =
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
constexpr char kSystemPolicies[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// `path` is `folder` or lies within it; Windows names compare without case.
bool isWithin(std::string_view path, std::string_view folder) {
    // Trailing separators go first, so that "C:\Games\" and "C:\Games" give the same answer. A
    // folder of nothing but separators becomes empty and holds no path.
    while (!folder.empty() && isSeparator(folder.back())) {
        folder.remove_suffix(1);
    }
    if (folder.empty() || path.size() < folder.size() ||
        !std::equal(folder.begin(), folder.end(), path.begin(), [](char a, char b) {
            return platform::lowerAscii(a) == platform::lowerAscii(b) ||
                   (isSeparator(a) && isSeparator(b));
        })) {
        return false;
    }
    // A matching beginning is not enough: "C:\GamesOld" starts with "C:\Games", but the next
    // character is no separator, so it lies outside.
    return path.size() == folder.size() || isSeparator(path[folder.size()]);
}

// "C:\Games\GTA3" gives "\Games\GTA3", as the VirtualStore lays it out.
std::string_view withoutDrive(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        path.remove_prefix(2);
    }
    return path;
}

// One of the words of a compatibility layer's value ("~ RUNASADMIN HIGHDPIAWARE").
bool hasWord(std::string_view text, std::string_view word) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view each = text.substr(at, end - at);
        if (platform::sameIgnoringCase(each, word)) {
            return true;
        }
        // Steps over the space. After the last word `end` is the text's size, so `at` passes it
        // and the loop ends.
        at = end + 1;
    }
    return false;
}

// Either root is enough: a value under the user's root without the word does not stop the look at
// the machine's. Without a registry reader the answer is no.
bool runsAsAdministrator(const std::string& program, const GamePlaces& places) {
    if (!places.registryText) {
        return false;
    }
    for (const platform::RegistryRoot root :
         {platform::RegistryRoot::CurrentUser, platform::RegistryRoot::LocalMachine}) {
        if (const std::optional<std::string> layers = places.registryText(root, kLayers, program);
            layers && hasWord(*layers, "RUNASADMIN")) {
            return true;
        }
    }
    return false;
}

// Only a value that is there and is 0 counts as off; a missing value or a missing reader leaves
// UAC taken as on.
bool uacIsOff(const GamePlaces& places) {
    if (!places.registryNumber) {
        return false;
    }
    const std::optional<std::uint32_t> lua =
        places.registryNumber(platform::RegistryRoot::LocalMachine, kSystemPolicies, "EnableLUA");
    return lua && *lua == 0;
}

}  // namespace

GameFile findGameFile(const std::string& gameFolder, files::Game game, const GamePlaces& places) {
    GameFile own{core::colourFileOf(gameFolder), gameFolder, false};
    if (places.virtualStore.empty()) {
        return own;
    }
    // The system's own spelling of the folder, as the registry and the
    // VirtualStore name it.
    const std::string folder = platform::canonicalFolder(gameFolder).value_or(gameFolder);
    // Outside the folders that Windows virtualizes there can be no copy, so this returns before
    // any registry value is read.
    if (std::none_of(places.virtualizedFolders.begin(), places.virtualizedFolders.end(),
                     [&](const std::string& each) { return isWithin(folder, each); })) {
        return own;
    }
    const std::span<const char* const> programs = programsOf(game);
    // One program of the game set to run as administrator is enough to settle on the game folder's
    // own file.
    if (uacIsOff(places) || std::any_of(programs.begin(), programs.end(), [&](const char* program) {
            return runsAsAdministrator(folder + "\\" + program, places);
        })) {
        return own;
    }
    std::string_view rest = withoutDrive(folder);
    while (!rest.empty() && isSeparator(rest.back())) {
        rest.remove_suffix(1);
    }
    // With the drive gone, "C:\Program Files\GTA3" becomes the VirtualStore's path followed by
    // "\Program Files\GTA3". The separator is added only when the rest does not bring its own.
    const std::string copyFolder = places.virtualStore +
                                   (rest.empty() || isSeparator(rest.front()) ? "" : "\\") +
                                   std::string(rest);
    const std::string copy = copyFolder + "\\data\\carcols.dat";
    // The copy exists only once a write has been redirected; until then the game reads its own
    // folder's file.
    if (!platform::isFile(copy)) {
        return own;
    }
    return {copy, copyFolder, true};
}

namespace {

// A mod's files are few; a tree far larger is no mod of the game's.
constexpr int kDeepestModFolder = 8;
constexpr std::size_t kMostModEntries = 20000;
constexpr std::size_t kLargestModText = std::size_t{1} << 20;
// All the mods' files read for one repaint: real mods hold a few kilobytes of
// colours, and a tree of thousands of large files must not hold the repaint
// up for long. What lies beyond is not looked at.
constexpr std::uint64_t kModBytesToRead = std::uint64_t{32} << 20;

// The vehicle's pairs as the game would take them from a single line of a
// mod's text file: read as a line of a car section.
bool textHasALineFor(const std::string& path, const std::string& vehicle, std::uint64_t& left) {
    std::optional<std::string> bytes =
        platform::readWholeFile(path, std::min<std::uint64_t>(kLargestModText, left), nullptr);
    if (!bytes) {
        return false;
    }
    // The budget is unsigned, so no more than what is left is taken off; a plain subtraction could
    // wrap to a huge number and lift the limit.
    left -= std::min<std::uint64_t>(left, bytes->size());
    // A loose line has no section around it, and the colour reader looks for vehicles in a car
    // section. The line break before "end" keeps it apart from a last line that has none of its
    // own.
    const std::string asCarSection = "car\n" + *bytes + "\nend\n";
    core::MemorySource source(asCarSection);
    const std::optional<std::vector<core::ColourPair>> pairs =
        core::readVehicleColours(source, vehicle);
    return pairs && !pairs->empty();
}

// State of one walk through the mods' tree. `entries` and `bytesLeft` run on across all folders
// and are not reset for each. `vehicle` is a reference, so the caller's string must outlive the
// walk.
struct ModWalk {
    const std::string& vehicle;
    std::size_t entries = 0;
    std::uint64_t bytesLeft = kModBytesToRead;
    ModLoaderColours found;

    // The pairs of the vehicle in a mod's colour file, read within the budget.
    std::optional<std::vector<core::ColourPair>> pairsIn(const std::string& path) {
        platform::File file = platform::File::openToRead(
            path, std::min<std::uint64_t>(core::kColourFileSizeCap, bytesLeft));
        if (!file.isOpen()) {
            return std::nullopt;
        }
        core::FileSource source(file);
        core::CountingSource counted(source);
        std::optional<std::vector<core::ColourPair>> pairs =
            core::readVehicleColours(counted, vehicle);
        // What the reader really took is charged, not the file's size, so a file that it stops
        // reading early costs less.
        bytesLeft -= std::min(bytesLeft, counted.bytes);
        return pairs;
    }

    // The modloader folder is depth 0, so folders down to depth 8 are listed and those at depth 9
    // are not.
    void walk(const std::string& folder, int depth) {
        if (depth > kDeepestModFolder) {
            return;
        }
        for (const std::string& name : platform::folderEntries(folder)) {
            // Names that are skipped and folders count too. Once the limit is passed, each outer
            // level also returns at its next entry, since the counter stays above it.
            if (++entries > kMostModEntries) {
                return;
            }
            // Mod Loader leaves out what begins with a dot (its own .data and .profiles).
            if (name.empty() || name.front() == '.') {
                continue;
            }
            const std::string path = folder + "\\" + name;
            if (platform::isFolder(path)) {
                // The length test makes this a comparison of the whole name: "carcols.dat" has 11
                // characters, so "mycarcols.dat" does not match.
                walk(path, depth + 1);
            } else if (name.size() == 11 && platform::endsWithIgnoringCase(name, "carcols.dat")) {
                // Listed before it is read: a file that cannot be opened still counts towards the
                // number that wholeFile goes by.
                found.colourFiles.push_back(path);
                if (const auto pairs = pairsIn(path)) {
                    found.colourFilesWithTheLine.push_back(path);
                }
            } else if (platform::endsWithIgnoringCase(name, ".txt") &&
                       textHasALineFor(path, vehicle, bytesLeft)) {
                found.textLines.push_back(path);
            }
        }
    }
};

}  // namespace

bool hasModLoader(const std::string& gameFolder) {
    return platform::isFile(gameFolder + "\\modloader.asi") &&
           platform::isFolder(gameFolder + "\\modloader");
}

ModLoaderColours findModLoaderColours(const std::string& gameFolder, const std::string& vehicle) {
    ModLoaderColours colours;
    const std::string mods = gameFolder + "\\modloader";
    if (!hasModLoader(gameFolder)) {
        return colours;
    }
    ModWalk walk{vehicle, 0, kModBytesToRead, {}};
    walk.walk(mods, 0);
    colours = std::move(walk.found);
    // Set after the move, which replaces the whole struct and would overwrite an earlier true.
    colours.present = true;
    for (std::vector<std::string>* files :
         {&colours.colourFiles, &colours.colourFilesWithTheLine, &colours.textLines}) {
        // Sorted so that the lists do not depend on the order in which the system names a folder's
        // entries.
        std::sort(files->begin(), files->end());
    }
    return colours;
}

// A text file with a line for the vehicle already means a merge, so even a single carcols.dat is
// then not the whole answer.
std::optional<std::string> ModLoaderColours::wholeFile() const {
    if (colourFiles.size() != 1 || !textLines.empty()) {
        return std::nullopt;
    }
    return colourFiles.front();
}

std::optional<GameFile> ModLoaderColours::wholeFileToRepaint() const {
    const std::optional<std::string> whole = wholeFile();
    const std::size_t cut = whole ? whole->find_last_of('\\') : std::string::npos;
    // A separator at position 0 leaves nothing before it to search, and `cut - 1` would wrap and
    // search the whole path again.
    const std::size_t dataCut = cut == std::string::npos || cut == 0
                                    ? std::string::npos
                                    : whole->find_last_of('\\', cut - 1);
    // For "C:\GTA3\modloader\Paint\data\carcols.dat" the part between the last two separators is
    // "data", and the folder returned is "C:\GTA3\modloader\Paint".
    if (dataCut == std::string::npos ||
        !platform::sameIgnoringCase(whole->substr(dataCut + 1, cut - dataCut - 1), "data")) {
        return std::nullopt;
    }
    return GameFile{*whole, whole->substr(0, dataCut), false};
}

// A file that is read whole decides even when it has no line for the vehicle. Otherwise the colour
// files with the line come first and the text files after them, and the list may be empty.
std::vector<std::string> ModLoaderColours::deciding() const {
    if (const std::optional<std::string> whole = wholeFile()) {
        return {*whole};
    }
    std::vector<std::string> files = colourFilesWithTheLine;
    files.insert(files.end(), textLines.begin(), textLines.end());
    return files;
}

namespace {

bool holdsDefinitiveProgram(const std::string& gameFolder, const char* program) {
    return platform::isFile(gameFolder + "\\Gameface\\Binaries\\Win64\\" + program);
}

}  // namespace

// Any one of the three programs is enough, so a San Andreas folder answers yes here as well as in
// isSanAndreasDefinitiveEdition; a caller that tells them apart has to ask both.
bool isDefinitiveEdition(const std::string& gameFolder) {
    for (const char* program : {"LibertyCity.exe", "ViceCity.exe", "SanAndreas.exe"}) {
        if (holdsDefinitiveProgram(gameFolder, program)) {
            return true;
        }
    }
    return false;
}

bool isSanAndreasDefinitiveEdition(const std::string& gameFolder) {
    return holdsDefinitiveProgram(gameFolder, "SanAndreas.exe");
}

}  // namespace wizard
