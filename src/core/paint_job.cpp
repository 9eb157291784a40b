#include "paint_job.h"

#include <limits>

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

void AddVariant(PaintJob& job, const VariantChoice& choice, std::string_view vehicleName) {
    const std::string pair = choice.colour1 + ", " + choice.colour2 + ", ";
    if (job.variantNumber == 1) {
        job.line = job.vehicleToken + job.colourToken1 + job.colourToken2;
        job.summary = job.vehicleToken + ' ' + pair;
        job.vehicle = vehicleName;
    } else {
        job.line += job.colourToken1 + job.colourToken2;
        job.summary += pair;
    }
    // The counter only tells the first variant from the rest. Wrapping past its
    // top would bring it back to 1 and restart the paint job, so it stops there.
    if (job.variantNumber < std::numeric_limits<std::int16_t>::max()) {
        ++job.variantNumber;
    }
}

}  // namespace core
