#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class QIODevice;

namespace core {

class LineWriter;

// Bytes on disk are in the system's 8-bit code page.
QString decodeText(QByteArrayView bytes);
// Empty when the text holds a character that the code page cannot represent.
std::optional<QByteArray> encodeText(const QString& text);

// Picks, from a line's first bytes, the lines that a copy replaces.
class LinePicker {
  public:
    virtual ~LinePicker() = default;
    // How many of a line's first bytes picks() needs; 0 picks no line.
    virtual qsizetype prefixLength() const = 0;
    // The byte that every picked line begins with: a line that begins with
    // another is copied without asking.
    virtual char firstByte() const = 0;
    // `prefix` is the line's first prefixLength() bytes, or the whole line when it
    // is shorter, and then `lineEnded` is set.
    virtual bool picks(QByteArrayView prefix, bool lineEnded) const = 0;
};

// Splits a byte stream into lines, reading it in chunks. A line ends at CR LF or
// at a lone CR, and the end is not part of the line; a lone LF is an ordinary
// byte; the last line may lack its end; a final line end yields no extra line.
class LineReader {
  public:
    enum class Status { Piece, EndOfFile, Error };
    static constexpr qsizetype kDefaultChunk = 256 * 1024;

    explicit LineReader(QIODevice& device, qsizetype chunkSize = kDefaultChunk);

    // Streams the current line in pieces, so that a line of any length needs no
    // more memory than one chunk. `lineEnds` is set on the piece that closes its
    // line; an empty line is one empty piece. The view stays valid until the
    // next call.
    Status nextPiece(QByteArrayView& piece, bool& lineEnds);

    // A whole line, for the program's small files.
    Status readLine(QByteArray& line);
    Status readTextLine(QString& line);

    // Copies the rest of the stream to `writer` line by line, with `replacement`
    // in place of every line that `picker` picks. Lines that end with CR LF are
    // handed on as they stand, a chunk at a time, so a large file costs little
    // more than reading and writing it; no more than a chunk is ever held. False
    // when reading or writing fails.
    bool copyLines(LineWriter& writer, const LinePicker& picker, QByteArrayView replacement);

  private:
    bool fill();
    // Keeps the bytes from the current position and reads on until at least
    // `count` are there or the stream has ended.
    bool fillFrom(qsizetype count);

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    bool m_skipLf = false;  // the previous line ended with CR: a LF right after it belongs to it
    bool m_inLine = false;  // part of the current line has been handed out
    bool m_ended = false;   // the stream has no more bytes
    bool m_failed = false;
};

// Buffers output and ends every line with CR LF. Errors are sticky: once a write
// fails, ok() stays false and nothing more is written.
class LineWriter {
  public:
    static constexpr qsizetype kDefaultBuffer = 256 * 1024;

    explicit LineWriter(QIODevice& device, qsizetype bufferSize = kDefaultBuffer);

    void write(QByteArrayView bytes);
    void endLine() { write("\r\n"); }
    void writeLine(QByteArrayView bytes) {
        write(bytes);
        endLine();
    }
    // Fails (and writes nothing) for a text that the code page cannot hold.
    bool writeTextLine(const QString& text);

    // Hands the buffered bytes to the device.
    bool flush();
    bool ok() const { return m_ok; }

  private:
    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_capacity;
    bool m_ok = true;
};

}  // namespace core
