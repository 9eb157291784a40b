// A repaint asked for by a caller the wizard does not trust (the run with
// administrator rights, a command line): only the colour file the wizard
// itself finds for the folder, only a vehicle of the game's list and only a
// line of the composer's are repainted; anything else is refused with every
// file as it was (no lock, no original, no temporary file left).
#include "repaint_check.h"
#include "elevated_rewrite.h"
#include "game_vehicle_list.h"
#include "wizard_test.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

using namespace test;

namespace {

// A palette of 13 colours: the line's indices 0 and 12 are in it.
constexpr char kBefore[] =
    "col\r\n0,0,0\r\n1,1,1\r\n2,2,2\r\n3,3,3\r\n4,4,4\r\n5,5,5\r\n6,6,6\r\n"
    "7,7,7\r\n8,8,8\r\n9,9,9\r\n10,10,10\r\n11,11,11\r\n12,12,12\r\nend\r\n"
    "car\r\nINFERNUS, 1,2\r\nbellyup, 1,2\r\nend\r\n";
// The one difference from kBefore is the vehicle's line: "INFERNUS, 1,2" is found despite its
// capitals and replaced as a whole by the request's "infernus,0,12,". The bellyup line keeps its
// space after the comma, so a rewrite that reformatted neighbouring lines would fail the
// comparison.
constexpr char kAfter[] =
    "col\r\n0,0,0\r\n1,1,1\r\n2,2,2\r\n3,3,3\r\n4,4,4\r\n5,5,5\r\n6,6,6\r\n"
    "7,7,7\r\n8,8,8\r\n9,9,9\r\n10,10,10\r\n11,11,11\r\n12,12,12\r\nend\r\n"
    "car\r\ninfernus,0,12,\r\nbellyup, 1,2\r\nend\r\n";

// <root>/game, the game folder; <root>/other, another game's; foreign files
// beside them.
struct Scene {
    // Stays declared before game and other: members are initialised in order of declaration, and
    // both of those are built from root.path().
    TempFolder root;
    fs::path game = root.path() / "game";
    fs::path other = root.path() / "other";
    // The folder as the request carries it, in UTF-8 text; the tests' own file access goes through
    // the fs::path members instead.
    std::string folder() const { return utf8(game); }
    // Joined with backslashes on each platform, as the wizard's requests spell paths. Under Linux
    // this text is no usable native path, which is why ownPath() names the same file separately
    // for reading and writing.
    std::string ownFile() const { return folder() + "\\data\\carcols.dat"; }
    fs::path ownPath() const { return game / "data" / "carcols.dat"; }
};

// One request and its outcome. The function pointers take lambdas without captures, so a case can
// reach its folders through the Scene it is handed and nothing else.
struct CheckCase {
    // Becomes the last part of the test's name, so it has to be unique within its suite and made
    // of letters, digits or underscores, as GoogleTest demands.
    const char* name;
    // Lays what the case needs beside the two folders and says what the
    // caller asks for; the request starts as the paint shop would make it.
    void (*lay)(Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces& places);
    // Compared with the result read back from the exit code. For an expected Success, repainted
    // must be set too, since a null there makes the test demand an unchanged tree.
    core::RewriteResult expected;
    // Where the repaint lands when it is made.
    fs::path (*repainted)(const Scene& scene) = nullptr;
};

// For the cases whose repaint must end in the game folder's own data\carcols.dat, however the
// request spelled the way there.
fs::path own(const Scene& scene) {
    return scene.ownPath();
}

// Leaves the request as the test builds it, which is the plain request that succeeds; the other
// cases each start from that one and change what they are about.
void none(Scene&, wizard::RepaintRequest&, wizard::GamePlaces&) {}

}  // namespace

// TEST_P needs a fixture that is both a GoogleTest fixture, here by way of WizardTest, and a
// source of parameters. GoogleTest makes a new fixture object for each case, so what one case sets
// in places does not reach the next.
class CheckedRepaint : public WizardTest, public ::testing::WithParamInterface<CheckCase> {};

