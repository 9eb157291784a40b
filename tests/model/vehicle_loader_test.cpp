// A vehicle from a whole small game folder the tests write.
#include "vehicle_loader.h"
#include "model_files.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#ifdef __linux__
#include <sys/stat.h>
#endif

namespace mf = test::model_files;

namespace {

// Puts each file at its own relative path under the folder, with `test::native` turning the list's
// forward-slash path into one the platform takes. The tests change the list first and write it
// last, so a change made after this call would not reach the loader.
void writeGame(const test::fs::path& folder, const std::vector<mf::GameFile>& files) {
    for (const mf::GameFile& file : files) {
        test::writeBytes(folder / test::native(file.path), file.bytes);
    }
}

// Finds the first mesh of that part name, or null, which the callers assert against before they
// read it. The pointer leads into `vehicle.meshes`, so the vehicle has to be a named local that
// outlives it; calling this on a temporary would leave it dangling.
const model::Mesh* mesh(const model::Vehicle& vehicle, std::string_view part) {
    for (const model::Mesh& m : vehicle.meshes) {
        if (m.part == part) {
            return &m;
        }
    }
    return nullptr;
}

// The mean of the vertices, not the middle of their box, so a corner stored several times weighs
// more. A mesh of no vertices gives 0/0, a NaN, which EXPECT_NEAR counts as a failure rather than
// letting it pass.
std::array<float, 3> centre(const model::Mesh& m) {
    std::array<float, 3> sum{0, 0, 0};
    for (const model::Vertex& v : m.vertices) {
        sum[0] += v.x;
        sum[1] += v.y;
        sum[2] += v.z;
    }
    const auto n = static_cast<float>(m.vertices.size());
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

// A negative index is how a material says it has no texture, and becomes null here. An index past
// the list makes `at` throw, which fails the test where plain indexing would read outside the
// vector. The pointer is into the vehicle and lives as long as it does.
const model::Texture* textureOf(const model::Vehicle& vehicle, const model::Material& material) {
    return material.texture < 0 ? nullptr
                                : &vehicle.textures.at(static_cast<std::size_t>(material.texture));
}

struct GameCase {
    const char* name;
    std::uint32_t libraryId;
    mf::Layout layout;
    // Renames the written files, as a copy of the game may spell them.
    std::function<std::string(std::string)> spell;
};

class VehicleFromGame : public ::testing::TestWithParam<GameCase> {};

// Runs the same expectations over each layout, library version and spelling, so what the loader
// returns must not depend on them. The files are renamed before they are written, and only their
// paths change: the names inside the archive keep their spelling.
TEST_P(VehicleFromGame, IsTheUndamagedCarWithItsWheelsPaintAndTextures) {
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleGame(GetParam().libraryId, GetParam().layout);
    for (mf::GameFile& file : files) {
        file.path = GetParam().spell(file.path);
    }
    writeGame(game.path(), files);
    model::VehicleLoader loader(game.text());
    // Asked for in mixed case on purpose; the name expected back below is in small letters, so the
    // lookup has to ignore case and the answer has to be the loader's spelling, not the caller's.
    const model::LoadedVehicle loaded = loader.load("TestCar");
    // Stops the test before the optional is dereferenced, and prints the loader's own reason,
    // which is usually enough to see which step failed.
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    EXPECT_EQ(loaded.whyNot, "");
    const model::Vehicle& car = *loaded.vehicle;
    EXPECT_EQ(car.name, "testcar");

    // A multiset, so the order of the meshes does not matter but a part that came twice would
    // still fail. It also proves what is left out: a damaged or low-detail part would show up as
    // an extra name.
    std::multiset<std::string> parts;
    for (const model::Mesh& m : car.meshes) {
        parts.insert(m.part);
    }
    EXPECT_EQ(parts,
              (std::multiset<std::string>{"chassis_hi", "bonnet_hi_ok", "wheel_rf_dummy",
                                          "wheel_lf_dummy", "wheel_rb_dummy", "wheel_lb_dummy"}));

    // The chassis: front and back in colour 1, the sides in colour 2, top and
    // bottom its own grey with its own texture.
    const model::Mesh* chassis = mesh(car, "chassis_hi");
    ASSERT_NE(chassis, nullptr);
    // Has to stop the test, not only record a failure, because the lines below index materials 0
    // to 2 without a check.
    ASSERT_EQ(chassis->materials.size(), 3U);
    EXPECT_EQ(chassis->materials[0].paint, model::Paint::Primary);
    EXPECT_EQ(chassis->materials[0].colour, 0xFFFFFFFFU);
    EXPECT_EQ(chassis->materials[1].paint, model::Paint::Secondary);
    EXPECT_EQ(chassis->materials[2].paint, model::Paint::Own);
    // Colours and pixels are written as alpha, red, green, blue from the top byte down: 0xFF808080
    // is an opaque mid grey, and 0xFF336699 below is red 0x33, green 0x66, blue 0x99.
    EXPECT_EQ(chassis->materials[2].colour, 0xFF808080U);
    const model::Texture* body = textureOf(car, chassis->materials[2]);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->pixels.at(0), 0xFF336699U);

    // The bonnet sits at its dummy, with a texture from the shared dictionary.
    const model::Mesh* bonnet = mesh(car, "bonnet_hi_ok");
    ASSERT_NE(bonnet, nullptr);
    EXPECT_NEAR(centre(*bonnet)[1], 1.5F, 1e-5F);
    EXPECT_NEAR(centre(*bonnet)[2], 0.5F, 1e-5F);
    const model::Texture* shared = textureOf(car, bonnet->materials[2]);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->pixels.at(0), 0xFF00FF00U);

    // The wheel is the highest-detail one, its outer face away from the car on both sides.
    const model::Mesh* right = mesh(car, "wheel_rf_dummy");
    const model::Mesh* left = mesh(car, "wheel_lf_dummy");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(right->vertices.size(), 24U);
    EXPECT_NEAR(centre(*right)[0], 1.25F, 1e-5F);
    // The mirror of the right wheel's x, 1.25 against -1.25, while y and z below are the place of
    // the left front wheel alone. A wheel copied to the left side without being turned would not
    // be caught by its part name, only by its position here.
    EXPECT_NEAR(centre(*left)[0], -1.25F, 1e-5F);
    EXPECT_NEAR(centre(*left)[1], 1.0F, 1e-5F);
    EXPECT_NEAR(centre(*left)[2], -0.5F, 1e-5F);
    const model::Texture* tyre = textureOf(car, right->materials[1]);
    ASSERT_NE(tyre, nullptr);
    EXPECT_EQ(tyre->pixels.at(0), 0xFF111111U);
    for (const model::Mesh& m : car.meshes) {
        for (const model::Vertex& v : m.vertices) {
            // Compares the squared length with 1, which needs no root. It catches a normal that
            // was left at zero or that took on a scale or a translation when the parts were moved
            // to their places.
            EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0F, 1e-4F);
        }
    }
    // Each texture once, however many materials name it.
    EXPECT_EQ(car.textures.size(), 3U);
}

