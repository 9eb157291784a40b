#include "command_line.h"
#include "platform.h"
#include "program_folder.h"
#include "program_places.h"
#include "qt_desktop.h"
#include "vehicle_list.h"
#include "welcome_window.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kVersionLine[] = "carpaint " CARPAINT_VERSION "\n";

std::string shown(const std::string& joinedPath) {
    return platform::nativePath(joinedPath).string();
}

// carpaint --self-check: what an install test asks of the program with nobody
// at the keyboard. It reads the vehicle lists as the paint shop does, opens
// and closes the welcome window, which saves the game choice as it always does
// on closing (the same choice it restored), and says where each was.
int selfCheck(ui::QtDesktop& desktop) {
    const files::ProgramPlaces places = files::ProgramPlaces::ofThisProgram();
    std::fputs(kVersionLine, stdout);
    bool good = true;
    for (const files::Game game :
         {files::Game::ViceCity, files::Game::Gta3, files::Game::SanAndreas}) {
        int names = 0;
        const files::VehicleListResult read = files::readVehicleList(
            places.dataFolder(), game, [&names](const std::string&) { ++names; });
        const std::string list = shown(files::vehicleListFile(places.dataFolder(), game));
        if (read == files::VehicleListResult::AllRead && names > 0) {
            std::printf("vehicle list: %s (%d vehicles)\n", list.c_str(), names);
        } else {
            std::printf("vehicle list: %s cannot be read\n", list.c_str());
            good = false;
        }
    }
    auto welcome = std::make_unique<wizard::форма_Привет>(desktop, places);
    wizard::форма_Привет& window = *welcome;
    window.Load();
    desktop.openWindow(std::move(welcome));
    window.closeByUser();
    const std::string saved = files::programFile(
        places.settingsFolderToRead(files::kGameChoiceFile), files::kGameChoiceFile);
    if (platform::isFile(saved)) {
        std::printf("settings: %s\n", shown(saved).c_str());
    } else {
        std::printf("settings: %s cannot be saved\n", shown(saved).c_str());
        good = false;
    }
    return good ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before Qt starts: no display needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(kVersionLine, stdout);
        return 0;
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // In the locale's code page, as file names are.
        arguments.push_back(platform::decodeText(argv[i]));
    }
    if (wizard::isScriptCommand(arguments)) {
        const auto to = [](std::FILE* stream) {
            return [stream](std::string_view text) {
                std::fwrite(text.data(), 1, text.size(), stream);
            };
        };
        return wizard::runScriptCommand(
            arguments, files::ProgramPlaces::ofThisProgram().dataFolder(),
            wizard::GamePlaces::ofThisMachine(), {to(stdout), to(stderr)});
    }
    QApplication app(argc, argv);

    // The standard buttons of the boxes speak the system's language, as the
    // platform's own boxes do.
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslations);
    }

    ui::QtDesktop desktop;
    if (argc == 2 && std::strcmp(argv[1], "--self-check") == 0) {
        return selfCheck(desktop);
    }
    auto welcome =
        std::make_unique<wizard::форма_Привет>(desktop, files::ProgramPlaces::ofThisProgram());
    welcome->Load();
    desktop.openWindow(std::move(welcome));
    return QApplication::exec();
}