// Sends the request through the command line and back: rewriteArguments writes it out,
// runCommandLine reads, checks and carries it out, and rewriteResultOf turns the exit code into a
// result. Then the whole tree under the root is compared with its state before the run, so a stray
// lock, copy or temporary file shows up wherever it was left.
TEST_P(CheckedRepaint, RepaintsOnlyWhatTheWizardWouldAndElseTouchesNothing) {
    const CheckCase& c = GetParam();
    Scene scene;
    // Both folders get the same valid colour file, so a request for the other one can be refused
    // for its place but not for its contents, and a repaint landing there would change the
    // snapshot.
    for (const fs::path& folder : {scene.game, scene.other}) {
        fs::create_directories(folder / "data");
        writeBytes(folder / "data" / "carcols.dat", kBefore);
    }
    // A complete colour file under another name: were its location not checked, the repaint could
    // succeed on it.
    writeBytes(scene.root.path() / "foreign.txt", kBefore);
    // In order: the game's word, its folder, the colour file, the vehicle, the line to write and
    // the new colours, of which there are none here.
    wizard::RepaintRequest request{"vc",       scene.folder(),   scene.ownFile(),
                                   "infernus", "infernus,0,12,", {}};
    // Runs before the snapshot, so the files a case adds or removes belong to the state that must
    // be kept. It may also change places, which the run below is given.
    c.lay(scene, request, places);
    const auto before = snapshot(scene.root.path());

    // The result is optional because a command line that is not a rewrite gives no exit code at
    // all.
    const std::optional<int> code =
        wizard::runCommandLine(wizard::rewriteArguments(request), programFolder(), places);
    // Fatal on purpose: the next line dereferences the optional, which is undefined behaviour when
    // it is empty.
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(wizard::rewriteResultOf(*code), c.expected);
    // No landing place means no write was due. Equality of the snapshots covers contents as well
    // as names, so a file added, removed or altered anywhere under the root fails here.
    if (c.repainted == nullptr) {
        EXPECT_EQ(snapshot(scene.root.path()), before);
        return;
    }
    const fs::path repainted = c.repainted(scene);
    EXPECT_EQ(readBytes(repainted), kAfter);
    // The original is kept beside the file that was repainted. For the Mod Loader and VirtualStore
    // cases that is their own data folder and not the game's.
    EXPECT_EQ(readBytes(repainted.parent_path() / "carcols_original.dat"), kBefore);
    // Nothing else is written.
    auto after = snapshot(scene.root.path());
    // These three names may differ after a repaint. Erasing a key that is absent does nothing, so
    // the record may be there or not without failing this part.
    for (const char* name :
         {"carcols.dat", "carcols_original.dat", "carcols_original_record.ini"}) {
        // The snapshot's keys are paths relative to the root with forward slashes, hence
        // lexically_relative and generic_u8string. The latter gives char8_t text, which has no
        // conversion to std::string and is copied over byte by byte.
        const std::u8string each = (repainted.parent_path() / name)
                                       .lexically_relative(scene.root.path())
                                       .generic_u8string();
        after.erase(std::string(each.begin(), each.end()));
    }
    // Before the run the target was the one of the three names that stood in its folder, so taking
    // it out of the old snapshot is enough to make both sides comparable.
    auto untouched = before;
    const std::u8string target = repainted.lexically_relative(scene.root.path()).generic_u8string();
    untouched.erase(std::string(target.begin(), target.end()));
    EXPECT_EQ(after, untouched);
}

