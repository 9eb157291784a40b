#include "colour_file_rewriter.h"

#include "test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace core;
using test::GameFolder;

namespace {

constexpr qsizetype kLargeFileBytes = 16 * 1024 * 1024;
// Game folders rewritten and killed side by side, each on its own schedule.
constexpr int kLanes = 4;
constexpr int kKills = 200;

// Long comment lines, so that the copy costs what its bytes cost, with the
// vehicle's line at the start, in the middle and at the end, each `paintJob`.
QByteArray largeColourFile(const QByteArray& paintJob) {
    constexpr int kLines = kLargeFileBytes / 2048;
    QByteArray bytes;
    bytes.reserve(kLargeFileBytes + 2048);
    for (int i = 0; i < kLines; ++i) {
        if (i == 0 || i == kLines / 2 || i == kLines - 1) {
            bytes += paintJob + "\r\n";
            continue;
        }
        const QByteArray line = "vehicle" + QByteArray::number(i) + ", " +
                                QByteArray::number(i % 81) + "," + QByteArray::number(i % 7) +
                                ",\t# ";
        bytes += line + QByteArray(2046 - line.size(), char('a' + i % 26)) + "\r\n";
    }
    return bytes;
}

// Every round writes the file again, and on a disk each completed rewrite also
// waits for it to reach the disk. A file system in memory, where the machine
// has one with room, and several game folders at once keep hundreds of rounds
// within seconds.
QString roomyMemoryFolder() {
    const QStorageInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isValid() && shm.fileSystemType() == "tmpfs" &&
        shm.bytesAvailable() > (2 * kLanes + 2) * kLargeFileBytes) {
        return shm.rootPath();
    }
    return QString();
}

// Which of `candidates` the file holds byte for byte, or -1 for none. Maps the
// file rather than reading it: a round must not pay for a copy of it.
int whichContent(const QString& path, const QByteArray (&candidates)[2]) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const qint64 size = file.size();
    const uchar* bytes = size > 0 ? file.map(0, size) : nullptr;
    for (int i = 0; i < 2; ++i) {
        if (bytes != nullptr && size == candidates[i].size() &&
            std::memcmp(bytes, candidates[i].constData(), static_cast<size_t>(size)) == 0) {
            return i;
        }
    }
    return -1;
}

void startChild(QProcess& child, const GameFolder& game, const QString& first,
                const QString& second, int count) {
    child.start(
        QStringLiteral(CARPAINT_REWRITE_CHILD),
        {game.colourFileJoined(), game.gameFolder(), "N", first, second, QString::number(count)});
}

// The moments below count from the first rewrite, not from the loading of the
// program.
void waitUntilWorking(QProcess& child) {
    ASSERT_TRUE(child.waitForStarted(-1)) << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForReadyRead(-1)) << "the child did not start its work";
}

struct Lane {
    explicit Lane(const QString& under) : game(true, under) {}
    const GameFolder game;
    int current = 0;  // which content carcols.dat holds
    QProcess child;
    qint64 working = 0;  // when the child began its first rewrite, on the test's clock
    qint64 killAt = 0;
};

}  // namespace

