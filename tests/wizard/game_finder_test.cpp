#include "game_finder.h"

#include "platform.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace test;
using files::Game;

namespace {

// One thing to lay out in the tree: a file with its bytes, or a link.
struct Entry {
    std::string path;  // relative to the tree, with slashes
    std::string bytes;
    std::string linkTo;  // a folder link to this, relative to the tree, when set
};
using Tree = std::vector<Entry>;

Tree operator+(Tree a, const Tree& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Tree file(const std::string& path, const std::string& bytes) {
    return {{path, bytes, {}}};
}

Tree install(const std::string& folder, const std::string& program) {
    return file(folder + "/data/carcols.dat", "# the colours\r\n") +
           file(folder + "/" + program, "MZ");
}

Tree gta3(const std::string& folder) {
    return install(folder, "gta3.exe");
}

Tree viceCity(const std::string& folder) {
    return install(folder, "gta-vc.exe");
}

// Where the finder looks, each place relative to the tree; empty for none.
struct Places {
    std::vector<std::string> steam = {};
    std::vector<std::string> programFiles = {};
    std::string home = {};
    std::string winePrefix = {};
};

struct FinderCase {
    const char* name;
    Game game;
    Tree tree;
    Places places;
    // The installs expected, relative to the tree, in order.
    std::vector<std::string> found;
    friend void PrintTo(const FinderCase& c, std::ostream* os) { *os << c.name; }
};

// A library list of the layout Steam writes now: "{root}" is the tree, with its
// backslashes escaped as Steam escapes them.
std::string newLibraryList(const std::vector<std::string>& folders) {
    std::string vdf = "\"libraryfolders\"\n{\n\t\"contentstatsid\"\t\t\"-4823\"\n";
    for (std::size_t i = 0; i < folders.size(); ++i) {
        vdf += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + folders[i] +
               "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"12100\"\t\t\"4812\"\n\t\t}"
               "\n\t}\n";
    }
    return vdf + "}\n";
}

class FinderTree : public ::testing::Test {
  protected:
    // The text that stands for the tree in a file's bytes: "{root}" as Steam
    // writes a path, "{rawroot}" as it stands.
    std::string substituted(std::string bytes) const {
        std::string escaped;
        for (const char c : m_root.text()) {
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        }
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"{root}", escaped},
                                         {"{rawroot}", m_root.text()}}) {
            for (std::size_t at = bytes.find(mark); at != std::string::npos;
                 at = bytes.find(mark, at + text.size())) {
                bytes.replace(at, mark.size(), text);
            }
        }
        return bytes;
    }

    void lay(const Tree& tree) const {
        for (const Entry& entry : tree) {
            const fs::path at = m_root.path() / native(entry.path);
            fs::create_directories(at.parent_path());
            if (entry.linkTo.empty()) {
                writeBytes(at, substituted(entry.bytes));
            } else {
                fs::create_directory_symlink(m_root.path() / native(entry.linkTo), at);
            }
        }
    }

    std::string place(const std::string& relative) const {
        return relative.empty() ? std::string() : utf8(m_root.path() / native(relative));
    }

    wizard::GamePlaces placesOf(const Places& places) const {
        wizard::GamePlaces resolved;
        for (const std::string& folder : places.steam) {
            resolved.steamFolders.push_back(place(folder));
        }
        for (const std::string& folder : places.programFiles) {
            resolved.programFiles.push_back(place(folder));
        }
        resolved.home = place(places.home);
        resolved.winePrefix = place(places.winePrefix);
        return resolved;
    }

    // What the finder should give for a folder of the tree: its one full name.
    std::string installAt(const std::string& relative) const {
        const std::optional<std::string> canonical =
            platform::canonicalFolder(platform::joinedFromSystem(place(relative)));
        EXPECT_TRUE(canonical) << "no folder " << relative << " in the tree";
        return canonical.value_or(relative);
    }

    TempFolder m_root;
};

class Finder : public FinderTree, public ::testing::WithParamInterface<FinderCase> {};
class FinderOfPrefixes : public FinderTree {};

TEST_P(Finder, GivesExactlyTheInstallsOfTheGameInOrder) {
    const FinderCase& c = GetParam();
    lay(c.tree);
    std::vector<std::string> expected;
    for (const std::string& folder : c.found) {
        expected.push_back(installAt(folder));
    }
    EXPECT_EQ(wizard::findGameInstalls(c.game, placesOf(c.places)), expected);
}

