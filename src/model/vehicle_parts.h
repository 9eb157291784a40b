#pragma once

// A vehicle's clump made into what the game shows of it undamaged: the parts it
// draws up close, each placed by its frames into the vehicle's space, the
// wheels put at their dummies, the materials that carry the marker colours
// marked for the vehicle's two colours.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "clump.h"
#include "handling.h"
#include "vehicle.h"

namespace model {

// The marker colours of the materials the game paints in colour 1 and colour 2.
inline constexpr Argb kPrimaryMarker = 0x3CFF00;
inline constexpr Argb kSecondaryMarker = 0xFF00AF;
// San Andreas' for colour 3 and colour 4.
inline constexpr Argb kTertiaryMarker = 0x00FFFF;
inline constexpr Argb kQuaternaryMarker = 0xFF00FF;

// San Andreas' lamps: the materials textured with the shared lights texture of
// models\generic\vehicle.txd, whose colour says which lamp it is (left front,
// right front, left rear, right rear); a lamp switched on wears the shared lit
// texture in its place.
inline constexpr std::string_view kSanAndreasLights = "vehiclelights128";
inline constexpr std::string_view kSanAndreasLightsOn = "vehiclelightson128";
inline constexpr std::array<Argb, 4> kSanAndreasLampMarkers = {0xFFAF00, 0x00FFC8, 0xB9FF00,
                                                               0xFF3C00};

struct Wheel {
    const ClumpGeometry* geometry = nullptr;  // nothing: the vehicle has no wheels of its own
    float scale = 1.0F;
    // San Andreas' rear wheels' size, `scale` its front ones': its wheel is
    // the model's own, but a rear wheel of another size stands at a height of
    // its own.
    float rearScale = 1.0F;
};

// The index in Vehicle::textures of the texture of that name, adding it there
// when it is first asked for; -1 when it is found nowhere.
using TextureFinder = std::function<int(std::string_view name, Vehicle& vehicle)>;

// What one vehicle's picture may cost at most. The cars of both games have a
// few thousand triangles of a few dozen materials, each small beside the car;
// these are far above that, and low enough that no vehicle within them takes
// more than a second or so and a few hundred MB to draw.
struct PictureBudget {
    std::size_t vertices = std::size_t{1} << 18;
    std::size_t triangles = std::size_t{1} << 18;
    std::size_t materials = std::size_t{1} << 15;
    // How much of the picture its triangles may cover, over and over: the sum
    // over the triangles of (its extent / the vehicle's half-diagonal)^2, the
    // extent its box's longest side. The samples the renderer visits grow with
    // it; a car's body of small triangles comes to a few dozen.
    double coverage = 1024;
};

// What of the game and the vehicle's definition decides the parts shown
// beyond the clump itself.
struct VehicleRules {
    Game game = Game::ViceCity;
    std::uint32_t componentRules = 0;  // the item definition's
    std::optional<Handling> handling;  // its line of data\handling.cfg, where there is one
    // GTA III's environment map is one shared texture, not the model's; empty:
    // looked for as the model's own textures are.
    TextureFinder findSharedReflection;
    // San Andreas' shared vehicle textures alone (models\generic\vehicle.txd),
    // giving the same index as the model's finder for a texture found there:
    // its lamps are the materials whose lights texture came from there.
    TextureFinder findSharedVehicleTexture;
};

// GTA III's shared environment map, in models\particle.txd.
inline constexpr std::string_view kGta3Reflection = "reflection01";

// The extras (by their index among those the clump has, extra1 to extra6 in
// that order) that the component rules put on a car or bike: of every choice
// the rules leave to chance, the first part it can show.
std::vector<int> chosenComponents(std::uint32_t rules, int count, Game game);

// `kind` is the item definition's: car, boat, train, heli, plane, bike.
// Nothing when the parts drawn would cost more than the budget; each atomic's
// geometry is counted before any of it is copied.
std::optional<Vehicle> assembleVehicle(const Clump& clump, std::string_view kind,
                                       const Wheel& wheel, const TextureFinder& findTexture,
                                       const PictureBudget& budget = {},
                                       const VehicleRules& rules = {});

// The budget's coverage of a vehicle's triangles.
double coverageOf(const Vehicle& vehicle);

// The wheel of a wheel model's clump: its highest-detail atomic ("wheel_sport_l0"
// in a file of several wheels, the first of that name).
const ClumpGeometry* findWheel(const Clump& clump, std::string_view wheelName);

}  // namespace model
