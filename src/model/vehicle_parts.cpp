#include "vehicle_parts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <set>
#include <string>
#include <vector>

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
bool gathersItsParts(std::string_view kind, std::string_view frame, Game game) {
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
        // Vice City keeps its boats' frames where they hang.
        return game == Game::Gta3 && among(kBoat);
    }
    if (kind == "train") {
        return among(kTrain);
    }
    if (kind == "heli") {
        return sameNameAnyCase(frame, "chassis_dummy");
    }
    return false;
}

// Whether a kind of vehicle takes its extras off the clump, to add those its
// component rules choose: cars and bikes; the others keep theirs on.
bool hasComponents(std::string_view kind) {
    return kind == "car" || kind == "bike";
}

// Whether the game draws the part of that frame on an undamaged car seen up
// close: not the damaged one, not the low-detail ones, not the components,
// which the rules add. A helicopter draws every part it has; a train keeps
// its "_lo" parts, which other vehicles drop.
bool drawnUpClose(std::string_view kind, std::string_view frame) {
    if (kind == "heli") {
        return true;
    }
    if (contains(frame, "_dam") || (hasComponents(kind) && startsWithAnyCase(frame, "extra"))) {
        return false;
    }
    if (startsWithAnyCase(frame, "extra")) {
        return true;
    }
    if (contains(frame, "_hi")) {
        return true;
    }
    return (kind == "train" || !contains(frame, "_lo")) && !contains(frame, "_vlo");
}

void noteMissingReflection(std::string_view name, Vehicle& vehicle) {
    const std::string missing(name);
    if (std::find(vehicle.missingReflections.begin(), vehicle.missingReflections.end(), missing) ==
        vehicle.missingReflections.end()) {
        vehicle.missingReflections.push_back(missing);
    }
}

// San Andreas' car renderer lays the environment map over a material whose
// only effect is the map and whose shininess is not 0, adding the map times
// the shininess times 1.85 times 254, at most 255 (a car in full light). A
// map whose name begins with an "x" is its other kind, a faint sheen blended
// along the sides by the model's second texture coordinates, which is not
// drawn here.
void addSanAndreasReflection(const ClumpMaterial& source, const TextureFinder& findTexture,
                             Material& material, Vehicle& vehicle) {
    constexpr std::uint32_t kMapAlone = 2;
    if (source.effects != kMapAlone || source.environmentTexture.empty() ||
        !(source.carShininess > 0)) {
        return;
    }
    const int found = findTexture(source.environmentTexture, vehicle);
    if (found < 0) {
        noteMissingReflection(source.environmentTexture, vehicle);
        return;
    }
    const std::string& name = vehicle.textures[static_cast<std::size_t>(found)].name;
    if (!name.empty() && name[0] == 'x') {
        return;
    }
    const auto factor = std::min(255U, static_cast<unsigned>(source.carShininess * 1.85F * 254.0F));
    if (factor == 0) {
        return;
    }
    material.reflection = found;
    // The picture adds the map at a grey of 128 times the strength.
    material.reflectionStrength = static_cast<float>(factor) / 128.0F;
    material.reflectionScaleX = source.carReflectionScaleX;
    material.reflectionScaleY = source.carReflectionScaleY;
}

// The environment map the game lays over a material: GTA III's on the
// materials with a specular value, half of it on the PC; Vice City's where the
// model names one among the material's effects, a quarter of its coefficient.
void addReflection(const ClumpMaterial& source, const VehicleRules& rules,
                   const TextureFinder& findTexture, Material& material, Vehicle& vehicle) {
    std::string_view name;
    float strength = 0;
    if (rules.game == Game::SanAndreas) {
        addSanAndreasReflection(source, findTexture, material, vehicle);
        return;
    }
    if (rules.game == Game::Gta3) {
        name = kGta3Reflection;
        strength = source.specular * 0.5F;
    } else if (source.environmentMap) {
        name = source.environmentTexture;
        strength = source.environmentCoefficient * 0.25F;
    }
    if (!(strength > 0) || name.empty()) {
        return;
    }
    const TextureFinder& find = rules.game == Game::Gta3 && rules.findSharedReflection
                                    ? rules.findSharedReflection
                                    : findTexture;
    material.reflection = find(name, vehicle);
    if (material.reflection < 0) {
        noteMissingReflection(name, vehicle);
        return;
    }
    material.reflectionStrength = std::min(strength, 4.0F);
}

