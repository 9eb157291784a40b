// Files at the kept original's place that carpaint never wrote: a record that
// points elsewhere, and an original without a record that is no whole colour
// file. None is trusted, and the way back puts none of them in place of the
// player's colour file.
#include "original_colour_file.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

using namespace core;
using test::GameFolder;
namespace fs = std::filesystem;

namespace {

// A whole colour file: a palette, and a car section closed by its end.
const std::string kWhole = "col\r\n0,0,0\r\n245,245,245\r\nend\r\ncar\r\nN,1,1\r\nend\r\n";
const std::string kRepainted = "col\r\n0,0,0\r\n245,245,245\r\nend\r\ncar\r\nN,7,\r\nend\r\n";

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// A record as carpaint writes it, naming `name`, whose size and hash are
// those of `bytes`: only the name can make it untrustworthy.
void writeRecord(const GameFolder& game, const std::string& name, const std::string& bytes,
                 const std::string& kept = "1700000000") {
    test::writeBytes(game.dataFolder() / kOriginalRecordName,
                     "# carpaint kept the original colour file as it was before its first "
                     "repaint\r\nfile=" +
                         name + "\r\nsize=" + std::to_string(bytes.size()) +
                         "\r\nfnv1a64=" + hex(fnv1a64(bytes)) + "\r\nkept=" + kept + "\r\n");
}

void writeOriginal(const GameFolder& game, const std::string& bytes) {
    test::writeBytes(game.dataFolder() / kOriginalName, bytes);
}

struct ForeignCase {
    const char* name;
    void (*lay)(const GameFolder& game);
    friend void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }
};

class ForeignOriginal : public ::testing::TestWithParam<ForeignCase> {};

}  // namespace

TEST_P(ForeignOriginal, IsNotTrustedAndTheWayBackPutsNothingInPlace) {
    GameFolder game;
    test::writeBytes(game.colourFile(), kRepainted);
    GetParam().lay(game);
    const auto before = test::snapshot(game.root());

    EXPECT_NE(findOriginal(game.gameFolder()).trust, OriginalTrust::Trusted);
    EXPECT_FALSE(hasOriginal(game.gameFolder()));
    EXPECT_NE(restoreOriginal(game.gameFolder()), RestoreResult::Restored);
    EXPECT_EQ(test::readBytes(game.colourFile()), kRepainted);
    EXPECT_EQ(test::snapshot(game.root()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignOriginal,
    ::testing::Values(
        // The record names a file outside the data folder, of the very size and
        // hash it gives.
        ForeignCase{"ARecordNamingAFileAboveTheDataFolder",
                    [](const GameFolder& game) {
                        test::writeBytes(test::native(game.gameFolder()) / "x", kWhole);
                        writeRecord(game, "../x", kWhole);
                    }},
        ForeignCase{"ARecordNamingAFileAboveTheDataFolderWithABackslash",
                    [](const GameFolder& game) {
                        test::writeBytes(test::native(game.gameFolder()) / "x", kWhole);
                        writeRecord(game, "..\\x", kWhole);
                    }},
        ForeignCase{"ARecordNamingAFileAboveTheDataFolderBesideAnOriginal",
                    [](const GameFolder& game) {
                        test::writeBytes(test::native(game.gameFolder()) / "x", kWhole);
                        writeOriginal(game, kWhole);
                        writeRecord(game, "../x", kWhole);
                    }},
        // The record names the colour file itself: the repaint would be put
        // back as the original.
        ForeignCase{"ARecordNamingTheColourFile",
                    [](const GameFolder& game) { writeRecord(game, "carcols.dat", kRepainted); }},
        ForeignCase{"ARecordNamingTheColourFileBesideAnOriginal",
                    [](const GameFolder& game) {
                        writeOriginal(game, kWhole);
                        writeRecord(game, "carcols.dat", kRepainted);
                    }},
        // The names carpaint gives are carcols_original_1.dat to _99.dat.
        ForeignCase{"ARecordNamingANameCarpaintNeverGives",
                    [](const GameFolder& game) {
                        test::writeBytes(game.dataFolder() / "carcols_original_01.dat", kWhole);
                        writeRecord(game, "carcols_original_01.dat", kWhole);
                    }},
        // A record whose time is no number is none of carpaint's.
        ForeignCase{"ARecordWithoutATime",
                    [](const GameFolder& game) {
                        writeOriginal(game, kWhole);
                        writeRecord(game, kOriginalName, kWhole, "yesterday");
                    }},
        // Without a record an original is trusted only as a whole colour file,
        // which a palette alone is not, nor a car section without a line.
        ForeignCase{"NoRecordAndOnlyAColourSection",
                    [](const GameFolder& game) {
                        writeOriginal(game, "col\r\n0,0,0\r\n245,245,245\r\nend\r\n");
                    }},
        ForeignCase{"NoRecordAndAnEmptyCarSection",
                    [](const GameFolder& game) {
                        writeOriginal(game, "col\r\n0,0,0\r\nend\r\ncar\r\nend\r\n");
                    }},
        ForeignCase{"NoRecordAndACarSectionLeftOpenAfterAWholeOne",
                    [](const GameFolder& game) {
                        writeOriginal(game, "car\r\nN,1,1\r\nend\r\ncar\r\nM,1,1\r\n");
                    }},
        ForeignCase{"NoRecordAndCarLinesOutsideAnySection",
                    [](const GameFolder& game) { writeOriginal(game, "N,1,1\r\nend\r\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });
