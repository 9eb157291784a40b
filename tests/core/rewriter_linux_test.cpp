// The colour-file rewriter where Linux itself says no: a full disk, access
// denied to a user bound by permissions, and paths at the system's limits.
#include "colour_file_rewriter.h"

#include "linux_fixtures.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <climits>

using namespace core;
using test::GameFolder;

namespace {

const QByteArray kOriginal = "N,1\r\nM,2\r\n";
const QByteArray kRewritten = "N,7,\r\nM,2\r\n";

RewriteResult rewrite(const QString& game) {
    return RewriteColourFile(game + "\\data\\carcols.dat", game, "N", "N,7,");
}

std::string relative(const QString& root, const QString& path) {
    return QDir(root).relativeFilePath(path).toStdString();
}

}  // namespace

// ---------------------------------------------------------------------------
// A full disk

struct FullDiskCase {
    const char* name;
    qint64 room;  // bytes left free for the copy
};

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, IsAnOtherFailureThatLeavesTheColourFileAndALaterRewriteSucceeds) {
    GameFolder game(false);
    const test::SmallFileSystem disk(game.gameFolder(), 1024 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs for the game folder here ("
                     << disk.error().toStdString() << "); the full-disk case needs CAP_SYS_ADMIN";
    }
    ASSERT_TRUE(QDir().mkpath(game.dataFolder()));
    QByteArray original;
    for (int i = 0; original.size() < 256 * 1024; ++i) {
        original += "vehicle" + QByteArray::number(i) + ", 1,2, 3,4\r\n";
    }
    original += "N,1,1\r\n";
    test::writeBytes(game.colourFile(), original);

    // Fill the disk, then give back the room the case leaves.
    const QString fillerPath = game.gameFolder() + "/filler";
    QFile filler(fillerPath);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(64 * 1024, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    ASSERT_TRUE(filler.resize(filler.size() - GetParam().room));
    ASSERT_LT(QStorageInfo(game.gameFolder()).bytesAvailable(), original.size());

    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,5,5,"),
              RewriteResult::OtherFailure);
    EXPECT_EQ(test::readBytes(game.colourFile()), original);

    ASSERT_TRUE(QFile::remove(fillerPath));
    EXPECT_EQ(RewriteColourFile(game.colourFileJoined(), game.gameFolder(), "N", "N,5,5,"),
              RewriteResult::Success);
    EXPECT_EQ(test::readBytes(game.colourFile()), original.chopped(7) + "N,5,5,\r\n");
    EXPECT_FALSE(test::exists(game.tempFile()));
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDisk,
                         ::testing::Values(FullDiskCase{"NoRoomAtAll", 0},
                                           FullDiskCase{"RoomForPartOfTheCopy", 128 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Access denied

namespace {

void setMode(const QString& path, QFile::Permissions permissions) {
    ASSERT_TRUE(QFile::setPermissions(path, permissions)) << path.toStdString();
}

constexpr QFile::Permissions kReadAndEnter =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kFolderMode = kReadAndEnter | QFile::WriteOwner;
constexpr QFile::Permissions kFileMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;

}  // namespace

struct DeniedCase {
    const char* name;
    bool leftoverTemp;  // a writable temporary file from an earlier call
    // Takes rights away from the user of runUnprivileged, by permission bits.
    void (*deny)(const GameFolder& game);
    RewriteResult expected;
    bool tempGetsTheCopy;  // the copy was made, only putting it in place failed
};

class DeniedAccess : public ::testing::TestWithParam<DeniedCase> {};

TEST_P(DeniedAccess, GivesItsClassAndLosesNothing) {
    GameFolder game;
    // Let the unprivileged user through the temporary folder, and make the
    // game its own.
    setMode(game.root(), kFolderMode);
    test::writeBytes(game.colourFile(), kOriginal);
    if (GetParam().leftoverTemp) {
        test::writeBytes(game.tempFile(), "left over");
    }
    const QString folders[] = {game.gameFolder(), game.dataFolder()};
    const QString files[] = {game.colourFile(), game.tempFile()};
    for (const QString& path : folders) {
        test::giveToUnprivileged(path);
    }
    for (const QString& path : files) {
        if (test::exists(path)) {
            test::giveToUnprivileged(path);
        }
    }
    auto expected = test::snapshot(game.root());
    GetParam().deny(game);

    const std::optional<int> result =
        test::runUnprivileged([&] { return static_cast<int>(rewrite(game.gameFolder())); });

    // The rights back, so that the test may look whoever runs it.
    for (const QString& path : folders) {
        setMode(path, kFolderMode);
    }
    for (const QString& path : files) {
        if (test::exists(path)) {
            setMode(path, kFileMode);
        }
    }
    ASSERT_TRUE(result.has_value()) << "could not run the rewrite as an unprivileged user";
    EXPECT_EQ(static_cast<RewriteResult>(*result), GetParam().expected);
    if (GetParam().expected == RewriteResult::Success) {
        expected[relative(game.root(), game.colourFile())] = kRewritten.toStdString();
    }
    if (GetParam().tempGetsTheCopy) {
        expected[relative(game.root(), game.tempFile())] = kRewritten.toStdString();
    }
    EXPECT_EQ(test::snapshot(game.root()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rights, DeniedAccess,
    ::testing::Values(
        // The control: the set-up alone lets the user rewrite.
        DeniedCase{"NothingDenied", false, [](const GameFolder&) {}, RewriteResult::Success, false},
        DeniedCase{"DataFolderNotWritable", false,
                   [](const GameFolder& game) { setMode(game.dataFolder(), kReadAndEnter); },
                   RewriteResult::OtherFailure, false},
        DeniedCase{"ColourFileNotReadable", false,
                   [](const GameFolder& game) { setMode(game.colourFile(), QFile::WriteOwner); },
                   RewriteResult::OtherFailure, false},
        // A writable temporary file left over in a folder that is not: the copy
        // is made, the rename is refused.
        DeniedCase{"OnlyTheLeftoverTemporaryFileWritable", true,
                   [](const GameFolder& game) { setMode(game.dataFolder(), kReadAndEnter); },
                   RewriteResult::OtherFailure, true},
        // The folders are there; the user may not look into them.
        DeniedCase{"GameFolderCannotBeEntered", false,
                   [](const GameFolder& game) {
                       setMode(game.gameFolder(), QFile::ReadOwner | QFile::WriteOwner);
                   },
                   RewriteResult::OtherFailure, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The longest names and paths: NAME_MAX bytes a name, PATH_MAX bytes a path with
// its terminating zero.

namespace {

constexpr qsizetype kLongestPath = PATH_MAX - 1;
constexpr qsizetype kTempFileTail = sizeof("/data/carcols_mod.dat") - 1;
constexpr qsizetype kColourFileTail = sizeof("/data/carcols.dat") - 1;

// A folder below `root` whose path is `length` bytes long, in names of at most
// NAME_MAX bytes.
QString folderOfLength(const QString& root, qsizetype length) {
    QString path = root;
    while (length - path.size() > NAME_MAX + 1) {
        path += u'/' + QString(NAME_MAX, u'd');
    }
    return path + u'/' + QString(length - path.size() - 1, u'e');
}

}  // namespace

enum class Laid { Nothing, DataFolder, ColourFile };

struct LongPathCase {
    const char* name;
    QString (*gameFolder)(const QString& root);
    Laid laid;
    RewriteResult expected;
};

class LongPaths : public ::testing::TestWithParam<LongPathCase> {};

TEST_P(LongPaths, GiveTheirClassAndTouchNothingElse) {
    QTemporaryDir root;
    const QString game = GetParam().gameFolder(root.path());
    if (GetParam().laid == Laid::DataFolder) {
        ASSERT_TRUE(QDir().mkpath(game + "/data"));
    } else if (GetParam().laid == Laid::ColourFile) {
        test::writeBytes(game + "/data/carcols.dat", kOriginal);
    }
    auto expected = test::snapshot(root.path());
    EXPECT_EQ(rewrite(game), GetParam().expected);
    if (GetParam().expected == RewriteResult::Success) {
        expected[relative(root.path(), game + "/data/carcols.dat")] = kRewritten.toStdString();
    }
    EXPECT_EQ(test::snapshot(root.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, LongPaths,
    ::testing::Values(
        LongPathCase{"NamesOfTheLongestLength",
                     [](const QString& root) {
                         // 255 bytes each, in Latin and in Cyrillic letters.
                         return root + u'/' + QString(NAME_MAX, u'a') + u'/' +
                                QString(NAME_MAX / 2, u'Ж') + u'x';
                     },
                     Laid::ColourFile, RewriteResult::Success},
        LongPathCase{
            "TemporaryFileAtTheLongestPath",
            [](const QString& root) { return folderOfLength(root, kLongestPath - kTempFileTail); },
            Laid::ColourFile, RewriteResult::Success},
        // The folders are all there and only a file's path is too long: like
        // any file that cannot be made or opened in a folder that exists.
        LongPathCase{"TemporaryFileOneByteBeyond",
                     [](const QString& root) {
                         return folderOfLength(root, kLongestPath - kTempFileTail + 1);
                     },
                     Laid::ColourFile, RewriteResult::OtherFailure},
        LongPathCase{"ColourFileOneByteBeyond",
                     [](const QString& root) {
                         return folderOfLength(root, kLongestPath - kColourFileTail + 1);
                     },
                     Laid::DataFolder, RewriteResult::OtherFailure},
        // A folder whose own path is too long cannot be there at all.
        LongPathCase{"GameFolderBeyondTheLongestPath",
                     [](const QString& root) { return folderOfLength(root, kLongestPath + 100); },
                     Laid::Nothing, RewriteResult::PathFailure},
        LongPathCase{"NameOneByteBeyond",
                     [](const QString& root) { return root + u'/' + QString(NAME_MAX + 1, u'a'); },
                     Laid::Nothing, RewriteResult::PathFailure}),
    [](const auto& info) { return std::string(info.param.name); });
