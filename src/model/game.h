#pragma once

// The game whose files are read: the readers take each game's files as that
// game reads them, and are told which game it is rather than guessing.

namespace model {

enum class Game { Gta3, ViceCity, SanAndreas };

}  // namespace model