std::string asIs(std::string path) {
    return path;
}
// Changes only the letters a to z, by hand, so the result does not hang on the locale and slashes,
// digits and dots stay. On a file system that tells case apart, the loader then has to find
// `MODELS/GTA3.IMG` when it wants `models/gta3.img`.
std::string upper(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return path;
}

// The lambda at the end makes each case's name part of the test's name, so names must be unique
// and hold only letters, digits and underscores. One case puts models of one game's version in the
// other game's layout, because the two are read independently.
INSTANTIATE_TEST_SUITE_P(
    , VehicleFromGame,
    ::testing::Values(GameCase{"ViceCity", mf::kVc, mf::Layout::ViceCity, asIs},
                      GameCase{"Gta3", mf::kGta3, mf::Layout::Gta3, asIs},
                      GameCase{"Gta3Unpacked", mf::kGta3Unpacked, mf::Layout::Gta3, asIs},
                      GameCase{"Gta3ModelsInViceCity", mf::kGta3, mf::Layout::ViceCity, asIs},
                      GameCase{"NamesInCapitals", mf::kVc, mf::Layout::ViceCity, upper}),
    [](const auto& info) { return std::string(info.param.name); });

// `change` edits the list of files before it is written, and `whyNot` is compared as a whole
// string, so a reworded message in the loader has to be reworded here too.
struct MissingCase {
    const char* name;
    std::function<void(std::vector<mf::GameFile>&)> change;
    const char* vehicle;
    const char* whyNot;  // empty: a vehicle still comes
};

// Matches the path exactly as the sample spells it. A path that matches nothing leaves the list as
// it was without a word, and the case would then test the untouched game.
void drop(std::vector<mf::GameFile>& files, std::string_view path) {
    std::erase_if(files, [&](const mf::GameFile& f) { return f.path == path; });
}

// Only changes a file that is already in the list and adds none; new files are pushed by the tests
// themselves. The bytes are moved into the match, so a path is expected to be in the list once.
void replace(std::vector<mf::GameFile>& files, std::string_view path, std::string bytes) {
    for (mf::GameFile& f : files) {
        if (f.path == path) {
            f.bytes = std::move(bytes);
        }
    }
}

// The archive with the car's model swapped for `model`.
void carModel(std::vector<mf::GameFile>& files, std::string model) {
    // The index and the image are made together and must be swapped together, since the one holds
    // offsets into the other. The new archive holds this model and nothing else, so the car's own
    // texture dictionary goes with the old one.
    const auto [img, dir] = mf::archive({{"testcar.dff", std::move(model)}});
    replace(files, "models/gta3.img", img);
    replace(files, "models/gta3.dir", dir);
}

// A car of `atomics` parts that all hang the one geometry.
std::string sharedGeometry(int atomics, mf::Geometry geometry) {
    mf::Clump car;
    // The root frame, with -1 for no parent. The parts below hang from it by its index, 0.
    car.frames = {{"car", -1}};
    car.geometries = {std::move(geometry)};
    for (int i = 0; i < atomics; ++i) {
        // The parts stand a metre apart along y and share one name; the file stays small however
        // many there are, because the geometry is stored once.
        car.frames.push_back({"part_hi", 0, {0, static_cast<float>(i), 0}});
        // The frame's index and then the geometry's: part `i` is frame `i + 1`, since the root
        // took 0, and each part points at geometry 0. With 3000 parts of 20000 vertices, one
        // stored geometry stands for 60 million vertices once each atomic has its copy.
        car.atomics.push_back({i + 1, 0});
    }
    return mf::dff(car);
}

// `triangles` triangles of a millimetre in a box of metres.
mf::Geometry smallTriangles(std::size_t triangles) {
    mf::Geometry g;
    // The first three points are the triangle; the last two belong to no triangle and only stretch
    // the box to 4 by 4 by 2. Against a box of that size the triangles cover next to nothing, so
    // the count is what the loader's limit has to catch, not the area.
    g.positions = {{0, 0, 0}, {0.001F, 0, 0}, {0, 0, 0.001F}, {-2, -2, -1}, {2, 2, 1}};
    // The same triangle over and over: three vertex indices, then the index of its material. With
    // a count of 0 the geometry has vertices but nothing to draw, which the case of parts without
    // triangles relies on.
    g.triangles.assign(triangles, {0, 1, 2, 0});
    g.materials = {{}};
    return g;
}

// So many vertices, one small triangle among them.
mf::Geometry manyVertices(std::size_t vertices) {
    mf::Geometry g = smallTriangles(1);
    // Grows the five points already there, so the count must be at least 5 or the triangle would
    // lose its corners. The added points at (1, 1, 1) lie inside the box and leave its size alone.
    // 65536 is as many as 16-bit indices can reach.
    g.positions.resize(vertices, {1, 1, 1});
    return g;
}

// Triangles as large as the car, one behind another.
mf::Geometry wideTriangles(int triangles) {
    mf::Geometry g;
    g.materials = {{}};
    for (int i = 0; i < triangles; ++i) {
        // One millimetre between neighbours: 2000 triangles reach only 2 metres back, so the model
        // keeps the size of a car while its triangles cover the same part of the picture again and
        // again.
        const float y = static_cast<float>(i) * 0.001F;
        // The index of this triangle's first corner, taken before the three points are added. It
        // has to fit 16 bits together with the two after it, which holds up to 21845 triangles;
        // the largest case here uses 2000, or 6000 points.
        const auto at = static_cast<std::uint16_t>(g.positions.size());
        g.positions.push_back({-1, y, -1});
        g.positions.push_back({1, y, -1});
        g.positions.push_back({0, y, 1});
        g.triangles.push_back(
            {at, static_cast<std::uint16_t>(at + 1), static_cast<std::uint16_t>(at + 2), 0});
    }
    return g;
}

class VehicleMissing : public ::testing::TestWithParam<MissingCase> {};

// Checks the reason and the vehicle as a pair: an empty reason must come with a car and a reason
// must come without one. A loader that gave both, or neither, fails whichever case it happens in.
TEST_P(VehicleMissing, SaysWhyForThePane) {
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleGame();
    GetParam().change(files);
    writeGame(game.path(), files);
    model::VehicleLoader loader(game.text());
    const model::LoadedVehicle loaded = loader.load(GetParam().vehicle);
    EXPECT_EQ(loaded.whyNot, GetParam().whyNot);
    EXPECT_EQ(loaded.vehicle.has_value(), std::string_view(GetParam().whyNot).empty());
}

