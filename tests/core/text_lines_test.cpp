#include "text_lines.h"

#include <QBuffer>

#include <gtest/gtest.h>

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
    EXPECT_TRUE(writer.writeTextLine(u"Привет"_qs));
    writer.writeLine("");
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(out, QByteArray("first\r\n") + u"Привет"_qs.toUtf8() + "\r\n\r\n");
}

TEST(LineReader, ReportsAFailedRead) {
    QBuffer closed;  // never opened: every read fails
    LineReader reader(closed);
    QByteArray line;
    EXPECT_EQ(reader.readLine(line), LineReader::Status::Error);
}
