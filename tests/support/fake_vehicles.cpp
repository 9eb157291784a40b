#include "fake_vehicles.h"

namespace test {

FakeVehicles::FakeVehicles(std::set<std::string, std::less<>> names) : m_names(std::move(names)) {}

model::LoadedVehicle FakeVehicles::load(const std::string& gameFolder, std::string_view vehicle) {
    if (whileLoading) {
        whileLoading();
    }
    loads.push_back(gameFolder + "|" + std::string(vehicle));
    model::LoadedVehicle loaded;
    if (m_names.find(vehicle) != m_names.end()) {
        loaded.vehicle = model::Vehicle{};
        loaded.vehicle->name = std::string(vehicle);
    } else {
        loaded.whyNot = whyNot;
    }
    return loaded;
}

model::LoadedVehicle FakeVehicles::load(const std::string& gameFolder, std::string_view vehicle,
                                        files::Game game) {
    lastGame = game;
    return load(gameFolder, vehicle);
}

void FakeVehicles::draw(const model::Vehicle& vehicle, const render::Paintwork& paint,
                        const render::View& view, render::Image& into) {
    draw(vehicle, paint.primary, paint.secondary, view, into);
    lastPaint = paint;
}

void FakeVehicles::draw(const model::Vehicle& vehicle, render::Rgb primary, render::Rgb secondary,
                        const render::View& view, render::Image& into) {
    lastView = view;
    lastPaint.reset();
    lastDrawn = vehicle.name;
    const auto width = static_cast<std::size_t>(into.width);
    const auto height = static_cast<std::size_t>(into.height);
    into.pixels.assign(width * height, opaque(secondary));
    std::fill(into.pixels.begin(),
              into.pixels.begin() + static_cast<std::ptrdiff_t>(width * (height / 2)),
              opaque(primary));
}

std::uint32_t pixelAt(const render::Image& image, int x, int y) {
    return image.pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x));
}

std::uint32_t opaque(render::Rgb colour) {
    return 0xFF000000U | (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) |
           std::uint32_t{colour.b};
}

}  // namespace test
