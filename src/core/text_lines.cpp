#include "text_lines.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace core {

QString decodeText(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(bytes);
}

std::optional<QByteArray> encodeText(const QString& text) {
    QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        return std::nullopt;
    }
    return bytes;
}

LineReader::LineReader(QIODevice& device, qsizetype chunkSize) : m_device(device) {
    m_buffer.resize(chunkSize > 0 ? chunkSize : kDefaultChunk);
}

bool LineReader::fill() {
    if (m_failed) {
        return false;
    }
    const qint64 got = m_device.read(m_buffer.data(), m_buffer.size());
    if (got < 0) {
        m_failed = true;
        return false;
    }
    m_pos = 0;
    m_end = static_cast<qsizetype>(got);
    return got > 0;
}

LineReader::Status LineReader::nextPiece(QByteArrayView& piece, bool& lineEnds) {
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
        const char* data = m_buffer.constData();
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
            piece = QByteArrayView(start, cr - start);
            m_pos = (cr - data) + 1;
            m_skipLf = true;
            m_inLine = false;
            lineEnds = true;
            return Status::Piece;
        }
        piece = QByteArrayView(start, m_end - m_pos);
        m_pos = m_end;
        m_inLine = true;
        lineEnds = false;
        return Status::Piece;
    }
}

LineReader::Status LineReader::readLine(QByteArray& line) {
    line.clear();
    QByteArrayView piece;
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

LineReader::Status LineReader::readTextLine(QString& line) {
    QByteArray bytes;
    const Status status = readLine(bytes);
    line = status == Status::Piece ? decodeText(bytes) : QString();
    return status;
}

LineWriter::LineWriter(QIODevice& device, qsizetype bufferSize)
    : m_device(device), m_capacity(bufferSize > 0 ? bufferSize : kDefaultBuffer) {
    m_buffer.reserve(m_capacity);
}

void LineWriter::write(QByteArrayView bytes) {
    if (!m_ok) {
        return;
    }
    if (m_buffer.size() + bytes.size() > m_capacity) {
        if (!flush()) {
            return;
        }
        if (bytes.size() >= m_capacity) {
            // Too big to be worth buffering: hand it straight on.
            m_ok = m_device.write(bytes.data(), bytes.size()) == bytes.size();
            return;
        }
    }
    m_buffer.append(bytes);
}

bool LineWriter::writeTextLine(const QString& text) {
    const std::optional<QByteArray> bytes = encodeText(text);
    if (!bytes) {
        return false;
    }
    writeLine(*bytes);
    return m_ok;
}

bool LineWriter::flush() {
    if (m_ok && !m_buffer.isEmpty()) {
        m_ok = m_device.write(m_buffer.constData(), m_buffer.size()) == m_buffer.size();
        m_buffer.resize(0);  // keeps the capacity
    }
    return m_ok;
}

}  // namespace core
