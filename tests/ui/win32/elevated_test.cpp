// The rewrite that carpaint.exe runs with administrator rights, run as the
// wizard runs it: the program itself, as a process of its own, through the
// shell's "runas" (which Wine runs without a prompt).
#include "elevated_rewrite.h"
#include "host_links.h"
#include "text.h"
#include "win32_ui_test.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace test;

namespace {

// A palette of 13 colours: the line's indices 0 and 12 are in it.
constexpr char kBefore[] =
    "col\r\n0,0,0\r\n1,1,1\r\n2,2,2\r\n3,3,3\r\n4,4,4\r\n5,5,5\r\n6,6,6\r\n"
    "7,7,7\r\n8,8,8\r\n9,9,9\r\n10,10,10\r\n11,11,11\r\n12,12,12\r\nend\r\n"
    "car\r\nINFERNUS, 1,2\r\nend\r\n";
constexpr char kAfter[] =
    "col\r\n0,0,0\r\n1,1,1\r\n2,2,2\r\n3,3,3\r\n4,4,4\r\n5,5,5\r\n6,6,6\r\n"
    "7,7,7\r\n8,8,8\r\n9,9,9\r\n10,10,10\r\n11,11,11\r\n12,12,12\r\nend\r\n"
    "car\r\ninfernus,0,12,\r\nend\r\n";

// The program's exit code when run as `carpaint.exe <arguments>`; -1 when it
// could not be run.
int runProgram(const std::vector<std::string>& arguments) {
    std::wstring line = L"\"" + test::native(CARPAINT_EXE).wstring() + L"\"";
    for (const std::string& argument : arguments) {
        // None of the test's arguments ends in a backslash or holds a quote.
        line += L" \"" + ui::win32::widen(argument) + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return -1;
    }
    CloseHandle(process.hThread);
    DWORD code = 0;
    const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process.hProcess, &code);
    if (!ended) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hProcess);
    return ended ? static_cast<int>(code) : -1;
}

class ElevatedRewrite : public Win32UiTest {};

}  // namespace

// The request as the paint shop makes it for the game folder's own file.
wizard::RepaintRequest requestFor(const GameFolder& game, const std::string& vehicle = "infernus",
                                  const std::string& line = "infernus,0,12,") {
    return {"vc", game.gameFolder(), game.colourFileJoined(), vehicle, line, {}};
}

TEST_F(ElevatedRewrite, RewritesKeepsTheOriginalAndExitsWithItsResult) {
    GameFolder game;
    writeBytes(game.colourFile(), kBefore);
    EXPECT_EQ(runProgram(wizard::rewriteArguments(requestFor(game))), 0);
    EXPECT_EQ(readBytes(game.colourFile()), kAfter);
    EXPECT_EQ(readBytes(game.dataFolder() / "carcols_original.dat"), kBefore);
    EXPECT_FALSE(test::exists(game.tempFile()));

    // Each result comes back as its own exit code.
    const int noLine =
        runProgram(wizard::rewriteArguments(requestFor(game, "cheetah", "cheetah,0,12,")));
    EXPECT_EQ(wizard::rewriteResultOf(noLine), core::RewriteResult::NoVehicleLine);
    const std::string nowhere = game.gameFolder() + "\\nowhere";
    EXPECT_EQ(
        wizard::rewriteResultOf(runProgram(wizard::rewriteArguments(
            {"vc", nowhere, nowhere + "\\data\\carcols.dat", "infernus", "infernus,0,12,", {}}))),
        core::RewriteResult::PathFailure);
    EXPECT_EQ(readBytes(game.colourFile()), kAfter);
}

namespace {

// <root>/game and <root>/other, each with its colour file, and a foreign file.
struct Scene {
    TempFolder root;
    fs::path game = root.path() / "game";
    fs::path other = root.path() / "other";
    std::string folder() const { return utf8(game); }
};

struct RefusalCase {
    const char* name;
    void (*lay)(const Scene& scene, wizard::RepaintRequest& request);
    core::RewriteResult expected = core::RewriteResult::Refused;
};

}  // namespace

class ElevatedRefusal : public ElevatedRewrite,
                        public ::testing::WithParamInterface<RefusalCase> {};

