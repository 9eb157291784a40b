#include "text_lines.h"

#include "pieces_in_place.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace core;

namespace {

using Lines = std::vector<std::string>;

Lines readAll(const std::string& bytes, std::size_t chunk) {
    MemorySource source(bytes);
    LineReader reader(source, chunk);
    Lines lines;
    std::string line;
    while (reader.readLine(line) == LineReader::Status::Piece) {
        lines.push_back(line);
    }
    return lines;
}

// Hands out `before`, then fails every read.
class FailingSource final : public ByteSource {
  public:
    explicit FailingSource(std::string_view before = {}) : m_before(before) {}
    std::int64_t read(char* buffer, std::size_t size) override {
        const std::int64_t got = m_before.read(buffer, size);
        return got > 0 ? got : -1;
    }

  private:
    MemorySource m_before;
};

}  // namespace

struct LineCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

// Every case is read with several chunk sizes, so that a CR LF split across two
// reads is covered as well as one inside a read.
class LineReading : public ::testing::TestWithParam<std::tuple<LineCase, int>> {};

TEST_P(LineReading, SplitsAtCrLfAndLoneCrOnly) {
    const auto& [c, chunk] = GetParam();
    EXPECT_EQ(readAll(c.bytes, static_cast<std::size_t>(chunk)), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, LineReading,
    ::testing::Combine(
        ::testing::Values(
            LineCase{"Empty", "", {}}, LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
            LineCase{"LoneCr", "a\rb\r", {"a", "b"}},
            LineCase{"LoneLfIsAnOrdinaryByte", "a\nb\n", {"a\nb\n"}},
            LineCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
            LineCase{"OnlyALineEnd", "\r\n", {""}},
            LineCase{"EmptyLinesKept", "a\r\n\r\n\rb", {"a", "", "", "b"}},
            LineCase{"TwoEndsAtTheEnd", "a\r\n\r\n", {"a", ""}},
            LineCase{"CrThenLfLf", "a\r\n\nb", {"a", "\nb"}},
            LineCase{"UnmappedBytesUntouched", "\xff\xfe\x80\r\n\xc0", {"\xff\xfe\x80", "\xc0"}},
            LineCase{"ZeroBytesAreOrdinary",
                     std::string("a\0b\r\n\0", 6),
                     {std::string("a\0b", 3), std::string(1, '\0')}}),
        ::testing::Values(1, 2, 3, 4096)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_chunk" +
               std::to_string(std::get<1>(info.param));
    });

TEST(LineWriter, EndsEveryLineWithCrLfAndEncodesText) {
    StringSink sink;
    LineWriter writer(sink, 4);  // smaller than a line: exercises the pass-through
    writer.writeLine("first");
    EXPECT_TRUE(writer.writeTextLine("Привет"));
    writer.writeLine("");
    ASSERT_TRUE(writer.flush());
    // In the system's code page: UTF-8 here, 1251 under a Russian Windows.
    EXPECT_EQ(sink.bytes, "first\r\n" + *platform::encodeText("Привет") + "\r\n\r\n");
}

TEST(LineReader, ReportsAFailedRead) {
    FailingSource failing;  // every read fails
    LineReader reader(failing);
    std::string line;
    EXPECT_EQ(reader.readLine(line), LineReader::Status::Error);

    // The lines read before the failure come out; the failure then stays.
    FailingSource later("a\r\nb");
    LineReader laterReader(later, 2);
    EXPECT_EQ(laterReader.readLine(line), LineReader::Status::Piece);
    EXPECT_EQ(line, "a");
    EXPECT_EQ(laterReader.readLine(line), LineReader::Status::Error);
    EXPECT_EQ(laterReader.readLine(line), LineReader::Status::Error);
}

namespace {

// Picks the lines that begin with `head` followed by a comma or by their end.
class HeadPicker final : public LinePicker {
  public:
    explicit HeadPicker(std::string head) : m_head(std::move(head)) {}
    std::size_t prefixLength() const override { return m_head.empty() ? 0 : m_head.size() + 1; }
    char firstByte() const override { return m_head.empty() ? '\0' : m_head[0]; }
    bool picks(std::string_view prefix, bool lineEnded) const override {
        if (!prefix.starts_with(m_head)) {
            return false;
        }
        return prefix.size() == m_head.size() ? lineEnded : prefix[m_head.size()] == ',';
    }

  private:
    std::string m_head;
};

std::string copied(const std::string& bytes, std::size_t chunk, const LinePicker& picker) {
    MemorySource input(bytes);
    StringSink output;
    LineReader reader(input, chunk);
    LineWriter writer(output, chunk);
    EXPECT_TRUE(reader.copyLines(writer, picker, "R") && writer.flush());
    return output.bytes;
}

std::string copiedInPlace(const std::string& bytes, std::size_t piece, const LinePicker& picker) {
    test::PiecesInPlace input(bytes, piece);
    StringSink output;
    LineReader reader(input);
    LineWriter writer(output, piece);
    EXPECT_TRUE(reader.copyLines(writer, picker, "R") && writer.flush());
    EXPECT_FALSE(input.misused);
    return output.bytes;
}

// What the copy must give, from the line reader that the tests above pin down.
std::string copiedLineByLine(const std::string& bytes, const LinePicker& picker) {
    std::string out;
    const std::size_t need = picker.prefixLength();
    for (const std::string& line : readAll(bytes, 4096)) {
        const bool picked =
            need > 0 && picker.picks(std::string_view(line).substr(0, std::min(need, line.size())),
                                     line.size() < need);
        out += (picked ? std::string("R") : line) + "\r\n";
    }
    return out;
}

std::string lines(int count, const std::string& line) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += line + std::to_string(i) + "\r\n";
    }
    return out;
}

