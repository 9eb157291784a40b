#include "vehicle_picture.h"

#include "camera.h"

#include <emmintrin.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>

namespace render {

namespace {

using detail::Camera;
using detail::cameraFor;
using detail::Framing;
using detail::framingOf;
using detail::Vec3;

// What runs at every sample drawn, kept inside the loop over the samples.
#if defined(__GNUC__)
#define CARPAINT_EVERY_SAMPLE [[gnu::always_inline]] inline
#else
#define CARPAINT_EVERY_SAMPLE inline
#endif

// Samples per pixel along each axis: 2x2 samples, averaged, smooth the edges.
constexpr int kSamplesPerAxis = 2;
// Vertex positions on the sample grid are fixed point, so that the fill rule
// decides exactly which of two triangles sharing an edge owns a sample.
constexpr int kSubBits = 8;
constexpr std::int64_t kSub = std::int64_t{1} << kSubBits;
constexpr std::int64_t kHalfSub = kSub / 2;
// Beyond this (in samples) a vertex is clamped: far off the image, and the
// edge functions' products stay well inside 64 bits.
constexpr double kFarOff = 1 << 20;

// How much of the ambient light and of the light that camera.h places a
// material takes, before its own ambient and diffuse.
constexpr float kAmbientLight = 0.45F;
constexpr float kDirectLight = 0.6F;

std::uint32_t rgbOf(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

// A texture, or one of its smaller levels: the pixels row by row.
struct Texels {
    const model::Argb* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// What a frame knows of one of the vehicle's textures, found the first time a
// material names it.
struct TextureState {
    bool known = false;
    bool seeThrough = false;  // some texel's alpha is below one
    // Each level half the one before, from the texture itself down to one
    // texel, so that a texture shrunk on screen is sampled at about one texel
    // a sample rather than skipping most of them.
    std::vector<Texels> levels;
    std::vector<model::Argb> smaller;  // the pixels of the levels after the first
};

// What a triangle's samples need from its material, worked out once a frame.
struct Surface {
    float r = 1, g = 1, b = 1, a = 1;  // the material's colour (or the paint), 0..1
    float ambient = 0, direct = 0;     // the light it takes
    const TextureState* texture = nullptr;
    bool seeThrough = false;  // some of its samples let what is behind show
    // The environment map added over it, what a corner's lookup of it is
    // kept under (its index among the vehicle's textures; past them, the
    // surface's own, where the surface scales the map), and how much of it.
    const TextureState* reflection = nullptr;
    std::int32_t reflectionIndex = -1;
    float reflectionStrength = 0;
    // The map placed by the normal's slope as the camera sees it, times these.
    bool reflectionFromCamera = false;
    float reflectionScaleX = 1, reflectionScaleY = 1;
};

// The games draw the environment map in a grey of 128 at the material's
// strength (the PC's way: the map's colour is not lit, nor tinted by the
// material's).
constexpr float kReflectionGrey = 128.0F / 255.0F;

bool validTexture(const model::Texture& t) {
    return t.width > 0 && t.height > 0 &&
           t.pixels.size() >=
               static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height);
}

bool hasSeeThroughTexels(const model::Texture& t) {
    const auto end = t.pixels.begin() + static_cast<std::ptrdiff_t>(t.width) * t.height;
    return std::any_of(t.pixels.begin(), end, [](model::Argb p) { return (p >> 24) != 0xFF; });
}

// The mean of four texels, channel by channel.
model::Argb meanOf(model::Argb a, model::Argb b, model::Argb c, model::Argb d) {
    constexpr std::uint32_t kMask = 0x00FF00FFU;
    constexpr std::uint32_t kHalf = 0x00020002U;
    const std::uint32_t redBlue = (a & kMask) + (b & kMask) + (c & kMask) + (d & kMask) + kHalf;
    const std::uint32_t alphaGreen =
        ((a >> 8) & kMask) + ((b >> 8) & kMask) + ((c >> 8) & kMask) + ((d >> 8) & kMask) + kHalf;
    return ((redBlue >> 2) & kMask) | (((alphaGreen >> 2) & kMask) << 8);
}

void learn(const model::Texture& t, TextureState& state) {
    state.known = true;
    state.seeThrough = hasSeeThroughTexels(t);
    state.levels.clear();
    state.levels.push_back({t.pixels.data(), t.width, t.height});
    std::size_t total = 0;
    for (int w = t.width, h = t.height; w > 1 || h > 1;) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        total += static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    }
    state.smaller.resize(total);
    model::Argb* next = state.smaller.data();
    while (state.levels.back().width > 1 || state.levels.back().height > 1) {
        const Texels from = state.levels.back();
        const Texels to{next, std::max(1, from.width / 2), std::max(1, from.height / 2)};
        const auto at = [&from](int x, int y) {
            return from.pixels[static_cast<std::size_t>(std::min(y, from.height - 1)) *
                                   static_cast<std::size_t>(from.width) +
                               static_cast<std::size_t>(std::min(x, from.width - 1))];
        };
        for (int y = 0; y < to.height; ++y) {
            for (int x = 0; x < to.width; ++x) {
                *next++ = meanOf(at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                                 at(2 * x + 1, 2 * y + 1));
            }
        }
        state.levels.push_back(to);
    }
}

// The state of the vehicle's texture of that index, learnt the first time;
// nothing for none or one that cannot be drawn.
const TextureState* known(int index, const model::Vehicle& vehicle,
                          std::vector<TextureState>& textures) {
    if (index < 0 || static_cast<std::size_t>(index) >= vehicle.textures.size()) {
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(index);
    const model::Texture& t = vehicle.textures[at];
    if (!validTexture(t)) {
        return nullptr;
    }
    TextureState& state = textures[at];
    if (!state.known) {
        learn(t, state);
    }
    return &state;
}

// The colour the game puts in place of a marked material's, if it is marked.
std::optional<Rgb> paintOf(model::Paint paint, const Paintwork& colours) {
    switch (paint) {
        case model::Paint::Own:
            break;
        case model::Paint::Primary:
            return colours.primary;
        case model::Paint::Secondary:
            return colours.secondary;
        case model::Paint::Tertiary:
            return colours.tertiary;
        case model::Paint::Quaternary:
            return colours.quaternary;
    }
    return std::nullopt;
}

Surface surfaceOf(const model::Material& material, const model::Vehicle& vehicle,
                  const Paintwork& colours, std::vector<TextureState>& textures) {
    std::uint32_t argb = material.colour;
    // The game puts the vehicle's colour in place of the marker colour and
    // keeps the rest: the texture still modulates it.
    if (const std::optional<Rgb> paint = paintOf(material.paint, colours)) {
        argb = (argb & 0xFF000000U) | rgbOf(*paint);
    }
    if (std::find(vehicle.drawnBlack.begin(), vehicle.drawnBlack.end(), argb & 0xFFFFFFU) !=
        vehicle.drawnBlack.end()) {
        argb &= 0xFF000000U;
    }
    Surface s;
    s.a = static_cast<float>(argb >> 24) / 255.0F;
    s.r = static_cast<float>((argb >> 16) & 0xFF) / 255.0F;
    s.g = static_cast<float>((argb >> 8) & 0xFF) / 255.0F;
    s.b = static_cast<float>(argb & 0xFF) / 255.0F;
    const float ambient = std::isfinite(material.ambient) ? material.ambient : 1.0F;
    const float diffuse = std::isfinite(material.diffuse) ? material.diffuse : 1.0F;
    s.ambient = material.lit ? 1.0F : kAmbientLight * ambient;
    s.direct = material.lit ? 0.0F : kDirectLight * diffuse;
    s.seeThrough = s.a < 1.0F;
    s.texture = known(material.texture, vehicle, textures);
    if (s.texture != nullptr) {
        s.seeThrough = s.seeThrough || s.texture->seeThrough;
    }
    const float strength = material.reflectionStrength;
    if (std::isfinite(strength) && strength > 0) {
        s.reflection = known(material.reflection, vehicle, textures);
        s.reflectionIndex = s.reflection != nullptr ? material.reflection : -1;
        s.reflectionStrength = kReflectionGrey * std::min(strength, 4.0F);
        if (vehicle.reflectionFromCamera) {
            s.reflectionFromCamera = true;
            const auto scale = [](float f) {
                return std::isfinite(f) ? std::clamp(f, -16.0F, 16.0F) : 1.0F;
            };
            s.reflectionScaleX = scale(material.reflectionScaleX);
            s.reflectionScaleY = scale(material.reflectionScaleY);
        }
    }
    return s;
}

// Texture coordinates beyond this many repeats mean nothing, and keep the
// texel arithmetic in range.
constexpr float kMaxRepeats = 4096.0F;

// A texel's column or row, the texture repeated.
std::size_t wrapped(std::int64_t whole, int size) {
    if ((size & (size - 1)) == 0) {
        return static_cast<std::size_t>(whole & (size - 1));
    }
    whole %= size;
    return static_cast<std::size_t>(whole < 0 ? whole + size : whole);
}

// floor() without the call it is without SSE 4.1; `at` is well inside range.
std::int64_t floored(float at) {
    auto whole = static_cast<std::int64_t>(at);
    return whole - (at < static_cast<float>(whole) ? 1 : 0);
}

struct Colour {
    float r, g, b, a;
};

constexpr float kByte = 1.0F / 255.0F;

// A colour in the four lanes of one register, in a texel's byte order: blue,
// green, red, alpha. A lane's sum or product is the same float as one
// channel's alone, so the lanes draw as the channels one by one would.
using Lanes = __m128;

// A texel's channels as 16-bit words, in the low four words.
__m128i wordsOf(model::Argb p) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p)), _mm_setzero_si128());
}

