#include "clump.h"

#include <cmath>
#include <cstddef>

#include "byte_reader.h"
#include "render_ware.h"

namespace model {

namespace {

// Geometry flags of the stream.
constexpr std::uint32_t kTextured = 0x04;
constexpr std::uint32_t kPrelit = 0x08;
constexpr std::uint32_t kTextured2 = 0x80;
constexpr std::uint32_t kNative = 0x01000000;

// Triangles name their corners in 16 bits.
constexpr std::int64_t kMaxVertices = 65536;
// The frame name buffer of the games holds 23 characters.
constexpr std::size_t kMaxFrameName = 23;

struct Failure {
    ClumpError error;
};

using Chunks = std::vector<rw::Chunk>;

// Every chunk in `bytes`, the first its struct, or nothing when one runs
// past the end or the struct is not there.
std::optional<Chunks> structured(std::string_view bytes) {
    Chunks chunks;
    ByteReader reader(bytes);
    while (!reader.atEnd()) {
        const std::optional<rw::Chunk> chunk = rw::nextChunk(reader);
        if (!chunk) {
            return std::nullopt;
        }
        chunks.push_back(*chunk);
    }
    if (chunks.empty() || chunks[0].type != rw::kStruct) {
        return std::nullopt;
    }
    return chunks;
}

// A geometry's light, given for all its materials in the older files.
struct SurfaceLight {
    float ambient = 1.0F;
    float specular = 0.0F;
    float diffuse = 1.0F;
};

bool finite(float value) {
    return std::isfinite(value);
}

// A float as San Andreas keeps it in a byte: the whole part of `value` times
// `unit`, of which the byte keeps the low eight bits, as the game's x86
// conversion leaves them (beyond an int's range, and NaN, it gives 0).
std::uint8_t keptInAByte(float value, float unit) {
    const float scaled = value * unit;
    if (!(std::fabs(scaled) < 2147483648.0F)) {
        return 0;
    }
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(scaled) & 0xFF);
}

class ClumpReader {
  public:
    explicit ClumpReader(Game game) : m_game(game) {}

    ClumpError error = ClumpError::None;

    bool fail(ClumpError why) {
        if (error == ClumpError::None) {
            error = why;
        }
        return false;
    }

    bool version(const rw::Chunk& chunk) {
        return rw::knownVersion(chunk.version, m_game) || fail(ClumpError::OtherVersion);
    }

    bool readClumpBody(const rw::Chunk& clumpChunk, Clump& clump) {
        const std::optional<Chunks> parts = structured(clumpChunk.body);
        if (!parts) {
            return fail(ClumpError::Damaged);
        }
        ByteReader header((*parts)[0].body);
        const std::int32_t atomics = header.i32();
        if (!header.ok() || atomics < 0) {
            return fail(ClumpError::Damaged);
        }
        bool framesRead = false;
        for (std::size_t i = 1; i < parts->size(); ++i) {
            const rw::Chunk& part = (*parts)[i];
            if (part.type == rw::kFrameList && !framesRead) {
                if (!version(part) || !readFrames(part.body, clump)) {
                    return false;
                }
                framesRead = true;
            } else if (part.type == rw::kGeometryList && clump.geometries.empty()) {
                if (!version(part) || !readGeometries(part.body, clump)) {
                    return false;
                }
            } else if (part.type == rw::kAtomic) {
                if (!version(part) || !readAtomic(part.body, clump)) {
                    return false;
                }
            }
        }
        if (!framesRead || clump.frames.empty()) {
            return fail(ClumpError::Damaged);
        }
        return true;
    }

    bool readFrames(std::string_view bytes, Clump& clump) {
        const std::optional<Chunks> parts = structured(bytes);
        if (!parts) {
            return fail(ClumpError::Damaged);
        }
        ByteReader reader((*parts)[0].body);
        const std::int32_t count = reader.i32();
        constexpr std::size_t kFrameBytes = 56;
        if (!reader.ok() || count <= 0 ||
            static_cast<std::size_t>(count) > reader.left() / kFrameBytes) {
            return fail(ClumpError::Damaged);
        }
        clump.frames.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < clump.frames.size(); ++i) {
            ClumpFrame& frame = clump.frames[i];
            Placement& p = frame.placement;
            for (float* row : {p.right, p.up, p.at, p.pos}) {
                for (int k = 0; k < 3; ++k) {
                    row[k] = reader.f32();
                    if (!finite(row[k])) {
                        return fail(ClumpError::Damaged);
                    }
                }
            }
            frame.parent = reader.i32();
            reader.u32();  // flags
            // A parent comes before its children, as the library writes them
            // and as its reader needs them (it hangs each frame on one already
            // made); so the frames' places are worked out in one pass.
            if (frame.parent < -1 || frame.parent >= static_cast<std::int64_t>(i)) {
                return fail(ClumpError::Damaged);
            }
        }
        // The frames' extensions follow in the frames' order.
        std::size_t next = 0;
        for (std::size_t i = 1; i < parts->size() && next < clump.frames.size(); ++i) {
            if ((*parts)[i].type != rw::kExtension) {
                continue;
            }
            if (const std::optional<rw::Chunk> name =
                    rw::findChunk((*parts)[i].body, rw::kFrameName)) {
                std::string_view text = untilNul(name->body);
                clump.frames[next].name = std::string(text.substr(0, kMaxFrameName));
            }
            ++next;
        }
        return true;
    }

