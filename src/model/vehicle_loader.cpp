#include "vehicle_loader.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive.h"
#include "byte_reader.h"
#include "clump.h"
#include "game_files.h"
#include "handling.h"
#include "item_definitions.h"
#include "texture_dictionary.h"
#include "vehicle_parts.h"

namespace model {

namespace {

// Budgets, each far above what the games' own files come to, so that files
// made to claim much cost a pick no more than about a second and a few
// hundred MB. The decoded textures: a car of the games uses a few of 256 x 256.
constexpr std::size_t kMaxTexturePixels = 16U << 20;
// The item definitions: both games' come to about a MB in some 40 files.
constexpr std::uint64_t kMaxItemBytes = 16U << 20;
// The shared texture dictionaries and models one pick reads: a few MB in the games.
constexpr std::uint64_t kMaxSharedBytes = 64U << 20;
// Files of each kind the level files may name: the games name about 40 item files.
constexpr std::size_t kMaxNamedFiles = 256;

constexpr const char* kNoArchive = "В папке игры нет файла models\\gta3.img";
constexpr const char* kNoIndex = "В папке игры нет файла models\\gta3.dir";
constexpr const char* kBadIndex = "Файл models\\gta3.dir не прочитался";
constexpr const char* kBadArchive = "Файл models\\gta3.img не прочитался";
constexpr const char* kNoDefinition = "В файлах игры нет описания этой машины";
constexpr const char* kNoModel = "В models\\gta3.img нет модели этой машины";
constexpr const char* kBadModel = "Модель этой машины не прочиталась";
constexpr const char* kOtherVersion = "Модель этой машины сделана для другой версии игры";
constexpr const char* kTooBig = "Модель этой машины слишком велика, чтобы я её нарисовал";

// A texture dictionary read for one vehicle: its bytes, what it lists, and
// the first texture of each name (lower case), as the game's search finds it.
struct Dictionary {
    std::string bytes;
    std::vector<NativeTexture> textures;
    std::unordered_map<std::string, std::size_t> byName;
};

Dictionary dictionaryOf(std::string bytes, Game game) {
    Dictionary dictionary;
    dictionary.bytes = std::move(bytes);
    if (std::optional<std::vector<NativeTexture>> listed = listTextures(dictionary.bytes, game)) {
        dictionary.textures = std::move(*listed);
    }
    for (std::size_t i = 0; i < dictionary.textures.size(); ++i) {
        dictionary.byName.emplace(lowerCase(dictionary.textures[i].name), i);
    }
    return dictionary;
}

// The files a level file's list names, each once however often and however
// spelt it is named (without case, either slash), at most kMaxNamedFiles.
std::vector<std::string> distinctFiles(const std::vector<std::string>& named) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const std::string& file : named) {
        if (files.size() == kMaxNamedFiles) {
            break;
        }
        std::string key = lowerCase(file);
        std::replace(key.begin(), key.end(), '/', '\\');
        if (seen.insert(std::move(key)).second) {
            files.push_back(file);
        }
    }
    return files;
}

// Reads files below a game folder within one budget of bytes, each file once
// however it is named: a file larger than what is left is not read at all.
class BudgetedReads {
  public:
    BudgetedReads(std::string_view gameFolder, std::uint64_t budget)
        : m_gameFolder(gameFolder), m_left(budget) {}

    std::optional<std::string> read(std::string_view relative, std::uint64_t cap) {
        const std::optional<std::string> path = findGameFile(m_gameFolder, relative);
        if (!path || !m_read.insert(*path).second) {
            return std::nullopt;
        }
        ReadBytes read = readWholeFile(*path, std::min(cap, m_left));
        if (read.fault != ReadFault::None) {
            return std::nullopt;
        }
        m_left -= read.bytes.size();
        return std::move(read.bytes);
    }

  private:
    std::string m_gameFolder;
    std::uint64_t m_left;
    std::set<std::string> m_read;  // the joined paths found
};

}  // namespace

