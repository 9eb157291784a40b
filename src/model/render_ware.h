#pragma once

// The RenderWare binary stream both games store their models and textures in:
// nested chunks, each a type, a size and the library version that wrote it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "byte_reader.h"
#include "game.h"

namespace model::rw {

enum ChunkType : std::uint32_t {
    kStruct = 0x01,
    kString = 0x02,
    kExtension = 0x03,
    kTexture = 0x06,
    kMaterial = 0x07,
    kMaterialList = 0x08,
    kFrameList = 0x0E,
    kGeometry = 0x0F,
    kClump = 0x10,
    kAtomic = 0x14,
    kTextureNative = 0x15,
    kTextureDictionary = 0x16,
    kGeometryList = 0x1A,
    // The material effects' data in a material's extension.
    kMaterialEffects = 0x0120,
    // San Andreas' own reflection data in a material's extension.
    kCarReflection = 0x0253F2FC,
    // Rockstar's frame name in a frame's extension.
    kFrameName = 0x0253F2FE,
};

struct Chunk {
    std::uint32_t type = 0;
    std::uint32_t version = 0;  // unpacked: 0x34003 for 3.4.0.3
    std::string_view body;
};

// The version a chunk's library ID stands for. Early files give the version
// itself in the low half (0x310); later ones pack version and build together.
constexpr std::uint32_t unpackVersion(std::uint32_t libraryId) {
    if ((libraryId & 0xFFFF0000U) != 0) {
        return (((libraryId >> 14) & 0x3FF00U) + 0x30000U) | ((libraryId >> 16) & 0x3FU);
    }
    return libraryId << 8;
}

// The versions of the first two games' PC files: 3.0 to 3.4; later files (3.5
// and up, San Andreas') are refused where one of those games reads.
constexpr bool knownVersion(std::uint32_t version) {
    return version >= 0x30000 && version < 0x35000;
}

// The versions a game's own library reads: San Andreas' (3.6.0.3) takes 3.4.0.0
// to its own and refuses the rest, a later 3.7 among them; the first two
// games' readers take their own.
constexpr bool knownVersion(std::uint32_t version, Game game) {
    if (game == Game::SanAndreas) {
        return version >= 0x34000 && version <= 0x36003;
    }
    return knownVersion(version);
}

// The next chunk, its body within what is left, or nothing.
inline std::optional<Chunk> nextChunk(ByteReader& reader) {
    const std::uint32_t type = reader.u32();
    const std::uint32_t size = reader.u32();
    const std::uint32_t libraryId = reader.u32();
    if (!reader.ok() || size > reader.left()) {
        return std::nullopt;
    }
    return Chunk{type, unpackVersion(libraryId), reader.take(size)};
}

// The first chunk of `type` among the chunks of `bytes`, skipping the others,
// as the game's own loaders look for one.
inline std::optional<Chunk> findChunk(std::string_view bytes, std::uint32_t type) {
    ByteReader reader(bytes);
    while (!reader.atEnd()) {
        const std::optional<Chunk> chunk = nextChunk(reader);
        if (!chunk) {
            return std::nullopt;
        }
        if (chunk->type == type) {
            return chunk;
        }
    }
    return std::nullopt;
}

}  // namespace model::rw
