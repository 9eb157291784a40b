/*
 * Lists the textures of a dictionary and expands the first level of a chosen one to 32-bit colour.
 * listTextures walks the nested chunks and notes each texture's name, claimed size and a view of
 * its data; decodeTexture reads that view again from its start, settles the pixel layout, checks
 * that the level holds enough bytes and only then makes the pixels. The views point into the
 * caller's bytes, which must therefore outlive the list. Header, palette, level size and level lie
 * one after another, so they have to be read in that order.
 */
#include "texture_dictionary.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "byte_reader.h"
#include "render_ware.h"

namespace model {

namespace {

// The platform decides how two header fields are read: Direct3D 8 has an alpha marker and a
// compression number where Direct3D 9 has a format code and a byte of flags.
constexpr std::uint32_t kPlatformD3D8 = 8;
constexpr std::uint32_t kPlatformD3D9 = 9;

// Raster formats: the pixel layout in the low nibble of the second byte, the
// palette in the upper bits.
constexpr std::uint32_t kFormatMask = 0x0F00;
constexpr std::uint32_t kC1555 = 0x0100;
constexpr std::uint32_t kC565 = 0x0200;
constexpr std::uint32_t kC4444 = 0x0300;
constexpr std::uint32_t kLum8 = 0x0400;
constexpr std::uint32_t kC8888 = 0x0500;
constexpr std::uint32_t kC888 = 0x0600;
constexpr std::uint32_t kC555 = 0x0A00;
// The palette bits lie outside kFormatMask, so one format can carry both: 0x2500 means 8-bit
// indices into a palette of 8888 colours.
constexpr std::uint32_t kPal8 = 0x2000;
constexpr std::uint32_t kPal4 = 0x4000;

// No texture of either game is larger (their cars' are 256 at most); a header
// claiming more is not believed.
constexpr int kMaxSide = 2048;

// The first letter goes in the lowest byte, as a little-endian 32-bit read of the four letters
// gives them: DXT1 becomes 0x31545844.
constexpr std::uint32_t fourCc(char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(d)) << 24);
}

// Each part must be at most 255, or it would spill into its neighbour.
Argb argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Repeating the top bits in the low ones stretches the range fully: 31 becomes 248 | 7 = 255,
// where a plain shift would stop at 248, and 0 stays 0.
std::uint32_t expand5(std::uint32_t v) {
    return (v << 3) | (v >> 2);
}
std::uint32_t expand6(std::uint32_t v) {
    return (v << 2) | (v >> 4);
}
std::uint32_t expand4(std::uint32_t v) {
    return (v << 4) | v;
}

// Expects 16 bits at most, since red is not masked: 0xF800 gives 0xFFFF0000.
Argb from565(std::uint32_t c) {
    return argb(255, expand5(c >> 11), expand6((c >> 5) & 0x3F), expand5(c & 0x1F));
}

// The weighted mean, rounded down: 255 and 0 weighted 2 to 1 give 510 / 3 = 170.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t wa, std::uint32_t wb) {
    return (a * wa + b * wb) / (wa + wb);
}

Argb mixColour(Argb x, Argb y, std::uint32_t wx, std::uint32_t wy) {
    return argb(255, mix((x >> 16) & 0xFF, (y >> 16) & 0xFF, wx, wy),
                mix((x >> 8) & 0xFF, (y >> 8) & 0xFF, wx, wy), mix(x & 0xFF, y & 0xFF, wx, wy));
}

// One 4x4 block's colours; `threeColour` allows the transparent fourth of DXT1.
std::array<Argb, 4> blockColours(std::uint32_t c0, std::uint32_t c1, bool dxt1, bool alpha) {
    const Argb a = from565(c0);
    const Argb b = from565(c1);
    // In DXT1 the order of the two stored colours selects the mode; DXT3 and DXT5 use four colours
    // whatever the order. White then black gives steps of 170 and 85 between them.
    if (!dxt1 || c0 > c1) {
        return {a, b, mixColour(a, b, 2, 1), mixColour(a, b, 1, 2)};
    }
    // Three-colour mode: the third entry is the midpoint, and the fourth is fully transparent, or
    // opaque black when the texture has no alpha.
    return {a, b, mixColour(a, b, 1, 1), alpha ? Argb{0} : Argb{0xFF000000}};
}

enum class Compression { None, Dxt1, Dxt3, Dxt5 };

