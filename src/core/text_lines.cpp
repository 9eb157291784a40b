#include "text_lines.h"

#include <algorithm>
#include <cstring>

namespace core {

namespace {

// The fast way through a colour file: most of its lines end with CR LF and begin
// with a byte that no picked line begins with, and whole blocks of such lines can
// be copied without looking at each line on its own.
constexpr std::ptrdiff_t kPlainBlock = 64;

// The first byte from `from` that is a lone CR, or a LF followed by `first` (a
// line that may need a look), or where the whole blocks end whose next byte is
// still before `end`. Each block is looked at in one pass without branches, so
// that the compiler checks it a vector at a time.
const char* skipPlainBlocks(const char* from, const char* end, char first) {
    const auto needsALook = [first](const char* at) {
        return static_cast<unsigned char>(((at[0] == '\r') & (at[1] != '\n')) |
                                          ((at[0] == '\n') & (at[1] == first)));
    };
    const char* block = from;
    while (end - block > kPlainBlock) {
        unsigned char look = 0;  // not bool: that keeps the loop from being vectorised
        for (std::ptrdiff_t i = 0; i < kPlainBlock; ++i) {
            look |= needsALook(block + i);
        }
        if (look) {
            // Straight to it: the lines before it in the block are plain too.
            while (!needsALook(block)) {
                ++block;
            }
            break;
        }
        block += kPlainBlock;
    }
    return block;
}

const char* lastCr(const char* from, const char* to) {
    for (const char* at = to; at != from;) {
        if (*--at == '\r') {
            return at;
        }
    }
    return nullptr;
}

}  // namespace

std::int64_t MemorySource::read(char* buffer, std::size_t size) {
    const std::size_t count = std::min(size, m_bytes.size() - m_pos);
    if (count > 0) {
        std::memcpy(buffer, m_bytes.data() + m_pos, count);
    }
    m_pos += count;
    return static_cast<std::int64_t>(count);
}

LineReader::LineReader(ByteSource& source, std::size_t chunkSize) : m_source(&source) {
    m_buffer.resize(chunkSize > 0 ? chunkSize : kDefaultChunk);
    m_data = m_buffer.data();
}

LineReader::LineReader(ViewSource& view) : m_view(&view) {}

bool LineReader::fill() {
    if (m_failed) {
        return false;
    }
    char* piece = m_buffer.data();
    const std::int64_t got = m_view != nullptr ? m_view->next(piece, m_base + m_end)
                                               : m_source->read(m_buffer.data(), m_buffer.size());
    if (got < 0) {
        m_failed = true;
        return false;
    }
    m_base += m_end;
    m_data = piece;
    m_pos = 0;
    m_end = static_cast<std::size_t>(got);
    m_ended = got == 0;
    return got > 0;
}

bool LineReader::fillFrom(std::size_t count) {
    if (m_failed) {
        return false;
    }
    const std::size_t kept = m_end - m_pos;
    if (kept >= count || m_ended) {
        return true;
    }
    if (m_view != nullptr) {
        while (m_end - m_pos < count && !m_ended) {
            char* piece = nullptr;
            const std::int64_t got = m_view->next(piece, m_base + m_pos);
            if (got < 0) {
                m_failed = true;
                return false;
            }
            m_ended = got == 0;
            if (got == 0 || piece == m_data + m_end) {
                m_end += static_cast<std::size_t>(got);
                continue;
            }
            // What is left of the piece before goes in front of this one.
            const std::size_t left = m_end - m_pos;
            char* front = piece - left;
            if (left > 0) {
                std::memcpy(front, m_data + m_pos, left);
            }
            m_base += m_pos;
            m_data = front;
            m_pos = 0;
            m_end = left + static_cast<std::size_t>(got);
        }
        return true;
    }
    if (m_buffer.size() < count) {
        m_buffer.resize(count);  // a chunk smaller than a line's first bytes
    }
    char* data = m_buffer.data();
    std::memmove(data, data + m_pos, kept);
    m_data = data;
    m_base += m_pos;
    m_pos = 0;
    m_end = kept;
    while (m_end < count && !m_ended) {
        const std::int64_t got = m_source->read(data + m_end, m_buffer.size() - m_end);
        if (got < 0) {
            m_failed = true;
            return false;
        }
        m_end += static_cast<std::size_t>(got);
        m_ended = got == 0;
    }
    return true;
}

LineReader::Status LineReader::nextPiece(std::string_view& piece, bool& lineEnds) {
    for (;;) {
        if (m_pos == m_end && !fill()) {
            if (m_failed) {
                return Status::Error;
            }
            if (m_inLine) {
                // The last line had no line end.
                m_inLine = false;
                piece = {};
                lineEnds = true;
                return Status::Piece;
            }
            return Status::EndOfFile;
        }
        const char* data = m_data;
        if (m_skipLf) {
            m_skipLf = false;
            if (data[m_pos] == '\n') {
                ++m_pos;
                continue;
            }
        }
        const char* start = data + m_pos;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', m_end - m_pos));
        if (cr != nullptr) {
            piece = std::string_view(start, static_cast<std::size_t>(cr - start));
            m_pos = static_cast<std::size_t>(cr - data) + 1;
            m_skipLf = true;
            m_inLine = false;
            lineEnds = true;
            return Status::Piece;
        }
        piece = std::string_view(start, m_end - m_pos);
        m_pos = m_end;
        m_inLine = true;
        lineEnds = false;
        return Status::Piece;
    }
}

LineReader::Status LineReader::readLine(std::string& line) {
    line.clear();
    std::string_view piece;
    bool lineEnds = false;
    do {
        const Status status = nextPiece(piece, lineEnds);
        if (status != Status::Piece) {
            return status;
        }
        line.append(piece);
    } while (!lineEnds);
    return Status::Piece;
}

LineReader::Status LineReader::readTextLine(std::string& line) {
    std::string bytes;
    const Status status = readLine(bytes);
    line = status == Status::Piece ? platform::decodeText(bytes) : std::string();
    return status;
}

bool LineReader::copyLines(LineWriter& writer, const LinePicker& picker,
                           std::string_view replacement, CopyMarks* marks) {
    const std::size_t need = picker.prefixLength();
    const std::size_t atStartNeed = std::max<std::size_t>(need, 1);
    // With nothing to pick, only lone CRs need a look; this byte then merely
    // sends empty lines the slow way.
    const char first = need > 0 ? picker.firstByte() : '\r';
    // The place to note, while it lies ahead; those before `marksFrom` are done.
    std::optional<std::uint64_t> mark;
    std::uint64_t marksFrom = 0;
    const auto askMarks = [&] {
        if (marks != nullptr) {
            const std::optional<std::uint64_t> latest = marks->latest();
            if (latest && *latest >= marksFrom) {
                mark = latest;
            }
        }
    };
    const auto markDone = [&] {
        marksFrom = *mark + 1;
        mark.reset();
    };
    if (m_skipLf) {
        if (!fillFrom(1)) {
            return false;
        }
        m_skipLf = false;
        if (m_pos < m_end && m_data[m_pos] == '\n') {
            ++m_pos;
        }
    }
    askMarks();
    bool atLineStart = !m_inLine;  // a line already begun is copied as it is
    bool dropping = false;         // within a picked line: its bytes are left out
    // The bytes from runStart to the current position go out as they stand, in
    // one piece, before anything else is written or the buffer moves.
    std::size_t runStart = m_pos;
    const auto passOn = [&](std::size_t upTo) {
        if (upTo > runStart) {
            writer.write(std::string_view(m_data + runStart, upTo - runStart));
        }
        runStart = upTo;
    };
    const auto refill = [&](std::size_t count) {
        passOn(m_pos);
        const bool read = writer.ok() && fillFrom(count);
        runStart = m_pos;
        askMarks();
        return read;
    };

    // Where the place to note lies in the buffer, while it lies ahead.
    const auto markAt = [&]() -> std::optional<std::size_t> {
        if (!mark) {
            return std::nullopt;
        }
        if (*mark < m_base + m_pos) {
            markDone();  // passed within a picked line
            return std::nullopt;
        }
        return static_cast<std::size_t>(*mark - m_base);
    };

    for (;;) {
        // A line is decided from its first bytes, so they must all be buffered.
        if (atLineStart && m_end - m_pos < atStartNeed) {
            if (!refill(atStartNeed)) {
                return false;
            }
            if (m_pos == m_end) {  // the stream ended with a line end, or is empty
                return writer.ok();
            }
        }
        const char* data = m_data;
        const std::optional<std::size_t> other = markAt();
        if (atLineStart && (need == 0 || data[m_pos] != first)) {
            // This line is not picked: go on to the last line start before the
            // first block that needs a look, or before the place to note.
            const char* plainEnd = skipPlainBlocks(
                data + m_pos, data + std::min<std::size_t>(m_end, other.value_or(m_end)), first);
            if (const char* cr = lastCr(data + m_pos, plainEnd); cr != nullptr) {
                m_pos = static_cast<std::size_t>(cr - data) +
                        2;  // every CR in those blocks is followed by LF
                continue;
            }
        }
        const char* start = data + m_pos;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', m_end - m_pos));
        if (atLineStart) {
            atLineStart = false;
            m_inLine = true;
            const auto length =
                static_cast<std::size_t>((cr != nullptr ? cr : data + m_end) - start);
            // Shorter than the prefix: the line ended at a CR or at the end of the stream.
            if (need > 0 &&
                picker.picks(std::string_view(start, std::min(need, length)), length < need)) {
                passOn(m_pos);
                writer.write(replacement);
                dropping = true;
            }
        }
        if (other && *other <= (cr != nullptr ? static_cast<std::size_t>(cr - data) : m_end - 1)) {
            const std::uint64_t at = *mark;
            markDone();
            if (!dropping) {
                m_pos = *other;
                passOn(m_pos);
                marks->reached(at, writer.written());
                askMarks();  // a later place may already be known
                continue;    // on with the rest of the line it is in
            }
        }
        if (cr == nullptr) {
            // The line goes on past what is buffered.
            m_pos = m_end;
            if (dropping) {
                runStart = m_pos;
            }
            if (!refill(1)) {
                return false;
            }
            if (m_pos == m_end) {  // the last line has no end
                m_inLine = false;
                writer.endLine();
                return writer.ok();
            }
            continue;
        }
        auto end = static_cast<std::size_t>(cr - data);
        if (dropping) {
            runStart = end;  // the picked line's end is copied like any other
            dropping = false;
        }
        if (end + 1 == m_end) {
            // Whether a LF follows is in the next chunk.
            m_pos = end;
            if (!refill(2)) {
                return false;
            }
            data = m_data;
            end = m_pos;
        }
        if (end + 1 < m_end && data[end + 1] == '\n') {
            m_pos = end + 2;  // CR LF stays as it is
        } else {
            m_pos = end;  // a lone CR becomes CR LF
            passOn(m_pos);
            writer.endLine();
            runStart = ++m_pos;
        }
        m_inLine = false;
        atLineStart = true;
    }
}

LineWriter::LineWriter(ByteSink& sink, std::size_t bufferSize)
    : m_sink(sink), m_capacity(bufferSize > 0 ? bufferSize : kDefaultBuffer) {
    m_buffer.reserve(m_capacity);
}

void LineWriter::write(std::string_view bytes) {
    if (!m_ok) {
        return;
    }
    m_written += bytes.size();
    if (bytes.size() >= m_capacity / 2) {
        // Too big to be worth copying into the buffer: hand it straight on.
        if (flush()) {
            m_ok = m_sink.write(bytes.data(), bytes.size());
        }
        return;
    }
    if (m_buffer.size() + bytes.size() > m_capacity && !flush()) {
        return;
    }
    m_buffer.append(bytes);
}

bool LineWriter::writeTextLine(std::string_view text) {
    const std::optional<std::string> bytes = platform::encodeText(text);
    if (!bytes) {
        return false;
    }
    writeLine(*bytes);
    return m_ok;
}

bool LineWriter::flush() {
    if (m_ok && !m_buffer.empty()) {
        m_ok = m_sink.write(m_buffer.data(), m_buffer.size());
        m_buffer.clear();  // keeps the capacity
    }
    return m_ok;
}

}  // namespace core
