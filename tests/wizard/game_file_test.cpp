// The file the game reads and the line it uses, from the player's side: the
// welcome window's folder in, what lands on disk and the boxes said out.
#include "game_file.h"
#include "expected_boxes.h"
#include "platform.h"
#include "wizard_test.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using namespace test;

namespace {}  // namespace

class GameFile : public WizardTest {};

// A folder copied from a CD, the line in capitals: found and repainted.
TEST_F(GameFile, ACapitalisedFolderAndLineAreRepainted) {
    TempFolder root;
    const fs::path data = root.path() / "GTA3" / "DATA";
    fs::create_directories(data);
    // Only the vehicle's line may change. It is replaced whole, name included, so "INFERNUS, 1,2"
    // comes out as "infernus,0,12," while the col section and the section ends keep their bytes.
    writeBytes(data / "CARCOLS.DAT", "col\r\n0,0,0\r\nend\r\ncar\r\nINFERNUS, 1,2\r\nend\r\n");

    wizard::Window* shop = openPaintShop(false, utf8(root.path() / "GTA3"));
    ASSERT_NE(shop, nullptr);
    desktop.expectBox(kDoneBox);
    repaintBlackAndRed(*shop, "infernus");
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(readBytes(data / "CARCOLS.DAT"),
              "col\r\n0,0,0\r\nend\r\ncar\r\ninfernus,0,12,\r\nend\r\n");
    // The original keeps the bytes from before the repaint, capitals and spacing too, and gets its
    // lower-case name even beside a CARCOLS.DAT.
    EXPECT_EQ(readBytes(data / "carcols_original.dat"),
              "col\r\n0,0,0\r\nend\r\ncar\r\nINFERNUS, 1,2\r\nend\r\n");
}

namespace {

// Which registry root holds the run-as-administrator mark for the game's program: the current
// user's, the local machine's, or neither.
enum class Layer { None, User, Machine };

// One machine to try. The last field is the expected outcome; those between the name and it are
// the conditions that layOut builds.
struct CopyCase {
    const char* name;
    bool copyStands;
    // The game is laid out under Program Files either way. False only makes the list of redirected
    // folders name another folder, one that does not contain the game.
    bool underProgramFiles;
    Layer runAsAdministrator;
    bool uacOff;
    bool gameReadsTheCopy;
};

// The three contents differ only in the infernus line, 3,3 in the copy, 1,1 in the game's own file
// and 0,12 after the repaint, so the bytes alone tell which file was read or written.
constexpr char kCopyBytes[] = "col\r\n0,0,0\r\nend\r\ncar\r\ninfernus,3,3\r\nend\r\n";
constexpr char kOwnBytes[] = "col\r\n0,0,0\r\nend\r\ncar\r\ninfernus,1,1\r\nend\r\n";
constexpr char kRepainted[] = "col\r\n0,0,0\r\nend\r\ncar\r\ninfernus,0,12,\r\nend\r\n";

}  // namespace

