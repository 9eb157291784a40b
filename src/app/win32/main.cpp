#include "command_console.h"
#include "command_line.h"
#include "elevated_rewrite.h"
#include "program_places.h"
#include "text.h"
#include "welcome_window.h"
#include "win32_desktop.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // carpaint --rewrite ...: the one rewrite the wizard asked for with
    // administrator rights, without a window; its exit code is the result.
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i) {
        arguments.push_back(ui::win32::narrow(__wargv[i]));
    }
    // Its places are looked up only then: a start with a window looks them up
    // again anyway.
    if (!arguments.empty() && arguments.front() == wizard::kRewriteOption) {
        return *wizard::runCommandLine(arguments,
                                       files::ProgramPlaces::ofThisProgram().dataFolder(),
                                       wizard::GamePlaces::ofThisMachine());
    }
    // carpaint show|repaint|restore ...: a command of a script, without a
    // window, in the console it was started from.
    if (wizard::isScriptCommand(arguments)) {
        const ui::win32::CommandConsole console;
        return wizard::runScriptCommand(arguments,
                                        files::ProgramPlaces::ofThisProgram().dataFolder(),
                                        wizard::GamePlaces::ofThisMachine(), console.output());
    }

    // Version 6 of the common controls, which the manifest asks for, draws the
    // controls as the system does and gives the tooltips and lists their looks.
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    ui::win32::Win32Desktop desktop(instance);
    auto welcome =
        std::make_unique<wizard::форма_Привет>(desktop, files::ProgramPlaces::ofThisProgram());
    welcome->Load();
    desktop.openWindow(std::move(welcome));
    return desktop.run();
}
