#include "settings_files.h"

#include "platform.h"
#include "program_folder.h"
#include "text_file.h"
#include "text_lines.h"

#include <string_view>

namespace files {

namespace {

// The settings files are a few short lines.
constexpr std::size_t kChunk = 4096;

// A decimal number as the conversion knows it: an optional sign, digits and an
// optional fraction. Only its being zero or not matters, so it never overflows.
std::optional<bool> decimalIsNonZero(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digits = false;
    bool nonZero = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            nonZero = nonZero || c != '0';
        } else if (c == '.' && !point) {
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

// Matches one of the lowercase ASCII words in any case, with the case folding
// the program has always used: ASCII letters, and the long s (U+017F), the one
// other character that folds to a letter of "true" or "false".
bool matchesWordInAnyCase(std::string_view text, std::string_view lowercaseWord) {
    std::size_t i = 0;
    for (const char letter : lowercaseWord) {
        if (i >= text.size()) {
            return false;
        }
        const char c = text[i];
        if (letter == 's' && text.substr(i, 2) == "\xC5\xBF") {
            i += 2;
            continue;
        }
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != letter) {
            return false;
        }
        ++i;
    }
    return i == text.size();
}

std::string optionWord(bool selected) {
    return selected ? "True" : "False";
}

// The first line of a settings file, unchanged.
std::optional<std::string> readFirstLine(const std::string& path) {
    platform::File file = platform::File::openToRead(path, kSettingsSizeCap);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    core::FileSource source(file);
    core::LineReader reader(source, kChunk);
    std::string line;
    if (reader.readTextLine(line) != core::LineReader::Status::Piece) {
        return std::nullopt;
    }
    return line;
}

}  // namespace

GameChoiceLines readGameChoiceLines(const std::string& programFolder) {
    GameChoiceLines lines;
    platform::File file =
        platform::File::openToRead(programFile(programFolder, kGameChoiceFile), kSettingsSizeCap);
    if (!file.isOpen()) {
        return lines;
    }
    core::FileSource source(file);
    core::LineReader reader(source, kChunk);
    std::string line;
    if (reader.readTextLine(line) == core::LineReader::Status::Piece) {
        lines.first = line;
        if (reader.readTextLine(line) == core::LineReader::Status::Piece) {
            lines.second = line;
        }
    }
    return lines;
}

std::optional<bool> optionStateOf(const std::optional<std::string>& value) {
    if (!value) {
        return false;
    }
    if (matchesWordInAnyCase(*value, "true")) {
        return true;
    }
    if (matchesWordInAnyCase(*value, "false")) {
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

bool writeGameChoice(const std::string& programFolder, GameChoice choice) {
    return writeTextLines(programFile(programFolder, kGameChoiceFile),
                          {optionWord(choice.viceCity), optionWord(choice.gta3)});
}

std::optional<bool> readSanAndreasChoice(const std::string& programFolder) {
    return optionStateOf(readFirstLine(programFile(programFolder, kSanAndreasChoiceFile)));
}

bool writeSanAndreasChoice(const std::string& programFolder, bool selected) {
    return writeTextLines(programFile(programFolder, kSanAndreasChoiceFile),
                          {optionWord(selected)});
}

std::optional<std::string> readGameFolder(const std::string& gameFolderFile) {
    return readFirstLine(gameFolderFile);
}

bool isUsablePath(std::string_view path) {
    return path.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

bool writeGameFolder(const std::string& gameFolderFile, const std::string& gameFolder) {
    if (!isUsablePath(gameFolder)) {
        return false;
    }
    return writeTextLines(gameFolderFile, {gameFolder});
}

}  // namespace files
