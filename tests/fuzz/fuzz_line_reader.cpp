// The line reader against the plain model, at every chunk size from one byte
// up, so that a CR LF split across two reads is met as often as one inside.
#include "fuzz_support.h"
#include "text_lines.h"

#include <QBuffer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the chunk size; the rest is the stream.
    const qsizetype chunk = data[0] % 64 + 1;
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
    return 0;
}
