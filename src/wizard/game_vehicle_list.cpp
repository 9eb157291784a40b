/*
 * Picks where a game's vehicle names come from and returns that source beside the read's result.
 */
#include "game_vehicle_list.h"

#include "vehicle_models.h"

namespace wizard {

GameVehicleList readGameVehicleList(files::Game game, const std::string& gameFolder,
                                    const std::string& listFolder,
                                    const std::function<void(const std::string&)>& take) {
    if (game == files::Game::SanAndreas) {
        // The choice falls before the first name reaches `take`, so the fallback below cannot hand
        // a vehicle over twice.
        if (const auto names = model::sanAndreasVehicleModels(gameFolder)) {
            for (const std::string& name : *names) {
                take(name);
            }
            return {files::VehicleListResult::AllRead, VehicleListSource::GameDefinitions};
        }
    }
    return {files::readVehicleList(listFolder, game, take), VehicleListSource::ProgramList};
}

}  // namespace wizard
