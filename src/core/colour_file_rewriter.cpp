#include "colour_file_rewriter.h"

#include "game_colour_file.h"
#include "game_folder.h"
#include "original_colour_file.h"
#include "platform.h"
#include "text_lines.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace core {

namespace {

RewriteResult failureFor(const std::string& joinedPath) {
    return platform::parentFolderExists(joinedPath) ? RewriteResult::OtherFailure
                                                    : RewriteResult::PathFailure;
}

// Decides each line from its first bytes only, so that nothing but a short prefix
// is ever looked at, however long the line.
class LineMatcher final : public LinePicker {
  public:
    // A name the code page cannot hold cannot begin any line of the file.
    explicit LineMatcher(const std::optional<std::string>& name)
        : m_name(name.value_or(std::string())) {}

    // An empty name matches no line.
    std::size_t prefixLength() const override { return m_name.empty() ? 0 : m_name.size() + 1; }
    char firstByte() const override { return m_name.empty() ? '\0' : m_name[0]; }

    // A line matches when it is the name alone, or the name followed by a comma,
    // a space or a tab.
    bool picks(std::string_view prefix, bool lineEnded) const override {
        const std::size_t n = m_name.size();
        // Most lines differ in their first byte; the rest are compared in full.
        if (n == 0 || prefix.size() < n || prefix[0] != m_name[0] ||
            std::memcmp(prefix.data(), m_name.data(), n) != 0) {
            return false;
        }
        const bool picked = prefix.size() == n
                                ? lineEnded
                                : prefix[n] == ',' || prefix[n] == ' ' || prefix[n] == '\t';
        m_picked = m_picked || picked;
        return picked;
    }

    // Some line was replaced: without one the copy is the file as it was.
    bool pickedAny() const { return m_picked; }

  private:
    std::string m_name;
    mutable bool m_picked = false;
};

// The colour file's bytes on their way from the thread that reads them, and
// looks for the game's line as it goes, to the copy. The copy is handed only
// bytes whose lines have been looked at, so that the place of the game's line
// is known before the copy comes to it; the room is bounded, so memory stays
// flat whatever the file.
class Handoff {
  public:
    // The line finder reads at most kRead at a time, and settles all but the
    // line it is in before each read: what it holds unsettled and one read
    // besides always fit, so it never waits for room that the copy cannot give.
    static constexpr std::size_t kRoom = 1024 * 1024;
    static constexpr std::size_t kRead = kRoom / 4;
    // The copy that looks at the ring in place keeps at most the first bytes of
    // a line besides.
    static_assert(2 * kRead + kGameLineLimit + 2 + ViewSource::kRoomBefore < kRoom);

    Handoff() : m_ring(ViewSource::kRoomBefore + kRoom) {}

    // The reading side. Every byte before `settled` may go to the copy, and
    // `latest` is the last game line's place among them.
    void settle(std::uint64_t settled, std::optional<std::uint64_t> latest) {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_settled = settled;
        m_latest = latest;
        wakeTaker();
    }
    // False once the copy has given up.
    bool put(const char* data, std::size_t size) {
        std::unique_lock<std::mutex> hold(m_mutex);
        if (m_put - m_taken + size > kRoom) {
            // Woken once the copy has made room for more than this one put, so
            // that the two sides do not take turns at every chunk.
            m_putNeeds = size;
            m_putterWaits.wait(hold, [&] { return m_end != End::Open || room() >= size; });
            m_putNeeds = 0;
        }
        if (m_end != End::Open) {
            return false;
        }
        copyIn(data, size);
        m_put += size;
        wakeTaker();
        return true;
    }
    // All is read and looked at, `latest` the last game line's place, or
    // reading failed.
    void finish(bool read, std::optional<std::uint64_t> latest) {
        const std::lock_guard<std::mutex> hold(m_mutex);
        if (m_end == End::Open) {
            m_end = read ? End::Read : End::Failed;
            m_latest = latest;
        }
        m_takerWaits.notify_all();
    }