// A vector built by a function, rather than a fixed list of values, lets the cases with links be
// appended where they are compiled in.
std::vector<CheckCase> checkCases() {
    std::vector<CheckCase> cases{
        CheckCase{"TheFoldersOwnFile", none, core::RewriteResult::Success, own},
        CheckCase{"TheOtherGamesName",
                  [](Scene&, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // Both games' lists know infernus, so changing the word alone still
                      // succeeds. The bellyup case further down is the counterpart, with a name
                      // that one list lacks.
                      request.game = "gta3";
                  },
                  core::RewriteResult::Success, own},
        CheckCase{"TheOwnFileByWayOfDotDot",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // The text differs from ownFile() but leads to the same file: "data\.."
                      // falls away and data\carcols.dat remains. A plain comparison of strings
                      // would wrongly refuse it.
                      request.colourFile = scene.folder() + "\\data\\..\\data\\carcols.dat";
                  },
                  core::RewriteResult::Success, own},
        CheckCase{"ModLoadersOneWholeFile",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // This file is what sets the case apart from AModFileWithoutModLoader, where
                      // the same mod file is laid without it and the request is refused.
                      writeBytes(scene.game / "modloader.asi", "MZ");
                      fs::create_directories(scene.game / "modloader" / "cars" / "data");
                      writeBytes(scene.game / "modloader" / "cars" / "data" / "carcols.dat",
                                 kBefore);
                      // The game folder's own data\carcols.dat still exists here, yet the mod's
                      // file is the one accepted and repainted; the own one must stay as it was.
                      request.colourFile = scene.folder() + "\\modloader\\cars\\data\\carcols.dat";
                  },
                  core::RewriteResult::Success,
                  [](const Scene& scene) {
                      return scene.game / "modloader" / "cars" / "data" / "carcols.dat";
                  }},
        CheckCase{"TheVirtualStoreCopy",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces& places) {
                      // The copy mirrors the game's full path below the store. A game at
                      // /tmp/x/game, for example, has its copy at
                      // <root>/VirtualStore/tmp/x/game/data/carcols.dat.
                      const fs::path store = scene.root.path() / "VirtualStore";
                      const std::string canonical =
                          platform::canonicalFolder(scene.folder()).value_or("");
                      // relative_path() takes off the leading root. Without it the right-hand side
                      // would be absolute, and operator/ would drop the store and give back the
                      // game folder itself.
                      const fs::path copy = store / fs::path(canonical).relative_path();
                      fs::create_directories(copy / "data");
                      writeBytes(copy / "data" / "carcols.dat", kBefore);
                      places.virtualStore = utf8(store);
                      // The scene's root counts as a redirected folder, and the game lies below
                      // it. Without such an entry a copy in the store has no standing, as the
                      // refused VirtualStore case shows.
                      places.virtualizedFolders = {utf8(scene.root.path())};
                      request.colourFile = utf8(copy) + "\\data\\carcols.dat";
                  },
                  core::RewriteResult::Success,
                  [](const Scene& scene) {
                      // Worked out a second time because a lambda that becomes a plain function
                      // pointer cannot capture the path from the one above.
                      const std::string canonical =
                          platform::canonicalFolder(scene.folder()).value_or("");
                      return scene.root.path() / "VirtualStore" /
                             fs::path(canonical).relative_path() / "data" / "carcols.dat";
                  }},
        // Files the wizard would never repaint for that folder.
        CheckCase{"AForeignFile",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      request.colourFile = utf8(scene.root.path() / "foreign.txt");
                  },
                  core::RewriteResult::Refused},
        CheckCase{"AnotherFoldersColourFile",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // A real colour file of a real folder, but the request's gameFolder still
                      // names the first one; the two have to belong together.
                      request.colourFile = utf8(scene.other) + "\\data\\carcols.dat";
                  },
                  core::RewriteResult::Refused},
        CheckCase{"OutOfTheFolderByWayOfDotDot",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // Begins with the game folder's own text, so a check of the prefix would let
                      // it through. Resolved, data\.. is the game folder, the next .. is the root,
                      // and the rest names the other game's file.
                      request.colourFile =
                          scene.folder() + "\\data\\..\\..\\other\\data\\carcols.dat";
                  },
                  core::RewriteResult::Refused},
        CheckCase{"AModFileWithoutModLoader",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // Laid exactly as in the accepted Mod Loader case except for modloader.asi.
                      fs::create_directories(scene.game / "modloader" / "cars" / "data");
                      writeBytes(scene.game / "modloader" / "cars" / "data" / "carcols.dat",
                                 kBefore);
                      request.colourFile = scene.folder() + "\\modloader\\cars\\data\\carcols.dat";
                  },
                  core::RewriteResult::Refused},
        CheckCase{"AVirtualStoreCopyWhereWindowsRedirectsNothing",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces& places) {
                      // Here virtualizedFolders is left as the fixture has it, and the copy sits
                      // directly at VirtualStore/game instead of below the game's full path.
                      const fs::path copy = scene.root.path() / "VirtualStore" / "game";
                      fs::create_directories(copy / "data");
                      writeBytes(copy / "data" / "carcols.dat", kBefore);
                      places.virtualStore = utf8(scene.root.path() / "VirtualStore");
                      request.colourFile = utf8(copy) + "\\data\\carcols.dat";
                  },
                  core::RewriteResult::Refused},
        CheckCase{"NoColourFile",
                  [](Scene& scene, wizard::RepaintRequest&, wizard::GamePlaces&) {
                      // A file that is not there is reported as OtherFailure and not as Refused.
                      // Since the removal comes before the snapshot, the run must not create the
                      // file either.
                      fs::remove(scene.ownPath());
                  },
                  core::RewriteResult::OtherFailure},
        // Vehicles and lines the paint shop never sends.
        CheckCase{"AVehicleOfNoList",
                  [](Scene&, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // Vehicle and line agree with each other, and the colour file even spells
                      // the name this way. The refusal shows that names are held against the list
                      // with their case, though the file's own lines are found without regard to
                      // it.
                      request.vehicle = "INFERNUS";
                      request.paintJobLine = "INFERNUS,0,12,";
                  },
                  core::RewriteResult::Refused},
        CheckCase{"AVehicleOfTheOtherGamesList",
                  [](Scene&, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // bellyup has a line of its own in the colour file, so being in the file is
                      // not enough: the name must be in the list of the game the request names.
                      request.vehicle = "bellyup";
                      request.paintJobLine = "bellyup,0,12,";
                  },
                  core::RewriteResult::Refused},
        CheckCase{"AnotherVehiclesLine",
                  [](Scene&, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // The line is well formed and the vehicle is still infernus. Accepting it
                      // would put a second bellyup line where the infernus line was.
                      request.paintJobLine = "bellyup,0,12,";
                  },
                  core::RewriteResult::Refused},
        CheckCase{"ALineThatStartsAnother",
                  [](Scene&, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // The first part is the very line that succeeds elsewhere. The line break
                      // after it would smuggle a further line into the file, so the text has to be
                      // checked to its end and not just from its start.
                      request.paintJobLine = "infernus,0,12,\r\nbellyup,3,3,";
                  },
                  core::RewriteResult::Refused},
        CheckCase{"ALineOfNoColours",
                  [](Scene&, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // Indices 1 and 2 are in the palette and the vehicle matches. What differs
                      // from the accepted "infernus,0,12," is the form: a space after the first
                      // comma and no comma at the end.
                      request.paintJobLine = "infernus, 1,2";
                  },
                  core::RewriteResult::Refused},
        CheckCase{"AnUnknownGame",
                  [](Scene&, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // The word for San Andreas is "gtasa", as the GameWords test pins down; a
                      // near miss is not taken for it.
                      request.game = "sa";
                  },
                  core::RewriteResult::Refused},
        // Folders that are no place of a game.
        CheckCase{"ARelativeFolder",
                  [](Scene&, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // Folder and file agree with each other, so the relative folder itself is
                      // the cause. It gives PathFailure, which the caller can tell from a refusal.
                      request.gameFolder = "game";
                      request.colourFile = "game\\data\\carcols.dat";
                  },
                  core::RewriteResult::PathFailure},
        CheckCase{"NoSuchFolder",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // The colour file is moved along with the folder, so that the request fails
                      // for the folder that does not exist and not for a mismatch between the two.
                      request.gameFolder = utf8(scene.root.path() / "nowhere");
                      request.colourFile = request.gameFolder + "\\data\\carcols.dat";
                  },
                  core::RewriteResult::PathFailure}};