Lanes lanesOfWords(__m128i words) {
    return _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(words, _mm_setzero_si128())),
                      _mm_set1_ps(kByte));
}

Lanes lanesOf(model::Argb p) {
    return lanesOfWords(wordsOf(p));
}

Colour colourOf(model::Argb p) {
    std::array<float, 4> lanes{};
    _mm_storeu_ps(lanes.data(), lanesOf(p));
    return {lanes[2], lanes[1], lanes[0], lanes[3]};
}

// Where a texel is no bigger than a pixel, the samples average the texels.
model::Argb nearest(const Texels& t, float u, float v) {
    const std::size_t x = wrapped(floored(u * static_cast<float>(t.width)), t.width);
    const std::size_t y = wrapped(floored(v * static_cast<float>(t.height)), t.height);
    return t.pixels[y * static_cast<std::size_t>(t.width) + x];
}

// a + (b - a) * f / 256 in each channel, a's channels in the low four words
// of `pairs` and b's in the high four: the result in the low four words.
// Neither product nor sum passes 255 * 256, so words hold them.
__m128i mixedWords(__m128i pairs, __m128i weights) {
    const __m128i products = _mm_mullo_epi16(pairs, weights);
    return _mm_srli_epi16(_mm_add_epi16(products, _mm_srli_si128(products, 8)), 8);
}

// 256 - f in the low four words, f in the high four.
__m128i weightsOf(std::uint32_t f) {
    const __m128i take = _mm_set1_epi16(static_cast<short>(f));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), take);
    return _mm_unpacklo_epi64(keep, take);
}

// Where a texel is bigger than a pixel: the four nearest texels, mixed by
// nearness, so that a stretched texture shows no blocks. The channels as words.
CARPAINT_EVERY_SAMPLE __m128i bilinearWords(const Texels& t, float u, float v) {
    const float atX = u * static_cast<float>(t.width) - 0.5F;
    const float atY = v * static_cast<float>(t.height) - 0.5F;
    const std::int64_t x = floored(atX);
    const std::int64_t y = floored(atY);
    const auto fx = static_cast<std::uint32_t>((atX - static_cast<float>(x)) * 256.0F);
    const auto fy = static_cast<std::uint32_t>((atY - static_cast<float>(y)) * 256.0F);
    const std::size_t x0 = wrapped(x, t.width);
    const std::size_t x1 = wrapped(x + 1, t.width);
    const auto row = static_cast<std::size_t>(t.width);
    const std::size_t y0 = wrapped(y, t.height) * row;
    const std::size_t y1 = wrapped(y + 1, t.height) * row;
    const auto pair = [&t, x0, x1](std::size_t rowStart) {
        return _mm_unpacklo_epi64(wordsOf(t.pixels[rowStart + x0]),
                                  wordsOf(t.pixels[rowStart + x1]));
    };
    const __m128i across = weightsOf(fx);
    return mixedWords(
        _mm_unpacklo_epi64(mixedWords(pair(y0), across), mixedWords(pair(y1), across)),
        weightsOf(fy));
}

