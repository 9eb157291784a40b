// The line reader against the plain model, at every chunk size from one byte
// to 200 (past the 64-byte blocks of the fast copy), so that a CR LF split
// across two reads is met as often as one inside.
#include "fuzz_support.h"
#include "text_lines.h"

#include <QBuffer>

#include <cstdint>

namespace {

// Picks the lines that begin with `head` followed by a comma or nothing: enough
// to send lines both ways through the fast copy.
class HeadPicker final : public core::LinePicker {
  public:
    explicit HeadPicker(QByteArray head) : m_head(std::move(head)) {}
    qsizetype prefixLength() const override { return m_head.isEmpty() ? 0 : m_head.size() + 1; }
    char firstByte() const override { return m_head.isEmpty() ? '\0' : m_head[0]; }
    bool picks(QByteArrayView prefix, bool lineEnded) const override {
        return isPicked(prefix, lineEnded);
    }
    bool isPicked(QByteArrayView line, bool whole) const {
        if (m_head.isEmpty() || !line.startsWith(m_head)) {
            return false;
        }
        return line.size() == m_head.size() ? whole : line[m_head.size()] == ',';
    }

  private:
    QByteArray m_head;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the chunk size; the rest is the stream.
    const qsizetype chunk = data[0] % 200 + 1;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const QList<QByteArray> expected = fuzz::modelLines(bytes);

    QBuffer whole(&bytes);
    whole.open(QIODevice::ReadOnly);
    core::LineReader lineReader(whole, chunk);
    QList<QByteArray> lines;
    QByteArray line;
    core::LineReader::Status status;
    while ((status = lineReader.readLine(line)) == core::LineReader::Status::Piece) {
        lines.append(line);
    }
    fuzz::check(status == core::LineReader::Status::EndOfFile);
    fuzz::check(lines == expected);

    // Piece by piece: no piece is longer than a chunk, none holds a CR, and
    // together they make the same lines.
    QBuffer pieces(&bytes);
    pieces.open(QIODevice::ReadOnly);
    core::LineReader pieceReader(pieces, chunk);
    QList<QByteArray> joined;
    QByteArray current;
    QByteArrayView piece;
    bool lineEnds = false;
    while ((status = pieceReader.nextPiece(piece, lineEnds)) == core::LineReader::Status::Piece) {
        fuzz::check(piece.size() <= chunk && !piece.contains('\r'));
        current.append(piece);
        if (lineEnds) {
            joined.append(current);
            current.clear();
        }
    }
    fuzz::check(status == core::LineReader::Status::EndOfFile && current.isEmpty());
    fuzz::check(joined == expected);

    // The fast copy: every line ended with CR LF, the picked ones replaced, the
    // others byte for byte. The picked head is the stream's first bytes, so that
    // lines beginning alike are common.
    const HeadPicker picker(bytes.left(data[0] / 64));
    QByteArray model;
    for (const QByteArray& expectedLine : expected) {
        model += (picker.isPicked(expectedLine, true) ? QByteArray("R") : expectedLine) + "\r\n";
    }
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    QByteArray copied;
    QBuffer sink(&copied);
    sink.open(QIODevice::WriteOnly);
    core::LineReader copyReader(source, chunk);
    core::LineWriter writer(sink, chunk);
    fuzz::check(copyReader.copyLines(writer, picker, "R") && writer.flush());
    fuzz::check(copied == model);
    return 0;
}
