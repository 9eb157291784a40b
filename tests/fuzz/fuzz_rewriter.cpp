// The colour-file rewriter on a small file in a temporary game folder, held to
// a plain model: matching lines replaced, the line the game reads for the
// vehicle replaced too where it is not one of them (the part of it on the
// name's own line, for a lone CR ends a line for carpaint), every other byte
// kept, every line ended with CR LF, and no temporary file left. The game's
// line is found here line by line from the game line reader's lines, which
// its own tests pin, and the rewrite's quicker search must agree.
#include "colour_file_rewriter.h"
#include "fuzz_support.h"
#include "game_colour_file.h"
#include "platform.h"
#include "text_lines.h"

#include <algorithm>
#include <cstdint>

namespace {

// The first bytes of the input give a field's length, then the field; what
// is left is the colour file.
std::string_view takeField(std::string_view& input, std::size_t longest) {
    if (input.empty()) {
        return {};
    }
    const std::size_t length =
        std::min<std::size_t>(static_cast<uint8_t>(input[0]) % (longest + 1), input.size() - 1);
    const std::string_view field = input.substr(1, length);
    input.remove_prefix(1 + length);
    return field;
}

bool isVehiclesLine(std::string_view line, std::string_view name) {
    if (name.empty() || !line.starts_with(name)) {
        return false;
    }
    if (line.size() == name.size()) {
        return true;
    }
    const char next = line[name.size()];
    return next == ',' || next == ' ' || next == '\t';
}

// A line as the line reader splits the file: its bytes, where they begin, and
// whether a line end closes it.
struct PlacedLine {
    std::string bytes;
    std::size_t start = 0;
    bool ended = false;
};

std::vector<PlacedLine> placedLines(std::string_view bytes) {
    std::vector<PlacedLine> lines;
    PlacedLine line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!open) {
            line = PlacedLine{{}, i, false};
            open = true;
        }
        if (bytes[i] == '\r') {
            line.ended = true;
            lines.push_back(line);
            open = false;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line.bytes += bytes[i];
        }
    }
    if (open) {
        lines.push_back(line);
    }
    return lines;
}

bool isGameBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ',';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// San Andreas' line for a vehicle also says whether it stands in car4.
struct ModelLine {
    std::optional<core::ByteRange> place;
    bool fourColours = false;
};

// What a line opens or closes to San Andreas: told by its section readers'
// own tests of a line's first bytes after at most 10 blanks.
enum class Turn { Nothing, Skipped, Opens, Closes };
Turn sanAndreasTurn(std::string_view line, bool inSection, core::SanAndreasSection& opened) {
    std::size_t start = 0;
    while (start < 10 && start < line.size() && static_cast<signed char>(line[start]) <= ' ') {
        ++start;
    }
    if (start == line.size() || line[start] == '#') {
        return Turn::Skipped;
    }
    if (!inSection) {
        opened = core::sanAndreasSectionOpened(line);
        return Turn::Opens;
    }
    return core::sanAndreasSectionClosed(line) ? Turn::Closes : Turn::Nothing;
}

// The game's line for `name`: of the lines of car sections (a section opens
// with a line whose first word begins with "col" or "car" outside one, and
// ends with one whose first word begins with "end"), the last whose first
// word is the name in any case; the rest of a cut line runs on with it. San
// Andreas tells the words by its own rules, car4 among them.
ModelLine gamesLine(std::string_view file, std::string_view name, bool sanAndreas = false) {
    core::MemorySource source(file);
    core::GameLineReader reader(source);
    ModelLine found;
    bool runsOn = false;
    enum { None, Colours, Cars, FourColourCars } section = None;
    std::string_view piece;
    while (reader.next(piece) == core::GameLineReader::Status::Line) {
        if (runsOn) {
            found.place->end = reader.lineEnd();
        }
        runsOn = runsOn && reader.lineCut();
        const std::string_view line = piece.substr(0, piece.find('\0'));
        if (sanAndreas) {
            core::SanAndreasSection opened = core::SanAndreasSection::None;
            switch (sanAndreasTurn(line, section != None, opened)) {
                case Turn::Skipped:
                    continue;
                case Turn::Opens:
                    section = opened == core::SanAndreasSection::Colours          ? Colours
                              : opened == core::SanAndreasSection::Cars           ? Cars
                              : opened == core::SanAndreasSection::FourColourCars ? FourColourCars
                                                                                  : None;
                    continue;
                case Turn::Closes:
                    section = None;
                    continue;
                case Turn::Nothing:
                    break;
            }
        } else {
            const std::string_view word = core::gameLineWord(line);
            if (word.empty()) {
                continue;
            }
            if (section == None) {
                section = word == "col" ? Colours : word == "car" ? Cars : None;
                continue;
            }
            if (word == "end") {
                section = None;
                continue;
            }
        }
        const std::string_view first = core::gameVehicleName(line);
        if ((section == Cars || section == FourColourCars) && !name.empty() &&
            first.size() == name.size() &&
            std::equal(first.begin(), first.end(), name.begin(),
                       [](char a, char b) { return upper(a) == upper(b); })) {
            found = {core::ByteRange{reader.lineStart(), reader.lineEnd()},
                     section == FourColourCars};
            runsOn = reader.lineCut();
        }
    }
    return found;
}

