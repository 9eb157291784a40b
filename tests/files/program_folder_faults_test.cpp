// Settings files that cannot be written or read give the quiet results the
// welcome window relies on, and change nothing on disk.
#include "program_folder.h"
#include "settings_files.h"

#include "test_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace files;

namespace {

// The options as the welcome window is created: Vice City selected.
constexpr GameChoice kAsCreated{true, false};

}  // namespace

struct SettingsFileCase {
    const char* name;
    const char16_t* file;
    bool (*write)(const QString& programFolder);
    // True when reading gives what a missing file gives.
    bool (*readsAsMissing)(const QString& programFolder);
};

class FolderInPlaceOfASettingsFile : public ::testing::TestWithParam<SettingsFileCase> {};

TEST_P(FolderInPlaceOfASettingsFile, FailsTheWriteReadsAsMissingAndStays) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.path() + u'/' + QString::fromUtf16(GetParam().file)));
    const auto before = test::snapshot(folder.path());
    EXPECT_FALSE(GetParam().write(folder.path()));
    EXPECT_TRUE(GetParam().readsAsMissing(folder.path()));
    EXPECT_EQ(test::snapshot(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FolderInPlaceOfASettingsFile,
    ::testing::Values(
        SettingsFileCase{"GameChoice", kGameChoiceFile,
                         [](const QString& folder) {
                             return writeGameChoice(folder, {true, false});
                         },
                         [](const QString& folder) {
                             return restoreGameChoice(readGameChoiceLines(folder), kAsCreated) ==
                                    GameChoice{false, false};
                         }},
        SettingsFileCase{"ViceCityFolder", kViceCityFolderFile,
                         [](const QString& folder) {
                             return writeGameFolder(gameFolderFile(folder, Game::ViceCity),
                                                    "C:\\VC");
                         },
                         [](const QString& folder) {
                             return !readGameFolder(gameFolderFile(folder, Game::ViceCity));
                         }},
        SettingsFileCase{"Gta3Folder", kGta3FolderFile,
                         [](const QString& folder) {
                             return writeGameFolder(gameFolderFile(folder, Game::Gta3), "C:\\GTA3");
                         },
                         [](const QString& folder) {
                             return !readGameFolder(gameFolderFile(folder, Game::Gta3));
                         }}),
    [](const auto& info) { return std::string(info.param.name); });
