#pragma once

// A RenderWare texture dictionary (a TXD file) of the PC: Direct3D 8 native
// textures (and Direct3D 9 ones of the same shape). Textures are listed first
// and decoded one at a time, so that only those a model names are made.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game.h"
#include "vehicle.h"

namespace model {

struct NativeTexture {
    std::string name;
    std::string_view chunk;  // the native texture's body, within the dictionary's bytes
    // As its header claims them, so that what decoding it would make is known
    // before anything is made; 0 when the header is cut off.
    int width = 0;
    int height = 0;
};

// The textures of a dictionary, or nothing when the bytes are not one the
// game's PC files would hold (San Andreas': Direct3D 9 textures of 3.6).
std::optional<std::vector<NativeTexture>> listTextures(std::string_view bytes,
                                                       Game game = Game::ViceCity);

// The first mip level in 32-bit ARGB: DXT1 (with its 1-bit alpha), DXT3, DXT5,
// 4- and 8-bit palettes, 1555, 565, 4444, 555, 8888, 888 and 8-bit grey.
// Nothing for a format it does not know or a texture cut off.
std::optional<Texture> decodeTexture(const NativeTexture& texture);

}  // namespace model