model::Argb bilinear(const Texels& t, float u, float v) {
    const __m128i words = bilinearWords(t, u, v);
    return static_cast<model::Argb>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

// Where a vertex lands on the grid: all that placing a triangle reads of it,
// kept small, as the triangles reach their corners all over the vertices.
struct ProjectedVertex {
    // On the sample grid, in 1/kSub of a sample.
    std::int32_t x = 0, y = 0;
    float invDepth = 0.0F;
    bool valid = false;
};
static_assert(kFarOff * kSub < double{std::numeric_limits<std::int32_t>::max()});

// What shading a triangle reads of its corner.
struct VertexShading {
    float toLight = 0.0F;  // the cosine of the normal to the light
    float u = 0.0F, v = 0.0F;
    float reflectionU = 0.5F, reflectionV = 0.5F;  // where the normal meets the environment map
    // The environment map's colour here, seen from the front [0] and from the
    // back [1], and the index of the map it is of (-1 for none yet): looked up
    // the first time a triangle needs it in a frame, as the corner's
    // triangles share it.
    std::array<std::int32_t, 2> shineOf{-1, -1};
    std::array<model::Argb, 2> shine{};
};
// Small, as the triangles reach their corners all over the vertices.
static_assert(sizeof(VertexShading) <= 36);

struct Target {
    std::uint32_t* samples;
    float* depth;
    int width;
    int height;
};

// A triangle made ready to rasterise: its corners wound one way on the grid,
// its light per corner for the side the camera sees.
struct Setup {
    std::array<const ProjectedVertex*, 3> p{};
    std::array<VertexShading*, 3> shading{};
    std::array<float, 3> light{}, u{}, v{}, w{};
    // The environment map's colour at each corner, at the material's strength.
    std::array<float, 3> shineR{}, shineG{}, shineB{};
    std::int64_t area = 0;
    bool swapped = false;  // the face's last two corners, to wind it one way
    const Surface* surface = nullptr;
    float invDepth = 0;  // the middle's, to sort the see-through ones
    bool backSeen = false;
    bool stretched = false;  // a texel bigger than a pixel
    Texels texels;           // the texture's level that suits the triangle's size
    // Lit as one flat face, its normals saying nothing of it: the cosine of
    // its face, turned to the camera, to the light; else below -1.
    float flatToLight = -2.0F;
};

// What of a triangle no view changes, worked out once for a vehicle. Only
// the triangles that can show are kept: their corners there and within
// reach, and not all on one line (a line or a point in the model is drawn as
// nothing, whatever a rounding on screen would make of it: the loader says so
// of a car of nothing else).
struct Face {
    std::array<std::uint32_t, 3> corner{};  // into the mesh's vertices
    std::uint32_t surface = 0;              // into the mesh's surfaces
    // For the corners as given [0], and with the last two swapped [1] as the
    // grid's winding may put them: whether the model's normals call that
    // side its front, and whether they say nothing of the face.
    std::array<bool, 2> modelFront{};
    std::array<bool, 2> flat{};
};
// Small, as every frame reads every face.
static_assert(sizeof(Face) <= 20);

struct Normal {
    float x, y, z;
};

// (v1 - v0) x (v2 - v0): the face's normal for its corners in this order.
Normal normalOf(const model::Vertex& v0, const model::Vertex& v1, const model::Vertex& v2) {
    const float ax = v1.x - v0.x, ay = v1.y - v0.y, az = v1.z - v0.z;
    const float bx = v2.x - v0.x, by = v2.y - v0.y, bz = v2.z - v0.z;
    return {ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx};
}

// Whether the model's normals call the side of the face of these corners in
// this order its front, and whether they say nothing of it.
std::array<bool, 2> modelSideOf(const model::Vertex& v0, const model::Vertex& v1,
                                const model::Vertex& v2) {
    // Models are not always closed, so both sides are drawn; which side the
    // model calls its front comes from its normals, whatever its winding.
    const Normal n = normalOf(v0, v1, v2);
    const float sx = v0.nx + v1.nx + v2.nx, sy = v0.ny + v1.ny + v2.ny, sz = v0.nz + v1.nz + v2.nz;
    const float along = n.x * sx + n.y * sy + n.z * sz;
    const float faceSquared = n.x * n.x + n.y * n.y + n.z * n.z;
    // Normals that lie in the face, or none at all (a model without normals
    // gets them all pointing up), light it as one flat face.
    constexpr float kLeastCosine = 0.2F;
    const bool flat =
        along * along <= kLeastCosine * kLeastCosine * faceSquared * (sx * sx + sy * sy + sz * sz);
    return {along >= 0, flat};
}

// False for a triangle that cannot show.
bool faceOf(const model::Mesh& mesh, const model::Triangle& triangle, Face& f) {
    if (!model::drawable(mesh, triangle) || !model::showsArea(mesh, triangle)) {
        return false;
    }
    const model::Vertex& a = mesh.vertices[triangle.a];
    const model::Vertex& b = mesh.vertices[triangle.b];
    const model::Vertex& c = mesh.vertices[triangle.c];
    const std::array<bool, 2> given = modelSideOf(a, b, c);
    const std::array<bool, 2> swapped = modelSideOf(a, c, b);
    f.corner = {triangle.a, triangle.b, triangle.c};
    f.surface =
        static_cast<std::uint32_t>(std::min<std::size_t>(triangle.material, mesh.materials.size()));
    f.modelFront = {given[0], swapped[0]};
    f.flat = {given[1], swapped[1]};
    return true;
}

// Where a triangle lies on the grid, its corners wound one way there: false
// for one that covers nothing on the grid or lies behind the camera. Enough
// to know whether it is hidden.
bool placeCorners(const Face& face, const ProjectedVertex* projected, VertexShading* shading,
                  Setup& s) {
    s.p = {&projected[face.corner[0]], &projected[face.corner[1]], &projected[face.corner[2]]};
    if (!s.p[0]->valid || !s.p[1]->valid || !s.p[2]->valid) {
        return false;
    }
    const auto at = [&s](std::size_t i) {
        return std::array<std::int64_t, 2>{s.p[i]->x, s.p[i]->y};
    };
    const auto [x0, y0] = at(0);
    const auto [x1, y1] = at(1);
    const auto [x2, y2] = at(2);
    s.area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (s.area == 0) {
        return false;
    }
    s.shading = {&shading[face.corner[0]], &shading[face.corner[1]], &shading[face.corner[2]]};
    s.swapped = s.area < 0;
    if (s.swapped) {
        std::swap(s.p[1], s.p[2]);
        std::swap(s.shading[1], s.shading[2]);
        s.area = -s.area;
    }
    return true;
}

// Which side of the placed triangle the camera sees, and how that side is lit.
void orient(const Face& face, const model::Vertex* vertices, const Surface* surfaces,
            const Camera& camera, Setup& s) {
    const std::size_t order = s.swapped ? 1 : 0;
    const model::Vertex& v0 = vertices[face.corner[0]];
    const Normal n = normalOf(v0, vertices[face.corner[s.swapped ? 2 : 1]],
                              vertices[face.corner[s.swapped ? 1 : 2]]);
    // The side the camera sees is lit as if its normals faced the camera.
    const bool cameraFront =
        n.x * (camera.eyeX - v0.x) + n.y * (camera.eyeY - v0.y) + n.z * (camera.eyeZ - v0.z) >= 0;
    s.backSeen = face.modelFront[order] != cameraFront;
    s.flatToLight = -2.0F;
    if (face.flat[order]) {
        const float toLight = n.x * camera.lightX + n.y * camera.lightY + n.z * camera.lightZ;
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        s.flatToLight = length > 0 ? (cameraFront ? toLight : -toLight) / length : 0.0F;
    }
    s.surface = &surfaces[face.surface];
    s.invDepth = (s.p[0]->invDepth + s.p[1]->invDepth + s.p[2]->invDepth) / 3.0F;
}

// How many of a texture's texels a triangle's corners at (u, v) span, and
// how many samples it covers.
struct Coverage {
    double texels = 0, samples = 0;
};

Coverage coverageOf(const TextureState& texture, const std::array<float, 3>& u,
                    const std::array<float, 3>& v, std::int64_t area) {
    const Texels& full = texture.levels.front();
    return {std::abs((double{u[1]} - u[0]) * (double{v[2]} - v[0]) -
                     (double{v[1]} - v[0]) * (double{u[2]} - u[0])) *
                full.width * full.height,
            static_cast<double>(area) / static_cast<double>(kSub * kSub)};
}

// The level of the texture whose texels are about as many as the samples:
// each level has a quarter of the texels of the one before.
std::size_t levelOf(const TextureState& texture, Coverage c) {
    if (!(c.texels > c.samples && c.samples > 0)) {
        return 0;
    }
    return std::min(static_cast<std::size_t>(std::ilogb(c.texels / c.samples) / 2),
                    texture.levels.size() - 1);
}

// San Andreas' map where a triangle's corners place it: each corner's place
// on the map, and the level of the map that the triangle's samples would
// take, so that where the places run far apart, near the outline, the map
// shows as its mean rather than as a scatter of its texels.
struct MapPlaces {
    std::array<float, 3> u{}, v{};
    std::size_t level = 0;
};

MapPlaces mapPlaces(const Setup& s, const TextureState& map) {
    MapPlaces places;
    for (std::size_t i = 0; i < 3; ++i) {
        const VertexShading& p = *s.shading[i];
        // A slope is the same of the normal turned round.
        places.u[i] =
            std::clamp(s.surface->reflectionScaleX * p.reflectionU, -kMaxRepeats, kMaxRepeats);
        places.v[i] =
            std::clamp(s.surface->reflectionScaleY * p.reflectionV, -kMaxRepeats, kMaxRepeats);
    }
    places.level = levelOf(map, coverageOf(map, places.u, places.v, s.area));
    return places;
}

// More than the levels a map can have, its sides being ints.
constexpr std::uint32_t kMapLevels = 32;

// The rest of the setup, for a triangle about to be drawn.
void finish(Setup& s) {
    const float side = s.backSeen ? -1.0F : 1.0F;
    MapPlaces places;
    std::int32_t shineKey = s.surface->reflectionIndex;
    if (s.surface->reflection != nullptr && s.surface->reflectionFromCamera) {
        places = mapPlaces(s, *s.surface->reflection);
        // Unsigned, so that no count of surfaces overflows it.
        shineKey = static_cast<std::int32_t>(static_cast<std::uint32_t>(shineKey) * kMapLevels +
                                             static_cast<std::uint32_t>(places.level));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        VertexShading& p = *s.shading[i];
        const float toLight = s.flatToLight >= -1.0F ? s.flatToLight : side * p.toLight;
        s.light[i] = s.surface->ambient + s.surface->direct * std::max(0.0F, toLight);
        s.u[i] = p.u;
        s.v[i] = p.v;
        s.w[i] = s.p[i]->invDepth;
        if (const TextureState* map = s.surface->reflection) {
            // The side the camera sees reflects as if its normal were turned
            // round. The map is looked up at the corners and blended across,
            // as the light is: where the normals agree, as on a flat face,
            // that is the lookup of every sample; a body's small triangles
            // bend their normals little.
            const std::size_t side = s.backSeen ? 1 : 0;
            if (p.shineOf[side] != shineKey) {
                if (s.surface->reflectionFromCamera) {
                    p.shine[side] = bilinear(map->levels[places.level], places.u[i], places.v[i]);
                } else {
                    const float u = s.backSeen ? 1.0F - p.reflectionU : p.reflectionU;
                    const float v = s.backSeen ? 1.0F - p.reflectionV : p.reflectionV;
                    p.shine[side] = bilinear(map->levels.front(), u, v);
                }
                p.shineOf[side] = shineKey;
            }
            const Colour t = colourOf(p.shine[side]);
            const float k = s.surface->reflectionStrength;
            s.shineR[i] = t.r * k;
            s.shineG[i] = t.g * k;
            s.shineB[i] = t.b * k;
        }
    }
    s.stretched = false;
    if (const TextureState* t = s.surface->texture) {
        const Coverage c = coverageOf(*t, s.u, s.v, s.area);
        s.stretched = c.texels * kSamplesPerAxis * kSamplesPerAxis < c.samples;
        s.texels = t->levels[levelOf(*t, c)];
    }
}

// ceil((v - half) / sub) and floor((v - half) / sub), for any sign: the first
// and last sample whose middle is at or past v.
std::int64_t firstCell(std::int64_t v) {
    const std::int64_t n = v - kHalfSub + kSub - 1;
    return n >= 0 ? n / kSub : -((-n + kSub - 1) / kSub);
}
std::int64_t lastCell(std::int64_t v) {
    const std::int64_t n = v - kHalfSub;
    return n >= 0 ? n / kSub : -((-n + kSub - 1) / kSub);
}

// Which samples a pass writes: the opaque pass writes colour and depth; the
// see-through pass blends by alpha over what is there and writes depth only
// where a texel is opaque.
enum class Pass { Opaque, SeeThrough };

enum class Fill { Plain, Nearest, Bilinear };

// A triangle's values at its corners, laid out to be worked out at a sample
// from the corners' screen weights b1, b2 there: value0 + d1 * b1 + d2 * b2.
struct Gradients {
    // The light in the colour's lanes, one in alpha's: alpha is not lit.
    Lanes light0, lightD1, lightD2;
    // u/depth and v/depth change linearly on the screen; u and v do not.
    float u0, uD1, uD2, v0, vD1, vD2;
    Lanes colour;  // the material's
    Lanes shine0, shineD1, shineD2;
};

Gradients gradientsOf(const Setup& s) {
    const auto over = [&s](const std::array<float, 3>& value, std::size_t i) {
        return value[i] * s.w[i];
    };
    const auto shineAt = [&s](std::size_t i) {
        return _mm_set_ps(0.0F, s.shineR[i], s.shineG[i], s.shineB[i]);
    };
    const Surface& m = *s.surface;
    const auto light = [](float value, float alpha) {
        return _mm_set_ps(alpha, value, value, value);
    };
    return {light(s.light[0], 1.0F),
            light(s.light[1] - s.light[0], 0.0F),
            light(s.light[2] - s.light[0], 0.0F),
            over(s.u, 0),
            over(s.u, 1) - over(s.u, 0),
            over(s.u, 2) - over(s.u, 0),
            over(s.v, 0),
            over(s.v, 1) - over(s.v, 0),
            over(s.v, 2) - over(s.v, 0),
            _mm_set_ps(m.a, m.r, m.g, m.b),
            shineAt(0),
            _mm_sub_ps(shineAt(1), shineAt(0)),
            _mm_sub_ps(shineAt(2), shineAt(0))};
}

// One triangle's colour at a sample, from the corners' screen weights b1, b2
// there and its 1/depth. The light is interpolated on the screen, as Gouraud
// shading is; the texture in the vehicle's space.
template <Fill fill>
CARPAINT_EVERY_SAMPLE Lanes shade(const Surface& surface, const Texels& texels, const Gradients& g,
                                  float b1, float b2, float depth) {
    Lanes c = g.colour;
    const Lanes w1 = _mm_set1_ps(b1);
    const Lanes w2 = _mm_set1_ps(b2);
    const Lanes lit =
        _mm_add_ps(_mm_add_ps(g.light0, _mm_mul_ps(g.lightD1, w1)), _mm_mul_ps(g.lightD2, w2));
    if constexpr (fill != Fill::Plain) {
        const float toSpace = 1.0F / depth;
        const float u = (g.u0 + g.uD1 * b1 + g.uD2 * b2) * toSpace;
        const float v = (g.v0 + g.vD1 * b1 + g.vD2 * b2) * toSpace;
        c = _mm_mul_ps(c, fill == Fill::Bilinear ? lanesOfWords(bilinearWords(texels, u, v))
                                                 : lanesOf(nearest(texels, u, v)));
    }
    c = _mm_mul_ps(c, lit);
    if (surface.reflection != nullptr) {
        // Added over the lit colour, as the games' second pass adds it.
        c = _mm_add_ps(c, _mm_add_ps(_mm_add_ps(g.shine0, _mm_mul_ps(g.shineD1, w1)),
                                     _mm_mul_ps(g.shineD2, w2)));
    }
    return c;
}

float alphaOf(Lanes c) {
    return _mm_cvtss_f32(_mm_shuffle_ps(c, c, _MM_SHUFFLE(3, 3, 3, 3)));
}

// 0x00RRGGBB of a colour, each channel taken to 0..1 and rounded.
CARPAINT_EVERY_SAMPLE std::uint32_t packed(Lanes c) {
    const Lanes within = _mm_min_ps(_mm_max_ps(c, _mm_setzero_ps()), _mm_set1_ps(1.0F));
    const __m128i bytes =
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(within, _mm_set1_ps(255.0F)), _mm_set1_ps(0.5F)));
    const __m128i words = _mm_packs_epi32(bytes, bytes);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) &
           0x00FFFFFFU;
}

