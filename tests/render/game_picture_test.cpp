// Pictures of vehicles read from small games of the tests' own writing, as
// the paint shop and carpaint-render draw them.
#include "model_files.h"
#include "test_files.h"
#include "vehicle_loader.h"
#include "vehicle_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace mf = test::model_files;

namespace {

constexpr render::Rgb kRed{220, 20, 20};
constexpr render::Rgb kWhite{255, 255, 255};

void replace(std::vector<mf::GameFile>& files, std::string_view path, std::string bytes) {
    std::erase_if(files, [&](const mf::GameFile& f) { return f.path == path; });
    files.push_back({std::string(path), std::move(bytes)});
}

// The sample game with the archive holding these models alone.
render::Image pictureOf(const std::vector<mf::ArchiveFile>& models, std::string_view vehicle,
                        std::vector<mf::GameFile> files = mf::sampleGame(),
                        render::Rgb background = kWhite, float turn = 20) {
    const auto [img, dir] = mf::archive(models);
    replace(files, "models/gta3.img", img);
    replace(files, "models/gta3.dir", dir);
    test::TempFolder game;
    for (const mf::GameFile& file : files) {
        test::writeBytes(game.path() / test::native(file.path), file.bytes);
    }
    const model::LoadedVehicle loaded = model::VehicleLoader(game.text()).load(vehicle);
    render::Image image;
    image.width = 304;
    image.height = 309;
    if (loaded.vehicle) {
        render::drawVehicle(*loaded.vehicle, kRed, {20, 20, 220}, {turn, background}, image);
    }
    return image;
}

int count(const render::Image& image, const std::function<bool(int, int, int)>& what) {
    int n = 0;
    for (const std::uint32_t p : image.pixels) {
        n += what((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) ? 1 : 0;
    }
    return n;
}

int drawn(const render::Image& image) {
    return count(image, [](int r, int g, int b) { return r != 255 || g != 255 || b != 255; });
}

struct StrayCase {
    const char* name;
    std::array<float, 3> stray;
};

class StrayInTheModel : public ::testing::TestWithParam<StrayCase> {};

// A body whose geometry carries one vertex no triangle uses, far off or not a
// number, as exporters leave them: the picture as without it.
TEST_P(StrayInTheModel, DrawsTheCarAsWithoutIt) {
    const mf::Clump clean = mf::sampleCar();
    mf::Clump spoilt = clean;
    mf::Geometry& body = spoilt.geometries[0];
    body.positions.push_back(GetParam().stray);
    if (!body.normals.empty()) {
        body.normals.push_back({0, 0, 1});
    }
    if (!body.uvs.empty()) {
        body.uvs.push_back({0, 0});
    }
    const int expected = drawn(pictureOf({{"testcar.dff", mf::dff(clean)}}, "testcar"));
    const int got = drawn(pictureOf({{"testcar.dff", mf::dff(spoilt)}}, "testcar"));
    EXPECT_GT(expected, 304 * 309 / 5);
    EXPECT_NEAR(got, expected, 304 * 309 / 500);
}

INSTANTIATE_TEST_SUITE_P(
    , StrayInTheModel,
    ::testing::Values(StrayCase{"FarOff", {5.8e25F, 0, 0}},
                      StrayCase{"NotANumber", {std::numeric_limits<float>::quiet_NaN(), 0, 0}},
                      StrayCase{"Infinite", {0, 0, std::numeric_limits<float>::infinity()}}),
    [](const auto& info) { return std::string(info.param.name); });

// A boat shows its extras always: the extra's own colour is in the picture.
TEST(GamePicture, ABoatShowsItsExtra) {
    mf::Clump boat;
    boat.frames = {{"boat", -1}, {"boat_hi", 0}, {"extra1", 0, {0, 0, 1.2F}}};
    boat.geometries = {
        mf::cube(2, {mf::kPrimaryRgba, ""}, {mf::kPrimaryRgba, ""}, {mf::kPrimaryRgba, ""}),
        mf::cube(0.8F, {0xFFE000FF, ""}, {0xFFE000FF, ""}, {0xFFE000FF, ""})};
    boat.atomics = {{1, 0}, {2, 1}};
    const render::Image image = pictureOf({{"testboat.dff", mf::dff(boat)}}, "testboat");
    const int yellow =
        count(image, [](int r, int g, int b) { return r > 120 && g > r * 3 / 4 && b < r / 4; });
    EXPECT_GT(yellow, 304 * 309 / 100);
}

// GTA III's specular paint under its reflection: the paint's brightest pixels
// are brighter than its own colour.
TEST(GamePicture, TheSpecularPaintShines) {
    std::vector<mf::GameFile> files = mf::sampleGame(mf::kGta3, mf::Layout::Gta3);
    files.push_back({"models/particle.txd",
                     mf::txd({mf::plainTexture("reflection01", 2, 2, 0xFFE0E0E0)}, mf::kGta3)});
    mf::Clump car = mf::sampleCar();
    const auto brightestRed = [](const render::Image& image) {
        int brightest = 0;
        for (const std::uint32_t p : image.pixels) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // Plainly the red paint, not an edge of the yellow bonnet.
            if (r > g + 60 && r > b + 60) {
                brightest = std::max(brightest, r + g + b);
            }
        }
        return brightest;
    };
    for (mf::Material& m : car.geometries[0].materials) {
        m.specular = 0;
    }
    const int matte = brightestRed(
        pictureOf({{"testcar.dff", mf::dff(car, mf::kGta3)}}, "testcar", files, {0, 0, 0}, 40));
    for (mf::Material& m : car.geometries[0].materials) {
        m.specular = 0.8F;
    }
    const int shining = brightestRed(
        pictureOf({{"testcar.dff", mf::dff(car, mf::kGta3)}}, "testcar", files, {0, 0, 0}, 40));
    EXPECT_GT(shining, kRed.r + kRed.g + kRed.b + 60);
    EXPECT_GT(shining, matte + 60);
}

// Only one channel lit: that colour shaded, no blend of it with another.
bool only(int channel, int r, int g, int b) {
    const int c[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        if ((i == channel) != (c[i] > 40)) {
            return false;
        }
        if (i != channel && c[i] > 6) {
            return false;
        }
    }
    return true;
}

TEST(SanAndreasPicture, ShowsColoursThreeAndFourAndItsLampLit) {
    test::TempFolder game;
    for (const mf::GameFile& file : mf::sampleSanAndreasGame()) {
        test::writeBytes(game.path() / test::native(file.path), file.bytes);
    }
    const model::LoadedVehicle loaded =
        model::VehicleLoader(game.text(), model::Game::SanAndreas).load("sacar");
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    // Colours 1 and 2 greys, 3 pure blue, 4 pure red: every side of the car
    // seen once over four turns.
    const render::Paintwork paint{{120, 120, 120}, {90, 90, 90}, {0, 0, 255}, {255, 0, 0}};
    int blue = 0;
    int red = 0;
    int litYellow = 0;
    int lampMarker = 0;
    for (const float turn : {0.0F, 90.0F, 180.0F, 270.0F}) {
        render::Image image;
        image.width = 304;
        image.height = 309;
        ASSERT_TRUE(render::drawVehicle(*loaded.vehicle, paint, {turn, {255, 255, 255}}, image));
        blue += count(image, [](int r, int g, int b) { return only(2, r, g, b); });
        red += count(image, [](int r, int g, int b) { return only(0, r, g, b); });
        // The lit texture (yellow) at full brightness, whatever the light.
        litYellow +=
            count(image, [](int r, int g, int b) { return r == 255 && g == 255 && b == 0; });
        // The lamp's marker colour, shaded: never drawn.
        lampMarker += count(image, [](int r, int g, int b) {
            return r > 60 && b < 6 && std::abs(g * 255 - 175 * r) < 4 * 255;
        });
    }
    EXPECT_GT(blue, 200);
    EXPECT_GT(red, 200);
    EXPECT_GT(litYellow, 200);
    EXPECT_EQ(lampMarker, 0);
}

// How much of San Andreas' car seen from ahead and behind its wheels' faces
// (near black) take, per thousand of the picture drawn, its handling line's
// flags setting the wheels' widths at both ends; the car painted red and blue.
int wheelsSeen(const char* flags) {
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleSanAndreasGame();
    files.push_back({"data/handling.cfg",
                     std::string("SACAR 1700.0 5008.3 2.5 0.0 0.0 -0.3 85 0.75 0.85 0.5 5 160.0 "
                                 "25.0 20.0 4 D 6.2 0.60 0 35.0 2.0 0.08 0.0 0.25 -0.15 0.5 0.25 "
                                 "0.27 0.23 25000 0 ") +
                         flags + " 0 1 1\r\n"});
    for (const mf::GameFile& file : files) {
        test::writeBytes(game.path() / test::native(file.path), file.bytes);
    }
    const model::LoadedVehicle loaded =
        model::VehicleLoader(game.text(), model::Game::SanAndreas).load("sacar");
    if (!loaded.vehicle) {
        return -1;
    }
    int wheels = 0;
    int all = 0;
    for (const float turn : {0.0F, 180.0F}) {
        render::Image image;
        image.width = 304;
        image.height = 309;
        render::drawVehicle(*loaded.vehicle, {{255, 0, 0}, {0, 0, 255}, {255, 0, 0}, {0, 0, 255}},
                            {turn, {255, 255, 255}}, image);
        wheels += count(image, [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; });
        all += drawn(image);
    }
    return all > 0 ? 1000 * wheels / all : -1;
}

TEST(SanAndreasPicture, DrawsTheWheelsAsWideAsTheHandlingFlagsSay) {
    const int widest = wheelsSeen("8800");
    const int plain = wheelsSeen("0");
    const int narrowest = wheelsSeen("1100");
    EXPECT_GT(narrowest, 0);
    EXPECT_GT(widest, plain);
    EXPECT_GT(plain, narrowest);
}

TEST(SanAndreasPicture, TwoColoursDrawColoursThreeAndFourBlack) {
    // What San Andreas gives a vehicle of the two-colour section: colour 0 of
    // its palette, black in its own.
    model::Vehicle vehicle;
    model::Mesh mesh;
    mesh.vertices = {
        {-1, 0, -1, 0, 1, 0, 0, 0}, {1, 0, -1, 0, 1, 0, 0, 0}, {0, 0, 1, 0, 1, 0, 0, 0}};
    mesh.triangles = {{0, 1, 2, 0}};
    model::Material material;
    material.paint = model::Paint::Tertiary;
    mesh.materials = {material};
    vehicle.meshes.push_back(mesh);
    render::Image image;
    image.width = 64;
    image.height = 64;
    ASSERT_TRUE(render::drawVehicle(vehicle, {200, 200, 200}, {200, 200, 200}, {}, image));
    EXPECT_EQ(image.pixels[32 * 64 + 32] & 0xFFFFFFU, 0U);
}

}  // namespace