    bool readGeometries(std::string_view bytes, Clump& clump) {
        const std::optional<Chunks> parts = structured(bytes);
        if (!parts) {
            return fail(ClumpError::Damaged);
        }
        ByteReader reader((*parts)[0].body);
        const std::int32_t count = reader.i32();
        if (!reader.ok() || count < 0 || static_cast<std::size_t>(count) > parts->size() - 1) {
            return fail(ClumpError::Damaged);
        }
        for (std::size_t i = 1;
             i < parts->size() && clump.geometries.size() < static_cast<std::size_t>(count); ++i) {
            if ((*parts)[i].type != rw::kGeometry) {
                continue;
            }
            ClumpGeometry geometry;
            if (!version((*parts)[i]) || !readGeometry((*parts)[i], geometry)) {
                return false;
            }
            clump.geometries.push_back(std::move(geometry));
        }
        return clump.geometries.size() == static_cast<std::size_t>(count) ||
               fail(ClumpError::Damaged);
    }

    bool readGeometry(const rw::Chunk& chunk, ClumpGeometry& geometry) {
        const std::optional<Chunks> parts = structured(chunk.body);
        if (!parts) {
            return fail(ClumpError::Damaged);
        }
        ByteReader reader((*parts)[0].body);
        const std::uint32_t flags = reader.u32();
        const std::int64_t triangles = reader.i32();
        const std::int64_t vertices = reader.i32();
        const std::int64_t morphTargets = reader.i32();
        if (!reader.ok() || (flags & kNative) != 0 || triangles < 0 || vertices < 0 ||
            vertices > kMaxVertices || morphTargets < 1) {
            return fail(ClumpError::Damaged);
        }
        SurfaceLight light;
        if ((*parts)[0].version < 0x34000) {
            light.ambient = reader.f32();
            light.specular = reader.f32();
            light.diffuse = reader.f32();
        }
        std::int64_t texSets = (flags >> 16) & 0xFF;
        if (texSets == 0) {
            texSets = (flags & kTextured) != 0 ? 1 : (flags & kTextured2) != 0 ? 2 : 0;
        }
        // All that the counts claim must be there before anything is made:
        // the colours, texture coordinates and triangles, then the first morph
        // target's header, which says whether its positions and normals follow.
        const std::int64_t beforeShape =
            ((flags & kPrelit) != 0 ? 4 * vertices : 0) + texSets * 8 * vertices + 8 * triangles;
        if (!reader.ok() || beforeShape + 24 > static_cast<std::int64_t>(reader.left())) {
            return fail(ClumpError::Damaged);
        }
        ByteReader shape((*parts)[0].body);
        shape.skip(reader.position() + static_cast<std::size_t>(beforeShape) + 16);
        const bool hasPositions = shape.i32() != 0;
        const bool hasNormals = shape.i32() != 0;
        const std::int64_t shapeBytes =
            (hasPositions ? 12 * vertices : 0) + (hasNormals ? 12 * vertices : 0);
        if (!shape.ok() || shapeBytes > static_cast<std::int64_t>(shape.left())) {
            return fail(ClumpError::Damaged);
        }
        if (!hasPositions) {
            // Nothing of it to draw; its vertices are not made, however many
            // it claims.
            reader.skip(static_cast<std::size_t>(beforeShape + 24 + shapeBytes));
            return reader.ok() ? readMaterialList(*parts, light, geometry)
                               : fail(ClumpError::Damaged);
        }
        geometry.vertices.resize(static_cast<std::size_t>(vertices));
        if ((flags & kPrelit) != 0) {
            reader.skip(static_cast<std::size_t>(4 * vertices));
        }
        for (std::int64_t set = 0; set < texSets; ++set) {
            for (Vertex& v : geometry.vertices) {
                const float u = reader.f32();
                const float t = reader.f32();
                if (set == 0) {
                    v.u = finite(u) ? u : 0;
                    v.v = finite(t) ? t : 0;
                }
            }
        }
        geometry.triangles.reserve(static_cast<std::size_t>(triangles));
        for (std::int64_t i = 0; i < triangles; ++i) {
            Triangle t;
            t.b = reader.u16();
            t.a = reader.u16();
            t.material = reader.u16();
            t.c = reader.u16();
            if (t.a >= vertices || t.b >= vertices || t.c >= vertices) {
                return fail(ClumpError::Damaged);
            }
            geometry.triangles.push_back(t);
        }
        // The first morph target holds the shape the game draws.
        reader.skip(16 + 8);  // bounding sphere, and the flags read above
        for (Vertex& v : geometry.vertices) {
            v.x = reader.f32();
            v.y = reader.f32();
            v.z = reader.f32();
            // A place that is not a number is kept as it is: the triangles
            // that use it are left out of the picture, the rest drawn.
        }
        if (hasNormals) {
            for (Vertex& v : geometry.vertices) {
                v.nx = reader.f32();
                v.ny = reader.f32();
                v.nz = reader.f32();
                if (!finite(v.nx) || !finite(v.ny) || !finite(v.nz)) {
                    v.nx = v.ny = 0;
                    v.nz = 1;
                }
            }
        }
        geometry.hasNormals = hasNormals;
        if (!reader.ok()) {
            return fail(ClumpError::Damaged);
        }
        return readMaterialList(*parts, light, geometry);
    }

