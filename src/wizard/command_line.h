#pragma once

#include "game_finder.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// carpaint's commands for scripts, the same in both programs, without a window:
//   carpaint repaint GAME_FOLDER VEHICLE PAIR...
//   carpaint restore GAME_FOLDER [VEHICLE]
//   carpaint show GAME_FOLDER [VEHICLE]
//   carpaint --help
// Each works on the file that the wizard would repaint for the folder, and
// every repaint goes through the check of the run with administrator rights
// (repaintChecked). A refusal is one line on the error output, and then
// nothing has been written.
namespace wizard {

inline constexpr int kCommandDone = 0;
inline constexpr int kCommandRefused = 1;
inline constexpr int kBadCommandLine = 2;

// Where a command's texts go: UTF-8, each with its line end. The front ends
// hand `out` to the standard output and `error` to the standard error.
struct CommandOutput {
    std::function<void(std::string_view)> out;
    std::function<void(std::string_view)> error;
};

// The arguments (without the program's own name) ask for one of the commands:
// their first is one of the words above. Any other start opens the wizard, as
// it always has.
bool isScriptCommand(const std::vector<std::string>& arguments);

// Runs the command: its exit code, kCommandDone, kCommandRefused or
// kBadCommandLine (with the usage on the error output). The vehicle lists are
// read from `vehicleListFolder`; `places` tell where Windows keeps the
// VirtualStore.
int runScriptCommand(const std::vector<std::string>& arguments,
                     const std::string& vehicleListFolder, const GamePlaces& places,
                     const CommandOutput& output);

}  // namespace wizard
