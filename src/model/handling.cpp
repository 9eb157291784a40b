#include "handling.h"

#include "item_definitions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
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

namespace {

// The next line as each game's reader gives it, from `pos` on, and where the
// one after it starts. The first two games take the first 200 characters of
// each line. San Andreas takes 511 bytes at most, a longer line's rest coming
// as a line of its own; it reads only up to a zero byte, makes every control
// character and comma a space (its line end too) and drops the spaces before
// the first word.
std::string_view nextLine(std::string_view bytes, std::size_t& pos, Game game) {
    if (game != Game::SanAndreas) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(pos, std::min(end - pos, kLineLength));
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }
    constexpr std::size_t kSanAndreasLine = 511;
    const std::size_t most = std::min(bytes.size() - pos, kSanAndreasLine);
    std::size_t length = bytes.substr(pos, most).find('\n');
    length = length == std::string_view::npos ? most : length + 1;
    std::string_view line = bytes.substr(pos, length);
    pos += length;
    line = line.substr(0, line.find('\0'));
    return line;
}

// San Andreas' line as its reader leaves it: see nextLine.
std::string sanAndreasLine(std::string_view line) {
    std::string clean(line);
    for (char& c : clean) {
        if (static_cast<unsigned char>(c) < ' ' || c == ',') {
            c = ' ';
        }
    }
    clean.erase(0, std::min(clean.find_first_not_of(' '), clean.size()));
    return clean;
}

// San Andreas' flags, written in hexadecimal; 0 where they do not read.
std::uint32_t hexFlags(std::string_view word) {
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        word.remove_prefix(2);
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    return error == std::errc() ? value : 0;
}

}  // namespace

std::optional<Handling> readHandling(std::string_view bytes, std::string_view handlingName,
                                     Game game) {
    // The fields of a vehicle's line: GTA III's flags follow the suspension's
    // bias, Vice City's its anti-dive multiplier; San Andreas has the engine's
    // inertia before the drive and two fields of its own between the
    // suspension's force and its limits, and its model flags before its
    // handling flags.
    const bool sanAndreas = game == Game::SanAndreas;
    constexpr std::size_t kForce = 21;
    const std::size_t upperAt = sanAndreas ? 24 : 26;
    const std::size_t lowerAt = upperAt + 1;
    const std::size_t flagsAt = sanAndreas ? 32 : game == Game::ViceCity ? 30 : 29;
    constexpr std::size_t kModelFlags = 31;
    // San Andreas' table of names holds 13 characters and a zero; a longer
    // name is none of its vehicles'.
    constexpr std::size_t kSanAndreasName = 13;
    if (handlingName.empty() || (sanAndreas && handlingName.size() > kSanAndreasName)) {
        return std::nullopt;
    }
    std::optional<Handling> found;
    std::size_t pos = 0;
    std::string clean;
    while (pos < bytes.size()) {
        std::string_view line = nextLine(bytes, pos, game);
        if (sanAndreas) {
            clean = sanAndreasLine(line);
            line = clean;
        }
        // San Andreas' line still has its line end, as a space, so only a
        // last line without one would end its reading here.
        if (line == ";the end") {
            break;
        }
        // Comments; the bikes', planes' and boats' tables of their own, and
        // San Andreas' animation groups.
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (game != Game::Gta3 && (line[0] == '!' || line[0] == '$' || line[0] == '%')) {
            continue;
        }
        if (sanAndreas && line[0] == '^') {
            continue;
        }
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.empty() ||
            !(sanAndreas ? words[0] == handlingName : sameName(words[0], handlingName))) {
            continue;
        }
        // A later line of the name takes the place of an earlier one, even
        // one that is cut off.
        found.reset();
        if (words.size() <= lowerAt) {
            continue;
        }
        const std::optional<float> force = gameNumber(words[kForce]);
        const std::optional<float> upper = gameNumber(words[upperAt]);
        const std::optional<float> lower = gameNumber(words[lowerAt]);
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
        if (sanAndreas) {
            if (words.size() > kModelFlags) {
                handling.modelFlags = hexFlags(words[kModelFlags]);
            }
            if (words.size() > flagsAt) {
                handling.flags = hexFlags(words[flagsAt]);
            }
        } else if (game == Game::ViceCity && words.size() > flagsAt) {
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
    if (game != Game::Gta3) {
        // The spring pressed by (1 - 1/(4 force)) of its length, San
        // Andreas' as Vice City's.
        return top - (upper - lower) * pressed(1.0F - 1.0F / (4.0F * force));
    }
    // GTA III presses the whole line by (1 - 1/(8 force)), the tyre's radius in it.
    const float bottom = dummyHeight + lower - wheelScale * 0.5F;
    return wheelScale * 0.5F + top + (bottom - top) * pressed(1.0F - 1.0F / (8.0F * force));
}

float wheelWidening(std::uint32_t flags, bool front, bool rear, Game game) {
    if (game == Game::ViceCity) {
        if (front && (flags & kNarrowFrontWheels) != 0) {
            return 0.7F;
        }
        return rear && (flags & kFatRearWheels) != 0 ? 1.15F : 1.0F;
    }
    if (game != Game::SanAndreas || (!front && !rear)) {
        return 1.0F;
    }
    static constexpr std::array<float, 4> kWidths = {0.65F, 0.8F, 1.1F, 1.25F};
    const std::uint32_t first = front ? kSanAndreasFrontNarrower : kSanAndreasFrontNarrower << 4;
    for (std::size_t i = 0; i < kWidths.size(); ++i) {
        if ((flags & (first << i)) != 0) {
            return kWidths[i];
        }
    }
    return 1.0F;
}

}  // namespace model