// Builds the disk and registry of one CopyCase. A test calls layOut before it opens the paint
// shop, because the two folders stay empty paths and the places unset until then.
class VirtualStoreCopy : public WizardTest, public ::testing::WithParamInterface<CopyCase> {
  protected:
    // <root>/Program Files (x86)/Rockstar Games/GTAIII with its own file, and
    // the VirtualStore in <root>/Local/VirtualStore.
    void layOut() {
        const CopyCase& c = GetParam();
        const fs::path programFiles = m_root.path() / "Program Files (x86)";
        gameFolder = programFiles / "Rockstar Games" / "GTAIII";
        fs::create_directories(gameFolder / "data");
        writeBytes(gameFolder / "data" / "carcols.dat", kOwnBytes);
        writeBytes(gameFolder / "gta3.exe", "MZ");
        const fs::path store = m_root.path() / "Local" / "VirtualStore";
        fs::create_directories(store);
        places.virtualStore = utf8(store);
        places.virtualizedFolders = {
            utf8(c.underProgramFiles ? programFiles : m_root.path() / "x")};
        // The store repeats the game's full path without its root: C:\T\Game stands at
        // <store>\T\Game. An absolute path on the right of the slash would replace the store
        // instead of extending it. fs::canonical needs an existing folder, so this comes after the
        // folders are made. The path is set even when no copy stands, as the test still looks
        // there.
        copyFolder = store / fs::canonical(gameFolder).relative_path();
        if (c.copyStands) {
            fs::create_directories(copyFolder / "data");
            writeBytes(copyFolder / "data" / "carcols.dat", kCopyBytes);
        }
        // The Layers key names its values by the program's full path, so this must be spelled in
        // the canonical form that the lookup is expected to ask for.
        const std::string program =
            platform::canonicalFolder(utf8(gameFolder)).value_or("") + "\\gta3.exe";
        // Both the case and the program are captured by value, since these functions are called
        // after layOut has returned and its locals are gone.
        places.registryText = [c, program](platform::RegistryRoot root, std::string_view key,
                                           std::string_view value) -> std::optional<std::string> {
            // Just one root answers, and with Layer::None neither does. The two administrator
            // cases therefore fail if the code asks only one of the roots.
            const bool asked = (c.runAsAdministrator == Layer::User &&
                                root == platform::RegistryRoot::CurrentUser) ||
                               (c.runAsAdministrator == Layer::Machine &&
                                root == platform::RegistryRoot::LocalMachine);
            if (asked && value == program &&
                key == "Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers") {
                // The mark stands among other words, as Windows writes it, so comparing the whole
                // value with RUNASADMIN would miss it.
                return "~ HIGHDPIAWARE RUNASADMIN";
            }
            return std::nullopt;
        };
        places.registryNumber = [c](platform::RegistryRoot root, std::string_view key,
                                    std::string_view value) -> std::optional<std::uint32_t> {
            // EnableLUA at 0 means UAC is off, and Windows then redirects no writes to the
            // VirtualStore: a copy left there from earlier is not what the game reads.
            if (root == platform::RegistryRoot::LocalMachine && value == "EnableLUA" &&
                key == "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System") {
                return c.uacOff ? 0u : 1u;
            }
            return std::nullopt;
        };
    }

    fs::path gameFolder;
    fs::path copyFolder;

  private:
    // A member rather than a local of layOut, so that the folders last through the whole test.
    TempFolder m_root;
};

// The repaint, its original and the way back go to the file the game reads;
// the other stays as it was.
TEST_P(VirtualStoreCopy, IsWhatThePaintShopWorksOnWhenTheGameReadsIt) {
    layOut();
    const bool copy = GetParam().gameReadsTheCopy;
    // From here on the test speaks of the file the game reads and the other one, and the same
    // checks serve both outcomes.
    const fs::path read = (copy ? copyFolder : gameFolder) / "data" / "carcols.dat";
    const fs::path other = (copy ? gameFolder : copyFolder) / "data" / "carcols.dat";
    // An empty string stands for a missing file. In the NoCopy case the comparison at the end is
    // then between two empty strings, and a copy with any content made by mistake would show.
    const std::string otherBefore = test::exists(other) ? readBytes(other) : std::string();
    // The box about the copy belongs to the opening of the shop, not to the repaint: it is queued
    // before openPaintShop and must be answered by the time that returns.
    if (copy) {
        desktop.expectBox(
            {"Windows подсовывает игре не carcols.dat из папки, которую ты указал, а свою копию: "
             "\"" +
                 platform::canonicalFolder(utf8(copyFolder)).value_or("") +
                 "\\data\\carcols.dat\". Игра читает именно её, так что перекрашивать я буду её, "
                 "и оригинал сохраню рядом с ней.",
             "Игра читает другой файл", wizard::BoxIcon::Information, wizard::BoxButtons::Ok});
    }
    wizard::Window* shop = openPaintShop(false, utf8(gameFolder));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(desktop.allAnswered());
    // Compared as files, not as text, because the same path can be spelled in more than one way.
    // The game folder in the next check stays exactly as it was given, even when the file worked
    // on lies in the VirtualStore.
    EXPECT_TRUE(fs::equivalent(platform::nativePath(shop->text("txt_path_to_file")), read));
    EXPECT_EQ(shop->text("txt_path_to_GTA"), utf8(gameFolder));

    // Queued only now, since the check above wants no box left waiting once the shop is open.
    desktop.expectBox(kDoneBox);
    repaintBlackAndRed(*shop, "infernus");
    EXPECT_EQ(readBytes(read), kRepainted);
    // The original is kept beside the file that was repainted and holds that file's former bytes:
    // 3,3 for the copy, 1,1 for the game's own.
    EXPECT_EQ(readBytes(read.parent_path() / "carcols_original.dat"),
              copy ? kCopyBytes : kOwnBytes);
    EXPECT_EQ(test::exists(other) ? readBytes(other) : std::string(), otherBefore);
    EXPECT_FALSE(test::exists(other.parent_path() / "carcols_original.dat"));
}

