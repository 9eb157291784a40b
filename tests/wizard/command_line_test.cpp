// The commands for scripts as a script sees them: the exit code, what comes
// out on each stream, and the colour file after. Every refusal is one line and
// leaves every file of the game folder as it was.
#include "command_line.h"
#include "colour_file_replacement.h"
#include "colour_file_rewriter.h"
#include "platform.h"
#include "wizard_test.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace test;

namespace {

// A palette of four, the last a line the game cannot read.
constexpr char kColours[] =
    "# carcols.dat\r\n"
    "col\r\n"
    "0,0,0\t# black\r\n"
    "245,245,245\r\n"
    "171,0,0\r\n"
    "what\r\n"
    "end\r\n"
    "car\r\n"
    "infernus, 1,2\r\n"
    "cheetah, 1,1,\t2,2\r\n"
    "end\r\n";

// Swaps the text of the infernus entry and leaves its line end, so `infernusLine` must come
// without one. The rewriter spells a line its own way, without spaces and with a comma after the
// last colour, so cases pass "infernus,0,2,1,1," rather than "infernus, 0,2, 1,1". The old text
// has to be in the file, as std::string::replace throws when find gives npos.
std::string colourFileWith(const std::string& infernusLine) {
    std::string bytes = kColours;
    const std::string old = "infernus, 1,2";
    return bytes.replace(bytes.find(old), old.size(), infernusLine);
}

// The colour file with `palette` lines added at the end of its col section.
std::string withNewColours(const std::string& palette, const std::string& infernusLine) {
    std::string bytes = colourFileWith(infernusLine);
    const std::string last = "what\r\n";
    return bytes.insert(bytes.find(last) + last.size(), palette);
}

// <root>/game: Vice City's program and its colour file.
struct Scene {
    // Members are initialised in the order they are declared and each path is built from the one
    // above it, so root, game and colourFile must keep this order.
    TempFolder root;
    fs::path game = root.path() / "game";
    fs::path colourFile = game / "data" / "carcols.dat";
    std::string folder() const { return utf8(game); }
    Scene() {
        fs::create_directories(game / "data");
        // Two bytes are enough for a program here: the game is told by the name of the file, and
        // cases below add, remove or rename it to make another game of the folder.
        writeBytes(game / "gta-vc.exe", "MZ");
        writeBytes(colourFile, kColours);
    }
};

// Runs a command as both programs do, the game folder's place taken by "GAME".
struct Ran {
    int code = -1;
    std::string out = {};
    std::string error = {};
};

// Commands run within the test's own process, so the exit code is a return value and the two
// streams are strings. The arguments are taken by value, since the folder is filled in here and
// the case must keep its own list.
Ran run(std::vector<std::string> arguments, const Scene& scene, const std::string& programFolder,
        const wizard::GamePlaces& places) {
    for (std::string& argument : arguments) {
        // Whatever follows the four letters is kept: "GAME\nowhere" becomes the scene's folder
        // with \nowhere after it. The match is by case, so a plain "game" is passed on as a
        // relative path.
        if (argument.starts_with("GAME")) {
            argument = scene.folder() + argument.substr(4);
        }
    }
    Ran result;
    // Both callbacks append, so text sent in several pieces comes out joined. They hold a
    // reference to `result`, which therefore has to be declared first and outlive the run.
    const wizard::CommandOutput output{
        [&](std::string_view text) { result.out += text; },
        [&](std::string_view text) { result.error += text; },
    };
    result.code = wizard::runScriptCommand(arguments, programFolder, places, output);
    return result;
}

// Cases name their fields with designated initialisers, which C++ wants in the order of
// declaration; a new field needs a default so that the cases without it still mean the same. What
// is left out is checked too: with neither `out` nor `usage` the standard output must be empty,
// and with no `after` the folder must be unchanged.
struct CommandCase {
    const char* name;
    std::vector<std::string> arguments;
    int code;
    // The standard output whole, and a piece of the one line of the error
    // output; none for none.
    std::string out = {};
    std::string error = {};
    // The colour file after; nothing when no file of the folder changes.
    std::optional<std::string> after = std::nullopt;
    // What the case lays in the folder first.
    void (*lay)(Scene& scene) = nullptr;
    // Another repaint holds the folder's lock meanwhile.
    bool busy = false;
    // The standard output is the usage.
    bool usage = false;
};

constexpr char kBadColour[] =
    "не годится: нужен номер цвета палитры от 0 до 255 или свой цвет вида #RRGGBB. Я ничего "
    "не менял.";
constexpr char kBadPair[] = "не годится: нужно два цвета через запятую, например 0,12.";
constexpr char kUsageStart[] = "Как звать меня из скриптов:\n";

// The palette `colours` long, every colour a line of its own: 0,0,0 and on.
std::string paletteOf(int colours, const std::string& vehicles = "infernus, 1,2\r\n") {
    std::string bytes = "col\r\n";
    for (int index = 0; index < colours; ++index) {
        // Red alone tells the colours apart, so a palette of 256 has no repeats: index 255 is
        // 255,0,0. A case that needs a repeat has to make it itself.
        bytes += std::to_string(index) + ",0,0\r\n";
    }
    return bytes + "end\r\ncar\r\n" + vehicles + "end\r\n";
}

// San Andreas' folder in place of Vice City's: its program, its definitions
// and its colour file, whose bullet stands in car4.
constexpr char kSanAndreasColours[] =
    "col\r\n"
    "0,0,0\r\n"
    "245,245,245\r\n"
    "171,0,0\r\n"
    "what\r\n"
    "end\r\n"
    "car\r\n"
    "infernus, 1,2\r\n"
    "end\r\n"
    "car4\r\n"
    "bullet, 0,1,2,3, 3,2,1,0\r\n"
    "end\r\n";

// The file to change is the last argument, so two changes can be made by nesting one call in the
// other, as where a new palette line and a new bullet line are both expected. `old` must occur in
// the file, and its first occurrence is the one replaced.
std::string sanAndreasWith(const std::string& old, const std::string& line,
                           std::string bytes = kSanAndreasColours) {
    return bytes.replace(bytes.find(old), old.size(), line);
}

void sanAndreasFolder(Scene& scene, const std::string& colours = kSanAndreasColours) {
    // Vice City's program has to go, or the folder would hold two games and be refused.
    fs::remove(scene.game / "gta-vc.exe");
    writeBytes(scene.game / "gta_sa.exe", "MZ");
    // San Andreas' vehicle names come from its definitions, which default.dat leads to.
    // vehicles.ide lists infernus and bullet alone, so another name, cheetah for one, is unknown
    // even if the colour file has a line for it.
    writeBytes(scene.game / "data" / "default.dat", "IDE DATA\\VEHICLES.IDE\r\n");
    writeBytes(scene.game / "data" / "vehicles.ide",
               "cars\r\n411, infernus\r\n541, bullet\r\nend\r\n");
    writeBytes(scene.colourFile, colours);
}

// Its palette `colours` long.
std::string sanAndreasPalette(int colours, const std::string& bullet) {
    // paletteOf writes the col and car sections, and car4 follows with `bullet` as its one line;
    // the line end is added here, so the caller leaves it off.
    std::string bytes = paletteOf(colours, "infernus, 1,2\r\n");
    return bytes + "car4\r\n" + bullet + "\r\nend\r\n";
}

// Gives the restore cases something to bring back. Original::Keep leaves the untouched file beside
// the repainted one as carcols_original.dat, still holding infernus 1,2, while the colour file now
// says 0,0. ASSERT_EQ in a helper returns from the helper alone, so a failure is reported but the
// calling test runs on.
void repaintedBefore(Scene& scene) {
    ASSERT_EQ(core::RewriteColourFile(utf8(scene.colourFile), scene.folder(), "infernus",
                                      "infernus,0,0,", core::Original::Keep),
              core::RewriteResult::Success);
}

}  // namespace

