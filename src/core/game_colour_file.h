#pragma once

#include "text_lines.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The colour file as the game itself reads it at start, which is not how
// carpaint reads its own files: the game's loader takes lines of at most 1023
// bytes that end at LF, reads commas and CR as spaces, and knows two sections.
// What the user sees of the palette and of a vehicle's colours must be what
// the game will show, so it is read here by the game's rules.
namespace core {

// The longest line the game reads whole: its loader reads 1023 bytes at a time
// (a 1024-byte buffer with its terminating zero), and the rest of a longer line
// comes back as a line of its own.
inline constexpr std::size_t kGameLineLimit = 1023;

// Splits bytes into lines as the game's loader does (fgets in text mode): CR LF
// and a lone LF end a line, a lone CR is a byte of the line, and a line longer
// than kGameLineLimit comes out in pieces of at most that many bytes. Reads in
// chunks and holds one piece at most, whatever the size of the file.
class GameLineReader {
  public:
    enum class Status { Line, EndOfFile, Error };

    explicit GameLineReader(ByteSource& source);

    // The next line without its end. The view stays valid until the next call.
    Status next(std::string_view& line);

    // Where the last line handed out lies in the stream: its first byte, and
    // the byte after its last one (where its line end begins).
    std::uint64_t lineStart() const { return m_lineStart; }
    std::uint64_t lineEnd() const { return m_lineEnd; }
    // The last line was cut at kGameLineLimit: the next one is the rest of it.
    bool lineCut() const { return m_cut; }

    // At the start of a line: passes over the lines that begin with a byte the
    // caller has no use for, so that the next line handed out is the first
    // that may matter. A line matters when its first byte is one of `firsts`
    // in either case, a blank or a byte from 0x80 up, or when it is long
    // enough to be cut.
    void skipLinesNotBeginningWith(const std::array<char, 3>& firsts);

    // Called before each read of the source with where the line being read
    // begins: every line before it has been handed out, or passed over.
    void beforeEachRead(std::function<void(std::uint64_t settled)> call) {
        m_beforeRead = std::move(call);
    }

  private:
    // Keeps the bytes from the current position and reads more after them.
    bool refill();

    ByteSource& m_source;
    std::function<void(std::uint64_t)> m_beforeRead;
    std::uint64_t m_settled = 0;
    std::vector<char> m_chunk;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_base = 0;  // where m_chunk[0] lies in the stream
    bool m_ended = false;
    bool m_failed = false;
    std::uint64_t m_lineStart = 0;
    std::uint64_t m_lineEnd = 0;
    bool m_cut = false;
    std::array<char, kGameLineLimit> m_line{};
};

// How the game tells one line of the colour file from another, `line` being
// what it holds of it (up to a zero byte): the first three bytes after those it
// skips first (blanks, and bytes from 0x80 up), which open and close the
// sections; nothing for a blank line or a comment.
std::string_view gameLineWord(std::string_view line);
// The vehicle's name on a line of a car section: the first bytes that are not
// blanks to the game, which counts commas as blanks too.
std::string_view gameVehicleName(std::string_view line);

// Every number the game reads after the vehicle's name on a line of a car
// section (it keeps the first 2 * kGamePairLimit), in the file's bytes.
std::vector<std::int32_t> vehicleLineNumbers(std::string_view line);

// A colour of the game's palette.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// "#RRGGBB", hex digits of either case; nothing for any other text.
std::optional<Rgb> rgbOfHex(std::string_view text);
// "#RRGGBB" in capitals.
std::string hexOf(const Rgb& colour);

// The game's palette: one entry a line of the col section, 0 first, up to 256.
// A line whose three numbers the game cannot read still takes its index but
// has no colour that can be told: the game keeps whatever it held before.
class Palette {
  public:
    static constexpr std::size_t kMaxColours = 256;

    // How many indices the col sections gave.
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Nothing for an index the file did not give, or gave unreadable numbers for.
    std::optional<Rgb> colour(int index) const;

    // Takes the next index; `colour` nothing for a line the game cannot read.
    void add(std::optional<Rgb> colour);

    // The first index that holds exactly `colour`; nothing when none does.
    std::optional<int> indexOf(const Rgb& colour) const;

  private:
    std::array<Rgb, kMaxColours> m_colours{};
    std::bitset<kMaxColours> m_known;
    std::size_t m_size = 0;
};

// The colours that stand in the palette more than once: for each, its indices
// ascending (two or more); groups in the order of their first index.
std::vector<std::vector<int>> repeatedColours(const Palette& palette);

// Whether new colour lines can be added to the file's palette, as read. They
// go at the end of the file's one col section, which must come before any car
// section: there every colour keeps its number, and the new one takes the next.
enum class PaletteRoom {
    Room,
    Full,       // 256 colours already: the game has room for no more
    NoSection,  // no col section closed by its end line, or more than one
    AfterCars,  // a col section after a car section
};

// Where new colour lines go and how they are written, as the game's reading
// of the file found it: before the end line of its col section, in the style
// of the section's last colour line that the game reads whole (the bytes
// between its numbers where they are blanks and commas, and its line end).
struct PaletteEnd {
    PaletteRoom room = PaletteRoom::NoSection;
    std::size_t size = 0;                   // the palette's size, as Palette counts it
    std::optional<std::uint64_t> insertAt;  // the first byte of the col section's end line
    std::array<std::string, 2> separators{",", ","};
    std::string lineEnd = "\r\n";

