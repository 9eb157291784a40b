#pragma once

#include "program_folder.h"
#include "vehicle_list.h"

#include <functional>
#include <string>

namespace wizard {

// Where a game's vehicles to repaint came from.
enum class VehicleListSource {
    GameDefinitions,  // San Andreas' own item definitions in its folder
    ProgramList,      // the game's list beside the program
};

struct GameVehicleList {
    files::VehicleListResult result = files::VehicleListResult::Missing;
    VehicleListSource source = VehicleListSource::ProgramList;
};

// Hands the game's vehicles to `take` one at a time, in the game's order. San
// Andreas' come from its own definitions in `gameFolder`, so that the
// vehicles mods add are among them; its list beside the program stands in
// when those cannot be read. The first two games' come from their lists, as
// they always have.
GameVehicleList readGameVehicleList(files::Game game, const std::string& gameFolder,
                                    const std::string& listFolder,
                                    const std::function<void(const std::string&)>& take);

}  // namespace wizard