struct VehicleLoader::State {
    std::string gameFolder;
    bool indexRead = false;
    std::string whyNoIndex;
    std::string archive;  // the joined path of gta3.img
    ArchiveIndex index;
    // San Andreas' further archives (models\gta_int.img, those its level
    // files name), each with its index, in the order the game takes them.
    std::vector<std::pair<std::string, ArchiveIndex>> moreArchives;
    ItemDefinitions definitions;
    LevelFiles shared;  // the shared textures and models the level files name
    Game game = Game::ViceCity;
    bool gameTold = false;
    std::string handling;  // data\handling.cfg; empty when there is none to read
    bool particlesRead = false;
    std::optional<Dictionary> particles;  // GTA III's models\particle.txd, its reflection in it

    void readIndex();
    void readHandlingFile();
    void readSanAndreasIndex();
    void readTextureParents(std::string_view dictionary, BudgetedReads& reads,
                            std::vector<Dictionary>& into,
                            std::optional<std::size_t>& vehicleTextures) const;
    void readDefinitions(const std::vector<std::string>& levels);
    std::optional<std::string> archived(std::string_view name) const;
    const ClumpGeometry* wheelOf(const VehicleDefinition& vehicle, BudgetedReads& reads,
                                 std::optional<Clump>& holder) const;
};

void VehicleLoader::State::readIndex() {
    indexRead = true;
    if (game == Game::SanAndreas) {
        readSanAndreasIndex();
        return;
    }
    const std::optional<std::string> img = findGameFile(gameFolder, "models\\gta3.img");
    if (!img) {
        whyNoIndex = kNoArchive;
        return;
    }
    const std::optional<std::string> dir = findGameFile(gameFolder, "models\\gta3.dir");
    if (!dir) {
        whyNoIndex = kNoIndex;
        return;
    }
    const ReadBytes dirBytes = readWholeFile(*dir, kMaxIndexBytes);
    if (dirBytes.fault != ReadFault::None) {
        whyNoIndex = kBadIndex;
        return;
    }
    archive = *img;
    index = ArchiveIndex::parse(dirBytes.bytes);

    // The game reads data\default.dat, then its own level file; each lists
    // the item definitions and the shared textures and models.
    std::vector<std::string> levels = {"data\\default.dat"};
    for (const char* own : {"data\\gta_vc.dat", "data\\gta3.dat", "data\\gta.dat"}) {
        if (findGameFile(gameFolder, own)) {
            levels.emplace_back(own);
            // GTA III's own level file is gta3.dat; Vice City's rules for the rest.
            if (!gameTold) {
                game = std::string_view(own) == "data\\gta3.dat" ? Game::Gta3 : Game::ViceCity;
            }
            break;
        }
    }
    readHandlingFile();
    readDefinitions(levels);
}

// Every game keeps its vehicles' handling in data\handling.cfg.
void VehicleLoader::State::readHandlingFile() {
    if (const std::optional<std::string> path = findGameFile(gameFolder, "data\\handling.cfg")) {
        ReadBytes read = readWholeFile(*path, kMaxTextBytes);
        if (read.fault == ReadFault::None) {
            handling = std::move(read.bytes);
        }
    }
}

// San Andreas keeps its archive's index at the archive's start and reads
// data\default.dat, then data\gta.dat.
namespace {

// The index at the start of a version 2 archive, or nothing when the file is
// not one or does not read.
std::optional<ArchiveIndex> version2Index(const std::string& joinedPath) {
    const ReadBytes head = readFileStart(joinedPath, 8);
    const std::uint64_t indexBytes =
        head.fault == ReadFault::None ? ArchiveIndex::version2IndexBytes(head.bytes, kMaxIndexBytes)
                                      : 0;
    if (indexBytes == 0) {
        return std::nullopt;
    }
    const ReadBytes start = readFileStart(joinedPath, indexBytes);
    if (start.fault != ReadFault::None) {
        return std::nullopt;
    }
    return ArchiveIndex::parseVersion2(start.bytes);
}

}  // namespace

