#include "elevated_rewrite.h"

#include <iterator>

namespace wizard {

namespace {

// One exit code a result, the same in both processes.
constexpr core::RewriteResult kResults[] = {
    core::RewriteResult::Success,      core::RewriteResult::PathFailure,
    core::RewriteResult::OtherFailure, core::RewriteResult::NoVehicleLine,
    core::RewriteResult::LineTooLong,  core::RewriteResult::NotAFile,
    core::RewriteResult::TooLarge,     core::RewriteResult::Busy,
    core::RewriteResult::LockInTheWay, core::RewriteResult::TempInTheWay,
    core::RewriteResult::Refused,
};

int exitCodeOf(core::RewriteResult result) {
    for (int code = 0; code < static_cast<int>(std::size(kResults)); ++code) {
        if (kResults[code] == result) {
            return code;
        }
    }
    return 2;  // a result this table does not know yet is an other failure
}

}  // namespace

std::vector<std::string> rewriteArguments(const RepaintRequest& request) {
    return {kRewriteOption,     request.game,    request.gameFolder,
            request.colourFile, request.vehicle, request.paintJobLine};
}

std::optional<int> runCommandLine(const std::vector<std::string>& arguments,
                                  const std::string& vehicleListFolder, const GamePlaces& places) {
    if (arguments.empty() || arguments.front() != kRewriteOption) {
        return std::nullopt;
    }
    if (arguments.size() != 6) {
        return exitCodeOf(core::RewriteResult::Refused);
    }
    return exitCodeOf(
        repaintChecked({arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]},
                       vehicleListFolder, places));
}

core::RewriteResult rewriteResultOf(int exitCode) {
    if (exitCode < 0 || exitCode >= static_cast<int>(std::size(kResults))) {
        return core::RewriteResult::OtherFailure;
    }
    return kResults[exitCode];
}

}  // namespace wizard
