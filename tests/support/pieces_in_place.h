#pragma once

#include "text_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

namespace test {

// Hands out `piece` bytes at a time where they lie, every other piece in a
// block of its own after the reader's room, and spoils every byte the reader
// says it is done with, so that a look back at one shows.
class PiecesInPlace final : public core::ViewSource {
  public:
    PiecesInPlace(std::string_view bytes, std::size_t piece) : m_bytes(bytes), m_piece(piece) {}
    // The reader said it was done with fewer bytes than before, or with more
    // than it was handed.
    bool misused = false;

    std::int64_t next(char*& data, std::uint64_t done) override {
        misused = misused || done < m_done || done > m_given;
        m_done = std::max(m_done, done);
        for (Block& block : m_blocks) {
            for (std::size_t i = 0; i < block.size && block.start + i < m_done; ++i) {
                block.bytes[kRoomBefore + i] = '\xEE';
            }
        }
        const std::size_t count = std::min(m_piece, m_bytes.size() - m_given);
        if (count == 0) {
            return 0;
        }
        if (m_blocks.empty() || m_blocks.back().joined) {
            m_blocks.push_back(Block{std::vector<char>(kRoomBefore + 2 * m_piece), m_given, 0});
        } else {
            m_blocks.back().joined = true;  // this piece follows the last in memory
        }
        Block& block = m_blocks.back();
        data = block.bytes.data() + kRoomBefore + block.size;
        std::memcpy(data, m_bytes.data() + m_given, count);
        block.size += count;
        m_given += count;
        return static_cast<std::int64_t>(count);
    }

  private:
    struct Block {
        std::vector<char> bytes;
        std::uint64_t start;  // where its first byte after the room lies in the stream
        std::size_t size;
        bool joined = false;
    };
    std::string_view m_bytes;
    std::size_t m_piece;
    std::deque<Block> m_blocks;
    std::uint64_t m_given = 0;
    std::uint64_t m_done = 0;
};

}  // namespace test
