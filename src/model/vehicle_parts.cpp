#include "vehicle_parts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "byte_reader.h"

namespace model {

namespace {

struct Transform {
    // Columns: where x, y and z go; then the offset.
    std::array<float, 12> m{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

    static Transform of(const Placement& p) {
        Transform t;
        t.m = {p.right[0], p.right[1], p.right[2], p.up[0],  p.up[1],  p.up[2],
               p.at[0],    p.at[1],    p.at[2],    p.pos[0], p.pos[1], p.pos[2]};
        return t;
    }
    std::array<float, 3> direction(float x, float y, float z) const {
        return {x * m[0] + y * m[3] + z * m[6], x * m[1] + y * m[4] + z * m[7],
                x * m[2] + y * m[5] + z * m[8]};
    }
    std::array<float, 3> point(float x, float y, float z) const {
        std::array<float, 3> p = direction(x, y, z);
        return {p[0] + m[9], p[1] + m[10], p[2] + m[11]};
    }
    // This after `inner`.
    Transform after(const Transform& inner) const {
        Transform t;
        for (int column = 0; column < 3; ++column) {
            const std::array<float, 3> d =
                direction(inner.m[3 * column], inner.m[3 * column + 1], inner.m[3 * column + 2]);
            t.m[3 * column] = d[0];
            t.m[3 * column + 1] = d[1];
            t.m[3 * column + 2] = d[2];
        }
        const std::array<float, 3> o = point(inner.m[9], inner.m[10], inner.m[11]);
        t.m[9] = o[0];
        t.m[10] = o[1];
        t.m[11] = o[2];
        return t;
    }
};

bool contains(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

bool startsWithAnyCase(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && sameNameAnyCase(name.substr(0, prefix.size()), prefix);
}

// The dummies whose parts the game gathers onto the dummy itself, dropping
// the places of the frames below it.
bool gathersItsParts(std::string_view kind, std::string_view frame) {
    static constexpr std::array<std::string_view, 13> kCar = {
        "bump_front_dummy", "bonnet_dummy",    "wing_rf_dummy",   "wing_rr_dummy", "door_rf_dummy",
        "door_rr_dummy",    "wing_lf_dummy",   "wing_lr_dummy",   "door_lf_dummy", "door_lr_dummy",
        "boot_dummy",       "bump_rear_dummy", "windscreen_dummy"};
    static constexpr std::array<std::string_view, 3> kBoat = {"boat_moving_hi", "boat_rudder_hi",
                                                              "windscreen"};
    static constexpr std::array<std::string_view, 2> kTrain = {"door_lhs_dummy", "door_rhs_dummy"};
    auto among = [&](const auto& names) {
        for (std::string_view name : names) {
            if (sameNameAnyCase(name, frame)) {
                return true;
            }
        }
        return false;
    };
    if (kind == "car") {
        return among(kCar);
    }
    if (kind == "boat") {
        return among(kBoat);
    }
    if (kind == "train") {
        return among(kTrain);
    }
    if (kind == "heli") {
        return sameNameAnyCase(frame, "chassis_dummy");
    }
    return false;
}

// Whether the game draws the part of that frame on an undamaged car seen up
// close: not the damaged one, not the low-detail ones, not the extras it may
// or may not add at random. A helicopter draws every part it has; a train keeps
// its "_lo" parts, which other vehicles drop.
bool drawnUpClose(std::string_view kind, std::string_view frame) {
    if (kind == "heli") {
        return true;
    }
    if (contains(frame, "_dam") || startsWithAnyCase(frame, "extra")) {
        return false;
    }
    if (contains(frame, "_hi")) {
        return true;
    }
    return (kind == "train" || !contains(frame, "_lo")) && !contains(frame, "_vlo");
}

void addMesh(const ClumpGeometry& geometry, const Transform& place, std::string part,
             const TextureFinder& findTexture, Vehicle& vehicle) {
    Mesh mesh;
    mesh.part = std::move(part);
    mesh.vertices.reserve(geometry.vertices.size());
    for (const Vertex& v : geometry.vertices) {
        Vertex out = v;
        const std::array<float, 3> p = place.point(v.x, v.y, v.z);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            // Placed out of all reach: nothing of it can be drawn.
            return;
        }
        out.x = p[0];
        out.y = p[1];
        out.z = p[2];
        std::array<float, 3> n = place.direction(v.nx, v.ny, v.nz);
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 1e-12F && std::isfinite(length)) {
            out.nx = n[0] / length;
            out.ny = n[1] / length;
            out.nz = n[2] / length;
        } else {
            out.nx = out.ny = 0;
            out.nz = 1;
        }
        mesh.vertices.push_back(out);
    }
    mesh.triangles = geometry.triangles;
    for (const ClumpMaterial& source : geometry.materials) {
        Material material;
        material.colour = source.colour;
        material.ambient = source.ambient;
        material.diffuse = source.diffuse;
        const Argb rgb = source.colour & 0xFFFFFF;
        if (rgb == kPrimaryMarker || rgb == kSecondaryMarker) {
            // The game turns a marked material white, alpha too, and tints it
            // with the vehicle's colour as it draws it.
            material.paint = rgb == kPrimaryMarker ? Paint::Primary : Paint::Secondary;
            material.colour = 0xFFFFFFFF;
        }
        if (!source.texture.empty()) {
            material.texture = findTexture(source.texture, vehicle);
        }
        mesh.materials.push_back(material);
    }
    vehicle.meshes.push_back(std::move(mesh));
}

}  // namespace

const ClumpGeometry* findWheel(const Clump& clump, std::string_view wheelName) {
    for (const ClumpAtomic& atomic : clump.atomics) {
        const std::string& frame = clump.frames[static_cast<std::size_t>(atomic.frame)].name;
        // The level of detail follows the last "_l" of the name, as the game splits it.
        std::size_t cut = std::string::npos;
        for (std::size_t i = 0; i + 1 < frame.size(); ++i) {
            if (frame[i] == '_' && (frame[i + 1] == 'l' || frame[i + 1] == 'L')) {
                cut = i;
            }
        }
        const std::string_view base = cut == std::string::npos
                                          ? std::string_view(frame)
                                          : std::string_view(frame).substr(0, cut);
        int level = 0;
        if (cut != std::string::npos) {
            // As atoi reads it: the digits there, none for none.
            std::from_chars(frame.data() + cut + 2, frame.data() + frame.size(), level);
        }
        if (level == 0 && sameNameAnyCase(base, wheelName)) {
            return &clump.geometries[static_cast<std::size_t>(atomic.geometry)];
        }
    }
    return nullptr;
}

std::optional<Vehicle> assembleVehicle(const Clump& clump, std::string_view kind,
                                       const Wheel& wheel, const TextureFinder& findTexture,
                                       const PictureBudget& budget) {
    const std::size_t count = clump.frames.size();
    // Each frame's place in the vehicle, and the outermost gathering dummy at
    // or above it, in one pass: a parent comes before its children. A parent
    // that does not (never from the reader) is taken for none.
    std::vector<Transform> world(count);
    std::vector<int> gatheredAt(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        const ClumpFrame& frame = clump.frames[i];
        const Transform local = Transform::of(frame.placement);
        const bool hasParent = frame.parent >= 0 && static_cast<std::size_t>(frame.parent) < i;
        const auto parent = static_cast<std::size_t>(hasParent ? frame.parent : 0);
        world[i] = hasParent ? world[parent].after(local) : local;
        if (hasParent && gatheredAt[parent] >= 0) {
            gatheredAt[i] = gatheredAt[parent];
        } else if (gathersItsParts(kind, frame.name)) {
            gatheredAt[i] = static_cast<int>(i);
        }
    }

    Vehicle vehicle;
    std::size_t vertices = 0;
    std::size_t triangles = 0;
    std::size_t materials = 0;
    // Whether one more part of that geometry stays within the budget, counted
    // before anything of it is made.
    const auto affords = [&](const ClumpGeometry& geometry) {
        vertices += geometry.vertices.size();
        triangles += geometry.triangles.size();
        materials += geometry.materials.size();
        return vertices <= budget.vertices && triangles <= budget.triangles &&
               materials <= budget.materials;
    };
    // A geometry that two atomics put in the same place is drawn once: the
    // second would add nothing to the picture but its cost.
    std::set<std::pair<int, std::size_t>> placed;
    for (const ClumpAtomic& atomic : clump.atomics) {
        const auto frame = static_cast<std::size_t>(atomic.frame);
        const std::string& name = clump.frames[frame].name;
        if (!drawnUpClose(kind, name)) {
            continue;
        }
        const std::size_t placedBy =
            gatheredAt[frame] >= 0 ? static_cast<std::size_t>(gatheredAt[frame]) : frame;
        if (!placed.emplace(atomic.geometry, placedBy).second) {
            continue;
        }
        const ClumpGeometry& geometry = clump.geometries[static_cast<std::size_t>(atomic.geometry)];
        if (!affords(geometry)) {
            return std::nullopt;
        }
        addMesh(geometry, world[placedBy], name, findTexture, vehicle);
    }

    if (kind == "car" && wheel.geometry != nullptr) {
        static constexpr std::array<std::string_view, 3> kRight = {
            "wheel_rf_dummy", "wheel_rm_dummy", "wheel_rb_dummy"};
        static constexpr std::array<std::string_view, 3> kLeft = {
            "wheel_lf_dummy", "wheel_lm_dummy", "wheel_lb_dummy"};
        for (std::size_t i = 0; i < count; ++i) {
            const ClumpFrame& frame = clump.frames[i];
            bool left = false;
            bool isWheel = false;
            for (std::string_view n : kLeft) {
                if (sameNameAnyCase(n, frame.name)) {
                    left = isWheel = true;
                }
            }
            for (std::string_view n : kRight) {
                if (sameNameAnyCase(n, frame.name)) {
                    isWheel = true;
                }
            }
            if (!isWheel) {
                continue;
            }
            // The game keeps only the dummy's position and turns the wheel on
            // the left round by half a turn, so that its outer face looks out.
            const float s = wheel.scale;
            const float turn = left ? -s : s;
            Transform local;
            local.m = {turn,
                       0,
                       0,
                       0,
                       turn,
                       0,
                       0,
                       0,
                       s,
                       frame.placement.pos[0],
                       frame.placement.pos[1],
                       frame.placement.pos[2]};
            const Transform parent = frame.parent >= 0 && static_cast<std::size_t>(frame.parent) < i
                                         ? world[static_cast<std::size_t>(frame.parent)]
                                         : Transform{};
            if (!affords(*wheel.geometry)) {
                return std::nullopt;
            }
            addMesh(*wheel.geometry, parent.after(local), frame.name, findTexture, vehicle);
        }
    }
    if (coverageOf(vehicle) > budget.coverage) {
        return std::nullopt;
    }
    return vehicle;
}

double coverageOf(const Vehicle& vehicle) {
    std::array<float, 3> low{};
    std::array<float, 3> high{};
    bool any = false;
    for (const Mesh& mesh : vehicle.meshes) {
        for (const Vertex& v : mesh.vertices) {
            const std::array<float, 3> p{v.x, v.y, v.z};
            for (std::size_t k = 0; k < 3; ++k) {
                low[k] = any ? std::min(low[k], p[k]) : p[k];
                high[k] = any ? std::max(high[k], p[k]) : p[k];
            }
            any = true;
        }
    }
    double diagonal = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const double side = static_cast<double>(high[k]) - low[k];
        diagonal += side * side;
    }
    // A vehicle of one point covers nothing.
    const double halfDiagonalSquared = diagonal / 4;
    if (!(halfDiagonalSquared > 0) || !std::isfinite(halfDiagonalSquared)) {
        return 0;
    }
    double sum = 0;
    for (const Mesh& mesh : vehicle.meshes) {
        const std::size_t size = mesh.vertices.size();
        for (const Triangle& t : mesh.triangles) {
            if (t.a >= size || t.b >= size || t.c >= size) {
                continue;  // drawn as nothing
            }
            const Vertex& a = mesh.vertices[t.a];
            const Vertex& b = mesh.vertices[t.b];
            const Vertex& c = mesh.vertices[t.c];
            const auto side = [](float p, float q, float r) {
                return static_cast<double>(std::max({p, q, r})) - std::min({p, q, r});
            };
            const double extent =
                std::max({side(a.x, b.x, c.x), side(a.y, b.y, c.y), side(a.z, b.z, c.z)});
            sum += extent * extent / halfDiagonalSquared;
        }
    }
    return sum;
}

}  // namespace model
