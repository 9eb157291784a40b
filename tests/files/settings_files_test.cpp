#include "settings_files.h"

#include "program_folder.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace files;

namespace {

// The options as the welcome window is created: Vice City selected.
constexpr GameChoice kAsCreated{true, false};

struct ProgramFolder {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const char* name) const { return dir.path() + '/' + name; }
};

}  // namespace

struct ConversionCase {
    const char* name;
    std::optional<QString> value;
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
        ConversionCase{"HugeNumber", QString(400, '9'), true},
        ConversionCase{"Yes", "yes", std::nullopt}, ConversionCase{"Empty", "", std::nullopt},
        ConversionCase{"TrueWithSpace", "True ", std::nullopt},
        ConversionCase{"SignAlone", "-", std::nullopt},
        ConversionCase{"TwoPoints", "1.2.3", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct RestoreCase {
    const char* name;
    std::optional<QByteArray> file;  // absent: no file at all
    GameChoice expected;
};

class GameChoiceRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(GameChoiceRestore, GivesTheOptionStatesOfTheFile) {
    ProgramFolder folder;
    if (GetParam().file) {
        test::writeBytes(folder.file("Version_of_GTA.ini"), *GetParam().file);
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
                      RestoreCase{"EmptyFirstLine", "\r\nFalse\r\n", {true, false}}),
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
    QByteArray file;
    std::optional<QString> folder;
};

class GameFolderRead : public ::testing::TestWithParam<FolderCase> {};

TEST_P(GameFolderRead, GivesTheFirstLineUnchanged) {
    ProgramFolder folder;
    test::writeBytes(folder.file("Path_to_VC.ini"), GetParam().file);
    EXPECT_EQ(readGameFolder(gameFolderFile(folder.path(), Game::ViceCity)), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GameFolderRead,
    ::testing::Values(FolderCase{"Folder", "C:\\Games\\Vice City\r\n", "C:\\Games\\Vice City"},
                      FolderCase{"SpacesKept", "  D:\\GTA 3  \r\n", "  D:\\GTA 3  "},
                      FolderCase{"OnlyALineEnd", "\r\n", ""},
                      FolderCase{"EmptyFileFails", "", std::nullopt},
                      FolderCase{"SecondLineIgnored", "first\r\nsecond\r\n", "first"},
                      FolderCase{"Cyrillic", u"C:\\Игры\\GTA\r\n"_s.toUtf8(), u"C:\\Игры\\GTA"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameFolderFile, MissingFileFailsAndWritesRoundTrip) {
    ProgramFolder folder;
    const QString file = gameFolderFile(folder.path(), Game::Gta3);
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
    ASSERT_TRUE(QDir().mkpath(folder.file("Version_of_GTA.ini")));
    EXPECT_FALSE(writeGameChoice(folder.path(), {true, false}));
    EXPECT_FALSE(writeGameFolder(folder.path() + "\\missing\\Path_to_VC.ini", "x"));
    // Reading it back gives the state of a missing file.
    EXPECT_EQ(restoreGameChoice(readGameChoiceLines(folder.path()), kAsCreated),
              (GameChoice{false, false}));
}