// Narrows the samples first..last of a row (counted from the row's first)
// to those where an edge function that is `at` there and changes by `step`
// from sample to sample is not negative.
void narrowToEdge(std::int64_t at, std::int64_t step, std::int64_t& first, std::int64_t& last) {
    if (step > 0) {
        if (at < 0) {
            first = std::max(first, (-at + step - 1) / step);
        }
    } else if (at < 0) {
        last = -1;
    } else if (step < 0) {
        last = std::min(last, at / -step);
    }
}

// Rasterises one triangle with edge functions over its bounding box, sample
// by sample.
template <Pass pass, Fill fill>
void rasterise(const Target& target, const Setup& s) {
    const std::array<const ProjectedVertex*, 3>& p = s.p;
    const std::int64_t x0 =
        std::max<std::int64_t>(firstCell(std::min({p[0]->x, p[1]->x, p[2]->x})), 0);
    const std::int64_t x1 =
        std::min<std::int64_t>(lastCell(std::max({p[0]->x, p[1]->x, p[2]->x})), target.width - 1);
    const std::int64_t y0 =
        std::max<std::int64_t>(firstCell(std::min({p[0]->y, p[1]->y, p[2]->y})), 0);
    const std::int64_t y1 =
        std::min<std::int64_t>(lastCell(std::max({p[0]->y, p[1]->y, p[2]->y})), target.height - 1);
    if (x0 > x1 || y0 > y1) {
        return;
    }
    // Edge i runs from corner i+1 to i+2 and is positive inside. Samples on an
    // edge belong to the triangle only on its top or left edges, so that two
    // triangles sharing an edge draw each sample once.
    std::array<std::int64_t, 3> stepX{};
    std::array<std::int64_t, 3> stepY{};
    std::array<std::int64_t, 3> atStart{};
    const std::int64_t startX = x0 * kSub + kHalfSub;
    const std::int64_t startY = y0 * kSub + kHalfSub;
    for (std::size_t i = 0; i < 3; ++i) {
        const ProjectedVertex& a = *p[(i + 1) % 3];
        const ProjectedVertex& b = *p[(i + 2) % 3];
        const std::int64_t dx = std::int64_t{b.x} - a.x;
        const std::int64_t dy = std::int64_t{b.y} - a.y;
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        stepX[i] = -dy * kSub;
        stepY[i] = dx * kSub;
        atStart[i] = dx * (startY - a.y) - dy * (startX - a.x) - (topLeft ? 0 : 1);
    }
    // The corners' weights on the screen, from a sample's edge functions.
    const double inverseArea = 1.0 / static_cast<double>(s.area);
    const auto weight = [inverseArea](std::int64_t e) {
        return static_cast<float>(static_cast<double>(e) * inverseArea);
    };
    const float b1StepX = weight(stepX[1]);
    const float b2StepX = weight(stepX[2]);
    const float depthD1 = s.w[1] - s.w[0];
    const float depthD2 = s.w[2] - s.w[0];
    const auto gridRow = static_cast<std::size_t>(target.width);
    const Surface& surface = *s.surface;
    const Gradients gradients = gradientsOf(s);
    const Texels texels = s.texels;  // its own, which no sample written can change

    for (std::int64_t y = y0; y <= y1; ++y) {
        const std::int64_t row = y - y0;
        std::array<std::int64_t, 3> e{atStart[0] + row * stepY[0], atStart[1] + row * stepY[1],
                                      atStart[2] + row * stepY[2]};
        // The row's samples inside all three edges, from the edges alone.
        std::int64_t first = 0;
        std::int64_t last = x1 - x0;
        for (std::size_t i = 0; i < 3; ++i) {
            narrowToEdge(e[i], stepX[i], first, last);
        }
        if (first > last) {
            continue;
        }
        // The weights step from the row's start to its first sample inside.
        float b1 = weight(e[1]);
        float b2 = weight(e[2]);
        for (std::int64_t x = 0; x < first; ++x) {
            b1 += b1StepX;
            b2 += b2StepX;
        }
        std::size_t at =
            static_cast<std::size_t>(y) * gridRow + static_cast<std::size_t>(x0 + first);
        for (std::int64_t x = first; x <= last; ++x, ++at, b1 += b1StepX, b2 += b2StepX) {
            const float depth = s.w[0] + depthD1 * b1 + depthD2 * b2;
            if (!(depth > target.depth[at])) {
                continue;
            }
            const Lanes c = shade<fill>(surface, texels, gradients, b1, b2, depth);
            if constexpr (pass == Pass::SeeThrough) {
                const float alpha = alphaOf(c);
                if (alpha <= 0.0F) {
                    continue;  // cut out
                }
                if (alpha < 1.0F) {
                    const Lanes under = lanesOf(target.samples[at]);
                    target.samples[at] =
                        packed(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(alpha)),
                                          _mm_mul_ps(under, _mm_set1_ps(1.0F - alpha))));
                    continue;
                }
            }
            target.samples[at] = packed(c);
            target.depth[at] = depth;
        }
    }
}

