#include "game_colour_file.h"

#include "platform.h"

namespace core {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// What the game's scanf takes for a blank; commas count too, for the loader
// turns them into spaces before it scans a line.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ',';
}

// Reads whole numbers from `text` as the game's sscanf("%d %d ...") does: each
// after any blanks, with an optional sign, stopping at the first that is not
// one. A number too big for its 32 bits wraps, as the game's runtime lets it.
std::size_t scanNumbers(std::string_view text, std::size_t from, std::int32_t* numbers,
                        std::size_t most) {
    std::size_t count = 0;
    std::size_t at = from;
    while (count < most) {
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
        bool negative = false;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            negative = text[at] == '-';
            ++at;
        }
        if (at == text.size() || text[at] < '0' || text[at] > '9') {
            break;
        }
        std::uint32_t value = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
        }
        numbers[count++] = static_cast<std::int32_t>(negative ? 0u - value : value);
    }
    return count;
}

// The game keeps each number of a colour or a pair in a byte.
std::uint8_t lowByte(std::int32_t number) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(number) & 0xFFu);
}

bool sameNameAsTheGame(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) {
            return false;
        }
    }
    return true;
}

class PaletteReader final : public ColourFileVisitor {
  public:
    void colour(std::optional<Rgb> colour) override { palette.add(colour); }
    void vehicle(std::string_view, const std::vector<ColourPair>&) override {}
    Palette palette;
};

class VehicleColoursReader final : public ColourFileVisitor {
  public:
    explicit VehicleColoursReader(std::string name) : m_name(std::move(name)) {}
    void colour(std::optional<Rgb>) override {}
    void vehicle(std::string_view name, const std::vector<ColourPair>& pairs) override {
        if (sameNameAsTheGame(name, m_name)) {
            found = pairs;
        }
    }
    std::optional<std::vector<ColourPair>> found;

  private:
    std::string m_name;
};

}  // namespace

GameLineReader::GameLineReader(ByteSource& source) : m_source(source), m_chunk(kChunk) {}

int GameLineReader::peekByte() {
    if (m_pos == m_end) {
        if (m_failed) {
            return -2;
        }
        if (m_ended) {
            return -1;
        }
        const std::int64_t got = m_source.read(m_chunk.data(), m_chunk.size());
        if (got < 0) {
            m_failed = true;
            return -2;
        }
        m_pos = 0;
        m_end = static_cast<std::size_t>(got);
        if (got == 0) {
            m_ended = true;
            return -1;
        }
    }
    return static_cast<unsigned char>(m_chunk[m_pos]);
}

int GameLineReader::getByte() {
    const int c = peekByte();
    if (c >= 0) {
        ++m_pos;
    }
    return c;
}

GameLineReader::Status GameLineReader::next(std::string_view& line) {
    std::size_t length = 0;
    for (;;) {
        int c = getByte();
        if (c == -2) {
            return Status::Error;
        }
        if (c == -1) {
            if (length == 0) {
                return Status::EndOfFile;
            }
            break;
        }
        // Text mode: CR LF reads as LF alone; a lone CR stays a byte of the line.
        if (c == '\r') {
            const int after = peekByte();
            if (after == -2) {
                return Status::Error;
            }
            if (after == '\n') {
                c = getByte();
            }
        }
        if (c == '\n') {
            break;
        }
        m_line[length++] = static_cast<char>(c);
        if (length == m_line.size()) {
            break;  // the rest of the line is the next line to the game
        }
    }
    line = std::string_view(m_line.data(), length);
    return Status::Line;
}

std::optional<Rgb> Palette::colour(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_size ||
        !m_known[static_cast<std::size_t>(index)]) {
        return std::nullopt;
    }
    return m_colours[static_cast<std::size_t>(index)];
}

void Palette::add(std::optional<Rgb> colour) {
    // The game has room for 256 and writes past its table beyond that; what
    // lies there is no colour of the palette.
    if (m_size == kMaxColours) {
        return;
    }
    if (colour) {
        m_colours[m_size] = *colour;
        m_known.set(m_size);
    }
    ++m_size;
}

bool readColourFile(ByteSource& source, ColourFileVisitor& visitor) {
    enum class Section { None, Colours, Cars };
    Section section = Section::None;
    GameLineReader reader(source);
    std::vector<ColourPair> pairs;
    std::string_view line;
    for (;;) {
        switch (reader.next(line)) {
            case GameLineReader::Status::EndOfFile:
                return true;
            case GameLineReader::Status::Error:
                return false;
            case GameLineReader::Status::Line:
                break;
        }
        // The game's strings end at a zero byte, whatever follows it.
        line = line.substr(0, line.find('\0'));
        // Its char is signed: bytes from 0x80 up are skipped along with the blanks.
        std::size_t start = 0;
        while (start < line.size() && static_cast<signed char>(line[start]) <= ' ') {
            ++start;
        }
        if (start == line.size() || line[start] == '#') {
            continue;
        }
        const std::string_view word = line.substr(start, 3);
        if (section == Section::None) {
            if (word == "col") {
                section = Section::Colours;
            } else if (word == "car") {
                section = Section::Cars;
            }
            continue;
        }
        if (word == "end") {
            section = Section::None;
            continue;
        }
        // The game scans the line from its very first byte, not from where the
        // blanks end: a line that begins with other bytes reads no numbers.
        if (section == Section::Colours) {
            std::int32_t rgb[3];
            if (scanNumbers(line, 0, rgb, 3) == 3) {
                visitor.colour(Rgb{lowByte(rgb[0]), lowByte(rgb[1]), lowByte(rgb[2])});
            } else {
                visitor.colour(std::nullopt);
            }
            continue;
        }
        std::size_t nameStart = 0;
        while (nameStart < line.size() && isBlank(line[nameStart])) {
            ++nameStart;
        }
        std::size_t nameEnd = nameStart;
        while (nameEnd < line.size() && !isBlank(line[nameEnd])) {
            ++nameEnd;
        }
        std::int32_t numbers[2 * kGamePairLimit];
        const std::size_t count = scanNumbers(line, nameEnd, numbers, 2 * kGamePairLimit);
        pairs.clear();
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            pairs.push_back({lowByte(numbers[i]), lowByte(numbers[i + 1])});
        }
        visitor.vehicle(line.substr(nameStart, nameEnd - nameStart), pairs);
    }
}

std::optional<Palette> readPalette(ByteSource& source) {
    PaletteReader reader;
    if (!readColourFile(source, reader)) {
        return std::nullopt;
    }
    return reader.palette;
}

std::optional<Palette> readPalette(const std::string& colourFilePath) {
    platform::File file = platform::File::open(colourFilePath, platform::File::Access::Read);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    FileSource source(file);
    return readPalette(source);
}

std::optional<std::vector<ColourPair>> readVehicleColours(ByteSource& source,
                                                          const std::string& vehicleName) {
    // A name the code page cannot hold has no line in the file.
    std::optional<std::string> name = platform::encodeText(vehicleName);
    if (!name || name->empty()) {
        return std::nullopt;
    }
    VehicleColoursReader reader(std::move(*name));
    if (!readColourFile(source, reader)) {
        return std::nullopt;
    }
    return reader.found;
}

std::optional<std::vector<ColourPair>> readVehicleColours(const std::string& colourFilePath,
                                                          const std::string& vehicleName) {
    platform::File file = platform::File::open(colourFilePath, platform::File::Access::Read);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    FileSource source(file);
    return readVehicleColours(source, vehicleName);
}

}  // namespace core
