#include "settings_files.h"

#include "program_folder.h"
#include "test_files.h"

#include "platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

using namespace files;

namespace {

// The options as the welcome window is created: Vice City selected.
constexpr GameChoice kAsCreated{true, false};

struct ProgramFolder {
    test::TempFolder dir;
    std::string path() const { return dir.text(); }
    test::fs::path file(const char* name) const { return dir.path() / name; }
};

}  // namespace

struct ConversionCase {
    const char* name;
    std::optional<std::string> value;
    std::optional<bool> state;
};

class OptionConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(OptionConversion, TurnsALineIntoAnOptionState) {
    EXPECT_EQ(optionStateOf(GetParam().value), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Values, OptionConversion,
    ::testing::Values(
        ConversionCase{"Absent", std::nullopt, false}, ConversionCase{"True", "True", true},
        ConversionCase{"UpperCaseTrue", "TRUE", true}, ConversionCase{"False", "False", false},
        ConversionCase{"MixedCaseFalse", "fAlSe", false}, ConversionCase{"One", "1", true},
        ConversionCase{"Zero", "0", false}, ConversionCase{"MinusOne", "-1", true},
        ConversionCase{"Fraction", "0.5", true}, ConversionCase{"ZeroFraction", "0.00", false},
        ConversionCase{"HugeNumber", std::string(400, '9'), true},
        ConversionCase{"Yes", "yes", std::nullopt}, ConversionCase{"Empty", "", std::nullopt},
        ConversionCase{"TrueWithSpace", "True ", std::nullopt},
        ConversionCase{"SignAlone", "-", std::nullopt},
        ConversionCase{"TwoPoints", "1.2.3", std::nullopt},
        // The long s folds to "s", as it always has; other letters outside
        // ASCII never match, however close they look.
        ConversionCase{"LongSInFalse", "Fal\u017Fe", false},
        ConversionCase{"LongSInUpperCaseFalse", "FAL\u017FE", false},
        ConversionCase{"LongSOutsideAWord", "\u017Frue", std::nullopt},
        ConversionCase{"CyrillicLetterInTrue", "Tru\u0435", std::nullopt},
        ConversionCase{"AccentedLetterInTrue", "TRU\u00C9", std::nullopt},
        ConversionCase{"ZWithCaronInFalse", "Fal\u017Ee", std::nullopt},
        ConversionCase{"BrokenSequenceInFalse",
                       "Fal\xC5"
                       "e",
                       std::nullopt},
        ConversionCase{"FalseCutShort", "Fals", std::nullopt},
        ConversionCase{"TrueRunningOn", "Truee", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct RestoreCase {
    const char* name;
    std::optional<std::string> file;  // absent: no file at all
    GameChoice expected;
};

class GameChoiceRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(GameChoiceRestore, GivesTheOptionStatesOfTheFile) {
    ProgramFolder folder;
    if (GetParam().file) {
        // The texts are written as the program would write them: in the code page.
        const std::optional<std::string> bytes = platform::encodeText(*GetParam().file);
        if (!bytes) {
            GTEST_SKIP() << "this system's code page cannot hold the text";
        }
        test::writeBytes(folder.file("Version_of_GTA.ini"), *bytes);
    }
    EXPECT_EQ(restoreGameChoice(readGameChoiceLines(folder.path()), kAsCreated),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GameChoiceRestore,
    ::testing::Values(RestoreCase{"Missing", std::nullopt, {false, false}},
                      RestoreCase{"Empty", "", {false, false}},
                      RestoreCase{"ViceCity", "True\r\nFalse\r\n", {true, false}},
                      RestoreCase{"Gta3", "False\r\nTrue\r\n", {false, true}},
                      RestoreCase{"Neither", "False\r\nFalse\r\n", {false, false}},
                      RestoreCase{"BothTrueLeavesTheSecond", "True\r\nTrue\r\n", {false, true}},
                      RestoreCase{"OneLineOnly", "True", {true, false}},
                      RestoreCase{"OtherTextOnBoth", "yes\r\nno\r\n", {true, false}},
                      RestoreCase{"OtherTextThenTrue", "yes\r\nTrue\r\n", {false, true}},
                      RestoreCase{"FalseThenOtherText", "False\r\nyes\r\n", {false, false}},
                      RestoreCase{"UpperCaseTrue", "TRUE\r\nFalse\r\n", {true, false}},
                      RestoreCase{"NumberOne", "1\r\nFalse\r\n", {true, false}},
                      RestoreCase{"NumberZero", "0\r\nFalse\r\n", {false, false}},
                      RestoreCase{"EmptyFirstLine", "\r\nFalse\r\n", {true, false}},
                      RestoreCase{"LongSFalseFirst", "Fal\u017Fe\r\nFalse\r\n", {false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameChoiceFile, IsWrittenAsTwoWordsWithCrLf) {
    ProgramFolder folder;
    ASSERT_TRUE(writeGameChoice(folder.path(), {true, false}));
    EXPECT_EQ(test::readBytes(folder.file("Version_of_GTA.ini")), "True\r\nFalse\r\n");
    ASSERT_TRUE(writeGameChoice(folder.path(), {false, false}));
    EXPECT_EQ(test::readBytes(folder.file("Version_of_GTA.ini")), "False\r\nFalse\r\n");
}

struct FolderCase {
    const char* name;
    std::string file;
    std::optional<std::string> folder;
};

class GameFolderRead : public ::testing::TestWithParam<FolderCase> {};

TEST_P(GameFolderRead, GivesTheFirstLineUnchanged) {
    ProgramFolder folder;
    test::writeBytes(folder.file("Path_to_VC.ini"), *platform::encodeText(GetParam().file));
    EXPECT_EQ(readGameFolder(gameFolderFile(folder.path(), Game::ViceCity)), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GameFolderRead,
    ::testing::Values(FolderCase{"Folder", "C:\\Games\\Vice City\r\n", "C:\\Games\\Vice City"},
                      FolderCase{"SpacesKept", "  D:\\GTA 3  \r\n", "  D:\\GTA 3  "},
                      FolderCase{"OnlyALineEnd", "\r\n", ""},
                      FolderCase{"EmptyFileFails", "", std::nullopt},
                      FolderCase{"SecondLineIgnored", "first\r\nsecond\r\n", "first"},
                      FolderCase{"Cyrillic", "C:\\Игры\\GTA\r\n", "C:\\Игры\\GTA"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameFolderFile, MissingFileFailsAndWritesRoundTrip) {
    ProgramFolder folder;
    const std::string file = gameFolderFile(folder.path(), Game::Gta3);
    EXPECT_EQ(readGameFolder(file), std::nullopt);
    ASSERT_TRUE(writeGameFolder(file, " a b "));
    EXPECT_EQ(test::readBytes(folder.file("Path_to_GTA_3.ini")), " a b \r\n");
    EXPECT_EQ(readGameFolder(file), " a b ");
    ASSERT_TRUE(writeGameFolder(file, ""));
    EXPECT_EQ(readGameFolder(file), "");
}

TEST(SettingsWrites, FailQuietlyWhereTheFileCannotBeWritten) {
    ProgramFolder folder;
    // A folder standing where the file should be.
    ASSERT_TRUE(std::filesystem::create_directories(folder.file("Version_of_GTA.ini")));
    EXPECT_FALSE(writeGameChoice(folder.path(), {true, false}));
    EXPECT_FALSE(writeGameFolder(folder.path() + "\\missing\\Path_to_VC.ini", "x"));
    // Reading it back gives the state of a missing file.
    EXPECT_EQ(restoreGameChoice(readGameChoiceLines(folder.path()), kAsCreated),
              (GameChoice{false, false}));
}

// San Andreas' option and folder live in files of their own: writing them
// leaves the seed's files as they were, and each reads back as written.
TEST(SanAndreasSettings, KeepFilesOfTheirOwn) {
    ProgramFolder folder;
    ASSERT_TRUE(writeGameChoice(folder.path(), {false, false}));
    EXPECT_EQ(readSanAndreasChoice(folder.path()), false);
    ASSERT_TRUE(writeSanAndreasChoice(folder.path(), true));
    ASSERT_TRUE(writeGameFolder(gameFolderFile(folder.path(), Game::SanAndreas), "D:\\GTA SA"));
    EXPECT_EQ(test::readBytes(folder.file("Version_of_SA.ini")), "True\r\n");
    EXPECT_EQ(test::readBytes(folder.file("Path_to_SA.ini")), "D:\\GTA SA\r\n");
    EXPECT_EQ(test::readBytes(folder.file("Version_of_GTA.ini")), "False\r\nFalse\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file("Path_to_VC.ini")));
    EXPECT_EQ(readSanAndreasChoice(folder.path()), true);
    EXPECT_EQ(readGameFolder(gameFolderFile(folder.path(), Game::SanAndreas)), "D:\\GTA SA");
    ASSERT_TRUE(writeSanAndreasChoice(folder.path(), false));
    EXPECT_EQ(test::readBytes(folder.file("Version_of_SA.ini")), "False\r\n");
}

struct SanAndreasChoiceCase {
    const char* name;
    std::optional<std::string> file;  // absent: no file
    std::optional<bool> selected;
};

class SanAndreasChoiceRead : public ::testing::TestWithParam<SanAndreasChoiceCase> {};

TEST_P(SanAndreasChoiceRead, ReadsItsLineAsTheSeedsOptions) {
    ProgramFolder folder;
    if (GetParam().file) {
        test::writeBytes(folder.file("Version_of_SA.ini"), *GetParam().file);
    }
    EXPECT_EQ(readSanAndreasChoice(folder.path()), GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SanAndreasChoiceRead,
    ::testing::Values(SanAndreasChoiceCase{"NoFile", std::nullopt, false},
                      SanAndreasChoiceCase{"EmptyFile", "", false},
                      SanAndreasChoiceCase{"True", "True\r\n", true},
                      SanAndreasChoiceCase{"NumberOne", "1", true},
                      SanAndreasChoiceCase{"False", "FALSE\r\nTrue\r\n", false},
                      SanAndreasChoiceCase{"OtherText", "yes\r\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