// What the rewrite replaces of the game's line: from the last CR before the
// name (only blanks stand there) to the first CR after it.
core::ByteRange onTheNamesLine(std::string_view file, core::ByteRange line) {
    std::size_t name = static_cast<std::size_t>(line.begin);
    while (isGameBlank(file[name])) {
        ++name;
    }
    const std::string_view before = file.substr(line.begin, name - line.begin);
    const std::string_view after = file.substr(name, line.end - name);
    const std::size_t crBefore = before.rfind('\r');
    const std::size_t crAfter = after.find('\r');
    return core::ByteRange{
        crBefore == std::string_view::npos ? line.begin : line.begin + crBefore + 1,
        crAfter == std::string_view::npos ? line.end : name + crAfter};
}

// The file as the rewrite should leave it: the picked lines replaced; the
// bytes of `other`, unless it begins within a picked line, replaced in place,
// the rest of the line it ends in carried on without a look at its start.
std::string expectedFile(std::string_view file, std::string_view name, std::string_view replacement,
                         std::optional<core::ByteRange> other, bool& replacedAny) {
    const std::vector<PlacedLine> lines = placedLines(file);
    if (other) {
        for (const PlacedLine& line : lines) {
            if (line.start <= other->begin && other->begin <= line.start + line.bytes.size() &&
                isVehiclesLine(line.bytes, name)) {
                other.reset();
                break;
            }
        }
    }
    std::string expected;
    replacedAny = false;
    const auto copy = [&](std::string_view bytes, bool firstContinues, bool lastContinues) {
        const std::vector<PlacedLine> part = placedLines(bytes);
        for (std::size_t i = 0; i < part.size(); ++i) {
            const bool continuing = firstContinues && i == 0;
            const bool picked = !continuing && isVehiclesLine(part[i].bytes, name);
            replacedAny = replacedAny || picked;
            expected += picked ? std::string(replacement) : part[i].bytes;
            if (part[i].ended || !(lastContinues && i + 1 == part.size())) {
                expected += "\r\n";
            }
        }
    };
    if (!other) {
        copy(file, false, false);
        return expected;
    }
    const auto begin = static_cast<std::size_t>(other->begin);
    const auto end = static_cast<std::size_t>(std::min<std::uint64_t>(other->end, file.size()));
    copy(file.substr(0, begin), false, true);
    expected += replacement;
    replacedAny = true;
    const std::string_view rest = file.substr(end);
    if (rest.empty()) {
        expected += "\r\n";
    } else {
        copy(rest, true, false);
    }
    return expected;
}

// Where the game's reading puts the end of the palette and how its last colour
// line is written, found plainly line by line: new colours go before the end
// line of the one col section, which no car section comes before.
struct PaletteModel {
    int sections = 0;
    bool afterCars = false;
    bool closed = false;
    std::size_t size = 0;  // every col line counts, up to the game's 256
    std::size_t insertAt = 0;
    std::string separators[2] = {",", ","};
    std::string lineEnd;

    bool room() const { return sections == 1 && !afterCars && closed && size < 256; }
    std::string line(std::string_view numbers[3]) const {
        return std::string(numbers[0]) + separators[0] + std::string(numbers[1]) + separators[1] +
               std::string(numbers[2]) + lineEnd;
    }
};

