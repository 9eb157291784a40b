// Reading a file that changes under the reader: every reader of the program
// (the colour file, its kept original, the settings, the lists, the game's
// archive) takes a file read to its end for the whole file, so a file that
// grew while it was read must fail the read rather than end it.
#include "platform.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void append(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
}

// Reads to the end in small pieces, as the line readers do; nothing when a
// read fails.
std::optional<std::string> readToEnd(platform::File& file) {
    std::string bytes;
    std::vector<char> buffer(7);
    for (;;) {
        const std::int64_t got = file.read(buffer.data(), buffer.size());
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

struct GrowthCase {
    const char* name;
    std::uint64_t cap;
    std::size_t readFirst;  // bytes read before the file grows
    std::size_t grows;      // bytes appended then; 0 for a file that stays
    friend void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }
};

class FileThatGrows : public ::testing::TestWithParam<GrowthCase> {};

}  // namespace

TEST_P(FileThatGrows, IsNeverTakenForWhole) {
    const GrowthCase& c = GetParam();
    const test::TempFolder folder;
    const fs::path path = folder.path() / "carcols.dat";
    const std::string held(40, 'a');
    test::writeBytes(path, held);

    platform::File file = platform::File::openToRead(test::utf8(path), c.cap);
    ASSERT_TRUE(file.isOpen());
    std::string first(c.readFirst, '\0');
    if (c.readFirst > 0) {
        ASSERT_EQ(file.read(first.data(), first.size()), static_cast<std::int64_t>(c.readFirst));
    }
    append(path, std::string(c.grows, 'b'));

    const std::optional<std::string> rest = readToEnd(file);
    if (c.grows == 0) {
        ASSERT_TRUE(rest.has_value()) << "a file that stayed as it was failed to read";
        EXPECT_EQ(first + *rest, held);
    } else {
        EXPECT_FALSE(rest.has_value())
            << "a file that grew was read as whole: " << (first + rest.value_or("")).size()
            << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileThatGrows,
    ::testing::Values(
        // Controls: a file as it was opened reads whole, up to its cap exactly.
        GrowthCase{"StaysAsItWas", 1000, 0, 0}, GrowthCase{"StaysAtItsCapExactly", 40, 0, 0},
        // Past the cap: the byte beyond it tells.
        GrowthCase{"PastItsCapBeforeAByteIsRead", 50, 0, 20},
        GrowthCase{"PastItsCapWhileItIsRead", 50, 21, 20},
        GrowthCase{"PastItsCapByOneByte", 40, 0, 1},
        // Within the cap, yet past what it held as it was opened.
        GrowthCase{"WithinItsCapBeforeAByteIsRead", 1000, 0, 5},
        GrowthCase{"WithinItsCapWhileItIsRead", 1000, 21, 5},
        GrowthCase{"WithinItsCapAfterItsLastByte", 1000, 40, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A second pass, as the rewriter makes over the colour file, and a read from
// the middle, as of an entry of the game's archive: each reads the file as it
// was opened, and fails once it has grown.
TEST(FileThatGrows, FailsASecondPassAndAReadFromTheMiddle) {
    const test::TempFolder folder;
    const fs::path path = folder.path() / "gta3.img";
    const std::string held = "0123456789abcdefghij";
    test::writeBytes(path, held);

    platform::File file = platform::File::openToRead(test::utf8(path), 1024);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(readToEnd(file), held);
    ASSERT_TRUE(file.rewind());
    EXPECT_EQ(readToEnd(file), held) << "the second pass of an unchanged file";
    ASSERT_TRUE(file.seekTo(10));
    EXPECT_EQ(readToEnd(file), held.substr(10));

    append(path, "klmno");
    ASSERT_TRUE(file.rewind());
    EXPECT_EQ(readToEnd(file), std::nullopt) << "the second pass of a grown file";
    ASSERT_TRUE(file.seekTo(10));
    EXPECT_EQ(readToEnd(file), std::nullopt) << "a read from the middle of a grown file";
}

// The whole of a small file, read in one call: past its cap it is refused, and
// at its cap exactly it is read.
TEST(ReadWholeFile, TakesAFileOfItsCapAndRefusesOneByteMore) {
    const test::TempFolder folder;
    const fs::path path = folder.path() / "Version_of_GTA.ini";
    test::writeBytes(path, "True\r\nFalse\r\n");

    EXPECT_EQ(platform::readWholeFile(test::utf8(path), 13), "True\r\nFalse\r\n");
    platform::ReadRefusal refusal = platform::ReadRefusal::None;
    EXPECT_EQ(platform::readWholeFile(test::utf8(path), 12, &refusal), std::nullopt);
    EXPECT_EQ(refusal, platform::ReadRefusal::TooLarge);
}

#ifdef __linux__
// A file whose size the system gives as 0 though it holds bytes (as those of
// /proc do) holds more than it said as it was opened: never read as whole,
// empty or not.
TEST(ReadWholeFile, RefusesAFileThatHoldsMoreThanItsSizeSaid) {
    platform::ReadRefusal refusal = platform::ReadRefusal::None;
    EXPECT_EQ(platform::readWholeFile("/proc/self/status", 1 << 20, &refusal), std::nullopt);
    EXPECT_EQ(refusal, platform::ReadRefusal::Failed);
}
#endif
