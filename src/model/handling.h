#pragma once

// What the picture takes from the game's data\handling.cfg: how a vehicle's
// wheels stand on their suspension at rest, and the flags that change the
// wheels' width. The file is read as the game reads it, line by line.

#include <cstdint>
#include <optional>
#include <string_view>

#include "game.h"

namespace model {

struct Handling {
    float suspensionForce = 1.0F;       // the spring's force level
    float suspensionUpperLimit = 0.0F;  // metres above the wheel's dummy
    float suspensionLowerLimit = 0.0F;  // metres above it, below the upper one
    std::uint32_t flags = 0;       // Vice City's and San Andreas'; GTA III's carry no wheel widths
    std::uint32_t modelFlags = 0;  // San Andreas' own
};

// Vice City's flags for the wheels' width.
inline constexpr std::uint32_t kFatRearWheels = 0x1000000;
inline constexpr std::uint32_t kNarrowFrontWheels = 0x2000000;
// San Andreas' for the front wheels (those for the rear ones are four bits up),
// from the narrowest to the widest; the first one set decides.
inline constexpr std::uint32_t kSanAndreasFrontNarrower = 0x100;
inline constexpr std::uint32_t kSanAndreasFrontNarrow = 0x200;
inline constexpr std::uint32_t kSanAndreasFrontWide = 0x400;
inline constexpr std::uint32_t kSanAndreasFrontWider = 0x800;

// The line of `handlingName` (the item definition's handling), compared on its
// first 14 characters as the game's table of names is (San Andreas' whole
// word, of 13 at most). A vehicle named twice takes its last line, as the game
// overwrites the first with it; nothing when it has no line, or none with
// every field the wheels need in numbers the wheels can take. Reading stops at
// ";the end" in the first two games; San Andreas' reading never meets it.
std::optional<Handling> readHandling(std::string_view bytes, std::string_view handlingName,
                                     Game game);

// How high the game stands a wheel at rest, in the frame of the front left
// wheel's dummy's parent, from that dummy's height: the spring pressed as far
// as its force level holds the vehicle up, as each game works it out.
float wheelHeightAtRest(const Handling& handling, float dummyHeight, float wheelScale, Game game);

// How much wider than its model the game draws a wheel by the handling flags:
// Vice City's narrow front and fat rear wheels, San Andreas' four widths at
// each end; 1 for a middle wheel and for GTA III.
float wheelWidening(std::uint32_t flags, bool front, bool rear, Game game);

}  // namespace model
