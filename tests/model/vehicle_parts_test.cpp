// Which parts of a clump the game shows up close, by the kind of vehicle.
#include "vehicle_parts.h"
#include "model_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace mf = test::model_files;

namespace {

struct PartsCase {
    const char* kind;
    std::set<std::string> parts;
};

class PartsShown : public ::testing::TestWithParam<PartsCase> {};

TEST_P(PartsShown, AreThoseTheGameDrawsUndamagedUpClose) {
    mf::Clump clump;
    clump.frames = {{"root", -1}};
    clump.geometries = {mf::cube(1, {}, {}, {})};
    for (const char* name :
         {"body_hi", "body_lo", "body_vlo", "door_hi_ok", "door_hi_dam", "plain", "extra1"}) {
        clump.frames.push_back({name, 0});
        clump.atomics.push_back({static_cast<int>(clump.frames.size()) - 1, 0});
    }
    const model::ClumpResult read = model::readClump(mf::dff(clump));
    ASSERT_TRUE(read.clump);
    const std::optional<model::Vehicle> assembled = model::assembleVehicle(
        *read.clump, GetParam().kind, {}, [](std::string_view, model::Vehicle&) { return -1; });
    ASSERT_TRUE(assembled);
    const model::Vehicle& vehicle = *assembled;
    std::set<std::string> parts;
    for (const model::Mesh& mesh : vehicle.meshes) {
        parts.insert(mesh.part);
    }
    EXPECT_EQ(parts, GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(
    , PartsShown,
    // A car without component rules gets the first extra it has; boats and
    // trains always show theirs.
    ::testing::Values(PartsCase{"car", {"body_hi", "door_hi_ok", "plain", "extra1"}},
                      PartsCase{"boat", {"body_hi", "door_hi_ok", "plain", "extra1"}},
                      PartsCase{"train", {"body_hi", "body_lo", "door_hi_ok", "plain", "extra1"}},
                      PartsCase{"heli",
                                {"body_hi", "body_lo", "body_vlo", "door_hi_ok", "door_hi_dam",
                                 "plain", "extra1"}}),
    [](const auto& info) { return std::string(info.param.kind); });

// A door's parts hang below its dummy; the game draws them where the dummy is.
TEST(PartsPlaced, BelowADoorDummyAtTheDummy) {
    mf::Clump clump;
    clump.frames = {{"root", -1},
                    {"door_lf_dummy", 0, {-1, 0.5F, 0}},
                    {"door_lf_hi_ok", 1, {0, 3, 0}},
                    {"body_hi", 0, {0, 0, 2}}};
    clump.geometries = {mf::cube(1, {}, {}, {})};
    clump.atomics = {{2, 0}, {3, 0}};
    const model::ClumpResult read = model::readClump(mf::dff(clump));
    ASSERT_TRUE(read.clump);
    const std::optional<model::Vehicle> assembled = model::assembleVehicle(
        *read.clump, "car", {}, [](std::string_view, model::Vehicle&) { return -1; });
    ASSERT_TRUE(assembled);
    const model::Vehicle& vehicle = *assembled;
    ASSERT_EQ(vehicle.meshes.size(), 2U);
    auto centre = [](const model::Mesh& m) {
        float x = 0, y = 0, z = 0;
        for (const model::Vertex& v : m.vertices) {
            x += v.x;
            y += v.y;
            z += v.z;
        }
        const auto n = static_cast<float>(m.vertices.size());
        return std::array<float, 3>{x / n, y / n, z / n};
    };
    EXPECT_EQ(centre(vehicle.meshes[0]), (std::array<float, 3>{-1, 0.5F, 0}));
    EXPECT_EQ(centre(vehicle.meshes[1]), (std::array<float, 3>{0, 0, 2}));
}

}  // namespace

namespace {

// Atomics that hang one geometry in one place, as a model made to cost much
// has them: drawn once, within the budget however many there are.
TEST(PartsPlaced, OfOneGeometryInOnePlaceOnce) {
    mf::Clump clump;
    clump.frames = {
        {"root", -1}, {"door_lf_dummy", 0, {-1, 0, 0}}, {"door_lf_hi_ok", 1}, {"body_hi", 0}};
    clump.geometries = {mf::cube(1, {}, {}, {})};
    for (int i = 0; i < 3000; ++i) {
        clump.atomics.push_back({3, 0});
        clump.atomics.push_back({2, 0});
        clump.atomics.push_back({1, 0});  // gathered where the door's part is
    }
    const model::ClumpResult read = model::readClump(mf::dff(clump));
    ASSERT_TRUE(read.clump);
    model::PictureBudget budget;
    budget.vertices = 3 * 24;
    const std::optional<model::Vehicle> vehicle = model::assembleVehicle(
        *read.clump, "car", {}, [](std::string_view, model::Vehicle&) { return -1; }, budget);
    ASSERT_TRUE(vehicle);
    std::multiset<std::string> parts;
    for (const model::Mesh& mesh : vehicle->meshes) {
        parts.insert(mesh.part);
    }
    EXPECT_EQ(parts, (std::multiset<std::string>{"body_hi", "door_lf_hi_ok"}));
}

struct BoatCase {
    const char* name;
    model::Game game;
    float propellerY;  // where the part below the moving part's frame is drawn
};

class BoatFrames : public ::testing::TestWithParam<BoatCase> {};

// GTA III gathers what hangs below a boat's moving part onto that frame;
// Vice City keeps every frame where it hangs.
TEST_P(BoatFrames, AreKeptAsEachGameKeepsThem) {
    mf::Clump clump;
    clump.frames = {{"boat", -1}, {"boat_moving_hi", 0, {0, 2, 0}}, {"propeller", 1, {0, 1, 0}}};
    clump.geometries = {mf::cube(1, {}, {}, {})};
    clump.atomics = {{2, 0}};
    const model::ClumpResult read = model::readClump(mf::dff(clump));
    ASSERT_TRUE(read.clump);
    model::VehicleRules rules;
    rules.game = GetParam().game;
    const std::optional<model::Vehicle> boat = model::assembleVehicle(
        *read.clump, "boat", {}, [](std::string_view, model::Vehicle&) { return -1; }, {}, rules);
    ASSERT_TRUE(boat);
    ASSERT_EQ(boat->meshes.size(), 1U);
    float y = 0;
    for (const model::Vertex& v : boat->meshes[0].vertices) {
        y += v.y;
    }
    EXPECT_FLOAT_EQ(y / static_cast<float>(boat->meshes[0].vertices.size()), GetParam().propellerY);
}

INSTANTIATE_TEST_SUITE_P(, BoatFrames,
                         ::testing::Values(BoatCase{"Gta3", model::Game::Gta3, 2},
                                           BoatCase{"ViceCity", model::Game::ViceCity, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A car's extra hangs from the root with its own frame's place, whatever its
// parent, and the vehicle says which it shows.
TEST(PartsPlaced, AnExtraFromTheRootWithItsOwnPlace) {
    mf::Clump clump;
    clump.frames = {{"car", -1}, {"chassis_dummy", 0, {0, 0, 5}}, {"extra2", 1, {0, 1, 0}}};
    clump.geometries = {mf::cube(1, {}, {}, {})};
    clump.atomics = {{2, 0}};
    const model::ClumpResult read = model::readClump(mf::dff(clump));
    ASSERT_TRUE(read.clump);
    const std::optional<model::Vehicle> car = model::assembleVehicle(
        *read.clump, "car", {}, [](std::string_view, model::Vehicle&) { return -1; });
    ASSERT_TRUE(car);
    ASSERT_EQ(car->meshes.size(), 1U);
    EXPECT_EQ(car->extras, std::vector<std::string>{"extra2"});
    float top = -100;
    for (const model::Vertex& v : car->meshes[0].vertices) {
        top = std::max(top, v.z);
    }
    EXPECT_FLOAT_EQ(top, 0.5F);  // not lifted by the chassis dummy's 5
}

// San Andreas takes its wheel from the right front dummy, down by each frame's
// first child to the first atomic; the library hangs each child and atomic
// before those already there, so the first is the last the file gives.
TEST(SanAndreasWheel, IsTheLastAtomicOfTheLastChildBelowTheRightFrontDummy) {
    mf::Clump clump;
    clump.frames = {{"root", -1},
                    {"wheel_rf_dummy", 0, {1, 1, 0}},
                    {"wheel_early", 1, {0, 0, 0}},
                    {"wheel", 1, {0, 0, 5}},
                    {"wheel_lf_dummy", 0, {-1, 1, 0}}};
    clump.geometries = {mf::cube(0.1F, {}, {}, {}), mf::cube(0.2F, {}, {}, {}),
                        mf::cube(0.4F, {}, {}, {})};
    clump.atomics = {{2, 0}, {3, 1}, {3, 2}};
    const model::ClumpResult read =
        model::readClump(mf::dff(clump, mf::kSanAndreas), model::Game::SanAndreas);
    ASSERT_TRUE(read.clump);
    model::VehicleRules rules;
    rules.game = model::Game::SanAndreas;
    const std::optional<model::Vehicle> assembled = model::assembleVehicle(
        *read.clump, "car", {}, [](std::string_view, model::Vehicle&) { return -1; }, {}, rules);
    ASSERT_TRUE(assembled);
    std::set<std::string> parts;
    for (const model::Mesh& mesh : assembled->meshes) {
        parts.insert(mesh.part);
        // Every wheel the largest cube, at its dummy.
        const auto [low, high] = std::minmax_element(
            mesh.vertices.begin(), mesh.vertices.end(),
            [](const model::Vertex& a, const model::Vertex& b) { return a.z < b.z; });
        EXPECT_NEAR(high->z - low->z, 0.4F, 1e-5F) << mesh.part;
        EXPECT_NEAR(high->z + low->z, 0.0F, 1e-5F) << mesh.part;
    }
    EXPECT_EQ(parts, (std::set<std::string>{"wheel_rf_dummy", "wheel_lf_dummy"}));
}

}  // namespace