class ScriptCommand : public WizardTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ScriptCommand, AnswersAsAScriptExpects) {
    const CommandCase& c = GetParam();
    Scene scene;
    if (c.lay != nullptr) {
        c.lay(scene);
    }
    // Taken after the case has laid its files, so their changes do not count as the command's. It
    // covers the whole temporary root, so a file left behind by a refused command shows as well as
    // a changed one.
    const auto before = snapshot(scene.root.path());
    std::optional<platform::FolderLock> held;
    if (c.busy) {
        platform::FolderLock::Result taken = platform::FolderLock::Result::Failed;
        // The test holds the lock itself, by the path that core gives for this folder, and with
        // zero milliseconds it does not wait for it. `held` is declared outside the block because
        // the lock must last until the command has given up.
        held = platform::FolderLock::take(core::colourFileLockPath(scene.folder()),
                                          std::chrono::milliseconds(0), taken);
        ASSERT_EQ(taken, platform::FolderLock::Result::Locked);
    }

    const Ran result = run(c.arguments, scene, programFolder(), places);
    held.reset();

    EXPECT_EQ(result.code, c.code);
    if (c.usage) {
        EXPECT_TRUE(result.out.starts_with(kUsageStart)) << result.out;
    } else {
        EXPECT_EQ(result.out, c.out);
    }
    if (c.code == wizard::kBadCommandLine) {
        // A malformed command line puts the usage in the error output, where --help puts it in the
        // standard one. The usage has more than one line, so the one-line rule below does not
        // apply to it.
        EXPECT_TRUE(result.error.starts_with(kUsageStart)) << result.error;
    } else if (c.error.empty()) {
        // A case that names no error demands silence, so a repaint that succeeds with a remark
        // would fail here.
        EXPECT_EQ(result.error, "");
    } else {
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        // One line exactly: the first line break must be the last character. For "abc\n" find
        // gives 3 and size() - 1 is 3; a second line would put a break earlier, and a missing
        // break would give npos.
        EXPECT_EQ(result.error.find('\n'), result.error.size() - 1) << result.error;
    }
    if (!c.after) {
        EXPECT_EQ(snapshot(scene.root.path()), before);
        return;
    }
    // The colour file alone is compared here, as a repaint may also leave carcols_original.dat in
    // the folder and a snapshot would differ for that.
    EXPECT_EQ(printable(readBytes(scene.colourFile)), printable(*c.after));
}

