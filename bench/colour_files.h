#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The vehicle every case repaints, and its paint-job line.
inline constexpr char kVehicle[] = "landstal";
inline constexpr char kPaintJob[] = "landstal,0,12,";

enum class LineEnd { CrLf, Lf };

// One synthetic colour file, laid out like the games' own and grown to `bytes`.
struct ColourFileCase {
    std::string name;  // also the name of its game folder
    std::int64_t bytes;
    LineEnd lineEnd;
    std::string description;
};

const std::vector<ColourFileCase>& colourFileCases();
const ColourFileCase* findCase(std::string_view name);

// Paths inside `root`, which holds one game folder per case: <root>/<name>/data/carcols.dat.
std::string gameFolder(const std::string& root, const ColourFileCase& c);
std::string colourFile(const std::string& root, const ColourFileCase& c);
// As the program joins it: the game folder followed by "\data\carcols.dat".
std::string colourFileJoined(const std::string& root, const ColourFileCase& c);

// A comment header, a `col` section, a `car` section grown to about `bytes` with
// the vehicle's line a few lines before its end, and the closing `end`.
bool writeColourFile(const std::string& path, std::int64_t bytes, LineEnd lineEnd);

// Lays out in `root` the game folder of every case that does not have one yet.
bool writeGameFolders(const std::string& root);

}  // namespace bench