    // The copying side, as a ByteSource reads: bytes taken, 0 at the end, -1
    // when reading failed.
    std::int64_t take(char* buffer, std::size_t size) {
        std::unique_lock<std::mutex> hold(m_mutex);
        if (!waitForBytes(hold)) {
            return -1;
        }
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(size, ready() - m_taken));
        copyOut(buffer, count);
        m_taken += count;
        m_given = m_taken;
        wakePutter();
        return static_cast<std::int64_t>(count);
    }
    // The same bytes where they lie in the ring, the copy looking at them in
    // place: the room before the ring's first byte is the copy's own.
    std::int64_t view(char*& data, std::uint64_t done) {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_taken = std::max(m_taken, done);
        wakePutter();
        if (!waitForBytes(hold)) {
            return -1;
        }
        const auto at = static_cast<std::size_t>(m_given % kRoom);
        // A quarter at a time, so that the reading side has room again soon.
        const auto count = static_cast<std::size_t>(
            std::min<std::uint64_t>({ready() - m_given, kRoom - at, kRead}));
        data = ring() + at;
        m_given += count;
        return static_cast<std::int64_t>(count);
    }
    std::optional<std::uint64_t> latest() {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_latest;
    }
    // The col section's end, told by the reading side before it settles
    // anything after it.
    void paletteEnds(const PaletteEnd& end) {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_paletteEnd = end;
    }
    std::optional<PaletteEnd> paletteEnd() {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_paletteEnd;
    }
    // How many bytes went through, once all are read.
    std::uint64_t total() {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_put;
    }
    // The copy failed: the reading side stops at its next put.
    void giveUp() {
        const std::lock_guard<std::mutex> hold(m_mutex);
        if (m_end == End::Open) {
            m_end = End::GivenUp;
        }
        m_putterWaits.notify_all();
    }

  private:
    enum class End { Open, Read, Failed, GivenUp };

    // Up to where the copy may take.
    std::uint64_t ready() const { return m_end == End::Read ? m_put : std::min(m_put, m_settled); }
    std::size_t room() const { return kRoom - static_cast<std::size_t>(m_put - m_taken); }
    void wakeTaker() {
        if (m_takerWaiting) {
            m_takerWaits.notify_all();
        }
    }
    // The put that waits for room, once there is room for more than it.
    void wakePutter() {
        if (m_putNeeds > 0 && room() >= std::max(m_putNeeds, kRoom / 2)) {
            m_putterWaits.notify_all();
        }
    }
    // Until there are bytes the copy has not been handed, or the end; false
    // when reading failed or the copy gave up.
    bool waitForBytes(std::unique_lock<std::mutex>& hold) {
        if (m_end == End::Open && ready() == m_given) {
            m_takerWaiting = true;
            m_takerWaits.wait(hold, [&] { return m_end != End::Open || ready() > m_given; });
            m_takerWaiting = false;
        }
        return m_end != End::Failed && m_end != End::GivenUp;
    }
    // The ring's bytes from a stream position on, in at most two pieces.
    char* ring() { return m_ring.data() + ViewSource::kRoomBefore; }
    void copyIn(const char* data, std::size_t size) {
        const auto at = static_cast<std::size_t>(m_put % kRoom);
        const std::size_t first = std::min(size, kRoom - at);
        std::memcpy(ring() + at, data, first);
        std::memcpy(ring(), data + first, size - first);
    }
    void copyOut(char* buffer, std::size_t size) {
        const auto at = static_cast<std::size_t>(m_taken % kRoom);
        const std::size_t first = std::min(size, kRoom - at);
        std::memcpy(buffer, ring() + at, first);
        std::memcpy(buffer + first, ring(), size - first);
    }

    std::mutex m_mutex;
    std::condition_variable m_takerWaits;
    std::condition_variable m_putterWaits;
    std::vector<char> m_ring;
    std::uint64_t m_put = 0;
    std::uint64_t m_taken = 0;  // the copy is done with the bytes before
    std::uint64_t m_given = 0;  // the copy has been handed the bytes before
    std::uint64_t m_settled = 0;
    std::optional<std::uint64_t> m_latest;
    std::optional<PaletteEnd> m_paletteEnd;
    std::size_t m_putNeeds = 0;  // the reading side waits for this much room
    bool m_takerWaiting = false;
    End m_end = End::Open;
};

