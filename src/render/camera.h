#pragma once

// Where the picture's camera stands for a vehicle and a turn, and how the
// vehicle's space maps onto the grid of samples.

#include <array>
#include <vector>

#include "vehicle.h"

namespace render::detail {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// How the frame sees the vehicle: from the vehicle's space to view space (x
// right, y up, z away from the camera), then onto the sample grid.
struct Camera {
    std::array<std::array<double, 3>, 3> rotation{};  // rows: the view's axes in vehicle space
    Vec3 offset;                                      // view = rotation * vehicle + offset
    double scale = 1;                                 // sample-grid units per unit of x/z
    double centreX = 0, centreY = 0;                  // where the view's axis meets the grid
    float eyeX = 0, eyeY = 0, eyeZ = 0;               // the camera in vehicle space
    float lightX = 0, lightY = 0, lightZ = 0;         // toward the light, in vehicle space
    // From a normal in vehicle space to the environment map's place: the
    // normal in the world (the vehicle turned) and then in the map's frame,
    // whose x and y pick the texel.
    std::array<std::array<float, 3>, 2> toReflection{};

    Vec3 toView(Vec3 p) const {
        return {rotation[0][0] * p.x + rotation[0][1] * p.y + rotation[0][2] * p.z + offset.x,
                rotation[1][0] * p.x + rotation[1][1] * p.y + rotation[1][2] * p.z + offset.y,
                rotation[2][0] * p.x + rotation[2][1] * p.y + rotation[2][2] * p.z + offset.z};
    }
    Vec3 fromViewDirection(Vec3 d) const {
        return {rotation[0][0] * d.x + rotation[1][0] * d.y + rotation[2][0] * d.z,
                rotation[0][1] * d.x + rotation[1][1] * d.y + rotation[2][1] * d.z,
                rotation[0][2] * d.x + rotation[1][2] * d.y + rotation[2][2] * d.z};
    }
};

// What frames a vehicle at every turn, worked out once for it from the
// vertices its drawn triangles use (each within reach, model::withinReach).
struct Framing {
    bool any = false;  // false: nothing of it would be drawn
    Vec3 middle;       // the upright axis it turns about passes through it
    double distance = 1;
    // The largest extent on the view plane (x and y over depth) that any
    // turn shows, so the picture keeps one size at every turn.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The places framed, one array per axis relative to the middle, so that the
// sweep over the turns runs on several at once; kept from call to call.
struct FramedPoints {
    std::vector<float> x, y, z;
    std::vector<bool> used;
};

Framing framingOf(const model::Vehicle& vehicle, FramedPoints& scratch);

// The three-quarter view from the front, the car turned by `turnDegrees`
// about its upright axis, framed to a grid of samples of that size with the
// same margin at every turn.
Camera cameraFor(const Framing& framing, float turnDegrees, float reflectionTilt, int gridWidth,
                 int gridHeight);

}  // namespace render::detail
