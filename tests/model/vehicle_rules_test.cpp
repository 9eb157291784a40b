// What the game's rules beyond the clump add to a vehicle's picture: the
// handling file's wheels, the component rules' extras, the environment maps.
#include "handling.h"
#include "model_files.h"
#include "test_files.h"
#include "vehicle_loader.h"
#include "vehicle_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mf = test::model_files;

namespace {

// A GTA III line, then Vice City's (the anti-dive multiplier before the flags):
// the force level is 2.0, the limits 0.25 and -0.15.
constexpr const char* kGta3Line =
    "TESTCAR 1200.0 2.0 4.5 1.4 0.0 0.0 -0.2 70 0.75 0.85 0.5 5 160.0 26.0 R P 8.0 0.5 0 30.0 "
    "2.0 0.1 0.3 0.5 25000 0.25 -0.15 0.5 0 0 0\n";
constexpr const char* kViceCityLine =
    "TESTCAR 1200.0 2.0 4.5 1.4 0.0 0.0 -0.2 70 0.75 0.85 0.5 5 160.0 26.0 R P 8.0 0.5 0 30.0 "
    "2.0 0.1 0.3 0.5 25000 0.25 -0.15 0.5 0.0 2000000 0 0\n";

// San Andreas' line of `name`: the engine's inertia before the drive, two
// fields between the force level and the limits, the model flags (double
// rear wheels) and handling flags (wide front, narrowest rear wheels) in hex.
std::string sanAndreasLine(const std::string& name, const std::string& between = " ",
                           const std::string& flags = "20000000 1400") {
    const std::string fields =
        "1700.0 5008.3 2.5 0.0 0.0 -0.3 85 0.75 0.85 0.5 5 160.0 25.0 20.0 4 D 6.2 0.60 0 35.0 "
        "2.0 0.08 0.0 0.25 -0.15 0.5 0.25 0.27 0.23 25000 " +
        flags + " 0 1 1";
    std::string line = name;
    std::size_t from = 0;
    for (std::size_t at = fields.find(' '); from != std::string::npos;
         at = fields.find(' ', from)) {
        line += between;
        line += fields.substr(from, at == std::string::npos ? at : at - from);
        from = at == std::string::npos ? at : at + 1;
    }
    return line + "\r\n";
}

struct HandlingCase {
    const char* name;
    std::string file;
    model::Game game;
    std::optional<float> upper;  // nothing: no handling for TESTCAR
    std::uint32_t flags;
    std::uint32_t modelFlags = 0;
};

class HandlingFile : public ::testing::TestWithParam<HandlingCase> {};

TEST_P(HandlingFile, GivesTheVehiclesLineAsTheGameReadsIt) {
    const std::optional<model::Handling> read =
        model::readHandling(GetParam().file, "TESTCAR", GetParam().game);
    ASSERT_EQ(read.has_value(), GetParam().upper.has_value());
    if (read) {
        EXPECT_FLOAT_EQ(read->suspensionUpperLimit, *GetParam().upper);
        EXPECT_FLOAT_EQ(read->suspensionLowerLimit, -0.15F);
        EXPECT_FLOAT_EQ(read->suspensionForce, 2.0F);
        EXPECT_EQ(read->flags, GetParam().flags);
        EXPECT_EQ(read->modelFlags, GetParam().modelFlags);
    }
}

std::string withUpper(std::string line, const char* upper) {
    const std::size_t at = line.find(" 0.25 -0.15");
    return line.replace(at + 1, 4, upper);
}

INSTANTIATE_TEST_SUITE_P(
    , HandlingFile,
    ::testing::Values(
        HandlingCase{"Gta3", std::string("; comment\n") + kGta3Line + ";the end\n",
                     model::Game::Gta3, 0.25F, 0},
        HandlingCase{"ViceCity", std::string("% TESTCAR 1 2 3\n") + kViceCityLine,
                     model::Game::ViceCity, 0.25F, 0x2000000},
        HandlingCase{"Absent", "", model::Game::Gta3, std::nullopt, 0},
        HandlingCase{"OtherVehicles", "BANSHEE 1 2 3\nTESTCAR2 1 2 3\n", model::Game::Gta3,
                     std::nullopt, 0},
        HandlingCase{"CutOff", std::string(kGta3Line).substr(0, 60), model::Game::Gta3,
                     std::nullopt, 0},
        HandlingCase{"NamedTwiceTakesTheLast",
                     std::string(kGta3Line) + withUpper(kGta3Line, "0.35"), model::Game::Gta3,
                     0.35F, 0},
        HandlingCase{"NamedTwiceTheLastCutOff",
                     std::string(kGta3Line) + std::string(kGta3Line).substr(0, 60),
                     model::Game::Gta3, std::nullopt, 0},
        HandlingCase{"AfterTheEnd", std::string(";the end\n") + kGta3Line, model::Game::Gta3,
                     std::nullopt, 0},
        HandlingCase{"WindowsLineEnds", std::string("; c\r\n") + kViceCityLine,
                     model::Game::ViceCity, 0.25F, 0x2000000},
        HandlingCase{"NoNumbers", withUpper(kGta3Line, "nan!"), model::Game::Gta3, std::nullopt, 0},
        // San Andreas' bikes, planes, boats and animation groups
        // are tables of their own.
        HandlingCase{"SanAndreas",
                     "; c\r\n!TESTCAR 1 2\r\n$TESTCAR 1\r\n%TESTCAR 1\r\n^TESTCAR 1\r\n" +
                         sanAndreasLine("TESTCAR"),
                     model::Game::SanAndreas, 0.25F, 0x1400, 0x20000000},
        HandlingCase{"SanAndreasInOtherTables",
                     "!" + sanAndreasLine("TESTCAR") + "$" + sanAndreasLine("TESTCAR") + "^" +
                         sanAndreasLine("TESTCAR"),
                     model::Game::SanAndreas, std::nullopt, 0},
        // Its reader makes commas, tabs and the line end spaces
        // and drops those before the name.
        HandlingCase{"SanAndreasCommasAndTabs", " \t " + sanAndreasLine("TESTCAR", ",\t"),
                     model::Game::SanAndreas, 0.25F, 0x1400, 0x20000000},
        // ";the end" keeps its line end, so it is but a comment.
        HandlingCase{"SanAndreasReadsOnAfterTheEnd", ";the end\r\n" + sanAndreasLine("TESTCAR"),
                     model::Game::SanAndreas, 0.25F, 0x1400, 0x20000000},
        HandlingCase{"SanAndreasLastLineTheEnd", sanAndreasLine("TESTCAR") + ";the end",
                     model::Game::SanAndreas, 0.25F, 0x1400, 0x20000000},
        // A line of more than 511 bytes goes on as another.
        HandlingCase{"SanAndreasLongLineGoesOn", std::string(511, 'x') + sanAndreasLine("TESTCAR"),
                     model::Game::SanAndreas, 0.25F, 0x1400, 0x20000000},
        HandlingCase{"ViceCityLongLineEnds", std::string(511, 'x') + kViceCityLine,
                     model::Game::ViceCity, std::nullopt, 0},
        HandlingCase{
            "SanAndreasCutAtAZeroByte",
            sanAndreasLine("TESTCAR").substr(0, 100) + '\0' + sanAndreasLine("TESTCAR").substr(101),
            model::Game::SanAndreas, std::nullopt, 0},
        // The whole name: a longer one is another vehicle's.
        HandlingCase{"SanAndreasOtherVehicle", sanAndreasLine("TESTCAR2"), model::Game::SanAndreas,
                     std::nullopt, 0},
        HandlingCase{"SanAndreasNamedTwiceTheLastCutOff",
                     sanAndreasLine("TESTCAR") + sanAndreasLine("TESTCAR").substr(0, 80),
                     model::Game::SanAndreas, std::nullopt, 0},
        // Flags of all 32 bits; ones beyond them read as none.
        HandlingCase{"SanAndreasFlagsOfAllBits",
                     sanAndreasLine("TESTCAR", " ", "0x80000000 123456789"),
                     model::Game::SanAndreas, 0.25F, 0, 0x80000000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Suspension, StandsTheWheelsWhereEachGameHoldsThemAtRest) {
    model::Handling h;
    h.suspensionForce = 2.0F;
    h.suspensionUpperLimit = 0.25F;
    h.suspensionLowerLimit = -0.15F;
    // GTA III: from 0.25 down to -0.15 - 0.35 (the tyre), pressed by 1 - 1/16.
    EXPECT_NEAR(model::wheelHeightAtRest(h, -0.5F, 0.7F, model::Game::Gta3),
                0.35F + (-0.25F) + (-0.75F) * (15.0F / 16.0F), 1e-5);
    // Vice City: the spring of 0.4 pressed by 1 - 1/8 from its top.
    EXPECT_NEAR(model::wheelHeightAtRest(h, -0.5F, 0.7F, model::Game::ViceCity),
                -0.25F - 0.4F * (7.0F / 8.0F), 1e-5);
    // San Andreas' as Vice City's.
    EXPECT_NEAR(model::wheelHeightAtRest(h, -0.5F, 0.7F, model::Game::SanAndreas),
                -0.25F - 0.4F * (7.0F / 8.0F), 1e-5);
    // A force too weak to hold the car leaves the wheel within its spring.
    h.suspensionForce = 0.01F;
    EXPECT_NEAR(model::wheelHeightAtRest(h, -0.5F, 0.7F, model::Game::ViceCity), -0.25F, 1e-5);
}

struct WideningCase {
    const char* name;
    std::uint32_t flags;
    model::Game game;
    float front;
    float middle;
    float rear;
};

class Widening : public ::testing::TestWithParam<WideningCase> {};

TEST_P(Widening, IsTheHandlingFlagsAtEachEnd) {
    const WideningCase& c = GetParam();
    EXPECT_FLOAT_EQ(model::wheelWidening(c.flags, true, false, c.game), c.front);
    EXPECT_FLOAT_EQ(model::wheelWidening(c.flags, false, false, c.game), c.middle);
    EXPECT_FLOAT_EQ(model::wheelWidening(c.flags, false, true, c.game), c.rear);
}

INSTANTIATE_TEST_SUITE_P(
    , Widening,
    ::testing::Values(
        WideningCase{"ViceCity", 0x3000000, model::Game::ViceCity, 0.7F, 1, 1.15F},
        WideningCase{"Gta3", 0x3000000, model::Game::Gta3, 1, 1, 1},
        // Vice City's bits are San Andreas' low rider and others.
        WideningCase{"SanAndreasNotViceCitys", 0x3000000, model::Game::SanAndreas, 1, 1, 1},
        WideningCase{"SanAndreasNarrowest", 0x1100, model::Game::SanAndreas, 0.65F, 1, 0.65F},
        // The narrowest set decides.
        WideningCase{"SanAndreasFirstSet", 0xAC00, model::Game::SanAndreas, 1.1F, 1, 0.8F},
        WideningCase{"SanAndreasWidest", 0x8800, model::Game::SanAndreas, 1.25F, 1, 1.25F}),
    [](const auto& info) { return std::string(info.param.name); });

struct ComponentCase {
    const char* name;
    std::uint32_t rules;
    int count;
    model::Game game;
    std::vector<int> chosen;
};

class ComponentRules : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(ComponentRules, ChooseTheFirstPartEachChoiceCanShow) {
    EXPECT_EQ(model::chosenComponents(GetParam().rules, GetParam().count, GetParam().game),
              GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    , ComponentRules,
    ::testing::Values(ComponentCase{"NoRuleTheFirst", 0, 3, model::Game::ViceCity, {0}},
                      ComponentCase{"NoExtras", 0, 0, model::Game::ViceCity, {}},
                      // The second choice, without a rule of its own, takes the first part the
                      // rule leaves.
                      ComponentCase{"RuleOneItsFirst", 0x1FF2, 4, model::Game::Gta3, {2, 0}},
                      ComponentCase{"RuleOneThenTheRest", 0x1F10, 4, model::Game::Gta3, {0, 2}},
                      ComponentCase{"RainOnlyAsNone", 0x2FF1, 3, model::Game::Gta3, {0}},
                      ComponentCase{"ViceCitysRuleThree", 0x3FF1, 3, model::Game::ViceCity, {1, 0}},
                      ComponentCase{"Gta3KnowsNoRuleThree", 0x3FF1, 3, model::Game::Gta3, {0}},
                      ComponentCase{"ViceCitysRuleFour", 0x4000, 3, model::Game::ViceCity, {0, 1}},
                      ComponentCase{"TwoRules", 0x1FF31FF1, 4, model::Game::ViceCity, {1, 3}},
                      ComponentCase{"PastTheExtras", 0x1FF9, 3, model::Game::ViceCity, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

void writeGame(const test::fs::path& folder, const std::vector<mf::GameFile>& files) {
    for (const mf::GameFile& file : files) {
        test::writeBytes(folder / test::native(file.path), file.bytes);
    }
}

void replace(std::vector<mf::GameFile>& files, std::string_view path, std::string bytes) {
    std::erase_if(files, [&](const mf::GameFile& f) { return f.path == path; });
    files.push_back({std::string(path), std::move(bytes)});
}

const model::Mesh* mesh(const model::Vehicle& vehicle, std::string_view part) {
    for (const model::Mesh& m : vehicle.meshes) {
        if (m.part == part) {
            return &m;
        }
    }
    return nullptr;
}

std::array<float, 2> extentOf(const model::Mesh& m, int axis) {
    std::array<float, 2> e{1e9F, -1e9F};
    for (const model::Vertex& v : m.vertices) {
        const float p = axis == 0 ? v.x : axis == 1 ? v.y : v.z;
        e = {std::min(e[0], p), std::max(e[1], p)};
    }
    return e;
}

// Vice City's car with a handling line narrowing its front wheels.
TEST(VehicleRules, ViceCityNarrowsTheFrontWheelsAndStandsThemOnTheirSprings) {
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleGame();
    files.push_back({"data/handling.cfg", kViceCityLine});
    writeGame(game.path(), files);
    const model::LoadedVehicle loaded = model::VehicleLoader(game.text()).load("testcar");
    ASSERT_TRUE(loaded.vehicle);
    const model::Mesh* front = mesh(*loaded.vehicle, "wheel_lf_dummy");
    const model::Mesh* rear = mesh(*loaded.vehicle, "wheel_lb_dummy");
    ASSERT_TRUE(front && rear);
    const auto width = [](const model::Mesh& m) {
        const std::array<float, 2> x = extentOf(m, 0);
        return x[1] - x[0];
    };
    EXPECT_NEAR(width(*front), 0.7F * width(*rear), 1e-4);
    // The dummies stand at -0.5; the wheels' middles where the spring holds them.
    const std::array<float, 2> z = extentOf(*front, 2);
    EXPECT_NEAR((z[0] + z[1]) / 2, -0.25F - 0.4F * (7.0F / 8.0F), 1e-4);
    EXPECT_NEAR((extentOf(*rear, 2)[0] + extentOf(*rear, 2)[1]) / 2, (z[0] + z[1]) / 2, 1e-4);
}

// San Andreas' car with a handling line widening its front wheels and
// narrowing its rear ones, whose rear wheels are larger than its front ones.
TEST(VehicleRules, SanAndreasWidensTheWheelsAndStandsThemOnTheGround) {
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleSanAndreasGame();
    files.push_back({"data/handling.cfg", "!SACAR 1 2 3\r\n" + sanAndreasLine("SACAR")});
    writeGame(game.path(), files);
    const model::LoadedVehicle loaded =
        model::VehicleLoader(game.text(), model::Game::SanAndreas).load("sacar");
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    const model::Mesh* front = mesh(*loaded.vehicle, "wheel_lf_dummy");
    const model::Mesh* rear = mesh(*loaded.vehicle, "wheel_rb_dummy");
    ASSERT_TRUE(front && rear);
    const auto width = [](const model::Mesh& m) {
        const std::array<float, 2> x = extentOf(m, 0);
        return x[1] - x[0];
    };
    const auto middle = [](const model::Mesh& m) {
        const std::array<float, 2> z = extentOf(m, 2);
        return (z[0] + z[1]) / 2;
    };
    // The model's wheel is 0.5 wide.
    EXPECT_NEAR(width(*front), 0.5F * 1.1F, 1e-4);
    EXPECT_NEAR(width(*rear), 0.5F * 0.65F, 1e-4);
    // The dummies stand at -0.5; the front wheels where the spring holds them,
    // the rear ones of 0.8 higher by half of what they have above 0.7.
    EXPECT_NEAR(middle(*front), -0.25F - 0.4F * (7.0F / 8.0F), 1e-4);
    EXPECT_NEAR(middle(*rear), middle(*front) + 0.05F, 1e-4);
}

TEST(VehicleRules, SanAndreasWithoutItsLineLeavesTheWheelsAtTheirDummies) {
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleSanAndreasGame();
    files.push_back({"data/handling.cfg", sanAndreasLine("SACAR").substr(0, 60)});
    writeGame(game.path(), files);
    const model::LoadedVehicle loaded =
        model::VehicleLoader(game.text(), model::Game::SanAndreas).load("sacar");
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    const model::Mesh* rear = mesh(*loaded.vehicle, "wheel_rb_dummy");
    ASSERT_TRUE(rear);
    const std::array<float, 2> z = extentOf(*rear, 2);
    EXPECT_NEAR((z[0] + z[1]) / 2, -0.5F, 1e-4);
    EXPECT_NEAR(extentOf(*rear, 0)[1] - extentOf(*rear, 0)[0], 0.5F, 1e-4);
}

struct ShineCase {
    const char* name;
    mf::Layout layout;
    bool textureThere;
    float strength;  // of the painted material; 0 for none
    const char* missing;
};

class Shine : public ::testing::TestWithParam<ShineCase> {};

// GTA III lays its particle dictionary's reflection01 over the materials with
// a specular value; Vice City the map the model names, found as its textures.
TEST_P(Shine, IsTheEnvironmentMapEachGameLays) {
    const ShineCase& c = GetParam();
    const bool vc = c.layout == mf::Layout::ViceCity;
    test::TempFolder game;
    std::vector<mf::GameFile> files = mf::sampleGame(vc ? mf::kVc : mf::kGta3, c.layout);
    mf::Clump car = mf::sampleCar();
    for (mf::Material* m : {&car.geometries[0].materials[0], &car.geometries[0].materials[1]}) {
        m->specular = m->rgba == mf::kPrimaryRgba ? 0.6F : 0.0F;
        if (vc && m->rgba == mf::kPrimaryRgba) {
            m->environmentTexture = "shine";
            m->environmentCoefficient = 0.8F;
        }
    }
    const auto [img, dir] = mf::archive({{"testcar.dff", mf::dff(car, vc ? mf::kVc : mf::kGta3)}});
    replace(files, "models/gta3.img", img);
    replace(files, "models/gta3.dir", dir);
    mf::Texture shine = mf::plainTexture(vc ? "shine" : "reflection01", 2, 2, 0xFFC0C0C0);
    if (!c.textureThere) {
        shine.rasterFormat = 0x0F00;  // a format no reader knows
    }
    if (vc) {
        replace(files, "models/generic/vehicle.txd",
                mf::txd({mf::plainTexture("tyre", 1, 1, 0xFF111111), shine}));
    } else {
        files.push_back({"models/particle.txd", mf::txd({shine}, mf::kGta3)});
    }
    writeGame(game.path(), files);
    const model::LoadedVehicle loaded = model::VehicleLoader(game.text()).load("testcar");
    ASSERT_TRUE(loaded.vehicle) << loaded.whyNot;
    const model::Vehicle& vehicle = *loaded.vehicle;
    const model::Mesh* chassis = mesh(vehicle, "chassis_hi");
    ASSERT_NE(chassis, nullptr);
    const model::Material* paint = nullptr;
    for (const model::Material& m : chassis->materials) {
        if (m.paint == model::Paint::Primary) {
            paint = &m;
        }
        if (m.paint == model::Paint::Secondary) {
            EXPECT_EQ(m.reflection, -1);  // no specular value, no map
        }
    }
    ASSERT_NE(paint, nullptr);
    EXPECT_FLOAT_EQ(paint->reflectionStrength, c.strength);
    EXPECT_EQ(paint->reflection >= 0, c.strength > 0);
    EXPECT_FLOAT_EQ(vehicle.reflectionTilt, vc ? 60.0F : 0.0F);
    EXPECT_FALSE(vehicle.reflectionFromCamera);
    EXPECT_EQ(vehicle.missingReflections,
              c.missing[0] ? std::vector<std::string>{c.missing} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    , Shine,
    ::testing::Values(ShineCase{"Gta3", mf::Layout::Gta3, true, 0.3F, ""},
                      ShineCase{"Gta3OfUnknownFormat", mf::Layout::Gta3, false, 0, "reflection01"},
                      ShineCase{"ViceCity", mf::Layout::ViceCity, true, 0.2F, ""},
                      ShineCase{"ViceCityOfUnknownFormat", mf::Layout::ViceCity, false, 0,
                                "shine"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleRules, Gta3WithoutItsParticleDictionarySaysTheReflectionIsMissing) {
    test::TempFolder game;
    writeGame(game.path(), mf::sampleGame(mf::kGta3, mf::Layout::Gta3));
    const model::LoadedVehicle loaded = model::VehicleLoader(game.text()).load("testcar");
    ASSERT_TRUE(loaded.vehicle);
    EXPECT_EQ(loaded.vehicle->missingReflections, std::vector<std::string>{"reflection01"});
}

}  // namespace