void VehicleLoader::State::readSanAndreasIndex() {
    const std::optional<std::string> img = findGameFile(gameFolder, "models\\gta3.img");
    if (!img) {
        whyNoIndex = kNoArchive;
        return;
    }
    std::optional<ArchiveIndex> own = version2Index(*img);
    if (!own) {
        whyNoIndex = kBadArchive;
        return;
    }
    archive = *img;
    index = std::move(*own);
    readHandlingFile();
    readDefinitions({"data\\default.dat", "data\\gta.dat"});
    // The game takes models\gta_int.img after gta3.img, then the archives
    // its level files name (gta_int.img named exactly so only once), eight in
    // all at most; a name is the first archive's that has it.
    std::vector<std::string> more = {"models\\gta_int.img"};
    for (const std::string& named : shared.archiveFiles) {
        if (named != "MODELS\\GTA_INT.IMG") {
            more.push_back(named);
        }
    }
    constexpr std::size_t kMaxArchives = 8;
    more.resize(std::min(more.size(), kMaxArchives - 1));
    for (const std::string& named : more) {
        const std::optional<std::string> path = findGameFile(gameFolder, named);
        if (!path) {
            continue;
        }
        if (std::optional<ArchiveIndex> found = version2Index(*path)) {
            moreArchives.emplace_back(*path, std::move(*found));
        }
    }
}

// The level files' lists, then the item definitions they name.
void VehicleLoader::State::readDefinitions(const std::vector<std::string>& levels) {
    for (const std::string& level : levels) {
        const std::optional<std::string> path = findGameFile(gameFolder, level);
        if (!path) {
            continue;
        }
        const ReadBytes bytes = readWholeFile(*path, kMaxTextBytes);
        LevelFiles files = readLevelFile(bytes.bytes);
        auto append = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
            to.insert(to.end(), from.begin(), from.end());
        };
        append(shared.itemFiles, files.itemFiles);
        append(shared.textureFiles, files.textureFiles);
        append(shared.modelFiles, files.modelFiles);
        append(shared.archiveFiles, files.archiveFiles);
    }
    if (shared.itemFiles.empty()) {
        shared.itemFiles.emplace_back("data\\default.ide");
    }
    shared.itemFiles = distinctFiles(shared.itemFiles);
    shared.textureFiles = distinctFiles(shared.textureFiles);
    shared.modelFiles = distinctFiles(shared.modelFiles);
    BudgetedReads reads(gameFolder, kMaxItemBytes);
    for (const std::string& file : shared.itemFiles) {
        if (const std::optional<std::string> bytes = reads.read(file, kMaxTextBytes)) {
            if (game == Game::SanAndreas) {
                definitions.read(*bytes, game);
            } else {
                definitions.read(*bytes);
            }
        }
    }
    definitions.keepOnlyWheels();
}

// San Andreas' parents of a dictionary, nearest first, as the game's texture
// search climbs them: "vehicle" is models\generic\vehicle.txd, the game's own
// load of it; any other parent is streamed from the archives by its name. A
// parent that is not there ends the chain, as one the game has not loaded
// leaves its child without a parent; so does one that comes back on itself or
// runs past the budget.
void VehicleLoader::State::readTextureParents(std::string_view dictionary, BudgetedReads& reads,
                                              std::vector<Dictionary>& into,
                                              std::optional<std::size_t>& vehicleTextures) const {
    constexpr std::size_t kMaxParents = 8;
    std::set<std::string> seen = {lowerCase(dictionary)};
    std::uint64_t left = kMaxSharedBytes;
    const std::string* parent = definitions.textureParent(dictionary);
    for (std::size_t n = 0; parent != nullptr && n < kMaxParents && seen.insert(*parent).second;
         ++n, parent = definitions.textureParent(*parent)) {
        std::optional<std::string> bytes;
        if (*parent == kSharedVehicleTextures) {
            bytes = reads.read("models\\generic\\vehicle.txd", kMaxModelBytes);
        } else {
            bytes = archived(*parent + ".txd");
        }
        if (!bytes || bytes->size() > left) {
            break;  // a parent that is not there ends the game's chain
        }
        left -= bytes->size();
        into.push_back(dictionaryOf(std::move(*bytes), game));
        if (*parent == kSharedVehicleTextures) {
            vehicleTextures = into.size() - 1;
        }
    }
}

std::optional<std::string> VehicleLoader::State::archived(std::string_view name) const {
    const ArchiveEntry* entry = index.find(name);
    const std::string* path = &archive;
    for (auto other = moreArchives.begin(); entry == nullptr && other != moreArchives.end();
         ++other) {
        entry = other->second.find(name);
        path = &other->first;
    }
    if (entry == nullptr) {
        return std::nullopt;
    }
    ReadBytes read = readFilePart(*path, entry->offset, entry->size);
    if (read.fault != ReadFault::None) {
        return std::nullopt;
    }
    return std::move(read.bytes);
}