// Relies on its caller for two things: `out.pixels` already has width times height entries, and
// the reader holds every block in full, as the reads here are not checked.
void decodeDxt(ByteReader& reader, Compression kind, bool alpha, Texture& out) {
    // Rounded up, because a side that is no multiple of 4 still ends in a whole block: a width of
    // 10 takes 3 blocks.
    const int blocksX = (out.width + 3) / 4;
    const int blocksY = (out.height + 3) / 4;
    for (int by = 0; by < blocksY; ++by) {
        for (int bx = 0; bx < blocksX; ++bx) {
            std::array<std::uint32_t, 16> alphas{};
            alphas.fill(255);
            if (kind == Compression::Dxt3) {
                for (int i = 0; i < 16; i += 4) {
                    // DXT3 puts its alphas before the colours: 16 bits for each row of four
                    // pixels, the leftmost pixel in the lowest four bits.
                    const std::uint32_t bits = reader.u16();
                    for (int k = 0; k < 4; ++k) {
                        alphas[static_cast<std::size_t>(i + k)] = expand4((bits >> (4 * k)) & 0xF);
                    }
                }
            } else if (kind == Compression::Dxt5) {
                const std::uint32_t a0 = reader.u8();
                const std::uint32_t a1 = reader.u8();
                std::uint64_t bits = 0;
                // Sixteen 3-bit indices fill 48 bits, hence the cast to 64 bits before the shift.
                for (int k = 0; k < 6; ++k) {
                    bits |= static_cast<std::uint64_t>(reader.u8()) << (8 * k);
                }
                std::array<std::uint32_t, 8> table{a0, a1};
                // Fills entries 2 to 7 of the table. With a0 = 200 and a1 = 60 there are six steps
                // between them, the first (6 * 200 + 60) / 7 = 180. With a0 not above a1 there are
                // four steps, and the last two entries are 0 and 255; testing k < 5 first also
                // keeps the unsigned 5 - k from wrapping.
                for (std::uint32_t k = 1; k < 7; ++k) {
                    table[k + 1] = a0 > a1
                                       ? ((7 - k) * a0 + k * a1) / 7
                                       : (k < 5 ? ((5 - k) * a0 + k * a1) / 5 : (k == 5 ? 0 : 255));
                }
                for (int i = 0; i < 16; ++i) {
                    alphas[static_cast<std::size_t>(i)] = table[(bits >> (3 * i)) & 7];
                }
            }
            const std::uint32_t c0 = reader.u16();
            const std::uint32_t c1 = reader.u16();
            const std::uint32_t indices = reader.u32();
            const std::array<Argb, 4> colours =
                blockColours(c0, c1, kind == Compression::Dxt1, alpha);
            for (int i = 0; i < 16; ++i) {
                const int x = bx * 4 + i % 4;
                const int y = by * 4 + i / 4;
                // Blocks at the right and bottom edges may reach past the image. Their extra
                // pixels are dropped, as one beyond the width would land in the next row and one
                // beyond the height outside the vector.
                if (x >= out.width || y >= out.height) {
                    continue;
                }
                Argb c = colours[(indices >> (2 * i)) & 3];
                // A DXT1 colour keeps the alpha blockColours gave it; the other kinds take theirs
                // from the alpha block.
                if (kind != Compression::Dxt1) {
                    c = (c & 0x00FFFFFF) | (alphas[static_cast<std::size_t>(i)] << 24);
                }
                out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                           static_cast<std::size_t>(x)] = c;
            }
        }
    }
}

}  // namespace

std::optional<std::vector<NativeTexture>> listTextures(std::string_view bytes, Game game) {
    const std::optional<rw::Chunk> dictionary = rw::findChunk(bytes, rw::kTextureDictionary);
    if (!dictionary || !rw::knownVersion(dictionary->version, game)) {
        return std::nullopt;
    }
    ByteReader reader(dictionary->body);
    const std::optional<rw::Chunk> header = rw::nextChunk(reader);
    if (!header || header->type != rw::kStruct) {
        return std::nullopt;
    }
    ByteReader count(header->body);
    const std::size_t claimed = count.u16();
    if (!count.ok()) {
        return std::nullopt;
    }
    std::vector<NativeTexture> textures;
    // The count is an upper limit: a dictionary that ends early still gives the textures found,
    // while chunks beyond the count are not read.
    while (!reader.atEnd() && textures.size() < claimed) {
        const std::optional<rw::Chunk> chunk = rw::nextChunk(reader);
        if (!chunk) {
            return std::nullopt;
        }
        if (chunk->type != rw::kTextureNative) {
            // nextChunk has already taken the body, so the reader stands at the following chunk.
            continue;
        }
        const std::optional<rw::Chunk> body = rw::findChunk(chunk->body, rw::kStruct);
        if (!body) {
            return std::nullopt;
        }
        ByteReader fields(body->body);
        fields.skip(8);  // platform, filtering
        const std::string_view name = fields.take(32);
        if (!fields.ok()) {
            return std::nullopt;
        }
        // The view covers the whole structure from the platform field on, because decodeTexture
        // parses the header afresh.
        NativeTexture texture{std::string(untilNul(name)), body->body};
        fields.skip(32 + 8);  // mask, format, alpha or FourCC
        const int width = fields.u16();
        const int height = fields.u16();
        // A header cut off after the name costs just this texture: it stays listed with a size of
        // 0, and decodeTexture refuses it.
        if (fields.ok()) {
            texture.width = width;
            texture.height = height;
        }
        textures.push_back(std::move(texture));
    }
    return textures;
}