#ifndef _WIN32
    // Creating symbolic links on Windows ordinarily takes a privilege that a test run cannot count
    // on, so these cases are compiled for other systems.
    cases.insert(
        cases.end(),
        {// A link at the colour file's name would have the rewrite write
         // wherever it points; one elsewhere to the folder's own file only
         // names that file.
         CheckCase{"AColourFileThatIsALinkToAForeignFile",
                   [](Scene& scene, wizard::RepaintRequest&, wizard::GamePlaces&) {
                       // The name must be free first: create_symlink fails when something already
                       // stands there. Afterwards the request's path is the usual one, and just
                       // what lies behind it is foreign.
                       fs::remove(scene.ownPath());
                       fs::create_symlink(scene.root.path() / "foreign.txt", scene.ownPath());
                   },
                   core::RewriteResult::Refused},
         CheckCase{"ALinkElsewhereToTheOwnFile",
                   [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                       // The mirror image of the case above: the path looks foreign but ends at
                       // the folder's own file. The repaint and the kept original must land in the
                       // game's data folder and not beside the link.
                       fs::create_symlink(scene.ownPath(), scene.root.path() / "link.dat");
                       request.colourFile = utf8(scene.root.path() / "link.dat");
                   },
                   core::RewriteResult::Success, own},
         CheckCase{"AGameFolderReachedThroughALink",
                   [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                       // Folder and colour file both go by the link, while own names the file by
                       // its direct path; the result has to be found there.
                       fs::create_directory_symlink(scene.game, scene.root.path() / "linked");
                       request.gameFolder = utf8(scene.root.path() / "linked");
                       request.colourFile = request.gameFolder + "\\data\\carcols.dat";
                   },
                   core::RewriteResult::Success, own}});
#endif
    return cases;
}

