#pragma once

#include "vehicle_source.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The paint shop's vehicles in place of a game's files: the names it is given
// load as plain vehicles, any other says `whyNot`. It draws so that a test can
// read back what was asked: the top half of the image in the main colour, the
// bottom half in the second; the last view drawn is kept.
class FakeVehicles final : public wizard::VehicleSource {
  public:
    explicit FakeVehicles(std::set<std::string, std::less<>> names = {"infernus", "landstal"});

    model::LoadedVehicle load(const std::string& gameFolder, std::string_view vehicle) override;
    model::LoadedVehicle load(const std::string& gameFolder, std::string_view vehicle,
                              files::Game game) override;
    void draw(const model::Vehicle& vehicle, render::Rgb primary, render::Rgb secondary,
              const render::View& view, render::Image& into) override;
    void draw(const model::Vehicle& vehicle, const render::Paintwork& paint,
              const render::View& view, render::Image& into) override;

    std::string whyNot = "Не вышло прочитать модель этого транспорта";
    // Called as each load begins, on the thread that loads: a test holds a
    // load there to see what the window shows meanwhile.
    std::function<void()> whileLoading;
    // Each load as "folder|vehicle", in order.
    std::vector<std::string> loads;
    // What the last drawing showed.
    std::optional<render::View> lastView;
    std::string lastDrawn;  // the vehicle's name
    // The game the last load was told, and the four colours of the last
    // drawing in four; nothing for one in two colours.
    std::optional<files::Game> lastGame;
    std::optional<render::Paintwork> lastPaint;

  private:
    std::set<std::string, std::less<>> m_names;
};

// The pixel of `image` at `x`, `y` as 0xAARRGGBB.
std::uint32_t pixelAt(const render::Image& image, int x, int y);
// 0xFFRRGGBB of a colour.
std::uint32_t opaque(render::Rgb colour);

}  // namespace test
