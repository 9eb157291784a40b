#include "vehicle_list.h"

#include "test_files.h"
#include "text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace files;

namespace {

struct Read {
    VehicleListResult result;
    std::vector<std::string> names;
};

Read readList(const std::string& folder, Game game) {
    Read read;
    read.result =
        readVehicleList(folder, game, [&](const std::string& name) { read.names.push_back(name); });
    return read;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

struct ListCase {
    const char* name;
    std::string file;
    std::vector<std::string> names;
};

class VehicleListRead : public ::testing::TestWithParam<ListCase> {};

TEST_P(VehicleListRead, HandsOverEveryLineAsAName) {
    test::TempFolder folder;
    test::writeBytes(folder.path() / "Carlist_VC.cfg", GetParam().file);
    const Read read = readList(folder.text(), Game::ViceCity);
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
    test::TempFolder folder;
    test::writeBytes(folder.path() / "Carlist_GTA_three.cfg", "kuruma\r\n");
    const Read gta3 = readList(folder.text(), Game::Gta3);
    EXPECT_EQ(gta3.result, VehicleListResult::AllRead);
    EXPECT_EQ(gta3.names, std::vector<std::string>{"kuruma"});
    EXPECT_EQ(readList(folder.text(), Game::ViceCity).result, VehicleListResult::Missing);
}

TEST(VehicleList, AFolderInPlaceOfTheFileIsAnOtherFailure) {
    test::TempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directories(folder.path() / "Carlist_VC.cfg"));
    const Read read = readList(folder.text(), Game::ViceCity);
    EXPECT_EQ(read.result, VehicleListResult::Failed);
    EXPECT_TRUE(read.names.empty());
}

namespace {

// Hands out `before`, then fails every read, as a disk that gives up part-way.
class FailingAfter final : public core::ByteSource {
  public:
    explicit FailingAfter(std::string_view before) : m_before(before) {}
    std::int64_t read(char* buffer, std::size_t size) override {
        const std::int64_t got = m_before.read(buffer, size);
        return got > 0 ? got : -1;
    }

  private:
    core::MemorySource m_before;
};

}  // namespace

// A list cut short by a failed read is no whole list: the names before it are
// handed over, and the failure is told, never taken for the list's end.
TEST(VehicleList, AReadErrorPartWayIsAFailureNotTheEnd) {
    for (const char* before : {"", "admiral\r\n", "admiral\r\nangel\r\nban"}) {
        SCOPED_TRACE(before);
        FailingAfter bytes(before);
        std::vector<std::string> names;
        EXPECT_EQ(readVehicleNames(bytes, [&](const std::string& name) { names.push_back(name); }),
                  VehicleListResult::Failed);
        EXPECT_LE(names.size(), 2u);
    }
    core::MemorySource whole("admiral\r\nangel");
    std::vector<std::string> names;
    EXPECT_EQ(readVehicleNames(whole, [&](const std::string& name) { names.push_back(name); }),
              VehicleListResult::AllRead);
    EXPECT_EQ(names, (std::vector<std::string>{"admiral", "angel"}));
}

TEST(VehicleList, ShippedListsHoldEveryVehicleOfTheirGame) {
    const std::string shipped = CARPAINT_ASSETS_DIR;
    const Read vc = readList(shipped, Game::ViceCity);
    const Read gta3 = readList(shipped, Game::Gta3);
    EXPECT_EQ(vc.result, VehicleListResult::AllRead);
    EXPECT_EQ(gta3.result, VehicleListResult::AllRead);
    EXPECT_EQ(vc.names.size(), 103u);
    EXPECT_EQ(gta3.names.size(), 53u);
    EXPECT_TRUE(contains(vc.names, "infernus") && contains(vc.names, "zebra"));
    EXPECT_TRUE(contains(gta3.names, "kuruma") && contains(gta3.names, "yardie"));
    EXPECT_FALSE(contains(vc.names, ""));
}

// San Andreas' list stands in for the game's own definitions: its 212 stock
// vehicles in vehicles.ide's order, model IDs 400 to 611, each once.
TEST(VehicleList, ShippedSanAndreasListFollowsTheGamesOrder) {
    const Read sa = readList(CARPAINT_ASSETS_DIR, Game::SanAndreas);
    EXPECT_EQ(sa.result, VehicleListResult::AllRead);
    ASSERT_EQ(sa.names.size(), 212u);
    EXPECT_EQ(sa.names[0], "landstal");
    EXPECT_EQ(sa.names[11], "infernus");
    EXPECT_EQ(sa.names[81], "bmx");
    EXPECT_EQ(sa.names[211], "utiltr1");
    std::vector<std::string> sorted = sa.names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_FALSE(contains(sa.names, ""));
}