// The third argument names each test by its case, such as
// Requests/CheckedRepaint.<test>/AForeignFile, in place of a running number.
INSTANTIATE_TEST_SUITE_P(Requests, CheckedRepaint, ::testing::ValuesIn(checkCases()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// San Andreas' vehicles come from its own definitions in the game folder.
void laySanAndreasDefinitions(Scene& scene, const char* vehicles) {
    writeBytes(scene.game / "data" / "default.dat", "IDE DATA\\VEHICLES.IDE\r\n");
    writeBytes(scene.game / "data" / "vehicles.ide",
               std::string("cars\r\n") + vehicles + "end\r\n");
}

}  // namespace

// Runs the same test body over further cases. The prefix differs from Requests above, since
// GoogleTest needs it to tell two instantiations of one suite apart.
INSTANTIATE_TEST_SUITE_P(
    SanAndreas, CheckedRepaint,
    ::testing::Values(
        CheckCase{"AVehicleOfItsDefinitions",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      request.game = "gtasa";
                      laySanAndreasDefinitions(scene, "411, infernus\r\n");
                  },
                  core::RewriteResult::Success, own},
        CheckCase{"AVehicleItsDefinitionsLack",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      request.game = "gtasa";
                      // The colour file still has its infernus line; the definitions now list
                      // cheetah alone, and they decide.
                      laySanAndreasDefinitions(scene, "415, cheetah\r\n");
                  },
                  core::RewriteResult::Refused},
        CheckCase{"AWordOfNoGame",
                  [](Scene& scene, wizard::RepaintRequest& request, wizard::GamePlaces&) {
                      // The definitions do hold infernus, so nothing but the game's word can cause
                      // the refusal.
                      request.game = "gta4";
                      laySanAndreasDefinitions(scene, "411, infernus\r\n");
                  },
                  core::RewriteResult::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// San Andreas' palette `colours` long, bullet in car4 and infernus in car.
std::string sanAndreasColours(int colours, const std::string& bullet = "bullet, 0,1,2,3",
                              const std::string& infernus = "infernus, 1,2") {
    std::string bytes = "col\r\n";
    // Entry n is "n,0,0", so with 4 colours the valid indices run from 0 to 3 and each line of the
    // palette is different.
    for (int index = 0; index < colours; ++index) {
        bytes += std::to_string(index) + ",0,0\r\n";
    }
    return bytes + "end\r\ncar\r\n" + infernus + "\r\nend\r\ncar4\r\n" + bullet + "\r\nend\r\n";
}

// A vehicle, the line asked for it and the outcome; the folder, the definitions and the colour
// file are the same for each case.
struct SanAndreasCase {
    const char* name;
    std::string vehicle;
    std::string line;
    core::RewriteResult expected;
    std::string after = {};  // on Success: the file; else every file stays as it was
};

}  // namespace

class SanAndreasCheckedRepaint : public WizardTest,
                                 public ::testing::WithParamInterface<SanAndreasCase> {};

// The elevated run takes San Andreas' four colours a variant for a vehicle of
// car4 and pairs for one of car, as their sections need them.
TEST_P(SanAndreasCheckedRepaint, TakesTheColoursItsSectionHolds) {
    const SanAndreasCase& c = GetParam();
    Scene scene;
    // Both vehicles are in the definitions, so no case is refused for its name and the form of the
    // line decides.
    laySanAndreasDefinitions(scene, "411, infernus\r\n541, bullet\r\n");
    // Four colours are just enough for the lines below, whose highest index is 3.
    writeBytes(scene.ownPath(), sanAndreasColours(4));
    const auto before = snapshot(scene.root.path());
    const std::optional<int> code = wizard::runCommandLine(
        wizard::rewriteArguments({"gtasa", scene.folder(), scene.ownFile(), c.vehicle, c.line, {}}),
        programFolder(), places);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(wizard::rewriteResultOf(*code), c.expected);
    if (c.expected != core::RewriteResult::Success) {
        EXPECT_EQ(snapshot(scene.root.path()), before);
        return;
    }
    // The whole file is compared, which also shows that the other section's vehicle kept its line
    // and its spacing.
    EXPECT_EQ(readBytes(scene.ownPath()), c.after);
}

// The refused line has six numbers, 3,2,1,0 and then 1,2: one full variant of four and half of
// another. All six are in the palette, and as pairs they would divide evenly, so the refusal comes
// from the section the vehicle stands in.
INSTANTIATE_TEST_SUITE_P(
    Requests, SanAndreasCheckedRepaint,
    ::testing::Values(SanAndreasCase{"FourColoursForCar4", "bullet", "bullet,3,2,1,0,",
                                     core::RewriteResult::Success,
                                     sanAndreasColours(4, "bullet,3,2,1,0,")},
                      SanAndreasCase{"PairsForCar", "infernus", "infernus,3,2,",
                                     core::RewriteResult::Success,
                                     sanAndreasColours(4, "bullet, 0,1,2,3", "infernus,3,2,")},
                      SanAndreasCase{"AVariantCutShortInCar4", "bullet", "bullet,3,2,1,0,1,2,",
                                     core::RewriteResult::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

// The word written by one side of the command line has to be read back as the same game by the
// other. The words that must not match include "GTASA", so the comparison minds case.
TEST(GameWords, NameEachGameOnTheCommandLine) {
    for (const files::Game game :
         {files::Game::ViceCity, files::Game::Gta3, files::Game::SanAndreas}) {
        EXPECT_EQ(wizard::gameOfWord(wizard::gameWord(game)), game);
    }
    EXPECT_EQ(wizard::gameWord(files::Game::SanAndreas), "gtasa");
    for (const char* other : {"sa", "GTASA", "gta4", ""}) {
        EXPECT_EQ(wizard::gameOfWord(other), std::nullopt) << other;
    }
}

// San Andreas' list beside the program stands in only while the game's own
// definitions cannot be read; the first two games read theirs as always.
TEST(GameVehicleList, ComesFromTheDefinitionsOrElseTheList) {
    Scene scene;
    // A program folder inside the scene instead of the fixture's own, so the test decides which
    // lists exist and can delete one.
    const fs::path program = scene.root.path() / "program";
    fs::create_directories(scene.game / "data");
    fs::create_directories(program);
    writeBytes(program / "Carlist_SA.cfg", "landstal\r\nbravura\r\n");
    writeBytes(program / "Carlist_VC.cfg", "admiral\r\n");
    // Reads the list and returns result, source and names together. The names arrive through the
    // callback while readGameVehicleList runs, so the call is a statement of its own and the tuple
    // is built after it.
    const auto read = [&](files::Game game) {
        std::vector<std::string> names;
        const wizard::GameVehicleList list =
            wizard::readGameVehicleList(game, scene.folder(), utf8(program),
                                        [&](const std::string& name) { names.push_back(name); });
        return std::tuple{list.result, list.source, names};
    };
    using files::VehicleListResult;
    using wizard::VehicleListSource;
    // The data folder is still empty here, so the list beside the program is used, in the order
    // the file has.
    EXPECT_EQ(read(files::Game::SanAndreas),
              std::tuple(VehicleListResult::AllRead, VehicleListSource::ProgramList,
                         std::vector<std::string>{"landstal", "bravura"}));
    // From here on the definitions win over the list, whose landstal and bravura no longer appear.
    // The definitions put modcar first, but infernus is expected first: the names come back sorted
    // and not in the file's order.
    laySanAndreasDefinitions(scene, "15000, modcar\r\n411, infernus\r\n");
    EXPECT_EQ(read(files::Game::SanAndreas),
              std::tuple(VehicleListResult::AllRead, VehicleListSource::GameDefinitions,
                         std::vector<std::string>{"infernus", "modcar"}));
    // The San Andreas definitions now lie in this very game folder and must not affect Vice City,
    // which reads its own list.
    EXPECT_EQ(read(files::Game::ViceCity),
              std::tuple(VehicleListResult::AllRead, VehicleListSource::ProgramList,
                         std::vector<std::string>{"admiral"}));
    // The program folder was given no list for this game, and the definitions lying there do not
    // stand in for one.
    EXPECT_EQ(std::get<0>(read(files::Game::Gta3)), VehicleListResult::Missing);
    // default.dat stays and still names the deleted file. With the list gone as well there is no
    // source left, which is Missing and not an empty success.
    fs::remove(scene.game / "data" / "vehicles.ide");
    fs::remove(program / "Carlist_SA.cfg");
    EXPECT_EQ(std::get<0>(read(files::Game::SanAndreas)), VehicleListResult::Missing);
}

// The command line the wizard hands the elevated run: any other is none of its.
TEST_F(WizardTest, TheElevatedRunTakesOnlyItsOwnCommandLine) {
    // An empty optional says that the command line is not for the rewrite, as opposed to a rewrite
    // that was refused.
    EXPECT_EQ(wizard::runCommandLine({}, programFolder(), places), std::nullopt);
    EXPECT_EQ(wizard::runCommandLine({"--self-check"}, programFolder(), places), std::nullopt);
    // The first word makes it a rewrite, so it gets an exit code even though its arguments are too
    // few; a complete one has six.
    const std::optional<int> incomplete =
        wizard::runCommandLine({"--rewrite", "a", "b"}, programFolder(), places);
    ASSERT_TRUE(incomplete.has_value());
    EXPECT_EQ(wizard::rewriteResultOf(*incomplete), core::RewriteResult::Refused);
    // A crashed run's code is no result of the rewrite.
    EXPECT_EQ(wizard::rewriteResultOf(-1073741819), core::RewriteResult::OtherFailure);
    // A number outside the known results must become a failure too, so that an odd exit code is
    // not taken for success.
    EXPECT_EQ(wizard::rewriteResultOf(99), core::RewriteResult::OtherFailure);
    // Without the game's list nothing can be checked, so nothing is written.
    Scene scene;
    fs::create_directories(scene.game / "data");
    writeBytes(scene.ownPath(), kBefore);
    // The same request succeeds with the fixture's program folder. Here that folder does not
    // exist, so the vehicle cannot be looked up and the run must refuse instead of skipping the
    // check.
    const std::optional<int> noList = wizard::runCommandLine(
        wizard::rewriteArguments(
            {"vc", scene.folder(), scene.ownFile(), "infernus", "infernus,0,12,", {}}),
        utf8(scene.root.path() / "nowhere"), places);
    ASSERT_TRUE(noList.has_value());
    EXPECT_EQ(wizard::rewriteResultOf(*noList), core::RewriteResult::Refused);
    EXPECT_EQ(readBytes(scene.ownPath()), kBefore);
}

// New colours go to the elevated run after the line, as the number the first
// one takes and each colour, and come back as they went.
TEST_F(WizardTest, TheElevatedRunAddsTheNewColoursItIsHanded) {
    Scene scene;
    fs::create_directories(scene.game / "data");
    writeBytes(scene.ownPath(), kBefore);
    // The palette holds indices 0 to 12, so the two new colours take 13 and 14, and the line
    // already names them. Line and colours are valid together but not apart.
    wizard::RepaintRequest request{"vc",       scene.folder(),    scene.ownFile(),
                                   "infernus", "infernus,13,14,", {13, {{16, 32, 48}, {1, 2, 3}}}};
    const std::vector<std::string> arguments = wizard::rewriteArguments(request);
    // Six arguments for the request itself, one for the first index and one for each of the two
    // colours. It is fatal because begin() + 6 below relies on the size.
    ASSERT_EQ(arguments.size(), 9u);
    // The index goes in decimal and each colour as # with two hexadecimal digits a channel: 16,
    // 32, 48 is 10, 20, 30, and 1, 2, 3 is 01, 02, 03.
    EXPECT_EQ(std::vector<std::string>(arguments.begin() + 6, arguments.end()),
              (std::vector<std::string>{"13", "#102030", "#010203"}));
    const std::optional<int> code = wizard::runCommandLine(arguments, programFolder(), places);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(wizard::rewriteResultOf(*code), core::RewriteResult::Success);
    std::string expected = kAfter;
    // The first "end" closes the palette, and replacing zero characters there inserts the new
    // colours after 12,12,12.
    expected.replace(expected.find("end\r\n"), 0, "16,32,48\r\n1,2,3\r\n");
    // 14 is the length of "infernus,0,12,", so exactly the old line goes and its line break stays.
    expected.replace(expected.find("infernus,0,12,"), 14, "infernus,13,14,");
    EXPECT_EQ(readBytes(scene.ownPath()), expected);
}

// Anything after the line that is not exactly a first number and colours in
// rewriteArguments' form, or more colours than the table holds, is refused
// with every file as it was.
TEST_F(WizardTest, TheElevatedRunRefusesNewColoursNotInItsOwnForm) {
    // The tail "13", "#102030" would fit the palette of 13, and most entries spoil one thing about
    // it. The last one starts at 250 with seven colours and would reach index 256, one past the
    // end of a table of 256.
    const std::vector<std::pair<const char*, std::vector<std::string>>> tails{
        {"ANumberWithoutColours", {"13"}},
        {"FiveDigits", {"13", "#12345"}},
        {"SevenDigits", {"13", "#1234567"}},
        {"NoHexDigits", {"13", "#GGGGGG"}},
        {"NoHash", {"13", "102030"}},
        {"ALeadingZero", {"013", "#102030"}},
        {"ASign", {"-1", "#102030"}},
        {"BeyondTheTable", {"256", "#102030"}},
        {"NoNumber", {"x", "#102030"}},
        {"MoreThanTheTableHolds",
         {"250", "#000001", "#000002", "#000003", "#000004", "#000005", "#000006", "#000007"}},
    };
    for (const auto& [name, tail] : tails) {
        SCOPED_TRACE(name);
        // A new scene for each tail, so nothing left by one could hide or cause a failure in the
        // next.
        Scene scene;
        fs::create_directories(scene.game / "data");
        writeBytes(scene.ownPath(), kBefore);
        const auto before = snapshot(scene.root.path());
        // Index 13 is one past the palette and becomes valid when a single colour is added at 13,
        // so the line suits a well-formed tail. The arguments are made without colours first and
        // the bad tail is appended as raw text, which a RepaintRequest could not express.
        std::vector<std::string> arguments = wizard::rewriteArguments(
            {"vc", scene.folder(), scene.ownFile(), "infernus", "infernus,0,13,", {}});
        arguments.insert(arguments.end(), tail.begin(), tail.end());
        const std::optional<int> code = wizard::runCommandLine(arguments, programFolder(), places);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(wizard::rewriteResultOf(*code), core::RewriteResult::Refused);
        EXPECT_EQ(snapshot(scene.root.path()), before);
    }
    // The same limits hold for a request made in this process.
    Scene scene;
    fs::create_directories(scene.game / "data");
    writeBytes(scene.ownPath(), kBefore);
    const auto before = snapshot(scene.root.path());
    // repaintChecked returns the result itself, without arguments or an exit code in between. The
    // line would be accepted on its own; the new colour at 256, just past the last index 255, is
    // what refuses the whole request.
    EXPECT_EQ(wizard::repaintChecked({"vc",
                                      scene.folder(),
                                      scene.ownFile(),
                                      "infernus",
                                      "infernus,0,12,",
                                      {256, {{1, 2, 3}}}},
                                     programFolder(), places),
              core::RewriteResult::Refused);
    // A line's index beyond the palette, with no colours added.
    EXPECT_EQ(wizard::repaintChecked(
                  {"vc", scene.folder(), scene.ownFile(), "infernus", "infernus,0,13,", {}},
                  programFolder(), places),
              core::RewriteResult::Refused);
    // One snapshot serves both refusals above, since neither may have changed anything.
    EXPECT_EQ(snapshot(scene.root.path()), before);
}

// San Andreas' table holds 128 colours: no line or new colour of its goes
// beyond, though its file's palette be longer, while Vice City takes 256.
TEST_F(WizardTest, SanAndreasTakesNoIndexBeyondItsTableOf128) {
    // Builds a file with the given number of colours and one infernus line, entry n being "n,0,0".
    const auto palette = [](int count) {
        std::string file = "col\r\n";
        for (int i = 0; i < count; ++i) {
            file += std::to_string(i) + ",0,0\r\n";
        }
        return file + "end\r\ncar\r\ninfernus, 1,2\r\nend\r\n";
    };
    // The limit under test depends on the game, the length of the palette, the line's indices and
    // the first new index, so a case varies those four.
    struct Case {
        const char* name;
        const char* game;
        int colours;  // in the file's palette
        const char* line;
        // The first index the new colours take, then the colours; empty braces add none.
        core::NewColours added;
        core::RewriteResult expected;
    };
    // With 200 colours in the file, 127 and 128 are both in the palette, so just the game's table
    // can separate them: 127 is the last of 128 entries. A colour added to 127 takes index 127 and
    // still fits; one added to 128 takes index 128 and does not, although that line uses nothing
    // above 1.
    const Case cases[] = {
        {"TheLastOfItsTable", "gtasa", 200, "infernus,0,127,", {}, core::RewriteResult::Success},
        {"BeyondItsTable", "gtasa", 200, "infernus,0,128,", {}, core::RewriteResult::Refused},
        {"BeyondItForViceCity", "vc", 200, "infernus,0,128,", {}, core::RewriteResult::Success},
        {"ANewColourLastInItsTable",
         "gtasa",
         127,
         "infernus,0,127,",
         {127, {{1, 2, 3}}},
         core::RewriteResult::Success},
        {"ANewColourBeyondItsTable",
         "gtasa",
         128,
         "infernus,0,1,",
         {128, {{1, 2, 3}}},
         core::RewriteResult::Refused},
        {"ANewColourBeyondItForViceCity",
         "vc",
         128,
         "infernus,0,1,",
         {128, {{1, 2, 3}}},
         core::RewriteResult::Success},
    };
    // The game folder has no definitions: its list beside the program stands in.
    writeBytes(programFile("Carlist_SA.cfg"), "landstal\r\ninfernus\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        fs::create_directories(scene.game / "data");
        writeBytes(scene.ownPath(), palette(c.colours));
        const auto before = snapshot(scene.root.path());
        // The game's word, the line and the colours come from the case, while the vehicle is known
        // to both games' lists, so its name is no reason for a refusal.
        EXPECT_EQ(wizard::repaintChecked(
                      {c.game, scene.folder(), scene.ownFile(), "infernus", c.line, c.added},
                      programFolder(), places),
                  c.expected);
        if (c.expected != core::RewriteResult::Success) {
            EXPECT_EQ(snapshot(scene.root.path()), before);
        }
    }
}