template <Pass pass>
void rasterise(const Target& target, const Setup& s) {
    if (s.surface->texture == nullptr) {
        rasterise<pass, Fill::Plain>(target, s);
    } else if (s.stretched) {
        rasterise<pass, Fill::Bilinear>(target, s);
    } else {
        rasterise<pass, Fill::Nearest>(target, s);
    }
}

void rasterise(const Target& target, const Setup& s, Pass pass) {
    pass == Pass::Opaque ? rasterise<Pass::Opaque>(target, s)
                         : rasterise<Pass::SeeThrough>(target, s);
}

// A triangle left for later in the frame.
struct Later {
    std::uint32_t mesh = 0;
    std::uint32_t face = 0;
    float invDepth = 0;
};

// What a frame works in, kept from frame to frame.
struct Frame {
    std::vector<std::uint32_t> samples;     // 0x00RRGGBB, several per pixel
    std::vector<float> depth;               // 1/depth per sample; 0 is nothing drawn
    std::vector<ProjectedVertex> vertices;  // every mesh's, one after another
    std::vector<VertexShading> shading;     // of each of `vertices`
    std::vector<std::size_t> firstVertex;   // of each mesh in `vertices`
    std::vector<Surface> surfaces;          // every mesh's materials, a plain one after them
    std::vector<std::size_t> firstSurface;  // of each mesh in `surfaces`
    std::vector<TextureState> textures;     // the vehicle's, by index
    std::vector<Later> backSeen;
    std::vector<Later> seeThrough;
    std::vector<float> tileFarthest;  // the farthest 1/depth in each tile of samples
    std::vector<float> columnFarthest;
    // Worked out once for the vehicle last drawn: its framing and the faces
    // that can show (of mesh m: firstFace[m] up to firstFace[m + 1]).
    Framing framing;
    std::vector<Face> faces;
    std::vector<std::size_t> firstFace;
    bool vehicleKnown = false;
    // What tells the next frame's vehicle from it (countsOf, digestOf), and
    // the next frame's counts.
    std::vector<std::size_t> knownCounts;
    std::uint64_t knownDigest = 0;
    std::vector<std::size_t> counts;
    detail::FramedPoints framedPoints;
    bool drewAny = false;  // some triangle of the frame was placed on the grid
};