// How many bytes a hint to the system covers: a few a file, so that they cost
// nothing, and the disk and the cache have work from the start.
constexpr std::uint64_t kHintEvery = 8 * 1024 * 1024;

// The line finder's side: reads the colour file and hands every byte on. The
// old file's room in the system's cache goes as it is read, on this thread:
// it would otherwise all go at once when the new file replaces it.
class FinderSide final : public ByteSource, public GameLineProgress {
  public:
    FinderSide(platform::File& file, Handoff& to) : m_file(file), m_to(to) {}
    std::int64_t read(char* buffer, std::size_t size) override {
        const std::int64_t got = m_file.read(buffer, std::min(size, Handoff::kRead));
        if (got > 0) {
            m_read += static_cast<std::uint64_t>(got);
            if (m_read - m_forgotten >= kHintEvery) {
                m_file.readOnce(m_forgotten, m_read - m_forgotten);
                m_forgotten = m_read;
            }
            if (!m_to.put(buffer, static_cast<std::size_t>(got))) {
                return -1;
            }
        }
        return got;
    }
    void before(std::uint64_t settled, std::optional<std::uint64_t> latest) override {
        m_to.settle(settled, latest);
    }
    void paletteEnds(const PaletteEnd& end) override { m_to.paletteEnds(end); }

  private:
    platform::File& m_file;
    Handoff& m_to;
    std::uint64_t m_read = 0;
    std::uint64_t m_forgotten = 0;
};

// The temporary file's sink, which sends what it is given on its way to the
// disk as it goes, so that the flush at the end waits for the last of it only.
class WritingBehind final : public ByteSink {
  public:
    explicit WritingBehind(platform::File& file) : m_file(file) {}
    bool write(const char* data, std::size_t size) override {
        if (!m_file.write(data, size)) {
            return false;
        }
        m_written += size;
        if (m_written - m_pushed >= kHintEvery) {
            m_file.writeBehind(m_pushed, m_written - m_pushed);
            m_pushed = m_written;
        }
        return true;
    }

  private:
    platform::File& m_file;
    std::uint64_t m_written = 0;
    std::uint64_t m_pushed = 0;
};

// The copy's side: its bytes, and the place of the game's line among them. The
// new colour lines are written where the col section's end line begins, which
// comes before any game's line: that place is noted first.
class CopySide final : public ByteSource, public ViewSource, public CopyMarks {
  public:
    CopySide(Handoff& from, const NewColours* colours, LineWriter& writer)
        : m_from(from), m_colours(colours), m_writer(writer) {}
    std::int64_t read(char* buffer, std::size_t size) override { return m_from.take(buffer, size); }
    std::int64_t next(char*& data, std::uint64_t done) override { return m_from.view(data, done); }
    std::optional<std::uint64_t> latest() override {
        if (m_colours != nullptr && !m_colours->empty() && !inserted) {
            m_paletteEnd = m_from.paletteEnd();
            if (m_paletteEnd) {
                return m_paletteEnd->insertAt;
            }
        }
        return m_from.latest();
    }
    void reached(std::uint64_t at, std::uint64_t written) override {
        if (m_paletteEnd && !inserted && at == m_paletteEnd->insertAt) {
            for (const Rgb& colour : m_colours->colours) {
                m_writer.write(m_paletteEnd->lineOf(colour));
            }
            inserted = true;
            return;
        }
        came = Place{at, written};
    }

    struct Place {
        std::uint64_t at = 0;
        std::uint64_t written = 0;
    };
    // The last place of a game's line that the copy came to outside a picked line.
    std::optional<Place> came;
    // The new colours are written.
    bool inserted = false;

  private:
    Handoff& m_from;
    const NewColours* m_colours;
    LineWriter& m_writer;
    std::optional<PaletteEnd> m_paletteEnd;
};

