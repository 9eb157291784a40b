#pragma once

// The games' item definitions, read as the games read them: data\default.dat
// and the game's own level file list the .ide files (and the shared texture
// dictionaries and model files); the cars section of an .ide file names each
// vehicle's model, texture dictionary, kind and wheels.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game.h"

namespace model {

// What a level file (data\default.dat, data\gta3.dat...) lists, as paths
// relative to the game folder, in its order.
struct LevelFiles {
    std::vector<std::string> itemFiles;     // IDE
    std::vector<std::string> textureFiles;  // TEXDICTION: the shared textures
    std::vector<std::string> modelFiles;    // MODELFILE: the shared models, the wheels among them
    std::vector<std::string> archiveFiles;  // IMG: San Andreas' further archives
};
LevelFiles readLevelFile(std::string_view bytes);

// San Andreas' dictionary of the textures all its vehicles share: its name
// among the dictionaries, read from models\generic\vehicle.txd.
inline constexpr std::string_view kSharedVehicleTextures = "vehicle";

struct VehicleDefinition {
    int id = 0;
    std::string model;
    std::string textures;
    std::string kind;      // car, boat, train, heli, plane, bike; San Andreas' mtruck, quad, bmx...
    std::string handling;  // its line's name in data\handling.cfg
    // Which of its extras the game may add (cars and bikes): two rules of 16
    // bits, each the rule's number over three 4-bit component indices.
    std::uint32_t componentRules = 0;
    int wheelId = -1;
    float wheelScale = 1.0F;      // San Andreas': the front wheels'
    float wheelScaleRear = 1.0F;  // San Andreas' own; the other games' is wheelScale
};

struct ObjectDefinition {
    int id = 0;
    std::string model;
    std::string textures;
};

class ItemDefinitions {
  public:
    // Adds the definitions of one .ide file; a later line for an ID replaces
    // the earlier one, as the game's table of models does. IDs are 0 to
    // 65535, as the game keeps them; other lines define nothing. Told no
    // game, a car's line is read as GTA III's or Vice City's, whichever its
    // words fit; San Andreas' lines have columns of their own.
    void read(std::string_view bytes);
    void read(std::string_view bytes, Game game);

    // The vehicle of that model name, found without case; the lowest ID when
    // several share it, as the game's search by name finds it.
    const VehicleDefinition* vehicle(std::string_view model) const;
    const ObjectDefinition* object(int id) const;

    // San Andreas' parent of a texture dictionary (lower case, without
    // ".txd"): the shared kSharedVehicleTextures for a vehicle's, as its cars
    // line sets it, or what a later txdp line gives; nothing for none.
    const std::string* textureParent(std::string_view dictionary) const;

    // Forgets the objects no vehicle rolls on: only wheels are asked for.
    void keepOnlyWheels();

  private:
    void readAs(std::string_view bytes, std::optional<Game> game);
    static void readSanAndreasCar(const std::vector<std::string_view>& words,
                                  VehicleDefinition& vehicle);

    std::map<int, VehicleDefinition> m_vehicles;
    std::map<int, ObjectDefinition> m_objects;
    std::map<std::string, std::string> m_textureParents;
};

// Numbers as the game's sscanf reads a word's start (%d, %x; %f in the C
// locale, whatever ours); nothing when the word starts with none.
std::optional<int> gameInteger(std::string_view word, int base = 10);
std::optional<float> gameNumber(std::string_view word);

// The game's line reading: lines of at most 255 bytes that end at LF, every
// control character and comma read as a space, leading blanks dropped. San
// Andreas reads its lines into twice the room: kSanAndreasLineLimit.
inline constexpr std::size_t kSanAndreasLineLimit = 511;
template <typename Visit>
void forEachGameLine(std::string_view bytes, Visit visit, std::size_t limit = 255) {
    std::size_t pos = 0;
    std::string line;
    while (pos < bytes.size()) {
        line.clear();
        while (pos < bytes.size() && line.size() < limit) {
            const char c = bytes[pos++];
            line += c;
            if (c == '\n') {
                break;
            }
        }
        for (char& c : line) {
            if (static_cast<unsigned char>(c) < ' ' || c == ',') {
                c = ' ';
            }
        }
        const std::size_t start = line.find_first_not_of(' ');
        visit(std::string_view(line).substr(start == std::string::npos ? line.size() : start));
    }
}

}  // namespace model
