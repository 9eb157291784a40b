#pragma once

#include <QString>

#include <optional>

namespace files {

// Which of the two game options is selected; the program may leave both off.
struct GameChoice {
    bool viceCity = false;
    bool gta3 = false;
    friend bool operator==(const GameChoice&, const GameChoice&) = default;
};

// The two lines of the game-choice file; a line that could not be read is absent.
struct GameChoiceLines {
    std::optional<QString> first;
    std::optional<QString> second;
};

GameChoiceLines readGameChoiceLines(const QString& programFolder);

// The option state a line stands for: absent is "not selected", "True"/"False"
// in any case, a decimal number is selected unless zero. Empty for any other
// text: the option then keeps the state it had.
std::optional<bool> optionStateOf(const std::optional<QString>& value);

// Applies the lines to the options as the window was created with them. Setting
// the second option clears the first, as in any option group.
GameChoice restoreGameChoice(const GameChoiceLines& lines, GameChoice asCreated);

bool writeGameChoice(const QString& programFolder, GameChoice choice);

// The first line of a game-folder file, unchanged. Empty when the file is missing,
// cannot be read or holds no line at all.
std::optional<QString> readGameFolder(const QString& gameFolderFile);
bool writeGameFolder(const QString& gameFolderFile, const QString& gameFolder);

}  // namespace files
