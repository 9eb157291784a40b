// The readers of the games' model files, each on bytes the tests write.
#include "archive.h"
#include "clump.h"
#include "item_definitions.h"
#include "model_files.h"
#include "texture_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace mf = test::model_files;

namespace {

std::string put32(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return out;
}

// --- DFF ---------------------------------------------------------------

struct VersionCase {
    const char* name;
    std::uint32_t libraryId;
};

class ClumpVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ClumpVersions, GivesFramesGeometriesAndAtomics) {
    const model::ClumpResult read =
        model::readClump(mf::dff(mf::sampleCar(), GetParam().libraryId));
    ASSERT_TRUE(read.clump);
    const model::Clump& clump = *read.clump;
    ASSERT_EQ(clump.frames.size(), 11U);
    EXPECT_EQ(clump.frames[5].name, "bonnet_hi_ok");
    EXPECT_EQ(clump.frames[5].parent, 4);
    EXPECT_FLOAT_EQ(clump.frames[4].placement.pos[1], 1.5F);
    ASSERT_EQ(clump.geometries.size(), 4U);
    const model::ClumpGeometry& chassis = clump.geometries[0];
    EXPECT_EQ(chassis.vertices.size(), 24U);
    EXPECT_EQ(chassis.triangles.size(), 12U);
    ASSERT_EQ(chassis.materials.size(), 3U);
    EXPECT_EQ(chassis.materials[0].colour, 0xFF3CFF00U);
    EXPECT_EQ(chassis.materials[2].texture, "body");
    EXPECT_TRUE(chassis.hasNormals);
    // The first triangle as the cube wrote it: corners 0, 1, 2 of the front face.
    EXPECT_EQ(chassis.triangles[0].a, 0U);
    EXPECT_EQ(chassis.triangles[0].b, 1U);
    EXPECT_EQ(chassis.triangles[0].c, 2U);
    EXPECT_FLOAT_EQ(chassis.vertices[0].y, 1.0F);
    EXPECT_FLOAT_EQ(chassis.vertices[2].u, 1.0F);
    ASSERT_EQ(clump.atomics.size(), 4U);
    EXPECT_EQ(clump.atomics[2].frame, 5);
    EXPECT_EQ(clump.atomics[2].geometry, 2);
}

