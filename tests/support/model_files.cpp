#include "model_files.h"

#include <algorithm>
#include <cstring>

namespace test::model_files {

namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void putFloat(std::string& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    put32(out, bits);
}
void putName(std::string& out, std::string_view name, std::size_t size) {
    std::string field(name.substr(0, size));
    field.resize(size, '\0');
    out += field;
}

std::uint32_t unpacked(std::uint32_t libraryId) {
    if ((libraryId & 0xFFFF0000U) != 0) {
        return (((libraryId >> 14) & 0x3FF00U) + 0x30000U) | ((libraryId >> 16) & 0x3FU);
    }
    return libraryId << 8;
}

std::string structOf(std::string_view body, std::uint32_t id) {
    return chunk(1, body, id);
}
std::string stringOf(std::string_view text, std::uint32_t id) {
    std::string padded(text);
    padded.resize((text.size() + 4) & ~std::size_t{3}, '\0');
    return chunk(2, padded, id);
}
std::string extension(std::string_view body, std::uint32_t id) {
    return chunk(3, body, id);
}

std::string material(const Material& m, std::uint32_t id, bool sanAndreas) {
    std::string body;
    put32(body, 0);
    body += static_cast<char>((m.rgba >> 24) & 0xFF);
    body += static_cast<char>((m.rgba >> 16) & 0xFF);
    body += static_cast<char>((m.rgba >> 8) & 0xFF);
    body += static_cast<char>(m.rgba & 0xFF);
    put32(body, 0);
    put32(body, m.texture.empty() ? 0 : 1);
    if (unpacked(id) >= 0x30400) {
        putFloat(body, 1.0F);
        putFloat(body, m.specular);
        putFloat(body, 1.0F);
    }
    std::string content = structOf(body, id);
    if (!m.texture.empty()) {
        std::string filter;
        put32(filter, 0x1106);
        content += chunk(
            6,
            structOf(filter, id) + stringOf(m.texture, id) + stringOf("", id) + extension("", id),
            id);
    }
    // Material effects as the games' files carry them: none, or an
    // environment map in the first slot.
    std::string effects;
    if (m.environmentTexture.empty()) {
        put32(effects, 0);
    } else {
        std::string filter;
        put32(filter, 0x1106);
        put32(effects, m.effects);
        put32(effects, 2);  // an environment map
        putFloat(effects, m.environmentCoefficient);
        put32(effects, 0);  // the frame buffer's alpha not used
        put32(effects, 1);  // a texture follows
        effects += chunk(6,
                         structOf(filter, id) + stringOf(m.environmentTexture, id) +
                             stringOf("", id) + extension("", id),
                         id);
        put32(effects, 0);  // nothing in the second slot
    }
    std::string materialExtensions = chunk(0x120, effects, id);
    if (sanAndreas) {
        // Reflection (its scale, offset, intensity and a texture of none),
        // specular (its level and texture name) and a UV animation's name.
        std::string reflection;
        for (float f : m.carReflection) {
            putFloat(reflection, f);
        }
        put32(reflection, 0);
        std::string specular;
        putFloat(specular, 0.3F);
        putName(specular, "glint", 24);
        std::string uvAnimation;
        put32(uvAnimation, 1);
        putName(uvAnimation, "wave", 32);
        if (m.carReflectionWritten) {
            materialExtensions += chunk(0x253F2FC, reflection, id);
        }
        materialExtensions += chunk(0x253F2F6, specular, id) +
                              chunk(0x135, structOf(uvAnimation, id), id);
    }
    content += extension(materialExtensions, id);
    return chunk(7, content, id);
}

std::string geometry(const Geometry& g, std::uint32_t id, bool sanAndreas) {
    std::string body;
    std::uint32_t flags = 0x02 | 0x40;  // positions, modulated by the material colour
    if (!g.uvs.empty()) {
        flags |= 0x04;
    }
    if (!g.normals.empty()) {
        flags |= 0x10 | 0x20;
    }
    put32(body, flags);
    put32(body, static_cast<std::uint32_t>(g.triangles.size()));
    put32(body, static_cast<std::uint32_t>(g.positions.size()));
    put32(body, 1);
    if (unpacked(id) < 0x34000) {
        putFloat(body, 1.0F);
        putFloat(body, 0.0F);
        putFloat(body, 1.0F);
    }
    for (const auto& uv : g.uvs) {
        putFloat(body, uv[0]);
        putFloat(body, uv[1]);
    }
    for (const auto& t : g.triangles) {
        put16(body, t[1]);
        put16(body, t[0]);
        put16(body, t[3]);
        put16(body, t[2]);
    }
    for (int i = 0; i < 4; ++i) {
        putFloat(body, i == 3 ? 10.0F : 0.0F);  // bounding sphere
    }
    put32(body, 1);
    put32(body, g.normals.empty() ? 0 : 1);
    for (const auto& p : g.positions) {
        for (float f : p) {
            putFloat(body, f);
        }
    }
    for (const auto& n : g.normals) {
        for (float f : n) {
            putFloat(body, f);
        }
    }
    std::string list;
    put32(list, static_cast<std::uint32_t>(g.materials.size()));
    for (const Material& m : g.materials) {
        put32(list, static_cast<std::uint32_t>(m.sameAs));
    }
    std::string materials = structOf(list, id);
    for (const Material& m : g.materials) {
        if (m.sameAs < 0) {
            materials += material(m, id, sanAndreas);
        }
    }
    // A bin mesh as the games' files carry one, to be skipped.
    std::string binMesh;
    put32(binMesh, 0);
    put32(binMesh, 0);
    put32(binMesh, 0);
    std::string geometryExtensions = chunk(0x50E, binMesh, id);
    if (sanAndreas) {
        // One 2d effect (a light) of its 76 bytes, a night colour for every
        // vertex, and breakable data of none.
        std::string effects;
        put32(effects, 1);
        for (int i = 0; i < 3; ++i) {
            putFloat(effects, 0.5F);
        }
        put32(effects, 0);  // a light
        put32(effects, 76);
        effects += std::string(76, '\x07');
        std::string night;
        put32(night, 1);
        for (std::size_t i = 0; i < g.positions.size(); ++i) {
            put32(night, 0x80402010);
        }
        std::string breakable;
        put32(breakable, 0);
        geometryExtensions += chunk(0x253F2F8, effects, id) + chunk(0x253F2F9, night, id) +
                              chunk(0x253F2FD, breakable, id);
    }
    return chunk(
        0x0F, structOf(body, id) + chunk(8, materials, id) + extension(geometryExtensions, id), id);
}

}  // namespace

