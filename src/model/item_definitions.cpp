/*
 * Turns the text of level files and .ide files into tables that can be asked for vehicles, wheels
 * and texture parents. Both readers take cleaned lines from forEachGameLine; readAs tracks the
 * section it is in and stores each entry in a map, where a later line for the same key replaces
 * the earlier one. The lookups hand out pointers into those maps rather than copies. Since
 * keepOnlyWheels picks objects by the wheel IDs of the vehicles known so far, it belongs after the
 * last file is read.
 */
#include "item_definitions.h"

#include <charconv>

#include "byte_reader.h"

namespace model {

namespace {

// The words are views into the line, and forEachGameLine reuses that line's buffer, so whatever
// must outlast the visit has to be copied into a string.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) {
            break;
        }
        // The last word has no blank after it: find_first_of then gives npos, which the minimum
        // turns into the line's length, and the loop ends.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        out.push_back(line.substr(start, end - start));
        pos = end;
    }
    return out;
}

}  // namespace

// A leading number as sscanf's %d reads it; nothing when there is none.
std::optional<int> gameInteger(std::string_view word, int base) {
    // std::from_chars takes a minus sign but refuses a plus.
    if (!word.empty() && word[0] == '+') {
        word.remove_prefix(1);
    }
    // std::from_chars knows no 0x prefix either: left in place, "0x1F" would stop at the x and
    // give 0 instead of 31. A bare "0x" is too short to be stripped and reads as 0.
    if (base == 16 && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    // Characters after the number are no error, so "12abc" gives 12; a word without leading digits
    // leaves `end` at its start. The wider type lets a value too large for an int be refused here
    // instead of wrapping in the cast.
    if (error != std::errc() || end == word.data() || value < -2147483647LL ||
        value > 2147483647LL) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// A leading number as sscanf's %f reads it in the C locale the game runs in,
// whatever the locale of ours.
std::optional<float> gameNumber(std::string_view word) {
    if (!word.empty() && word[0] == '+') {
        word.remove_prefix(1);
    }
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end == word.data()) {
        return std::nullopt;
    }
    return value;
}

namespace {

// Looking for spaces is enough: forEachGameLine has already turned tabs, carriage returns and the
// line feed into them.
std::string_view trimmedEnd(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The game keeps a model's ID in 16 bits; a line of any other ID names no
// model it could show, and leaving such lines out bounds the tables.
std::optional<int> modelId(std::string_view word) {
    const std::optional<int> id = gameInteger(word);
    if (!id || *id < 0 || *id > 0xFFFF) {
        return std::nullopt;
    }
    return id;
}

// A prefix test, with case: the keyword need not end where `word` does. A line shorter than the
// word compares unequal.
bool startsWith(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word;
}

// The rest of a level file's line after its keyword and one separator.
std::string argument(std::string_view line, std::size_t keyword) {
    // The length test keeps substr in range, so a keyword with nothing after it gives an empty
    // path. For "IDE a.ide" the keyword is 3 long and the path starts at index 4.
    return std::string(
        trimmedEnd(line.size() > keyword + 1 ? line.substr(keyword + 1) : std::string_view{}));
}

}  // namespace

LevelFiles readLevelFile(std::string_view bytes) {
    LevelFiles files;
    bool ended = false;
    forEachGameLine(bytes, [&](std::string_view line) {
        if (ended || line.empty() || line[0] == '#') {
            return;
        }
        if (startsWith(line, "EXIT")) {
            // The visitor can't stop forEachGameLine, so the flag makes it ignore the lines that
            // remain.
            ended = true;
        } else if (startsWith(line, "TEXDICTION")) {
            files.textureFiles.push_back(argument(line, 10));
        } else if (startsWith(line, "MODELFILE")) {
            files.modelFiles.push_back(argument(line, 9));
        } else if (startsWith(line, "IDE")) {
            files.itemFiles.push_back(argument(line, 3));
        } else if (startsWith(line, "IMG")) {
            files.archiveFiles.push_back(argument(line, 3));
        }
    });
    return files;
}

void ItemDefinitions::read(std::string_view bytes) {
    readAs(bytes, std::nullopt);
}

void ItemDefinitions::read(std::string_view bytes, Game game) {
    readAs(bytes, game);
}

void ItemDefinitions::readAs(std::string_view bytes, std::optional<Game> game) {
    enum class Section { None, Objects, Cars, TextureParents, Other };
    Section section = Section::None;
    // An empty optional equals no game, so a read without one takes the path of the first two
    // games and doesn't know the txdp, weap and anim headings.
    const bool sanAndreas = game == Game::SanAndreas;
    forEachGameLine(bytes, [&](std::string_view line) {
        if (line.empty() || line[0] == '#') {
            return;
        }
        if (section == Section::None) {
            if (startsWith(line, "objs")) {
                section = Section::Objects;
            } else if (startsWith(line, "cars")) {
                section = Section::Cars;
            } else if (startsWith(line, "tobj") || startsWith(line, "hier") ||
                       startsWith(line, "peds") || startsWith(line, "path") ||
                       startsWith(line, "2dfx")) {
                // Sections without use here are still entered, so that their lines are skipped up
                // to "end" and none is taken for a heading.
                section = Section::Other;
            } else if (sanAndreas && startsWith(line, "txdp")) {
                section = Section::TextureParents;
            } else if (sanAndreas && (startsWith(line, "weap") || startsWith(line, "anim"))) {
                section = Section::Other;
            }
            return;
        }
        if (startsWith(line, "end")) {
            section = Section::None;
            return;
        }
        const std::vector<std::string_view> w = words(line);
        if (section == Section::TextureParents && w.size() >= 2) {
            // Names are cut to 23 characters, and both sides are stored in lower case because
            // textureParent lowers the name it looks for.
            m_textureParents[lowerCase(w[0].substr(0, 23))] = lowerCase(w[1].substr(0, 23));
        } else if (section == Section::Objects && w.size() >= 4) {
            const std::optional<int> id = modelId(w[0]);
            if (id) {
                m_objects[*id] = ObjectDefinition{*id, std::string(w[1].substr(0, 23)),
                                                  std::string(w[2].substr(0, 23))};
            }
        } else if (section == Section::Cars && w.size() >= 4) {
            const std::optional<int> id = modelId(w[0]);
            if (!id) {
                return;
            }
            VehicleDefinition vehicle;
            vehicle.id = *id;
            vehicle.model = std::string(w[1].substr(0, 23));
            vehicle.textures = std::string(w[2].substr(0, 23));
            vehicle.kind = std::string(w[3]);
            if (sanAndreas) {
                readSanAndreasCar(w, vehicle);
                // The game hangs every vehicle's dictionary on the shared one.
                m_textureParents[lowerCase(vehicle.textures)] = std::string(kSharedVehicleTextures);
                // The move comes last, as the parent entry above still needs the vehicle's texture
                // name.
                m_vehicles[*id] = std::move(vehicle);
                return;
            }
            // Vice City's lines carry an animation file before the class, so its
            // wheel comes one word later; GTA III's eighth word is already a number.
            const std::size_t wheelAt = w.size() > 7 && gameInteger(w[7]) ? 10 : 11;
            if (w.size() > 4) {
                vehicle.handling = std::string(w[4]);
            }
            // The rules stand just before the wheel: index 9 with the wheel at 10, or index 10
            // with it at 11. A short line leaves them 0.
            if ((vehicle.kind == "car" || vehicle.kind == "bike") && w.size() > wheelAt - 1) {
                vehicle.componentRules =
                    static_cast<std::uint32_t>(gameInteger(w[wheelAt - 1], 16).value_or(0));
            }
            // Other kinds keep a wheel ID of -1, which matches no object.
            if (vehicle.kind == "car" && w.size() > wheelAt) {
                vehicle.wheelId = gameInteger(w[wheelAt]).value_or(-1);
                if (w.size() > wheelAt + 1) {
                    vehicle.wheelScale = gameNumber(w[wheelAt + 1]).value_or(1.0F);
                }
            }
            // These lines have one size for both axles; copying it lets callers read the rear one
            // whatever the game.
            vehicle.wheelScaleRear = vehicle.wheelScale;
            m_vehicles[*id] = std::move(vehicle);
        }
    });
}

// San Andreas' line: ID, model, texture dictionary, type, handling, game
// name, animations, class, frequency, flags, component rules (hex), then the
// wheel's model (a bike's steering angle instead) and the front and rear
// wheels' sizes, as the game's sscanf takes them in that order.
void ItemDefinitions::readSanAndreasCar(const std::vector<std::string_view>& w,
                                        VehicleDefinition& vehicle) {
    // Words past the end come back as nothing, so a short line leaves the remaining fields at
    // their defaults.
    const auto word = [&w](std::size_t at) {
        return at < w.size() ? std::optional<std::string_view>(w[at]) : std::nullopt;
    };
    if (w.size() > 4) {
        vehicle.handling = std::string(w[4]);
    }
    if (const auto rules = word(10)) {
        vehicle.componentRules = static_cast<std::uint32_t>(gameInteger(*rules, 16).value_or(0));
    }
    const std::string_view kind = vehicle.kind;
    const bool wheeled = kind == "car" || kind == "mtruck" || kind == "quad" || kind == "heli" ||
                         kind == "plane" || kind == "trailer" || kind == "f_plane";
    if (!wheeled) {
        return;
    }
    if (const auto wheel = word(11)) {
        vehicle.wheelId = gameInteger(*wheel).value_or(-1);
    }
    if (kind == "f_plane") {
        return;  // its sizes are 1 whatever the line says
    }
    if (const auto front = word(12)) {
        vehicle.wheelScale = gameNumber(*front).value_or(1.0F);
    }
    // The front size is not carried over: a line that ends after it leaves the rear at 1.
    if (const auto rear = word(13)) {
        vehicle.wheelScaleRear = gameNumber(*rear).value_or(1.0F);
    }
}

const VehicleDefinition* ItemDefinitions::vehicle(std::string_view model) const {
    // The map runs in ascending ID order, so the first match has the lowest ID.
    for (const auto& [id, vehicle] : m_vehicles) {
        if (sameNameAnyCase(vehicle.model, model)) {
            return &vehicle;
        }
    }
    return nullptr;
}

const std::string* ItemDefinitions::textureParent(std::string_view dictionary) const {
    // Gives one step up; the parent may have a parent of its own, which takes another call.
    const auto at = m_textureParents.find(lowerCase(dictionary));
    return at == m_textureParents.end() ? nullptr : &at->second;
}

const ObjectDefinition* ItemDefinitions::object(int id) const {
    const auto at = m_objects.find(id);
    return at == m_objects.end() ? nullptr : &at->second;
}

void ItemDefinitions::keepOnlyWheels() {
    std::map<int, ObjectDefinition> wheels;
    for (const auto& [id, vehicle] : m_vehicles) {
        // Vehicles without a wheel drop out here, because modelId lets no negative ID into the
        // objects. A wheel shared by several vehicles is inserted once, as insert ignores a key
        // already present.
        if (const auto at = m_objects.find(vehicle.wheelId); at != m_objects.end()) {
            wheels.insert(*at);
        }
    }
    // The old map's entries are destroyed, so pointers obtained from object() before this call are
    // no longer valid, even those to wheels that stay.
    m_objects = std::move(wheels);
}

}  // namespace model
