#pragma once

// A RenderWare clump (a DFF file) as the file gives it: frames with their names
// and places, geometries, and atomics that hang a geometry from a frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game.h"
#include "vehicle.h"

namespace model {

// A frame's place in its parent: a point p goes to
// p.x * right + p.y * up + p.z * at + pos.
struct Placement {
    float right[3] = {1, 0, 0};
    float up[3] = {0, 1, 0};
    float at[3] = {0, 0, 1};
    float pos[3] = {0, 0, 0};
};

struct ClumpFrame {
    std::string name;  // from Rockstar's extension; empty when there is none
    Placement placement;
    int parent = -1;  // index into Clump::frames, -1 for the root
};

struct ClumpMaterial {
    Argb colour = 0xFFFFFFFF;
    std::string texture;  // the texture's name; empty for none
    float ambient = 1.0F;
    float diffuse = 1.0F;
    float specular = 0.0F;  // GTA III lays its reflection over the materials that have one
    // Vice City's: the material effects' environment map the model names.
    bool environmentMap = false;
    float environmentCoefficient = 0.0F;
    std::string environmentTexture;  // empty for none
    // Which effects the material effects give the material: 2 for the
    // environment map alone, 0 for none.
    std::uint32_t effects = 0;
    // San Andreas' reflection data, as the game keeps it (in eighths and in
    // 255ths); its defaults where the model carries none.
    float carReflectionScaleX = 1.0F, carReflectionScaleY = 1.0F;
    float carShininess = 1.0F;
};

struct ClumpGeometry {
    std::vector<Vertex> vertices;  // in the frame's own space
    std::vector<Triangle> triangles;
    std::vector<ClumpMaterial> materials;
    bool hasNormals = false;
};

struct ClumpAtomic {
    int frame = 0;
    int geometry = 0;
};

struct Clump {
    std::vector<ClumpFrame> frames;
    std::vector<ClumpGeometry> geometries;
    std::vector<ClumpAtomic> atomics;
};

enum class ClumpError {
    None,
    NotAModel,     // no clump in the bytes
    OtherVersion,  // a RenderWare version the game does not read
    Damaged,       // cut off, sizes past the end, indices out of range
};

struct ClumpResult {
    std::optional<Clump> clump;
    ClumpError error = ClumpError::None;
};

// The first clump of a DFF file's bytes, of a version `game` reads. Every
// count is checked against the bytes there before anything is made of it.
// San Andreas' extensions (2d effects, night colours, breakable parts,
// collision...) are chunks like any other: passed over by their sizes.
ClumpResult readClump(std::string_view bytes, Game game = Game::ViceCity);

}  // namespace model
