#include "vehicle_models.h"

#include <algorithm>
#include <set>
#include <utility>

#include "byte_reader.h"
#include "game_files.h"
#include "item_definitions.h"

namespace model {

namespace {

bool startsWith(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word;
}

// A cars line's model ID and name as the game's "%d %s" reads them: the
// number ends at its last digit, and the name is the word after it.
std::optional<std::pair<int, std::string_view>> idAndName(std::string_view line) {
    std::size_t end = !line.empty() && (line[0] == '+' || line[0] == '-') ? 1 : 0;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') {
        ++end;
    }
    const std::optional<int> id = gameInteger(line.substr(0, end));
    line.remove_prefix(std::min(line.find_first_not_of(' ', end), line.size()));
    const std::string_view name = line.substr(0, line.find(' '));
    if (!id || name.empty()) {
        return std::nullopt;
    }
    return std::pair{*id, name};
}

// The game opens a level file's paths below its own folder; one that climbs
// out of it or names a drive is no file of the game's.
bool staysInTheGameFolder(std::string_view relative) {
    if (relative.empty() || relative.front() == '\\' || relative.front() == '/' ||
        relative.find(':') != std::string_view::npos) {
        return false;
    }
    std::size_t at = 0;
    while (at <= relative.size()) {
        const std::size_t end = std::min(relative.find_first_of("\\/", at), relative.size());
        if (relative.substr(at, end - at) == "..") {
            return false;
        }
        at = end + 1;
    }
    return true;
}

}  // namespace

void readVehicleModels(std::string_view ide, VehicleModelTable& table) {
    // No line can open a cars section without these bytes: the map's many
    // files are passed over in one search.
    if (ide.find("cars") == std::string_view::npos) {
        return;
    }
    // Sections are found by their first letters, as the game finds them; only
    // the cars section matters here, and every other one is passed over to
    // its end.
    enum class Section { None, Cars, Other };
    Section section = Section::None;
    forEachGameLine(
        ide,
        [&](std::string_view line) {
            if (line.empty() || line[0] == '#') {
                return;
            }
            if (section == Section::None) {
                for (const char* other :
                     {"objs", "tobj", "weap", "hier", "anim", "peds", "path", "2dfx", "txdp"}) {
                    if (startsWith(line, other)) {
                        section = Section::Other;
                    }
                }
                if (startsWith(line, "cars")) {
                    section = Section::Cars;
                }
                return;
            }
            if (startsWith(line, "end")) {
                section = Section::None;
                return;
            }
            if (section != Section::Cars) {
                return;
            }
            const auto vehicle = idAndName(line);
            if (vehicle && vehicle->first >= 0 && vehicle->first <= 0xFFFF) {
                table[vehicle->first] = std::string(vehicle->second);
            }
        },
        kSanAndreasLineLimit);
}

std::vector<std::string> vehicleModelNames(const VehicleModelTable& table) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& [id, name] : table) {
        if (seen.insert(lowerCase(name)).second) {
            names.push_back(name);
        }
    }
    return names;
}

std::optional<std::vector<std::string>> sanAndreasVehicleModels(std::string_view gameFolder) {
    std::vector<std::string> itemFiles;
    bool levelRead = false;
    for (const char* level : {"data\\default.dat", "data\\gta.dat"}) {
        const std::optional<std::string> path = findGameFile(gameFolder, level);
        if (!path) {
            continue;
        }
        const ReadBytes bytes = readWholeFile(*path, kMaxTextBytes);
        if (bytes.fault != ReadFault::None) {
            continue;
        }
        levelRead = true;
        // San Andreas reads these lines 511 bytes at a time too, but copies each
        // path into room for 260: a line that the other games' 255 would cut
        // is one the game itself cannot take.
        for (std::string& file : readLevelFile(bytes.bytes).itemFiles) {
            itemFiles.push_back(std::move(file));
        }
    }
    if (!levelRead) {
        return std::nullopt;
    }
    VehicleModelTable table;
    std::set<std::string> read;  // the joined paths found, each read once
    std::size_t named = 0;
    std::uint64_t left = kMaxVehicleItemBytes;
    for (const std::string& file : itemFiles) {
        if (++named > kMaxItemFiles) {
            break;
        }
        if (!staysInTheGameFolder(file)) {
            continue;
        }
        const std::optional<std::string> path = findGameFile(gameFolder, file);
        if (!path || !read.insert(*path).second) {
            continue;
        }
        const ReadBytes bytes = readWholeFile(*path, std::min(kMaxTextBytes, left));
        if (bytes.fault != ReadFault::None) {
            continue;
        }
        left -= bytes.bytes.size();
        readVehicleModels(bytes.bytes, table);
    }
    if (table.empty()) {
        return std::nullopt;
    }
    return vehicleModelNames(table);
}

}  // namespace model