// San Andreas' materials as the game makes them up before it draws them: a
// lamp (textured with the shared lights texture) turns white, keeping its
// alpha, and a lamp of one of the four lamps' colours is switched on, in the
// shared lit texture at full brightness; any other material of one of the
// four marker colours is painted in that colour, its alpha kept.
void paintSanAndreas(const ClumpMaterial& source, const VehicleRules& rules, Material& material,
                     Vehicle& vehicle) {
    const Argb rgb = source.colour & 0xFFFFFF;
    const bool lamp =
        material.texture >= 0 && sameNameAnyCase(source.texture, kSanAndreasLights) &&
        rules.findSharedVehicleTexture &&
        rules.findSharedVehicleTexture(kSanAndreasLights, vehicle) == material.texture;
    if (lamp) {
        material.colour = source.colour | 0xFFFFFF;
        if (std::find(kSanAndreasLampMarkers.begin(), kSanAndreasLampMarkers.end(), rgb) !=
            kSanAndreasLampMarkers.end()) {
            const int on = rules.findSharedVehicleTexture(kSanAndreasLightsOn, vehicle);
            if (on >= 0) {
                material.texture = on;
            }
            material.lit = true;
        }
        return;
    }
    static constexpr std::array<std::pair<Argb, Paint>, 4> kMarkers = {
        {{kPrimaryMarker, Paint::Primary},
         {kSecondaryMarker, Paint::Secondary},
         {kTertiaryMarker, Paint::Tertiary},
         {kQuaternaryMarker, Paint::Quaternary}}};
    for (const auto& [marker, paint] : kMarkers) {
        if (rgb == marker) {
            material.paint = paint;
            material.colour = source.colour | 0xFFFFFF;
            return;
        }
    }
}

void addMesh(const ClumpGeometry& geometry, const Transform& place, std::string part,
             const TextureFinder& findTexture, const VehicleRules& rules, Vehicle& vehicle) {
    Mesh mesh;
    mesh.part = std::move(part);
    mesh.vertices.reserve(geometry.vertices.size());
    for (const Vertex& v : geometry.vertices) {
        Vertex out = v;
        // A place out of all reach stays so: the picture leaves out what uses it.
        const std::array<float, 3> p = place.point(v.x, v.y, v.z);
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
        if (!source.texture.empty()) {
            material.texture = findTexture(source.texture, vehicle);
        }
        if (rules.game == Game::SanAndreas) {
            paintSanAndreas(source, rules, material, vehicle);
        } else if (rgb == kPrimaryMarker || rgb == kSecondaryMarker) {
            // The game turns a marked material white, alpha too, and tints it
            // with the vehicle's colour as it draws it.
            material.paint = rgb == kPrimaryMarker ? Paint::Primary : Paint::Secondary;
            material.colour = 0xFFFFFFFF;
        }
        addReflection(source, rules, findTexture, material, vehicle);
        mesh.materials.push_back(material);
    }
    vehicle.meshes.push_back(std::move(mesh));
}

