#include "vehicle_source.h"

namespace wizard {

model::LoadedVehicle GameVehicles::load(const std::string& gameFolder, std::string_view vehicle) {
    if (!m_loader || m_loader->gameFolder() != gameFolder || m_loaderGame) {
        m_loader.emplace(gameFolder);
        m_loaderGame.reset();
    }
    return m_loader->load(vehicle);
}

model::LoadedVehicle GameVehicles::load(const std::string& gameFolder, std::string_view vehicle,
                                        files::Game game) {
    if (!m_loader || m_loader->gameFolder() != gameFolder || m_loaderGame != game) {
        const model::Game told = game == files::Game::SanAndreas ? model::Game::SanAndreas
                                 : game == files::Game::Gta3     ? model::Game::Gta3
                                                                 : model::Game::ViceCity;
        m_loader.emplace(gameFolder, told);
        m_loaderGame = game;
    }
    return m_loader->load(vehicle);
}

void GameVehicles::draw(const model::Vehicle& vehicle, render::Rgb primary, render::Rgb secondary,
                        const render::View& view, render::Image& into) {
    m_renderer.draw(vehicle, primary, secondary, view, into);
}

void GameVehicles::draw(const model::Vehicle& vehicle, const render::Paintwork& paint,
                        const render::View& view, render::Image& into) {
    m_renderer.draw(vehicle, paint, view, into);
}

std::shared_ptr<VehicleSource> gameVehicles() {
    return std::make_shared<GameVehicles>();
}

}  // namespace wizard
