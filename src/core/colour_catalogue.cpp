#include "colour_catalogue.h"

#include <array>

namespace core::colour_catalogue {

namespace {

enum class Kind { Basic, ShadeGroup };

struct Entry {
    const char16_t* text;
    Kind kind;
    ColourIndex first;
    ColourIndex last;  // equal to first for a basic colour
};

// Red has 11 shades (10 to 20); every other group has 10, so orange starts at 21.
constexpr std::array<Entry, 17> kEntries{{
    {u"Чёрный цвет", Kind::Basic, 0, 0},
    {u"Белый цвет", Kind::Basic, 1, 1},
    {u"Голубой цвет", Kind::Basic, 2, 2},
    {u"Вишнёвый цвет", Kind::Basic, 3, 3},
    {u"Синий цвет", Kind::Basic, 4, 4},
    {u"Фиолетовый цвет", Kind::Basic, 5, 5},
    {u"Жёлтый цвет", Kind::Basic, 6, 6},
    {u"Ярко-синий цвет", Kind::Basic, 7, 7},
    {u"Серый цвет", Kind::Basic, 8, 8},
    {u"Светло-серый цвет", Kind::Basic, 9, 9},
    {u"Оттенки красного", Kind::ShadeGroup, 10, 20},
    {u"Оттенки оранжевого", Kind::ShadeGroup, 21, 30},
    {u"Оттенки жёлтого", Kind::ShadeGroup, 31, 40},
    {u"Оттенки зелёного", Kind::ShadeGroup, 41, 50},
    {u"Оттенки синего", Kind::ShadeGroup, 51, 60},
    {u"Оттенки фиолетового", Kind::ShadeGroup, 61, 70},
    {u"Оттенки серого", Kind::ShadeGroup, 71, 80},
}};

const Entry* find(const QString& text) {
    for (const Entry& entry : kEntries) {
        if (text == QStringView(entry.text)) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

QStringList entryTexts() {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(kEntries.size()));
    for (const Entry& entry : kEntries) {
        texts.append(QString::fromUtf16(entry.text));
    }
    return texts;
}

std::optional<ColourIndex> basicColourOf(const QString& text) {
    const Entry* entry = find(text);
    if (entry == nullptr || entry->kind != Kind::Basic) {
        return std::nullopt;
    }
    return entry->first;
}

std::optional<ShadeRange> shadeGroupOf(const QString& text) {
    const Entry* entry = find(text);
    if (entry == nullptr || entry->kind != Kind::ShadeGroup) {
        return std::nullopt;
    }
    return ShadeRange{entry->first, entry->last};
}

QStringList shadeTexts(ShadeRange range) {
    QStringList texts;
    for (int index = range.first; index <= range.last; ++index) {
        texts.append(indexText(static_cast<ColourIndex>(index)));
    }
    return texts;
}

QString indexText(ColourIndex index) {
    return QString::number(index);
}

}  // namespace core::colour_catalogue