    // One colour line in that style.
    std::string lineOf(const Rgb& colour) const;
};

// One of a vehicle's colour variants: the main and the second colour index, as
// the game keeps them (a byte each).
struct ColourPair {
    std::uint8_t main = 0;
    std::uint8_t second = 0;
    friend bool operator==(const ColourPair&, const ColourPair&) = default;
};

// The game uses at most eight pairs of a vehicle's line.
inline constexpr std::size_t kGamePairLimit = 8;

// What the game takes from the colour file, line by line, in file order.
class ColourFileVisitor {
  public:
    virtual ~ColourFileVisitor() = default;
    // A line of a col section: the next index's colour, or nothing.
    virtual void colour(std::optional<Rgb> colour) = 0;
    // A line of a car section: the vehicle's name (its first word, in the
    // file's bytes) and the pairs the game takes from it.
    virtual void vehicle(std::string_view name, const std::vector<ColourPair>& pairs) = 0;
};

// Reads the colour file as the game does and tells `visitor` what it takes.
// False when reading fails.
bool readColourFile(ByteSource& source, ColourFileVisitor& visitor);

// Which game's loader reads the colour file: the first two games', or San
// Andreas', which tells a line's word after at most 10 blanks, takes a car4
// section of four colours a variant and has room for 128 colours
// (kSanAndreasPaletteLimit, below).
enum class ColourFileRules { Gta3AndViceCity, SanAndreas };

// How many colours the game's palette holds: more lines would write past it.
std::size_t paletteLimitOf(ColourFileRules rules);

// Where the line lies that the game takes `vehicleName`'s colours from: the last
// line of a car section whose first word is that name, compared as the game
// compares names. It runs from its first byte to its line end; a line the game
// cut at kGameLineLimit runs on to the end of the line as written. `name` is in
// the file's bytes.
struct GameVehicleLine {
    bool readable = true;  // false when reading failed
    std::optional<ByteRange> place;
    // The part of `place` on the same line as the name for carpaint's own
    // reader, for which a lone CR ends a line: from the last CR before the
    // name (blanks alone can stand there) to the first one after it. This is
    // what a rewrite replaces, so that a line that follows a lone CR, which the
    // game reads as part of the vehicle's line, is never lost with it.
    std::optional<ByteRange> nameLine;
    // San Andreas: that line stands in car4, so each of its variants is four
    // colours.
    bool fourColours = false;
};

// What a reader going along the same bytes learns while the line is looked for.
class GameLineProgress {
  public:
    virtual ~GameLineProgress() = default;
    // Told before each read of the source: every line before `settled` has
    // been looked at, and `latest` is where the nameLine of the last of them
    // that named the vehicle begins.
    virtual void before(std::uint64_t settled, std::optional<std::uint64_t> latest) = 0;
    // The end line of the file's first col section, before any car section,
    // has been read: told before the next read, so before anything after it
    // is settled.
    virtual void paletteEnds(const PaletteEnd&) {}
};

// With `palette`, every line of the col sections is read too, so that it
// says at the end where new colour lines go and whether they can.
// The palette is Full at the game's limit (paletteLimitOf).
GameVehicleLine findGameVehicleLine(ByteSource& source, std::string_view name,
                                    GameLineProgress* progress = nullptr,
                                    PaletteEnd* palette = nullptr,
                                    ColourFileRules rules = ColourFileRules::Gta3AndViceCity);

// The palette of the colour file at `colourFilePath`; nothing when the file
// cannot be read. A file without a col section gives an empty palette.
std::optional<Palette> readPalette(const std::string& colourFilePath);
std::optional<Palette> readPalette(ByteSource& source);

// The pairs the game gives `vehicleName` (UTF-8): those of the last of its
// lines, for each line resets them; names compare as the game compares them,
// without regard to case. Nothing when the file cannot be read or has no line
// for the vehicle.
std::optional<std::vector<ColourPair>> readVehicleColours(const std::string& colourFilePath,
                                                          const std::string& vehicleName);
std::optional<std::vector<ColourPair>> readVehicleColours(ByteSource& source,
                                                          const std::string& vehicleName);

// What the game takes from the colour file for the paint shop, read once when
// it opens: the palette and, for each vehicle of the shop's list, the pairs of
// the line the game reads. Every pick afterwards is answered from here, so
// that no key waits on the disk.
class GameColours {
  public:
    Palette palette;
    PaletteRoom room = PaletteRoom::NoSection;