// The cases around the limits sit close on both sides. 4 parts of 65536 triangles are 262144 and
// still drawn, 4 of 65537 are 262148 and refused. For vertices 4 x 65536 is again 262144 and
// passes, while 5 x 52429 is 262145, one too many. Moving a limit in the loader means working
// these numbers out again.
INSTANTIATE_TEST_SUITE_P(
    , VehicleMissing,
    ::testing::Values(
        MissingCase{"NoArchive", [](auto& f) { drop(f, "models/gta3.img"); }, "testcar",
                    "В папке игры нет файла models\\gta3.img"},
        MissingCase{"NoIndex", [](auto& f) { drop(f, "models/gta3.dir"); }, "testcar",
                    "В папке игры нет файла models\\gta3.dir"},
        MissingCase{"UnknownVehicle", [](auto&) {}, "nosuchcar",
                    "В файлах игры нет описания этой машины"},
        MissingCase{"NoItemFiles",
                    [](auto& f) {
                        // Both go, so that no definition of the car is left to find. The answer is
                        // then the same as for a name the game does not know, not a message about
                        // a missing file.
                        drop(f, "data/default.ide");
                        drop(f, "data/default.dat");
                    },
                    "testcar", "В файлах игры нет описания этой машины"},
        MissingCase{"ModelNotInArchive", [](auto& f) { replace(f, "models/gta3.dir", ""); },
                    "testcar", "В models\\gta3.img нет модели этой машины"},
        MissingCase{"ModelOfSanAndreas",
                    [](auto& f) { carModel(f, mf::dff(mf::sampleCar(), mf::kSanAndreas)); },
                    "testcar", "Модель этой машины сделана для другой версии игры"},
        MissingCase{"ModelCutOff",
                    [](auto& f) {
                        // The model is whole up to the cut, so its start still looks like a model
                        // of the right version. What is expected is the message for a model that
                        // could not be read, not the one for a model of another game.
                        const std::string whole = mf::dff(mf::sampleCar());
                        // Cut well before the sector the archive pads it to.
                        carModel(f, whole.substr(0, 100));
                    },
                    "testcar", "Модель этой машины не прочиталась"},
        MissingCase{"IndexPastTheArchive",
                    [](auto& f) {
                        // One entry of the index, 32 bytes: the offset in sectors from byte 0, the
                        // length in sectors from byte 4 and the name from byte 8. 64 sectors of
                        // 2048 bytes are 131072 bytes in, past the end of the sample's image. The
                        // name replaces 11 bytes by 11, so the size stays 32 and the zeros after
                        // it end the name.
                        std::string dir(32, '\0');
                        dir[0] = '\x40';  // 64 sectors in
                        dir[4] = '\x01';
                        dir.replace(8, 11, "testcar.dff");
                        replace(f, "models/gta3.dir", dir);
                    },
                    "testcar", "В models\\gta3.img нет модели этой машины"},
        // Without its textures, the car keeps its materials' own colours.
        MissingCase{"NoTextures",
                    [](auto& f) {
                        // This takes away the car's own dictionary as well, since the new archive
                        // holds only the model; dropping the shared one next leaves the car with
                        // no textures of its own to find.
                        carModel(f, mf::dff(mf::sampleCar()));
                        drop(f, "models/generic/vehicle.txd");
                    },
                    "testcar", ""},
        MissingCase{"NoWheelFile", [](auto& f) { drop(f, "models/generic/wheels.dff"); }, "testcar",
                    ""},
        MissingCase{"EveryPartHidden",
                    [](auto& f) {
                        // Four parts, each hidden by its suffix: `_vlo` and `_lo` for low detail,
                        // `_dam` for damage. One of them is an extra, so being an extra does not
                        // save a damaged part.
                        mf::Clump car;
                        car.frames = {{"car", -1},
                                      {"chassis_vlo", 0},
                                      {"bonnet_hi_dam", 0},
                                      {"extra1_dam", 0},
                                      {"boot_lo", 0}};
                        car.geometries = {mf::cube(1, {}, {}, {})};
                        // Each of frames 1 to 4 carries the same cube, so there is real geometry
                        // in the file and it is only the names that leave nothing to show.
                        car.atomics = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
                        carModel(f, mf::dff(car));
                    },
                    "testcar", "В модели этой машины не видно ни одной детали"},
        MissingCase{"PartsWithoutTriangles",
                    [](auto& f) { carModel(f, sharedGeometry(3, smallTriangles(0))); }, "testcar",
                    "В модели этой машины не видно ни одной детали"},
        // What a picture may cost: the parts' vertices, triangles and
        // materials counted as each atomic copies its geometry, and how often
        // its triangles cover the picture.
        MissingCase{"AsManyTrianglesAsAPictureTakes",
                    [](auto& f) { carModel(f, sharedGeometry(4, smallTriangles(65536))); },
                    "testcar", ""},
        MissingCase{"MoreTrianglesThanAPictureTakes",
                    [](auto& f) { carModel(f, sharedGeometry(4, smallTriangles(65537))); },
                    "testcar", "Модель этой машины слишком велика, чтобы я её нарисовал"},
        MissingCase{"AsManyVerticesAsAPictureTakes",
                    [](auto& f) { carModel(f, sharedGeometry(4, manyVertices(65536))); }, "testcar",
                    ""},
        MissingCase{"MoreVerticesThanAPictureTakes",
                    [](auto& f) { carModel(f, sharedGeometry(5, manyVertices(52429))); }, "testcar",
                    "Модель этой машины слишком велика, чтобы я её нарисовал"},
        MissingCase{"ThousandsOfAtomicsOfOneGeometry",
                    [](auto& f) { carModel(f, sharedGeometry(3000, manyVertices(20000))); },
                    "testcar", "Модель этой машины слишком велика, чтобы я её нарисовал"},
        MissingCase{"MoreMaterialsThanAPictureTakes",
                    [](auto& f) {
                        // One triangle only, so neither vertices nor triangles come near their
                        // limits. Two parts copy the 16385 materials to 32770, and that alone has
                        // to be enough for a refusal, even though a single material is in use.
                        mf::Geometry g = smallTriangles(1);
                        g.materials.resize(16385, {});
                        carModel(f, sharedGeometry(2, g));
                    },
                    "testcar", "Модель этой машины слишком велика, чтобы я её нарисовал"},
        MissingCase{"AFewTrianglesAsLargeAsTheCar",
                    [](auto& f) { carModel(f, sharedGeometry(1, wideTriangles(100))); }, "testcar",
                    ""},
        MissingCase{"TrianglesAsLargeAsTheCarOverAndOver",
                    [](auto& f) { carModel(f, sharedGeometry(1, wideTriangles(2000))); }, "testcar",
                    "Модель этой машины слишком велика, чтобы я её нарисовал"},
        MissingCase{"DictionaryDamaged",
                    [](auto& f) { replace(f, "models/generic/vehicle.txd", "\x16\0\0\0\xFF\xFF"); },
                    "testcar", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleLoader, ReadsTheIndexOnceAndHoldsNoVehicle) {
    test::TempFolder game;
    writeGame(game.path(), mf::sampleGame());
    // Both loads must go through this one object, since the index is kept in the loader; a second
    // loader would look for the removed file and fail.
    model::VehicleLoader loader(game.text());
    ASSERT_TRUE(loader.load("testcar").vehicle);
    // Gone from the folder, the index is still known; the car's model is read again.
    std::filesystem::remove(game.path() / "models" / "gta3.dir");
    // Can succeed only if the index is not opened again. The image is still in the folder, because
    // the model is read from it at each load.
    EXPECT_TRUE(loader.load("testcar").vehicle);
}

TEST(VehicleLoader, WithoutTexturesKeepsTheMaterialsOwnColours) {
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleGame();
    // The textures have two sources, the shared dictionary and the car's own in the archive. This
    // line removes the first and the new archive on the next line the second.
    drop(files, "models/generic/vehicle.txd");
    carModel(files, mf::dff(mf::sampleCar()));
    writeGame(game.path(), files);
    // The loader is a temporary and is gone at the end of this line, while the result is used
    // below. What `load` returns must therefore own its meshes and textures and not point back
    // into the loader.
    const model::LoadedVehicle loaded = model::VehicleLoader(game.text()).load("testcar");
    ASSERT_TRUE(loaded.vehicle);
    EXPECT_TRUE(loaded.vehicle->textures.empty());
    const model::Mesh* chassis = mesh(*loaded.vehicle, "chassis_hi");
    ASSERT_NE(chassis, nullptr);
    // The grey survives without its texture: a texture that is not found sets the index to -1 and
    // leaves the material's colour as the file has it.
    EXPECT_EQ(chassis->materials[2].texture, -1);
    EXPECT_EQ(chassis->materials[2].colour, 0xFF808080U);
    // The wheels come from their own file, still there.
    EXPECT_NE(mesh(*loaded.vehicle, "wheel_lf_dummy"), nullptr);
}

TEST(VehicleLoader, DecodesTexturesOnlyWithinTheirBudget) {
    // Five textures of 2048 x 2048, each named by a material: four are as
    // many pixels as one vehicle's textures may take, the fifth is left out.
    mf::Clump car;
    // The body hangs from frame 1, which is what the atomic further down names first.
    car.frames = {{"car", -1}, {"body_hi", 0}};
    mf::Geometry g = mf::cube(1, {}, {}, {});
    // The cube's own materials are cleared so that the five below have the indices 0 to 4, the
    // order in which the test then expects the textures to be taken.
    g.materials.clear();
    std::vector<mf::Texture> textures;
    for (int i = 0; i < 5; ++i) {
        std::string name = "big";
        name += std::to_string(i);
        // DXT1 takes half a byte a pixel, so a texture of 2048 x 2048 is 2 MiB in the file but
        // 4194304 pixels once decoded. Four of them are 16777216 pixels, exactly the budget, which
        // shows that the limit itself is still allowed.
        const mf::Texture t = mf::dxt1Texture(name, 2048);
        textures.push_back(t);
        g.materials.push_back({0xFFFFFFFF, t.name});
    }
    for (std::size_t i = 0; i < g.triangles.size(); ++i) {
        // The fourth number of a triangle is its material. Dealing them out in turn gives each of
        // the five materials some triangles, so none can be missing for want of use.
        g.triangles[i][3] = static_cast<std::uint16_t>(i % 5);
    }
    car.geometries = {g};
    car.atomics = {{1, 0}};
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleGame();
    // Unlike `carModel`, this archive carries the car's own dictionary too, because the big
    // textures have to come from it.
    const auto [img, dir] =
        mf::archive({{"testcar.dff", mf::dff(car)}, {"testcar.txd", mf::txd(textures)}});
    replace(files, "models/gta3.img", img);
    replace(files, "models/gta3.dir", dir);
    writeGame(game.path(), files);
    const model::LoadedVehicle loaded = model::VehicleLoader(game.text()).load("testcar");
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    const model::Mesh* body = mesh(*loaded.vehicle, "body_hi");
    ASSERT_NE(body, nullptr);
    // Asserted before the loop, so that a material left out together with its texture shows up as
    // a wrong count and not as a read past the end.
    ASSERT_EQ(body->materials.size(), 5U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_GE(body->materials[i].texture, 0) << i;
    }
    // Going over the budget costs the one texture and not the car: the fifth material stays, with
    // no texture.
    EXPECT_EQ(body->materials[4].texture, -1);
    EXPECT_EQ(loaded.vehicle->textures.size(), 4U);
}

// The item definitions are read within 16 MiB in all, each file once however
// often and however spelt the level files name it.
struct ItemBudgetCase {
    const char* name;
    const char* level;  // data\gta_vc.dat
    // Tells whether `late.ide` was read at all. With the definition known, the loader goes on and
    // complains that the archive has no such model; without it, it complains that the vehicle is
    // not described.
    const char* whyNot;
};

class ItemFilesRead : public ::testing::TestWithParam<ItemBudgetCase> {};

TEST_P(ItemFilesRead, OnceEachWithinTheirBudget) {
    // Three files of 6 MB; the last defines a car the archive has no model of.
    std::string comments;
    // A line is 253 bytes, so the text ends at most one line over 6 MiB. Two such files make about
    // 12 MiB and fit into 16, three make about 18 and do not. Comment lines fill the budget
    // without defining anything.
    while (comments.size() < (6U << 20)) {
        comments += "# " + std::string(250, '-') + "\n";
    }
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleGame();
    files.push_back({"data/a.ide", comments});
    files.push_back({"data/b.ide", comments});
    // The definition comes first and the filler after it, so even a reading cut short at the
    // budget would find the car. That the second case does not find it shows that a file which no
    // longer fits is left out whole.
    files.push_back({"data/late.ide", "cars\n140, late, late, car\nend\n" + comments});
    replace(files, "data/gta_vc.dat", GetParam().level);
    writeGame(game.path(), files);
    EXPECT_EQ(model::VehicleLoader(game.text()).load("late").whyNot, GetParam().whyNot);
}

// In the first case `a.ide` is named three times in three spellings. Counted once, it and
// `late.ide` make 12 MiB; counted each time, the budget would be gone before `late.ide` and the
// other message would come.
INSTANTIATE_TEST_SUITE_P(
    , ItemFilesRead,
    ::testing::Values(ItemBudgetCase{"OneFileNamedThrice",
                                     "IDE DATA\\A.IDE\r\nIDE data/a.ide\r\nIDE Data\\A.ide\r\n"
                                     "IDE DATA\\LATE.IDE\r\n",
                                     "В models\\gta3.img нет модели этой машины"},
                      ItemBudgetCase{"ThreeFilesPastTheBudget",
                                     "IDE DATA\\A.IDE\r\nIDE DATA\\B.IDE\r\nIDE DATA\\LATE.IDE\r\n",
                                     "В файлах игры нет описания этой машины"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef __linux__
// A pipe where a game file should be is never waited on: the loader goes on
// as if the file were missing.
TEST(VehicleLoader, TakesAPipeForNoFile) {
    // One pipe at a time, each in a folder of its own, so that a failure points at one file.
    // Opening a pipe to read normally blocks until someone opens it to write, and nobody does
    // here: a loader that just opened the file would hang the test.
    for (const char* pipe :
         {"models/gta3.dir", "models/generic/vehicle.txd", "models/generic/wheels.dff"}) {
        test::TempFolder game;
        std::vector<mf::GameFile> files = mf::sampleGame();
        // The regular file has to go before the folder is written, since `mkfifo` fails on a path
        // that already exists.
        drop(files, pipe);
        writeGame(game.path(), files);
        // The mode lets the owner read, so the loader cannot be turned away by permissions instead
        // of by the kind of file.
        ASSERT_EQ(::mkfifo((game.path() / pipe).c_str(), 0600), 0);
        const model::LoadedVehicle loaded = model::VehicleLoader(game.text()).load("testcar");
        // The index is needed to find the model, so its loss is told as a missing file. The shared
        // textures and the wheels can be done without, and the car still comes.
        if (std::string_view(pipe) == "models/gta3.dir") {
            EXPECT_EQ(loaded.whyNot, "В папке игры нет файла models\\gta3.dir");
        } else {
            EXPECT_TRUE(loaded.vehicle) << pipe;
        }
    }
}
#endif

TEST(VehicleLoader, SaysSoWhenTheGameFolderHasNoArchive) {
    test::GameFolder game;
    model::VehicleLoader loader(game.gameFolder());
    const model::LoadedVehicle loaded = loader.load("banshee");
    EXPECT_FALSE(loaded.vehicle);
    EXPECT_EQ(loaded.whyNot, "В папке игры нет файла models\\gta3.img");
}

// --- San Andreas, the loader told the game --------------------------------

model::LoadedVehicle loadFrom(const std::vector<mf::GameFile>& files, std::string_view vehicle) {
    // The folder and the loader both end with this function, so the result must stand on its own
    // by then. Later tests that need several loads from one loader build it themselves.
    test::TempFolder game;
    writeGame(game.path(), files);
    // The game is passed in, not found out from the files. Left out, the loader reads the folder
    // in the manner of the first two games, which a test further down holds it to.
    return model::VehicleLoader(game.text(), model::Game::SanAndreas).load(vehicle);
}

TEST(SanAndreasVehicle, IsTheCarInItsFourColoursWithItsLampsLitAndItsOwnWheel) {
    const model::LoadedVehicle loaded = loadFrom(mf::sampleSanAndreasGame(), "SACAR");
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    const model::Vehicle& car = *loaded.vehicle;
    EXPECT_EQ(car.name, "sacar");

    // San Andreas' parts have no `_hi` in their names, and the four wheels all come from one wheel
    // in the car's own model, each named after the dummy it is put at.
    std::multiset<std::string> parts;
    for (const model::Mesh& m : car.meshes) {
        parts.insert(m.part);
    }
    EXPECT_EQ(parts,
              (std::multiset<std::string>{"chassis", "boot_ok", "wheel_rf_dummy", "wheel_lf_dummy",
                                          "wheel_rb_dummy", "wheel_lb_dummy"}));

    const model::Mesh* chassis = mesh(car, "chassis");
    ASSERT_NE(chassis, nullptr);
    ASSERT_EQ(chassis->materials.size(), 3U);
    EXPECT_EQ(chassis->materials[0].paint, model::Paint::Primary);
    EXPECT_EQ(chassis->materials[1].paint, model::Paint::Secondary);
    EXPECT_EQ(chassis->materials[2].paint, model::Paint::Tertiary);
    // A material that takes one of the car's colours is handed on as white: the colour in the file
    // only marks which paint belongs there.
    EXPECT_EQ(chassis->materials[2].colour, 0xFFFFFFFFU);

    // The boot: colour 4 at its sides, a left front lamp switched on, in the
    // shared lit texture, and a lamp of no lamp's colour white and unlit.
    const model::Mesh* boot = mesh(car, "boot_ok");
    ASSERT_NE(boot, nullptr);
    ASSERT_EQ(boot->materials.size(), 3U);
    EXPECT_EQ(boot->materials[1].paint, model::Paint::Quaternary);
    const model::Material& lamp = boot->materials[0];
    EXPECT_EQ(lamp.paint, model::Paint::Own);
    EXPECT_TRUE(lamp.lit);
    // The marker colour is taken away once it has done its work. Where the material is not taken
    // for a lamp, as in the test with a texture of the car's own, it stays 0xFFFFAF00.
    EXPECT_EQ(lamp.colour, 0xFFFFFFFFU);
    const model::Texture* lit = textureOf(car, lamp);
    ASSERT_NE(lit, nullptr);
    // The material names `vehiclelights128`; being switched on is what changes it to the lit
    // texture. The unlit lamp below keeps the name as written, so both textures end up in the one
    // vehicle.
    EXPECT_EQ(lit->name, "vehiclelightson128");
    EXPECT_EQ(lit->pixels.at(0), 0xFFFFFF00U);
    const model::Material& other = boot->materials[2];
    EXPECT_FALSE(other.lit);
    EXPECT_EQ(other.paint, model::Paint::Own);
    EXPECT_EQ(other.colour, 0xFFFFFFFFU);
    const model::Texture* unlit = textureOf(car, other);
    ASSERT_NE(unlit, nullptr);
    EXPECT_EQ(unlit->name, "vehiclelights128");

    // The model's own wheel at every dummy, its place below the dummy
    // dropped, the left ones turned round, its texture from the car's own
    // Direct3D 9 dictionary (DXT1).
    const model::Mesh* right = mesh(car, "wheel_rf_dummy");
    // A rear wheel on the left against a front one on the right, so that the two together check
    // both signs of x and of y.
    const model::Mesh* left = mesh(car, "wheel_lb_dummy");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(right->vertices.size(), 24U);
    EXPECT_NEAR(centre(*right)[0], 1.25F, 1e-5F);
    EXPECT_NEAR(centre(*right)[2], -0.5F, 1e-5F);
    EXPECT_NEAR(centre(*left)[0], -1.25F, 1e-5F);
    EXPECT_NEAR(centre(*left)[1], -1.0F, 1e-5F);
    const model::Texture* tyre = textureOf(car, right->materials[1]);
    ASSERT_NE(tyre, nullptr);
    // Green 0x07E0 of 5-6-5 bits is only the middle six bits set, which widen to 0xFF: opaque pure
    // green.
    EXPECT_EQ(tyre->pixels.at(0), 0xFF00FF00U);
    // The sample's materials ask for no reflection that cannot be found, so the list of missing
    // ones must be empty and not hold empty names.
    EXPECT_TRUE(car.missingReflections.empty());
}

struct CarShineCase {
    const char* name;
    std::function<void(mf::Material&)> change;  // of colour 1's material, its map named
    float strength;                             // 0: no map laid
    float scaleX, scaleY;
    const char* missing;  // the map named missing; empty for none
};

class SanAndreasShine : public ::testing::TestWithParam<CarShineCase> {};

// San Andreas' car renderer lays the map the effects name over a material
// with no other effect, by its shininess as the game keeps it in a byte.
TEST_P(SanAndreasShine, IsTheMapByItsShininessAndScale) {
    const CarShineCase& c = GetParam();
    mf::Clump car = mf::sampleSanAndreasCar();
    mf::Material& paint = car.geometries[0].materials[0];
    // Guards the index: if the sample's materials changed their order, the cases below would alter
    // the wrong one and could still pass.
    ASSERT_EQ(paint.rgba, mf::kPrimaryRgba);
    // Set before the case's own change, so that a case may put another map's name in its place.
    paint.environmentTexture = "vehicleenvmap128";
    c.change(paint);
    std::vector<mf::GameFile> files = mf::sampleSanAndreasGame();
    replace(files, "models/gta3.img",
            mf::archiveVersion2({{"sacar.dff", mf::dff(car, mf::kSanAndreas)},
                                 {"sacar.txd", mf::txd({mf::direct3d9(mf::dxt1Plain("tyre", 8, 0x07E0))},
                                                       mf::kSanAndreas)}}));
    // Holds both the map that is laid and the one whose name begins with x. The latter is there to
    // be found, so a car without it drawn proves a choice and not a missing texture.
    replace(files, "models/generic/vehicle.txd",
            mf::txd({mf::direct3d9(mf::dxt1Plain("vehiclelights128", 8, 0x4208)),
                     mf::direct3d9(mf::plainTexture("vehicleenvmap128", 2, 2, 0xFF808080)),
                     mf::direct3d9(mf::plainTexture("xvehicleenv128", 2, 2, 0xFF808080))},
                    mf::kSanAndreas));
    const model::LoadedVehicle loaded = loadFrom(files, "sacar");
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    EXPECT_TRUE(loaded.vehicle->reflectionFromCamera);
    const model::Mesh* chassis = mesh(*loaded.vehicle, "chassis");
    ASSERT_NE(chassis, nullptr);
    const model::Material& m = chassis->materials[0];
    // An index of 0 or more must go together with a strength above 0. A map that would add nothing
    // is not laid at strength 0 but left out.
    EXPECT_EQ(m.reflection >= 0, c.strength > 0);
    EXPECT_FLOAT_EQ(m.reflectionStrength, c.strength);
    if (c.strength > 0) {
        // Wraps the reflection's index in a material of its own so that `textureOf` can look it
        // up. The wrapper ends with the line, but the pointer is into the vehicle and stays good.
        EXPECT_EQ(textureOf(*loaded.vehicle, model::Material{.texture = m.reflection})->name,
                  "vehicleenvmap128");
        EXPECT_FLOAT_EQ(m.reflectionScaleX, c.scaleX);
        EXPECT_FLOAT_EQ(m.reflectionScaleY, c.scaleY);
    }
    EXPECT_EQ(chassis->materials[1].reflection, -1);  // names no map
    // An empty text has its closing zero as first character, which stands for no missing map.
    // Comparing whole lists also fails when a map is named twice.
    EXPECT_EQ(loaded.vehicle->missingReflections,
              c.missing[0] ? std::vector<std::string>{c.missing} : std::vector<std::string>{});
}

// The strength is a whole number out of a byte, divided by 128. A shininess of 0.5 gives 234/128,
// about 1.83. One of 1.5 is kept as 126, and 126/255 x 1.85 x 254 is 232. Scales are kept in
// eighths: -120 eighths are -15, and -1 is -8 eighths and comes back unchanged. The first two
// numbers of the record are the scales and the last the shininess.
INSTANTIATE_TEST_SUITE_P(
    , SanAndreasShine,
    ::testing::Values(
        // 0.5 is kept as 127/255: 127/255 x 1.85 x 254 is 234.
        CarShineCase{"AtItsShininess", [](mf::Material& m) { m.carReflection = {2, 0.5F, 0, 0, 0.5F}; },
                     234.0F / 128, 2, 0.5F, ""},
        CarShineCase{"WithoutItsRecordAtTheGamesDefaults",
                     [](mf::Material& m) { m.carReflectionWritten = false; }, 255.0F / 128, 1, 1,
                     ""},
        CarShineCase{"OfNoShininess", [](mf::Material& m) { m.carReflection[4] = 0; }, 0, 1, 1, ""},
        // 1.5 makes 382, of which the byte keeps 126; a scale of 17 makes
        // 136 eighths, which a signed byte keeps as -120.
        CarShineCase{"PastWhatItsBytesHoldAsTheGameKeepsThem",
                     [](mf::Material& m) { m.carReflection = {17, -1, 0, 0, 1.5F}; }, 232.0F / 128,
                     -15, -1, ""},
        CarShineCase{"UnderABumpMapIsNotLaid", [](mf::Material& m) { m.effects = 3; }, 0, 1, 1, ""},
        CarShineCase{"OfAnXMapIsTheSheenNotDrawn",
                     [](mf::Material& m) { m.environmentTexture = "xvehicleenv128"; }, 0, 1, 1, ""},
        CarShineCase{"MissingIsNamed", [](mf::Material& m) { m.environmentTexture = "nosuchmap"; },
                     0, 1, 1, "nosuchmap"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SanAndreasVehicle, ALampTextureOfTheCarsOwnIsNoLamp) {
    // The game knows its lamps by the shared texture itself: one of the same
    // name in the car's own dictionary comes first and marks nothing.
    std::vector<mf::GameFile> files = mf::sampleSanAndreasGame();
    // The car's own `vehiclelights128` is blue where the shared one is not, so the pixel read at
    // the end tells which of the two was found.
    replace(
        files, "models/gta3.img",
        mf::archiveVersion2(
            {{"sacar.dff", mf::dff(mf::sampleSanAndreasCar(), mf::kSanAndreas)},
             {"sacar.txd", mf::txd({mf::direct3d9(mf::dxt1Plain("tyre", 8, 0x07E0)),
                                    mf::direct3d9(mf::dxt1Plain("vehiclelights128", 4, 0x001F))},
                                   mf::kSanAndreas)}}));
    const model::LoadedVehicle loaded = loadFrom(files, "sacar");
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    const model::Mesh* boot = mesh(*loaded.vehicle, "boot_ok");
    ASSERT_NE(boot, nullptr);
    // Neither lit nor whitened: the name and the marker colour both fit a lamp, and only the
    // dictionary the texture came from decides against it.
    EXPECT_FALSE(boot->materials[0].lit);
    EXPECT_EQ(boot->materials[0].colour, 0xFFFFAF00U);
    const model::Texture* own = textureOf(*loaded.vehicle, boot->materials[0]);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->pixels.at(0), 0xFF0000FFU);
}

struct SanAndreasCase {
    const char* name;
    std::function<void(std::vector<mf::GameFile>&)> change;
    const char* whyNot;  // empty: the car is there
};

class SanAndreasGameFolder : public ::testing::TestWithParam<SanAndreasCase> {};

// The reason and the car are again checked against each other. The loader is told the game, so
// what differs between the cases is only the files.
TEST_P(SanAndreasGameFolder, GivesTheCarOrSaysWhy) {
    std::vector<mf::GameFile> files = mf::sampleSanAndreasGame();
    GetParam().change(files);
    const model::LoadedVehicle loaded = loadFrom(files, "sacar");
    EXPECT_EQ(loaded.whyNot, GetParam().whyNot);
    EXPECT_EQ(loaded.vehicle.has_value(), std::string(GetParam().whyNot).empty());
}

// The first 8 bytes of the archive: the mark and the number of entries, lowest byte first.
// 10000000 is 0x989680 and is written as 80 96 98 00. The shifts make the order the same on any
// machine.
std::string header(std::uint32_t count) {
    std::string out = "VER2";
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((count >> (8 * i)) & 0xFF);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    , SanAndreasGameFolder,
    ::testing::Values(
        SanAndreasCase{"AsWritten", [](auto&) {}, ""},
        SanAndreasCase{"NoArchive", [](auto& f) { drop(f, "models/gta3.img"); },
                       "В папке игры нет файла models\\gta3.img"},
        SanAndreasCase{"ArchiveOfVersion1",
                       [](auto& f) {
                           // Only the image is taken, without the index that belongs beside it. It
                           // has no `VER2` at its start, and the file is reported as unreadable,
                           // not as missing.
                           replace(f, "models/gta3.img",
                                   mf::archive({{"sacar.dff", mf::dff(mf::sampleSanAndreasCar(),
                                                                      mf::kSanAndreas)}})
                                       .first);
                       },
                       "Файл models\\gta3.img не прочитался"},
        SanAndreasCase{"ArchiveCutInItsHeader",
                       [](auto& f) { replace(f, "models/gta3.img", "VER2\x01"); },
                       "Файл models\\gta3.img не прочитался"},
        // Ten million entries claimed: only what the file holds, within the
        // index's cap, is read, and the car is among the first.
        SanAndreasCase{"TenMillionEntriesClaimed",
                       [](auto& f) {
                           // Overwrites the first 8 bytes in place. The real entries and the model
                           // after them have to stay, as they are what the loader must still find
                           // despite the false count, and so `replace`, which swaps the whole
                           // file, will not do.
                           for (auto& g : f) {
                               if (g.path == "models/gta3.img") {
                                   g.bytes.replace(0, 8, header(10'000'000));
                               }
                           }
                       },
                       ""},
        SanAndreasCase{"EntryPastTheArchive",
                       [](auto& f) {
                           // The entry starts at byte 8, after the header, with its offset in
                           // sectors. 64 sectors of 2048 bytes lead to byte 131072, while the file
                           // is a single sector long.
                           std::string img = header(1) + std::string(4, '\0');
                           img[8] = '\x40';  // 64 sectors in
                           // The length is given because a string made from the literal alone
                           // would end at its first zero byte. The padding after it ends the name
                           // and makes the entry whole, so its offset is the one thing wrong with
                           // it.
                           img += std::string("\x01\x00\x00\x00", 4) + "sacar.dff";
                           img.resize(2048, '\0');
                           replace(f, "models/gta3.img", img);
                       },
                       "В models\\gta3.img нет модели этой машины"},
        SanAndreasCase{"ModelOfALaterVersion",
                       [](auto& f) {
                           // The same car as in the sample, written under a later library version:
                           // only the version can be the ground for refusing it. The case after it
                           // writes the car under Vice City's and has it accepted.
                           replace(
                               f, "models/gta3.img",
                               mf::archiveVersion2(
                                   {{"sacar.dff", mf::dff(mf::sampleSanAndreasCar(), mf::kRw37)}}));
                       },
                       "Модель этой машины сделана для другой версии игры"},
        // A model of Vice City's version, as many of the players' own are.
        SanAndreasCase{"ModelOfViceCity",
                       [](auto& f) {
                           replace(
                               f, "models/gta3.img",
                               mf::archiveVersion2(
                                   {{"sacar.dff", mf::dff(mf::sampleSanAndreasCar(), mf::kVc)}}));
                       },
                       ""},
        SanAndreasCase{"NoSharedVehicleTextures",
                       [](auto& f) { drop(f, "models/generic/vehicle.txd"); }, ""},
        SanAndreasCase{"NoVehiclesIde", [](auto& f) { drop(f, "data/vehicles.ide"); },
                       "В файлах игры нет описания этой машины"},
        SanAndreasCase{
            "VehiclesIdeCutOff",
            [](auto& f) { replace(f, "data/vehicles.ide", "cars\r\n400, sacar, sacar, car, SAC"); },
            ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SanAndreasVehicle, ItsFolderUntoldIsReadAsTheOtherGamesRead) {
    // Without the game told, the loader looks for the first two games' index.
    test::TempFolder game;
    // The image is in the folder, so the message must name the index: San Andreas keeps its
    // entries inside the image and has no such file.
    writeGame(game.path(), mf::sampleSanAndreasGame());
    EXPECT_EQ(model::VehicleLoader(game.text()).load("sacar").whyNot,
              "В папке игры нет файла models\\gta3.dir");
}

// The archives San Andreas reads after gta3.img: gta_int.img, then those its
// level files name; a name is the first archive's that has it.
TEST(SanAndreasVehicle, ComesFromTheArchivesTheLevelFilesNameAfterTheGamesOwn) {
    std::vector<mf::GameFile> files = mf::sampleSanAndreasGame();
    replace(files, "data/gta.dat", "IMG MODELS\\CARS.IMG\r\nIDE DATA\\MAPS\\TEST.IDE\r\n");
    // Each line gives the model's name and then its dictionary's. `intcar` has a model of its own
    // in `gta_int.img` but borrows the dictionary `sacar`, so one car's files may come from two
    // archives.
    replace(
        files, "data/vehicles.ide",
        "cars\r\n"
        "400, sacar, sacar, car, SACAR, SACAR, null, richfamily, 10, 7, 0, 250, 0.7, 0.8, -1\r\n"
        "402, modcar, modcar, car, SACAR, SACAR, null, richfamily, 10, 7, 0, 250, 0.7, 0.8, -1\r\n"
        "403, intcar, sacar, car, SACAR, SACAR, null, richfamily, 10, 7, 0, 250, 0.7, 0.8, -1\r\n"
        "end\r\n");
    const std::string car = mf::dff(mf::sampleSanAndreasCar(), mf::kSanAndreas);
    // The mod's sacar.dff comes after gta3.img's and is never read.
    files.push_back({"models/cars.img", mf::archiveVersion2({{"modcar.dff", car},
                                                             {"sacar.dff", "not a model"},
                                                             {"modcar.txd", "no textures"}})});
    // No level file here names this archive, since `gta.dat` was rewritten above with only
    // `CARS.IMG`. It has to be read without being told.
    files.push_back({"models/gta_int.img", mf::archiveVersion2({{"intcar.dff", car}})});
    test::TempFolder game;
    writeGame(game.path(), files);
    // One loader serves the three cars, so the archives it has found must go on working from one
    // load to the next.
    model::VehicleLoader loader(game.text(), model::Game::SanAndreas);
    for (const char* name : {"sacar", "modcar", "intcar"}) {
        const model::LoadedVehicle loaded = loader.load(name);
        // `sacar` would fail here if the later archive won, as its model there is no model at all.
        // `modcar` loads although its dictionary is unreadable text: bad textures do not cost the
        // car.
        EXPECT_TRUE(loaded.vehicle) << name << ": " << loaded.whyNot;
    }
}

struct ParentCase {
    const char* name;
    const char* textureParents;  // the txdp section of data\maps\test.ide, read after vehicles.ide
    bool lampLit;
    std::uint32_t lampTexel;  // the boot's lamp's texture's first texel; 0 for none found
};

class SanAndreasTextureParents : public ::testing::TestWithParam<ParentCase> {};

// A txdp line hangs a dictionary on another, streamed from the archive: the
// game's search climbs the parents from the vehicle's own, and only the shared
// vehicle.txd's lights texture makes a lamp.
TEST_P(SanAndreasTextureParents, AreSearchedFromTheVehiclesOwnUp) {
    std::vector<mf::GameFile> files = mf::sampleSanAndreasGame();
    // The section is put after a whole `objs` section, so a reader that stops at the first `end`
    // would miss it. With an empty text the file has no parents to tell of.
    replace(
        files, "data/maps/test.ide",
        std::string("objs\r\n300, lamp, generic, 30, 0\r\nend\r\n") + GetParam().textureParents);
    // `lamps` holds a blue texture under the lamp's name and `plain` holds none of that name, so a
    // search that passes through `plain` must climb on.
    replace(
        files, "models/gta3.img",
        mf::archiveVersion2(
            {{"sacar.dff", mf::dff(mf::sampleSanAndreasCar(), mf::kSanAndreas)},
             {"sacar.txd",
              mf::txd({mf::direct3d9(mf::dxt1Plain("tyre", 8, 0x07E0))}, mf::kSanAndreas)},
             {"lamps.txd", mf::txd({mf::direct3d9(mf::dxt1Plain("vehiclelights128", 4, 0x001F))},
                                   mf::kSanAndreas)},
             {"plain.txd",
              mf::txd({mf::direct3d9(mf::dxt1Plain("other", 4, 0x001F))}, mf::kSanAndreas)}}));
    const model::LoadedVehicle loaded = loadFrom(files, "sacar");
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    const model::Mesh* boot = mesh(*loaded.vehicle, "boot_ok");
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->materials[0].lit, GetParam().lampLit);
    const model::Texture* texture = textureOf(*loaded.vehicle, boot->materials[0]);
    // 0 can stand for none, because the textures expected here are opaque and their texels have
    // 0xFF on top.
    if (GetParam().lampTexel == 0) {
        EXPECT_EQ(texture, nullptr);  // found nowhere: drawn in its own colour
        EXPECT_EQ(boot->materials[0].colour, 0xFFFFAF00U);
        return;
    }
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels.at(0), GetParam().lampTexel);
}

// Without a txdp line the parent is the shared dictionary, which makes a lamp and shows its lit
// texel. A line for `sacar` takes the place of that parent: through `lamps` the blue texture is
// found but marks no lamp, and through `plain` the search reaches the shared one again. In the
// last case the two dictionaries name each other, and the search has to end with nothing found
// instead of going round.
INSTANTIATE_TEST_SUITE_P(
    , SanAndreasTextureParents,
    ::testing::Values(ParentCase{"VehicleTxdByItsCarsLine", "", true, 0xFFFFFF00},
                      ParentCase{"ADictionaryOfTheArchiveInItsPlace",
                                 "txdp\r\nsacar, lamps\r\nend\r\n", false, 0xFF0000FF},
                      ParentCase{"AChainBackToVehicleTxd",
                                 "txdp\r\nsacar, plain\r\nplain, vehicle\r\nend\r\n", true,
                                 0xFFFFFF00},
                      // A parent not in the archive leaves the chain there.
                      ParentCase{"AMissingParentEndsTheChain",
                                 "txdp\r\nsacar, missing\r\nmissing, vehicle\r\nend\r\n", false, 0},
                      ParentCase{"AChainComingBackOnItself",
                                 "txdp\r\nsacar, plain\r\nplain, sacar\r\nend\r\n", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