// The bytes between the first three numbers the game's "%d %d %d" takes, from
// the line's first byte; false when it takes fewer.
bool separatorsOf(std::string_view line, std::string* separators) {
    std::size_t at = 0;
    std::size_t ends[3] = {};
    std::size_t starts[3] = {};
    for (int i = 0; i < 3; ++i) {
        while (at < line.size() && isGameBlank(line[at])) {
            ++at;
        }
        starts[i] = at;
        if (at < line.size() && (line[at] == '-' || line[at] == '+')) {
            ++at;
        }
        if (at == line.size() || line[at] < '0' || line[at] > '9') {
            return false;
        }
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            ++at;
        }
        ends[i] = at;
    }
    for (int i = 0; i < 2; ++i) {
        const std::string_view between = line.substr(ends[i], starts[i + 1] - ends[i]);
        const bool plain =
            !between.empty() && between.find_first_not_of(" \t,") == std::string_view::npos;
        separators[i] = plain ? std::string(between) : std::string(",");
    }
    return true;
}

PaletteModel paletteOf(std::string_view file) {
    core::MemorySource source(file);
    core::GameLineReader reader(source);
    PaletteModel model;
    enum { None, Colours, Cars } section = None;
    bool carsBegan = false;
    bool inFirst = false;
    std::optional<std::uint64_t> styleEnd;
    std::string_view piece;
    while (reader.next(piece) == core::GameLineReader::Status::Line) {
        const std::string_view line = piece.substr(0, piece.find('\0'));
        const std::string_view word = core::gameLineWord(line);
        if (word.empty()) {
            continue;
        }
        if (section == None) {
            if (word == "col") {
                section = Colours;
                ++model.sections;
                model.afterCars = model.afterCars || carsBegan;
                if (model.sections == 1 && !carsBegan) {
                    inFirst = true;
                    styleEnd = reader.lineEnd();
                }
            } else if (word == "car") {
                section = Cars;
                carsBegan = true;
            }
        } else if (word == "end") {
            if (inFirst) {
                inFirst = false;
                model.closed = true;
                model.insertAt = static_cast<std::size_t>(reader.lineStart());
            }
            section = None;
        } else if (section == Colours) {
            model.size = std::min<std::size_t>(model.size + 1, 256);
            std::string separators[2];
            if (inFirst && separatorsOf(line, separators)) {
                model.separators[0] = separators[0];
                model.separators[1] = separators[1];
                styleEnd = reader.lineEnd();
            }
        }
    }
    if (styleEnd) {
        // The LF that ends the line as written, cut or not; a CR right before it
        // is part of its end.
        const std::size_t lf = file.find('\n', static_cast<std::size_t>(*styleEnd));
        model.lineEnd =
            lf != std::string_view::npos && lf > *styleEnd && file[lf - 1] == '\r' ? "\r\n" : "\n";
    }
    return model;
}