const ClumpGeometry* VehicleLoader::State::wheelOf(const VehicleDefinition& vehicle,
                                                   BudgetedReads& reads,
                                                   std::optional<Clump>& holder) const {
    const ObjectDefinition* object = definitions.object(vehicle.wheelId);
    if (object == nullptr) {
        return nullptr;
    }
    // The wheels are shared models the level files name (models\generic\wheels.dff),
    // read one at a time, those named for wheels first; a wheel streamed from
    // the archive like any object is taken too.
    std::vector<std::string> files = shared.modelFiles;
    std::stable_partition(files.begin(), files.end(), [](const std::string& file) {
        return lowerCase(file).find("wheel") != std::string::npos;
    });
    auto take = [&](const std::string& bytes) {
        ClumpResult read = readClump(bytes);
        if (read.clump && findWheel(*read.clump, object->model) != nullptr) {
            holder = std::move(read.clump);
            return true;
        }
        return false;
    };
    for (const std::string& file : files) {
        if (const std::optional<std::string> bytes = reads.read(file, kMaxModelBytes);
            bytes && take(*bytes)) {
            return findWheel(*holder, object->model);
        }
    }
    if (const std::optional<std::string> streamed = archived(object->model + ".dff");
        streamed && take(*streamed)) {
        return findWheel(*holder, object->model);
    }
    return nullptr;
}

VehicleLoader::VehicleLoader(std::string gameFolder) : m_state(std::make_unique<State>()) {
    m_state->gameFolder = std::move(gameFolder);
}

VehicleLoader::VehicleLoader(std::string gameFolder, Game game)
    : VehicleLoader(std::move(gameFolder)) {
    m_state->game = game;
    m_state->gameTold = true;
}

VehicleLoader::~VehicleLoader() = default;
VehicleLoader::VehicleLoader(VehicleLoader&&) noexcept = default;
VehicleLoader& VehicleLoader::operator=(VehicleLoader&&) noexcept = default;

const std::string& VehicleLoader::gameFolder() const {
    return m_state->gameFolder;
}