    // The pairs of `vehicleName` (UTF-8, any case), or nothing where the file
    // has no line for it or the vehicle was not asked for.
    const std::vector<ColourPair>* pairsOf(std::string_view vehicleName) const;

  private:
    friend std::optional<GameColours> readGameColours(ByteSource&, const std::vector<std::string>&);
    // By the name in the file's bytes, in small letters: the game compares
    // names without case.
    std::unordered_map<std::string, std::vector<ColourPair>> m_pairs;
    // The names asked for, in the file's bytes and small letters: a line of any
    // other name is passed over, so that a file of millions of lines costs
    // no more memory than the list.
    std::unordered_set<std::string> m_wanted;
    std::size_t m_longestWanted = 0;
};

// Nothing when the file cannot be read. `vehicles` are the names the shop
// lists (UTF-8); only theirs are kept.
std::optional<GameColours> readGameColours(const std::string& colourFilePath,
                                           const std::vector<std::string>& vehicles);
std::optional<GameColours> readGameColours(ByteSource& source,
                                           const std::vector<std::string>& vehicles);

// San Andreas reads the colour file with the same loader and three changes:
// it skips at most 10 blanks before a line's word, it knows a third section,
// car4, whose lines give each variant four colours, and its palette has room
// for 128. Whichever section a vehicle's last line stands in gives all its
// colours: a line of car leaves colours 3 and 4 at 0.
inline constexpr std::size_t kSanAndreasPaletteLimit = 128;

// One of a San Andreas vehicle's variants: four colour indices, a byte each.
struct ColourQuad {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    std::uint8_t third = 0;
    std::uint8_t fourth = 0;
    friend bool operator==(const ColourQuad&, const ColourQuad&) = default;
};

// San Andreas takes at most eight variants of a line of either car section:
// the first 16 numbers of a car line, the first 32 of a car4 line, and of
// these as many whole pairs or fours as there are.
inline constexpr std::size_t kSanAndreasVariantLimit = 8;

enum class SanAndreasSection { None, Colours, Cars, FourColourCars };

// The section a line opens (None for any other line), told as San Andreas
// tells it, by the line's first bytes after at most 10 blanks (bytes from
// 0x80 up among them): "car4" before "car".
SanAndreasSection sanAndreasSectionOpened(std::string_view line);
// Whether a line of a section closes it: "end" after at most 10 blanks.
bool sanAndreasSectionClosed(std::string_view line);

// The colours San Andreas gives a vehicle: those of its last line.
struct SanAndreasVehicleColours {
    bool fourColours = false;  // that line stands in car4
    std::vector<ColourQuad> variants;
    friend bool operator==(const SanAndreasVehicleColours&,
                           const SanAndreasVehicleColours&) = default;
};

// What San Andreas takes from the colour file, line by line, in file order.
class SanAndreasColourFileVisitor {
  public:
    virtual ~SanAndreasColourFileVisitor() = default;
    // A line of a col section, the palette's next index: beyond
    // kSanAndreasPaletteLimit the game writes past its table.
    virtual void colour(std::optional<Rgb> colour) = 0;
    // A line of car or car4: the vehicle's name (in the file's bytes) and what
    // the game takes from it.
    virtual void vehicle(std::string_view name, const SanAndreasVehicleColours& colours) = 0;
};

// False when reading fails.
bool readSanAndreasColourFile(ByteSource& source, SanAndreasColourFileVisitor& visitor);

// What the paint shop takes from San Andreas' colour file, read once: its
// palette and the colours of each vehicle asked for.
class SanAndreasColours {
  public:
    // The first kSanAndreasPaletteLimit colours of the col sections.
    Palette palette;
    // Every line of the col sections: more than kSanAndreasPaletteLimit is a
    // palette the game cannot hold.
    std::size_t colourLines = 0;
    // Whether new colour lines can be added, as the rewrite will find it: Full
    // at the game's 128.
    PaletteRoom room = PaletteRoom::NoSection;

    // The colours of `vehicleName` (UTF-8, any case), or nothing where the file
    // has no line for it or it was not asked for.
    const SanAndreasVehicleColours* coloursOf(std::string_view vehicleName) const;

  private:
    friend std::optional<SanAndreasColours> readSanAndreasColours(ByteSource&,
                                                                  const std::vector<std::string>&);
    // By the name in the file's bytes, in small letters, only those asked for.
    std::unordered_map<std::string, SanAndreasVehicleColours> m_vehicles;
};

// Nothing when the file cannot be read. `vehicles` are the names the shop
// lists (UTF-8); only theirs are kept.
std::optional<SanAndreasColours> readSanAndreasColours(ByteSource& source,
                                                       const std::vector<std::string>& vehicles);
std::optional<SanAndreasColours> readSanAndreasColours(const std::string& colourFilePath,
                                                       const std::vector<std::string>& vehicles);

}  // namespace core