std::string chunk(std::uint32_t type, std::string_view body, std::uint32_t libraryId) {
    std::string out;
    put32(out, type);
    put32(out, static_cast<std::uint32_t>(body.size()));
    put32(out, libraryId);
    out += body;
    return out;
}

std::string dff(const Clump& clump, std::uint32_t id) {
    std::string header;
    put32(header, static_cast<std::uint32_t>(clump.atomics.size()));
    if (unpacked(id) > 0x33000) {
        put32(header, 0);
        put32(header, 0);
    }
    std::string frames;
    put32(frames, static_cast<std::uint32_t>(clump.frames.size()));
    for (const Frame& f : clump.frames) {
        for (float v : f.rotation) {
            putFloat(frames, v);
        }
        for (float v : f.position) {
            putFloat(frames, v);
        }
        put32(frames, static_cast<std::uint32_t>(f.parent));
        put32(frames, 0);
    }
    std::string frameList = structOf(frames, id);
    for (const Frame& f : clump.frames) {
        frameList += extension(f.name.empty() ? std::string() : chunk(0x0253F2FE, f.name, id), id);
    }
    std::string geometries;
    put32(geometries, static_cast<std::uint32_t>(clump.geometries.size()));
    std::string geometryList = structOf(geometries, id);
    for (const Geometry& g : clump.geometries) {
        geometryList += geometry(g, id, clump.sanAndreasExtensions);
    }
    std::string body =
        structOf(header, id) + chunk(0x0E, frameList, id) + chunk(0x1A, geometryList, id);
    for (const Atomic& a : clump.atomics) {
        std::string atomic;
        put32(atomic, static_cast<std::uint32_t>(a.frame));
        put32(atomic, static_cast<std::uint32_t>(a.geometry));
        put32(atomic, 5);
        put32(atomic, 0);
        body += chunk(0x14, structOf(atomic, id) + extension("", id), id);
    }
    // San Andreas' collision: a COL3 file of its own inside the chunk.
    std::string collision;
    if (clump.sanAndreasExtensions) {
        collision = "COL3";
        put32(collision, 24);
        collision += std::string(24, '\0');
    }
    body += extension(collision.empty() ? std::string() : chunk(0x253F2FA, collision, id), id);
    return chunk(0x10, body, id);
}

