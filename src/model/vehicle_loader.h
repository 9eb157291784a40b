#pragma once

// A vehicle of the player's own game, read from the game's files as the game
// reads them: the archive models\gta3.img with its index, the item definitions
// that name the vehicle's model and texture dictionary, the model and its
// textures. The archive's index is read once per game folder; only the
// vehicle asked for is held. San Andreas, told by name, is read its own way:
// the index inside its archives (version 2: gta3.img, gta_int.img and those
// its level files name), its vehicles.ide, its 3.6 models and Direct3D 9
// textures, models\generic\vehicle.txd behind every vehicle's own textures
// (or the parents txdp lines give), its four colours' markers and lamps, its
// wheel from the model.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game.h"
#include "vehicle.h"

namespace model {

// Why there is no picture of a vehicle of which nothing would be drawn.
inline constexpr const char* kNothingShown = "В модели этой машины не видно ни одной детали";

// The vehicle, or why there is none in a text for the player.
struct LoadedVehicle {
    std::optional<Vehicle> vehicle;
    std::string whyNot;  // empty when there is a vehicle
};

class VehicleLoader {
  public:
    // `gameFolder` is joined with backslashes, as every path of the program.
    explicit VehicleLoader(std::string gameFolder);
    // The folder of that game, whatever its files would suggest.
    VehicleLoader(std::string gameFolder, Game game);
    ~VehicleLoader();
    VehicleLoader(VehicleLoader&&) noexcept;
    VehicleLoader& operator=(VehicleLoader&&) noexcept;
    VehicleLoader(const VehicleLoader&) = delete;
    VehicleLoader& operator=(const VehicleLoader&) = delete;

    const std::string& gameFolder() const;

    // `vehicleName` is the model's name as the colour file and the item
    // definitions give it ("banshee"), found without case.
    LoadedVehicle load(std::string_view vehicleName);

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace model
