/*
 * Carries one repaint request to a second process as a flat list of strings and brings its result
 * back as an exit code. rewriteArguments writes the list and runCommandLine reads it back by
 * position, so the two must change together. A result travels as its place in kResults: exitCodeOf
 * finds the place and rewriteResultOf turns it into the result again. Nothing is written here; a
 * well-formed list goes on to repaintChecked.
 */
#include "elevated_rewrite.h"

#include <iterator>
#include <string_view>

namespace wizard {

namespace {

// One exit code a result, the same in both processes.
constexpr core::RewriteResult kResults[] = {
    core::RewriteResult::Success,          core::RewriteResult::PathFailure,
    core::RewriteResult::OtherFailure,     core::RewriteResult::NoVehicleLine,
    core::RewriteResult::LineTooLong,      core::RewriteResult::NotAFile,
    core::RewriteResult::TooLarge,         core::RewriteResult::Busy,
    core::RewriteResult::LockInTheWay,     core::RewriteResult::TempInTheWay,
    core::RewriteResult::Refused,          core::RewriteResult::PaletteFull,
    core::RewriteResult::NoPaletteSection, core::RewriteResult::PaletteChanged,
};

// The option itself is counted, so a request without new colours has exactly six arguments. With
// them, index 6 holds the first new number and the colours start at index 7.
constexpr std::size_t kLineArguments = 6;

// "0" to "255" in the shortest form, as rewriteArguments writes it.
std::optional<int> indexOfArgument(std::string_view text) {
    // At most three digits get past this test, so std::stoi below can neither throw nor overflow.
    // A sign, a space or a leading zero as in "07" is turned away.
    if (text.empty() || text.size() > 3 || (text.size() > 1 && text[0] == '0') ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const int index = std::stoi(std::string(text));
    return index < static_cast<int>(core::Palette::kMaxColours) ? std::optional<int>(index)
                                                                : std::nullopt;
}

// The new colours after the line, or nothing when they are not exactly what
// rewriteArguments writes: each colour "#RRGGBB", no more than the table holds.
std::optional<core::NewColours> newColoursOf(const std::vector<std::string>& arguments) {
    core::NewColours added;
    if (arguments.size() == kLineArguments) {
        return added;
    }
    // Seven arguments would be an index with no colour after it, which rewriteArguments never
    // writes, so at least eight are needed.
    const std::optional<int> first = arguments.size() > kLineArguments + 1
                                         ? indexOfArgument(arguments[kLineArguments])
                                         : std::nullopt;
    // The index is below kMaxColours by now, so the subtraction cannot wrap. Ten arguments carry
    // 10 - 6 - 1 = 3 colours, which must fit between the first index and the table's end.
    if (!first || arguments.size() - kLineArguments - 1 >
                      core::Palette::kMaxColours - static_cast<std::size_t>(*first)) {
        return std::nullopt;
    }
    added.firstIndex = *first;
    for (std::size_t i = kLineArguments + 1; i < arguments.size(); ++i) {
        const std::optional<core::Rgb> colour = core::rgbOfHex(arguments[i]);
        if (!colour) {
            return std::nullopt;
        }
        added.colours.push_back(*colour);
    }
    return added;
}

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
    std::vector<std::string> arguments{kRewriteOption,     request.game,    request.gameFolder,
                                       request.colourFile, request.vehicle, request.paintJobLine};
    if (!request.newColours.empty()) {
        arguments.push_back(std::to_string(request.newColours.firstIndex));
        for (const core::Rgb& colour : request.newColours.colours) {
            arguments.push_back(core::hexOf(colour));
        }
    }
    return arguments;
}

std::optional<int> runCommandLine(const std::vector<std::string>& arguments,
                                  const std::string& vehicleListFolder, const GamePlaces& places) {
    if (arguments.empty() || arguments.front() != kRewriteOption) {
        return std::nullopt;
    }
    const std::optional<core::NewColours> added =
        arguments.size() >= kLineArguments ? newColoursOf(arguments) : std::nullopt;
    // Too few arguments end here as well as malformed colours. The option was given, so the caller
    // gets an exit code and not nullopt, which would mean that no rewrite was asked for.
    if (!added) {
        return exitCodeOf(core::RewriteResult::Refused);
    }
    return exitCodeOf(repaintChecked(
        {arguments[1], arguments[2], arguments[3], arguments[4], arguments[5], *added},
        vehicleListFolder, places));
}

core::RewriteResult rewriteResultOf(int exitCode) {
    if (exitCode < 0 || exitCode >= static_cast<int>(std::size(kResults))) {
        return core::RewriteResult::OtherFailure;
    }
    return kResults[exitCode];
}

}  // namespace wizard