Geometry cube(float size, const Material& frontBack, const Material& sides,
              const Material& topBottom) {
    Geometry g;
    g.materials = {frontBack, sides, topBottom};
    const float h = size / 2;
    // Each face: its normal, two axes across it, its material.
    struct Face {
        std::array<float, 3> n, u, v;
        std::uint16_t material;
    };
    const Face faces[] = {
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 0}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 0},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 1},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 2},  {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, 2},
    };
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint16_t>(g.positions.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            std::array<float, 3> p{};
            for (int k = 0; k < 3; ++k) {
                p[static_cast<std::size_t>(k)] = h * (f.n[static_cast<std::size_t>(k)] +
                                                      c[0] * f.u[static_cast<std::size_t>(k)] +
                                                      c[1] * f.v[static_cast<std::size_t>(k)]);
            }
            g.positions.push_back(p);
            g.normals.push_back(f.n);
            g.uvs.push_back({(c[0] + 1) / 2, (1 - c[1]) / 2});
        }
        g.triangles.push_back({base, static_cast<std::uint16_t>(base + 1),
                               static_cast<std::uint16_t>(base + 2), f.material});
        g.triangles.push_back({base, static_cast<std::uint16_t>(base + 2),
                               static_cast<std::uint16_t>(base + 3), f.material});
    }
    return g;
}

std::string txd(const std::vector<Texture>& textures, std::uint32_t id) {
    std::string count;
    put16(count, static_cast<std::uint32_t>(textures.size()));
    put16(count, 0);
    std::string body = structOf(count, id);
    for (const Texture& t : textures) {
        std::string s;
        put32(s, t.platform);
        put32(s, 0x1106);
        putName(s, t.name, 32);
        putName(s, "", 32);
        put32(s, t.rasterFormat);
        put32(s, t.alphaOrFourCc);
        put16(s, static_cast<std::uint32_t>(t.width));
        put16(s, static_cast<std::uint32_t>(t.height));
        s += static_cast<char>(t.depth);
        s += static_cast<char>(t.levels.size());
        s += static_cast<char>(4);  // a texture raster
        s += static_cast<char>(t.compression);
        s += t.palette;
        for (const std::string& level : t.levels) {
            put32(s, static_cast<std::uint32_t>(level.size()));
            s += level;
        }
        body += chunk(0x15, structOf(s, id) + extension("", id), id);
    }
    body += extension("", id);
    return chunk(0x16, body, id);
}

Texture plainTexture(std::string name, int width, int height, std::uint32_t argb) {
    Texture t;
    t.name = std::move(name);
    t.rasterFormat = 0x0500;
    t.alphaOrFourCc = 1;
    t.width = width;
    t.height = height;
    std::string level;
    for (int i = 0; i < width * height; ++i) {
        put32(level, argb);  // blue, green, red, alpha in memory
    }
    t.levels.push_back(level);
    return t;
}