// The game's line looked for on a thread of its own, over the bytes the copy
// is handed. Waits for it on every way out.
class GameLineSearch {
  public:
    // With `palette`, the col section is read too (PaletteEnd).
    GameLineSearch(platform::File& file, std::string_view name, bool palette, ColourFileRules rules)
        : m_finderSide(file, m_handoff) {
        m_thread = std::thread([this, name, palette, rules] {
            GameVehicleLine line;
            line.readable = false;
            try {
                line = findGameVehicleLine(m_finderSide, name, &m_finderSide,
                                           palette ? &m_palette : nullptr, rules);
            } catch (...) {
                // No memory for its chunk: a failure like any other read's.
            }
            m_line = line;
            m_handoff.finish(line.readable, line.nameLine
                                                ? std::optional<std::uint64_t>(line.nameLine->begin)
                                                : std::nullopt);
        });
    }
    ~GameLineSearch() {
        m_handoff.giveUp();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    GameLineSearch(const GameLineSearch&) = delete;
    GameLineSearch& operator=(const GameLineSearch&) = delete;

    Handoff& handoff() { return m_handoff; }
    // The game's line, once the copy has taken every byte, or has failed and
    // stops the search.
    const GameVehicleLine& line() {
        m_handoff.giveUp();
        m_thread.join();
        return m_line;
    }
    // Once line() has been asked for.
    const PaletteEnd& palette() const { return m_palette; }

  private:
    Handoff m_handoff;
    FinderSide m_finderSide;
    GameVehicleLine m_line;
    PaletteEnd m_palette;
    std::thread m_thread;
};

// Copies the colour file with the vehicle's lines replaced, the game's line
// too: it is the last of its kind in the file, which is known only at the end,
// so the copy notes where each came, and the output from the last one on is
// written again with it replaced. In the games' files that is a few lines.
// With `colours` the file's palette is read as well, into `palette`, and the
// colours are written at the end of its col section; `inserted` says whether
// they were.
bool copyReplaced(platform::File& colourFile, platform::File& temp, const LineMatcher& matcher,
                  std::string_view name, std::string_view replacement, bool& replacedAny,
                  const NewColours* colours, PaletteEnd& palette, bool& inserted,
                  ColourFileRules rules, GameVehicleLine& gameLine) {
    FileSource file(colourFile);
    WritingBehind sink(temp);
    LineWriter writer(sink);
    std::optional<CopySide::Place> came;
    std::uint64_t total = 0;
    {
        std::optional<GameLineSearch> search;
        try {
            search.emplace(colourFile, name, colours != nullptr, rules);
        } catch (const std::system_error&) {
            return false;  // no thread to be had
        }
        CopySide handed(search->handoff(), colours, writer);
        // The ring is looked at in place, unless a line's first bytes may not
        // fit in the room before it.
        std::optional<LineReader> inPlace;
        std::optional<LineReader> copying;
        if (matcher.prefixLength() + 2 <= ViewSource::kRoomBefore) {
            inPlace.emplace(static_cast<ViewSource&>(handed));
        } else {
            copying.emplace(static_cast<ByteSource&>(handed));
        }
        LineReader& reader = inPlace ? *inPlace : *copying;
        const bool copied = reader.copyLines(writer, matcher, replacement, &handed);
        gameLine = search->line();
        if (!copied || !gameLine.readable) {
            return false;
        }
        came = handed.came;
        inserted = handed.inserted;
        palette = search->palette();
        total = search->handoff().total();
    }
    const std::optional<ByteRange> nameLine = gameLine.nameLine;
    replacedAny = matcher.pickedAny() || nameLine.has_value();
    if (!came || !nameLine || came->at != nameLine->begin) {
        return writer.flush();  // no game's line, or one within a picked line
    }
    if (!writer.flush() || !temp.cutTo(came->written) || !colourFile.seekTo(nameLine->end)) {
        return false;
    }
    writer.write(replacement);
    CountingSource rest(file, nameLine->end);
    LineReader reader(rest);
    reader.continueLine();
    // The rest must be what the first pass read: the file has not changed.
    return reader.copyLines(writer, matcher, replacement) && writer.flush() && rest.bytes == total;
}

// What the palette read with the copy says of the new colours and of the line's
// indices: nothing when the rewrite may go on.
std::optional<RewriteResult> paletteRefusal(const NewColours& colours, const PaletteEnd& palette,
                                            bool inserted, std::string_view replacement,
                                            std::size_t limit) {
    if (!colours.empty()) {
        switch (palette.room) {
            case PaletteRoom::NoSection:
            case PaletteRoom::AfterCars:
                return RewriteResult::NoPaletteSection;
            case PaletteRoom::Room:
            case PaletteRoom::Full:
                break;
        }
        // San Andreas' file may hold more colour lines than its table.
        if (palette.size > limit) {
            return RewriteResult::PaletteFull;
        }
        if (palette.size != static_cast<std::size_t>(colours.firstIndex)) {
            return RewriteResult::PaletteChanged;
        }
        if (palette.size + colours.colours.size() > limit) {
            return RewriteResult::PaletteFull;
        }
        if (!inserted) {
            // The section's end lay within a line that was replaced.
            return RewriteResult::OtherFailure;
        }
    }
    const std::size_t size = std::min(palette.size + colours.colours.size(), limit);
    for (const std::int32_t index : vehicleLineNumbers(replacement)) {
        // The game would paint with a colour of its table that no line set.
        if (index < 0 || static_cast<std::size_t>(index) >= size) {
            return RewriteResult::Refused;
        }
    }
    return std::nullopt;
}

// A San Andreas line names whole variants of the section the game reads the
// vehicle's colours from, four colours each in car4 and two in car: the game
// drops the colours of a last variant cut short. With no such line the game
// takes no colours from what is replaced.
bool fitsItsSection(ColourFileRules rules, const GameVehicleLine& gameLine,
                    std::string_view replacement) {
    if (rules != ColourFileRules::SanAndreas || !gameLine.nameLine) {
        return true;
    }
    return vehicleLineNumbers(replacement).size() % (gameLine.fourColours ? 4 : 2) == 0;
}

RewriteResult rewrite(ColourFileRules rules, const std::string& colourFilePath,
                      const std::string& gameFolder, const std::string& vehicleName,
                      const std::string& paintJobLine, const NewColours* colours, Original original,
                      KeptOriginal* kept, std::uint64_t sizeCap) {
    const std::size_t limit = paletteLimitOf(rules);
    const std::optional<std::string> replacement = platform::encodeText(paintJobLine);
    // The game would read the rest of a longer line as a line of its own,
    // named after a vehicle it does not know, and crash as it starts.
    if (replacement && replacement->size() > kGameLineLimit) {
        return RewriteResult::LineTooLong;
    }
    if (colours != nullptr && !colours->empty()) {
        // No palette is that long, or these would not fit after it.
        if (colours->firstIndex < 0 || colours->firstIndex > static_cast<int>(limit)) {
            return RewriteResult::PaletteChanged;
        }
        if (colours->colours.size() > limit - static_cast<std::size_t>(colours->firstIndex)) {
            return RewriteResult::PaletteFull;
        }
    }
    const std::string lockPath = colourFileLockPath(gameFolder);
    // Never a lock at all, and waiting on it would only end in another box.
    if (whatStandsInTheWay(lockPath)) {
        return RewriteResult::LockInTheWay;
    }
    platform::FolderLock::Result locked = platform::FolderLock::Result::Failed;
    const platform::FolderLock lock = platform::FolderLock::take(lockPath, kLockPatience, locked);
    if (locked == platform::FolderLock::Result::Busy) {
        return RewriteResult::Busy;
    }
    if (locked != platform::FolderLock::Result::Locked) {
        return failureFor(lockPath);
    }
    // Every file below closes itself on every way out, so a later call starts clean.
    platform::ReadRefusal refusal = platform::ReadRefusal::None;
    platform::File colourFile = platform::File::openToRead(colourFilePath, sizeCap, &refusal);
    switch (refusal) {
        case platform::ReadRefusal::None:
            break;
        case platform::ReadRefusal::NotAFile:
            return RewriteResult::NotAFile;
        case platform::ReadRefusal::TooLarge:
            return RewriteResult::TooLarge;
        case platform::ReadRefusal::Missing:
        case platform::ReadRefusal::Failed:
            return failureFor(colourFilePath);
    }
    if (!replacement) {
        return RewriteResult::OtherFailure;
    }
    ColourFileReplacement replaced(colourFilePath, gameFolder);
    // The game's own file may be protected on purpose; leave it as it is, and
    // before a byte of it is copied.
    if (platform::isReadOnly(replaced.target())) {
        return RewriteResult::OtherFailure;
    }
    if (!replaced.begin()) {
        return replaced.blockedByAFolder() ? RewriteResult::TempInTheWay
                                           : failureFor(replaced.tempPath());
    }
    const std::optional<std::string> name = platform::encodeText(vehicleName);
    const LineMatcher matcher(name);
    // The game takes the vehicle's colours from a line that the match by the
    // name's first bytes may miss (another case, blanks before it): that one
    // is replaced too.
    bool replacedAny = false;
    PaletteEnd palette;
    bool inserted = false;
    GameVehicleLine gameLine;
    if (!copyReplaced(colourFile, replaced.file(), matcher, name.value_or(std::string()),
                      *replacement, replacedAny, colours, palette, inserted, rules, gameLine)) {
        return RewriteResult::OtherFailure;
    }
    if (colours != nullptr && replacedAny) {
        if (const std::optional<RewriteResult> refused =
                paletteRefusal(*colours, palette, inserted, *replacement, limit)) {
            return *refused;
        }
    }
    if (!fitsItsSection(rules, gameLine, *replacement)) {
        return RewriteResult::Refused;
    }
    const bool finished = replaced.finish(&colourFile);
    if (!colourFile.close() || !finished) {
        return RewriteResult::OtherFailure;
    }
    if (!replacedAny) {
        return RewriteResult::NoVehicleLine;
    }
    if (original == Original::Keep) {
        const KeptOriginal keeping = keepOriginal(colourFilePath, gameFolder);
        if (kept != nullptr) {
            *kept = keeping;
        }
        if (keeping.result == KeptOriginal::Result::Failure) {
            return RewriteResult::OtherFailure;
        }
    }
    if (!replaced.commit()) {
        return failureFor(replaced.target());
    }
    return RewriteResult::Success;
}

}  // namespace