struct CopyCase {
    const char* name;
    std::string bytes;
};

}  // namespace

TEST(LineCopy, ReplacesPickedLinesAndEndsEveryLineWithCrLf) {
    const HeadPicker picker("N");
    EXPECT_EQ(copied("a\r\nN,1\rN\nb\r\nN\r\nNx\r\n\r\nc", 4096, picker),
              "a\r\nR\r\nN\nb\r\nR\r\nNx\r\n\r\nc\r\n");
}

// Every case is copied with chunks that split line ends, line starts and the
// blocks that are copied without a look, and must come out as copying it line
// by line would.
class LineCopying : public ::testing::TestWithParam<std::tuple<CopyCase, int>> {};

TEST_P(LineCopying, GivesWhatCopyingLineByLineGives) {
    const auto& [c, chunk] = GetParam();
    for (const HeadPicker& picker : {HeadPicker("N"), HeadPicker("Nam"), HeadPicker("")}) {
        EXPECT_EQ(copied(c.bytes, static_cast<std::size_t>(chunk), picker),
                  copiedLineByLine(c.bytes, picker));
        // Looked at where the bytes lie, in pieces of that size.
        EXPECT_EQ(copiedInPlace(c.bytes, static_cast<std::size_t>(chunk), picker),
                  copiedLineByLine(c.bytes, picker));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LineCopying,
    ::testing::Combine(
        ::testing::Values(
            CopyCase{"Empty", ""}, CopyCase{"OnlyALineEnd", "\r\n"},
            CopyCase{"PickedLines", "N\r\nN,1\r\nNam\rNam,\r\nNa,\r\nM,N\r\nNam"},
            CopyCase{"LoneCrAndLf", "a\rN,1\r\nb\nN,2\r\r\n\nN\r"},
            CopyCase{"LongPlainRun", lines(40, "plain, line ") + "N,1\r\n" + lines(40, "x")},
            CopyCase{"LoneCrInALongRun", lines(30, "a") + "b\rc\r\n" + lines(30, "d")},
            CopyCase{"LfThenTheFirstByte", lines(30, "a") + "b\nN,1\r\n" + lines(30, "e")},
            CopyCase{"FirstByteNotPicked", lines(30, "Nx,") + lines(30, "Na") + "Nam\r\n"},
            CopyCase{"PickedLongLine", "N," + std::string(300, 'y') + "\r\n" + lines(30, "z")},
            CopyCase{"EmptyLines", std::string(200, '\r') + "N\r\n" + lines(3, "\r\n")},
            CopyCase{"LongLastLine", lines(30, "a") + std::string(500, 'q')}),
        ::testing::Values(1, 2, 3, 7, 64, 65, 4096)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_chunk" +
               std::to_string(std::get<1>(info.param));
    });

// Places handed on as their bytes are read, each superseding the one before.
class PlacesAsRead final : public ByteSource, public CopyMarks {
  public:
    PlacesAsRead(std::string_view bytes, std::vector<std::uint64_t> places)
        : m_input(bytes), m_places(std::move(places)) {}
    std::int64_t read(char* buffer, std::size_t size) override {
        const std::int64_t got = m_input.read(buffer, size);
        m_read += static_cast<std::uint64_t>(std::max<std::int64_t>(got, 0));
        return got;
    }
    std::optional<std::uint64_t> latest() override {
        std::optional<std::uint64_t> last;
        for (const std::uint64_t place : m_places) {
            if (place < m_read) {
                last = place;
            }
        }
        return last;
    }
    void reached(std::uint64_t at, std::uint64_t written) override {
        noted.emplace_back(at, written);
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> noted;

  private:
    MemorySource m_input;
    std::vector<std::uint64_t> m_places;
    std::uint64_t m_read = 0;
};

// What the copy had written when it came to a place, whatever the chunks: none
// within a picked line, the last one always, and the copy itself unchanged.
TEST(LineCopy, TellsHowMuchItHadWrittenAtEachPlace) {
    const std::string bytes = "ab\r\nN,1\r\ncd\nef\rgh";
    // Where each place's byte went: after "ab\r\n", "R\r\n", "cd\nef" and "\r\n".
    const std::map<std::uint64_t, std::uint64_t> written{{1, 1}, {10, 8}, {12, 10}, {15, 14}};
    for (std::size_t chunk = 1; chunk <= bytes.size() + 1; ++chunk) {
        PlacesAsRead input(bytes, {1, 5, 10, 12, 15});
        StringSink output;
        LineReader reader(input, chunk);
        LineWriter writer(output, chunk);
        EXPECT_TRUE(reader.copyLines(writer, HeadPicker("N"), "R", &input) && writer.flush());
        EXPECT_EQ(output.bytes, "ab\r\nR\r\ncd\nef\r\ngh\r\n") << chunk;
        ASSERT_FALSE(input.noted.empty()) << chunk;
        EXPECT_EQ(input.noted.back().first, 15u) << chunk;
        for (const auto& [at, count] : input.noted) {
            ASSERT_EQ(written.count(at), 1u) << "noted within the picked line: " << at;
            EXPECT_EQ(count, written.at(at)) << at << " with chunks of " << chunk;
        }
    }
}

TEST(LineCopy, ReportsAFailedRead) {
    for (const std::string_view before : {std::string_view(), std::string_view("a\r\nN,1\r\nb")}) {
        FailingSource failing(before);
        StringSink output;
        LineReader reader(failing, 4);
        LineWriter writer(output);
        EXPECT_FALSE(reader.copyLines(writer, HeadPicker("N"), "R")) << before;
    }
}

TEST(LineCopy, ReportsAFailedWrite) {
    // Takes `room` bytes, then refuses every write.
    class FullSink final : public ByteSink {
      public:
        bool write(const char*, std::size_t size) override {
            if (size > room) {
                return false;
            }
            room -= size;
            return true;
        }
        std::size_t room = 5;
    };
    const std::string bytes = lines(200, "plain line ") + "N,1\r\n" + lines(200, "x");
    FullSink full;
    MemorySource input(bytes);
    LineReader reader(input, 64);
    LineWriter writer(full, 64);
    EXPECT_FALSE(reader.copyLines(writer, HeadPicker("N"), "R") && writer.flush());
    EXPECT_FALSE(writer.ok());
}

// Refuses its one write of number `failing` (from 0) and takes every other, as a
// disk does that is full for a moment.
class OnceFailingSink final : public ByteSink {
  public:
    explicit OnceFailingSink(int failing) : m_failing(failing) {}
    bool write(const char*, std::size_t) override { return calls++ != m_failing; }
    int calls = 0;

  private:
    int m_failing;
};

struct OneFailedWriteCase {
    const char* name;
    std::size_t lineLength;  // short lines go through the buffer, long ones straight on
    int failing;             // which of the sink's writes fails
};

class OneFailedWrite : public ::testing::TestWithParam<OneFailedWriteCase> {};

TEST_P(OneFailedWrite, AmongGoodOnesFailsTheCopyAndStopsWriting) {
    const OneFailedWriteCase& c = GetParam();
    std::string bytes;
    for (int i = 0; i < 40; ++i) {
        bytes += std::string(c.lineLength, 'a' + i % 26) + "\r\n";
    }
    bytes += "N,1\r\nlast";
    OnceFailingSink sink(c.failing);
    MemorySource input(bytes);
    LineReader reader(input, 64);
    LineWriter writer(sink, 64);
    const bool copied = reader.copyLines(writer, HeadPicker("N"), "R");
    const bool flushed = writer.flush();
    ASSERT_GT(sink.calls, c.failing) << "the case never reached the failing write";
    EXPECT_FALSE(copied && flushed);
    EXPECT_FALSE(writer.ok());
    // Nothing written after the failure: the copy has a hole and goes nowhere.
    EXPECT_EQ(sink.calls, c.failing + 1);
}

INSTANTIATE_TEST_SUITE_P(Writes, OneFailedWrite,
                         ::testing::Values(OneFailedWriteCase{"FirstOfTheBuffer", 10, 0},
                                           OneFailedWriteCase{"SecondOfTheBuffer", 10, 1},
                                           OneFailedWriteCase{"MiddleOfTheBuffer", 10, 3},
                                           OneFailedWriteCase{"FirstOfLongLines", 100, 0},
                                           OneFailedWriteCase{"MiddleOfLongLines", 100, 7}),
                         [](const auto& info) { return std::string(info.param.name); });
