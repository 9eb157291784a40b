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
// Blank space left on every side, as a share of the image's width and height:
// the car at its widest spans the rest.
constexpr double kMargin = 0.025;
// The turns whose extents the framing takes: every six degrees. Between two of
// them the extent grows by less than a thousandth of itself (the extent of a
// turn is smooth in it: at most its curvature times an eighth of the step's
// square), which the margin holds.
constexpr int kFramedTurns = 60;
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

namespace {

// The camera's axes in vehicle space for the unturned car: right, up, forward.
std::array<Vec3, 3> viewAxes() {
    const double azimuth = kAzimuthDegrees * kPi / 180;
    const double elevation = kElevationDegrees * kPi / 180;
    const Vec3 toEye{std::sin(azimuth) * std::cos(elevation),
                     std::cos(azimuth) * std::cos(elevation), std::sin(elevation)};
    const Vec3 forward{-toEye.x, -toEye.y, -toEye.z};
    const Vec3 right = normalised(cross(forward, {0, 0, 1}));
    const Vec3 up = cross(right, forward);
    return {right, up, forward};
}

// Turning the car by the angle is the camera's axes turned back by it:
// row · (Rz(turn) p) = (Rz(turn)^T row) · p.
std::array<std::array<double, 3>, 3> turnedAxes(const std::array<Vec3, 3>& axes, double turn) {
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    std::array<std::array<double, 3>, 3> rows{};
    for (std::size_t row = 0; row < 3; ++row) {
        const Vec3 a = axes[row];
        rows[row] = {a.x * c + a.y * s, -a.x * s + a.y * c, a.z};
    }
    return rows;
}

}  // namespace

Framing framingOf(const model::Vehicle& vehicle, FramedPoints& points) {
    points.x.clear();
    points.y.clear();
    points.z.clear();
    for (const model::Mesh& mesh : vehicle.meshes) {
        points.used.assign(mesh.vertices.size(), false);
        for (const model::Triangle& t : mesh.triangles) {
            if (model::drawable(mesh, t)) {
                points.used[t.a] = points.used[t.b] = points.used[t.c] = true;
            }
        }
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            if (points.used[i]) {
                const model::Vertex& v = mesh.vertices[i];
                points.x.push_back(v.x);
                points.y.push_back(v.y);
                points.z.push_back(v.z);
            }
        }
    }
    Framing framing;
    const std::size_t count = points.x.size();
    if (count == 0) {
        return framing;
    }
    framing.any = true;
    const auto [lowX, highX] = std::minmax_element(points.x.begin(), points.x.end());
    const auto [lowY, highY] = std::minmax_element(points.y.begin(), points.y.end());
    const auto [lowZ, highZ] = std::minmax_element(points.z.begin(), points.z.end());
    framing.middle = {(double{*lowX} + *highX) / 2, (double{*lowY} + *highY) / 2,
                      (double{*lowZ} + *highZ) / 2};
    double radiusSquared = 0;
    for (std::size_t i = 0; i < count; ++i) {
        points.x[i] = static_cast<float>(points.x[i] - framing.middle.x);
        points.y[i] = static_cast<float>(points.y[i] - framing.middle.y);
        points.z[i] = static_cast<float>(points.z[i] - framing.middle.z);
        radiusSquared = std::max(
            radiusSquared, double{points.x[i]} * points.x[i] + double{points.y[i]} * points.y[i]);
    }
    // Outside the ball round the car at every turn; a point-sized or flat
    // vehicle still gets a camera outside it.
    const double ball =
        std::max(std::hypot(std::sqrt(radiusSquared), (double{*highZ} - *lowZ) / 2), 1e-6);
    framing.distance = kDistanceInRadii * ball;

    const std::array<Vec3, 3> axes = viewAxes();
    // The points in lanes of eight, each lane with its own extremes, so that
    // the compiler runs the lanes at once; the last lane filled out with the
    // first point again.
    constexpr std::size_t kLanes = 8;
    const std::size_t padded = (count + kLanes - 1) / kLanes * kLanes;
    points.x.resize(padded, points.x.front());
    points.y.resize(padded, points.y.front());
    points.z.resize(padded, points.z.front());
    std::array<float, kLanes> minX{};
    std::array<float, kLanes> maxX{};
    std::array<float, kLanes> minY{};
    std::array<float, kLanes> maxY{};
    minX.fill(std::numeric_limits<float>::max());
    minY.fill(std::numeric_limits<float>::max());
    maxX.fill(std::numeric_limits<float>::lowest());
    maxY.fill(std::numeric_limits<float>::lowest());
    const auto distance = static_cast<float>(framing.distance);
    const float* xs = points.x.data();
    const float* ys = points.y.data();
    const float* zs = points.z.data();
    for (int step = 0; step < kFramedTurns; ++step) {
        const std::array<std::array<double, 3>, 3> r =
            turnedAxes(axes, 2 * kPi * step / kFramedTurns);
        const auto r00 = static_cast<float>(r[0][0]), r01 = static_cast<float>(r[0][1]),
                   r02 = static_cast<float>(r[0][2]), r10 = static_cast<float>(r[1][0]),
                   r11 = static_cast<float>(r[1][1]), r12 = static_cast<float>(r[1][2]),
                   r20 = static_cast<float>(r[2][0]), r21 = static_cast<float>(r[2][1]),
                   r22 = static_cast<float>(r[2][2]);
        // Every point lies well in front of the camera.
        for (std::size_t at = 0; at < padded; at += kLanes) {
            for (std::size_t k = 0; k < kLanes; ++k) {
                const std::size_t i = at + k;
                const float inverse = 1.0F / (r20 * xs[i] + r21 * ys[i] + r22 * zs[i] + distance);
                const float across = (r00 * xs[i] + r01 * ys[i] + r02 * zs[i]) * inverse;
                const float upward = (r10 * xs[i] + r11 * ys[i] + r12 * zs[i]) * inverse;
                minX[k] = across < minX[k] ? across : minX[k];
                maxX[k] = across > maxX[k] ? across : maxX[k];
                minY[k] = upward < minY[k] ? upward : minY[k];
                maxY[k] = upward > maxY[k] ? upward : maxY[k];
            }
        }
    }
    framing.minX = *std::min_element(minX.begin(), minX.end());
    framing.maxX = *std::max_element(maxX.begin(), maxX.end());
    framing.minY = *std::min_element(minY.begin(), minY.end());
    framing.maxY = *std::max_element(maxY.begin(), maxY.end());
    return framing;
}

