// San Andreas' vehicles as its own definitions give them: the cars sections of
// the item definition files that its two level files name.
#include "vehicle_models.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace test;

namespace {

// Each call starts from an empty table, so no case sees ids left by another. The reader fills the
// table and the second call turns it into the list, so every case checks the two together.
std::vector<std::string> namesOf(const std::string& ide) {
    model::VehicleModelTable table;
    model::readVehicleModels(ide, table);
    return model::vehicleModelNames(table);
}

// A full line with all fifteen fields, of which the expected results use only the id and the
// second field. It carries its own line end, so the next line is appended to it directly.
const std::string kCarsLine =
    "400, landstal, landstal, car, LANDSTAL, LANDSTK, null, richfamily, 10, 7, 0, 257, 0.768, "
    "0.768, 0\r\n";

}  // namespace

struct CarsCase {
    const char* name;
    std::string ide;
    // Compared element by element, so the order counts as well as the names: 411 on an earlier
    // line than 400 still comes after it.
    std::vector<std::string> names;
};

class CarsSection : public ::testing::TestWithParam<CarsCase> {};

TEST_P(CarsSection, GivesTheModelNamesByTheirIds) {
    EXPECT_EQ(namesOf(GetParam().ide), GetParam().names);
}

// The lambda makes each case's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores. In the long line case "400 " and 507 letters fill 511 bytes
// exactly, leaving only the line end for the next piece; "401 bravura " is 12 bytes and 499 more
// fill the next 511, so "402 buffalo" starts a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Files, CarsSection,
    ::testing::Values(
        CarsCase{"StockLine", "cars\r\n" + kCarsLine + "end\r\n", {"landstal"}},
        CarsCase{"ByIdNotByLine",
                 "cars\n411 infernus\n400 landstal\nend\ncars\n401 bravura\nend\n",
                 {"landstal", "bravura", "infernus"}},
        CarsCase{"ALaterLineForAnIdReplacesTheEarlier",
                 "cars\n411 infernus\n411 supercar\nend\n",
                 {"supercar"}},
        CarsCase{"ANameOnceWhateverItsCase",
                 "cars\n420 Taxi\n700 TAXI\n701 other\nend\n",
                 {"Taxi", "other"}},
        CarsCase{"CommentsBlankLinesAndTabs",
                 "# x\ncars\n\n  # y\n\t402\tbuffalo\tbuffalo\nend\n",
                 {"buffalo"}},
        CarsCase{"OtherSectionsPassedOverToTheirEnd",
                 "objs\n400 notacar\nend\nweap\n401 colt45\nend\ntxdp\n402 a\nend\n"
                 "cars\n403 linerun\nend\n",
                 {"linerun"}},
        CarsCase{"NothingOutsideASection",
                 "400 landstal\ncars\n401 bravura\nend\n402 buffalo\n",
                 {"bravura"}},
        // The game's "%d %s": the name begins where the number's digits end.
        CarsCase{"ANameRightAfterTheNumber",
                 "cars\n400landstal x\n+401 bravura\nend\n",
                 {"landstal", "bravura"}},
        CarsCase{"IdsTheGameCannotHold",
                 "cars\n-1 minus\n65536 beyond\n99999999999 huge\nx400 word\n65535 last\nend\n",
                 {"last"}},
        CarsCase{"ALineWithoutAName", "cars\n400\n401 ,\nend\n", {}},
        CarsCase{"CutOffMidLine", "cars\n400 landstal\n401 brav", {"landstal", "brav"}},
        CarsCase{"CutOffMidNumber", "cars\n400 landstal\n40", {"landstal"}},
        // Lines are read 511 bytes at a time, the rest of a longer one as a line of its own.
        CarsCase{"ALongLineGoesOnAsAnother",
                 "cars\n400 " + std::string(507, 'a') + "\n401 bravura " + std::string(499, 'x') +
                     "402 buffalo\nend\n",
                 {std::string(507, 'a'), "bravura", "buffalo"}},
        CarsCase{"NoCarsSection", "objs\n400 landstal\nend\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class SanAndreasFolder : public ::testing::Test {
  protected:
    // Missing parent folders are made first and existing ones are left alone, so files can be laid
    // in any order.
    void lay(const std::string& relative, const std::string& bytes) const {
        const fs::path at = m_root.path() / native(relative);
        fs::create_directories(at.parent_path());
        writeBytes(at, bytes);
    }
    // The game sits one level below the temporary folder, which leaves room beside it for files
    // that are outside the game yet still removed with the test.
    std::string folder() const { return utf8(m_root.path() / "game"); }
    std::optional<std::vector<std::string>> vehicles() const {
        return model::sanAndreasVehicleModels(folder());
    }

    TempFolder m_root;
};

// default.dat first, then gta.dat, the files in the order they name them; a
// folder copied from a CD spells them in capitals.
TEST_F(SanAndreasFolder, ReadsTheFilesTheLevelFilesNameInTheirOrder) {
    lay("game/DATA/DEFAULT.DAT", "IDE DATA\\VEHICLES.IDE\r\nIDE DATA\\PEDS.IDE\r\n");
    // EXIT ends the list, so AFTER.IDE must stay unread. The other lines mix slashes, case and
    // trailing spaces.
    lay("game/DATA/gta.dat",
        "# the map\r\nIDE DATA\\MAPS\\LA\\LAN.IDE\r\nIDE data/mods/mine.ide  \r\nEXIT\r\n"
        "IDE DATA\\AFTER.IDE\r\n");
    lay("game/DATA/vehicles.ide", "cars\r\n" + kCarsLine + "411, infernus\r\nend\r\n");
    lay("game/DATA/peds.ide", "peds\r\n0, null\r\nend\r\n");
    lay("game/DATA/Maps/LA/lan.ide", "objs\r\n4000, block\r\nend\r\n");
    // Read after vehicles.ide, so its 411 replaces infernus.
    lay("game/DATA/mods/MINE.IDE", "cars\r\n411, supercar\r\n15000, modcar\r\nend\r\n");
    // Laid with a valid car, so that reading past EXIT would show up as an extra name.
    lay("game/DATA/after.ide", "cars\r\n15001, unread\r\nend\r\n");
    EXPECT_EQ(vehicles(), (std::vector<std::string>{"landstal", "supercar", "modcar"}));
}

TEST_F(SanAndreasFolder, NothingWhenItsDefinitionsCannotBeRead) {
    // Nothing has been laid yet, so even the game folder is absent.
    EXPECT_EQ(vehicles(), std::nullopt);
    lay("game/data/gta.dat", "IDE DATA\\MISSING.IDE\r\n");
    EXPECT_EQ(vehicles(), std::nullopt);
    // A definition file that can be read but lists no cars still gives nothing, not an empty list.
    lay("game/data/missing.ide", "objs\r\n400, notacar\r\nend\r\n");
    EXPECT_EQ(vehicles(), std::nullopt);
    lay("game/data/default.dat", "IDE DATA\\VEHICLES.IDE\r\n");
    // Laying a file below vehicles.ide makes that name a folder.
    lay("game/data/vehicles.ide/x", "a folder in place of the file");
    EXPECT_EQ(vehicles(), std::nullopt);
}

// Paths that leave the game folder are not followed; a level file named as
// definitions, or a file named again in another spelling, adds nothing.
TEST_F(SanAndreasFolder, FollowsNoPathOutOfTheGameFolder) {
    // A valid car, so following any of the paths below would add "outside" to the result.
    lay("outside.ide", "cars\r\n500, outside\r\nend\r\n");
    lay("game/data/default.dat",
        "IDE ..\\outside.ide\r\nIDE data\\..\\..\\outside.ide\r\nIDE " + utf8(m_root.path()) +
            "\\outside.ide\r\nIDE \\outside.ide\r\nIDE C:\\outside.ide\r\nIDE DATA\\GTA.DAT\r\n"
            "IDE data\\vehicles.ide\r\nIDE DATA/VEHICLES.IDE\r\nIDE data\\\\vehicles.ide\r\n");
    // The two level files name each other, so following them as level files would go round in a
    // circle.
    lay("game/data/gta.dat", "IDE DATA\\DEFAULT.DAT\r\nIDE data\\vehicles.ide\r\n");
    lay("game/data/vehicles.ide", "cars\r\n400, landstal\r\nend\r\n");
    EXPECT_EQ(vehicles(), std::vector<std::string>{"landstal"});
}

// A limit adjuster lets the game hold thousands of vehicles: all are listed.
TEST_F(SanAndreasFolder, TenThousandVehiclesAreAllListed) {
    std::string ide = "cars\r\n";
    // Ids 1000 to 10999 pass from four digits to five: sorted as text, car9999 would come last
    // instead of car10999.
    for (int id = 1000; id < 11000; ++id) {
        ide += std::to_string(id) + ", car" + std::to_string(id) +
               ", txd, car, HANDLING, NAME, null, normal, 10, 0, 0, 2000, 0.7, 0.7, -1\r\n";
    }
    lay("game/data/default.dat", "IDE DATA\\VEHICLES.IDE\r\n");
    lay("game/data/vehicles.ide", ide + "end\r\n");
    const auto names = vehicles();
    ASSERT_TRUE(names);
    // Stops here on a wrong count, since front and back need a list that isn't empty.
    ASSERT_EQ(names->size(), 10000u);
    EXPECT_EQ(names->front(), "car1000");
    EXPECT_EQ(names->back(), "car10999");
}