// The first row is the one where the game reads the copy. Every other row changes a single
// condition of it, and that alone must send the repaint back to the game's own file.
INSTANTIATE_TEST_SUITE_P(
    Machines, VirtualStoreCopy,
    ::testing::Values(
        CopyCase{"CopyStands", true, true, Layer::None, false, true},
        CopyCase{"NoCopy", false, true, Layer::None, false, false},
        CopyCase{"RunAsAdministratorForTheUser", true, true, Layer::User, false, false},
        CopyCase{"RunAsAdministratorForTheMachine", true, true, Layer::Machine, false, false},
        CopyCase{"UacOff", true, true, Layer::None, true, false},
        CopyCase{"NotAFolderWindowsRedirects", true, false, Layer::None, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

constexpr char kGameLine[] = "car\r\ninfernus,1,1\r\nend\r\n";
constexpr char kModLine[] = "car\r\ninfernus,7,7\r\nend\r\n";
constexpr char kOtherVehicle[] = "car\r\ncheetah,7,7\r\nend\r\n";

// One modloader folder and what must be said about it. The expected result on disk is not stored:
// the test works it out from the box and its answer.
struct ModCase {
    const char* name;
    bool asi;
    std::vector<std::pair<const char*, const char*>> files;  // under modloader\, and their bytes
    // The box said before the rewrite: none, a telling, or the offer.
    enum class Box { None, Tell, Offer } box;
    // Each @ stands for the path of the modloader folder, which is known only once the test has
    // made its game folder.
    std::string told;  // the mods and files the box names
    // Ok suits a box that only tells. The rows with the offer set Yes or No themselves.
    wizard::BoxAnswer answer = wizard::BoxAnswer::Ok;
};

}  // namespace

class ModLoader : public WizardTest, public ::testing::WithParamInterface<ModCase> {};

TEST_P(ModLoader, IsToldBeforeTheRewriteAndItsOneWholeFileOffered) {
    const ModCase& c = GetParam();
    GameFolder game;
    writeBytes(game.colourFile(), kGameLine);
    const fs::path folder = native(game.gameFolder());
    // This file is what makes Mod Loader count as installed. Without it the mods' files alone must
    // bring up no box, as the last row checks.
    if (c.asi) {
        writeBytes(folder / "modloader.asi", "MZ");
    }
    // Stands in every row. Were it counted as a mod, the rows with one mod file would have two,
    // and the offer would turn into a mere telling.
    fs::create_directories(folder / "modloader" / ".data");
    writeBytes(folder / "modloader" / ".data" / "carcols.dat",
               kModLine);  // Mod Loader's own: no mod
    for (const auto& [path, bytes] : c.files) {
        const fs::path file = folder / "modloader" / native(path);
        fs::create_directories(file.parent_path());
        writeBytes(file, bytes);
    }
    const std::string mods = game.gameFolder() + "\\modloader\\";
    // "@Cars\data\carcols.dat" becomes "<game>\modloader\Cars\data\carcols.dat". The backslashes
    // of the path pass unchanged, as the default replacement format gives them no special meaning.
    const std::string told = std::regex_replace(c.told, std::regex("@"), mods);
    // The mod's box is queued ahead of the done box because the player must hear of the mod before
    // anything is rewritten.
    switch (c.box) {
        case ModCase::Box::None:
            break;
        case ModCase::Box::Tell:
            desktop.expectBox(
                {"В папке игры стоит Mod Loader, и цвета \"infernus\" в игре задаёт " + told +
                     ". Пока он на месте, перекраска data\\carcols.dat в игре видна "
                     "не будет. Я всё равно перекрашу data\\carcols.dat, как ты "
                     "просил.",
                 "Цвета задаёт мод!", wizard::BoxIcon::Information, wizard::BoxButtons::Ok});
            break;
        case ModCase::Box::Offer:
            desktop.expectBox(
                {"В папке игры стоит Mod Loader, и он даёт игре вместо data\\carcols.dat файл "
                 "мода " +
                     told +
                     ": цвета \"infernus\" в игре задаёт он. Пока этот мод на месте, перекраска "
                     "data\\carcols.dat в игре видна не будет. Перекрасить вместо него файл мода? "
                     "Его оригинал я сохраню рядом с ним, как обычно. (Нет - перекрашу "
                     "data\\carcols.dat.)",
                 "Цвета задаёт мод!", wizard::BoxIcon::Question, wizard::BoxButtons::YesNo},
                c.answer);
            break;
    }
    desktop.expectBox(kDoneBox);
    wizard::Window* shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    repaintBlackAndRed(*shop, "infernus");
    EXPECT_TRUE(desktop.allAnswered());
    // Only a Yes to the offer moves the repaint to the mod's file. A No, a telling or no box at
    // all leaves it with the game's own.
    const bool modRepainted = c.box == ModCase::Box::Offer && c.answer == wizard::BoxAnswer::Yes;
    // Exactly one side changes: when the mod's file is repainted, the game's file keeps its 1,1
    // line.
    EXPECT_EQ(readBytes(game.colourFile()),
              modRepainted ? kGameLine : "car\r\ninfernus,0,12,\r\nend\r\n");
    // One expectation can serve all files of a case, since the row answered with Yes has a single
    // file. An original may appear beside a mod's file only when that file was rewritten.
    for (const auto& [path, bytes] : c.files) {
        const fs::path file = folder / "modloader" / native(path);
        EXPECT_EQ(readBytes(file), modRepainted ? "car\r\ninfernus,0,12,\r\nend\r\n" : bytes);
        EXPECT_EQ(test::exists(file.parent_path() / "carcols_original.dat"), modRepainted);
    }
}

// The offer needs a single carcols.dat among the mods, inside a data folder, and no text line for
// the vehicle; it is made even when that file lacks the vehicle, as in OneModFileLeft. Otherwise
// the box only tells, naming the files that hold the line, and stays away if none does. In a text
// the name must be followed by numbers, in any case and with commas or spaces: "INFERNUS, 5,5,
// 6,6" and "infernus 5 5" count, "infernus is fast" does not.
INSTANTIATE_TEST_SUITE_P(
    Mods, ModLoader,
    ::testing::Values(
        ModCase{"OneModFileRepaintedInstead",
                true,
                {{"Cars/data/carcols.dat", kModLine}},
                ModCase::Box::Offer,
                "\"Cars\" (@Cars\\data\\carcols.dat)",
                wizard::BoxAnswer::Yes},
        ModCase{"OneModFileLeft",
                true,
                {{"Cars/data/carcols.dat", kOtherVehicle}},
                ModCase::Box::Offer,
                "\"Cars\" (@Cars\\data\\carcols.dat)",
                wizard::BoxAnswer::No},
        // No data folder of its own to keep the original in: told only.
        ModCase{"OneModFileOutsideADataFolder",
                true,
                {{"Cars/carcols.dat", kModLine}},
                ModCase::Box::Tell,
                "мод \"Cars\" (@Cars\\carcols.dat)"},
        ModCase{"SeveralModFilesOneWithTheLine",
                true,
                {{"Cars/data/carcols.dat", kModLine}, {"Bikes/data/carcols.dat", kOtherVehicle}},
                ModCase::Box::Tell,
                "мод \"Cars\" (@Cars\\data\\carcols.dat)"},
        ModCase{"SeveralModFilesWithoutTheLine",
                true,
                {{"Cars/data/carcols.dat", kOtherVehicle}, {"Bikes/carcols.dat", kOtherVehicle}},
                ModCase::Box::None,
                ""},
        ModCase{"ATextLineForTheVehicle",
                true,
                {{"Paint/readme.txt", "Put this line in carcols.dat:\r\nINFERNUS, 5,5, 6,6\r\n"}},
                ModCase::Box::Tell,
                "мод \"Paint\" (@Paint\\readme.txt)"},
        // Mod Loader gives the game a file named carcols.dat, and no other.
        ModCase{"AFileWhoseNameOnlyEndsLikeTheColourFile",
                true,
                {{"Cars/data/oldcarcols.dat", kModLine}},
                ModCase::Box::None,
                ""},
        ModCase{"TextsWithoutALine",
                true,
                {{"Paint/readme.txt", "infernus is fast\r\ncheetah, 5,5\r\n"}},
                ModCase::Box::None,
                ""},
        ModCase{"ATextLineAndAModFile",
                true,
                {{"Cars/data/carcols.dat", kModLine}, {"Paint/infernus.txt", "infernus 5 5\r\n"}},
                ModCase::Box::Tell,
                "один из модов: \"Cars\" (@Cars\\data\\carcols.dat), \"Paint\" "
                "(@Paint\\infernus.txt)"},
        ModCase{"WithoutModLoaderItself",
                false,
                {{"Cars/data/carcols.dat", kModLine}},
                ModCase::Box::None,
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFile, TheDefinitiveEditionIsToldBeforeThePathFailure) {
    TempFolder root;
    // The edition is recognised by its program in this folder below the chosen one. There is no
    // carcols.dat, yet the paint shop must still open.
    const fs::path win64 = root.path() / "Gameface" / "Binaries" / "Win64";
    fs::create_directories(win64);
    writeBytes(win64 / "ViceCity.exe", "MZ");
    wizard::Window* shop = openPaintShop(true, root.text());
    ASSERT_NE(shop, nullptr);
    // Both boxes are queued after the shop has opened, so they belong to the repaint. The
    // explanation comes first, then the usual wrong path box, after which the window closes.
    desktop.expectBox(
        {"Похоже, это GTA Definitive Edition 2021 года: файла carcols.dat у неё нет, "
         "цвета транспорта она хранит совсем по-другому. Я умею перекрашивать "
         "только классические GTA 3 и Vice City - укажи папку одной из них.",
         "Это Definitive Edition!", wizard::BoxIcon::Information, wizard::BoxButtons::Ok});
    desktop.expectBox(kWrongPathBox);
    repaintBlackAndRed(*shop, "infernus");
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_FALSE(shop->isOpen());
}

// A tree of many large files costs the repaint a bounded read: the walk stops
// reading once it has read 32 MiB, whatever stands beyond.
TEST(ModLoaderWalk, ReadsNoMoreThanItsBudgetOfTheModsFiles) {
    GameFolder game;
    const fs::path folder = native(game.gameFolder());
    writeBytes(folder / "modloader.asi", "MZ");
    const std::string line = "infernus,7,7\r\n";
    // The line takes 14 bytes and the # signs fill the other 1048562, so each file is exactly 1
    // MiB and has its one matching line at the very start.
    const std::string text = line + std::string((std::size_t{1} << 20) - line.size(), '#');
    // 40 files make 40 MiB, 8 more than the budget. They are all alike, so the order in which the
    // walk meets them does not matter.
    for (int i = 0; i < 40; ++i) {
        writeBytes(folder / "modloader" / "Big" / ("colours" + std::to_string(i) + ".txt"), text);
    }
    const wizard::ModLoaderColours found =
        wizard::findModLoaderColours(game.gameFolder(), "infernus");
    EXPECT_TRUE(found.present);
    // Each file read adds one line, so 32 lines mean that 32 files of 1 MiB were read and the last
    // 8 were not.
    EXPECT_EQ(found.textLines.size(), 32u);
}

// San Andreas has two programs, the retail disc's and Steam's: a run as
// administrator asked for either hands the game its own folder's file.
struct SanAndreasCopyCase {
    const char* name;
    const char* runsAsAdministrator;  // the program the registry names; empty for none
    bool gameReadsTheCopy;
};

// Needs no windows: the test calls findGameFile directly with places of its own.
class SanAndreasVirtualStore : public ::testing::TestWithParam<SanAndreasCopyCase> {};

TEST_P(SanAndreasVirtualStore, KnowsBothOfItsPrograms) {
    TempFolder root;
    const fs::path programFiles = root.path() / "Program Files (x86)";
    const fs::path game = programFiles / "Rockstar Games" / "GTA San Andreas";
    fs::create_directories(game / "data");
    writeBytes(game / "data" / "carcols.dat", kOwnBytes);
    // Only the retail program stands on disk, in the Steam row too. A mark for gta-sa.exe must
    // count even though that file is not there.
    writeBytes(game / "gta_sa.exe", "MZ");
    const fs::path store = root.path() / "VirtualStore";
    const fs::path copy = store / fs::canonical(game).relative_path();
    // The copy stands in every row and the folder is always a redirected one, which leaves the
    // program's name in the registry as the only thing that decides.
    fs::create_directories(copy / "data");
    writeBytes(copy / "data" / "carcols.dat", kCopyBytes);

    wizard::GamePlaces places;
    places.virtualStore = utf8(store);
    places.virtualizedFolders = {utf8(programFiles)};
    const std::string folder = platform::canonicalFolder(utf8(game)).value_or("");
    // With the empty name this ends in a bare backslash, which is no program's path, so the
    // registry answers nothing.
    const std::string program = folder + "\\" + GetParam().runsAsAdministrator;
    // Answers for any root and key, because only the program's name is tried here.
    // VirtualStoreCopy is strict about both.
    places.registryText = [program](platform::RegistryRoot, std::string_view,
                                    std::string_view value) -> std::optional<std::string> {
        return value == program ? std::optional<std::string>("RUNASADMIN") : std::nullopt;
    };
    const wizard::GameFile found =
        wizard::findGameFile(utf8(game), files::Game::SanAndreas, places);
    EXPECT_EQ(found.virtualStoreCopy, GetParam().gameReadsTheCopy);
    // The bytes confirm the flag: 3,3 comes from the copy, 1,1 from the game's own folder.
    EXPECT_EQ(readBytes(platform::nativePath(found.colourFile)),
              GetParam().gameReadsTheCopy ? kCopyBytes : kOwnBytes);
}

// The last row marks gta3.exe in the same folder. That is not a program of San Andreas, so the
// game still reads the copy.
INSTANTIATE_TEST_SUITE_P(Programs, SanAndreasVirtualStore,
                         ::testing::Values(SanAndreasCopyCase{"NoneAsAdministrator", "", true},
                                           SanAndreasCopyCase{"Retail", "gta_sa.exe", false},
                                           SanAndreasCopyCase{"Steam", "gta-sa.exe", false},
                                           SanAndreasCopyCase{"AnotherGames", "gta3.exe", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// San Andreas' Definitive Edition is told so in words of its own.
TEST_F(GameFile, SanAndreasDefinitiveEditionIsToldAsItself) {
    TempFolder root;
    const fs::path win64 = root.path() / "Gameface" / "Binaries" / "Win64";
    fs::create_directories(win64);
    writeBytes(win64 / "SanAndreas.exe", "MZ");
    wizard::Window* shop = openPaintShop(true, root.text());
    ASSERT_NE(shop, nullptr);
    // This text names San Andreas alone as the game to choose, unlike the one for the first two
    // games. The wrong path box follows it all the same.
    desktop.expectBox(
        {"Похоже, это GTA: San Andreas Definitive Edition 2021 года: файла carcols.dat у неё нет, "
         "цвета транспорта она хранит совсем по-другому. Я умею перекрашивать только классическую "
         "San Andreas - укажи папку с ней.",
         "Это Definitive Edition!", wizard::BoxIcon::Information, wizard::BoxButtons::Ok});
    desktop.expectBox(kWrongPathBox);
    repaintBlackAndRed(*shop, "infernus");
    EXPECT_TRUE(desktop.allAnswered());
    // The answer is also asked for directly, as it is what sets this edition apart from the other
    // two.
    EXPECT_TRUE(wizard::isSanAndreasDefinitiveEdition(root.text()));
}

TEST(DefinitiveEdition, IsKnownByEachGamesProgram) {
    for (const char* program : {"LibertyCity.exe", "ViceCity.exe", "SanAndreas.exe"}) {
        SCOPED_TRACE(program);
        // A new folder for each program, so that one found in an earlier round cannot answer for
        // the next.
        TempFolder root;
        const fs::path win64 = root.path() / "Gameface" / "Binaries" / "Win64";
        fs::create_directories(win64);
        // The folders by themselves prove nothing; it takes the program's file to turn the answer.
        EXPECT_FALSE(wizard::isDefinitiveEdition(root.text()));
        writeBytes(win64 / program, "MZ");
        EXPECT_TRUE(wizard::isDefinitiveEdition(root.text()));
    }
}

// Mod Loader's mods of San Andreas are found as the others': a mod's
// carcols.dat that holds the vehicle in its car4 section (which the first two
// games' reading takes for a car section by its first three letters), or a
// text file of its four-colour line, decides its colours.
TEST(SanAndreasModLoader, FindsAVehiclesFourColourLines) {
    TempFolder root;
    const fs::path mods = root.path() / "modloader";
    fs::create_directories(mods / "cars" / "data");
    fs::create_directories(mods / "other" / "data");
    writeBytes(root.path() / "modloader.asi", "MZ");
    writeBytes(mods / "cars" / "data" / "carcols.dat",
               "col\r\n0,0,0\r\nend\r\ncar4\r\nlandstal,1,2,3,4\r\nend\r\n");
    // Holds a car4 section without the vehicle, so it must stay out of the files with the line:
    // one is expected there, not two.
    writeBytes(mods / "other" / "data" / "carcols.dat", "car4\r\nbravura,1,2,3,4\r\nend\r\n");
    writeBytes(mods / "cars" / "landstal.txt", "landstal, 5,6,7,8\r\n");
    const wizard::ModLoaderColours found = wizard::findModLoaderColours(root.text(), "landstal");
    EXPECT_TRUE(found.present);
    ASSERT_EQ(found.colourFilesWithTheLine.size(), 1u);
    EXPECT_TRUE(fs::equivalent(platform::nativePath(found.colourFilesWithTheLine[0]),
                               mods / "cars" / "data" / "carcols.dat"));
    ASSERT_EQ(found.textLines.size(), 1u);
    // The colour file and the text line both count, though they belong to the same mod: the list
    // goes by file, 1 + 1 = 2.
    EXPECT_EQ(found.deciding().size(), 2u);
}