namespace {

// A square DXT1 texture of `levels` mip levels, every block `block`.
Texture dxt1Of(std::string name, int side, const std::string& block, int levels) {
    Texture t;
    t.name = std::move(name);
    t.rasterFormat = 0x0200;
    t.depth = 16;
    t.compression = 1;
    t.width = t.height = side;
    for (int s = side, i = 0; i < levels; ++i, s = std::max(1, s / 2)) {
        const auto blocks =
            static_cast<std::size_t>((s + 3) / 4) * static_cast<std::size_t>((s + 3) / 4);
        std::string level;
        for (std::size_t b = 0; b < blocks; ++b) {
            level += block;
        }
        t.levels.push_back(level);
    }
    return t;
}

}  // namespace

Texture dxt1Texture(std::string name, int side) {
    return dxt1Of(std::move(name), side, std::string(8, '\x5A'), 1);
}

Texture dxt1Plain(std::string name, int side, std::uint16_t rgb565) {
    // Both end colours the same, every index 0.
    std::string block;
    put16(block, rgb565);
    put16(block, rgb565);
    put32(block, 0);
    return dxt1Of(std::move(name), side, block, 2);
}

Texture direct3d9(Texture t) {
    const bool alpha = t.platform == 8 ? t.alphaOrFourCc != 0 : (t.compression & 1) != 0;
    const int compression = t.compression;
    t.platform = 9;
    int flags = alpha ? 1 : 0;
    if (compression != 0) {
        const char fourCc[] = {'D', 'X', 'T', static_cast<char>('0' + compression)};
        t.alphaOrFourCc = 0;
        for (int i = 0; i < 4; ++i) {
            t.alphaOrFourCc |= static_cast<std::uint32_t>(static_cast<unsigned char>(fourCc[i]))
                               << (8 * i);
        }
        flags |= 8;
    } else {
        // Direct3D's own numbers for the raster formats.
        switch (t.rasterFormat & 0x0F00) {
            case 0x0100:
                t.alphaOrFourCc = 25;  // A1R5G5B5
                break;
            case 0x0200:
                t.alphaOrFourCc = 23;  // R5G6B5
                break;
            case 0x0300:
                t.alphaOrFourCc = 26;  // A4R4G4B4
                break;
            case 0x0500:
                t.alphaOrFourCc = (t.rasterFormat & 0x2000) != 0 ? 41 : 21;  // P8, A8R8G8B8
                break;
            case 0x0600:
                t.alphaOrFourCc = 22;  // X8R8G8B8
                break;
            default:
                t.alphaOrFourCc = 0;
                break;
        }
    }
    t.compression = flags;
    return t;
}

std::string archiveVersion2(const std::vector<ArchiveFile>& files) {
    std::string head = "VER2";
    put32(head, static_cast<std::uint32_t>(files.size()));
    std::size_t sector = (8 + 32 * files.size() + 2047) / 2048;
    std::string body;
    for (const ArchiveFile& file : files) {
        const std::size_t sectors = (file.bytes.size() + 2047) / 2048;
        put32(head, static_cast<std::uint32_t>(sector));
        put16(head, static_cast<std::uint32_t>(sectors));
        put16(head, 0);
        putName(head, file.name, 24);
        body += file.bytes;
        body.resize(body.size() + (sectors * 2048 - file.bytes.size()), '\0');
        sector += sectors;
    }
    head.resize((head.size() + 2047) / 2048 * 2048, '\0');
    return head + body;
}

std::pair<std::string, std::string> archive(const std::vector<ArchiveFile>& files) {
    std::string img;
    std::string dir;
    for (const ArchiveFile& file : files) {
        const std::size_t sectors = (file.bytes.size() + 2047) / 2048;
        put32(dir, static_cast<std::uint32_t>(img.size() / 2048));
        put32(dir, static_cast<std::uint32_t>(sectors));
        putName(dir, file.name, 24);
        img += file.bytes;
        img.resize(img.size() + (sectors * 2048 - file.bytes.size()), '\0');
    }
    return {img, dir};
}

