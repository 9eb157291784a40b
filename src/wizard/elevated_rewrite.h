#pragma once

#include "colour_file_rewriter.h"
#include "game_finder.h"
#include "repaint_check.h"

#include <optional>
#include <string>
#include <vector>

// The one rewrite that carpaint runs again with administrator rights when the
// player may not write the game's folder:
//   carpaint --rewrite <game> <game folder> <colour file> <vehicle> <paint job line>
//                      [<first new index> <#RRGGBB>...]
// the new colours, when there are any, after the line: the number the first
// of them takes, then each one.
// The player's process names the file it would repaint; the elevated one takes
// none of it on trust and works it out again from the game folder
// (checkRepaint) before it writes a byte.
namespace wizard {

inline constexpr char kRewriteOption[] = "--rewrite";

std::vector<std::string> rewriteArguments(const RepaintRequest& request);

// Runs the rewrite that the program's arguments (without the program's own
// name) ask for, checked and keeping the original as the wizard does: its exit
// code, or nothing when the arguments ask for no rewrite. The vehicle lists are
// read from `vehicleListFolder`.
std::optional<int> runCommandLine(const std::vector<std::string>& arguments,
                                  const std::string& vehicleListFolder, const GamePlaces& places);

// The rewrite's result as the exit code says it; an exit code that is no
// result (a crash) is an other failure.
core::RewriteResult rewriteResultOf(int exitCode);

}  // namespace wizard