// A digest of every mesh's places, normals and triangles, four words at a time
// in lanes of their own, so that it costs little more than reading them.
std::uint64_t digestOf(const model::Vehicle& vehicle) {
    constexpr std::uint64_t kPrime = 0x100000001B3ULL;
    std::array<std::uint64_t, 4> lanes{0xCBF29CE484222325ULL, 0x84222325CBF29CE4ULL,
                                       0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL};
    const auto mix = [&lanes](const void* data, std::size_t size) {
        if (size == 0) {
            return;
        }
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::array<std::uint64_t, 4> words{};
        const auto take = [&lanes, &words] {
            for (std::size_t k = 0; k < lanes.size(); ++k) {
                lanes[k] = (lanes[k] ^ words[k]) * kPrime;
            }
        };
        std::size_t at = 0;
        for (; at + sizeof words <= size; at += sizeof words) {
            std::memcpy(words.data(), bytes + at, sizeof words);
            take();
        }
        if (at < size) {
            words = {};
            std::memcpy(words.data(), bytes + at, size - at);
            take();
        }
    };
    for (const model::Mesh& mesh : vehicle.meshes) {
        mix(mesh.vertices.data(), mesh.vertices.size() * sizeof(model::Vertex));
        mix(mesh.triangles.data(), mesh.triangles.size() * sizeof(model::Triangle));
    }
    std::uint64_t digest = lanes[0];
    for (std::size_t k = 1; k < lanes.size(); ++k) {
        digest = (digest ^ lanes[k]) * kPrime;
    }
    return digest;
}

// Each mesh's count of vertices, triangles and materials, one after another.
void countsOf(const model::Vehicle& vehicle, std::vector<std::size_t>& counts) {
    counts.clear();
    for (const model::Mesh& mesh : vehicle.meshes) {
        counts.insert(counts.end(),
                      {mesh.vertices.size(), mesh.triangles.size(), mesh.materials.size()});
    }
}

// Whether the vehicle is the one the frame's faces and framing were worked out
// for: the same counts, so that every face's corners are there, and the same
// digest of what they were worked out from.
bool sameVehicle(const model::Vehicle& vehicle, Frame& frame) {
    if (!frame.vehicleKnown) {
        return false;
    }
    countsOf(vehicle, frame.counts);
    return frame.counts == frame.knownCounts && digestOf(vehicle) == frame.knownDigest;
}

void learnVehicle(const model::Vehicle& vehicle, Frame& frame) {
    frame.vehicleKnown = false;
    frame.framing = framingOf(vehicle, frame.framedPoints);
    frame.faces.clear();
    frame.firstFace.clear();
    for (const model::Mesh& mesh : vehicle.meshes) {
        frame.firstFace.push_back(frame.faces.size());
        for (const model::Triangle& triangle : mesh.triangles) {
            Face face;
            if (faceOf(mesh, triangle, face)) {
                frame.faces.push_back(face);
            }
        }
    }
    frame.firstFace.push_back(frame.faces.size());
    countsOf(vehicle, frame.knownCounts);
    frame.knownDigest = digestOf(vehicle);
    frame.vehicleKnown = true;
}

// Tiles of 8 x 8 samples.
constexpr int kTileShift = 3;

int tilesAcross(int gridWidth) {
    return (gridWidth + (1 << kTileShift) - 1) >> kTileShift;
}

// Once the opaque triangles facing the camera are drawn, most others are
// behind them; a tile's farthest depth tells that of a whole triangle at once.
void findTileFarthest(Frame& frame, int gridWidth, int gridHeight) {
    const int across = tilesAcross(gridWidth);
    const int down = (gridHeight + (1 << kTileShift) - 1) >> kTileShift;
    const auto width = static_cast<std::size_t>(gridWidth);
    frame.tileFarthest.resize(static_cast<std::size_t>(across) * static_cast<std::size_t>(down));
    frame.columnFarthest.resize(width);
    float* column = frame.columnFarthest.data();
    for (int ty = 0; ty < down; ++ty) {
        // Down each column of the tiles' row first, many columns at once;
        // then across each tile's columns.
        std::fill(column, column + width, std::numeric_limits<float>::max());
        const int last = std::min(gridHeight, (ty + 1) << kTileShift);
        for (int y = ty << kTileShift; y < last; ++y) {
            const float* depth = frame.depth.data() + static_cast<std::size_t>(y) * width;
            for (std::size_t x = 0; x < width; ++x) {
                column[x] = depth[x] < column[x] ? depth[x] : column[x];
            }
        }
        float* tiles = frame.tileFarthest.data() +
                       static_cast<std::size_t>(ty) * static_cast<std::size_t>(across);
        for (int tx = 0; tx < across; ++tx) {
            const std::size_t first = static_cast<std::size_t>(tx) << kTileShift;
            const std::size_t end = std::min(width, first + (std::size_t{1} << kTileShift));
            float farthest = column[first];
            for (std::size_t x = first + 1; x < end; ++x) {
                farthest = std::min(farthest, column[x]);
            }
            tiles[tx] = farthest;
        }
    }
}

