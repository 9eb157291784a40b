// Settings files that cannot be written or read give the quiet results the
// welcome window relies on, and change nothing on disk.
#include "program_folder.h"
#include "settings_files.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace files;

namespace {

// The options as the welcome window is created: Vice City selected.
constexpr GameChoice kAsCreated{true, false};

}  // namespace

struct SettingsFileCase {
    const char* name;
    const char* file;
    bool (*write)(const std::string& programFolder);
    // True when reading gives what a missing file gives.
    bool (*readsAsMissing)(const std::string& programFolder);
};

class FolderInPlaceOfASettingsFile : public ::testing::TestWithParam<SettingsFileCase> {};

TEST_P(FolderInPlaceOfASettingsFile, FailsTheWriteReadsAsMissingAndStays) {
    test::TempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directories(folder.path() / GetParam().file));
    const auto before = test::snapshot(folder.path());
    EXPECT_FALSE(GetParam().write(folder.text()));
    EXPECT_TRUE(GetParam().readsAsMissing(folder.text()));
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FolderInPlaceOfASettingsFile,
    ::testing::Values(
        SettingsFileCase{"GameChoice", kGameChoiceFile,
                         [](const std::string& folder) {
                             return writeGameChoice(folder, {true, false});
                         },
                         [](const std::string& folder) {
                             return restoreGameChoice(readGameChoiceLines(folder), kAsCreated) ==
                                    GameChoice{false, false};
                         }},
        SettingsFileCase{"ViceCityFolder", kViceCityFolderFile,
                         [](const std::string& folder) {
                             return writeGameFolder(gameFolderFile(folder, Game::ViceCity),
                                                    "C:\\VC");
                         },
                         [](const std::string& folder) {
                             return !readGameFolder(gameFolderFile(folder, Game::ViceCity));
                         }},
        SettingsFileCase{"Gta3Folder", kGta3FolderFile,
                         [](const std::string& folder) {
                             return writeGameFolder(gameFolderFile(folder, Game::Gta3), "C:\\GTA3");
                         },
                         [](const std::string& folder) {
                             return !readGameFolder(gameFolderFile(folder, Game::Gta3));
                         }}),
    [](const auto& info) { return std::string(info.param.name); });
