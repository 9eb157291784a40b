// The program folder and its files where a user bound by permissions may not
// write or read them. Every call runs in a child that has given up root.
#include "program_folder.h"
#include "settings_files.h"
#include "vehicle_list.h"

#include "linux_fixtures.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace files;

namespace {

constexpr GameChoice kAsCreated{true, false};

// What `call` gives back, reached in an unprivileged child.
template <typename Call>
std::optional<int> unprivileged(Call call) {
    return test::runUnprivileged([&] { return static_cast<int>(call()); });
}

int restoredChoice(const QString& folder) {
    const GameChoice choice = restoreGameChoice(readGameChoiceLines(folder), kAsCreated);
    return (choice.viceCity ? 1 : 0) + (choice.gta3 ? 2 : 0);
}

class UnprivilegedProgramFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // Let the unprivileged user through the temporary folder, and make the
        // program folder its own.
        ASSERT_TRUE(QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ReadOther |
                                                             QFile::ExeOther));
        ASSERT_TRUE(QDir().mkpath(folder()));
        test::giveToUnprivileged(folder());
    }

    // A folder its owner may not write keeps its files, unless the owner is root.
    void TearDown() override {
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString folder() const { return m_root.path() + QStringLiteral("/program"); }
    QString file(QStringView name) const { return folder() + u'/' + name.toString(); }

    // Writes the settings a previous run left, owned by the unprivileged user.
    void writeSettings() const {
        ASSERT_TRUE(writeGameChoice(folder(), {false, true}));
        ASSERT_TRUE(writeGameFolder(gameFolderFile(folder(), Game::ViceCity), "C:\\VC"));
        ASSERT_TRUE(writeGameFolder(gameFolderFile(folder(), Game::Gta3), "C:\\GTA3"));
        test::writeBytes(file(kViceCityVehicleList), "admiral\r\nangel\r\n");
        for (const auto* name :
             {kGameChoiceFile, kViceCityFolderFile, kGta3FolderFile, kViceCityVehicleList}) {
            test::giveToUnprivileged(file(name));
        }
    }

    void setMode(const QString& path, QFile::Permissions permissions) const {
        ASSERT_TRUE(QFile::setPermissions(path, permissions)) << path.toStdString();
    }

    // Both writes of the welcome window are refused, and nothing on disk changes.
    void expectWritesRefused() const {
        const auto before = test::snapshot(folder());
        EXPECT_EQ(unprivileged([&] { return writeGameChoice(folder(), {true, false}); }), 0);
        EXPECT_EQ(unprivileged([&] {
                      return writeGameFolder(gameFolderFile(folder(), Game::ViceCity), "D:\\New");
                  }),
                  0);
        EXPECT_EQ(test::snapshot(folder()), before);
    }

    // 1 when an unprivileged read of the game's folder file gives `expected`.
    std::optional<int> readsGameFolder(Game game, const std::optional<QString>& expected) const {
        return unprivileged(
            [&] { return readGameFolder(gameFolderFile(folder(), game)) == expected; });
    }

  private:
    QTemporaryDir m_root;
};

}  // namespace

TEST_F(UnprivilegedProgramFolder, ReadOnlyFolderRefusesNewSettingsFiles) {
    setMode(folder(), QFile::ReadOwner | QFile::ExeOwner);
    expectWritesRefused();
    // And reading finds them missing, as on a first run.
    EXPECT_EQ(unprivileged([&] { return restoredChoice(folder()); }), 0);
    EXPECT_EQ(readsGameFolder(Game::ViceCity, std::nullopt), 1);
}

TEST_F(UnprivilegedProgramFolder, ReadOnlySettingsFilesRefuseTheWriteAndKeepTheirContent) {
    writeSettings();
    for (const auto* name : {kGameChoiceFile, kViceCityFolderFile}) {
        setMode(file(name), QFile::ReadOwner);
    }
    setMode(folder(), QFile::ReadOwner | QFile::ExeOwner);
    expectWritesRefused();
    // What they hold is still read back.
    EXPECT_EQ(unprivileged([&] { return restoredChoice(folder()); }), 2);
    EXPECT_EQ(readsGameFolder(Game::ViceCity, "C:\\VC"), 1);
}

TEST_F(UnprivilegedProgramFolder, UnreadableFilesReadAsMissingOrFailed) {
    writeSettings();
    for (const auto* name : {kGameChoiceFile, kViceCityFolderFile, kViceCityVehicleList}) {
        setMode(file(name), QFile::WriteOwner);
    }
    EXPECT_EQ(unprivileged([&] { return restoredChoice(folder()); }), 0);
    EXPECT_EQ(readsGameFolder(Game::ViceCity, std::nullopt), 1);
    // The other game's folder file is readable and still read.
    EXPECT_EQ(readsGameFolder(Game::Gta3, "C:\\GTA3"), 1);
    // The list is there but cannot be read: a failure, not a missing file,
    // and no name is handed over.
    EXPECT_EQ(unprivileged([&] {
                  int names = 0;
                  const VehicleListResult result =
                      readVehicleList(folder(), Game::ViceCity, [&](const QString&) { ++names; });
                  return names == 0 ? static_cast<int>(result) : -1;
              }),
              static_cast<int>(VehicleListResult::Failed));
}