RewriteResult RewriteColourFile(const std::string& colourFilePath, const std::string& gameFolder,
                                const std::string& vehicleName, const std::string& paintJobLine,
                                Original original, KeptOriginal* kept, std::uint64_t sizeCap) {
    return rewrite(ColourFileRules::Gta3AndViceCity, colourFilePath, gameFolder, vehicleName,
                   paintJobLine, nullptr, original, kept, sizeCap);
}

RewriteResult RewriteColourFile(const std::string& colourFilePath, const std::string& gameFolder,
                                const std::string& vehicleName, const std::string& paintJobLine,
                                const NewColours& newColours, Original original, KeptOriginal* kept,
                                std::uint64_t sizeCap) {
    return rewrite(ColourFileRules::Gta3AndViceCity, colourFilePath, gameFolder, vehicleName,
                   paintJobLine, &newColours, original, kept, sizeCap);
}

RewriteResult RewriteColourFile(ColourFileRules rules, const std::string& colourFilePath,
                                const std::string& gameFolder, const std::string& vehicleName,
                                const std::string& paintJobLine, const NewColours& newColours,
                                Original original, KeptOriginal* kept, std::uint64_t sizeCap) {
    return rewrite(rules, colourFilePath, gameFolder, vehicleName, paintJobLine, &newColours,
                   original, kept, sizeCap);
}

WriteRight rightToWrite(const std::string& colourFilePath, const std::string& gameFolder) {
    if (platform::exists(colourFilePath) && platform::isReadOnly(colourFilePath)) {
        return WriteRight::ReadOnlyFile;
    }
    if (platform::writeDenied(dataFolderOf(gameFolder)) || platform::writeDenied(colourFilePath)) {
        return WriteRight::Denied;
    }
    return WriteRight::Granted;
}

}  // namespace core
