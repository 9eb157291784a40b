// Under Wine, the host's Unix links as Windows programs meet them: shown as the
// files they point to and followed by every call by name, a delete or a rename
// included. A link at the temporary name is left alone, never resolved, and a
// colour file that is one is replaced at its target and stays a link. Skipped
// on Windows itself, which has no such links.
#include "colour_file_rewriter.h"
#include "original_colour_file.h"

#include "host_links.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kOriginal = "N,1\r\nM,2\r\n";
const std::string kRewritten = "N,7,\r\nM,2\r\n";

class UnderWine : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::unixName(game.root())) {
            GTEST_SKIP() << "not under Wine: Windows itself has no hidden Unix links";
        }
    }
    test::GameFolder game;
};

}  // namespace

TEST_F(UnderWine, ALinkAtTheTemporaryNameIsLeftAloneAndWhatItPointsToKept) {
    test::writeBytes(game.colourFile(), kOriginal);
    const fs::path precious = game.root() / "precious.dat";
    test::writeBytes(precious, "a file of the player's own");
    ASSERT_TRUE(test::hostLink(precious, game.tempFile()));
    ASSERT_EQ(test::finalName(game.tempFile()), L"precious.dat") << "the host link was not made";

    EXPECT_EQ(core::RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,7,"),
              core::RewriteResult::Success);
    EXPECT_EQ(test::readBytes(precious), "a file of the player's own");
    EXPECT_EQ(test::readBytes(game.colourFile()), kRewritten);
    // The link is still there, and the copy that went round it is gone.
    EXPECT_EQ(test::finalName(game.tempFile()), L"precious.dat");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(game.dataFolder())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

TEST_F(UnderWine, AColourFileThatIsAHostLinkIsReplacedAtItsTargetAndStaysALink) {
    const fs::path target = game.root() / "mods" / "carcols.dat";
    test::writeBytes(target, kOriginal);
    fs::create_directories(game.dataFolder());
    ASSERT_TRUE(test::hostLink(target, game.colourFile()));
    ASSERT_EQ(test::finalName(game.colourFile()), L"carcols.dat");
    ASSERT_EQ(test::readBytes(game.colourFile()), kOriginal);

    EXPECT_EQ(core::RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,7,"),
              core::RewriteResult::Success);
    EXPECT_EQ(test::readBytes(target), kRewritten);
    EXPECT_EQ(test::readBytes(game.colourFile()), kRewritten);
    // Still a link: a file written at the name would have left the target behind.
    test::writeBytes(target, kOriginal);
    EXPECT_EQ(test::readBytes(game.colourFile()), kOriginal);
}

// A host link at the lock's name looks like a plain file to Wine, and Wine's
// delete on closing would take away what it points to: it is never taken for
// the lock, by the repaint or the way back, and what it points to stays.
TEST_F(UnderWine, AHostLinkAtTheLockIsNeverTakenAndWhatItPointsToKept) {
    test::writeBytes(game.colourFile(), kOriginal);
    ASSERT_EQ(core::RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,5,",
                                      core::Original::Keep),
              core::RewriteResult::Success);
    const std::string repainted = test::readBytes(game.colourFile());
    const fs::path precious = game.root() / "precious.dat";
    test::writeBytes(precious, "a file of the player's own");
    ASSERT_TRUE(test::hostLink(precious, game.dataFolder() / "carcols.lock"));

    EXPECT_EQ(core::RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,7,"),
              core::RewriteResult::LockInTheWay);
    EXPECT_EQ(core::restoreOriginal(game.gameFolder()), core::RestoreResult::LockInTheWay);
    EXPECT_EQ(test::readBytes(precious), "a file of the player's own");
    EXPECT_EQ(test::finalName(game.dataFolder() / "carcols.lock"), L"precious.dat");
    EXPECT_EQ(test::readBytes(game.colourFile()), repainted);
    EXPECT_FALSE(test::exists(game.tempFile()));
}