// carpaint.exe --rewrite run as a process of its own with what no paint shop
// hands it: refused, every file as it was (no lock, no original, no
// temporary file), what it was pointed at included.
TEST_P(ElevatedRefusal, TouchesNothing) {
    Scene scene;
    for (const fs::path& folder : {scene.game, scene.other}) {
        fs::create_directories(folder / "data");
        writeBytes(folder / "data" / "carcols.dat", kBefore);
    }
    writeBytes(scene.root.path() / "foreign.txt", kBefore);
    wizard::RepaintRequest request{
        "vc",       scene.folder(),   scene.folder() + "\\data\\carcols.dat",
        "infernus", "infernus,0,12,", {}};
    GetParam().lay(scene, request);
    const auto before = snapshot(scene.root.path());
    EXPECT_EQ(wizard::rewriteResultOf(runProgram(wizard::rewriteArguments(request))),
              GetParam().expected);
    EXPECT_EQ(snapshot(scene.root.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ElevatedRefusal,
    ::testing::Values(
        RefusalCase{"AForeignFile",
                    [](const Scene& scene, wizard::RepaintRequest& request) {
                        request.colourFile = utf8(scene.root.path() / "foreign.txt");
                    }},
        RefusalCase{"AnotherFoldersColourFile",
                    [](const Scene& scene, wizard::RepaintRequest& request) {
                        request.colourFile = utf8(scene.other) + "\\data\\carcols.dat";
                    }},
        RefusalCase{"OutOfTheFolderByWayOfDotDot",
                    [](const Scene& scene, wizard::RepaintRequest& request) {
                        request.colourFile =
                            scene.folder() + "\\data\\..\\..\\other\\data\\carcols.dat";
                    }},
        RefusalCase{"AnUnknownVehicle",
                    [](const Scene&, wizard::RepaintRequest& request) {
                        request.vehicle = "INFERNUS";
                        request.paintJobLine = "INFERNUS,0,12,";
                    }},
        RefusalCase{"AnotherVehiclesLine",
                    [](const Scene&, wizard::RepaintRequest& request) {
                        request.paintJobLine = "bellyup,0,12,";
                    }},
        RefusalCase{"ALineThatStartsAnother",
                    [](const Scene&, wizard::RepaintRequest& request) {
                        request.paintJobLine = "infernus,0,12,\r\nbellyup,3,3,";
                    }},
        RefusalCase{"ALineOfNoColours",
                    [](const Scene&, wizard::RepaintRequest& request) {
                        request.paintJobLine = "infernus, 1,2";
                    }},
        RefusalCase{"AnUnknownGame",
                    [](const Scene&, wizard::RepaintRequest& request) { request.game = "sa"; }},
        RefusalCase{"ARelativeFolder",
                    [](const Scene&, wizard::RepaintRequest& request) {
                        request.gameFolder = "game";
                        request.colourFile = "game\\data\\carcols.dat";
                    },
                    core::RewriteResult::PathFailure},
        // A host link at the colour file's name, as Wine shows it: the rewrite
        // would write wherever it points.
        RefusalCase{"AColourFileThatIsAHostLinkToAForeignFile",
                    [](const Scene& scene, wizard::RepaintRequest&) {
                        const fs::path own = scene.game / "data" / "carcols.dat";
                        fs::remove(own);
                        if (!test::hostLink(scene.root.path() / "foreign.txt", own)) {
                            GTEST_SKIP() << "not under Wine: Windows itself has no host links";
                        }
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElevatedRewrite, TheDesktopRunsTheProgramElevatedAndWaitsForIt) {
    GameFolder game;
    writeBytes(game.colourFile(), kBefore);
    ui::win32::Win32Window* welcome = startProgram();
    ASSERT_NE(welcome, nullptr);
    desktop.setElevatedProgram(test::native(CARPAINT_EXE).wstring());
    // The paths hold blanks and end in a backslash where the quoting is hardest.
    const wizard::ElevatedRun run =
        desktop.runElevated(welcome->window(), wizard::rewriteArguments({"vc",
                                                                         game.gameFolder() + "\\",
                                                                         game.colourFileJoined(),
                                                                         "infernus",
                                                                         "infernus,0,12,",
                                                                         {}}));
    ASSERT_EQ(run.outcome, wizard::ElevatedRun::Outcome::Finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readBytes(game.colourFile()), kAfter);
    EXPECT_EQ(readBytes(game.dataFolder() / "carcols_original.dat"), kBefore);
}
