#pragma once

// Writes the games' model files in small: RenderWare clumps (DFF), texture
// dictionaries (TXD), IMG archives and the text files that name their parts,
// so that tests, benchmarks and fuzz seeds need none of the games' own files.
// Plain C++: no test framework.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test::model_files {

// Library IDs as the files carry them.
inline constexpr std::uint32_t kGta3Unpacked = 0x00000310;  // 3.1.0.0, GTA III's early files
inline constexpr std::uint32_t kGta3 = 0x0401FFFF;          // 3.1.0.1
inline constexpr std::uint32_t kVc = 0x1003FFFF;            // 3.4.0.3
inline constexpr std::uint32_t kSanAndreas = 0x1803FFFF;    // 3.6.0.3, San Andreas' own
inline constexpr std::uint32_t kRw37 = 0x1C02FFFF;          // 3.7.0.2, later than any game

std::string chunk(std::uint32_t type, std::string_view body, std::uint32_t libraryId = kVc);

struct Material {
    std::uint32_t rgba = 0xFFFFFFFF;  // red in the high byte: 0xRRGGBBAA
    std::string texture;              // empty for none
    int sameAs = -1;                  // an earlier material of the list it is, written as no chunk
    float specular = 1.0F;            // as the games' own files mostly give it
    // An environment map among the material effects, Vice City's way: its
    // texture's name and coefficient; none when the name is empty.
    std::string environmentTexture = {};
    float environmentCoefficient = 1.0F;
    std::uint32_t effects = 2;  // the effects' kind with a map: 2 the map alone, 3 with a bump map
    // San Andreas' reflection record, written in its models only: the map's
    // scale across and down, the offset's scale, the shininess; none when
    // `carReflectionWritten` is false.
    std::array<float, 5> carReflection = {1.0F, 1.0F, 0.0F, 0.0F, 0.5F};
    bool carReflectionWritten = true;
};

struct Geometry {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;            // empty for none
    std::vector<std::array<float, 2>> uvs;                // empty for none
    std::vector<std::array<std::uint16_t, 4>> triangles;  // corners a, b, c, then the material
    std::vector<Material> materials;
};

struct Frame {
    std::string name;
    int parent = -1;
    std::array<float, 3> position{0, 0, 0};
    // right, up, at
    std::array<float, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
};

struct Atomic {
    int frame = 0;
    int geometry = 0;
};

struct Clump {
    std::vector<Frame> frames;
    std::vector<Geometry> geometries;
    std::vector<Atomic> atomics;
    // The extensions San Andreas' files carry beside what the picture reads:
    // 2d effects, night colours and breakable parts in the geometries,
    // reflection, specular and UV animation data in the materials, the
    // collision in the clump's own.
    bool sanAndreasExtensions = false;
};

std::string dff(const Clump& clump, std::uint32_t libraryId = kVc);

// A cube of side `size` centred on the origin, two faces in each of the
// materials given (front and back, left and right, top and bottom), textured
// corner to corner.
Geometry cube(float size, const Material& frontBack, const Material& sides,
              const Material& topBottom);

// The marker colours the games paint.
inline constexpr std::uint32_t kPrimaryRgba = 0x3CFF00FF;
inline constexpr std::uint32_t kSecondaryRgba = 0xFF00AFFF;
// San Andreas' for colours 3 and 4, and its lamps' (left front, right front,
// left rear, right rear), textured with the shared lights texture.
inline constexpr std::uint32_t kTertiaryRgba = 0x00FFFFFF;
inline constexpr std::uint32_t kQuaternaryRgba = 0xFF00FFFF;
inline constexpr std::uint32_t kLeftFrontLampRgba = 0xFFAF00FF;
inline constexpr std::uint32_t kRightRearLampRgba = 0xFF3C00FF;

struct Texture {
    std::string name;
    std::uint32_t platform = 8;      // Direct3D 8
    std::uint32_t rasterFormat = 0;  // 0x0500 for 8888...
    std::uint32_t alphaOrFourCc = 0;
    int width = 1;
    int height = 1;
    int depth = 32;
    int compression = 0;              // 1 DXT1, 3 DXT3 on Direct3D 8; flags on Direct3D 9
    std::string palette;              // raw entries
    std::vector<std::string> levels;  // raw bytes of each mip level
};

std::string txd(const std::vector<Texture>& textures, std::uint32_t libraryId = kVc);

// A 32-bit texture of one colour (0xAARRGGBB).
Texture plainTexture(std::string name, int width, int height, std::uint32_t argb);
// A square DXT1 texture of one level, every block the same.
Texture dxt1Texture(std::string name, int side);
// A square DXT1 texture of one colour (565) with a second, smaller mip level.
Texture dxt1Plain(std::string name, int side, std::uint16_t rgb565);
// The same texture as Direct3D 9 holds it, San Andreas' way: the format's
// Direct3D name (a FourCC for DXT) in place of the alpha, flags in place of
// the compression.
Texture direct3d9(Texture texture);

struct ArchiveFile {
    std::string name;
    std::string bytes;
};

// The archive's bytes (each file starting at a sector) and its index.
std::pair<std::string, std::string> archive(const std::vector<ArchiveFile>& files);
// San Andreas' archive (version 2): "VER2", the count and the entries, then
// the files, each starting at a sector.
std::string archiveVersion2(const std::vector<ArchiveFile>& files);

// A whole small game: a car "testcar" (its model and dictionary in the
// archive, the item definition and level files in data), its wheel in
// models\generic\wheels.dff, the shared textures where each game keeps them
// (models\generic\vehicle.txd, GTA III's models\generic.txd), its level file
// data\gta_vc.dat or data\gta3.dat, its item definitions in the game's form.
// Each file by its path below the game folder, with forward slashes.
struct GameFile {
    std::string path;
    std::string bytes;
};
enum class Layout { ViceCity, Gta3 };
std::vector<GameFile> sampleGame(std::uint32_t libraryId = kVc, Layout layout = Layout::ViceCity);

// A whole small San Andreas: a car "sacar" of 3.6 (its model and its Direct3D
// 9 dictionary in the version 2 archive models\gta3.img), its line in
// data\vehicles.ide, which data\default.dat names, data\gta.dat, and the
// shared models\generic\vehicle.txd with the lights textures (the lit one
// yellow, 0xFFFFFF00).
std::vector<GameFile> sampleSanAndreasGame(std::uint32_t libraryId = kSanAndreas);
// The San Andreas car: a chassis cube in colours 1, 2 and 3, a boot (a cube
// behind it) in colour 4 at its sides, a left front lamp at its front and back
// and a lamp of no lamp's colour on top, and its own wheel ("wheel" below
// wheel_rf_dummy, two metres above it) with a texture of its own dictionary.
Clump sampleSanAndreasCar();

// The sample car's clump: a chassis cube (faces in colour 1, colour 2 and its
// own, the own ones textured), a bonnet with an undamaged and a damaged part,
// a low-detail body, and four wheel dummies.
Clump sampleCar();
// One wheel, "wheel_test_l0", a flat box on the right side's axle.
Clump sampleWheels();

}  // namespace test::model_files
