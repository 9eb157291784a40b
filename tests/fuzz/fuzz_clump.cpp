// A DFF's bytes: read or refused, never out of bounds, and what is read holds
// together: every index within what it indexes.
#include "clump.h"
#include "fuzz_support.h"
#include "vehicle_parts.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const model::ClumpResult read = model::readClump(bytes);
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
    const std::optional<model::Vehicle> vehicle = model::assembleVehicle(
        clump, "car", wheel, [](std::string_view, model::Vehicle&) { return -1; });
    if (!vehicle) {
        return 0;  // more than a picture may cost
    }
    for (const model::Mesh& mesh : vehicle->meshes) {
        for (const model::Vertex& v : mesh.vertices) {
            fuzz::check(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
                        std::isfinite(v.nx));
        }
        for (const model::Triangle& t : mesh.triangles) {
            fuzz::check(t.a < mesh.vertices.size() && t.material < mesh.materials.size());
        }
    }
    return 0;
}