const std::string kCommon = "/steamapps/common/";
const std::string kLibraries = "steam/steamapps/libraryfolders.vdf";

std::vector<FinderCase> finderCases() {
    std::vector<FinderCase> cases{
        FinderCase{"SteamsOwnFolder",
                   Game::Gta3,
                   gta3("steam" + kCommon + "Grand Theft Auto 3"),
                   {.steam = {"steam"}},
                   {"steam" + kCommon + "Grand Theft Auto 3"}},
        FinderCase{
            "SeveralLibrariesInTheListsOrder",
            Game::ViceCity,
            file(kLibraries, newLibraryList({"{root}/steam", "{root}/zeta", "{root}/alpha"})) +
                viceCity("alpha" + kCommon + "Grand Theft Auto Vice City") +
                viceCity("zeta" + kCommon + "Grand Theft Auto Vice City") +
                viceCity("steam" + kCommon + "Grand Theft Auto Vice City"),
            {.steam = {"steam"}},
            {"steam" + kCommon + "Grand Theft Auto Vice City",
             "zeta" + kCommon + "Grand Theft Auto Vice City",
             "alpha" + kCommon + "Grand Theft Auto Vice City"}},
        FinderCase{
            "TheOldListLayout",
            Game::Gta3,
            file(kLibraries,
                 "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1706000000\"\n"
                 "\t\"ContentStatsID\"\t\t\"-4823\"\n\t\"1\"\t\t\"{root}/one\"\n"
                 "\t\"2\"\t\t\"{root}/two\"\n}\n") +
                gta3("two" + kCommon + "Grand Theft Auto 3") +
                gta3("one" + kCommon + "Grand Theft Auto III"),
            {.steam = {"steam"}},
            {"one" + kCommon + "Grand Theft Auto III", "two" + kCommon + "Grand Theft Auto 3"}},
        FinderCase{"ALibraryThatNoLongerExists",
                   Game::Gta3,
                   file(kLibraries, newLibraryList({"{root}/gone", "{root}/here"})) +
                       gta3("here" + kCommon + "Grand Theft Auto 3"),
                   {.steam = {"steam"}},
                   {"here" + kCommon + "Grand Theft Auto 3"}},
        FinderCase{"OddSpacingQuotingAndComments",
                   Game::Gta3,
                   // Bare words, a comment, no line ends, CR LF, a condition,
                   // "Path" in capitals, a path with lone backslashes, an
                   // unclosed quote and a missing brace.
                   file(kLibraries,
                        "// written by hand\r\nlibraryfolders{\"0\"{path \"{root}/a\"}"
                        "\"1\" {   \"Path\"\t\"{root}/b\" [$WIN32] }\r\n"
                        "  \"2\"\r\n{\r\n\"path\"\"{rawroot}/c\"\r\n}\r\n"
                        "\"3\" { \"path\" \"{root}/d\r\n") +
                       gta3("a" + kCommon + "Grand Theft Auto 3") +
                       gta3("b" + kCommon + "Grand Theft Auto 3") +
                       gta3("c" + kCommon + "Grand Theft Auto 3") +
                       gta3("d" + kCommon + "Grand Theft Auto 3"),
                   {.steam = {"steam"}},
                   {"a" + kCommon + "Grand Theft Auto 3", "b" + kCommon + "Grand Theft Auto 3",
                    "c" + kCommon + "Grand Theft Auto 3", "d" + kCommon + "Grand Theft Auto 3"}},
        FinderCase{"AListThatIsNoText",
                   Game::Gta3,
                   file(kLibraries, std::string("\0\xFF{{{\"\\", 7)) +
                       file("steam/config/libraryfolders.vdf/x", "a folder in place of the list") +
                       gta3("steam" + kCommon + "Grand Theft Auto 3"),
                   {.steam = {"steam"}},
                   {"steam" + kCommon + "Grand Theft Auto 3"}},
        FinderCase{"AGameFolderWithoutItsProgramOrItsColours",
                   Game::Gta3,
                   file("steam" + kCommon + "Grand Theft Auto 3/data/carcols.dat", "") +
                       file("steam" + kCommon + "Grand Theft Auto III/gta3.exe", "MZ") +
                       file("steam" + kCommon + "Grand Theft Auto III/carcols.dat", ""),
                   {.steam = {"steam"}},
                   {}},
        // A folder in place of the colour file is no install, whatever it holds.
        FinderCase{"AFolderNamedLikeTheColourFile",
                   Game::Gta3,
                   file("steam" + kCommon + "Grand Theft Auto 3/data/carcols.dat/x", "") +
                       file("steam" + kCommon + "Grand Theft Auto 3/gta3.exe", "MZ"),
                   {.steam = {"steam"}},
                   {}},
        // Newer Steam keeps its list in config alone once steamapps' copy is gone.
        FinderCase{"ALibraryListedInConfigOnly",
                   Game::ViceCity,
                   file("steam/config/libraryfolders.vdf",
                        newLibraryList({"{root}/steam", "{root}/SteamLibrary"})) +
                       viceCity("SteamLibrary" + kCommon + "Grand Theft Auto Vice City"),
                   {.steam = {"steam"}},
                   {"SteamLibrary" + kCommon + "Grand Theft Auto Vice City"}},
        FinderCase{"TheOtherGamesFolderIsNotThisGame",
                   Game::Gta3,
                   viceCity("steam" + kCommon + "Grand Theft Auto Vice City") +
                       viceCity("steam" + kCommon + "Grand Theft Auto 3"),
                   {.steam = {"steam"}},
                   {}},
        FinderCase{"EachGameFindsItsOwn",
                   Game::ViceCity,
                   viceCity("steam" + kCommon + "Grand Theft Auto Vice City") +
                       gta3("steam" + kCommon + "Grand Theft Auto 3"),
                   {.steam = {"steam"}},
                   {"steam" + kCommon + "Grand Theft Auto Vice City"}},
        FinderCase{"AFolderRenamedInTheAppManifest",
                   Game::Gta3,
                   file("steam/steamapps/appmanifest_12100.acf",
                        "\"AppState\"\n{\n\t\"appid\"\t\t\"12100\"\n\t\"installdir\"\t\t\"GTA "
                        "Three\"\n}\n") +
                       gta3("steam" + kCommon + "GTA Three"),
                   {.steam = {"steam"}},
                   {"steam" + kCommon + "GTA Three"}},
        FinderCase{"TheProgramInCapitals",
                   Game::ViceCity,
                   file("steam" + kCommon + "Grand Theft Auto Vice City/data/carcols.dat", "") +
                       file("steam" + kCommon + "Grand Theft Auto Vice City/GTA-VC.EXE", "MZ"),
                   {.steam = {"steam"}},
                   {"steam" + kCommon + "Grand Theft Auto Vice City"}},
        FinderCase{"RetailInstallsUnderProgramFiles",
                   Game::Gta3,
                   gta3("x86/Rockstar Games/GTA III") + gta3("x64/Rockstar Games/GTA3") +
                       viceCity("x64/Rockstar Games/Grand Theft Auto Vice City"),
                   {.programFiles = {"x64", "x86"}},
                   {"x64/Rockstar Games/GTA3", "x86/Rockstar Games/GTA III"}},
        FinderCase{"SteamBeforeRetailAndEveryInstallOnce",
                   Game::ViceCity,
                   // The registry's two keys and the default place all name
                   // one Steam, which lists itself as its first library; its
                   // manifest names the folder that Steam's name names too.
                   file("x86/Steam/steamapps/libraryfolders.vdf",
                        newLibraryList({"{root}/x86/Steam", "{root}/x86/Steam/"})) +
                       file("x86/Steam/steamapps/appmanifest_12110.acf",
                            "\"AppState\" { \"installdir\" \"Grand Theft Auto Vice City\" }") +
                       viceCity("x86/Steam" + kCommon + "Grand Theft Auto Vice City") +
                       viceCity("x86/Rockstar Games/Grand Theft Auto Vice City"),
                   {.steam = {"x86/Steam", "x86/Steam/"}, .programFiles = {"x86"}},
                   {"x86/Steam" + kCommon + "Grand Theft Auto Vice City",
                    "x86/Rockstar Games/Grand Theft Auto Vice City"}},
        FinderCase{"NothingWhereItLooks",
                   Game::Gta3,
                   file("elsewhere/gta3.exe", ""),
                   {.steam = {"nosteam"},
                    .programFiles = {"nothing"},
                    .home = "nohome",
                    .winePrefix = "noprefix"},
                   {}},
    };
#ifndef _WIN32
    // Linux: Steam in the home, Wine's prefixes and Proton's.
    cases.insert(
        cases.end(),
        {
            FinderCase{"SteamInTheHomeThroughItsLink",
                       Game::Gta3,
                       Tree{{"home/.steam/steam", "", "home/.local/share/Steam"}} +
                           gta3("home/.local/share/Steam" + kCommon + "Grand Theft Auto 3"),
                       {.home = "home"},
                       {"home/.local/share/Steam" + kCommon + "Grand Theft Auto 3"}},
            FinderCase{
                "WinePrefixesRetailAndSteamWithItsDrives",
                Game::Gta3,
                gta3("home/.wine/drive_c/Program Files/Rockstar Games/GTA III") +
                    file("other/drive_c/Program Files (x86)/Steam/steamapps/libraryfolders.vdf",
                         newLibraryList({"C:\\\\Program Files (x86)\\\\Steam", "D:\\\\Games"})) +
                    gta3("other/drive_c/Program Files (x86)/Steam" + kCommon +
                         "Grand Theft Auto 3") +
                    gta3("other/dosdevices/d:/Games" + kCommon + "Grand Theft Auto 3") +
                    Tree{{"other/dosdevices/c:", "", "other/drive_c"}},
                {.home = "home", .winePrefix = "other"},
                {"home/.wine/drive_c/Program Files/Rockstar Games/GTA III",
                 "other/drive_c/Program Files (x86)/Steam" + kCommon + "Grand Theft Auto 3",
                 "other/dosdevices/d:/Games" + kCommon + "Grand Theft Auto 3"}},
            // "Steam\Library" is one folder on Linux, not "Library" in "Steam".
            FinderCase{
                "ABackslashInALibrarysName",
                Game::ViceCity,
                file(kLibraries, newLibraryList({"{root}/steam", "{root}/Steam\\\\Library"})) +
                    viceCity("Steam\\Library" + kCommon + "Grand Theft Auto Vice City") +
                    viceCity("Steam/Library" + kCommon + "Grand Theft Auto Vice City"),
                {.steam = {"steam"}},
                {"Steam\\Library" + kCommon + "Grand Theft Auto Vice City"}},
            FinderCase{"AProtonPrefixOfALibrary",
                       Game::ViceCity,
                       viceCity("home/.local/share/Steam/steamapps/compatdata/2963/pfx/drive_c/"
                                "Program Files (x86)/Rockstar Games/Grand Theft Auto Vice City") +
                           file("home/.local/share/Steam/steamapps/compatdata/228980/version", "9"),
                       {.home = "home"},
                       {"home/.local/share/Steam/steamapps/compatdata/2963/pfx/drive_c/"
                        "Program Files (x86)/Rockstar Games/Grand Theft Auto Vice City"}},
        });
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Trees, Finder, ::testing::ValuesIn(finderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// San Andreas: the retail disc's gta_sa.exe, the Steam release's gta-sa.exe.
Tree sanAndreas(const std::string& folder, const std::string& program = "gta_sa.exe") {
    return install(folder, program);
}

std::vector<FinderCase> sanAndreasCases() {
    const std::string steamFolder = "steam" + kCommon + "Grand Theft Auto San Andreas";
    std::vector<FinderCase> cases{
        FinderCase{"SteamsFolderAndProgram",
                   Game::SanAndreas,
                   sanAndreas(steamFolder, "gta-sa.exe"),
                   {.steam = {"steam"}},
                   {steamFolder}},
        FinderCase{"AFolderRenamedInItsAppManifest",
                   Game::SanAndreas,
                   file("steam/steamapps/appmanifest_12120.acf",
                        "\"AppState\" { \"appid\" \"12120\" \"installdir\" \"SA\" }") +
                       sanAndreas("steam" + kCommon + "SA"),
                   {.steam = {"steam"}},
                   {"steam" + kCommon + "SA"}},
        FinderCase{"RetailFoldersEitherProgramInAnyCase",
                   Game::SanAndreas,
                   sanAndreas("x86/Rockstar Games/GTA San Andreas") +
                       sanAndreas("x64/Rockstar Games/Grand Theft Auto San Andreas", "GTA-SA.EXE") +
                       sanAndreas("x64/Rockstar Games/GTA San Andreas", "Gta_Sa.exe"),
                   {.programFiles = {"x64", "x86"}},
                   {"x64/Rockstar Games/GTA San Andreas",
                    "x64/Rockstar Games/Grand Theft Auto San Andreas",
                    "x86/Rockstar Games/GTA San Andreas"}},
        FinderCase{
            "AFolderWithoutItsColours",
            Game::SanAndreas,
            file(steamFolder + "/gta_sa.exe", "MZ") + file(steamFolder + "/data/carcols.dat/x", ""),
            {.steam = {"steam"}},
            {}},
        FinderCase{"TheOtherGamesInItsFolderNames",
                   Game::SanAndreas,
                   viceCity(steamFolder) + gta3("x86/Rockstar Games/GTA San Andreas"),
                   {.steam = {"steam"}, .programFiles = {"x86"}},
                   {}},
        FinderCase{"NotFoundForTheOtherGames",
                   Game::ViceCity,
                   sanAndreas("steam" + kCommon + "Grand Theft Auto Vice City") +
                       sanAndreas("x86/Rockstar Games/Grand Theft Auto Vice City", "gta-sa.exe"),
                   {.steam = {"steam"}, .programFiles = {"x86"}},
                   {}},
    };
#ifndef _WIN32
    cases.insert(
        cases.end(),
        {
            FinderCase{
                "WineAndProtonPrefixes",
                Game::SanAndreas,
                sanAndreas("home/.wine/drive_c/Program Files/Rockstar Games/GTA San Andreas") +
                    sanAndreas("home/.local/share/Steam/steamapps/compatdata/4000/pfx/"
                               "drive_c/Program Files (x86)/Rockstar Games/"
                               "Grand Theft Auto San Andreas") +
                    sanAndreas("home/.local/share/Steam" + kCommon + "Grand Theft Auto San Andreas",
                               "gta-sa.exe"),
                {.home = "home"},
                {"home/.local/share/Steam" + kCommon + "Grand Theft Auto San Andreas",
                 "home/.wine/drive_c/Program Files/Rockstar Games/GTA San Andreas",
                 "home/.local/share/Steam/steamapps/compatdata/4000/pfx/drive_c/"
                 "Program Files (x86)/Rockstar Games/Grand Theft Auto San Andreas"}},
        });
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SanAndreas, Finder, ::testing::ValuesIn(sanAndreasCases()),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Proton's prefixes are named after app ids; a library with a great many is
// looked through from the lowest id up to a limit, and anything that is no
// prefix is passed over unopened.
TEST_F(FinderOfPrefixes, StopsAtTheLimitLowestIdFirstAndSkipsWhatIsNoPrefix) {
    const std::string vc = "/pfx/drive_c/Program Files/Rockstar Games/Grand Theft Auto Vice City";
    const std::string compat = "home/.local/share/Steam/steamapps/compatdata/";
    lay(viceCity(compat + "9" + vc) + viceCity(compat + "1000" + vc) +
        viceCity(compat + "notanid" + vc) + file(compat + "20/pfx/drive_c/x", "") +
        file(compat + "300/pfx/drive_c/x", ""));
    wizard::GamePlaces places = placesOf({.home = "home"});
    places.protonPrefixLimit = 3;
    EXPECT_EQ(wizard::findGameInstalls(Game::ViceCity, places),
              std::vector<std::string>{installAt(compat + "9" + vc)});
    places.protonPrefixLimit = 4;
    EXPECT_EQ(
        wizard::findGameInstalls(Game::ViceCity, places),
        (std::vector<std::string>{installAt(compat + "9" + vc), installAt(compat + "1000" + vc)}));
}
#endif

struct ListCase {
    const char* name;
    std::string vdf;
    std::vector<std::string> folders;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class LibraryList : public ::testing::TestWithParam<ListCase> {};

TEST_P(LibraryList, GivesTheListedFolders) {
    EXPECT_EQ(wizard::steamLibraryFolders(GetParam().vdf), GetParam().folders);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LibraryList,
    ::testing::Values(
        ListCase{"NewLayoutIgnoresTheAppsNumbers",
                 newLibraryList({"C:\\\\Steam", "E:\\\\Lib"}),
                 {"C:\\Steam", "E:\\Lib"}},
        ListCase{"OldLayoutIgnoresItsOtherKeys",
                 "\"LibraryFolders\" { \"TimeNextStatsReport\" \"17\" \"1\" \"D:\\\\Steam\\\\\" }",
                 {"D:\\Steam\\"}},
        ListCase{"EscapedQuotesAndLoneBackslashes",
                 "\"0\" { \"path\" \"D:\\Games \\\"x\\\"\" }",
                 {"D:\\Games \"x\""}},
        ListCase{"EmptyPathsAndKeysWithoutValues",
                 "\"libraryfolders\" { \"0\" { \"path\" \"\" } \"path\" } \"1\"",
                 {}},
        ListCase{"UnbalancedBraces", "}}} \"1\" \"/a\" {{ \"path\" \"/b\"", {"/a", "/b"}},
        ListCase{"Nothing", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinderPlatform, AFoldersNamesAllCanonicalAlike) {
    TempFolder root;
    fs::create_directories(root.path() / "Steam" / "steamapps");
    const std::optional<std::string> plain = platform::canonicalFolder(utf8(root.path() / "Steam"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(platform::canonicalFolder(root.text() + "\\Steam\\steamapps\\..\\"), plain);
    EXPECT_EQ(platform::canonicalFolder(root.text() + "/Steam/"), plain);
    EXPECT_FALSE(platform::canonicalFolder(root.text() + "\\nothing"));
    writeBytes(root.path() / "file", "x");
    EXPECT_FALSE(platform::canonicalFolder(root.text() + "\\file"));
    EXPECT_TRUE(platform::isFile(root.text() + "\\file"));
    EXPECT_FALSE(platform::isFolder(root.text() + "\\file"));
    EXPECT_TRUE(platform::isFolder(root.text() + "\\Steam"));
    EXPECT_FALSE(platform::isFile(root.text() + "\\Steam"));

    writeBytes(root.path() / "Steam" / native("Грузовик.txt"), "");
    std::vector<std::string> entries = platform::folderEntries(root.text() + "\\Steam");
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"steamapps", "Грузовик.txt"}));
    EXPECT_TRUE(platform::folderEntries(root.text() + "\\nothing").empty());
}

TEST(FinderPlatform, TheEnvironmentInUtf8) {
    EXPECT_FALSE(platform::environmentText("CARPAINT_NEVER_SET"));
#ifdef _WIN32
    ASSERT_TRUE(SetEnvironmentVariableW(L"CARPAINT_TEST_FOLDER", L"C:\\Игры"));
    EXPECT_EQ(platform::environmentText("CARPAINT_TEST_FOLDER"), "C:\\Игры");
    SetEnvironmentVariableW(L"CARPAINT_TEST_FOLDER", nullptr);
    EXPECT_FALSE(platform::homeFolder().empty());
    for (const std::string& folder : platform::programFilesFolders()) {
        EXPECT_TRUE(platform::isFolder(folder)) << folder;
    }
#else
    ASSERT_EQ(::setenv("CARPAINT_TEST_FOLDER", "/игры", 1), 0);
    EXPECT_EQ(platform::environmentText("CARPAINT_TEST_FOLDER"), "/игры");
    ::unsetenv("CARPAINT_TEST_FOLDER");
    EXPECT_TRUE(platform::programFilesFolders().empty());
    EXPECT_FALSE(platform::registryText(platform::RegistryRoot::CurrentUser,
                                        "Software\\Valve\\Steam", "SteamPath"));
#endif
}

#ifdef _WIN32
TEST(FinderPlatform, TheRegistrysTextValues) {
    // A key of our own, gone afterwards: the prefix's Steam keys stay as they are.
    const wchar_t* key = L"Software\\carpaint-test";
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &opened, nullptr),
              ERROR_SUCCESS);
    const std::wstring folder = L"c:/program files (x86)/steam";
    const std::wstring expanding = L"%SystemRoot%\\Steam";
    RegSetValueExW(opened, L"SteamPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(opened, L"Expanding", 0, REG_EXPAND_SZ,
                   reinterpret_cast<const BYTE*>(expanding.c_str()),
                   static_cast<DWORD>((expanding.size() + 1) * sizeof(wchar_t)));
    const DWORD number = 5;
    RegSetValueExW(opened, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof number);
    RegCloseKey(opened);

    using platform::RegistryRoot;
    EXPECT_EQ(
        platform::registryText(RegistryRoot::CurrentUser, "Software\\carpaint-test", "SteamPath"),
        "c:/program files (x86)/steam");
    const std::optional<std::string> expanded =
        platform::registryText(RegistryRoot::CurrentUser, "Software\\carpaint-test", "Expanding");
    ASSERT_TRUE(expanded);
    EXPECT_EQ(*expanded, platform::environmentText("SystemRoot").value_or("?") + "\\Steam");
    EXPECT_FALSE(
        platform::registryText(RegistryRoot::CurrentUser, "Software\\carpaint-test", "Number"));
    EXPECT_FALSE(
        platform::registryText(RegistryRoot::CurrentUser, "Software\\carpaint-test", "None"));
    EXPECT_FALSE(
        platform::registryText(RegistryRoot::LocalMachine, "Software\\carpaint-test", "SteamPath"));
    RegDeleteKeyW(HKEY_CURRENT_USER, key);
}
#endif

}  // namespace
