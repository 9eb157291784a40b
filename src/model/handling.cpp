#include "handling.h"

#include "item_definitions.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace model {

namespace {

// The game's names of handling lines are 14 characters in its table.
constexpr std::size_t kNameLength = 14;
// The game copies a line into a buffer of 200 characters.
constexpr std::size_t kLineLength = 200;
// Suspension limits beyond this many metres are no car's.
constexpr float kMostMetres = 10.0F;

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') {
            ++pos;
        }
        if (pos > start) {
            words.push_back(line.substr(start, pos - start));
        }
    }
    return words;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.substr(0, kNameLength) == b.substr(0, kNameLength);
}

}  // namespace

std::optional<Handling> readHandling(std::string_view bytes, std::string_view handlingName,
                                     Game game) {
    // The fields of a vehicle's line: GTA III's flags follow the suspension's
    // bias, Vice City's its anti-dive multiplier.
    constexpr std::size_t kForce = 21;
    constexpr std::size_t kUpper = 26;
    constexpr std::size_t kLower = 27;
    const std::size_t flagsAt = game == Game::ViceCity ? 30 : 29;
    if (handlingName.empty()) {
        return std::nullopt;
    }
    std::optional<Handling> found;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(pos, std::min(end - pos, kLineLength));
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line == ";the end") {
            break;
        }
        // Comments; Vice City's bikes, planes and boats have tables of their own.
        if (line.empty() || line[0] == ';' ||
            (game == Game::ViceCity && (line[0] == '!' || line[0] == '$' || line[0] == '%'))) {
            continue;
        }
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.empty() || !sameName(words[0], handlingName)) {
            continue;
        }
        // A later line of the name takes the place of an earlier one, even
        // one that is cut off.
        found.reset();
        if (words.size() <= kLower) {
            continue;
        }
        const std::optional<float> force = gameNumber(words[kForce]);
        const std::optional<float> upper = gameNumber(words[kUpper]);
        const std::optional<float> lower = gameNumber(words[kLower]);
        const auto metres = [](std::optional<float> v) {
            return v && std::abs(*v) <= kMostMetres;  // false for NaN too
        };
        if (!force || !(*force > 0) || !std::isfinite(*force) || !metres(upper) || !metres(lower)) {
            continue;
        }
        Handling handling;
        handling.suspensionForce = *force;
        handling.suspensionUpperLimit = *upper;
        handling.suspensionLowerLimit = *lower;
        if (game == Game::ViceCity && words.size() > flagsAt) {
            handling.flags =
                static_cast<std::uint32_t>(gameInteger(words[flagsAt], 16).value_or(0));
        }
        found = handling;
    }
    return found;
}

float wheelHeightAtRest(const Handling& handling, float dummyHeight, float wheelScale, Game game) {
    const float upper = handling.suspensionUpperLimit;
    const float lower = handling.suspensionLowerLimit;
    const float force = handling.suspensionForce;
    // The suspension runs from the wheel at its highest to the tyre's lowest
    // point with the wheel at its lowest.
    // A force too weak to hold the vehicle would press the spring past its
    // ends; the wheel stays within them.
    const auto pressed = [](float share) { return std::clamp(share, 0.0F, 1.0F); };
    const float top = dummyHeight + upper;
    if (game == Game::ViceCity) {
        // The spring pressed by (1 - 1/(4 force)) of its length.
        return top - (upper - lower) * pressed(1.0F - 1.0F / (4.0F * force));
    }
    // GTA III presses the whole line by (1 - 1/(8 force)), the tyre's radius in it.
    const float bottom = dummyHeight + lower - wheelScale * 0.5F;
    return wheelScale * 0.5F + top + (bottom - top) * pressed(1.0F - 1.0F / (8.0F * force));
}

}  // namespace model
