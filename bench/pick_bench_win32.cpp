// A vehicle picked in the Windows paint shop to its chips and picture on
// screen: the pick as the list reports it, the wizard's handler, and the
// picture painted, on a colour file of about 1 MB. Run under Wine by bench/run.
//
//   carpaint_pick_bench_win32.exe PROGRAM_FOLDER WORK_FOLDER [ROUNDS]

#include "paint_shop_window.h"
#include "pick_game.h"
#include "platform.h"
#include "text.h"
#include "win32_desktop.h"
#include "win32_window.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: %ls PROGRAM_FOLDER WORK_FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path programFolder = argv[1];
    const std::filesystem::path game = std::filesystem::path(argv[2]) / "game";
    const int rounds = argc > 3 ? _wtoi(argv[3]) : 3;
    const std::vector<std::string> names =
        bench::readVehicleNames(programFolder / "Carlist_VC.cfg");
    if (names.empty() || !bench::layOutPickGame(game, names, 1024 * 1024)) {
        std::fwprintf(stderr, L"could not lay out the game in %ls\n", game.c_str());
        return 1;
    }
    ui::win32::Win32Desktop desktop(GetModuleHandleW(nullptr));
    const std::string gameFolder = ui::win32::narrow(game.wstring());
    auto shop = std::make_unique<wizard::форма_покраски>(
        desktop, ui::win32::narrow(programFolder.wstring()));
    if (shop->Load({true, false}) != wizard::форма_покраски::LoadOutcome::Loaded) {
        return 1;
    }
    shop->setPaths(gameFolder + "\\data\\carcols.dat", gameFolder);
    const wizard::Window& window = *shop;
    desktop.openWindow(std::move(shop));
    desktop.pump();
    ui::win32::Win32Window* shown = desktop.find(window);
    const HWND list = shown != nullptr ? shown->control("Combo1") : nullptr;
    const HWND picture = shown != nullptr ? shown->control("картинка_транспорта") : nullptr;
    if (list == nullptr || picture == nullptr) {
        return 1;
    }
    const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    bench::PickTimes times;
    for (int round = 0; round <= rounds; ++round) {
        for (int row = 0; row < count; ++row) {
            const auto start = std::chrono::steady_clock::now();
            SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
            SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list));
            // The picture comes from the background: on screen once it is back.
            desktop.waitForBackgroundWork();
            desktop.pump();
            UpdateWindow(picture);
            if (round > 0) {  // the first round reads the archive's index
                times.add(std::chrono::steady_clock::now() - start);
            }
        }
    }
    std::printf("%s\n", times.summary().c_str());
    DestroyWindow(shown->hwnd());
    return 0;
}
