#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <ostream>
#include <string>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << QByteArray(bytes).replace('\r', "\\r").replace('\n', "\\n").toStdString() << '"';
}

namespace test {

// Whole-file helpers on native paths, for setting up and checking fixtures.
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
bool exists(const QString& path);

// Everything below `folder`: each file by its path relative to it with its
// bytes, each folder with a slash after its name and nothing. Compared before
// and after a call, it shows whatever the call created, changed or removed.
std::map<std::string, std::string> snapshot(const QString& folder);

// A game folder laid out in a temporary folder: <root>/game/data/carcols.dat.
// The temporary folder is made in `under`, by default the system's.
class GameFolder {
  public:
    explicit GameFolder(bool withData = true, const QString& under = QString());

    QString root() const { return m_dir.path(); }
    // As the program joins it: the game folder followed by "\data\carcols.dat".
    QString gameFolder() const { return m_dir.path() + QStringLiteral("/game"); }
    QString colourFileJoined() const {
        return gameFolder() + QStringLiteral("\\data\\carcols.dat");
    }
    QString colourFile() const { return gameFolder() + QStringLiteral("/data/carcols.dat"); }
    QString tempFile() const { return gameFolder() + QStringLiteral("/data/carcols_mod.dat"); }
    QString dataFolder() const { return gameFolder() + QStringLiteral("/data"); }

  private:
    QTemporaryDir m_dir;
};

}  // namespace test
