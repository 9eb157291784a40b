// A vehicle picked in the Qt paint shop to its chips and picture on screen:
// the pick as the list reports it, the wizard's handler, and the picture
// painted, on a colour file of about 1 MB.
//
//   carpaint_pick_bench_qt PROGRAM_FOLDER WORK_FOLDER [ROUNDS]

#include "paint_shop_window.h"
#include "pick_game.h"
#include "platform.h"
#include "qt_desktop.h"
#include "qt_window.h"

#include <QApplication>
#include <QComboBox>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER WORK_FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path programFolder = argv[1];
    const std::filesystem::path game = std::filesystem::path(argv[2]) / "game";
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::vector<std::string> names =
        bench::readVehicleNames(programFolder / "Carlist_VC.cfg");
    if (names.empty() || !bench::layOutPickGame(game, names, 1024 * 1024)) {
        std::fprintf(stderr, "could not lay out the game in %s\n", game.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    ui::QtDesktop desktop;
    const std::string gameFolder = platform::joinedFromSystem(game.string());
    auto shop = std::make_unique<wizard::форма_покраски>(
        desktop, platform::joinedFromSystem(programFolder.string()));
    if (shop->Load({true, false}) != wizard::форма_покраски::LoadOutcome::Loaded) {
        return 1;
    }
    shop->setPaths(gameFolder + "\\data\\carcols.dat", gameFolder);
    const wizard::Window& window = *shop;
    desktop.openWindow(std::move(shop));
    QApplication::processEvents();
    ui::QtWindow* widget = desktop.widgetOf(window);
    auto* list = widget != nullptr ? widget->findChild<QComboBox*>("Combo1") : nullptr;
    auto* picture =
        widget != nullptr ? widget->findChild<QWidget*>("картинка_транспорта") : nullptr;
    if (list == nullptr || picture == nullptr) {
        return 1;
    }
    bench::PickTimes times;
    for (int round = 0; round <= rounds; ++round) {
        for (int row = 0; row < list->count(); ++row) {
            const auto start = std::chrono::steady_clock::now();
            list->setCurrentIndex(row);
            Q_EMIT list->activated(row);
            // The picture comes from the background: on screen once it is back.
            ui::waitForBackgroundWork();
            QApplication::processEvents();
            picture->repaint();
            if (round > 0) {  // the first round reads the archive's index
                times.add(std::chrono::steady_clock::now() - start);
            }
        }
    }
    std::printf("%s\n", times.summary().c_str());
    widget->close();
    return 0;
}
