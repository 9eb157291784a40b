#include "settings_files.h"

#include "paths.h"
#include "program_folder.h"
#include "text_file.h"
#include "text_lines.h"

#include <QFile>

namespace files {

namespace {

// A decimal number as the conversion knows it: an optional sign, digits and an
// optional fraction. Only its being zero or not matters, so it never overflows.
std::optional<bool> decimalIsNonZero(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    bool digits = false;
    bool nonZero = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits = true;
            nonZero = nonZero || c != u'0';
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    return nonZero;
}

}  // namespace

GameChoiceLines readGameChoiceLines(const QString& programFolder) {
    GameChoiceLines lines;
    QFile file(core::nativePath(programFile(programFolder, kGameChoiceFile)));
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    core::LineReader reader(file, 4096);
    QString line;
    if (reader.readTextLine(line) == core::LineReader::Status::Piece) {
        lines.first = line;
        if (reader.readTextLine(line) == core::LineReader::Status::Piece) {
            lines.second = line;
        }
    }
    return lines;
}

std::optional<bool> optionStateOf(const std::optional<QString>& value) {
    if (!value) {
        return false;
    }
    if (value->compare(u"True", Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (value->compare(u"False", Qt::CaseInsensitive) == 0) {
        return false;
    }
    return decimalIsNonZero(*value);
}

GameChoice restoreGameChoice(const GameChoiceLines& lines, GameChoice asCreated) {
    GameChoice choice = asCreated;
    if (const std::optional<bool> viceCity = optionStateOf(lines.first)) {
        choice.viceCity = *viceCity;
        if (choice.viceCity) {
            choice.gta3 = false;
        }
    }
    if (const std::optional<bool> gta3 = optionStateOf(lines.second)) {
        choice.gta3 = *gta3;
        if (choice.gta3) {
            choice.viceCity = false;
        }
    }
    return choice;
}

bool writeGameChoice(const QString& programFolder, GameChoice choice) {
    const auto word = [](bool selected) {
        return selected ? QStringLiteral("True") : QStringLiteral("False");
    };
    return writeTextLines(programFile(programFolder, kGameChoiceFile),
                          {word(choice.viceCity), word(choice.gta3)});
}

std::optional<QString> readGameFolder(const QString& gameFolderFile) {
    QFile file(core::nativePath(gameFolderFile));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    core::LineReader reader(file, 4096);
    QString line;
    if (reader.readTextLine(line) != core::LineReader::Status::Piece) {
        return std::nullopt;
    }
    return line;
}

bool writeGameFolder(const QString& gameFolderFile, const QString& gameFolder) {
    return writeTextLines(gameFolderFile, {gameFolder});
}

}  // namespace files