// Whether every sample the triangle covers already holds something nearer.
bool hidden(const Setup& s, const Frame& frame, int gridWidth, int gridHeight) {
    const std::array<const ProjectedVertex*, 3>& p = s.p;
    const std::int64_t x0 =
        std::max<std::int64_t>(firstCell(std::min({p[0]->x, p[1]->x, p[2]->x})), 0);
    const std::int64_t x1 =
        std::min<std::int64_t>(lastCell(std::max({p[0]->x, p[1]->x, p[2]->x})), gridWidth - 1);
    const std::int64_t y0 =
        std::max<std::int64_t>(firstCell(std::min({p[0]->y, p[1]->y, p[2]->y})), 0);
    const std::int64_t y1 =
        std::min<std::int64_t>(lastCell(std::max({p[0]->y, p[1]->y, p[2]->y})), gridHeight - 1);
    // 1/depth inside the triangle is never above its corners' largest.
    const float nearest = std::max({p[0]->invDepth, p[1]->invDepth, p[2]->invDepth});
    const auto across = static_cast<std::size_t>(tilesAcross(gridWidth));
    for (std::int64_t ty = y0 >> kTileShift; ty <= y1 >> kTileShift; ++ty) {
        for (std::int64_t tx = x0 >> kTileShift; tx <= x1 >> kTileShift; ++tx) {
            if (frame.tileFarthest[static_cast<std::size_t>(ty) * across +
                                   static_cast<std::size_t>(tx)] < nearest) {
                return false;
            }
        }
    }
    return true;
}

// Half away from zero; std::llround is a library call.
std::int64_t rounded(double v) {
    return static_cast<std::int64_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

void project(const model::Vehicle& vehicle, const Camera& camera, bool reflects, Frame& frame) {
    std::size_t vertexCount = 0;
    frame.firstVertex.clear();
    for (const model::Mesh& mesh : vehicle.meshes) {
        frame.firstVertex.push_back(vertexCount);
        vertexCount += mesh.vertices.size();
    }
    frame.vertices.resize(vertexCount);
    frame.shading.resize(vertexCount);
    std::size_t next = 0;
    for (const model::Mesh& mesh : vehicle.meshes) {
        for (const model::Vertex& v : mesh.vertices) {
            ProjectedVertex& out = frame.vertices[next];
            VertexShading& shading = frame.shading[next];
            ++next;
            out.valid = false;
            shading.shineOf = {-1, -1};
            if (!model::withinReach(v)) {
                continue;  // left out, as it is of the framing
            }
            const Vec3 at = camera.toView({v.x, v.y, v.z});
            // The camera stands outside the car, so only bad data lands
            // behind it.
            if (!(at.z > 1e-9)) {
                continue;
            }
            const double gridX =
                std::clamp(camera.centreX + camera.scale * at.x / at.z, -kFarOff, kFarOff);
            const double gridY =
                std::clamp(camera.centreY - camera.scale * at.y / at.z, -kFarOff, kFarOff);
            out.x = static_cast<std::int32_t>(rounded(gridX * kSub));
            out.y = static_cast<std::int32_t>(rounded(gridY * kSub));
            shading.u = std::isfinite(v.u) ? std::clamp(v.u, -kMaxRepeats, kMaxRepeats) : 0.0F;
            shading.v = std::isfinite(v.v) ? std::clamp(v.v, -kMaxRepeats, kMaxRepeats) : 0.0F;
            out.invDepth = static_cast<float>(1.0 / at.z);
            const double toLight = double{camera.lightX} * v.nx + double{camera.lightY} * v.ny +
                                   double{camera.lightZ} * v.nz;
            shading.toLight = std::isfinite(toLight) ? static_cast<float>(toLight) : 0.0F;
            if (reflects && vehicle.reflectionFromCamera) {
                // The normal in the camera's space, its slopes across and up
                // over its depth: what the game's texture transform projects.
                const auto along = [&v](const std::array<double, 3>& row) {
                    return row[0] * v.nx + row[1] * v.ny + row[2] * v.nz;
                };
                const double depth = along(camera.rotation[2]);
                const auto slope = [depth](double d) {
                    const double ratio = d / depth;
                    return std::isfinite(ratio)
                               ? static_cast<float>(std::clamp(ratio, double{-kMaxRepeats},
                                                               double{kMaxRepeats}))
                               : 0.0F;
                };
                shading.reflectionU = slope(along(camera.rotation[0]));
                shading.reflectionV = slope(along(camera.rotation[1]));
            } else if (reflects) {
                const auto along = [&v](const std::array<float, 3>& row) {
                    const float d = row[0] * v.nx + row[1] * v.ny + row[2] * v.nz;
                    return std::isfinite(d) ? std::clamp(d, -1.0F, 1.0F) : 0.0F;
                };
                shading.reflectionU = 0.5F + 0.5F * along(camera.toReflection[0]);
                shading.reflectionV = 0.5F - 0.5F * along(camera.toReflection[1]);
            }
            out.valid = true;
        }
    }
}

void describeSurfaces(const model::Vehicle& vehicle, const Paintwork& colours, Frame& frame) {
    // Kept from frame to frame for their buffers; learnt anew each frame.
    frame.textures.resize(vehicle.textures.size());
    for (TextureState& state : frame.textures) {
        state.known = false;
    }
    frame.surfaces.clear();
    frame.firstSurface.clear();
    for (const model::Mesh& mesh : vehicle.meshes) {
        frame.firstSurface.push_back(frame.surfaces.size());
        for (const model::Material& material : mesh.materials) {
            Surface& surface =
                frame.surfaces.emplace_back(surfaceOf(material, vehicle, colours, frame.textures));
            if (surface.reflectionFromCamera && surface.reflection != nullptr) {
                surface.reflectionIndex =
                    static_cast<std::int32_t>(frame.textures.size() + frame.surfaces.size());
            }
        }
        // For triangles that name a material the mesh lacks.
        frame.surfaces.push_back(surfaceOf(model::Material{}, vehicle, colours, frame.textures));
    }
}

// Opaque triangles first, those whose back the camera sees after them (on a
// closed body most of their samples then fail the depth test before any
// shading), see-through ones last, far first, so that nearer glass blends over
// farther glass.
void drawTriangles(const model::Vehicle& vehicle, const Camera& camera, Frame& frame, int gridWidth,
                   int gridHeight) {
    frame.backSeen.clear();
    frame.seeThrough.clear();
    const Target target{frame.samples.data(), frame.depth.data(), gridWidth, gridHeight};
    const auto drawLater = [&](const Later& later, Setup& s, Pass pass) {
        const std::size_t first = frame.firstVertex[later.mesh];
        const Face& face = frame.faces[later.face];
        if (placeCorners(face, frame.vertices.data() + first, frame.shading.data() + first, s) &&
            !hidden(s, frame, gridWidth, gridHeight)) {
            orient(face, vehicle.meshes[later.mesh].vertices.data(),
                   frame.surfaces.data() + frame.firstSurface[later.mesh], camera, s);
            finish(s);
            rasterise(target, s, pass);
        }
    };
    Setup s;
    for (std::size_t m = 0; m < vehicle.meshes.size(); ++m) {
        const ProjectedVertex* projected = frame.vertices.data() + frame.firstVertex[m];
        VertexShading* shading = frame.shading.data() + frame.firstVertex[m];
        const Surface* surfaces = frame.surfaces.data() + frame.firstSurface[m];
        for (std::size_t f = frame.firstFace[m]; f < frame.firstFace[m + 1]; ++f) {
            if (!placeCorners(frame.faces[f], projected, shading, s)) {
                continue;
            }
            orient(frame.faces[f], vehicle.meshes[m].vertices.data(), surfaces, camera, s);
            frame.drewAny = true;
            const Later later{static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(f),
                              s.invDepth};
            if (s.surface->seeThrough) {
                frame.seeThrough.push_back(later);
            } else if (s.backSeen) {
                frame.backSeen.push_back(later);
            } else {
                finish(s);
                rasterise(target, s, Pass::Opaque);
            }
        }
    }
    findTileFarthest(frame, gridWidth, gridHeight);
    // Drawing these only brings depth nearer: the tiles' farthest still hold.
    for (const Later& later : frame.backSeen) {
        drawLater(later, s, Pass::Opaque);
    }
    std::sort(frame.seeThrough.begin(), frame.seeThrough.end(),
              [](const Later& a, const Later& b) { return a.invDepth < b.invDepth; });
    for (const Later& later : frame.seeThrough) {
        drawLater(later, s, Pass::SeeThrough);
    }
}

// Each pixel is the mean of its samples: four pixels at a time, their
// channels summed in words, then the rest of a row one by one.
void resolve(const std::vector<std::uint32_t>& samples, int gridWidth, Image& into) {
    static_assert(kSamplesPerAxis == 2);
    const auto gridRow = static_cast<std::size_t>(gridWidth);
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(2);
    const auto width = static_cast<std::size_t>(into.width);
    std::uint32_t* out = into.pixels.data();
    for (std::size_t y = 0; y < static_cast<std::size_t>(into.height); ++y, out += width) {
        const std::uint32_t* top = samples.data() + 2 * y * gridRow;
        const std::uint32_t* bottom = top + gridRow;
        // The channels of two pixels' samples, a pixel in four words.
        const auto pairOf = [&](std::size_t x) {
            const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * x));
            const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * x));
            const __m128i first =
                _mm_add_epi16(_mm_unpacklo_epi8(up, zero), _mm_unpacklo_epi8(down, zero));
            const __m128i second =
                _mm_add_epi16(_mm_unpackhi_epi8(up, zero), _mm_unpackhi_epi8(down, zero));
            const __m128i sums =
                _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
            return _mm_srli_epi16(_mm_add_epi16(sums, round), 2);
        };
        std::size_t x = 0;
        for (; x + 4 <= width; x += 4) {
            const __m128i pixels = _mm_packus_epi16(pairOf(x), pairOf(x + 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_or_si128(pixels, _mm_set1_epi32(static_cast<int>(0xFF000000U))));
        }
        for (; x < width; ++x) {
            std::array<std::uint32_t, 3> sum{};
            for (const std::uint32_t sample :
                 {top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]}) {
                sum[0] += (sample >> 16) & 0xFF;
                sum[1] += (sample >> 8) & 0xFF;
                sum[2] += sample & 0xFF;
            }
            out[x] = 0xFF000000U | (((sum[0] + 2) / 4) << 16) | (((sum[1] + 2) / 4) << 8) |
                     ((sum[2] + 2) / 4);
        }
    }
}

}  // namespace

