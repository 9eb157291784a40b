#pragma once

#include <QList>
#include <QString>

namespace bench {

// The vehicle every case repaints, and its paint-job line.
inline constexpr char kVehicle[] = "landstal";
inline constexpr char kPaintJob[] = "landstal,0,12,";

enum class LineEnd { CrLf, Lf };

// One synthetic colour file, laid out like the games' own and grown to `bytes`.
struct ColourFileCase {
    QString name;  // also the name of its game folder
    qint64 bytes;
    LineEnd lineEnd;
    QString description;
};

const QList<ColourFileCase>& colourFileCases();
const ColourFileCase* findCase(const QString& name);

// Paths inside `root`, which holds one game folder per case: <root>/<name>/data/carcols.dat.
QString gameFolder(const QString& root, const ColourFileCase& c);
QString colourFile(const QString& root, const ColourFileCase& c);
// As the program joins it: the game folder followed by "\data\carcols.dat".
QString colourFileJoined(const QString& root, const ColourFileCase& c);

// A comment header, a `col` section, a `car` section grown to about `bytes` with
// the vehicle's line a few lines before its end, and the closing `end`.
bool writeColourFile(const QString& path, qint64 bytes, LineEnd lineEnd);

// Lays out in `root` the game folder of every case that does not have one yet.
bool writeGameFolders(const QString& root);

}  // namespace bench