std::optional<Texture> decodeTexture(const NativeTexture& native) {
    ByteReader reader(native.chunk);
    const std::uint32_t platform = reader.u32();
    reader.skip(4 + 32 + 32);  // filtering, name, mask
    const std::uint32_t format = reader.u32();
    const std::uint32_t fourCcOrAlpha = reader.u32();
    const int width = reader.u16();
    const int height = reader.u16();
    const int depth = reader.u8();
    const int levels = reader.u8();
    reader.u8();  // raster type
    const std::uint32_t compressionOrFlags = reader.u8();
    // Refused before anything is allocated, which bounds a texture to 2048 * 2048 = 4,194,304
    // pixels.
    if (!reader.ok() || levels < 1 || width < 1 || height < 1 || width > kMaxSide ||
        height > kMaxSide) {
        return std::nullopt;
    }
    Compression compression = Compression::None;
    bool alpha = false;
    if (platform == kPlatformD3D8) {
        alpha = fourCcOrAlpha != 0;
        switch (compressionOrFlags) {
            case 0:
                break;
            case 1:
                compression = Compression::Dxt1;
                break;
            case 3:
                compression = Compression::Dxt3;
                break;
            case 5:
                compression = Compression::Dxt5;
                break;
            // Any other compression number is refused instead of having its blocks read as plain
            // pixels.
            default:
                return std::nullopt;
        }
    } else if (platform == kPlatformD3D9) {
        alpha = (compressionOrFlags & 1) != 0;
        // A cube map holds six faces where a vehicle's texture is one.
        if ((compressionOrFlags & 2) != 0) {
            return std::nullopt;
        }
        // Without this flag the code field is ignored and the layout comes from the format, as for
        // an uncompressed Direct3D 8 texture.
        if ((compressionOrFlags & 8) != 0) {
            if (fourCcOrAlpha == fourCc('D', 'X', 'T', '1')) {
                compression = Compression::Dxt1;
            } else if (fourCcOrAlpha == fourCc('D', 'X', 'T', '3')) {
                compression = Compression::Dxt3;
            } else if (fourCcOrAlpha == fourCc('D', 'X', 'T', '5')) {
                compression = Compression::Dxt5;
            } else {
                return std::nullopt;
            }
        }
    } else {
        return std::nullopt;
    }

    std::array<Argb, 256> palette{};
    std::size_t paletteSize = 0;
    if (compression == Compression::None && (format & (kPal8 | kPal4)) != 0) {
        // Direct3D 8 keeps 32 entries for a 4-bit palette.
        paletteSize = (format & kPal8) != 0 ? 256 : (platform == kPlatformD3D8 ? 32 : 16);
        // The palette lies before the level's size, so a wrong entry count would make the size be
        // read from the wrong place. At four bytes an entry, 256, 32 and 16 entries take 1024, 128
        // and 64 bytes.
        for (std::size_t i = 0; i < paletteSize; ++i) {
            // Palette entries run red, green, blue, alpha, unlike the pixels of an uncompressed
            // level, which start with blue.
            const std::uint32_t r = reader.u8();
            const std::uint32_t g = reader.u8();
            const std::uint32_t b = reader.u8();
            const std::uint32_t a = reader.u8();
            // A palette of 888 colours has no alpha, whatever its fourth bytes hold.
            palette[i] = argb((format & kFormatMask) == kC888 ? 255 : a, r, g, b);
        }
    }
    const std::uint32_t size = reader.u32();
    const std::string_view level = reader.take(size);
    // This one test also covers the palette reads above, which go unchecked in their loop.
    if (!reader.ok()) {
        return std::nullopt;
    }

    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::size_t needed = 0;
    int bytesPerPixel = 0;
    const std::uint32_t layout = format & kFormatMask;
    if (compression != Compression::None) {
        const std::size_t blocks =
            static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4);
        // A DXT1 block is two 16-bit colours and 32 bits of indices, 8 bytes; the others add 8
        // bytes of alpha. At 128 by 64 that is 512 blocks, so 4096 or 8192 bytes.
        needed = blocks * (compression == Compression::Dxt1 ? 8 : 16);
    } else if ((format & kPal8) != 0) {
        needed = pixels;
    } else if ((format & kPal4) != 0) {
        // Either an index a byte, as Direct3D 8 holds them, or two a byte.
        needed = size >= pixels ? pixels : (pixels + 1) / 2;
    } else {
        switch (layout) {
            case kC1555:
            case kC565:
            case kC4444:
            case kC555:
                bytesPerPixel = 2;
                break;
            case kLum8:
                bytesPerPixel = 1;
                break;
            case kC8888:
            case kC888:
                bytesPerPixel = depth == 24 ? 3 : 4;
                break;
            default:
                // Unknown layouts end here, so the default case of the pixel loop below meets 8888
                // and 888 alone.
                return std::nullopt;
        }
        needed = pixels * static_cast<std::size_t>(bytesPerPixel);
    }
    // The decoding loops count on this test and check no further. A level longer than needed is
    // accepted and its tail ignored.
    if (level.size() < needed) {
        return std::nullopt;
    }

    Texture texture;
    texture.name = native.name.substr(0, 31);
    texture.width = width;
    texture.height = height;
    // Sized before decoding because decodeDxt writes by position and never grows the vector.
    texture.pixels.assign(pixels, 0xFF000000);
    ByteReader data(level);
    if (compression != Compression::None) {
        decodeDxt(data, compression, alpha, texture);
    } else if (paletteSize != 0) {
        // For 4-bit indices a 64 by 64 texture needs 4096 bytes at one index a byte; a level of
        // 2048 to 4095 bytes is taken as packed.
        const bool packed = (format & kPal4) != 0 && needed < pixels;
        for (std::size_t i = 0; i < pixels; ++i) {
            std::uint32_t index = 0;
            if (packed) {
                const auto byte = static_cast<std::uint8_t>(level[i / 2]);
                // The low half comes first: a byte 0x21 gives index 1, then 2.
                index = (i % 2 == 0) ? (byte & 0xFU) : (byte >> 4);
            } else {
                index = static_cast<std::uint8_t>(level[i]);
            }
            // An index stored in a whole byte can pass the end of a short palette, such as 40
            // among 32 entries; it becomes opaque black.
            texture.pixels[i] = index < paletteSize ? palette[index] : 0xFF000000;
        }
    } else {
        // Pixels are read one after another, with no padding expected between rows.
        for (Argb& out : texture.pixels) {
            switch (layout) {
                case kC1555: {
                    const std::uint32_t c = data.u16();
                    // The top bit is the whole alpha: 0x7C00 gives a fully transparent red,
                    // 0x00FF0000, and 0xFC00 the same red opaque.
                    out = argb((c & 0x8000) != 0 ? 255 : 0, expand5((c >> 10) & 0x1F),
                               expand5((c >> 5) & 0x1F), expand5(c & 0x1F));
                    break;
                }
                case kC555: {
                    const std::uint32_t c = data.u16();
                    // The same layout as 1555, but the top bit is ignored and the pixel is opaque.
                    out = argb(255, expand5((c >> 10) & 0x1F), expand5((c >> 5) & 0x1F),
                               expand5(c & 0x1F));
                    break;
                }
                case kC565:
                    out = from565(data.u16());
                    break;
                case kC4444: {
                    const std::uint32_t c = data.u16();
                    // Four bits each for alpha, red, green and blue from the top: 0xF0F0 gives
                    // 0xFF00FF00, an opaque green.
                    out = argb(expand4(c >> 12), expand4((c >> 8) & 0xF), expand4((c >> 4) & 0xF),
                               expand4(c & 0xF));
                    break;
                }
                case kLum8: {
                    const std::uint32_t l = data.u8();
                    out = argb(255, l, l, l);
                    break;
                }
                default: {
                    // Blue, green, red, then alpha (or a byte unused in 888).
                    const std::uint32_t b = data.u8();
                    // Each byte is read in a statement of its own because C++ leaves the order in
                    // which a call's arguments are evaluated open.
                    const std::uint32_t g = data.u8();
                    const std::uint32_t r = data.u8();
                    const std::uint32_t a = bytesPerPixel == 4 ? data.u8() : 255;
                    out = argb(layout == kC888 ? 255 : a, r, g, b);
                    break;
                }
            }
        }
    }
    return texture;
}

}  // namespace model