// San Andreas' wheel is the model's own: the first atomic at or below the
// right front wheel's dummy, going down by each frame's first child, as the
// game takes it. A frame's first child and first atomic are the last the file
// gives it, since the library puts each one it hangs there before the others.
// Nothing when the model has none; `under` marks the frames below the dummy,
// whose atomics the game gathers onto it and so draws only as the wheel.
std::optional<std::size_t> sanAndreasWheel(const Clump& clump, std::vector<bool>& under) {
    const std::size_t count = clump.frames.size();
    under.assign(count, false);
    std::size_t dummy = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (sameNameAnyCase(clump.frames[i].name, "wheel_rf_dummy")) {
            dummy = i;
            break;
        }
    }
    if (dummy == count) {
        return std::nullopt;
    }
    // Each frame's first child and first atomic, in one pass over each, so
    // that a model of many frames costs no more than its size.
    std::vector<std::size_t> firstChild(count, count);
    std::vector<std::size_t> firstAtomic(count, clump.atomics.size());
    under[dummy] = true;
    for (std::size_t i = 1; i < count; ++i) {
        const int parent = clump.frames[i].parent;
        if (parent >= 0 && static_cast<std::size_t>(parent) < i) {
            firstChild[static_cast<std::size_t>(parent)] = i;
            under[i] = under[i] || under[static_cast<std::size_t>(parent)];
        }
    }
    for (std::size_t a = 0; a < clump.atomics.size(); ++a) {
        const auto frame = static_cast<std::size_t>(clump.atomics[a].frame);
        if (frame < count) {
            firstAtomic[frame] = a;
        }
    }
    // Children come after their parents, so the way down ends.
    for (std::size_t frame = dummy; frame < count; frame = firstChild[frame]) {
        if (firstAtomic[frame] < clump.atomics.size()) {
            return firstAtomic[frame];
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<int> chosenComponents(std::uint32_t rules, int count, Game game) {
    // A rule is a number over three 4-bit component indices (15 for none).
    // Rule 1 picks one of its components; rule 2 does so only in the rain,
    // which the paint shop does not have; Vice City's and San Andreas' rule 3
    // picks one or none, and their rule 4 any of the first five.
    const auto valid = [](std::uint32_t rule) { return rule != 0 && rule != 2; };
    const auto firstOfRule = [game](std::uint32_t rule, std::uint32_t comps) -> int {
        if (rule == 1 || (game != Game::Gta3 && rule == 3)) {
            return static_cast<int>(comps & 0xF);
        }
        if (game != Game::Gta3 && rule == 4) {
            return 0;
        }
        return -1;  // GTA III picks none by any other rule
    };
    const std::uint32_t rule1 = (rules >> 12) & 0xF;
    const std::uint32_t rule2 = (rules >> 28) & 0xF;
    // The components neither valid rule names, for a choice without a rule.
    std::array<bool, 6> named{};
    for (const std::uint32_t half : {rules & 0xFFFF, rules >> 16}) {
        if (valid((half >> 12) & 0xF)) {
            for (int i = 0; i < 3; ++i) {
                const std::uint32_t n = (half >> (4 * i)) & 0xF;
                if (n < named.size()) {
                    named[n] = true;
                }
            }
        }
    }
    int firstUnnamed = -1;
    for (int i = 0; i < std::min(count, 6); ++i) {
        if (!named[static_cast<std::size_t>(i)]) {
            firstUnnamed = i;
            break;
        }
    }
    const int first = valid(rule1) ? firstOfRule(rule1, rules & 0xFFF) : firstUnnamed;
    const int second = valid(rule2)   ? firstOfRule(rule2, (rules >> 16) & 0xFFF)
                       : valid(rule1) ? firstUnnamed
                                      : -1;
    std::vector<int> chosen;
    for (const int c : {first, second}) {
        if (c >= 0 && c < count && std::find(chosen.begin(), chosen.end(), c) == chosen.end()) {
            chosen.push_back(c);
        }
    }
    return chosen;
}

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
                                       const PictureBudget& budget, const VehicleRules& rules) {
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
        } else if (gathersItsParts(kind, frame.name, rules.game)) {
            gatheredAt[i] = static_cast<int>(i);
        }
    }

    Vehicle vehicle;
    if (rules.game == Game::ViceCity) {
        // Its map's frame is the world's turned 60 degrees about x.
        vehicle.reflectionTilt = 60.0F;
    }
    if (rules.game == Game::SanAndreas) {
        vehicle.reflectionFromCamera = true;
        vehicle.drawnBlack = {kPrimaryMarker,           kSecondaryMarker,          kTertiaryMarker,
                              kQuaternaryMarker,        kSanAndreasLampMarkers[0], kSanAndreasLampMarkers[1],
                              kSanAndreasLampMarkers[2], kSanAndreasLampMarkers[3]};
    }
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
    // San Andreas puts the model's own wheel at every wheel dummy.
    const ClumpGeometry* wheelGeometry = wheel.geometry;
    float wheelScale = wheel.scale;
    std::vector<bool> underWheel;
    const bool sanAndreas = rules.game == Game::SanAndreas;
    if (sanAndreas) {
        const std::optional<std::size_t> own = sanAndreasWheel(clump, underWheel);
        wheelGeometry =
            own ? &clump.geometries[static_cast<std::size_t>(clump.atomics[*own].geometry)]
                : nullptr;
        wheelScale = 1.0F;  // the item definition's sizes are the wheels' collision
        if (!own) {
            underWheel.clear();
        }
    }
    for (const ClumpAtomic& atomic : clump.atomics) {
        const auto frame = static_cast<std::size_t>(atomic.frame);
        const std::string& name = clump.frames[frame].name;
        if (!drawnUpClose(kind, name) || (!underWheel.empty() && underWheel[frame])) {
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
        addMesh(geometry, world[placedBy], name, findTexture, rules, vehicle);
    }

    if (hasComponents(kind)) {
        // The extras in the order the game looks for them, each the first
        // frame of its name; the rules count them in that order.
        std::vector<std::size_t> extras;
        for (int n = 1; n <= 6; ++n) {
            const std::string name = "extra" + std::to_string(n);
            for (std::size_t i = 0; i < count; ++i) {
                if (sameNameAnyCase(clump.frames[i].name, name)) {
                    extras.push_back(i);
                    break;
                }
            }
        }
        for (const int chosen :
             chosenComponents(rules.componentRules, static_cast<int>(extras.size()), rules.game)) {
            const std::size_t frame = extras[static_cast<std::size_t>(chosen)];
            // The game takes the extra off its frame and hangs a copy of it,
            // with the frame's own place, from the vehicle's root.
            const auto atomic = std::find_if(clump.atomics.begin(), clump.atomics.end(),
                                             [frame](const ClumpAtomic& a) {
                                                 return static_cast<std::size_t>(a.frame) == frame;
                                             });
            if (atomic == clump.atomics.end()) {
                continue;
            }
            const ClumpGeometry& geometry =
                clump.geometries[static_cast<std::size_t>(atomic->geometry)];
            if (!affords(geometry)) {
                return std::nullopt;
            }
            const Transform root =
                count > 0 ? Transform::of(clump.frames[0].placement) : Transform{};
            addMesh(geometry, root.after(Transform::of(clump.frames[frame].placement)),
                    clump.frames[frame].name, findTexture, rules, vehicle);
            vehicle.extras.push_back(lowerCase(clump.frames[frame].name));
        }
    }

    if ((kind == "car" || sanAndreas) && wheelGeometry != nullptr) {
        struct WheelDummy {
            std::string_view name;
            bool left;
            bool front;
            bool rear;
        };
        static constexpr std::array<WheelDummy, 6> kWheels = {
            {{"wheel_rf_dummy", false, true, false},
             {"wheel_rm_dummy", false, false, false},
             {"wheel_rb_dummy", false, false, true},
             {"wheel_lf_dummy", true, true, false},
             {"wheel_lm_dummy", true, false, false},
             {"wheel_lb_dummy", true, false, true}}};
        // The four wheels at the corners stand where the suspension holds
        // them at rest, all at the height worked out from the front left one;
        // San Andreas stands each on the ground that sets, its rear wheels
        // higher by as much as their radius is greater.
        std::optional<float> restHeight;
        if (rules.handling) {
            for (std::size_t i = 0; i < count; ++i) {
                if (sameNameAnyCase(clump.frames[i].name, "wheel_lf_dummy")) {
                    const float height = wheelHeightAtRest(
                        *rules.handling, clump.frames[i].placement.pos[2], wheelScale, rules.game);
                    if (std::isfinite(height)) {
                        restHeight = height;
                    }
                    break;
                }
            }
        }
        float rearRaised = 0;
        if (sanAndreas) {
            const float raised = (wheel.rearScale - wheel.scale) / 2;
            // Sizes no wheel has leave the rear wheels with the front ones.
            constexpr float kMostRaised = 10.0F;
            rearRaised = std::abs(raised) <= kMostRaised ? raised : 0.0F;
        }
        const std::uint32_t flags = rules.handling ? rules.handling->flags : 0;
        for (std::size_t i = 0; i < count; ++i) {
            const ClumpFrame& frame = clump.frames[i];
            const auto dummy = std::find_if(
                kWheels.begin(), kWheels.end(),
                [&frame](const WheelDummy& w) { return sameNameAnyCase(w.name, frame.name); });
            if (dummy == kWheels.end()) {
                continue;
            }
            // The game keeps only the dummy's position and turns the wheel on
            // the left round by half a turn, so that its outer face looks out.
            // Vice City and San Andreas narrow or widen the wheels at either
            // end of the vehicles whose handling says so.
            const float s = wheelScale;
            const float width = s * wheelWidening(flags, dummy->front, dummy->rear, rules.game);
            const float side = dummy->left ? -1.0F : 1.0F;
            const bool corner = dummy->front || dummy->rear;
            Transform local;
            local.m = {side * width,
                       0,
                       0,
                       0,
                       side * s,
                       0,
                       0,
                       0,
                       s,
                       frame.placement.pos[0],
                       frame.placement.pos[1],
                       corner && restHeight ? *restHeight + (dummy->rear ? rearRaised : 0.0F)
                                            : frame.placement.pos[2]};
            const Transform parent = frame.parent >= 0 && static_cast<std::size_t>(frame.parent) < i
                                         ? world[static_cast<std::size_t>(frame.parent)]
                                         : Transform{};
            if (!affords(*wheelGeometry)) {
                return std::nullopt;
            }
            addMesh(*wheelGeometry, parent.after(local), frame.name, findTexture, rules, vehicle);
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
            if (!withinReach(v)) {
                continue;  // never drawn
            }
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
        for (const Triangle& t : mesh.triangles) {
            if (!drawable(mesh, t)) {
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