Clump sampleCar() {
    Clump car;
    const Material own{0x808080FF, "body"};
    car.frames = {
        {"testcar", -1, {0, 0, 0}},
        {"chassis_dummy", 0, {0, 0, 0}},
        {"chassis_hi", 1, {0, 0, 0}},
        {"chassis_vlo", 1, {0, 0, 0}},
        {"bonnet_dummy", 0, {0, 1.5F, 0.5F}},
        {"bonnet_hi_ok", 4, {0, 0, 0}},
        {"bonnet_hi_dam", 4, {0, 0, 0}},
        {"wheel_rf_dummy", 0, {1, 1, -0.5F}},
        {"wheel_lf_dummy", 0, {-1, 1, -0.5F}},
        {"wheel_rb_dummy", 0, {1, -1, -0.5F}},
        {"wheel_lb_dummy", 0, {-1, -1, -0.5F}},
    };
    car.geometries = {
        cube(2, {kPrimaryRgba, ""}, {kSecondaryRgba, ""}, own),
        cube(3, {0x0000FFFF, ""}, {0x0000FFFF, ""}, {0x0000FFFF, ""}),
        cube(0.5F, {0xFFFF00FF, ""}, {0xFFFF00FF, ""}, {0xFFFF00FF, "shared"}),
        cube(0.5F, {0xFF0000FF, ""}, {0xFF0000FF, ""}, {0xFF0000FF, ""}),
    };
    car.atomics = {{2, 0}, {3, 1}, {5, 2}, {6, 3}};
    return car;
}

Clump sampleWheels() {
    Clump wheels;
    wheels.frames = {{"wheels", -1, {0, 0, 0}},
                     {"wheel_test_l0", 0, {0, 0, 0}},
                     {"wheel_test_l1", 0, {0, 0, 0}}};
    Geometry wheel = cube(0.5F, {0x202020FF, ""}, {0x202020FF, "tyre"}, {0x202020FF, ""});
    // Its outer face on the right, away from the car.
    for (auto& p : wheel.positions) {
        p[0] += 0.25F;
    }
    wheels.geometries = {wheel, cube(0.1F, {0xFF0000FF, ""}, {0xFF0000FF, ""}, {0xFF0000FF, ""})};
    wheels.atomics = {{2, 1}, {1, 0}};
    return wheels;
}

Clump sampleSanAndreasCar() {
    Clump car;
    car.sanAndreasExtensions = true;
    car.frames = {
        {"sacar", -1, {0, 0, 0}},
        {"chassis_dummy", 0, {0, 0, 0}},
        {"chassis", 1, {0, 0, 0}},
        {"chassis_vlo", 1, {0, 0, 0}},
        {"wheel_rf_dummy", 0, {1, 1, -0.5F}},
        // The game hangs the wheel on its dummy itself: its own place is dropped.
        {"wheel", 4, {0, 0, 2}},
        {"wheel_lf_dummy", 0, {-1, 1, -0.5F}},
        {"wheel_rb_dummy", 0, {1, -1, -0.5F}},
        {"wheel_lb_dummy", 0, {-1, -1, -0.5F}},
        {"boot_dummy", 0, {0, -1.5F, 0}},
        {"boot_ok", 9, {0, 0, 0}},
    };
    Geometry wheel = cube(0.5F, {0x202020FF, ""}, {0x808080FF, "tyre"}, {0x202020FF, ""});
    for (auto& p : wheel.positions) {
        p[0] += 0.25F;  // its outer face on the right, away from the car
    }
    // Colour 1 shines, under the shared map, as the game's cars' paint does.
    Material shining{kPrimaryRgba, ""};
    shining.environmentTexture = "vehicleenvmap128";
    shining.carReflection = {1, 1, 0, 0, 0.25F};
    car.geometries = {
        cube(2, shining, {kSecondaryRgba, ""}, {kTertiaryRgba, ""}),
        cube(3, {0x0000FFFF, ""}, {0x0000FFFF, ""}, {0x0000FFFF, ""}),
        wheel,
        cube(1, {kLeftFrontLampRgba, "vehiclelights128"}, {kQuaternaryRgba, ""},
             {0x102030FF, "vehiclelights128"}),
    };
    car.atomics = {{2, 0}, {3, 1}, {5, 2}, {10, 3}};
    return car;
}

