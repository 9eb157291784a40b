// The colour file keeps who may read and write it, and whose it is, through a
// repaint and through the way back: the game, a launcher or another user of
// the machine may need exactly those rights.
#include "colour_file_rewriter.h"
#include "original_colour_file.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

using namespace core;
using test::GameFolder;

namespace {

// Two vehicles, of which only infernus is repainted; the way back must return exactly these bytes.
const std::string kOriginal = "car\r\ninfernus,64,1\r\ncheetah,1,1\r\nend\r\n";

// nobody and nogroup on Debian: an owner that no file of the test has.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

enum class Step { Repaint, WayBack };

struct IdentityCase {
    const char* name;
    Step step;
    mode_t mode;
    friend void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }
};

class ColourFileIdentity : public ::testing::TestWithParam<IdentityCase> {};

}  // namespace

TEST_P(ColourFileIdentity, IsKeptByTheStep) {
    const IdentityCase& c = GetParam();
    GameFolder game;
    test::writeBytes(game.colourFile(), kOriginal);
    // The way back needs an original to return to, and a repaint with Original::Keep leaves one.
    // It comes before the mode and owner are set, so these belong to the repainted file, the one
    // the way back replaces.
    if (c.step == Step::WayBack) {
        ASSERT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "infernus",
                                    "infernus,0,12,", Original::Keep),
                  RewriteResult::Success);
    }
    const bool root = ::geteuid() == 0;
    // chmod sets the bits as given, where the mode of a newly made file is cut by the umask: with
    // 022, 0664 would come out as 0644.
    ASSERT_EQ(::chmod(game.colourFile().c_str(), c.mode), 0);
    if (root) {
        ASSERT_EQ(::chown(game.colourFile().c_str(), kOtherUser, kOtherGroup), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(game.colourFile().c_str(), &before), 0);

    if (c.step == Step::Repaint) {
        ASSERT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "infernus",
                                    "infernus,0,12,", Original::Keep),
                  RewriteResult::Success);
    } else {
        ASSERT_EQ(restoreOriginal(game.gameFolder()), RestoreResult::Restored);
        EXPECT_EQ(test::readBytes(game.colourFile()), kOriginal);
    }

    struct stat after {};
    ASSERT_EQ(::stat(game.colourFile().c_str(), &after), 0);
    // A new inode shows that the step put another file in the old one's place. Writing in place
    // would keep mode and owner by itself, and the checks below would prove nothing.
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was written in place";
    // st_mode also holds the file type, which the mask drops: a regular file of 0100600 compares
    // as 0600.
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    if (!root) {
        GTEST_SKIP() << "the owner is given only by root; the mode was checked";
    }
    EXPECT_EQ(after.st_uid, kOtherUser);
    EXPECT_EQ(after.st_gid, kOtherGroup);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ColourFileIdentity,
    ::testing::Values(IdentityCase{"RepaintOfAFileForItsOwnerAlone", Step::Repaint, 0600},
                      IdentityCase{"RepaintOfAFileTheGroupMayWrite", Step::Repaint, 0664},
                      IdentityCase{"WayBackToAFileForItsOwnerAlone", Step::WayBack, 0600},
                      IdentityCase{"WayBackToAFileTheGroupMayWrite", Step::WayBack, 0664}),
    [](const auto& info) { return std::string(info.param.name); });
