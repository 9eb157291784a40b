#pragma once

#include "colour_catalogue.h"

#include <QString>

namespace core {

inline constexpr char16_t kNoVariantYet[] = u"Ни один вариант раскраски ещё не создан";

// "name," – an empty name gives a lone comma.
QString vehicleToken(const QString& vehicleName);
// "12," – the index text followed by a comma; also built from a shade list's text.
QString colourToken(ColourIndex index);
QString colourToken(const QString& indexText);

// Everything the paint shop builds a paint job from and into. The window keeps
// these values in its own controls and hands them over as plain values.
struct PaintJob {
    QString vehicleToken;                                 // txt_car
    QString colourToken1;                                 // тхт_цвет1
    QString colourToken2;                                 // тхт_цвет2
    QString line;                                         // txt_rezultat: the paint-job line
    QString summary = QString::fromUtf16(kNoVariantYet);  // метка_что_выходит
    qint16 variantNumber = 0;
    QString vehicle;  // paint_job_vehicle: the first variant's vehicle name
};

// What the user has chosen, as the lists show it.
struct VariantChoice {
    QString colour1;  // text of комбо_цвет1
    QString colour2;  // text of комбо_цвет2
    bool shade1Enabled = false;
    QString shade1;  // text of комбо_оттенки1
    bool shade2Enabled = false;
    QString shade2;
};

enum class VariantWarning { None, NoColour, NoShade };

// The first incomplete choice, in the order colours, shade 1, shade 2.
VariantWarning ValidateVariant(const VariantChoice& choice);

// Appends the current tokens as one more variant. The first variant also starts
// the line and the summary with the vehicle token and fixes the vehicle.
void AddVariant(PaintJob& job, const VariantChoice& choice, const QString& vehicleName);

}  // namespace core
