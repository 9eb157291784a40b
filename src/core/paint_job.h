#pragma once

#include "colour_catalogue.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr char kNoVariantYet[] = "Ни один вариант раскраски ещё не создан";

// "name," – an empty name gives a lone comma.
std::string vehicleToken(std::string_view vehicleName);
// "12," – the index text followed by a comma; also built from a shade list's text.
std::string colourToken(ColourIndex index);
std::string colourToken(std::string_view indexText);

// Everything the paint shop builds a paint job from and into. The window keeps
// these values in its own controls and hands them over as plain values.
struct PaintJob {
    std::string vehicleToken;             // txt_car
    std::string colourToken1;             // тхт_цвет1
    std::string colourToken2;             // тхт_цвет2
    std::string line;                     // txt_rezultat: the paint-job line
    std::string summary = kNoVariantYet;  // метка_что_выходит
    std::int16_t variantNumber = 0;
    std::string vehicle;  // paint_job_vehicle: the first variant's vehicle name
    // Colours 3 and 4 of a San Andreas vehicle of car4, as тхт_цвет1 and
    // тхт_цвет2 hold colours 1 and 2.
    std::string colourToken3;
    std::string colourToken4;
};

// What the user has chosen, as the lists show it.
struct VariantChoice {
    std::string colour1;  // text of комбо_цвет1
    std::string colour2;  // text of комбо_цвет2
    bool shade1Enabled = false;
    std::string shade1;  // text of комбо_оттенки1
    bool shade2Enabled = false;
    std::string shade2;
};

enum class VariantWarning { None, NoColour, NoShade };

// The first incomplete choice, in the order colours, shade 1, shade 2.
VariantWarning ValidateVariant(const VariantChoice& choice);

// What the user has chosen for a San Andreas vehicle of car4: the texts of its
// four colour lists.
struct FourColourChoice {
    std::array<std::string, 4> colours;
};

// NoColour while any of the four is missing.
VariantWarning ValidateVariant(const FourColourChoice& choice);

// Appends the current tokens as one more variant. The first variant also starts
// the line and the summary with the vehicle token and fixes the vehicle.
void AddVariant(PaintJob& job, const FourColourChoice& choice, std::string_view vehicleName);

// Appends the current tokens as one more variant. The first variant also starts
// the line and the summary with the vehicle token and fixes the vehicle.
void AddVariant(PaintJob& job, const VariantChoice& choice, std::string_view vehicleName);

// Whether `line` is a paint-job line exactly as AddVariant writes it for
// `vehicleName`: the vehicle token, then one or more pairs of colour tokens, each
// an index of the game's colour table (0 to 255) in its shortest decimal form
// followed by a comma ("banshee,0,12,1,2,"). Whether the file's palette holds
// the index is the rewrite's check. The name must be one the line can hold: not
// empty, no comma and no control character, which would end the line or start
// another one in the colour file. Whatever else a caller hands over is refused.
bool isPaintJobLine(std::string_view line, std::string_view vehicleName);

// How many colours each variant of a line names: two in the first two games
// and in San Andreas' car section, four in its car4 section.
enum class VariantColours { Two = 2, Four = 4 };

// The same, the colour tokens counted in variants of `colours`: a line of
// Four takes four tokens a variant ("bullet,0,1,2,3,").
bool isPaintJobLine(std::string_view line, std::string_view vehicleName, VariantColours colours);

}  // namespace core