std::vector<GameFile> sampleSanAndreasGame(std::uint32_t id) {
    const std::string img =
        archiveVersion2({{"other.dff", std::string(100, 'x')},
                         {"SACAR.DFF", dff(sampleSanAndreasCar(), id)},
                         {"sacar.txd", txd({direct3d9(dxt1Plain("tyre", 8, 0x07E0))}, id)}});
    const std::string vehicleTextures =
        txd({direct3d9(dxt1Plain("vehiclelights128", 8, 0x4208)),
             direct3d9(plainTexture("vehiclelightson128", 2, 2, 0xFFFFFF00)),
             direct3d9(plainTexture("vehicleenvmap128", 2, 2, 0xFF404040))},
            id);
    return {
        {"models/gta3.img", img},
        {"models/generic/vehicle.txd", vehicleTextures},
        {"data/default.dat", "# shared files\r\nIDE DATA\\VEHICLES.IDE\r\n"},
        {"data/gta.dat", "IDE DATA\\MAPS\\TEST.IDE\r\n"},
        {"data/maps/test.ide", "objs\r\n300, lamp, generic, 30, 0\r\nend\r\n"},
        {"data/vehicles.ide",
         "cars\r\n"
         "400, sacar, sacar, car, SACAR, SACAR, null, richfamily, 10, 7, 0, 250, 0.7, 0.8, -1\r\n"
         "401, sabike, sacar, bike, SABIKE, SABIKE, bikes, motorbike, 10, 0, 0, 23, 0.6, 0.6, "
         "-1\r\n"
         "end\r\n"},
    };
}

std::vector<GameFile> sampleGame(std::uint32_t id, Layout layout) {
    const bool vc = layout == Layout::ViceCity;
    const auto [img, dir] =
        archive({{"other.dff", std::string(100, 'x')},
                 {"TESTCAR.DFF", dff(sampleCar(), id)},
                 {"testcar.txd", txd({plainTexture("body", 2, 2, 0xFF336699)}, id)}});
    const std::string shared = vc ? "MODELS\\GENERIC\\VEHICLE.TXD" : "MODELS\\GENERIC.TXD";
    // The car's own dictionary comes first: the shared "body" is never seen.
    std::string sharedTextures =
        txd({plainTexture("shared", 2, 2, 0xFF00FF00), plainTexture("tyre", 1, 1, 0xFF111111),
             plainTexture("body", 1, 1, 0xFFFF0000)},
            id);
    // Vice City's lines name an animation file before the class.
    const std::string cars =
        vc ? "130, testcar, testcar, car, TESTCAR, TESTCAR, null, richfamily, 10, 7, 0, 250, "
             "1.0\r\n"
             "131, testboat, testcar, boat, TESTBOAT, TESTBOAT, null, ignore, 10, 7, 0, -1, 1.0\r\n"
           : "90, testcar, testcar, car, TESTCAR, TESTCAR, richfamily, 10, 7, 0, 250, 1.0\r\n"
             "91, testboat, testcar, boat, TESTBOAT, TESTBOAT, ignore, 10, 7, 0, -1, 1.0\r\n";
    return {
        {"models/gta3.img", img},
        {"models/gta3.dir", dir},
        {"models/generic/wheels.dff", dff(sampleWheels(), id)},
        {vc ? "models/generic/vehicle.txd" : "models/generic.txd", sharedTextures},
        {"data/default.dat", "# shared files\r\nIDE DATA\\DEFAULT.IDE\r\nTEXDICTION " + shared +
                                 "\r\nMODELFILE MODELS\\GENERIC\\WHEELS.DFF\r\n"},
        {vc ? "data/gta_vc.dat" : "data/gta3.dat", "IDE DATA\\MAPS\\TEST.IDE\r\n"},
        {"data/maps/test.ide", "objs\r\n300, lamp, generic, 1, 30, 0\r\nend\r\n"},
        {"data/default.ide",
         "objs\r\n250, wheel_test, generic, 2, 20, 70, 0\r\nend\r\ncars\r\n" + cars + "end\r\n"},
    };
}

}  // namespace test::model_files