LoadedVehicle VehicleLoader::load(std::string_view vehicleName) {
    State& state = *m_state;
    if (!state.indexRead) {
        state.readIndex();
    }
    LoadedVehicle result;
    if (!state.whyNoIndex.empty()) {
        result.whyNot = state.whyNoIndex;
        return result;
    }
    const VehicleDefinition* definition = state.definitions.vehicle(vehicleName);
    if (definition == nullptr) {
        result.whyNot = kNoDefinition;
        return result;
    }
    const std::optional<std::string> modelBytes = state.archived(definition->model + ".dff");
    if (!modelBytes) {
        result.whyNot = kNoModel;
        return result;
    }
    const ClumpResult read = readClump(*modelBytes, state.game);
    if (!read.clump) {
        result.whyNot = read.error == ClumpError::OtherVersion ? kOtherVersion : kBadModel;
        return result;
    }

    // The vehicle's own textures first, then the shared ones behind them: the
    // level files' in the first two games; in San Andreas the dictionary's
    // parents, vehicle.txd unless a txdp line hangs it elsewhere.
    std::vector<Dictionary> dictionaries;
    if (std::optional<std::string> own = state.archived(definition->textures + ".txd")) {
        dictionaries.push_back(dictionaryOf(std::move(*own), state.game));
    }
    BudgetedReads sharedReads(state.gameFolder, kMaxSharedBytes);
    const bool sanAndreas = state.game == Game::SanAndreas;
    std::optional<std::size_t> vehicleTextures;  // San Andreas' vehicle.txd among them
    if (sanAndreas) {
        state.readTextureParents(definition->textures, sharedReads, dictionaries, vehicleTextures);
    } else {
        for (const std::string& file : state.shared.textureFiles) {
            if (std::optional<std::string> bytes = sharedReads.read(file, kMaxModelBytes)) {
                dictionaries.push_back(dictionaryOf(std::move(*bytes), state.game));
            }
        }
    }
    std::map<std::string, int> found;
    // A budget for the decoded textures, far above what any car of the games
    // needs, so that a dictionary made to claim much cannot take the memory.
    std::size_t pixelsLeft = kMaxTexturePixels;
    // The texture of that name in one dictionary, decoded into the vehicle
    // once however often it is asked for; -1 when it does not decode, nothing
    // when the dictionary has none of the name.
    std::map<std::pair<const Dictionary*, std::string>, int> taken;
    const auto take = [&](const Dictionary& dictionary, const std::string& key,
                          Vehicle& vehicle) -> std::optional<int> {
        const auto at = dictionary.byName.find(key);
        if (at == dictionary.byName.end()) {
            return std::nullopt;
        }
        const auto [earlier, first] = taken.emplace(std::make_pair(&dictionary, key), -1);
        if (!first) {
            return earlier->second;
        }
        const NativeTexture& texture = dictionary.textures[at->second];
        const std::size_t claimed =
            static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
        // Its header's sides are what decoding it would make.
        std::optional<Texture> decoded;
        if (claimed <= pixelsLeft) {
            decoded = decodeTexture(texture);
        }
        if (!decoded) {
            return -1;
        }
        pixelsLeft -= decoded->pixels.size();
        vehicle.textures.push_back(std::move(*decoded));
        earlier->second = static_cast<int>(vehicle.textures.size()) - 1;
        return earlier->second;
    };
    const TextureFinder findTexture = [&](std::string_view name, Vehicle& vehicle) {
        const std::string key = lowerCase(name);
        if (const auto known = found.find(key); known != found.end()) {
            return known->second;
        }
        int index = -1;
        for (const Dictionary& dictionary : dictionaries) {
            // The first dictionary that has the name decides, as in the game.
            if (const std::optional<int> taken = take(dictionary, key, vehicle)) {
                index = *taken;
                break;
            }
        }
        found.emplace(key, index);
        return index;
    };

    VehicleRules rules;
    rules.game = state.game;
    rules.componentRules = definition->componentRules;
    rules.handling = readHandling(state.handling, definition->handling, state.game);
    if (sanAndreas && vehicleTextures) {
        rules.findSharedVehicleTexture = [&](std::string_view name, Vehicle& vehicle) {
            return take(dictionaries[*vehicleTextures], lowerCase(name), vehicle).value_or(-1);
        };
    }
    std::optional<int> reflection;
    if (state.game == Game::Gta3) {
        if (!state.particlesRead) {
            state.particlesRead = true;
            if (std::optional<std::string> bytes =
                    sharedReads.read("models\\particle.txd", kMaxModelBytes)) {
                state.particles = dictionaryOf(std::move(*bytes), state.game);
            }
        }
        // Asked for by every material that shines: decoded once.
        rules.findSharedReflection = [&](std::string_view name, Vehicle& vehicle) {
            if (!reflection) {
                reflection = state.particles
                                 ? take(*state.particles, lowerCase(name), vehicle).value_or(-1)
                                 : -1;
            }
            return *reflection;
        };
    }

    std::optional<Clump> wheelClump;
    Wheel wheel;
    // San Andreas' wheel is the model's own; its sizes set where it stands.
    if (definition->kind == "car" && definition->wheelId >= 0 && !sanAndreas) {
        wheel.geometry = state.wheelOf(*definition, sharedReads, wheelClump);
        wheel.scale = definition->wheelScale;
    } else if (sanAndreas) {
        wheel.scale = definition->wheelScale;
        wheel.rearScale = definition->wheelScaleRear;
    }
    std::optional<Vehicle> vehicle =
        assembleVehicle(*read.clump, definition->kind, wheel, findTexture, {}, rules);
    if (!vehicle) {
        result.whyNot = kTooBig;
        return result;
    }
    // A picture of nothing would say nothing: every part hidden, damaged or
    // low-detail, or every triangle with a corner out of all reach.
    if (!anythingDrawable(*vehicle)) {
        result.whyNot = kNothingShown;
        return result;
    }
    vehicle->name = definition->model;
    result.vehicle = std::move(vehicle);
    return result;
}

}  // namespace model
