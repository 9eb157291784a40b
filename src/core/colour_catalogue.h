#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace core {

// A colour index of the games' palette, 0 to 80.
using ColourIndex = qint16;

struct ShadeRange {
    ColourIndex first;
    ColourIndex last;  // included
    friend bool operator==(const ShadeRange&, const ShadeRange&) = default;
};

// The ten basic colours and seven shade groups offered by both colour lists.
// Texts are compared whole and exactly: "е" is not "ё", case counts.
namespace colour_catalogue {

// The 17 entry texts in list order.
QStringList entryTexts();
std::optional<ColourIndex> basicColourOf(const QString& text);
std::optional<ShadeRange> shadeGroupOf(const QString& text);
// One text per shade, ascending: the index text of each colour index in the range.
QStringList shadeTexts(ShadeRange range);
// The shortest decimal form: "0", "12".
QString indexText(ColourIndex index);

}  // namespace colour_catalogue
}  // namespace core