    // The geometry's first material list; every triangle's material must be in it.
    bool readMaterialList(const Chunks& parts, const SurfaceLight& light, ClumpGeometry& geometry) {
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].type == rw::kMaterialList) {
                if (!readMaterials(parts[i].body, light, geometry)) {
                    return false;
                }
                break;
            }
        }
        for (const Triangle& t : geometry.triangles) {
            if (t.material >= geometry.materials.size()) {
                return fail(ClumpError::Damaged);
            }
        }
        return true;
    }

    bool readMaterials(std::string_view bytes, const SurfaceLight& light, ClumpGeometry& geometry) {
        const std::optional<Chunks> parts = structured(bytes);
        if (!parts) {
            return fail(ClumpError::Damaged);
        }
        ByteReader reader((*parts)[0].body);
        const std::int32_t count = reader.i32();
        if (!reader.ok() || count < 0 || static_cast<std::size_t>(count) > reader.left() / 4) {
            return fail(ClumpError::Damaged);
        }
        std::size_t next = 1;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t same = reader.i32();
            if (same >= 0) {
                // The same material as an earlier one.
                if (same >= i) {
                    return fail(ClumpError::Damaged);
                }
                geometry.materials.push_back(geometry.materials[static_cast<std::size_t>(same)]);
                continue;
            }
            while (next < parts->size() && (*parts)[next].type != rw::kMaterial) {
                ++next;
            }
            if (next == parts->size()) {
                return fail(ClumpError::Damaged);
            }
            ClumpMaterial material;
            material.ambient = light.ambient;
            material.diffuse = light.diffuse;
            material.specular = finite(light.specular) ? light.specular : 0.0F;
            if (!readMaterial((*parts)[next], material)) {
                return false;
            }
            geometry.materials.push_back(std::move(material));
            ++next;
        }
        return true;
    }

    bool readMaterial(const rw::Chunk& chunk, ClumpMaterial& material) {
        const std::optional<Chunks> parts = structured(chunk.body);
        if (!parts) {
            return fail(ClumpError::Damaged);
        }
        ByteReader reader((*parts)[0].body);
        reader.u32();  // flags
        const std::uint32_t r = reader.u8();
        const std::uint32_t g = reader.u8();
        const std::uint32_t b = reader.u8();
        const std::uint32_t a = reader.u8();
        material.colour = (a << 24) | (r << 16) | (g << 8) | b;
        reader.u32();  // unused
        const bool textured = reader.i32() != 0;
        if ((*parts)[0].version >= 0x30400 && reader.left() >= 12) {
            const float ambient = reader.f32();
            const float specular = reader.f32();
            const float diffuse = reader.f32();
            if (finite(ambient) && finite(diffuse)) {
                material.ambient = ambient;
                material.diffuse = diffuse;
            }
            material.specular = finite(specular) ? specular : 0.0F;
        }
        if (!reader.ok()) {
            return fail(ClumpError::Damaged);
        }
        for (std::size_t i = 1; i < parts->size(); ++i) {
            if ((*parts)[i].type == rw::kExtension) {
                readEnvironmentMap((*parts)[i].body, material);
                readCarReflection((*parts)[i].body, material);
                break;
            }
        }
        if (!textured) {
            return true;
        }
        for (std::size_t i = 1; i < parts->size(); ++i) {
            if ((*parts)[i].type == rw::kTexture) {
                material.texture = textureName((*parts)[i].body);
                break;
            }
        }
        return true;
    }

    // A texture chunk's name is its first string; its mask, the second, is not drawn.
    static std::string textureName(std::string_view textureBody) {
        if (const std::optional<rw::Chunk> name = rw::findChunk(textureBody, rw::kString)) {
            return std::string(untilNul(name->body).substr(0, 31));
        }
        return {};
    }

    // The environment map among a material's effects, as the material effects
    // plugin reads them: the effects, then two slots, each its effect's type
    // and data. An effect this reader does not know ends the reading, and
    // damaged data leaves the material without a map: it is drawn all the same.
    static void readEnvironmentMap(std::string_view extension, ClumpMaterial& material) {
        const std::optional<rw::Chunk> effects = rw::findChunk(extension, rw::kMaterialEffects);
        if (!effects) {
            return;
        }
        enum : std::uint32_t {
            kNone = 0,
            kBump = 1,
            kEnvironment = 2,
            kDual = 4,
            kUvTransform = 5
        };
        ByteReader reader(effects->body);
        material.effects = reader.u32();  // told again by the slots
        // A texture chunk, when the flag before it says one follows; its name.
        const auto texture = [&reader]() -> std::optional<std::string> {
            if (reader.i32() == 0) {
                return std::string();
            }
            while (reader.ok() && !reader.atEnd()) {
                const std::optional<rw::Chunk> chunk = rw::nextChunk(reader);
                if (!chunk) {
                    return std::nullopt;
                }
                if (chunk->type == rw::kTexture) {
                    return textureName(chunk->body);
                }
            }
            return std::nullopt;
        };
        for (int slot = 0; slot < 2 && reader.ok(); ++slot) {
            const std::uint32_t type = reader.u32();
            if (type == kBump) {
                reader.f32();
                if (!texture() || !texture()) {
                    return;
                }
            } else if (type == kEnvironment) {
                const float coefficient = reader.f32();
                reader.i32();  // whether the frame buffer's alpha weighs it
                const std::optional<std::string> name = texture();
                if (!reader.ok() || !name) {
                    return;
                }
                material.environmentMap = true;
                material.environmentCoefficient = finite(coefficient) ? coefficient : 0.0F;
                material.environmentTexture = *name;
                return;
            } else if (type == kDual) {
                reader.i32();
                reader.i32();
                if (!texture()) {
                    return;
                }
            } else if (type != kNone && type != kUvTransform) {
                return;
            }
        }
    }

    // San Andreas' reflection data: the map's scale across and down, the
    // scale of the world's offset (not drawn: the car stands at the world's
    // middle), the shininess, and a texture the game ignores. The game keeps
    // each scale in eighths in a signed byte and the shininess in 255ths in
    // an unsigned one, and so do these. A record of another size leaves the
    // defaults.
    static void readCarReflection(std::string_view extension, ClumpMaterial& material) {
        const std::optional<rw::Chunk> data = rw::findChunk(extension, rw::kCarReflection);
        if (!data || data->body.size() != 24) {
            return;
        }
        ByteReader reader(data->body);
        const float scaleX = reader.f32();
        const float scaleY = reader.f32();
        reader.f32();
        reader.f32();
        const float shininess = reader.f32();
        const auto eighths = [](float value) {
            return static_cast<float>(static_cast<std::int8_t>(keptInAByte(value, 8.0F))) / 8.0F;
        };
        material.carReflectionScaleX = eighths(scaleX);
        material.carReflectionScaleY = eighths(scaleY);
        material.carShininess = static_cast<float>(keptInAByte(shininess, 255.0F)) / 255.0F;
    }

    bool readAtomic(std::string_view bytes, Clump& clump) {
        const std::optional<rw::Chunk> header = rw::findChunk(bytes, rw::kStruct);
        if (!header) {
            return fail(ClumpError::Damaged);
        }
        ByteReader reader(header->body);
        ClumpAtomic atomic;
        atomic.frame = reader.i32();
        atomic.geometry = reader.i32();
        if (!reader.ok() || atomic.frame < 0 ||
            static_cast<std::size_t>(atomic.frame) >= clump.frames.size() || atomic.geometry < 0 ||
            static_cast<std::size_t>(atomic.geometry) >= clump.geometries.size()) {
            return fail(ClumpError::Damaged);
        }
        clump.atomics.push_back(atomic);
        return true;
    }

  private:
    Game m_game;
};

}  // namespace

ClumpResult readClump(std::string_view bytes, Game game) {
    ClumpResult result;
    const std::optional<rw::Chunk> chunk = rw::findChunk(bytes, rw::kClump);
    if (!chunk) {
        result.error = ClumpError::NotAModel;
        return result;
    }
    if (!rw::knownVersion(chunk->version, game)) {
        result.error = ClumpError::OtherVersion;
        return result;
    }
    ClumpReader reader(game);
    Clump clump;
    if (!reader.readClumpBody(*chunk, clump)) {
        result.error = reader.error;
        return result;
    }
    result.clump = std::move(clump);
    return result;
}

}  // namespace model