INSTANTIATE_TEST_SUITE_P(, ClumpVersions,
                         ::testing::Values(VersionCase{"Gta3Unpacked", mf::kGta3Unpacked},
                                           VersionCase{"Gta3", mf::kGta3},
                                           VersionCase{"ViceCity", mf::kVc},
                                           VersionCase{"Gta3Bodies33", 0x0C02FFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadClump {
    const char* name;
    std::string bytes;
    model::ClumpError error;
};

// A clump of one frame and one geometry claiming `vertices` with nothing
// behind the claim.
std::string claimingVertices(std::uint32_t vertices) {
    std::string frame;
    for (float f : {1.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F, 0.0F}) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        frame += put32(bits);
    }
    frame += put32(0xFFFFFFFF) + put32(0);
    const std::string geometry = put32(0x02) + put32(1) + put32(vertices) + put32(1);
    return mf::chunk(0x10, mf::chunk(1, put32(0) + put32(0) + put32(0)) +
                               mf::chunk(0x0E, mf::chunk(1, put32(1) + frame) + mf::chunk(3, "")) +
                               mf::chunk(0x1A, mf::chunk(1, put32(1)) +
                                                   mf::chunk(0x0F, mf::chunk(1, geometry))));
}

std::vector<BadClump> badClumps() {
    const std::string good = mf::dff(mf::sampleCar());
    std::string pastEnd = good;
    pastEnd[4] = '\xFF';  // the clump's size
    std::string wrongAtomic = good;
    // The last atomic's geometry index, 16 bytes before the atomic's struct ends.
    const std::size_t atomicAt = good.rfind(std::string("\x14\0\0\0", 4));
    wrongAtomic.replace(atomicAt + 12 + 12 + 4, 4, put32(99));
    return {
        {"Empty", "", model::ClumpError::NotAModel},
        {"Text", "not a model at all", model::ClumpError::NotAModel},
        {"SanAndreas", mf::dff(mf::sampleCar(), mf::kSanAndreas), model::ClumpError::OtherVersion},
        {"CutOff", good.substr(0, good.size() / 2), model::ClumpError::NotAModel},
        {"SizePastTheEnd", pastEnd, model::ClumpError::NotAModel},
        {"AtomicOfNoGeometry", wrongAtomic, model::ClumpError::Damaged},
        {"MillionsOfVertices", claimingVertices(5'000'000), model::ClumpError::Damaged},
        {"VerticesNotThere", claimingVertices(60'000), model::ClumpError::Damaged},
    };
}

class ClumpRefusals : public ::testing::TestWithParam<BadClump> {};

TEST_P(ClumpRefusals, RefusesWithTheReason) {
    const model::ClumpResult read = model::readClump(GetParam().bytes);
    EXPECT_FALSE(read.clump);
    EXPECT_EQ(read.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(, ClumpRefusals, ::testing::ValuesIn(badClumps()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every index a clump holds, at the edge of what it indexes: the last one
// taken, the one past it refused.
struct IndexCase {
    const char* name;
    std::function<void(mf::Clump&)> change;
    bool taken;
};

// Three frames in a chain, two geometries of three materials, an atomic on
// each of the last two frames.
mf::Clump threeFrames() {
    mf::Clump clump;
    clump.frames = {{"root", -1}, {"a_hi", 0}, {"b_hi", 1}};
    clump.geometries = {mf::cube(1, {}, {}, {}), mf::cube(1, {}, {}, {})};
    clump.atomics = {{1, 0}, {2, 1}};
    return clump;
}

class ClumpIndices : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ClumpIndices, TakeTheLastAndRefuseThePastIt) {
    mf::Clump clump = threeFrames();
    GetParam().change(clump);
    const model::ClumpResult read = model::readClump(mf::dff(clump));
    EXPECT_EQ(read.clump.has_value(), GetParam().taken);
    EXPECT_EQ(read.error, GetParam().taken ? model::ClumpError::None : model::ClumpError::Damaged);
}

INSTANTIATE_TEST_SUITE_P(
    , ClumpIndices,
    ::testing::Values(
        // A parent comes before its child.
        IndexCase{"ParentJustBefore", [](mf::Clump& c) { c.frames[2].parent = 1; }, true},
        IndexCase{"ParentItself", [](mf::Clump& c) { c.frames[2].parent = 2; }, false},
        IndexCase{"ParentAfter", [](mf::Clump& c) { c.frames[1].parent = 2; }, false},
        IndexCase{"ParentPastTheFrames", [](mf::Clump& c) { c.frames[2].parent = 3; }, false},
        IndexCase{"ParentBelowNone", [](mf::Clump& c) { c.frames[2].parent = -2; }, false},
        IndexCase{"MaterialSameAsTheOneBefore",
                  [](mf::Clump& c) { c.geometries[0].materials[2].sameAs = 1; }, true},
        IndexCase{"MaterialSameAsItself",
                  [](mf::Clump& c) { c.geometries[0].materials[2].sameAs = 2; }, false},
        IndexCase{"TriangleOfTheLastMaterial",
                  [](mf::Clump& c) { c.geometries[0].triangles[0][3] = 2; }, true},
        IndexCase{"TriangleOfAMaterialPastThem",
                  [](mf::Clump& c) { c.geometries[0].triangles[0][3] = 3; }, false},
        IndexCase{"TriangleOfTheLastVertex",
                  [](mf::Clump& c) { c.geometries[1].triangles[0][1] = 23; }, true},
        IndexCase{"TriangleOfAVertexPastThem",
                  [](mf::Clump& c) { c.geometries[1].triangles[0][1] = 24; }, false},
        IndexCase{"AtomicOfTheLastFrame", [](mf::Clump& c) { c.atomics[0].frame = 2; }, true},
        IndexCase{"AtomicOfAFramePastThem", [](mf::Clump& c) { c.atomics[0].frame = 3; }, false},
        IndexCase{"AtomicOfTheLastGeometry", [](mf::Clump& c) { c.atomics[0].geometry = 1; }, true},
        IndexCase{"AtomicOfAGeometryPastThem", [](mf::Clump& c) { c.atomics[0].geometry = 2; },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClumpCutOff, EveryShorterFileIsRefusedOrReadWithinItsBytes) {
    const std::string good = mf::dff(mf::sampleCar());
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::string cut = good.substr(0, size);
        cut.shrink_to_fit();  // so that AddressSanitizer sees a read past the end
        EXPECT_FALSE(model::readClump(cut).clump) << size;
    }
}

// --- TXD ---------------------------------------------------------------

struct TextureCase {
    const char* name;
    mf::Texture texture;
    std::vector<std::uint32_t> pixels;  // expected ARGB, row by row
};

mf::Texture raw(std::uint32_t format, int depth, int width, int height, std::string level,
                std::uint32_t alpha = 0, int compression = 0, std::string palette = {}) {
    mf::Texture t;
    t.name = "t";
    t.rasterFormat = format;
    t.depth = depth;
    t.width = width;
    t.height = height;
    t.alphaOrFourCc = alpha;
    t.compression = compression;
    t.palette = std::move(palette);
    t.levels = {std::move(level), std::string(4, '\x55')};  // a second mip level, skipped
    return t;
}

std::string u16s(std::initializer_list<std::uint32_t> values) {
    std::string out;
    for (std::uint32_t v : values) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    return out;
}

std::vector<TextureCase> textureCases() {
    // A DXT1 block of red (c0) and blue (c1): c0 > c1 gives four colours.
    const std::string dxt1Four = u16s({0xF800, 0x001F}) + put32(0b11'10'01'00);
    // c0 <= c1: three colours and transparent.
    const std::string dxt1Alpha = u16s({0x001F, 0xF800}) + put32(0b11'10'01'00);
    std::string palette8(256 * 4, '\0');
    palette8.replace(0, 8, std::string("\x10\x20\x30\xFF\xFF\x00\x00\x80", 8));
    std::string palette4(32 * 4, '\0');
    palette4.replace(4, 4, std::string("\x01\x02\x03\xFF", 4));
    std::string packed4 = palette4;
    packed4.replace(8, 8, std::string("\x10\x20\x30\xFF\xAA\xBB\xCC\x80", 8));
    // Equal end colours (red): three colours and transparent, as when c0 < c1.
    const std::string dxt1Equal = u16s({0xF800, 0xF800}) + put32(0b11'10'01'00);
    // Direct3D 9 names the compression by FourCC, and its alpha by a flag.
    const auto direct3d9 = [](mf::Texture t, int flags) {
        t.platform = 9;
        t.alphaOrFourCc = 0x31545844;  // "DXT1"
        t.compression = flags;
        return t;
    };
    // DXT5: codes 0 to 7 in the first eight pixels over a white block.
    const auto dxt5 = [](std::uint32_t a0, std::uint32_t a1) {
        std::uint64_t bits = 0;
        for (std::uint64_t i = 0; i < 8; ++i) {
            bits |= i << (3 * i);
        }
        std::string block{static_cast<char>(a0), static_cast<char>(a1)};
        for (int k = 0; k < 6; ++k) {
            block += static_cast<char>((bits >> (8 * k)) & 0xFF);
        }
        return block + u16s({0xFFFF, 0xFFFF}) + put32(0);
    };
    const auto alphas = [](std::initializer_list<std::uint32_t> values) {
        std::vector<std::uint32_t> pixels;
        for (std::uint32_t a : values) {
            pixels.push_back((a << 24) | 0xFFFFFFU);
        }
        return pixels;
    };
    return {
        {"Argb8888",
         raw(0x0500, 32, 2, 1, put32(0x80112233) + put32(0xFF445566), 1),
         {0x80112233, 0xFF445566}},
        {"Rgb888", raw(0x0600, 32, 1, 1, put32(0x00112233)), {0xFF112233}},
        {"Argb1555", raw(0x0100, 16, 2, 1, u16s({0x7C00, 0x83E0}), 1), {0x00FF0000, 0xFF00FF00}},
        {"Rgb565", raw(0x0200, 16, 2, 1, u16s({0xF800, 0x07E0})), {0xFFFF0000, 0xFF00FF00}},
        {"Argb4444", raw(0x0300, 16, 1, 1, u16s({0x8F0A}), 1), {0x88FF00AA}},
        {"Palette8",
         raw(0x2000 | 0x0500, 8, 2, 1, std::string("\x00\x01", 2), 1, 0, palette8),
         {0xFF102030, 0x80FF0000}},
        {"Palette8Of888IsOpaque",
         raw(0x2000 | 0x0600, 8, 2, 1, std::string("\x00\x01", 2), 0, 0, palette8),
         {0xFF102030, 0xFFFF0000}},
        {"Palette4",
         raw(0x4000 | 0x0500, 4, 2, 1, std::string("\x01\x00", 2), 1, 0, palette4),
         {0xFF010203, 0x00000000}},
        {"Dxt1",
         raw(0x0200, 16, 4, 1, dxt1Four, 0, 1),
         {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        {"Dxt1OneBitAlpha",
         raw(0x0100, 16, 4, 1, dxt1Alpha, 1, 1),
         {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}},
        {"Dxt3",
         raw(0x0300, 16, 2, 1, u16s({0x00F0, 0, 0, 0}) + dxt1Four, 1, 3),
         {0x00FF0000, 0xFF0000FF}},
        {"Dxt1EqualEnds",
         raw(0x0100, 16, 4, 1, dxt1Equal, 1, 1),
         {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0x00000000}},
        {"Dxt1EqualEndsWithoutAlpha",
         raw(0x0200, 16, 4, 1, dxt1Equal, 0, 1),
         {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFF000000}},
        {"Direct3D9Dxt1WithoutAlpha",
         direct3d9(raw(0x0200, 16, 4, 1, dxt1Alpha), 8),
         {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0xFF000000}},
        {"Direct3D9Dxt1WithAlpha",
         direct3d9(raw(0x0100, 16, 4, 1, dxt1Alpha), 8 | 1),
         {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}},
        {"Dxt5EightAlphas", raw(0x0300, 16, 4, 2, dxt5(200, 60), 1, 5),
         alphas({200, 60, 180, 160, 140, 120, 100, 80})},
        {"Dxt5SixAlphasAndBothEnds", raw(0x0300, 16, 4, 2, dxt5(60, 200), 1, 5),
         alphas({60, 200, 88, 116, 144, 172, 0, 255})},
        // Two indices a byte, the first in the low half.
        {"Palette4Packed",
         raw(0x4000 | 0x0500, 4, 4, 1, std::string("\x21\x03", 2), 1, 0, packed4),
         {0xFF010203, 0xFF102030, 0x80AABBCC, 0x00000000}},
        {"Palette4PackedDirect3D9",
         [&] {
             mf::Texture t = raw(0x4000 | 0x0500, 4, 4, 1, std::string("\x21\x03", 2), 1, 0,
                                 packed4.substr(0, 16 * 4));
             t.platform = 9;
             t.alphaOrFourCc = 0;
             t.compression = 1;  // has alpha
             return t;
         }(),
         {0xFF010203, 0xFF102030, 0x80AABBCC, 0x00000000}},
        // San Andreas' Direct3D 9 formats: the format's Direct3D name in the
        // header, its alpha a flag.
        {"Direct3D9Dxt1Plain", mf::direct3d9(mf::dxt1Plain("t", 8, 0xF800)), {0xFFFF0000}},
        {"Direct3D9A8R8G8B8",
         mf::direct3d9(raw(0x0500, 32, 2, 1, put32(0x80112233) + put32(0xFF445566), 1)),
         {0x80112233, 0xFF445566}},
        {"Direct3D9X8R8G8B8",
         mf::direct3d9(raw(0x0600, 32, 1, 1, put32(0x00112233))),
         {0xFF112233}},
        {"Direct3D9R5G6B5",
         mf::direct3d9(raw(0x0200, 16, 2, 1, u16s({0xF800, 0x07E0}))),
         {0xFFFF0000, 0xFF00FF00}},
        {"Direct3D9A1R5G5B5",
         mf::direct3d9(raw(0x0100, 16, 2, 1, u16s({0x7C00, 0x83E0}), 1)),
         {0x00FF0000, 0xFF00FF00}},
        {"Direct3D9A4R4G4B4",
         mf::direct3d9(raw(0x0300, 16, 1, 1, u16s({0x8F0A}), 1)),
         {0x88FF00AA}},
        {"Direct3D9P8",
         mf::direct3d9(raw(0x2000 | 0x0500, 8, 2, 1, std::string("\x00\x01", 2), 1, 0, palette8)),
         {0xFF102030, 0x80FF0000}},
    };
}

class TextureFormats : public ::testing::TestWithParam<TextureCase> {
  protected:
    static void expectPixels(const model::Texture& texture, const TextureCase& expected) {
        ASSERT_GE(texture.pixels.size(), expected.pixels.size());
        for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
            EXPECT_EQ(texture.pixels[i], expected.pixels[i])
                << "pixel " << i << std::hex << " got " << texture.pixels[i];
        }
    }
};

TEST_P(TextureFormats, DecodeTheFirstLevel) {
    const std::string bytes = mf::txd({GetParam().texture});
    const auto listed = model::listTextures(bytes);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_EQ((*listed)[0].name, "t");
    const std::optional<model::Texture> texture = model::decodeTexture((*listed)[0]);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, GetParam().texture.width);
    EXPECT_EQ(texture->height, GetParam().texture.height);
    expectPixels(*texture, GetParam());
    // Every shorter dictionary lists nothing or decodes nothing wrong.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::string cut = bytes.substr(0, size);
        cut.shrink_to_fit();
        if (const auto part = model::listTextures(cut)) {
            for (const model::NativeTexture& t : *part) {
                (void)model::decodeTexture(t);
            }
        }
    }
}

// San Andreas reads them in its 3.6 dictionaries as the other games do.
TEST_P(TextureFormats, DecodeTheFirstLevelOfSanAndreas) {
    // The textures point into the dictionary's bytes, kept while they are read.
    const std::string bytes = mf::txd({GetParam().texture}, mf::kSanAndreas);
    const auto listed = model::listTextures(bytes, model::Game::SanAndreas);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1U);
    const std::optional<model::Texture> texture = model::decodeTexture((*listed)[0]);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, GetParam().texture.width);
    expectPixels(*texture, GetParam());
}

INSTANTIATE_TEST_SUITE_P(, TextureFormats, ::testing::ValuesIn(textureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadTexture {
    const char* name;
    mf::Texture texture;
};

class TextureRefusals : public ::testing::TestWithParam<BadTexture> {};

TEST_P(TextureRefusals, DecodeNothing) {
    const std::string bytes = mf::txd({GetParam().texture});
    const auto listed = model::listTextures(bytes);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_FALSE(model::decodeTexture((*listed)[0]));
}

INSTANTIATE_TEST_SUITE_P(
    , TextureRefusals,
    ::testing::Values(BadTexture{"UnknownLayout", raw(0x0700, 32, 1, 1, put32(0))},
                      BadTexture{"UnknownCompression",
                                 raw(0x0200, 16, 4, 4, std::string(8, '\0'), 0, 2)},
                      BadTexture{"LevelShorterThanItsSize", raw(0x0500, 32, 64, 64, put32(0))},
                      BadTexture{"HugeSides", raw(0x0500, 32, 4096, 4096, put32(0))},
                      BadTexture{"PlayStation2",
                                 [] {
                                     mf::Texture t = raw(0x0500, 32, 1, 1, put32(0));
                                     t.platform = 6;
                                     return t;
                                 }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextureDictionary, OfAnotherGameIsRefused) {
    EXPECT_FALSE(model::listTextures(mf::txd({mf::plainTexture("a", 1, 1, 0)}, mf::kSanAndreas)));
    EXPECT_FALSE(model::listTextures("no dictionary"));
}

// --- IMG index ---------------------------------------------------------

TEST(ArchiveIndex, FindsNamesWithoutCaseAndTheFirstOfTwo) {
    const auto [img, dir] =
        mf::archive({{"A.DFF", std::string(3000, 'a')}, {"b.txd", "b"}, {"a.dff", "second"}});
    const model::ArchiveIndex index = model::ArchiveIndex::parse(dir + std::string(31, 'x'));
    EXPECT_EQ(index.size(), 3U);  // the cut-off entry at the end is none
    const model::ArchiveEntry* a = index.find("a.DfF");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->offset, 0U);
    EXPECT_EQ(a->size, 4096U);
    const model::ArchiveEntry* b = index.find("B.TXD");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->offset, 4096U);
    EXPECT_EQ(index.find("c.dff"), nullptr);
}

// A name that is not there is not the entry after where it would stand: the
// wrong car would be drawn.
class AbsentNames : public ::testing::TestWithParam<const char*> {};

TEST_P(AbsentNames, FindNothing) {
    const auto [img, dir] = mf::archive(
        {{"banshee.dff", "b"}, {"cheetah.dff", "c"}, {"cheetah.txd", "t"}, {"infernus.dff", "i"}});
    const model::ArchiveIndex index = model::ArchiveIndex::parse(dir);
    ASSERT_NE(index.find("cheetah.dff"), nullptr);
    EXPECT_EQ(index.find(GetParam()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, AbsentNames,
                         ::testing::Values("aaa.dff", "banshee.dfe", "cheetah", "cheetah.dfa",
                                           "cheetah.tx", "hotring.dff", "zebra.dff", ""),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name.empty() ? std::string("Empty") : name;
                         });

TEST(ArchiveIndex, TakesANameFillingItsWholeField) {
    const std::string name(24, 'n');
    const model::ArchiveIndex index = model::ArchiveIndex::parse(put32(1) + put32(2) + name);
    ASSERT_NE(index.find(name), nullptr);
    EXPECT_EQ(index.find(name)->offset, 2048U);
}

// --- item definitions --------------------------------------------------

struct DefinitionCase {
    const char* name;
    const char* ide;
    int wheelId;
    float wheelScale;
};

class VehicleDefinitions : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(VehicleDefinitions, GiveModelDictionaryAndWheel) {
    model::ItemDefinitions definitions;
    definitions.read(GetParam().ide);
    const model::VehicleDefinition* car = definitions.vehicle("LandStal");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->model, "landstal");
    EXPECT_EQ(car->textures, "landtxd");
    EXPECT_EQ(car->kind, "car");
    EXPECT_EQ(car->wheelId, GetParam().wheelId);
    EXPECT_FLOAT_EQ(car->wheelScale, GetParam().wheelScale);
}

INSTANTIATE_TEST_SUITE_P(
    , VehicleDefinitions,
    ::testing::Values(
        DefinitionCase{"Gta3",
                       "cars\n90, landstal, landtxd, car, LANDSTAL, LANDSTAL, richfamily, 10, 7, "
                       "0, 250, 0.8\nend\n",
                       250, 0.8F},
        DefinitionCase{"ViceCity",
                       "cars\r\n130,\tlandstal, landtxd, car, LANDSTAL, LANDSTAL, null, "
                       "richfamily, 10, 7, 0, 251, 0.9\r\nend\r\n",
                       251, 0.9F},
        DefinitionCase{"AfterOtherSectionsAndComments",
                       "# comment\nobjs\n1, cars, x, 1, 10, 0\nend\n\n   cars\n#90, landstal, no\n"
                       "90 landstal landtxd car A B richfamily 1 0 0 252 1.0\nend\n",
                       252, 1.0F}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemDefinitions, LaterLineForAnIdReplacesTheEarlier) {
    model::ItemDefinitions definitions;
    definitions.read("cars\n90, old, a, car, A, A, x, 1, 0, 0, 250, 1\nend\n");
    definitions.read("cars\n90, new, b, boat, A, A, x, 1, 0, 0, 250, 1\nend\n");
    EXPECT_EQ(definitions.vehicle("old"), nullptr);
    ASSERT_NE(definitions.vehicle("new"), nullptr);
    EXPECT_EQ(definitions.vehicle("new")->wheelId, -1);  // a boat rolls on none
}

TEST(ItemDefinitions, TakeOnlyIdsTheGameCanHold) {
    model::ItemDefinitions definitions;
    definitions.read(
        "cars\n0, first, a, car\n65535, last, a, car\n65536, past, a, car\n-1, below, a, "
        "car\nend\n");
    EXPECT_NE(definitions.vehicle("first"), nullptr);
    EXPECT_NE(definitions.vehicle("last"), nullptr);
    EXPECT_EQ(definitions.vehicle("past"), nullptr);
    EXPECT_EQ(definitions.vehicle("below"), nullptr);
}

TEST(LevelFile, ListsItemFilesTexturesAndModelsUntilExit) {
    const model::LevelFiles files = model::readLevelFile(
        "# comment\r\nIDE DATA\\DEFAULT.IDE\r\n  TEXDICTION MODELS\\GENERIC.TXD  \r\nMODELFILE "
        "MODELS\\GENERIC\\WHEELS.DFF\n"
        "COLFILE 0 MODELS\\COLL\\GENERIC.COL\r\nEXIT\r\nIDE DATA\\LATE.IDE\r\n");
    EXPECT_EQ(files.itemFiles, std::vector<std::string>{"DATA\\DEFAULT.IDE"});
    EXPECT_EQ(files.textureFiles, std::vector<std::string>{"MODELS\\GENERIC.TXD"});
    EXPECT_EQ(files.modelFiles, std::vector<std::string>{"MODELS\\GENERIC\\WHEELS.DFF"});
}

// --- San Andreas' own files ---------------------------------------------

std::string put16(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// --- IMG version 2 -----------------------------------------------------

std::string entry(std::uint32_t sector, std::uint32_t streaming, std::uint32_t inArchive,
                  std::string name) {
    name.resize(24, '\0');
    return put32(sector) + put16(streaming) + put16(inArchive) + name;
}

TEST(ArchiveVersion2, FindsTheFilesItsWriterPutThere) {
    const std::string img = mf::archiveVersion2(
        {{"first.dff", std::string(3000, 'a')}, {"Second.TXD", std::string(10, 'b')}});
    ASSERT_TRUE(model::ArchiveIndex::isVersion2(img));
    EXPECT_EQ(model::ArchiveIndex::version2IndexBytes(img, 1U << 20), 8U + 2 * 32);
    const model::ArchiveIndex index = model::ArchiveIndex::parseVersion2(img);
    ASSERT_EQ(index.size(), 2U);
    const model::ArchiveEntry* first = index.find("FIRST.dff");
    const model::ArchiveEntry* second = index.find("second.txd");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->offset, 2048U);
    EXPECT_EQ(first->size, 2U * 2048);
    EXPECT_EQ(img.substr(first->offset, 3000), std::string(3000, 'a'));
    EXPECT_EQ(second->offset, 3U * 2048);
    EXPECT_EQ(img.substr(second->offset, 10), std::string(10, 'b'));
}

struct Version2Case {
    const char* name;
    std::string bytes;
    std::size_t entries;
    const char* found;  // a name among them, or nothing to look for
    std::uint64_t size;
};

class ArchiveVersion2Index : public ::testing::TestWithParam<Version2Case> {};

TEST_P(ArchiveVersion2Index, TakesWhatTheBytesHoldAsTheGameReadsIt) {
    const model::ArchiveIndex index = model::ArchiveIndex::parseVersion2(GetParam().bytes);
    EXPECT_EQ(index.size(), GetParam().entries);
    if (GetParam().found != nullptr) {
        const model::ArchiveEntry* found = index.find(GetParam().found);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->size, GetParam().size);
    }
    // However many entries it claims, no more is asked of the file than the cap.
    EXPECT_LE(model::ArchiveIndex::version2IndexBytes(GetParam().bytes, 4096), 4096U);
}

INSTANTIATE_TEST_SUITE_P(
    , ArchiveVersion2Index,
    ::testing::Values(
        Version2Case{"TenMillionClaimedTwoThere",
                     "VER2" + put32(10'000'000) + entry(1, 1, 0, "a.dff") + entry(2, 3, 0, "b.txd"),
                     2, "b.txd", 3 * 2048},
        Version2Case{
            "LastEntryCutOff",
            "VER2" + put32(2) + entry(1, 1, 0, "a.dff") + entry(2, 1, 0, "b.dff").substr(0, 31), 1,
            "a.dff", 2048},
        Version2Case{"FewerClaimedThanThere",
                     "VER2" + put32(1) + entry(1, 1, 0, "a.dff") + entry(2, 1, 0, "b.dff"), 1,
                     "a.dff", 2048},
        // The game ends a name at its 24th byte whatever it holds.
        Version2Case{"NameNotEnded", "VER2" + put32(1) + entry(1, 1, 0, std::string(24, 'n')), 1,
                     "nnnnnnnnnnnnnnnnnnnnnnn", 2048},
        Version2Case{"SizeInTheArchiveWins", "VER2" + put32(1) + entry(1, 1, 5, "a.dff"), 1,
                     "a.dff", 5 * 2048},
        Version2Case{"FirstOfTwoOfOneName",
                     "VER2" + put32(2) + entry(1, 4, 0, "a.dff") + entry(9, 1, 0, "A.DFF"), 2,
                     "a.dff", 4 * 2048},
        Version2Case{"CountCutOff", "VER2" + std::string("\x01\x00", 2), 0, nullptr, 0},
        Version2Case{"NotVersion2", "VER1" + put32(1) + entry(1, 1, 0, "a.dff"), 0, nullptr, 0},
        Version2Case{"Empty", "", 0, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- DFF ---------------------------------------------------------------

TEST(SanAndreasClump, GivesItsPartsPastItsExtensions) {
    const model::ClumpResult read = model::readClump(
        mf::dff(mf::sampleSanAndreasCar(), mf::kSanAndreas), model::Game::SanAndreas);
    ASSERT_TRUE(read.clump);
    const model::Clump& clump = *read.clump;
    ASSERT_EQ(clump.frames.size(), 11U);
    EXPECT_EQ(clump.frames[5].name, "wheel");
    EXPECT_EQ(clump.frames[5].parent, 4);
    ASSERT_EQ(clump.geometries.size(), 4U);
    ASSERT_EQ(clump.geometries[3].materials.size(), 3U);
    EXPECT_EQ(clump.geometries[3].materials[0].texture, "vehiclelights128");
    EXPECT_EQ(clump.geometries[3].materials[0].colour, 0xFFFFAF00U);
    EXPECT_EQ(clump.geometries[0].materials[2].colour, 0xFF00FFFFU);
    EXPECT_EQ(clump.geometries[2].vertices.size(), 24U);
    ASSERT_EQ(clump.atomics.size(), 4U);
    EXPECT_EQ(clump.atomics[2].frame, 5);
}

struct GameVersionCase {
    const char* name;
    std::uint32_t libraryId;
    model::Game game;
    model::ClumpError error;
};

class ClumpVersionOfTheGame : public ::testing::TestWithParam<GameVersionCase> {};

TEST_P(ClumpVersionOfTheGame, IsReadOrRefusedAsTheGamesLibraryDoes) {
    const model::ClumpResult read =
        model::readClump(mf::dff(mf::sampleSanAndreasCar(), GetParam().libraryId), GetParam().game);
    EXPECT_EQ(read.error, GetParam().error);
    EXPECT_EQ(read.clump.has_value(), GetParam().error == model::ClumpError::None);
    // The dictionaries of that version the same way.
    EXPECT_EQ(model::listTextures(mf::txd({mf::plainTexture("a", 1, 1, 0)}, GetParam().libraryId),
                                  GetParam().game)
                  .has_value(),
              GetParam().error == model::ClumpError::None);
}

INSTANTIATE_TEST_SUITE_P(
    , ClumpVersionOfTheGame,
    ::testing::Values(GameVersionCase{"SanAndreasOwn", mf::kSanAndreas, model::Game::SanAndreas,
                                      model::ClumpError::None},
                      GameVersionCase{"ViceCityInSanAndreas", mf::kVc, model::Game::SanAndreas,
                                      model::ClumpError::None},
                      GameVersionCase{"Gta3InSanAndreas", mf::kGta3, model::Game::SanAndreas,
                                      model::ClumpError::OtherVersion},
                      GameVersionCase{"LaterThanSanAndreas", mf::kRw37, model::Game::SanAndreas,
                                      model::ClumpError::OtherVersion},
                      GameVersionCase{"SanAndreasInViceCity", mf::kSanAndreas,
                                      model::Game::ViceCity, model::ClumpError::OtherVersion},
                      GameVersionCase{"SanAndreasInGta3", mf::kSanAndreas, model::Game::Gta3,
                                      model::ClumpError::OtherVersion}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SanAndreasClump, CutAnywhereIsRefusedOrReadWithinItsBytes) {
    const std::string whole = mf::dff(mf::sampleSanAndreasCar(), mf::kSanAndreas);
    for (std::size_t size = 0; size < whole.size(); size += 7) {
        const model::ClumpResult read =
            model::readClump(std::string_view(whole).substr(0, size), model::Game::SanAndreas);
        EXPECT_FALSE(read.clump) << size;
    }
}

// --- TXD ---------------------------------------------------------------

struct BadDirect3D9 {
    const char* name;
    std::function<void(mf::Texture&)> spoil;
};

class SanAndreasTextureRefusals : public ::testing::TestWithParam<BadDirect3D9> {};

TEST_P(SanAndreasTextureRefusals, DecodeNothing) {
    mf::Texture t = mf::direct3d9(mf::dxt1Plain("t", 8, 0xF800));
    GetParam().spoil(t);
    const std::string bytes = mf::txd({t}, mf::kSanAndreas);
    const auto listed = model::listTextures(bytes, model::Game::SanAndreas);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1U);
    EXPECT_FALSE(model::decodeTexture((*listed)[0]));
}

INSTANTIATE_TEST_SUITE_P(
    , SanAndreasTextureRefusals,
    ::testing::Values(
        BadDirect3D9{"SidesBeyondAnyCar", [](mf::Texture& t) { t.width = t.height = 65535; }},
        BadDirect3D9{"LevelShorterThanItsSides", [](mf::Texture& t) { t.width = 64; }},
        BadDirect3D9{"LevelSizePastTheEnd",
                     [](mf::Texture& t) { t.levels = {std::string(2, 'x')}; }},
        BadDirect3D9{"UnknownFourCc", [](mf::Texture& t) { t.alphaOrFourCc = 0x32545844; }},
        BadDirect3D9{"CubeMap", [](mf::Texture& t) { t.compression |= 2; }},
        BadDirect3D9{"NoLevel", [](mf::Texture& t) { t.levels.clear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- vehicles.ide ------------------------------------------------------

TEST(SanAndreasDefinitions, GiveTheColumnsOfItsOwnLines) {
    model::ItemDefinitions definitions;
    definitions.read(
        "cars\r\n"
        "400, landstal, landstal, car, LANDSTAL, LANDSTK, null, richfamily, 10, 7, 12F0, 257, "
        "0.768, 0.7, 0\r\n"
        "448, pizzaboy, pizzaboy, bike, PIZZABOY, PIZZABO, bikes, moped, 10, 0, 0, 23, 0.464, "
        "0.464, -1\r\n"
        "594, rccam, rccam, mtruck, RCCAM, RCCAM, null, ignore, 1, 0, 0, 1000, 0.3, 0.3\r\n"
        "end\r\n",
        model::Game::SanAndreas);
    const model::VehicleDefinition* car = definitions.vehicle("LandStal");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->id, 400);
    EXPECT_EQ(car->textures, "landstal");
    EXPECT_EQ(car->kind, "car");
    EXPECT_EQ(car->handling, "LANDSTAL");
    EXPECT_EQ(car->componentRules, 0x12F0U);
    EXPECT_EQ(car->wheelId, 257);
    EXPECT_FLOAT_EQ(car->wheelScale, 0.768F);
    EXPECT_FLOAT_EQ(car->wheelScaleRear, 0.7F);
    // A bike's twelfth word is its steering angle, not a wheel.
    const model::VehicleDefinition* bike = definitions.vehicle("pizzaboy");
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->wheelId, -1);
    const model::VehicleDefinition* truck = definitions.vehicle("rccam");
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->wheelId, 1000);
    EXPECT_FLOAT_EQ(truck->wheelScaleRear, 0.3F);
}

TEST(SanAndreasDefinitions, CutOffOrManyLinesDefineWhatIsThere) {
    std::string ide = "cars\r\n";
    for (int id = 1000; id < 11000; ++id) {
        ide += std::to_string(id) + ", car" + std::to_string(id) +
               ", txd, car, H, N, null, normal, 10, 0, 0, 250, 0.7, 0.7, -1\r\n";
    }
    ide += "11000, cut, cut, car, H";
    model::ItemDefinitions definitions;
    definitions.read(ide, model::Game::SanAndreas);
    ASSERT_NE(definitions.vehicle("car10999"), nullptr);
    EXPECT_EQ(definitions.vehicle("car10999")->wheelId, 250);
    const model::VehicleDefinition* cut = definitions.vehicle("cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->wheelId, -1);
    EXPECT_FLOAT_EQ(cut->wheelScale, 1.0F);
}

TEST(LevelFile, ListsSanAndreasArchives) {
    const model::LevelFiles files = model::readLevelFile(
        "IMG MODELS\\GTA_INT.IMG\r\nIDE DATA\\VEHICLES.IDE\r\nIMG MODELS\\CARS.IMG\r\n");
    EXPECT_EQ(files.archiveFiles,
              (std::vector<std::string>{"MODELS\\GTA_INT.IMG", "MODELS\\CARS.IMG"}));
    EXPECT_EQ(files.itemFiles, std::vector<std::string>{"DATA\\VEHICLES.IDE"});
}

TEST(SanAndreasDefinitions, HangEveryVehiclesDictionaryOnTheSharedOneTillATxdpLine) {
    model::ItemDefinitions definitions;
    definitions.read(
        "txdp\r\nearly, other\r\nend\r\ncars\r\n"
        "400, a, early, car, H, N, null, normal, 10, 0, 0, 250, 0.7, 0.7, -1\r\n"
        "401, b, Late, car, H, N, null, normal, 10, 0, 0, 250, 0.7, 0.7, -1\r\n"
        "end\r\nweap\r\ncars, x\r\nend\r\ntxdp\r\nlate, Shared\r\nshared, vehicle\r\nend\r\n",
        model::Game::SanAndreas);
    ASSERT_NE(definitions.textureParent("EARLY"), nullptr);
    EXPECT_EQ(*definitions.textureParent("EARLY"), "vehicle");
    ASSERT_NE(definitions.textureParent("late"), nullptr);
    EXPECT_EQ(*definitions.textureParent("late"), "shared");
    EXPECT_EQ(*definitions.textureParent("shared"), "vehicle");
    EXPECT_EQ(definitions.textureParent("vehicle"), nullptr);
    // A weapons section's lines define no vehicle.
    EXPECT_EQ(definitions.vehicle("cars"), nullptr);
}

}  // namespace