// The car turns about the upright axis through the middle of what is drawn
// of it, framed on the largest extent that any turn shows.
Camera cameraFor(const Framing& framing, float turnDegrees, float reflectionTilt, int gridWidth,
                 int gridHeight) {
    const std::array<Vec3, 3> axes = viewAxes();
    // A positive turn is clockwise seen from above, which takes the near side
    // to the left from this camera: Rz of minus the angle.
    const double turn = -static_cast<double>(turnDegrees) * kPi / 180;
    Camera camera;
    camera.rotation = turnedAxes(axes, turn);
    const Vec3 turnedMiddle = camera.toView(framing.middle);
    camera.offset = {-turnedMiddle.x, -turnedMiddle.y, framing.distance - turnedMiddle.z};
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

    // The environment map's frame is the world's turned about x by the tilt;
    // a normal goes into it by the tilt's inverse after the car's turn.
    const double tilt =
        -static_cast<double>(std::isfinite(reflectionTilt) ? reflectionTilt : 0) * kPi / 180;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const double ct = std::cos(tilt);
    const double st = std::sin(tilt);
    // Rz(turn): x' = c x - s y, y' = s x + c y; then Rx(tilt): y'' = ct y' - st z.
    camera.toReflection[0] = {static_cast<float>(c), static_cast<float>(-s), 0.0F};
    camera.toReflection[1] = {static_cast<float>(ct * s), static_cast<float>(ct * c),
                              static_cast<float>(-st)};

    const double usableWidth = gridWidth * (1 - 2 * kMargin);
    const double usableHeight = gridHeight * (1 - 2 * kMargin);
    camera.scale = std::min(usableWidth / std::max(framing.maxX - framing.minX, 1e-9),
                            usableHeight / std::max(framing.maxY - framing.minY, 1e-9));
    // The grid's y runs down.
    camera.centreX = gridWidth / 2.0 - camera.scale * (framing.minX + framing.maxX) / 2;
    camera.centreY = gridHeight / 2.0 + camera.scale * (framing.minY + framing.maxY) / 2;
    return camera;
}

}  // namespace render::detail
