// The line reader against the plain model, at every chunk size from one byte
// to 200 (past the 64-byte blocks of the fast copy), so that a CR LF split
// across two reads is met as often as one inside.
#include "fuzz_support.h"
#include "text_lines.h"

#include "../support/pieces_in_place.h"

#include <cstdint>

namespace {

// Picks the lines that begin with `head` followed by a comma or nothing: enough
// to send lines both ways through the fast copy.
class HeadPicker final : public core::LinePicker {
  public:
    explicit HeadPicker(std::string head) : m_head(std::move(head)) {}
    std::size_t prefixLength() const override { return m_head.empty() ? 0 : m_head.size() + 1; }
    char firstByte() const override { return m_head.empty() ? '\0' : m_head[0]; }
    bool picks(std::string_view prefix, bool lineEnded) const override {
        return isPicked(prefix, lineEnded);
    }
    bool isPicked(std::string_view line, bool whole) const {
        if (m_head.empty() || !line.starts_with(m_head)) {
            return false;
        }
        return line.size() == m_head.size() ? whole : line[m_head.size()] == ',';
    }

  private:
    std::string m_head;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the chunk size; the rest is the stream.
    const std::size_t chunk = data[0] % 200 + 1;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> expected = fuzz::modelLines(bytes);

    core::MemorySource whole(bytes);
    core::LineReader lineReader(whole, chunk);
    std::vector<std::string> lines;
    std::string line;
    core::LineReader::Status status;
    while ((status = lineReader.readLine(line)) == core::LineReader::Status::Piece) {
        lines.push_back(line);
    }
    fuzz::check(status == core::LineReader::Status::EndOfFile);
    fuzz::check(lines == expected);

    // Piece by piece: no piece is longer than a chunk, none holds a CR, and
    // together they make the same lines.
    core::MemorySource pieces(bytes);
    core::LineReader pieceReader(pieces, chunk);
    std::vector<std::string> joined;
    std::string current;
    std::string_view piece;
    bool lineEnds = false;
    while ((status = pieceReader.nextPiece(piece, lineEnds)) == core::LineReader::Status::Piece) {
        fuzz::check(piece.size() <= chunk && piece.find('\r') == std::string_view::npos);
        current.append(piece);
        if (lineEnds) {
            joined.push_back(current);
            current.clear();
        }
    }
    fuzz::check(status == core::LineReader::Status::EndOfFile && current.empty());
    fuzz::check(joined == expected);

    // The fast copy: every line ended with CR LF, the picked ones replaced, the
    // others byte for byte. The picked head is the stream's first bytes, so that
    // lines beginning alike are common.
    const HeadPicker picker(bytes.substr(0, data[0] / 64));
    std::string model;
    for (const std::string& expectedLine : expected) {
        model += (picker.isPicked(expectedLine, true) ? std::string("R") : expectedLine) + "\r\n";
    }
    core::MemorySource source(bytes);
    core::StringSink sink;
    core::LineReader copyReader(source, chunk);
    core::LineWriter writer(sink, chunk);
    fuzz::check(copyReader.copyLines(writer, picker, "R") && writer.flush());
    fuzz::check(sink.bytes == model);

    // The same copy looking at the bytes where they lie, in pieces of a chunk.
    test::PiecesInPlace inPlace(bytes, chunk);
    core::StringSink inPlaceSink;
    core::LineReader inPlaceReader(inPlace);
    core::LineWriter inPlaceWriter(inPlaceSink, chunk);
    fuzz::check(inPlaceReader.copyLines(inPlaceWriter, picker, "R") && inPlaceWriter.flush());
    fuzz::check(!inPlace.misused && inPlaceSink.bytes == model);
    return 0;
}
