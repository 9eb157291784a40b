#include "paint_job.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace core {

QString vehicleToken(const QString& vehicleName) {
    return vehicleName + QLatin1Char(',');
}

QString colourToken(ColourIndex index) {
    return colourToken(colour_catalogue::indexText(index));
}

QString colourToken(const QString& indexText) {
    return indexText + QLatin1Char(',');
}

VariantWarning ValidateVariant(const VariantChoice& choice) {
    if (choice.colour1.isEmpty() || choice.colour2.isEmpty()) {
        return VariantWarning::NoColour;
    }
    if (choice.shade1Enabled && choice.shade1.isEmpty()) {
        return VariantWarning::NoShade;
    }
    if (choice.shade2Enabled && choice.shade2.isEmpty()) {
        return VariantWarning::NoShade;
    }
    return VariantWarning::None;
}

void AddVariant(PaintJob& job, const VariantChoice& choice, const QString& vehicleName) {
    const QString pair = choice.colour1 + u", "_s + choice.colour2 + u", "_s;
    if (job.variantNumber == 1) {
        job.line = job.vehicleToken + job.colourToken1 + job.colourToken2;
        job.summary = job.vehicleToken + u' ' + pair;
        job.vehicle = vehicleName;
    } else {
        job.line += job.colourToken1 + job.colourToken2;
        job.summary += pair;
    }
    // The counter only tells the first variant from the rest. Wrapping past its
    // top would bring it back to 1 and restart the paint job, so it stops there.
    if (job.variantNumber < std::numeric_limits<qint16>::max()) {
        ++job.variantNumber;
    }
}

}  // namespace core
