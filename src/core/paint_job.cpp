#include "paint_job.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace core {

std::string vehicleToken(std::string_view vehicleName) {
    return std::string(vehicleName) + ',';
}

std::string colourToken(ColourIndex index) {
    return colourToken(colour_catalogue::indexText(index));
}

std::string colourToken(std::string_view indexText) {
    return std::string(indexText) + ',';
}

VariantWarning ValidateVariant(const VariantChoice& choice) {
    if (choice.colour1.empty() || choice.colour2.empty()) {
        return VariantWarning::NoColour;
    }
    if (choice.shade1Enabled && choice.shade1.empty()) {
        return VariantWarning::NoShade;
    }
    if (choice.shade2Enabled && choice.shade2.empty()) {
        return VariantWarning::NoShade;
    }
    return VariantWarning::None;
}

namespace {

// One more variant of `tokens`, said in the summary as `said`.
void addVariant(PaintJob& job, const std::string& tokens, const std::string& said,
                std::string_view vehicleName) {
    if (job.variantNumber == 1) {
        job.line = job.vehicleToken + tokens;
        job.summary = job.vehicleToken + ' ' + said;
        job.vehicle = vehicleName;
    } else {
        job.line += tokens;
        job.summary += said;
    }
    // The counter only tells the first variant from the rest. Wrapping past its
    // top would bring it back to 1 and restart the paint job, so it stops there.
    if (job.variantNumber < std::numeric_limits<std::int16_t>::max()) {
        ++job.variantNumber;
    }
}

}  // namespace

void AddVariant(PaintJob& job, const VariantChoice& choice, std::string_view vehicleName) {
    addVariant(job, job.colourToken1 + job.colourToken2,
               choice.colour1 + ", " + choice.colour2 + ", ", vehicleName);
}

VariantWarning ValidateVariant(const FourColourChoice& choice) {
    return std::any_of(choice.colours.begin(), choice.colours.end(),
                       [](const std::string& colour) { return colour.empty(); })
               ? VariantWarning::NoColour
               : VariantWarning::None;
}

void AddVariant(PaintJob& job, const FourColourChoice& choice, std::string_view vehicleName) {
    std::string said;
    for (const std::string& colour : choice.colours) {
        said += colour + ", ";
    }
    addVariant(job, job.colourToken1 + job.colourToken2 + job.colourToken3 + job.colourToken4, said,
               vehicleName);
}

namespace {

// One colour token at the start of `rest`, taken off it: an index of the game's
// table of 256 colours in its shortest form. Whether the file's palette holds
// it is the rewrite's to tell.
bool takeColourToken(std::string_view& rest) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma > 3 ||
        (comma > 1 && rest[0] == '0')) {
        return false;
    }
    int index = 0;
    for (const char digit : rest.substr(0, comma)) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        index = index * 10 + (digit - '0');
    }
    if (index > 255) {
        return false;
    }
    rest.remove_prefix(comma + 1);
    return true;
}

}  // namespace

bool isPaintJobLine(std::string_view line, std::string_view vehicleName) {
    return isPaintJobLine(line, vehicleName, VariantColours::Two);
}

bool isPaintJobLine(std::string_view line, std::string_view vehicleName, VariantColours colours) {
    if (vehicleName.empty() || vehicleName.find(',') != std::string_view::npos ||
        std::any_of(vehicleName.begin(), vehicleName.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        return false;
    }
    const std::string token = vehicleToken(vehicleName);
    if (!line.starts_with(token)) {
        return false;
    }
    std::string_view rest = line.substr(token.size());
    if (rest.empty()) {
        return false;
    }
    while (!rest.empty()) {
        for (int token = 0; token < static_cast<int>(colours); ++token) {
            if (!takeColourToken(rest)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace core
