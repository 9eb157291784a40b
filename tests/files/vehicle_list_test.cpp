#include "vehicle_list.h"

#include "test_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace files;

namespace {

struct Read {
    VehicleListResult result;
    QStringList names;
};

Read readList(const QString& folder, Game game) {
    Read read;
    read.result =
        readVehicleList(folder, game, [&](const QString& name) { read.names.append(name); });
    return read;
}

}  // namespace

struct ListCase {
    const char* name;
    QByteArray file;
    QStringList names;
};

class VehicleListRead : public ::testing::TestWithParam<ListCase> {};

TEST_P(VehicleListRead, HandsOverEveryLineAsAName) {
    QTemporaryDir folder;
    test::writeBytes(folder.path() + "/Carlist_VC.cfg", GetParam().file);
    const Read read = readList(folder.path(), Game::ViceCity);
    EXPECT_EQ(read.result, VehicleListResult::AllRead);
    EXPECT_EQ(read.names, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VehicleListRead,
    ::testing::Values(ListCase{"Empty", "", {}},
                      ListCase{"CrLf", "admiral\r\nangel\r\n", {"admiral", "angel"}},
                      ListCase{"LastNameWithoutEnd", "admiral\r\nangel", {"admiral", "angel"}},
                      ListCase{"BlankLineBetween", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                      ListCase{"TwoEndsAtTheEnd", "a\r\n\r\n", {"a", ""}},
                      ListCase{"SpacesBelongToTheName", " a \r\n", {" a "}},
                      ListCase{"DuplicatesKept", "a\r\na\r\n", {"a", "a"}},
                      ListCase{"LoneCr", "a\rb", {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleList, ReadsOnlyTheSelectedGamesFile) {
    QTemporaryDir folder;
    test::writeBytes(folder.path() + "/Carlist_GTA_three.cfg", "kuruma\r\n");
    const Read gta3 = readList(folder.path(), Game::Gta3);
    EXPECT_EQ(gta3.result, VehicleListResult::AllRead);
    EXPECT_EQ(gta3.names, QStringList{"kuruma"});
    EXPECT_EQ(readList(folder.path(), Game::ViceCity).result, VehicleListResult::Missing);
}

TEST(VehicleList, AFolderInPlaceOfTheFileIsAnOtherFailure) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/Carlist_VC.cfg"));
    const Read read = readList(folder.path(), Game::ViceCity);
    EXPECT_EQ(read.result, VehicleListResult::Failed);
    EXPECT_TRUE(read.names.isEmpty());
}

TEST(VehicleList, ShippedListsHoldEveryVehicleOfTheirGame) {
    const QString shipped = QStringLiteral(CARPAINT_ASSETS_DIR);
    const Read vc = readList(shipped, Game::ViceCity);
    const Read gta3 = readList(shipped, Game::Gta3);
    EXPECT_EQ(vc.result, VehicleListResult::AllRead);
    EXPECT_EQ(gta3.result, VehicleListResult::AllRead);
    EXPECT_EQ(vc.names.size(), 103);
    EXPECT_EQ(gta3.names.size(), 53);
    EXPECT_TRUE(vc.names.contains("infernus") && vc.names.contains("zebra"));
    EXPECT_TRUE(gta3.names.contains("kuruma") && gta3.names.contains("yardie"));
    EXPECT_FALSE(vc.names.contains(""));
}
