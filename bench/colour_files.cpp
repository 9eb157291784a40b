#include "colour_files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// Vice City's vehicles other than the one being repainted, in the file's order.
constexpr std::array kOtherVehicles{
    "admiral", "ambulan",  "angel",   "baggage",  "banshee",  "barracks", "benson",   "bfinject",
    "blistac", "bloodra",  "bobcat",  "boxville", "burrito",  "bus",      "cabbie",   "caddy",
    "cheetah", "coach",    "comet",   "cuban",    "deluxo",   "enforcer", "esperant", "faggio",
    "fbicar",  "firetruk", "flatbed", "freeway",  "glendale", "greenwoo", "hermes",   "hotring",
    "idaho",   "infernus", "kaufman", "linerun",  "manana",   "mesa",     "moonbeam", "mule",
    "oceanic", "packer",   "patriot", "pcj600",   "peren",    "pheonix",  "police",   "pony",
    "rancher", "regina",   "romero",  "rumpo",    "sabre",    "sanchez",  "sentinel", "sentxs",
    "spand",   "stallion", "stinger", "stretch",  "taxi",     "trash",    "virgo",    "voodoo",
    "walton",  "washing",  "yankee",  "zebra",
};

constexpr int kPalette = 95;
constexpr int kLinesPerGroup = 40;  // a comment line heads every group of vehicles
constexpr int kLinesAfterVehicle = 3;

// Deterministic, so every run works on the same bytes.
class Numbers {
  public:
    int next(int bound) {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<int>((m_state >> 8) % static_cast<std::uint32_t>(bound));
    }

  private:
    std::uint32_t m_state = 20020u;
};

class Writer {
  public:
    Writer(QFile& file, LineEnd lineEnd)
        : m_file(file), m_end(lineEnd == LineEnd::CrLf ? "\r\n" : "\n") {
        m_buffer.reserve(kChunk + 1024);
    }

    void line(QByteArrayView text) {
        m_buffer.append(text);
        m_buffer.append(m_end);
        m_written += text.size() + m_end.size();
        if (m_buffer.size() >= kChunk) {
            flush();
        }
    }

    bool flush() {
        m_ok = m_ok && m_file.write(m_buffer) == m_buffer.size();
        m_buffer.resize(0);
        return m_ok;
    }

    qint64 written() const { return m_written; }

  private:
    static constexpr qsizetype kChunk = 1024 * 1024;
    QFile& m_file;
    QByteArray m_end;
    QByteArray m_buffer;
    qint64 m_written = 0;
    bool m_ok = true;
};

QByteArray vehicleLine(QByteArrayView name, Numbers& numbers) {
    QByteArray text(name.data(), name.size());
    text += ',';
    const int pairs = 1 + numbers.next(8);
    for (int i = 0; i < pairs; ++i) {
        text += '\t' + QByteArray::number(numbers.next(kPalette)) + ',' +
                QByteArray::number(numbers.next(kPalette));
        if (i + 1 < pairs) {
            text += ',';
        }
    }
    return text;
}

}  // namespace

const QList<ColourFileCase>& colourFileCases() {
    static const QList<ColourFileCase> cases{
        {u"1MB"_s, 1 * kMiB, LineEnd::CrLf, u"1 MB, CR LF"_s},
        {u"100MB"_s, 100 * kMiB, LineEnd::CrLf, u"100 MB, CR LF"_s},
        {u"100MB_LF"_s, 100 * kMiB, LineEnd::Lf, u"100 MB, LF alone: one line"_s},
    };
    return cases;
}

const ColourFileCase* findCase(const QString& name) {
    for (const ColourFileCase& c : colourFileCases()) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

QString gameFolder(const QString& root, const ColourFileCase& c) {
    return root + u'/' + c.name;
}

QString colourFile(const QString& root, const ColourFileCase& c) {
    return gameFolder(root, c) + u"/data/carcols.dat"_s;
}

QString colourFileJoined(const QString& root, const ColourFileCase& c) {
    return gameFolder(root, c) + u"\\data\\carcols.dat"_s;
}

bool writeColourFile(const QString& path, qint64 bytes, LineEnd lineEnd) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    Writer out(file, lineEnd);
    Numbers numbers;

    out.line("#");
    out.line("# carcols.dat: the colours of the vehicles");
    out.line("#");
    out.line("# col: the palette, one red,green,blue a line, numbered from 0");
    out.line("# car: a vehicle and its colour pairs, primary,secondary");
    out.line("#");
    out.line("col");
    for (int i = 0; i < kPalette; ++i) {
        out.line(QByteArray::number(numbers.next(256)) + ',' +
                 QByteArray::number(numbers.next(256)) + ',' +
                 QByteArray::number(numbers.next(256)) + "\t\t# " + QByteArray::number(i));
    }
    out.line("end");
    out.line("");
    out.line("car");

    // Grow the section with the other vehicles, then put the vehicle's own line a
    // few lines before its end, where a reader has to go through all the rest.
    const QByteArray own = vehicleLine(kVehicle, numbers);
    const qint64 tail = own.size() + (kLinesAfterVehicle + 1) * 64;
    std::size_t next = 0;
    for (int lines = 0; out.written() < bytes - tail; ++lines) {
        if (lines % kLinesPerGroup == 0) {
            out.line("# group " + QByteArray::number(lines / kLinesPerGroup));
        }
        out.line(vehicleLine(kOtherVehicles[next], numbers));
        next = (next + 1) % kOtherVehicles.size();
    }
    out.line(own);
    for (int i = 0; i < kLinesAfterVehicle; ++i) {
        out.line(vehicleLine(kOtherVehicles[i], numbers));
    }
    out.line("end");
    // On disk before anything is timed, so that no write-back of it runs meanwhile.
    return out.flush() && file.flush() && ::fsync(file.handle()) == 0;
}

bool writeGameFolders(const QString& root) {
    for (const ColourFileCase& c : colourFileCases()) {
        if (QFileInfo::exists(colourFile(root, c))) {
            continue;
        }
        if (!QDir().mkpath(gameFolder(root, c) + u"/data"_s) ||
            !writeColourFile(colourFile(root, c), c.bytes, c.lineEnd)) {
            return false;
        }
    }
    return true;
}

}  // namespace bench
