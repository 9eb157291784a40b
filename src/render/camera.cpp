#include "camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace render::detail {

namespace {

// The three-quarter view from the front: the camera stands this far round from
// straight ahead towards the car's right, and this far up.
constexpr double kAzimuthDegrees = 35.0;
constexpr double kElevationDegrees = 20.0;
// Camera distance in radii of the ball round the car: a mild perspective.
constexpr double kDistanceInRadii = 3.0;
// Blank space left on every side, as a share of the image's width and height.
constexpr double kMargin = 0.06;
// The light: from beside the camera, a little above it and to its left
// (view space: x right, y up, z away from the camera).
constexpr std::array<double, 3> kToLightInView{-0.2, 0.45, -0.85};

constexpr double kPi = std::numbers::pi;

double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 normalised(Vec3 a) {
    const double length = std::sqrt(dot(a, a));
    return {a.x / length, a.y / length, a.z / length};
}

}  // namespace

bool finite(const model::Vertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Bounds boundsOf(const model::Vehicle& vehicle) {
    Bounds b;
    for (const model::Mesh& mesh : vehicle.meshes) {
        for (const model::Vertex& v : mesh.vertices) {
            if (!finite(v)) {
                continue;
            }
            if (!b.any) {
                b = {true, v.x, v.x, v.y, v.y, v.z, v.z};
                continue;
            }
            b.minX = std::min<double>(b.minX, v.x);
            b.maxX = std::max<double>(b.maxX, v.x);
            b.minY = std::min<double>(b.minY, v.y);
            b.maxY = std::max<double>(b.maxY, v.y);
            b.minZ = std::min<double>(b.minZ, v.z);
            b.maxZ = std::max<double>(b.maxZ, v.z);
        }
    }
    return b;
}

// The car turns about the upright axis through the middle of its box. Framed
// is the upright cylinder round that axis that holds the car at every turn, so
// the picture keeps its size while the car turns.
Camera cameraFor(const model::Vehicle& vehicle, const Bounds& bounds, float turnDegrees,
                 int gridWidth, int gridHeight) {
    const Vec3 middle{(bounds.minX + bounds.maxX) / 2, (bounds.minY + bounds.maxY) / 2,
                      (bounds.minZ + bounds.maxZ) / 2};
    double radius = 0;
    for (const model::Mesh& mesh : vehicle.meshes) {
        for (const model::Vertex& v : mesh.vertices) {
            if (finite(v)) {
                const double dx = v.x - middle.x;
                const double dy = v.y - middle.y;
                radius = std::max(radius, std::sqrt(dx * dx + dy * dy));
            }
        }
    }
    const double halfHeight = (bounds.maxZ - bounds.minZ) / 2;
    // A point-sized or flat vehicle still gets a camera outside it.
    const double ball = std::max(std::hypot(radius, halfHeight), 1e-6);
    const double distance = kDistanceInRadii * ball;

    const double azimuth = kAzimuthDegrees * kPi / 180;
    const double elevation = kElevationDegrees * kPi / 180;
    const Vec3 toEye{std::sin(azimuth) * std::cos(elevation),
                     std::cos(azimuth) * std::cos(elevation), std::sin(elevation)};
    const Vec3 forward{-toEye.x, -toEye.y, -toEye.z};
    const Vec3 right = normalised(cross(forward, {0, 0, 1}));
    const Vec3 up = cross(right, forward);

    // Turning the car by the angle is the camera's axes turned back by it. A
    // positive turn is clockwise seen from above, which takes the near side to
    // the left from this camera: Rz of minus the angle.
    const double turn = -static_cast<double>(turnDegrees) * kPi / 180;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    Camera camera;
    const std::array<Vec3, 3> axes{right, up, forward};
    for (std::size_t row = 0; row < 3; ++row) {
        const Vec3 a = axes[row];
        // row · (Rz(turn) p) = (Rz(turn)^T row) · p
        camera.rotation[row] = {a.x * c + a.y * s, -a.x * s + a.y * c, a.z};
    }
    const Vec3 turnedMiddle = camera.toView(middle);
    camera.offset = {-turnedMiddle.x, -turnedMiddle.y, distance - turnedMiddle.z};
    const Vec3 eye =
        camera.fromViewDirection({-camera.offset.x, -camera.offset.y, -camera.offset.z});
    camera.eyeX = static_cast<float>(eye.x);
    camera.eyeY = static_cast<float>(eye.y);
    camera.eyeZ = static_cast<float>(eye.z);
    const Vec3 toLight = normalised(
        camera.fromViewDirection({kToLightInView[0], kToLightInView[1], kToLightInView[2]}));
    camera.lightX = static_cast<float>(toLight.x);
    camera.lightY = static_cast<float>(toLight.y);
    camera.lightZ = static_cast<float>(toLight.z);

    // The cylinder's outline, from a polygon round it, unturned: the polygon
    // holds the circle, and the circle looks the same at every turn.
    constexpr int kSides = 48;
    const double outer = radius / std::cos(kPi / kSides);
    Camera unturned;
    for (std::size_t row = 0; row < 3; ++row) {
        unturned.rotation[row] = {axes[row].x, axes[row].y, axes[row].z};
    }
    const Vec3 unturnedMiddle = unturned.toView(middle);
    unturned.offset = {-unturnedMiddle.x, -unturnedMiddle.y, distance - unturnedMiddle.z};
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double minY = minX;
    double maxY = maxX;
    for (int side = 0; side < kSides; ++side) {
        const double angle = 2 * kPi * side / kSides;
        for (double z : {bounds.minZ, bounds.maxZ}) {
            const Vec3 p = unturned.toView(
                {middle.x + outer * std::cos(angle), middle.y + outer * std::sin(angle), z});
            minX = std::min(minX, p.x / p.z);
            maxX = std::max(maxX, p.x / p.z);
            minY = std::min(minY, p.y / p.z);
            maxY = std::max(maxY, p.y / p.z);
        }
    }
    const double usableWidth = gridWidth * (1 - 2 * kMargin);
    const double usableHeight = gridHeight * (1 - 2 * kMargin);
    camera.scale = std::min(usableWidth / std::max(maxX - minX, 1e-9),
                            usableHeight / std::max(maxY - minY, 1e-9));
    // The grid's y runs down.
    camera.centreX = gridWidth / 2.0 - camera.scale * (minX + maxX) / 2;
    camera.centreY = gridHeight / 2.0 + camera.scale * (minY + maxY) / 2;
    return camera;
}

}  // namespace render::detail
