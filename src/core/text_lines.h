#pragma once

#include "platform.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class LineWriter;

// Bytes of a stream, from `begin` up to, not including, `end`.
struct ByteRange {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// Where the line reader's bytes come from: a file, or memory in the tests.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Bytes read, 0 at the end, -1 on an error.
    virtual std::int64_t read(char* buffer, std::size_t size) = 0;
};

// Where the line writer's bytes go.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // All bytes or false.
    virtual bool write(const char* data, std::size_t size) = 0;
};

class FileSource final : public ByteSource {
  public:
    explicit FileSource(platform::File& file) : m_file(file) {}
    std::int64_t read(char* buffer, std::size_t size) override { return m_file.read(buffer, size); }

  private:
    platform::File& m_file;
};

class FileSink final : public ByteSink {
  public:
    explicit FileSink(platform::File& file) : m_file(file) {}
    bool write(const char* data, std::size_t size) override { return m_file.write(data, size); }

  private:
    platform::File& m_file;
};

// Another source's bytes as they are, counted: `bytes` is `start` and then
// every byte read through it.
class CountingSource final : public ByteSource {
  public:
    explicit CountingSource(ByteSource& from, std::uint64_t start = 0)
        : bytes(start), m_from(from) {}
    std::int64_t read(char* buffer, std::size_t size) override {
        const std::int64_t got = m_from.read(buffer, size);
        if (got > 0) {
            bytes += static_cast<std::uint64_t>(got);
        }
        return got;
    }
    std::uint64_t bytes;

  private:
    ByteSource& m_from;
};

// Bytes held in memory, read in the pieces asked for.
class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
    std::int64_t read(char* buffer, std::size_t size) override;

  private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

class StringSink final : public ByteSink {
  public:
    bool write(const char* data, std::size_t size) override {
        bytes.append(data, size);
        return true;
    }
    std::string bytes;
};

// Bytes that stay where they are while a line reader looks at them, so that it
// copies none of them: each piece follows the one before in the stream.
class ViewSource {
  public:
    // Before a piece that does not follow the one before in memory, this many
    // bytes are the reader's to write: it puts there what it still holds of
    // the piece before, so that a line's first bytes lie together.
    static constexpr std::size_t kRoomBefore = 1024;

    virtual ~ViewSource() = default;
    // The next piece's size, 0 at the end, -1 on an error. Every byte of the
    // stream before `done` is no longer looked at; the others handed out
    // stay where they are.
    virtual std::int64_t next(char*& data, std::uint64_t done) = 0;
};

// Picks, from a line's first bytes, the lines that a copy replaces.
class LinePicker {
  public:
    virtual ~LinePicker() = default;
    // How many of a line's first bytes picks() needs; 0 picks no line.
    virtual std::size_t prefixLength() const = 0;
    // The byte that every picked line begins with: a line that begins with
    // another is copied without asking.
    virtual char firstByte() const = 0;
    // `prefix` is the line's first prefixLength() bytes, or the whole line when it
    // is shorter, and then `lineEnded` is set.
    virtual bool picks(std::string_view prefix, bool lineEnded) const = 0;
};

// Places in a stream that a copy notes as it comes to them: how much output it
// had written there. They are asked for as the bytes are read, so that a
// reader going along the same bytes can hand them on as it finds them; each
// place handed on supersedes the one before.
class CopyMarks {
  public:
    virtual ~CopyMarks() = default;
    // The latest place to note among the bytes read so far, if any.
    virtual std::optional<std::uint64_t> latest() = 0;
    // The copy came to `at`, outside any picked line, with `written` bytes of
    // output before it. What is written to the copy's writer here goes out
    // before the byte at `at`; latest() is asked again afterwards.
    virtual void reached(std::uint64_t at, std::uint64_t written) = 0;
};

// Splits a byte stream into lines, reading it in chunks. A line ends at CR LF or
// at a lone CR, and the end is not part of the line; a lone LF is an ordinary
// byte; the last line may lack its end; a final line end yields no extra line.
class LineReader {
  public:
    enum class Status { Piece, EndOfFile, Error };
    static constexpr std::size_t kDefaultChunk = 256 * 1024;

    explicit LineReader(ByteSource& source, std::size_t chunkSize = kDefaultChunk);
    // Looks at the bytes where they are. Only for a copy whose picker needs
    // fewer than ViewSource::kRoomBefore of a line's first bytes.
    explicit LineReader(ViewSource& view);

    // Streams the current line in pieces, so that a line of any length needs no
    // more memory than one chunk. `lineEnds` is set on the piece that closes its
    // line; an empty line is one empty piece. The view stays valid until the
    // next call.
    Status nextPiece(std::string_view& piece, bool& lineEnds);

    // A whole line, for the program's small files.
    Status readLine(std::string& line);
    // The same, decoded from the code page into UTF-8.
    Status readTextLine(std::string& line);

    // Copies the rest of the stream to `writer` line by line, with `replacement`
    // in place of every line that `picker` picks. Lines that end with CR LF are
    // handed on as they stand, a chunk at a time, so a large file costs little
    // more than reading and writing it; no more than a chunk is ever held. False
    // when reading or writing fails. The places of `marks` that do not lie
    // within a picked line are told as the copy comes to them.
    bool copyLines(LineWriter& writer, const LinePicker& picker, std::string_view replacement,
                   CopyMarks* marks = nullptr);

    // The stream begins within a line, as the rest of a file read from the
    // middle of one: its first bytes are not looked at as a line's start.
    void continueLine() {
        m_inLine = true;
        m_skipLf = false;
    }

  private:
    bool fill();
    // Keeps the bytes from the current position and reads on until at least
    // `count` are there or the stream has ended.
    bool fillFrom(std::size_t count);

    ByteSource* m_source = nullptr;
    ViewSource* m_view = nullptr;
    std::vector<char> m_buffer;
    const char* m_data = nullptr;  // the bytes looked at: m_buffer's, or the view's
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint64_t m_base = 0;  // where m_buffer[0] lies in the stream
    bool m_skipLf = false;     // the previous line ended with CR: a LF right after it belongs to it
    bool m_inLine = false;     // part of the current line has been handed out
    bool m_ended = false;      // the stream has no more bytes
    bool m_failed = false;
};

// Buffers output and ends every line with CR LF. Errors are sticky: once a write
// fails, ok() stays false and nothing more is written.
class LineWriter {
  public:
    static constexpr std::size_t kDefaultBuffer = 256 * 1024;

    explicit LineWriter(ByteSink& sink, std::size_t bufferSize = kDefaultBuffer);

    void write(std::string_view bytes);
    void endLine() { write("\r\n"); }
    void writeLine(std::string_view bytes) {
        write(bytes);
        endLine();
    }
    // Encodes a UTF-8 text into the code page; fails (and writes nothing) for a
    // text that the code page cannot hold.
    bool writeTextLine(std::string_view text);

    // Hands the buffered bytes to the sink.
    bool flush();
    bool ok() const { return m_ok; }
    // How many bytes have been written, those still buffered included.
    std::uint64_t written() const { return m_written; }

  private:
    ByteSink& m_sink;
    std::string m_buffer;
    std::size_t m_capacity;
    std::uint64_t m_written = 0;
    bool m_ok = true;
};

}  // namespace core