struct Renderer::Buffers : Frame {};

Renderer::Renderer() : m_buffers(std::make_unique<Buffers>()) {}
Renderer::~Renderer() = default;
Renderer::Renderer(Renderer&&) noexcept = default;
Renderer& Renderer::operator=(Renderer&&) noexcept = default;

namespace {

bool drawFrame(const model::Vehicle& vehicle, const Paintwork& colours, const View& view,
               Image& into, Frame& buffers) {
    const int gridWidth = into.width * kSamplesPerAxis;
    const int gridHeight = into.height * kSamplesPerAxis;
    const std::size_t pixelCount =
        static_cast<std::size_t>(into.width) * static_cast<std::size_t>(into.height);
    const std::size_t sampleCount =
        static_cast<std::size_t>(gridWidth) * static_cast<std::size_t>(gridHeight);
    into.pixels.resize(pixelCount);
    buffers.samples.assign(sampleCount, rgbOf(view.background));
    buffers.depth.assign(sampleCount, 0.0F);
    buffers.drewAny = false;

    if (!sameVehicle(vehicle, buffers)) {
        learnVehicle(vehicle, buffers);
    }
    if (buffers.framing.any) {
        // One angle for every way of saying it: -90 and 270 draw alike.
        float turn = std::isfinite(view.turn) ? std::fmod(view.turn, 360.0F) : 0.0F;
        if (turn < 0) {
            turn += 360.0F;
        }
        const Camera camera =
            cameraFor(buffers.framing, turn, vehicle.reflectionTilt, gridWidth, gridHeight);
        describeSurfaces(vehicle, colours, buffers);
        const bool reflects =
            std::any_of(buffers.surfaces.begin(), buffers.surfaces.end(),
                        [](const Surface& surface) { return surface.reflection != nullptr; });
        project(vehicle, camera, reflects, buffers);
        drawTriangles(vehicle, camera, buffers, gridWidth, gridHeight);
    }
    resolve(buffers.samples, gridWidth, into);
    return buffers.drewAny;
}

}  // namespace

bool Renderer::draw(const model::Vehicle& vehicle, Rgb primary, Rgb secondary, const View& view,
                    Image& into) {
    return draw(vehicle, Paintwork{primary, secondary}, view, into);
}

bool Renderer::draw(const model::Vehicle& vehicle, const Paintwork& colours, const View& view,
                    Image& into) {
    if (into.width <= 0 || into.height <= 0 || into.width > kMaxImageSide ||
        into.height > kMaxImageSide) {
        into.pixels.clear();
        return false;
    }
    try {
        if (!m_buffers) {
            m_buffers = std::make_unique<Buffers>();  // moved from, or given up
        }
        return drawFrame(vehicle, colours, view, into, *m_buffers);
    } catch (const std::bad_alloc&) {
        // No picture rather than no program.
        into.pixels.clear();
        into.pixels.shrink_to_fit();
        m_buffers.reset();  // made anew by the next frame
    }
    return false;
}

bool drawVehicle(const model::Vehicle& vehicle, Rgb primary, Rgb secondary, const View& view,
                 Image& into) {
    return drawVehicle(vehicle, Paintwork{primary, secondary}, view, into);
}

bool drawVehicle(const model::Vehicle& vehicle, const Paintwork& colours, const View& view,
                 Image& into) {
    Renderer renderer;
    return renderer.draw(vehicle, colours, view, into);
}

}  // namespace render
