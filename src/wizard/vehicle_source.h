#pragma once

#include "program_folder.h"
#include "vehicle.h"
#include "vehicle_loader.h"
#include "vehicle_picture.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wizard {

// Where the paint shop's picture comes from: a vehicle of the game folder, and
// the drawing of it. The program's reads the game's own files and draws in
// software; a test hands in vehicles of its own.
class VehicleSource {
  public:
    virtual ~VehicleSource() = default;

    // The vehicle as the vehicle list names it, or why there is none, in a
    // text for the player.
    virtual model::LoadedVehicle load(const std::string& gameFolder, std::string_view vehicle) = 0;
    // The same from a folder of `game`, read by that game's rules whatever its
    // files suggest; a source that knows one way only reads it so.
    virtual model::LoadedVehicle load(const std::string& gameFolder, std::string_view vehicle,
                                      files::Game game) {
        static_cast<void>(game);
        return load(gameFolder, vehicle);
    }
    // Draws `vehicle` into `into`, whose width and height are set.
    virtual void draw(const model::Vehicle& vehicle, render::Rgb primary, render::Rgb secondary,
                      const render::View& view, render::Image& into) = 0;
    // The same in four colours, San Andreas' 3 and 4 among them; a source that
    // paints two paints the first two.
    virtual void draw(const model::Vehicle& vehicle, const render::Paintwork& paint,
                      const render::View& view, render::Image& into) {
        draw(vehicle, paint.primary, paint.secondary, view, into);
    }
};

// The game's own files: one loader a game folder, made at the folder's first
// vehicle, so that the archive's index is read once; one renderer, whose
// buffers serve every frame of a turn.
class GameVehicles final : public VehicleSource {
  public:
    model::LoadedVehicle load(const std::string& gameFolder, std::string_view vehicle) override;
    model::LoadedVehicle load(const std::string& gameFolder, std::string_view vehicle,
                              files::Game game) override;
    void draw(const model::Vehicle& vehicle, render::Rgb primary, render::Rgb secondary,
              const render::View& view, render::Image& into) override;
    void draw(const model::Vehicle& vehicle, const render::Paintwork& paint,
              const render::View& view, render::Image& into) override;

  private:
    std::optional<model::VehicleLoader> m_loader;
    std::optional<files::Game> m_loaderGame;  // the game it was told, if any
    render::Renderer m_renderer;
};

std::shared_ptr<VehicleSource> gameVehicles();

}  // namespace wizard
