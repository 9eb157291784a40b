#include "text_lines.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace core;

namespace {

QList<QByteArray> readAll(const QByteArray& bytes, qsizetype chunk) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(buffer, chunk);
    QList<QByteArray> lines;
    QByteArray line;
    while (reader.readLine(line) == LineReader::Status::Piece) {
        lines.append(line);
    }
    return lines;
}

}  // namespace

struct LineCase {
    const char* name;
    QByteArray bytes;
    QList<QByteArray> lines;
};

// Every case is read with several chunk sizes, so that a CR LF split across two
// reads is covered as well as one inside a read.
class LineReading : public ::testing::TestWithParam<std::tuple<LineCase, int>> {};

TEST_P(LineReading, SplitsAtCrLfAndLoneCrOnly) {
    const auto& [c, chunk] = GetParam();
    EXPECT_EQ(readAll(c.bytes, chunk), c.lines);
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
            LineCase{"UnmappedBytesUntouched", "\xff\xfe\x80\r\n\xc0", {"\xff\xfe\x80", "\xc0"}}),
        ::testing::Values(1, 2, 3, 4096)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_chunk" +
               std::to_string(std::get<1>(info.param));
    });

TEST(LineWriter, EndsEveryLineWithCrLfAndEncodesText) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    LineWriter writer(buffer, 4);  // smaller than a line: exercises the pass-through
    writer.writeLine("first");
    EXPECT_TRUE(writer.writeTextLine(u"Привет"_s));
    writer.writeLine("");
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(out, QByteArray("first\r\n") + u"Привет"_s.toUtf8() + "\r\n\r\n");
}

TEST(LineReader, ReportsAFailedRead) {
    QBuffer closed;  // never opened: every read fails
    LineReader reader(closed);
    QByteArray line;
    EXPECT_EQ(reader.readLine(line), LineReader::Status::Error);
}

namespace {

// Picks the lines that begin with `head` followed by a comma or by their end.
class HeadPicker final : public LinePicker {
  public:
    explicit HeadPicker(QByteArray head) : m_head(std::move(head)) {}
    qsizetype prefixLength() const override { return m_head.isEmpty() ? 0 : m_head.size() + 1; }
    char firstByte() const override { return m_head.isEmpty() ? '\0' : m_head[0]; }
    bool picks(QByteArrayView prefix, bool lineEnded) const override {
        if (!prefix.startsWith(m_head)) {
            return false;
        }
        return prefix.size() == m_head.size() ? lineEnded : prefix[m_head.size()] == ',';
    }

  private:
    QByteArray m_head;
};

QByteArray copied(const QByteArray& bytes, qsizetype chunk, const LinePicker& picker) {
    QByteArray in = bytes;
    QBuffer input(&in);
    input.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer output(&out);
    output.open(QIODevice::WriteOnly);
    LineReader reader(input, chunk);
    LineWriter writer(output, chunk);
    EXPECT_TRUE(reader.copyLines(writer, picker, "R") && writer.flush());
    return out;
}

// What the copy must give, from the line reader that the tests above pin down.
QByteArray copiedLineByLine(const QByteArray& bytes, const LinePicker& picker) {
    QByteArray out;
    const qsizetype need = picker.prefixLength();
    for (const QByteArray& line : readAll(bytes, 4096)) {
        const bool picked =
            need > 0 && picker.picks(line.first(std::min(need, line.size())), line.size() < need);
        out += (picked ? QByteArray("R") : line) + "\r\n";
    }
    return out;
}

QByteArray lines(int count, const QByteArray& line) {
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        out += line + QByteArray::number(i) + "\r\n";
    }
    return out;
}

struct CopyCase {
    const char* name;
    QByteArray bytes;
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
        EXPECT_EQ(copied(c.bytes, chunk, picker), copiedLineByLine(c.bytes, picker));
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
            CopyCase{"PickedLongLine", "N," + QByteArray(300, 'y') + "\r\n" + lines(30, "z")},
            CopyCase{"EmptyLines", QByteArray(200, '\r') + "N\r\n" + lines(3, "\r\n")},
            CopyCase{"LongLastLine", lines(30, "a") + QByteArray(500, 'q')}),
        ::testing::Values(1, 2, 3, 7, 64, 65, 4096)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_chunk" +
               std::to_string(std::get<1>(info.param));
    });

TEST(LineCopy, ReportsAFailedRead) {
    QBuffer closed;
    QByteArray out;
    QBuffer output(&out);
    output.open(QIODevice::WriteOnly);
    LineReader reader(closed);
    LineWriter writer(output);
    EXPECT_FALSE(reader.copyLines(writer, HeadPicker("N"), "R"));
}
