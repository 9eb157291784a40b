#include "game_colour_file.h"

#include "ascii_case.h"
#include "colour_file_replacement.h"
#include "platform.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
// `spans`, when given, gets where each number stands, its sign included.
std::size_t scanNumbers(std::string_view text, std::size_t from, std::int32_t* numbers,
                        std::size_t most, ByteRange* spans = nullptr) {
    std::size_t count = 0;
    std::size_t at = from;
    while (count < most) {
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
        const std::size_t start = at;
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
        if (spans != nullptr) {
            spans[count] = ByteRange{start, at};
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

// Where San Andreas looks for a line's word: past at most 10 bytes that its
// signed char puts at or below a blank.
std::string_view sanAndreasWordPart(std::string_view line) {
    std::size_t start = 0;
    while (start < 10 && start < line.size() && static_cast<signed char>(line[start]) <= ' ') {
        ++start;
    }
    return line.substr(start);
}

// gameLineWord as San Andreas tells it: the blanks beyond the tenth belong to
// the word, so such a line opens and closes nothing and is no comment.
std::string_view sanAndreasLineWord(std::string_view line) {
    const std::string_view part = sanAndreasWordPart(line);
    return part.empty() || part[0] == '#' ? std::string_view() : part.substr(0, 3);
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

std::string_view gameLineWord(std::string_view line) {
    // Its char is signed: bytes from 0x80 up are skipped along with the blanks.
    std::size_t start = 0;
    while (start < line.size() && static_cast<signed char>(line[start]) <= ' ') {
        ++start;
    }
    return start == line.size() || line[start] == '#' ? std::string_view() : line.substr(start, 3);
}

std::string_view gameVehicleName(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < line.size() && !isBlank(line[end])) {
        ++end;
    }
    return line.substr(start, end - start);
}

std::vector<std::int32_t> vehicleLineNumbers(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    const std::string_view name = gameVehicleName(line);
    std::size_t at = static_cast<std::size_t>(name.data() - line.data()) + name.size();
    std::vector<std::int32_t> numbers;
    std::int32_t number = 0;
    ByteRange span;
    while (scanNumbers(line, at, &number, 1, &span) == 1) {
        numbers.push_back(number);
        at = static_cast<std::size_t>(span.end);
    }
    return numbers;
}

GameLineReader::GameLineReader(ByteSource& source) : m_source(source), m_chunk(kChunk) {}

bool GameLineReader::refill() {
    if (m_failed) {
        return false;
    }
    if (m_beforeRead) {
        m_beforeRead(m_settled);
    }
    const std::size_t kept = m_end - m_pos;
    std::memmove(m_chunk.data(), m_chunk.data() + m_pos, kept);
    m_base += m_pos;
    m_pos = 0;
    m_end = kept;
    const std::int64_t got = m_source.read(m_chunk.data() + m_end, m_chunk.size() - m_end);
    if (got < 0) {
        m_failed = true;
        return false;
    }
    m_end += static_cast<std::size_t>(got);
    m_ended = got == 0;
    return true;
}

namespace {

// Blocks of this many bytes are looked at a vector at a time.
constexpr std::size_t kBlock = 64;
// A line cut by the game spans this many blocks without a LF at least.
constexpr int kBlocksOfALongLine = static_cast<int>(kGameLineLimit / kBlock) - 1;

}  // namespace

void GameLineReader::skipLinesNotBeginningWith(const std::array<char, 3>& firsts) {
    // Compared with bit 5 set, which takes both cases of a letter in one go (and
    // a few bytes more, which only cost a look).
    m_settled = m_base + m_pos;
    const std::array<char, 3> want{static_cast<char>(firsts[0] | 0x20),
                                   static_cast<char>(firsts[1] | 0x20),
                                   static_cast<char>(firsts[2] | 0x20)};
    if (m_end - m_pos <= kBlock && !m_ended && !refill()) {
        return;  // the error is told by next()
    }
    const char* const data = m_chunk.data();
    const char* block = data + m_pos;
    const char* const end = data + m_end;
    const auto matters = [&](char first) {
        const char folded = static_cast<char>(first | 0x20);
        return static_cast<signed char>(first) <= ' ' || folded == want[0] || folded == want[1] ||
               folded == want[2];
    };
    // The line at the current position itself needs a look unless plain.
    if (matters(data[m_pos])) {
        return;
    }
    int blocksWithoutLf = 0;
    bool looked = false;  // stopped at a block with a line that matters
    // Written without branches in the loop so that the compiler checks a block
    // a vector at a time; the byte after each LF is the first of a line.
    while (static_cast<std::size_t>(end - block) > kBlock) {
        unsigned char look = 0;
        unsigned char anyLf = 0;
        for (std::size_t i = 0; i < kBlock; ++i) {
            const char next = block[i + 1];
            const char folded = static_cast<char>(next | 0x20);
            // As numbers, so that no comparison is skipped for a branch.
            const unsigned char startsLine = block[i] == '\n';
            const unsigned char blank = static_cast<signed char>(next) < '!';
            const unsigned char wanted = static_cast<unsigned char>(
                static_cast<int>(folded == want[0]) | static_cast<int>(folded == want[1]) |
                static_cast<int>(folded == want[2]));
            look |= static_cast<unsigned char>(startsLine & (blank | wanted));
            anyLf |= startsLine;
        }
        blocksWithoutLf = anyLf ? 0 : blocksWithoutLf + 1;
        if (look) {
            looked = true;
            break;
        }
        if (blocksWithoutLf >= kBlocksOfALongLine) {
            break;
        }
        block += kBlock;
    }
    if (looked) {
        // On to the line that matters: the lines before it are plain, and too
        // short to be cut, for a LF stood in one of the few blocks before.
        for (std::size_t i = 0;; ++i) {
            if (block[i] == '\n' && matters(block[i + 1])) {
                m_pos = static_cast<std::size_t>(block - data) + i + 1;
                return;
            }
        }
    }
    // On to the start of the last line that began before the block that stopped.
    // Every line that ended before it was checked to be too short to be cut.
    for (const char* at = block; at != data + m_pos;) {
        if (*--at == '\n') {
            m_pos = static_cast<std::size_t>(at - data) + 1;
            return;
        }
    }
}

// Takes as many bytes at a time as the chunk holds, as fgets in text mode
// would hand them out one by one: a line ends at LF, a CR right before it is
// dropped, any other CR is a byte of the line, and the line is cut once it
// holds kGameLineLimit bytes.
GameLineReader::Status GameLineReader::next(std::string_view& line) {
    m_lineStart = m_base + m_pos;
    m_settled = m_lineStart;
    m_cut = false;
    std::size_t held = 0;  // bytes of the line kept in m_line from earlier chunks
    for (;;) {
        // Whether a CR ends the line is told by the byte after it.
        if (m_end - m_pos < 2 && !m_ended && !refill()) {
            return Status::Error;
        }
        const std::size_t available = m_end - m_pos;
        const char* bytes = m_chunk.data() + m_pos;
        if (available == 0) {
            if (held == 0) {
                return Status::EndOfFile;
            }
            m_lineEnd = m_base + m_pos;
            line = std::string_view(m_line.data(), held);
            return Status::Line;
        }
        const std::size_t room = kGameLineLimit - held;
        const std::size_t window = std::min(available, room + 1);
        if (const auto* lf = static_cast<const char*>(std::memchr(bytes, '\n', window))) {
            const auto at = static_cast<std::size_t>(lf - bytes);
            const std::size_t length = at > 0 && bytes[at - 1] == '\r' ? at - 1 : at;
            if (length < room) {
                m_lineEnd = m_base + m_pos + length;
                m_pos += at + 1;
                if (held == 0) {
                    line = std::string_view(bytes, length);
                } else {
                    std::memcpy(m_line.data() + held, bytes, length);
                    line = std::string_view(m_line.data(), held + length);
                }
                return Status::Line;
            }
        }
        // No line end in reach: take what there is, up to the limit.
        std::size_t take = std::min(available, room);
        if (take == available && bytes[take - 1] == '\r' && !m_ended) {
            --take;  // the next chunk tells whether it ends the line
        }
        std::memcpy(m_line.data() + held, bytes, take);
        held += take;
        m_pos += take;
        if (held == kGameLineLimit) {
            m_lineEnd = m_base + m_pos;
            m_cut = true;
            line = std::string_view(m_line.data(), held);
            return Status::Line;
        }
    }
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

std::optional<int> Palette::indexOf(const Rgb& colour) const {
    for (std::size_t index = 0; index < m_size; ++index) {
        if (m_known[index] && m_colours[index] == colour) {
            return static_cast<int>(index);
        }
    }
    return std::nullopt;
}

std::vector<std::vector<int>> repeatedColours(const Palette& palette) {
    std::vector<std::vector<int>> groups;
    std::bitset<Palette::kMaxColours> grouped;
    const auto size = static_cast<int>(palette.size());
    for (int first = 0; first < size; ++first) {
        const std::optional<Rgb> colour = palette.colour(first);
        if (!colour || grouped[static_cast<std::size_t>(first)]) {
            continue;
        }
        std::vector<int> group{first};
        for (int later = first + 1; later < size; ++later) {
            if (palette.colour(later) == colour) {
                group.push_back(later);
                grouped.set(static_cast<std::size_t>(later));
            }
        }
        if (group.size() > 1) {
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

std::optional<Rgb> rgbOfHex(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    std::uint8_t bytes[3] = {};
    for (std::size_t i = 0; i < 6; ++i) {
        const char c = text[i + 1];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] * 16 + digit);
    }
    return Rgb{bytes[0], bytes[1], bytes[2]};
}

std::string hexOf(const Rgb& colour) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t byte : {colour.red, colour.green, colour.blue}) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::string PaletteEnd::lineOf(const Rgb& colour) const {
    return std::to_string(colour.red) + separators[0] + std::to_string(colour.green) +
           separators[1] + std::to_string(colour.blue) + lineEnd;
}

namespace {

// What one line of the colour file is to the game.
struct GameLine {
    enum class Kind { Other, Colour, Vehicle } kind = Kind::Other;
    // The section the line opens, or the end line that closes one.
    enum class Turn { None, OpensColours, OpensCars, Ends } turn = Turn::None;
    std::optional<Rgb> colour;
    std::string_view name;
    std::string_view bytes;    // all of it as read, past a zero byte too
    std::string_view text;     // up to a zero byte, as the game's strings end
    bool fourColours = false;  // a vehicle's line in San Andreas' car4
};

// The sections as the game goes through them, and where new colour lines can go
// (PaletteEnd): at the end of the first col section, when it is the only one
// and no car section came before it.
class PaletteLayout {
  public:
    explicit PaletteLayout(std::size_t limit = Palette::kMaxColours) : m_limit(limit) {}
    // Each line in file order, `reader` telling where it lies. True for the
    // line that closes that col section.
    bool line(const GameLine& line, const GameLineReader& reader);
    PaletteEnd end() const;

  private:
    // The bytes between the numbers of a line that the game reads three from,
    // where they are what a colour file separates numbers with.
    // False, and nothing taken, for a line the game reads no colour from.
    bool takeSeparators(std::string_view text);

    std::size_t m_limit;
    int m_colourSections = 0;
    bool m_carsBegan = false;
    bool m_colourAfterCars = false;
    bool m_inFirst = false;  // within the col section new lines would go to
    bool m_firstClosed = false;
    std::size_t m_colours = 0;
    PaletteEnd m_end;
    // Where the line end of the style's line begins, until the next line
    // tells how long it is.
    std::optional<std::uint64_t> m_styleLineEnd;
};

bool PaletteLayout::line(const GameLine& line, const GameLineReader& reader) {
    if (m_styleLineEnd) {
        const std::uint64_t gap = reader.lineStart() - *m_styleLineEnd;
        if (gap == 0) {
            m_styleLineEnd = reader.lineEnd();  // a cut line goes on in this piece
        } else {
            m_end.lineEnd = gap == 2 ? "\r\n" : "\n";  // fgets drops the CR before a LF
            m_styleLineEnd.reset();
        }
    }
    switch (line.turn) {
        case GameLine::Turn::OpensColours:
            ++m_colourSections;
            m_colourAfterCars = m_colourAfterCars || m_carsBegan;
            if (m_colourSections == 1 && !m_carsBegan) {
                // Until a colour line says otherwise, the style of the games'
                // own files, ended as the section's first line is.
                m_inFirst = true;
                m_styleLineEnd = reader.lineEnd();
            }
            return false;
        case GameLine::Turn::OpensCars:
            m_carsBegan = true;
            return false;
        case GameLine::Turn::Ends:
            if (!m_inFirst) {
                return false;
            }
            m_inFirst = false;
            m_firstClosed = true;
            m_end.insertAt = reader.lineStart();
            return true;
        case GameLine::Turn::None:
            break;
    }
    if (line.kind == GameLine::Kind::Colour) {
        ++m_colours;
        if (m_inFirst && takeSeparators(line.text)) {
            m_styleLineEnd = reader.lineEnd();
        }
    }
    return false;
}

bool PaletteLayout::takeSeparators(std::string_view text) {
    std::int32_t rgb[3];
    ByteRange spans[3];
    // The game scans from the line's very first byte.
    if (scanNumbers(text, 0, rgb, 3, spans) != 3) {
        return false;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string_view between =
            text.substr(spans[i].end, spans[i + 1].begin - spans[i].end);
        // Another blank (a CR, a form feed) would be a line end or a stray byte
        // to other readers, and "1-2-3" has none at all.
        const bool plain =
            !between.empty() && between.find_first_not_of(" \t,") == std::string_view::npos;
        m_end.separators[i] = plain ? std::string(between) : std::string(",");
    }
    return true;
}

PaletteEnd PaletteLayout::end() const {
    PaletteEnd end = m_end;
    end.size = std::min(m_colours, Palette::kMaxColours);
    if (m_colourAfterCars) {
        end.room = PaletteRoom::AfterCars;
    } else if (m_colourSections != 1 || !m_firstClosed) {
        end.room = PaletteRoom::NoSection;
    } else {
        end.room = end.size >= m_limit ? PaletteRoom::Full : PaletteRoom::Room;
    }
    return end;
}

// Reads the colour file as the game does, calling `onLine(const GameLine&,
// const std::vector<ColourPair>&, const GameLineReader&)` for every line. The
// numbers are read only when `withNumbers`: finding a line needs none, and
// then `firstsIn(section)` names the first bytes of the lines that may matter
// there, and the others are passed over unread; nothing: every line matters.
enum class Section { None, Colours, Cars };
using Firsts = std::array<char, 3>;

template <bool withNumbers, typename OnLine, typename FirstsIn>
bool scanColourFile(ByteSource& source, OnLine&& onLine, FirstsIn&& firstsIn,
                    std::function<void(std::uint64_t)> beforeRead = {},
                    ColourFileRules rules = ColourFileRules::Gta3AndViceCity) {
    const bool sanAndreas = rules == ColourFileRules::SanAndreas;
    Section section = Section::None;
    bool fourColours = false;  // the car section is San Andreas' car4
    GameLineReader reader(source);
    reader.beforeEachRead(std::move(beforeRead));
    std::vector<ColourPair> pairs;
    std::string_view line;
    for (;;) {
        if (!withNumbers && !reader.lineCut()) {
            if (const std::optional<Firsts> firsts = firstsIn(section)) {
                reader.skipLinesNotBeginningWith(*firsts);
            }
        }
        switch (reader.next(line)) {
            case GameLineReader::Status::EndOfFile:
                return true;
            case GameLineReader::Status::Error:
                return false;
            case GameLineReader::Status::Line:
                break;
        }
        GameLine seen;
        seen.bytes = line;
        pairs.clear();
        // The game's strings end at a zero byte, whatever follows it.
        line = line.substr(0, line.find('\0'));
        seen.text = line;
        const std::string_view word = sanAndreas ? sanAndreasLineWord(line) : gameLineWord(line);
        if (word.empty()) {
            // blank or a comment
        } else if (section == Section::None) {
            if (word == "col") {
                section = Section::Colours;
                seen.turn = GameLine::Turn::OpensColours;
            } else if (word == "car") {
                section = Section::Cars;
                seen.turn = GameLine::Turn::OpensCars;
                // San Andreas looks for "car4" before "car"; the first two
                // games read both alike.
                fourColours = sanAndreas &&
                              sanAndreasSectionOpened(line) == SanAndreasSection::FourColourCars;
            }
        } else if (word == "end") {
            section = Section::None;
            seen.turn = GameLine::Turn::Ends;
        } else if (section == Section::Colours) {
            // The game scans the line from its very first byte, not from where the
            // blanks end: a line that begins with other bytes reads no numbers.
            seen.kind = GameLine::Kind::Colour;
            std::int32_t rgb[3];
            if (withNumbers && scanNumbers(line, 0, rgb, 3) == 3) {
                seen.colour = Rgb{lowByte(rgb[0]), lowByte(rgb[1]), lowByte(rgb[2])};
            }
        } else {
            seen.kind = GameLine::Kind::Vehicle;
            seen.name = gameVehicleName(line);
            seen.fourColours = fourColours;
            if (withNumbers) {
                const auto nameEnd =
                    static_cast<std::size_t>(seen.name.data() - line.data()) + seen.name.size();
                std::int32_t numbers[2 * kGamePairLimit];
                const std::size_t count = scanNumbers(line, nameEnd, numbers, 2 * kGamePairLimit);
                for (std::size_t i = 0; i + 1 < count; i += 2) {
                    pairs.push_back({lowByte(numbers[i]), lowByte(numbers[i + 1])});
                }
            }
        }
        onLine(seen, pairs, reader);
    }
}

}  // namespace

namespace {

bool readColourFile(ByteSource& source, ColourFileVisitor& visitor, PaletteLayout* layout) {
    return scanColourFile<true>(
        source,
        [&](const GameLine& line, const std::vector<ColourPair>& pairs,
            const GameLineReader& reader) {
            if (layout != nullptr) {
                layout->line(line, reader);
            }
            if (line.kind == GameLine::Kind::Colour) {
                visitor.colour(line.colour);
            } else if (line.kind == GameLine::Kind::Vehicle) {
                visitor.vehicle(line.name, pairs);
            }
        },
        [](Section) { return std::optional<Firsts>(); });
}

}  // namespace

bool readColourFile(ByteSource& source, ColourFileVisitor& visitor) {
    return readColourFile(source, visitor, nullptr);
}

std::size_t paletteLimitOf(ColourFileRules rules) {
    return rules == ColourFileRules::SanAndreas ? kSanAndreasPaletteLimit : Palette::kMaxColours;
}

GameVehicleLine findGameVehicleLine(ByteSource& source, std::string_view name,
                                    GameLineProgress* progress, PaletteEnd* palette,
                                    ColourFileRules rules) {
    GameVehicleLine found;
    // The line the game cut goes on in the pieces after it, and so may the
    // name's line, up to a CR.
    bool runsOn = false;
    bool nameLineRunsOn = false;
    const char first = name.empty() ? '\0' : name[0];
    // Only a section's start and end change what a line is, and only lines
    // that may name the vehicle count: commas are blanks before a name.
    const auto firstsIn = [&](Section section) -> std::optional<Firsts> {
        switch (section) {
            case Section::None:
                return Firsts{'c', 'c', 'c'};
            case Section::Colours:
                // The palette's numbers are counted line by line.
                if (palette != nullptr) {
                    return std::nullopt;
                }
                return Firsts{'e', 'e', 'e'};
            case Section::Cars:
                break;
        }
        return Firsts{'e', ',', first};
    };
    PaletteLayout layout(paletteLimitOf(rules));
    std::function<void(std::uint64_t)> beforeRead;
    if (progress != nullptr) {
        beforeRead = [&](std::uint64_t settled) {
            progress->before(settled, found.nameLine
                                          ? std::optional<std::uint64_t>(found.nameLine->begin)
                                          : std::nullopt);
        };
    }
    found.readable = scanColourFile<false>(
        source,
        [&](const GameLine& line, const std::vector<ColourPair>&, const GameLineReader& reader) {
            if (palette != nullptr && layout.line(line, reader) && progress != nullptr) {
                progress->paletteEnds(layout.end());
            }
            if (runsOn) {
                found.place->end = reader.lineEnd();
                runsOn = reader.lineCut();
                if (nameLineRunsOn) {
                    const std::size_t cr = line.bytes.find('\r');
                    nameLineRunsOn = cr == std::string_view::npos && runsOn;
                    found.nameLine->end =
                        cr == std::string_view::npos ? reader.lineEnd() : reader.lineStart() + cr;
                }
            }
            if (line.kind == GameLine::Kind::Vehicle && !name.empty() &&
                sameNameAsTheGame(line.name, name)) {
                found.place = ByteRange{reader.lineStart(), reader.lineEnd()};
                found.fourColours = line.fourColours;
                runsOn = reader.lineCut();
                // Only blanks stand before the name, CRs among them.
                const auto nameAt = static_cast<std::size_t>(line.name.data() - line.bytes.data());
                const std::size_t crBefore = line.bytes.substr(0, nameAt).rfind('\r');
                const std::size_t crAfter = line.bytes.find('\r', nameAt);
                found.nameLine = ByteRange{
                    reader.lineStart() + (crBefore == std::string_view::npos ? 0 : crBefore + 1),
                    crAfter == std::string_view::npos ? reader.lineEnd()
                                                      : reader.lineStart() + crAfter};
                nameLineRunsOn = crAfter == std::string_view::npos && runsOn;
            }
        },
        firstsIn, std::move(beforeRead), rules);
    if (!found.readable) {
        found.place.reset();
        found.nameLine.reset();
    }
    if (palette != nullptr) {
        *palette = layout.end();
    }
    return found;
}

namespace {

// Opens the colour file at `colourFilePath` and hands it to `read`; nothing
// when it cannot be opened.
template <typename Read>
auto readColourFileAt(const std::string& colourFilePath, Read read)
    -> decltype(read(std::declval<ByteSource&>())) {
    platform::File file = platform::File::openToRead(colourFilePath, kColourFileSizeCap);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    FileSource source(file);
    return read(source);
}

}  // namespace

std::optional<Palette> readPalette(ByteSource& source) {
    PaletteReader reader;
    if (!readColourFile(source, reader)) {
        return std::nullopt;
    }
    return reader.palette;
}

std::optional<Palette> readPalette(const std::string& colourFilePath) {
    return readColourFileAt(colourFilePath,
                            [&](ByteSource& source) { return readPalette(source); });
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

namespace {

// What a read of the colour file kept for `vehicleName` (UTF-8, any case),
// the map being keyed by the names in the file's bytes, in small letters.
template <typename Map>
const typename Map::mapped_type* keptFor(const Map& kept, std::string_view vehicleName) {
    const std::optional<std::string> name = platform::encodeText(vehicleName);
    if (!name) {
        return nullptr;
    }
    const auto found = kept.find(platform::lowerAscii(*name));
    return found == kept.end() ? nullptr : &found->second;
}

}  // namespace

const std::vector<ColourPair>* GameColours::pairsOf(std::string_view vehicleName) const {
    return keptFor(m_pairs, vehicleName);
}

std::optional<GameColours> readGameColours(ByteSource& source,
                                           const std::vector<std::string>& vehicles) {
    class Reader final : public ColourFileVisitor {
      public:
        explicit Reader(GameColours& into) : m_into(into) {}
        void colour(std::optional<Rgb> colour) override { m_into.palette.add(colour); }
        void vehicle(std::string_view name, const std::vector<ColourPair>& pairs) override {
            if (name.empty() || name.size() > m_into.m_longestWanted) {
                return;
            }
            std::string key = platform::lowerAscii(name);
            if (m_into.m_wanted.contains(key)) {
                // Every line resets the vehicle's pairs: the last one wins.
                m_into.m_pairs[std::move(key)] = pairs;
            }
        }

      private:
        GameColours& m_into;
    };
    GameColours colours;
    for (const std::string& vehicle : vehicles) {
        // A name the code page cannot hold has no line in the file.
        if (const std::optional<std::string> name = platform::encodeText(vehicle);
            name && !name->empty()) {
            colours.m_longestWanted = std::max(colours.m_longestWanted, name->size());
            colours.m_wanted.insert(platform::lowerAscii(*name));
        }
    }
    Reader reader(colours);
    PaletteLayout layout;
    if (!readColourFile(source, reader, &layout)) {
        return std::nullopt;
    }
    colours.room = layout.end().room;
    return colours;
}

std::optional<GameColours> readGameColours(const std::string& colourFilePath,
                                           const std::vector<std::string>& vehicles) {
    return readColourFileAt(colourFilePath,
                            [&](ByteSource& source) { return readGameColours(source, vehicles); });
}

std::optional<std::vector<ColourPair>> readVehicleColours(const std::string& colourFilePath,
                                                          const std::string& vehicleName) {
    return readColourFileAt(colourFilePath, [&](ByteSource& source) {
        return readVehicleColours(source, vehicleName);
    });
}

SanAndreasSection sanAndreasSectionOpened(std::string_view line) {
    const std::string_view word = sanAndreasWordPart(line.substr(0, line.find('\0')));
    if (word.starts_with("col")) {
        return SanAndreasSection::Colours;
    }
    if (word.starts_with("car4")) {
        return SanAndreasSection::FourColourCars;
    }
    if (word.starts_with("car")) {
        return SanAndreasSection::Cars;
    }
    return SanAndreasSection::None;
}

bool sanAndreasSectionClosed(std::string_view line) {
    return sanAndreasWordPart(line.substr(0, line.find('\0'))).starts_with("end");
}

namespace {

// The loader's one reading by San Andreas' rules, telling `layout` of every
// line where it is given.
bool readSanAndreasColourFile(ByteSource& source, SanAndreasColourFileVisitor& visitor,
                              PaletteLayout* layout) {
    SanAndreasVehicleColours colours;
    return scanColourFile<true>(
        source,
        [&](const GameLine& line, const std::vector<ColourPair>&, const GameLineReader& reader) {
            if (layout != nullptr) {
                layout->line(line, reader);
            }
            if (line.kind == GameLine::Kind::Colour) {
                visitor.colour(line.colour);
                return;
            }
            if (line.kind != GameLine::Kind::Vehicle || line.name.empty()) {
                return;  // no name for the game to find the vehicle by
            }
            const std::size_t nameEnd =
                static_cast<std::size_t>(line.name.data() - line.text.data()) + line.name.size();
            colours.fourColours = line.fourColours;
            const std::size_t perVariant = colours.fourColours ? 4 : 2;
            std::int32_t numbers[4 * kSanAndreasVariantLimit];
            const std::size_t count =
                scanNumbers(line.text, nameEnd, numbers, perVariant * kSanAndreasVariantLimit);
            colours.variants.clear();
            for (std::size_t i = 0; i + perVariant <= count; i += perVariant) {
                colours.variants.push_back(
                    {lowByte(numbers[i]), lowByte(numbers[i + 1]),
                     colours.fourColours ? lowByte(numbers[i + 2]) : std::uint8_t{0},
                     colours.fourColours ? lowByte(numbers[i + 3]) : std::uint8_t{0}});
            }
            visitor.vehicle(line.name, colours);
        },
        [](Section) { return std::optional<Firsts>(); }, {}, ColourFileRules::SanAndreas);
}

}  // namespace

bool readSanAndreasColourFile(ByteSource& source, SanAndreasColourFileVisitor& visitor) {
    return readSanAndreasColourFile(source, visitor, nullptr);
}

const SanAndreasVehicleColours* SanAndreasColours::coloursOf(std::string_view vehicleName) const {
    return keptFor(m_vehicles, vehicleName);
}

std::optional<SanAndreasColours> readSanAndreasColours(ByteSource& source,
                                                       const std::vector<std::string>& vehicles) {
    class Reader final : public SanAndreasColourFileVisitor {
      public:
        explicit Reader(SanAndreasColours& into) : m_into(into) {}
        void colour(std::optional<Rgb> colour) override {
            if (m_into.colourLines++ < kSanAndreasPaletteLimit) {
                m_into.palette.add(colour);
            }
        }
        void vehicle(std::string_view name, const SanAndreasVehicleColours& colours) override {
            if (name.size() > m_longestWanted) {
                return;
            }
            std::string key = platform::lowerAscii(name);
            if (m_wanted.contains(key)) {
                // Every line sets all of the vehicle's colours: the last one wins.
                m_into.m_vehicles[std::move(key)] = colours;
            }
        }
        void want(const std::string& vehicle) {
            // A name the code page cannot hold has no line in the file.
            if (const std::optional<std::string> name = platform::encodeText(vehicle);
                name && !name->empty()) {
                m_longestWanted = std::max(m_longestWanted, name->size());
                m_wanted.insert(platform::lowerAscii(*name));
            }
        }

      private:
        SanAndreasColours& m_into;
        std::unordered_set<std::string> m_wanted;
        std::size_t m_longestWanted = 0;
    };
    SanAndreasColours colours;
    Reader reader(colours);
    for (const std::string& vehicle : vehicles) {
        reader.want(vehicle);
    }
    PaletteLayout layout(kSanAndreasPaletteLimit);
    if (!readSanAndreasColourFile(source, reader, &layout)) {
        return std::nullopt;
    }
    colours.room = layout.end().room;
    return colours;
}

std::optional<SanAndreasColours> readSanAndreasColours(const std::string& colourFilePath,
                                                       const std::vector<std::string>& vehicles) {
    return readColourFileAt(colourFilePath, [&](ByteSource& source) {
        return readSanAndreasColours(source, vehicles);
    });
}

}  // namespace core
