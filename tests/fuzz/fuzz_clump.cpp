// A DFF's bytes: read or refused, never out of bounds, and what is read holds
// together: every index within what it indexes. What the readers let through
// is then framed and drawn, at two turns, as the paint shop draws it.
#include "clump.h"
#include "fuzz_support.h"
#include "vehicle_parts.h"
#include "vehicle_picture.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Read as the first two games read it, and where they refuse its version,
    // as San Andreas does.
    model::ClumpResult read = model::readClump(bytes);
    const bool sanAndreas = read.error == model::ClumpError::OtherVersion;
    if (sanAndreas) {
        read = model::readClump(bytes, model::Game::SanAndreas);
    }
    fuzz::check(read.clump.has_value() == (read.error == model::ClumpError::None));
    if (!read.clump) {
        return 0;
    }
    const model::Clump& clump = *read.clump;
    for (const model::ClumpFrame& frame : clump.frames) {
        // Every parent before its child.
        fuzz::check(frame.parent >= -1 &&
                    frame.parent < static_cast<int>(&frame - clump.frames.data()));
    }
    for (const model::ClumpGeometry& geometry : clump.geometries) {
        for (const model::Triangle& t : geometry.triangles) {
            fuzz::check(t.a < geometry.vertices.size() && t.b < geometry.vertices.size() &&
                        t.c < geometry.vertices.size() && t.material < geometry.materials.size());
        }
    }
    // Its parts put together as a car's, its first geometry as its wheel.
    model::Wheel wheel;
    wheel.geometry = clump.geometries.empty() ? nullptr : &clump.geometries[0];
    model::VehicleRules rules;
    rules.game = sanAndreas      ? model::Game::SanAndreas
                 : size % 2 == 0 ? model::Game::ViceCity
                                 : model::Game::Gta3;
    rules.componentRules = size > 4 ? static_cast<std::uint32_t>(data[size - 4]) << 12 : 0;
    model::Handling handling;
    // San Andreas' wheel widths at both ends, its rear wheels larger or
    // smaller by the input.
    handling.flags = sanAndreas && size > 2 ? static_cast<std::uint32_t>(data[size - 2]) << 8
                                            : model::kNarrowFrontWheels;
    if (sanAndreas && size > 3) {
        wheel.rearScale = static_cast<float>(data[size - 3]) / 64.0F;
    }
    rules.handling = handling;
    // Every environment map found, as a texture of one texel.
    const auto findTexture = [](std::string_view, model::Vehicle& v) {
        if (v.textures.empty()) {
            v.textures.push_back({"found", 1, 1, {0xFFC0C0C0}});
        }
        return 0;
    };
    // San Andreas' lamps: every texture found is the shared one.
    rules.findSharedVehicleTexture = findTexture;
    std::optional<model::Vehicle> vehicle =
        model::assembleVehicle(clump, "car", wheel, findTexture, {}, rules);
    if (!vehicle) {
        return 0;  // more than a picture may cost
    }
    for (const model::Mesh& mesh : vehicle->meshes) {
        for (const model::Vertex& v : mesh.vertices) {
            // A place may be out of all reach (left out of the picture); a
            // normal never is.
            fuzz::check(std::isfinite(v.nx) && std::isfinite(v.ny) && std::isfinite(v.nz));
        }
        for (const model::Triangle& t : mesh.triangles) {
            fuzz::check(t.a < mesh.vertices.size() && t.material < mesh.materials.size());
        }
    }
    render::Renderer renderer;
    render::Image image;
    image.width = 48;
    image.height = 40;
    for (const float turn : {0.0F, 137.0F}) {
        const bool drew = renderer.draw(
            *vehicle, render::Paintwork{{200, 0, 0}, {0, 0, 200}, {0, 200, 0}, {9, 9, 9}},
            {turn, {}}, image);
        fuzz::check(image.pixels.size() == 48U * 40U);
        // Something drawn only where something could be.
        fuzz::check(!drew || model::anythingDrawable(*vehicle));
    }
    return 0;
}
