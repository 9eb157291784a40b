#pragma once

// A vehicle as the game shows it undamaged: plain data, every part already
// placed in the vehicle's own space, every texture decoded. What the readers of
// the game's files give and what the renderer draws.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace model {

// 0xAARRGGBB, straight (not premultiplied) alpha.
using Argb = std::uint32_t;

struct Texture {
    std::string name;  // as the texture dictionary names it
    int width = 0;
    int height = 0;
    std::vector<Argb> pixels;  // row by row, the top row first
};

// Which of the vehicle's colours the game puts in place of a material's own
// colour: the materials that carry the marker colours are painted. San
// Andreas paints four; the other games the first two.
enum class Paint : std::uint8_t { Own, Primary, Secondary, Tertiary, Quaternary };

struct Material {
    Argb colour = 0xFFFFFFFF;  // the material's own colour, alpha included
    int texture = -1;          // index into Vehicle::textures; -1 for none
    Paint paint = Paint::Own;
    float ambient = 1.0F;
    float diffuse = 1.0F;
    // The environment map the game lays over the material: its texture (an
    // index into Vehicle::textures; -1 for none) and how much of it is added
    // to the material's colour, as the game scales it.
    int reflection = -1;
    float reflectionStrength = 0.0F;
    // How many times the map repeats across and down for a unit of the
    // normal's slope as the camera sees it, where the vehicle places its map
    // so (Vehicle::reflectionFromCamera).
    float reflectionScaleX = 1.0F, reflectionScaleY = 1.0F;
    // Drawn at full brightness whatever the light: a lamp switched on.
    bool lit = false;
};

// Metres in the vehicle's space: x to the right, y to the front, z up.
struct Vertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 1;  // unit length
    float u = 0, v = 0;            // texture coordinates, v down the texture
};

struct Triangle {
    std::uint32_t a = 0, b = 0, c = 0;  // indices into Mesh::vertices
    std::uint32_t material = 0;         // index into Mesh::materials
};

struct Mesh {
    std::string part;  // the frame it hangs from ("chassis_hi", "wheel_lf_dummy"...)
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Material> materials;
};

struct Vehicle {
    std::string name;
    std::vector<Mesh> meshes;
    std::vector<Texture> textures;
    // The environment map's frame: turned this many degrees about the x axis
    // from the world's (Vice City turns it; GTA III leaves it).
    float reflectionTilt = 0.0F;
    // San Andreas places the map by the normal as the camera sees it: its
    // slope across and up over its depth, times the material's scale, the map
    // repeating; the other games by the normal in the map's frame, the map's
    // middle facing it.
    bool reflectionFromCamera = false;
    // The colours the game's renderer draws black wherever they are still a
    // material's when it draws it (San Andreas' marker colours, alpha kept).
    std::vector<Argb> drawnBlack;
    // The names of the environment maps the materials ask for and that are
    // not there to draw (missing, or of a format not read): drawn without.
    std::vector<std::string> missingReflections;
    // The extras the game's component rules put on the vehicle ("extra1").
    std::vector<std::string> extras;
};

// Metres from the vehicle's origin, where the game stands it, beyond which a
// vertex is taken for an exporter's stray: nothing of the games is that big.
inline constexpr double kReach = 100.0;

// Whether a vertex's place can be drawn: finite and within reach. What lies
// elsewhere is left out of the picture and of its framing.
inline bool withinReach(const Vertex& v) {
    const double x = v.x, y = v.y, z = v.z;
    return x * x + y * y + z * z <= kReach * kReach;  // false for NaN and infinity too
}

// Whether a triangle of the mesh can be drawn: its corners there and within reach.
inline bool drawable(const Mesh& mesh, const Triangle& t) {
    const std::size_t n = mesh.vertices.size();
    return t.a < n && t.b < n && t.c < n && withinReach(mesh.vertices[t.a]) &&
           withinReach(mesh.vertices[t.b]) && withinReach(mesh.vertices[t.c]);
}

// Whether a drawable triangle covers any area: its corners not all on one
// line, which no turn would show.
inline bool showsArea(const Mesh& mesh, const Triangle& t) {
    const Vertex& a = mesh.vertices[t.a];
    const Vertex& b = mesh.vertices[t.b];
    const Vertex& c = mesh.vertices[t.c];
    const double ux = double{b.x} - a.x, uy = double{b.y} - a.y, uz = double{b.z} - a.z;
    const double vx = double{c.x} - a.x, vy = double{c.y} - a.y, vz = double{c.z} - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    return nx * nx + ny * ny + nz * nz > 0;
}

// Whether anything of the vehicle would be drawn: a drawable triangle that
// is not a line or a point.
inline bool anythingDrawable(const Vehicle& vehicle) {
    for (const Mesh& mesh : vehicle.meshes) {
        for (const Triangle& t : mesh.triangles) {
            if (drawable(mesh, t) && showsArea(mesh, t)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace model
