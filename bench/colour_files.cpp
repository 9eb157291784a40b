#include "colour_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace bench {

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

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
    Writer(int fd, LineEnd lineEnd) : m_fd(fd), m_end(lineEnd == LineEnd::CrLf ? "\r\n" : "\n") {
        m_buffer.reserve(kChunk + 1024);
    }

    void line(std::string_view text) {
        m_buffer.append(text);
        m_buffer.append(m_end);
        m_written += static_cast<std::int64_t>(text.size() + m_end.size());
        if (m_buffer.size() >= kChunk) {
            flush();
        }
    }

    bool flush() {
        std::string_view left = m_buffer;
        while (m_ok && !left.empty()) {
            const ssize_t put = ::write(m_fd, left.data(), left.size());
            m_ok = put > 0;
            if (m_ok) {
                left.remove_prefix(static_cast<std::size_t>(put));
            }
        }
        m_buffer.clear();
        return m_ok;
    }

    std::int64_t written() const { return m_written; }

  private:
    static constexpr std::size_t kChunk = 1024 * 1024;
    int m_fd;
    std::string_view m_end;
    std::string m_buffer;
    std::int64_t m_written = 0;
    bool m_ok = true;
};

std::string vehicleLine(std::string_view name, Numbers& numbers) {
    std::string text(name);
    text += ',';
    const int pairs = 1 + numbers.next(8);
    for (int i = 0; i < pairs; ++i) {
        text += '\t' + std::to_string(numbers.next(kPalette)) + ',' +
                std::to_string(numbers.next(kPalette));
        if (i + 1 < pairs) {
            text += ',';
        }
    }
    return text;
}

}  // namespace

const std::vector<ColourFileCase>& colourFileCases() {
    static const std::vector<ColourFileCase> cases{
        {"1MB", 1 * kMiB, LineEnd::CrLf, "1 MB, CR LF"},
        {"100MB", 100 * kMiB, LineEnd::CrLf, "100 MB, CR LF"},
        {"100MB_LF", 100 * kMiB, LineEnd::Lf, "100 MB, LF alone: one line"},
    };
    return cases;
}

const ColourFileCase* findCase(std::string_view name) {
    for (const ColourFileCase& c : colourFileCases()) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

std::string gameFolder(const std::string& root, const ColourFileCase& c) {
    return root + '/' + c.name;
}

std::string colourFile(const std::string& root, const ColourFileCase& c) {
    return gameFolder(root, c) + "/data/carcols.dat";
}

std::string colourFileJoined(const std::string& root, const ColourFileCase& c) {
    return gameFolder(root, c) + "\\data\\carcols.dat";
}

bool writeColourFile(const std::string& path, std::int64_t bytes, LineEnd lineEnd) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    Writer out(fd, lineEnd);
    Numbers numbers;

    out.line("#");
    out.line("# carcols.dat: the colours of the vehicles");
    out.line("#");
    out.line("# col: the palette, one red,green,blue a line, numbered from 0");
    out.line("# car: a vehicle and its colour pairs, primary,secondary");
    out.line("#");
    out.line("col");
    for (int i = 0; i < kPalette; ++i) {
        out.line(std::to_string(numbers.next(256)) + ',' + std::to_string(numbers.next(256)) + ',' +
                 std::to_string(numbers.next(256)) + "\t\t# " + std::to_string(i));
    }
    out.line("end");
    out.line("");
    out.line("car");

    // Grow the section with the other vehicles, then put the vehicle's own line a
    // few lines before its end, where a reader has to go through all the rest.
    const std::string own = vehicleLine(kVehicle, numbers);
    const auto tail = static_cast<std::int64_t>(own.size()) + (kLinesAfterVehicle + 1) * 64;
    std::size_t next = 0;
    for (int lines = 0; out.written() < bytes - tail; ++lines) {
        if (lines % kLinesPerGroup == 0) {
            out.line("# group " + std::to_string(lines / kLinesPerGroup));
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
    const bool written = out.flush() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

bool writeGameFolders(const std::string& root) {
    for (const ColourFileCase& c : colourFileCases()) {
        std::error_code error;
        if (std::filesystem::exists(colourFile(root, c), error)) {
            continue;
        }
        std::filesystem::create_directories(gameFolder(root, c) + "/data", error);
        if (error || !writeColourFile(colourFile(root, c), c.bytes, c.lineEnd)) {
            return false;
        }
    }
    return true;
}

}  // namespace bench
