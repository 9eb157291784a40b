#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace files {

// Which of the two game options is selected; the program may leave both off.
struct GameChoice {
    bool viceCity = false;
    bool gta3 = false;
    // San Andreas' option, which the seed's file does not hold.
    bool sanAndreas = false;
    friend bool operator==(const GameChoice&, const GameChoice&) = default;
};

// The two lines of the game-choice file; a line that could not be read is absent.
struct GameChoiceLines {
    std::optional<std::string> first;
    std::optional<std::string> second;
};

GameChoiceLines readGameChoiceLines(const std::string& programFolder);

// The option state a line stands for: absent is "not selected", "True"/"False"
// in any case, a decimal number is selected unless zero. Empty for any other
// text: the option then keeps the state it had.
std::optional<bool> optionStateOf(const std::optional<std::string>& value);

// Applies the lines to the options as the window was created with them. Setting
// the second option clears the first, as in any option group.
GameChoice restoreGameChoice(const GameChoiceLines& lines, GameChoice asCreated);

bool writeGameChoice(const std::string& programFolder, GameChoice choice);

// San Andreas' option, kept in a file of its own (kSanAndreasChoiceFile, one
// line) so that the seed's file keeps its two lines: read as the seed's
// options are read, a missing file being "not selected"; empty for a line of
// any other text.
std::optional<bool> readSanAndreasChoice(const std::string& programFolder);
bool writeSanAndreasChoice(const std::string& programFolder, bool selected);

// A path carpaint takes: no NUL, CR or LF in it. Each would cut the path short
// somewhere on its way to the system, or be saved and read back as another.
bool isUsablePath(std::string_view path);

// The first line of a game-folder file, unchanged. Empty when the file is missing,
// cannot be read or holds no line at all.
std::optional<std::string> readGameFolder(const std::string& gameFolderFile);
// Never writes a path that isUsablePath refuses.
bool writeGameFolder(const std::string& gameFolderFile, const std::string& gameFolder);

}  // namespace files