// The file as the rewrite should leave it, with the game's line found in it.
std::string expectedRewrite(std::string_view file, const std::optional<std::string>& name,
                            std::string_view replacement, bool& replaced) {
    std::optional<core::ByteRange> gameLine;
    if (name) {
        gameLine = gamesLine(file, *name).place;
        if (gameLine) {
            gameLine = onTheNamesLine(file, *gameLine);
        }
    }
    return expectedFile(file, name.value_or(std::string()), replacement, gameLine, replaced);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string vehicle = platform::decodeText(takeField(input, 15));
    const std::string paintJob = platform::decodeText(takeField(input, 31));
    const std::string_view colourFile = input;

    const std::string game = fuzz::scratchFolder() + "/game";
    static const bool made = [&] {
        std::error_code error;
        std::filesystem::create_directories(game + "/data", error);
        return !error;
    }();
    fuzz::check(made);
    const std::string colourPath = game + "/data/carcols.dat";
    fuzz::writeFile(colourPath, colourFile);

    const core::RewriteResult result =
        core::RewriteColourFile(game + "\\data\\carcols.dat", game, vehicle, paintJob);

    const std::optional<std::string> name = platform::encodeText(vehicle);
    const std::optional<std::string> replacement = platform::encodeText(paintJob);
    const std::string after = fuzz::readFile(colourPath);
    if (!replacement) {
        // A paint-job line the code page cannot hold is refused before any write.
        fuzz::check(result == core::RewriteResult::OtherFailure && after == colourFile);
        return 0;
    }
    std::optional<core::ByteRange> gameLine;
    if (name) {
        core::MemorySource source(colourFile);
        const core::GameVehicleLine found = core::findGameVehicleLine(source, *name);
        gameLine = gamesLine(colourFile, *name).place;
        fuzz::check(found.readable && found.place == gameLine);
        // San Andreas' rules find its line, and its section, as its model does.
        core::MemorySource again(colourFile);
        const core::GameVehicleLine sanAndreas = core::findGameVehicleLine(
            again, *name, nullptr, nullptr, core::ColourFileRules::SanAndreas);
        const ModelLine model = gamesLine(colourFile, *name, true);
        fuzz::check(sanAndreas.readable && sanAndreas.place == model.place &&
                    (!model.place || sanAndreas.fourColours == model.fourColours));
        if (gameLine) {
            gameLine = onTheNamesLine(colourFile, *gameLine);
            fuzz::check(found.nameLine == gameLine);
        }
    }
    bool replaced = false;
    const std::string expected =
        expectedFile(colourFile, name.value_or(std::string()), *replacement, gameLine, replaced);
    if (!replaced) {
        // Without the vehicle's line nothing changes, so nothing is written.
        fuzz::check(result == core::RewriteResult::NoVehicleLine && after == colourFile);
    } else {
        fuzz::check(result == core::RewriteResult::Success && after == expected);
    }
    std::error_code error;
    fuzz::check(std::filesystem::symlink_status(game + "/data/carcols_mod.dat", error).type() ==
                std::filesystem::file_type::not_found);

    // Again with a colour added: before the end line of the one col section, in
    // the style of its last colour line, or nothing written at all.
    fuzz::writeFile(colourPath, colourFile);
    const PaletteModel palette = paletteOf(colourFile);
    const core::RewriteResult added = core::RewriteColourFile(
        game + "\\data\\carcols.dat", game, vehicle, paintJob,
        core::NewColours{static_cast<int>(palette.size), {core::Rgb{16, 32, 48}}});
    const std::string afterAdding = fuzz::readFile(colourPath);
    std::string_view numbers[3] = {"16", "32", "48"};
    const std::string newLine = palette.line(numbers);
    bool allInPalette = true;
    for (const std::int32_t index : core::vehicleLineNumbers(*replacement)) {
        allInPalette =
            allInPalette && index >= 0 && static_cast<std::size_t>(index) <= palette.size;
    }
    bool endLinePicked = false;
    for (const PlacedLine& line : placedLines(colourFile)) {
        if (palette.closed && line.start <= palette.insertAt &&
            palette.insertAt <= line.start + line.bytes.size() &&
            isVehiclesLine(line.bytes, name.value_or(std::string()))) {
            endLinePicked = true;
        }
    }
    if (palette.size >= 256) {
        // No file could take one more: refused before it is read.
        fuzz::check(added == core::RewriteResult::PaletteFull && afterAdding == colourFile);
    } else if (!replaced) {
        fuzz::check(added == core::RewriteResult::NoVehicleLine && afterAdding == colourFile);
    } else if (!palette.room()) {
        fuzz::check(added == core::RewriteResult::NoPaletteSection && afterAdding == colourFile);
    } else if (endLinePicked) {
        // The section's end line is one the copy replaces: nowhere to put them.
        fuzz::check(added == core::RewriteResult::OtherFailure && afterAdding == colourFile);
    } else if (!allInPalette) {
        fuzz::check(added == core::RewriteResult::Refused && afterAdding == colourFile);
    } else if (!isVehiclesLine(newLine.substr(0, newLine.find_first_of("\r\n")),
                               name.value_or(std::string()))) {
        // (A vehicle named like the new line would have it picked by the model.)
        const std::string inserted = std::string(colourFile.substr(0, palette.insertAt)) + newLine +
                                     std::string(colourFile.substr(palette.insertAt));
        bool replacedThere = false;
        fuzz::check(added == core::RewriteResult::Success &&
                    afterAdding == expectedRewrite(inserted, name, *replacement, replacedThere));
    }
    return 0;
}