TEST(RewriteColourFile, KilledAtAnyMomentLeavesTheOldOrTheNewContentWhole) {
    const QString lines[2] = {"N,1,1,", "N,2,2,"};
    const QByteArray contents[2] = {largeColourFile("N,1,1,"), largeColourFile("N,2,2,")};
    const QString under = roomyMemoryFolder();
    std::vector<std::unique_ptr<Lane>> lanes;
    for (int i = 0; i < kLanes; ++i) {
        lanes.push_back(std::make_unique<Lane>(under));
        test::writeBytes(lanes.back()->game.colourFile(), contents[0]);
    }
    QElapsedTimer clock;
    clock.start();
    const auto now = [&] { return clock.nsecsElapsed() / 1000; };  // microseconds
    // Each child starts with the other line, so that its first rewrite changes
    // the file.
    const auto startAll = [&](int count) {
        for (const auto& lane : lanes) {
            startChild(lane->child, lane->game, lines[1 - lane->current], lines[lane->current],
                       count);
        }
        for (const auto& lane : lanes) {
            waitUntilWorking(lane->child);
            lane->working = now();
        }
    };

    // A few whole rewrites first, side by side as the rounds run them: they show
    // that the child works, and how long a rewrite lasts on this machine, so that
    // the kills can fall anywhere in one, the rename included. The slowest lane
    // counts; the quickest of the tries keeps a passing stall out.
    qint64 rewriteMicroseconds = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 3; ++i) {
        startAll(1);
        qint64 slowest = 0;
        for (const auto& lane : lanes) {
            ASSERT_TRUE(lane->child.waitForFinished(-1));
            ASSERT_EQ(lane->child.exitCode(), 0);
            slowest = std::max(slowest, now() - lane->working);
            lane->current = 1 - lane->current;
            ASSERT_EQ(whichContent(lane->game.colourFile(), contents), lane->current);
        }
        rewriteMicroseconds = std::min(rewriteMicroseconds, slowest);
    }

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<qint64> moment(0, rewriteMicroseconds * 5 / 4);
    int killedBeforeTheRename = 0;
    int killedAfterIt = 0;
    for (int round = 0; round < kKills / kLanes; ++round) {
        startAll(0);
        std::vector<Lane*> byMoment;
        for (const auto& lane : lanes) {
            lane->killAt = lane->working + moment(random);
            byMoment.push_back(lane.get());
        }
        std::sort(byMoment.begin(), byMoment.end(),
                  [](const Lane* a, const Lane* b) { return a->killAt < b->killAt; });
        for (Lane* lane : byMoment) {
            std::this_thread::sleep_for(std::chrono::microseconds(lane->killAt - now()));
            lane->child.kill();
        }
        for (const auto& lane : lanes) {
            ASSERT_TRUE(lane->child.waitForFinished(-1));
            ASSERT_EQ(lane->child.exitStatus(), QProcess::CrashExit) << "a rewrite failed";
            const int content = whichContent(lane->game.colourFile(), contents);
            ASSERT_NE(content, -1) << "round " << round
                                   << ": carcols.dat is missing or holds neither the old nor "
                                      "the new content";
            ++(content == lane->current ? killedBeforeTheRename : killedAfterIt);
            lane->current = content;
        }
    }
    // Kills fell both before and after a rename: the rounds covered the whole
    // rewrite. With the moments spread as above, missing either side in every
    // round is practically impossible.
    EXPECT_GT(killedBeforeTheRename, 0);
    EXPECT_GT(killedAfterIt, 0);

    // Whatever the kills left behind, the next rewrite succeeds and tidies up.
    for (const auto& lane : lanes) {
        EXPECT_EQ(RewriteColourFile(lane->game.colourFileJoined(), lane->game.gameFolder(), "N",
                                    lines[0]),
                  RewriteResult::Success);
        EXPECT_EQ(whichContent(lane->game.colourFile(), contents), 0);
        EXPECT_FALSE(test::exists(lane->game.tempFile()));
    }
}

// ---------------------------------------------------------------------------
// Odd places

namespace {

const QByteArray kOriginal = "N,1\r\nM,2\r\n";

void colourFile(const QString& game) {
    test::writeBytes(game + "/data/carcols.dat", kOriginal);
}

}  // namespace

struct PlaceCase {
    const char* name;
    const char* gameFolder;  // below a temporary folder
    void (*lay)(const QString& game);
    RewriteResult expected;
};

class OddPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(OddPlaces, GiveTheirClassAndTouchNothingElse) {
    QTemporaryDir root;
    const QString game = root.path() + u'/' + QString::fromUtf8(GetParam().gameFolder);
    GetParam().lay(game);
    auto expected = test::snapshot(root.path());
    EXPECT_EQ(RewriteColourFile(game + "\\data\\carcols.dat", game, "N", "N,7,"),
              GetParam().expected);
    if (GetParam().expected == RewriteResult::Success) {
        expected[QDir(root.path()).relativeFilePath(game + "/data/carcols.dat").toStdString()] =
            "N,7,\r\nM,2\r\n";
    }
    EXPECT_EQ(test::snapshot(root.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, OddPlaces,
    ::testing::Values(
        PlaceCase{"SpacesInTheNames", "Rockstar Games/ GTA Vice City ", colourFile,
                  RewriteResult::Success},
        PlaceCase{"CyrillicNames", "Игры/ГТА Вайс Сити", colourFile, RewriteResult::Success},
        PlaceCase{"FolderInPlaceOfTheColourFile", "game",
                  [](const QString& game) { QDir().mkpath(game + "/data/carcols.dat"); },
                  RewriteResult::OtherFailure},
        PlaceCase{"FolderInPlaceOfTheTemporaryFile", "game",
                  [](const QString& game) {
                      colourFile(game);
                      QDir().mkpath(game + "/data/carcols_mod.dat");
                  },
                  RewriteResult::OtherFailure},
        PlaceCase{"FileInPlaceOfTheDataFolder", "game",
                  [](const QString& game) { test::writeBytes(game + "/data", "not a folder"); },
                  RewriteResult::PathFailure}),
    [](const auto& info) { return std::string(info.param.name); });