// Numbers are worked out against kColours, whose indexes run 0 to 3 with 3 unreadable. #ab0000 is
// already there as 171,0,0, so it becomes 2 and the palette does not grow. In the pairs
// #111111,#222222 then #222222,#111111 then #333333,0 the new colours take 4, 5 and 6 as first
// met, which gives 4,5,5,4,6,0. Leading zeros are dropped: 003 is written as 3. Vehicle names
// match in either case, and the line is written with the list's spelling.
std::vector<CommandCase> commandCases() {
    return {
        // What a script reads.
        {.name = "ShowsThePalette",
         .arguments = {"show", "GAME"},
         .code = wizard::kCommandDone,
         .out = "0 #000000\n1 #F5F5F5\n2 #AB0000\n3 -\n"},
        {.name = "ShowsTheVehiclesPairs",
         .arguments = {"show", "GAME", "cheetah"},
         .code = wizard::kCommandDone,
         .out = "1,1\n2,2\n"},
        {.name = "ShowsAVehicleNamedInCapitals",
         .arguments = {"show", "GAME", "CHEETAH"},
         .code = wizard::kCommandDone,
         .out = "1,1\n2,2\n"},
        {.name = "ShowsNoVehicleOfNoList",
         .arguments = {"show", "GAME", "nosuchcar"},
         .code = wizard::kCommandRefused,
         .error = "В списке транспорта Carlist_VC.cfg нет \"nosuchcar\""},
        {.name = "ShowsNoVehicleWithoutItsLine",
         .arguments = {"show", "GAME", "banshee"},
         .code = wizard::kCommandRefused,
         .error = "В этом carcols.dat нет строчки для \"banshee\""},
        {.name = "HelpsOnTheStandardOutput",
         .arguments = {"--help"},
         .code = wizard::kCommandDone,
         .usage = true},
        // A repaint.
        {.name = "RepaintsWithPaletteNumbers",
         .arguments = {"repaint", "GAME", "infernus", "0,2", "1,1"},
         .code = wizard::kCommandDone,
         .after = colourFileWith("infernus,0,2,1,1,")},
        {.name = "RepaintsWithTheListsSpelling",
         .arguments = {"repaint", "GAME", "Infernus", "003,2"},
         .code = wizard::kCommandDone,
         .after = colourFileWith("infernus,3,2,")},
        {.name = "RepaintsEightPairs",
         .arguments = {"repaint", "GAME", "infernus", "0,1", "1,2", "2,3", "3,0", "0,0", "1,1",
                       "2,2", "3,3"},
         .code = wizard::kCommandDone,
         .after = colourFileWith("infernus,0,1,1,2,2,3,3,0,0,0,1,1,2,2,3,3,")},
        // Colours of its own.
        {.name = "TakesTheNumberOfAColourThePaletteHolds",
         .arguments = {"repaint", "GAME", "infernus", "#ab0000,#F5F5F5"},
         .code = wizard::kCommandDone,
         .after = colourFileWith("infernus,2,1,")},
        {.name = "AddsAColourOfItsOwnToThePalette",
         .arguments = {"repaint", "GAME", "infernus", "#102030,1"},
         .code = wizard::kCommandDone,
         .after = withNewColours("16,32,48\r\n", "infernus,4,1,")},
        {.name = "AddsEachNewColourOnceInTheOrderNamed",
         .arguments = {"repaint", "GAME", "infernus", "#111111,#222222", "#222222,#111111",
                       "#333333,0"},
         .code = wizard::kCommandDone,
         .after = withNewColours("17,17,17\r\n34,34,34\r\n51,51,51\r\n", "infernus,4,5,5,4,6,0,")},
        {.name = "TakesANumberOfAFullPalette",
         .arguments = {"repaint", "GAME", "infernus", "255,#000000"},
         .code = wizard::kCommandDone,
         .after = paletteOf(256, "infernus,255,0,\r\n"),
         .lay = [](Scene& scene) { writeBytes(scene.colourFile, paletteOf(256)); }},
        // What it refuses, each with its reason.
        {.name = "AColourOfFiveDigits",
         .arguments = {"repaint", "GAME", "infernus", "#12345,1"},
         .code = wizard::kCommandRefused,
         .error = std::string("Цвет \"#12345\" в паре \"#12345,1\" ") + kBadColour},
        {.name = "AColourOfNoHexDigits",
         .arguments = {"repaint", "GAME", "infernus", "1,#GGGGGG"},
         .code = wizard::kCommandRefused,
         .error = std::string("Цвет \"#GGGGGG\" в паре \"1,#GGGGGG\" ") + kBadColour},
        {.name = "ANumberBeyondTheGamesTable",
         .arguments = {"repaint", "GAME", "infernus", "256,1"},
         .code = wizard::kCommandRefused,
         .error = std::string("Цвет \"256\" в паре \"256,1\" ") + kBadColour},
        {.name = "ANegativeNumber",
         .arguments = {"repaint", "GAME", "infernus", "-1,1"},
         .code = wizard::kCommandRefused,
         .error = std::string("Цвет \"-1\" в паре \"-1,1\" ") + kBadColour},
        {.name = "APairOfOneColour",
         .arguments = {"repaint", "GAME", "infernus", "1,"},
         .code = wizard::kCommandRefused,
         .error = std::string("Пара цветов \"1,\" ") + kBadPair},
        {.name = "APairOfThreeColours",
         .arguments = {"repaint", "GAME", "infernus", "1,2,3"},
         .code = wizard::kCommandRefused,
         .error = std::string("Пара цветов \"1,2,3\" ") + kBadPair},
        {.name = "APairWithoutAComma",
         .arguments = {"repaint", "GAME", "infernus", "12"},
         .code = wizard::kCommandRefused,
         .error = std::string("Пара цветов \"12\" ") + kBadPair},
        {.name = "NinePairs",
         .arguments = {"repaint", "GAME", "infernus", "0,1", "1,2", "2,3", "3,0", "0,0", "1,1",
                       "2,2", "3,3", "0,1"},
         .code = wizard::kCommandRefused,
         .error = "Игра берёт только первые восемь вариантов раскраски, так что девятый и все "
                  "следующие в игре не появятся."},
        {.name = "ANumberBeyondTheFilesPalette",
         .arguments = {"repaint", "GAME", "infernus", "1,4"},
         .code = wizard::kCommandRefused,
         .error = "В палитре carcols.dat нет цвета номер 4: в ней цвета от 0 до 3."},
        {.name = "AColourOfItsOwnForAFullPalette",
         .arguments = {"repaint", "GAME", "infernus", "#102030,1"},
         .code = wizard::kCommandRefused,
         .error = "В палитре carcols.dat занято уже 256 из 256 цветов, что берёт игра, так что "
                  "свой цвет #102030 туда не влезет - я ничего не менял. Одинаковые цвета стоят в "
                  "ней под номерами 0 и 255.",
         .lay =
             [](Scene& scene) {
                 // Index 255 is made black like index 0, so the full palette has one repeat for
                 // the message to name: 0 and 255. No line is added or lost, and the count stays
                 // at 256.
                 std::string bytes = paletteOf(256);
                 const std::string last = "255,0,0\r\n";
                 writeBytes(scene.colourFile,
                            bytes.replace(bytes.find(last), last.size(), "0,0,0\r\n"));
             }},
        {.name = "MoreColoursOfItsOwnThanThePaletteHasRoomFor",
         .arguments = {"repaint", "GAME", "infernus", "#102030,#102031"},
         .code = wizard::kCommandRefused,
         .error = "занято уже 255 из 256 цветов, что берёт игра, так что свои цвета #102030 и "
                  "#102031 туда не влезут - я ничего не менял. Повторов в ней нет.",
         .lay = [](Scene& scene) { writeBytes(scene.colourFile, paletteOf(255)); }},
        {.name = "AColourOfItsOwnWithoutAPalette",
         .arguments = {"repaint", "GAME", "infernus", "#102030,#102030"},
         .code = wizard::kCommandRefused,
         .error = "нет раздела col с палитрой перед разделом car",
         .lay =
             [](Scene& scene) { writeBytes(scene.colourFile, "car\r\ninfernus, 1,2\r\nend\r\n"); }},
        {.name = "AColourOfItsOwnWithThePaletteAfterTheCars",
         .arguments = {"repaint", "GAME", "infernus", "#102030,0"},
         .code = wizard::kCommandRefused,
         .error = "раздел col с палитрой стоит после раздела car",
         .lay =
             [](Scene& scene) {
                 // Here the palette has a readable colour and the vehicle has its line, so the
                 // order of the sections is the one thing left to refuse.
                 writeBytes(scene.colourFile,
                            "car\r\ninfernus, 0,0\r\nend\r\ncol\r\n0,0,0\r\nend\r\n");
             }},
        {.name = "AVehicleOfNoList",
         .arguments = {"repaint", "GAME", "nosuchcar", "1,1"},
         .code = wizard::kCommandRefused,
         .error = "В списке транспорта Carlist_VC.cfg нет \"nosuchcar\""},
        {.name = "AVehicleOfTheOtherGame",
         .arguments = {"repaint", "GAME", "bellyup", "1,1"},
         .code = wizard::kCommandRefused,
         .error = "В списке транспорта Carlist_VC.cfg нет \"bellyup\""},
        {.name = "AVehicleWithoutItsLine",
         .arguments = {"repaint", "GAME", "banshee", "1,1"},
         .code = wizard::kCommandRefused,
         .error = "В этом carcols.dat нет строчки для \"banshee\""},
        {.name = "AColourOfItsOwnForAVehicleWithoutItsLine",
         .arguments = {"repaint", "GAME", "banshee", "#102030,1"},
         .code = wizard::kCommandRefused,
         .error = "В этом carcols.dat нет строчки для \"banshee\""},
        {.name = "AColourOfItsOwnWhileAnotherRepaintRuns",
         .arguments = {"repaint", "GAME", "infernus", "#102030,1"},
         .code = wizard::kCommandRefused,
         .error = "Сейчас в этой папке игры уже идёт другая покраска",
         .busy = true},
        {.name = "ASecondRepaintAtOnce",
         .arguments = {"repaint", "GAME", "infernus", "1,1"},
         .code = wizard::kCommandRefused,
         .error = "Сейчас в этой папке игры уже идёт другая покраска",
         .busy = true},
        // Folders that are no game's.
        {.name = "NoSuchFolder",
         .arguments = {"show", "GAME\\nowhere"},
         .code = wizard::kCommandRefused,
         .error = "Путь к GTA указан неправильно: папки"},
        {.name = "AFolderOfNeitherGame",
         .arguments = {"repaint", "GAME", "infernus", "1,1"},
         .code = wizard::kCommandRefused,
         .error = "нет ни gta3.exe, ни gta-vc.exe, ни gta_sa.exe (или gta-sa.exe), так что я не "
                  "знаю, GTA 3 это, Vice City или San Andreas.",
         .lay = [](Scene& scene) { fs::remove(scene.game / "gta-vc.exe"); }},
        {.name = "AFolderOfBothGames",
         .arguments = {"show", "GAME"},
         .code = wizard::kCommandRefused,
         .error = "лежат и gta3.exe, и gta-vc.exe",
         .lay = [](Scene& scene) { writeBytes(scene.game / "GTA3.EXE", "MZ"); }},
        {.name = "GtaThreeByItsProgram",
         .arguments = {"repaint", "GAME", "bellyup", "1,1"},
         .code = wizard::kCommandRefused,
         .error = "В этом carcols.dat нет строчки для \"bellyup\"",
         .lay =
             [](Scene& scene) { fs::rename(scene.game / "gta-vc.exe", scene.game / "gta3.exe"); }},
        {.name = "NoColourFile",
         .arguments = {"show", "GAME", "infernus"},
         .code = wizard::kCommandRefused,
         .error = "нет data\\carcols.dat",
         .lay = [](Scene& scene) { fs::remove(scene.colourFile); }},
        // The way back.
        {.name = "RestoresTheWholeOriginal",
         .arguments = {"restore", "GAME"},
         .code = wizard::kCommandDone,
         .after = kColours,
         .lay = repaintedBefore},
        {.name = "RestoresOneVehicleAndLeavesTheOthersRepainted",
         .arguments = {"restore", "GAME", "INFERNUS"},
         .code = wizard::kCommandDone,
         .after =
             [] {
                 // Restoring one vehicle writes its original colours anew in the rewriter's
                 // spelling: "infernus,1,2," and not the "infernus, 1,2" of the untouched file.
                 // cheetah must keep the 0,0 of its repaint. The lambda is called on the spot
                 // because `.after` takes a value and two replacements are needed.
                 std::string bytes = colourFileWith("infernus,1,2,");
                 const std::string cheetah = "cheetah, 1,1,\t2,2";
                 return bytes.replace(bytes.find(cheetah), cheetah.size(), "cheetah,0,0,");
             }(),
         .lay =
             [](Scene& scene) {
                 // The second repaint must leave the kept original as it was: were it replaced by
                 // the file as it then stood, infernus would come back as 0,0 instead of 1,2.
                 repaintedBefore(scene);
                 ASSERT_EQ(core::RewriteColourFile(utf8(scene.colourFile), scene.folder(),
                                                   "cheetah", "cheetah,0,0,", core::Original::Keep),
                           core::RewriteResult::Success);
             }},
        {.name = "RestoresNoVehicleWithoutItsOriginalLine",
         .arguments = {"restore", "GAME", "banshee"},
         .code = wizard::kCommandRefused,
         .error = "В оригинале carcols.dat (carcols_original.dat в папке data) нет строчки для "
                  "\"banshee\"",
         .lay = repaintedBefore},
        {.name = "RestoresNothingWithoutAnOriginal",
         .arguments = {"restore", "GAME"},
         .code = wizard::kCommandRefused,
         .error = "В папке data этой игры нет carcols_original.dat"},
        {.name = "RestoresNoVehicleWithoutAnOriginal",
         .arguments = {"restore", "GAME", "infernus"},
         .code = wizard::kCommandRefused,
         .error = "В папке data этой игры нет carcols_original.dat"},
        {.name = "RestoresNothingWhileAnotherRepaintRuns",
         .arguments = {"restore", "GAME"},
         .code = wizard::kCommandRefused,
         .error = "Сейчас в этой папке игры уже идёт другая покраска",
         .lay = repaintedBefore,
         .busy = true},
        // San Andreas, told by its program: a vehicle of car4 has four colours
        // a variant, one of car two.
        {.name = "SanAndreasShowsItsPalette",
         .arguments = {"show", "GAME"},
         .code = wizard::kCommandDone,
         .out = "0 #000000\n1 #F5F5F5\n2 #AB0000\n3 -\n",
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasShowsTheFoursOfCar4",
         .arguments = {"show", "GAME", "BULLET"},
         .code = wizard::kCommandDone,
         .out = "0,1,2,3\n3,2,1,0\n",
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasShowsThePairsOfCar",
         .arguments = {"show", "GAME", "infernus"},
         .code = wizard::kCommandDone,
         .out = "1,2\n",
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasRepaintsFourColoursInCar4",
         .arguments = {"repaint", "GAME", "bullet", "3,2,1,0", "1,1,2,2"},
         .code = wizard::kCommandDone,
         .after = sanAndreasWith("bullet, 0,1,2,3, 3,2,1,0", "bullet,3,2,1,0,1,1,2,2,"),
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasRepaintsPairsInCar",
         .arguments = {"repaint", "GAME", "infernus", "0,3"},
         .code = wizard::kCommandDone,
         .after = sanAndreasWith("infernus, 1,2", "infernus,0,3,"),
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasByItsOtherProgram",
         .arguments = {"repaint", "GAME", "bullet", "3,2,1,0"},
         .code = wizard::kCommandDone,
         .after = sanAndreasWith("bullet, 0,1,2,3, 3,2,1,0", "bullet,3,2,1,0,"),
         .lay =
             [](Scene& scene) {
                 sanAndreasFolder(scene);
                 // Renamed after the folder is laid, as sanAndreasFolder writes gta_sa.exe itself;
                 // with the hyphenated name alone the folder must still be taken for San Andreas.
                 fs::rename(scene.game / "gta_sa.exe", scene.game / "gta-sa.exe");
             }},
        {.name = "SanAndreasAddsAColourOfItsOwn",
         .arguments = {"repaint", "GAME", "bullet", "#102030,0,1,#102030"},
         .code = wizard::kCommandDone,
         .after = sanAndreasWith("what\r\n", "what\r\n16,32,48\r\n",
                                 sanAndreasWith("bullet, 0,1,2,3, 3,2,1,0", "bullet,4,0,1,4,")),
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasAPairForAVehicleOfCar4",
         .arguments = {"repaint", "GAME", "bullet", "0,1"},
         .code = wizard::kCommandRefused,
         .error = "Четвёрка цветов \"0,1\" не годится: у \"bullet\" в carcols.dat раздел car4, "
                  "по четыре цвета на вариант",
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasThreeColoursForAVehicleOfCar4",
         .arguments = {"repaint", "GAME", "bullet", "0,1,2,3", "0,1,2"},
         .code = wizard::kCommandRefused,
         .error = "Четвёрка цветов \"0,1,2\" не годится",
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasFourColoursForAVehicleOfCar",
         .arguments = {"repaint", "GAME", "infernus", "0,1,2,3"},
         .code = wizard::kCommandRefused,
         .error = "Пара цветов \"0,1,2,3\" не годится: у \"infernus\" в carcols.dat раздел car, "
                  "по два цвета на вариант",
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasABadColourInAFour",
         .arguments = {"repaint", "GAME", "bullet", "0,1,2,#12"},
         .code = wizard::kCommandRefused,
         .error = "Цвет \"#12\" в четвёрке \"0,1,2,#12\" не годится: нужен номер цвета палитры "
                  "от 0 до 127",
         .lay = [](Scene& scene) { sanAndreasFolder(scene); }},
        {.name = "SanAndreasANumberBeyondItsTable",
         .arguments = {"repaint", "GAME", "bullet", "0,1,2,128"},
         .code = wizard::kCommandRefused,
         .error = "В палитре carcols.dat нет цвета номер 128: в ней цвета от 0 до 127.",
         .lay =
             [](Scene& scene) {
                 // The file holds 130 colours, 0 to 129, so number 128 does have a line. It is
                 // refused all the same because the game's table ends at 127, and the message
                 // gives that range and not the file's.
                 sanAndreasFolder(scene, sanAndreasPalette(130, "bullet,0,1,2,3"));
             }},
        {.name = "SanAndreasAColourOfItsOwnForAFullTable",
         .arguments = {"repaint", "GAME", "bullet", "0,1,2,#102030"},
         .code = wizard::kCommandRefused,
         .error = "В палитре carcols.dat занято уже 128 из 128 цветов, что берёт игра",
         .lay =
             [](Scene& scene) {
                 // Exactly 128 lines fill the San Andreas table, where Vice City would still have
                 // room for 128 more. The colours laid here have zero green and blue, so #102030
                 // is not among them and cannot be met by an existing number.
                 sanAndreasFolder(scene, sanAndreasPalette(128, "bullet,0,1,2,3"));
             }},
        {.name = "SanAndreasAVehicleItsDefinitionsLack",
         .arguments = {"repaint", "GAME", "cheetah", "0,1"},
         .code = wizard::kCommandRefused,
         .error = "В описаниях транспорта San Andreas (data\\vehicles.ide и файлы, что называют "
                  "data\\default.dat и data\\gta.dat) нет \"cheetah\"",
         .lay =
             [](Scene& scene) {
                 // cheetah has a line in the colour file but none in vehicles.ide: the refusal
                 // must come from the definitions, whatever the colour file says.
                 sanAndreasFolder(scene, sanAndreasWith("infernus, 1,2", "cheetah, 1,2"));
             }},
        {.name = "SanAndreasAVehicleWithoutItsLine",
         .arguments = {"repaint", "GAME", "bullet", "0,1,2,3"},
         .code = wizard::kCommandRefused,
         .error = "В этом carcols.dat нет строчки для \"bullet\", так что перекрашивать нечего",
         .lay =
             [](Scene& scene) {
                 // The other way round: bullet is defined in vehicles.ide but its line is gone.
                 // bus takes its place, so car4 is there and not empty, and it is the vehicle that
                 // is not found.
                 sanAndreasFolder(scene, sanAndreasWith("bullet, 0,1,2,3, 3,2,1,0", "bus,0,0,0,0"));
             }},
        {.name = "SanAndreasRestoresOneVehiclesFours",
         .arguments = {"restore", "GAME", "bullet"},
         .code = wizard::kCommandDone,
         .after = sanAndreasWith("bullet, 0,1,2,3, 3,2,1,0", "bullet,0,1,2,3,3,2,1,0,",
                                 sanAndreasWith("infernus, 1,2", "infernus,0,0,")),
         .lay =
             [](Scene& scene) {
                 sanAndreasFolder(scene);
                 // Both are repainted so that restoring bullet can be seen to leave infernus at
                 // 0,0. Each line has the count its section wants: two colours in car, four in
                 // car4.
                 for (const auto& [vehicle, line] : {std::pair{"infernus", "infernus,0,0,"},
                                                     std::pair{"bullet", "bullet,0,0,0,0,"}}) {
                     ASSERT_EQ(core::RewriteColourFile(core::ColourFileRules::SanAndreas,
                                                       utf8(scene.colourFile), scene.folder(),
                                                       vehicle, line, {}, core::Original::Keep),
                               core::RewriteResult::Success);
                 }
             }},
        {.name = "SanAndreasRestoresTheWholeOriginal",
         .arguments = {"restore", "GAME"},
         .code = wizard::kCommandDone,
         .after = kSanAndreasColours,
         .lay =
             [](Scene& scene) {
                 sanAndreasFolder(scene);
                 ASSERT_EQ(core::RewriteColourFile(core::ColourFileRules::SanAndreas,
                                                   utf8(scene.colourFile), scene.folder(), "bullet",
                                                   "bullet,0,0,0,0,", {}, core::Original::Keep),
                           core::RewriteResult::Success);
             }},
        {.name = "AFolderOfViceCityAndSanAndreas",
         .arguments = {"show", "GAME"},
         .code = wizard::kCommandRefused,
         .error = "лежат программы разных игр: Vice City и San Andreas, так что я не знаю, какая "
                  "из них здесь.",
         .lay =
             [](Scene& scene) {
                 sanAndreasFolder(scene);
                 // sanAndreasFolder has just removed this program, so it has to be put back last
                 // for the folder to hold both games.
                 writeBytes(scene.game / "gta-vc.exe", "MZ");
             }},
        // Command lines that are no command: the usage.
        {.name = "ARepaintWithoutPairs",
         .arguments = {"repaint", "GAME", "infernus"},
         .code = wizard::kBadCommandLine},
        {.name = "AShowWithoutAFolder", .arguments = {"show"}, .code = wizard::kBadCommandLine},
        {.name = "AShowOfTooMuch",
         .arguments = {"show", "GAME", "infernus", "1,1"},
         .code = wizard::kBadCommandLine},
        {.name = "ARestoreOfTwoVehicles",
         .arguments = {"restore", "GAME", "infernus", "cheetah"},
         .code = wizard::kBadCommandLine},
    };
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptCommand, ::testing::ValuesIn(commandCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Where Mod Loader hands the game one mod's colour file whole, a script's
// repaint lands there, as the game reads it, and says so; the data folder's
// file stays as it was.
TEST_F(WizardTest, AScriptRepaintsTheModsFileThatTheGameReads) {
    Scene scene;
    writeBytes(scene.game / "modloader.asi", "MZ");
    const fs::path mod = scene.game / "modloader" / "cars" / "data" / "carcols.dat";
    fs::create_directories(mod.parent_path());
    // Both colour files start with the same bytes, so whichever one differs afterwards is the one
    // the command wrote to.
    writeBytes(mod, kColours);

    const Ran result = run({"repaint", "GAME", "infernus", "0,1"}, scene, programFolder(), places);

    EXPECT_EQ(result.code, wizard::kCommandDone);
    // The command succeeds and yet writes to the error output, since the file it changed is not
    // the one in the data folder. The table of cases above would take that for a failure, so this
    // stands as a test of its own.
    EXPECT_NE(result.error.find("Mod Loader"), std::string::npos) << result.error;
    EXPECT_EQ(readBytes(mod), colourFileWith("infernus,0,1,"));
    EXPECT_EQ(readBytes(mod.parent_path() / "carcols_original.dat"), kColours);
    EXPECT_EQ(readBytes(scene.colourFile), kColours);
    EXPECT_FALSE(test::exists(scene.game / "data" / "carcols_original.dat"));
}

// Where Windows hands the game the VirtualStore's copy, that copy is the one
// repainted and shown, with its original kept beside it.
TEST_F(WizardTest, AScriptRepaintsTheVirtualStoresCopy) {
    Scene scene;
    const fs::path store = scene.root.path() / "VirtualStore";
    // The copy's place is worked out from the canonical path: a temporary folder may be given by
    // another spelling, and a copy laid under that one might be missed.
    const std::string canonical = platform::canonicalFolder(scene.folder()).value_or("");
    // The store mirrors full paths without the drive, which relative_path() drops: C:\temp\game
    // gives temp\game below the store. Joining the full path instead would throw the store away,
    // as an absolute right-hand side replaces the left.
    const fs::path copy = store / fs::path(canonical).relative_path() / "data" / "carcols.dat";
    fs::create_directories(copy.parent_path());
    writeBytes(copy, kColours);
    // Points the command at a store inside the temporary root. The folders listed next are those
    // whose files may be redirected, and naming the scene's root makes the game folder one of
    // them. Both must be set before run() is called.
    places.virtualStore = utf8(store);
    places.virtualizedFolders = {utf8(scene.root.path())};

    const Ran repainted =
        run({"repaint", "GAME", "infernus", "0,1"}, scene, programFolder(), places);
    // Shows what the repaint left: 0,1 from the copy, where the data folder's own file would still
    // give 1,2. Reading and writing must therefore settle on the same file.
    const Ran shown = run({"show", "GAME", "infernus"}, scene, programFolder(), places);

    EXPECT_EQ(repainted.code, wizard::kCommandDone);
    EXPECT_NE(repainted.error.find("VirtualStore"), std::string::npos) << repainted.error;
    EXPECT_EQ(readBytes(copy), colourFileWith("infernus,0,1,"));
    EXPECT_EQ(readBytes(copy.parent_path() / "carcols_original.dat"), kColours);
    EXPECT_EQ(readBytes(scene.colourFile), kColours);
    EXPECT_EQ(shown.out, "0,1\n");
}

// A script names the folder from where it runs.
TEST_F(WizardTest, AScriptsRelativeFolderIsTakenFromWhereItRuns) {
    Scene scene;
    const fs::path before = fs::current_path();
    fs::current_path(scene.root.path());
    // Lower-case "game" is not filled in by run(), so the command gets a bare relative name and
    // has to resolve it against the scene's root.
    const Ran result = run({"repaint", "game", "infernus", "0,1"}, scene, programFolder(), places);
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before the scene goes: Windows refuses to remove a folder that is the current one of a
    // running process.
    fs::current_path(before);

    EXPECT_EQ(result.code, wizard::kCommandDone) << result.error;
    EXPECT_EQ(readBytes(scene.colourFile), colourFileWith("infernus,0,1,"));
}
