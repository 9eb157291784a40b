#include "vehicle_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using render::Image;
using render::Rgb;
using render::View;

namespace {

constexpr Rgb kPrimary{200, 100, 50};
constexpr Rgb kSecondary{40, 80, 160};
constexpr Rgb kBackground{250, 250, 250};
constexpr model::Argb kGreen = 0xFF20C020;

struct Point {
    float x, y, z;
};

// A four-cornered face, corners in order round it, its normal given.
void addQuad(model::Mesh& mesh, std::array<Point, 4> corners, Point normal,
             std::uint32_t material) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    constexpr std::array<std::array<float, 2>, 4> kUv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (std::size_t i = 0; i < 4; ++i) {
        mesh.vertices.push_back({corners[i].x, corners[i].y, corners[i].z, normal.x, normal.y,
                                 normal.z, kUv[i][0], kUv[i][1]});
    }
    mesh.triangles.push_back({first, first + 1, first + 2, material});
    mesh.triangles.push_back({first, first + 2, first + 3, material});
}

// A box of one material per face: front (+y), back, right (+x), left, top, bottom.
model::Mesh box(Point low, Point high, std::array<model::Material, 6> faces,
                const std::string& part = "chassis") {
    model::Mesh mesh;
    mesh.part = part;
    mesh.materials.assign(faces.begin(), faces.end());
    const float x0 = low.x, y0 = low.y, z0 = low.z, x1 = high.x, y1 = high.y, z1 = high.z;
    addQuad(mesh, {{{x1, y1, z1}, {x0, y1, z1}, {x0, y1, z0}, {x1, y1, z0}}}, {0, 1, 0}, 0);
    addQuad(mesh, {{{x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}, {x0, y0, z0}}}, {0, -1, 0}, 1);
    addQuad(mesh, {{{x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}, {x1, y0, z0}}}, {1, 0, 0}, 2);
    addQuad(mesh, {{{x0, y1, z1}, {x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0}}}, {-1, 0, 0}, 3);
    addQuad(mesh, {{{x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}}}, {0, 0, 1}, 4);
    addQuad(mesh, {{{x0, y1, z0}, {x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}}}, {0, 0, -1}, 5);
    return mesh;
}

model::Material own(model::Argb colour) {
    return {colour, -1, model::Paint::Own, 1, 1};
}
model::Material painted(model::Paint paint, int texture = -1) {
    // The marker colours themselves never show: the paint takes their place.
    return {paint == model::Paint::Primary ? 0xFF3CFF00U : 0xFFFF00AFU, texture, paint, 1, 1};
}

// The cube of the marker colours: front in colour 1, right side in colour 2,
// the back green, the rest white.
model::Vehicle markerCube(int frontTexture = -1) {
    model::Vehicle vehicle;
    vehicle.name = "cube";
    const model::Material white = own(0xFFFFFFFF);
    vehicle.meshes.push_back(box({-1, -1, -1}, {1, 1, 1},
                                 {painted(model::Paint::Primary, frontTexture), own(kGreen),
                                  painted(model::Paint::Secondary), white, white, white}));
    return vehicle;
}

Image draw(const model::Vehicle& vehicle, float turn = 0, int width = 160, int height = 120) {
    Image image;
    image.width = width;
    image.height = height;
    render::drawVehicle(vehicle, kPrimary, kSecondary, View{turn, kBackground}, image);
    return image;
}

Rgb at(const Image& image, int x, int y) {
    const std::uint32_t p =
        image.pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x));
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
}

// Lit, a colour keeps its hue: its channels keep their ratios.
bool sameHue(Rgb pixel, Rgb colour, double tolerance = 0.06) {
    const double pixelTop = std::max({pixel.r, pixel.g, pixel.b});
    const double colourTop = std::max({colour.r, colour.g, colour.b});
    if (pixelTop < 24) {
        return false;
    }
    return std::abs(pixel.r / pixelTop - colour.r / colourTop) < tolerance &&
           std::abs(pixel.g / pixelTop - colour.g / colourTop) < tolerance &&
           std::abs(pixel.b / pixelTop - colour.b / colourTop) < tolerance;
}

// Equal but for rounding.
bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

Rgb rgbOf(model::Argb c) {
    return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c)};
}

int countHue(const Image& image, Rgb colour) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            count += sameHue(at(image, x, y), colour) ? 1 : 0;
        }
    }
    return count;
}

int share(const Image& image, int percent) {
    return image.width * image.height * percent / 100;
}

Rgb centre(const Image& image) {
    return at(image, image.width / 2, image.height / 2);
}

// How far any channel of a pixel in the middle fifth of the picture lies from
// the centre's.
int spreadInTheMiddle(const Image& image) {
    const Rgb middle = centre(image);
    int spread = 0;
    for (int y = image.height * 2 / 5; y < image.height * 3 / 5; ++y) {
        for (int x = image.width * 2 / 5; x < image.width * 3 / 5; ++x) {
            const Rgb p = at(image, x, y);
            spread = std::max({spread, std::abs(p.r - middle.r), std::abs(p.g - middle.g),
                               std::abs(p.b - middle.b)});
        }
    }
    return spread;
}

}  // namespace

TEST(VehiclePicture, PaintsTheMarkerFacesInTheChosenColours) {
    const Image image = draw(markerCube());
    EXPECT_GT(countHue(image, kPrimary), share(image, 3));
    EXPECT_GT(countHue(image, kSecondary), share(image, 3));
    // Not the markers' own colours.
    EXPECT_EQ(countHue(image, {60, 255, 0}), 0);
    EXPECT_EQ(countHue(image, {255, 0, 175}), 0);
}

TEST(VehiclePicture, ThePaintedTextureStillModulatesThePaint) {
    model::Vehicle vehicle = markerCube(0);
    // Grey and white stripes: the paint shows through both, darker on grey.
    vehicle.textures.push_back({"stripes", 2, 1, {0xFF808080, 0xFFFFFFFF}});
    const Image image = draw(vehicle);
    EXPECT_GT(countHue(image, kPrimary), share(image, 3));
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = at(image, x, y);
            if (sameHue(p, kPrimary)) {
                darkest = std::min<int>(darkest, p.r);
                lightest = std::max<int>(lightest, p.r);
            }
        }
    }
    EXPECT_LT(darkest * 10, lightest * 7);
}

TEST(VehiclePicture, TurningShowsOtherFaces) {
    const Image front = draw(markerCube(), 0);
    EXPECT_GT(countHue(front, kPrimary), share(front, 3));
    EXPECT_EQ(countHue(front, rgbOf(kGreen)), 0);

    const Image back = draw(markerCube(), 180);
    EXPECT_EQ(countHue(back, kPrimary), 0);
    EXPECT_EQ(countHue(back, kSecondary), 0);
    EXPECT_GT(countHue(back, rgbOf(kGreen)), share(back, 3));

    // Half a turn is the same as half a turn the other way.
    EXPECT_EQ(draw(markerCube(), -180).pixels, back.pixels);
}

// A positive turn is clockwise seen from above: the near side goes left, as
// the paint shop's drag to the left and its left arrow expect. Seen from the
// front and the car's right, a quarter turn clockwise brings its front and
// its left side into view, one back its right side and its back.
TEST(VehiclePicture, TurnsClockwiseSeenFromAbove) {
    const Image clockwise = draw(markerCube(), 90);
    EXPECT_GT(countHue(clockwise, kPrimary), share(clockwise, 3));
    EXPECT_EQ(countHue(clockwise, kSecondary), 0);
    EXPECT_EQ(countHue(clockwise, rgbOf(kGreen)), 0);

    const Image back = draw(markerCube(), -90);
    EXPECT_GT(countHue(back, kSecondary), share(back, 3));
    EXPECT_GT(countHue(back, rgbOf(kGreen)), share(back, 3));
    EXPECT_EQ(countHue(back, kPrimary), 0);

    // A little turn: the front, on the right of the picture, moves left.
    const auto frontAt = [](const Image& image) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (sameHue(at(image, x, y), kPrimary)) {
                    sum += x;
                    ++count;
                }
            }
        }
        return sum / std::max(count, 1);
    };
    EXPECT_LT(frontAt(draw(markerCube(), 10)) + 3, frontAt(draw(markerCube(), 0)));
}

class FramedAtEveryTurn : public ::testing::TestWithParam<int> {};

TEST_P(FramedAtEveryTurn, LeavesTheBackgroundRoundTheCar) {
    // Long and low, as cars are.
    model::Vehicle vehicle;
    const model::Material grey = own(0xFF808080);
    vehicle.meshes.push_back(
        box({-0.9F, -2.4F, 0}, {0.9F, 2.4F, 1.4F}, {grey, grey, grey, grey, grey, grey}));
    const Image image = draw(vehicle, static_cast<float>(GetParam()));
    // The car at its widest turn spans all but a margin of 2.5 % on each side.
    const int bandX = image.width / 50;
    const int bandY = image.height / 50;
    int minX = image.width, maxX = -1, minY = image.height, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool inBand =
                x < bandX || x >= image.width - bandX || y < bandY || y >= image.height - bandY;
            if (inBand) {
                ASSERT_EQ(at(image, x, y), kBackground) << "at " << x << "," << y;
            } else if (!(at(image, x, y) == kBackground)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // And the car fills the picture, not a corner of it.
    EXPECT_GT(std::max((maxX - minX) * 100 / image.width, (maxY - minY) * 100 / image.height), 60);
}

INSTANTIATE_TEST_SUITE_P(Turns, FramedAtEveryTurn, ::testing::Values(0, 30, 90, 135, 200, 270, 315),
                         [](const auto& info) { return "Turn" + std::to_string(info.param); });

struct DepthCase {
    const char* name;
    bool nearFirst;
    bool nearSeenFromBehind;  // its normal turned away from the camera
    bool nearSeeThrough;      // its texture not quite opaque
};

class DepthOrder : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DepthOrder, TheNearerPartHidesTheFartherWhicheverComesFirst) {
    // Two upright squares across the car's length, the front one nearer the
    // camera, which looks from the front.
    const DepthCase& c = GetParam();
    model::Mesh nearSquare;
    nearSquare.materials.push_back(own(0xFFD02020));
    if (c.nearSeeThrough) {
        nearSquare.materials[0].colour = 0xFAD02020;
    }
    addQuad(nearSquare, {{{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}},
            {0, c.nearSeenFromBehind ? -1.0F : 1.0F, 0}, 0);
    model::Mesh farSquare;
    farSquare.materials.push_back(own(0xFF2020D0));
    addQuad(farSquare,
            {{{-1.5F, -1, -1.5F}, {1.5F, -1, -1.5F}, {1.5F, -1, 1.5F}, {-1.5F, -1, 1.5F}}},
            {0, 1, 0}, 0);
    model::Vehicle vehicle;
    if (c.nearFirst) {
        vehicle.meshes = {nearSquare, farSquare};
    } else {
        vehicle.meshes = {farSquare, nearSquare};
    }
    const Image image = draw(vehicle);
    EXPECT_TRUE(sameHue(centre(image), {0xD0, 0x20, 0x20}));
    // The far square shows round the near one.
    EXPECT_GT(countHue(image, {0x20, 0x20, 0xD0}), share(image, 2));
}

INSTANTIATE_TEST_SUITE_P(Orders, DepthOrder,
                         ::testing::Values(DepthCase{"NearFirst", true, false, false},
                                           DepthCase{"FarFirst", false, false, false},
                                           DepthCase{"NearSeenFromBehind", true, true, false},
                                           DepthCase{"NearSeenFromBehindFarFirst", false, true,
                                                     false},
                                           DepthCase{"NearSeeThrough", true, false, true},
                                           DepthCase{"NearSeeThroughFarFirst", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VehiclePicture, APartBehindAnotherShowsOnlyFromTheOtherSide) {
    model::Vehicle vehicle;
    const model::Material grey = own(0xFF909090);
    vehicle.meshes.push_back(
        box({-1, -1, -1}, {1, 1, 1}, {grey, grey, grey, grey, grey, grey}, "chassis"));
    // Behind the body, seen from the front, and lower than it.
    const model::Material blue = own(0xFF2020D0);
    vehicle.meshes.push_back(box({-0.9F, -1.6F, -0.9F}, {-0.3F, -1.1F, 0.2F},
                                 {blue, blue, blue, blue, blue, blue}, "boot"));
    EXPECT_EQ(countHue(draw(vehicle, 0), {0x20, 0x20, 0xD0}), 0);
    EXPECT_GT(countHue(draw(vehicle, 180), {0x20, 0x20, 0xD0}), 0);
}

// Texture sides: stretched over the square on screen (filtered) and shrunk
// into it (the samples average it).
class TextureColours : public ::testing::TestWithParam<int> {};

TEST_P(TextureColours, ReachThePicture) {
    // A colour in each quarter of a square facing the camera's way; big
    // enough quarters that filtering mixes them only along their borders.
    constexpr std::array<model::Argb, 4> kQuarters{0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFFE0E020};
    const int side = GetParam();
    model::Texture four{"four", side, side, {}};
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            four.pixels.push_back(
                kQuarters[static_cast<std::size_t>((y * 2 / side) * 2 + x * 2 / side)]);
        }
    }
    model::Vehicle vehicle;
    vehicle.textures.push_back(four);
    model::Mesh mesh;
    mesh.materials.push_back({0xFFFFFFFF, 0, model::Paint::Own, 1, 1});
    addQuad(mesh, {{{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}}, {0, 1, 0}, 0);
    vehicle.meshes.push_back(mesh);
    const Image image = draw(vehicle);
    for (const Rgb colour : {Rgb{0xE0, 0x20, 0x20}, Rgb{0x20, 0xE0, 0x20}, Rgb{0x20, 0x20, 0xE0},
                             Rgb{0xE0, 0xE0, 0x20}}) {
        EXPECT_GT(countHue(image, colour), share(image, 3))
            << int{colour.r} << "," << int{colour.g} << "," << int{colour.b};
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, TextureColours, ::testing::Values(16, 512),
                         [](const auto& info) { return "Side" + std::to_string(info.param); });

TEST(VehiclePicture, AShrunkFineTextureShowsItsMeanNotItsNoise) {
    // Black and white texels in turn, far more of them than pixels: sampled
    // without its smaller levels, it would show as noise.
    constexpr int kSide = 1024;
    model::Texture checks{"checks", kSide, kSide, {}};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            checks.pixels.push_back((x + y) % 2 == 0 ? 0xFF000000U : 0xFFFFFFFFU);
        }
    }
    model::Vehicle vehicle;
    vehicle.textures.push_back(checks);
    model::Mesh mesh;
    mesh.materials.push_back({0xFFFFFFFF, 0, model::Paint::Own, 1, 1});
    addQuad(mesh, {{{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}}, {0, 1, 0}, 0);
    vehicle.meshes.push_back(mesh);
    const Image image = draw(vehicle);
    EXPECT_GT(centre(image).r, 30);
    EXPECT_LE(spreadInTheMiddle(image), 6);
}

struct GlassCase {
    const char* name;
    std::uint8_t alpha;
};

class Glass : public ::testing::TestWithParam<GlassCase> {};

TEST_P(Glass, BlendsOverWhatIsBehindOrCutsOut) {
    model::Vehicle vehicle;
    model::Mesh body;
    body.materials.push_back(own(0xFFD02020));
    addQuad(body, {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}}, {0, 1, 0}, 0);
    vehicle.meshes.push_back(body);
    const Rgb bare = centre(draw(vehicle));

    // A window in front of it, white, its texture giving the alpha.
    vehicle.textures.push_back(
        {"glass", 1, 1, {(model::Argb{GetParam().alpha} << 24) | 0x00FFFFFFU}});
    model::Mesh window;
    window.materials.push_back({0xFFFFFFFF, 0, model::Paint::Own, 1, 1});
    addQuad(window, {{{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}}, {0, 1, 0}, 0);
    vehicle.meshes.push_back(window);
    const Rgb seen = centre(draw(vehicle));

    if (GetParam().alpha == 0) {
        EXPECT_TRUE(near(seen, bare));
    } else if (GetParam().alpha == 255) {
        EXPECT_EQ(seen.r, seen.g);
        EXPECT_EQ(seen.g, seen.b);
    } else {
        // Whiter than the red body, yet still red.
        EXPECT_GT(seen.g, bare.g + 40);
        EXPECT_GT(seen.r, seen.g + 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Alphas, Glass,
                         ::testing::Values(GlassCase{"Clear", 0}, GlassCase{"Tinted", 128},
                                           GlassCase{"Opaque", 255}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two panes of glass, one behind the other: the nearer is seen over the
// farther, whatever order the model gives them in.
class GlassBehindGlass : public ::testing::TestWithParam<bool> {};

TEST_P(GlassBehindGlass, ShowsTheNearerOverTheFarther) {
    model::Mesh nearPane;
    nearPane.materials.push_back(own(0x99E02020));
    addQuad(nearPane, {{{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}}, {0, 1, 0}, 0);
    model::Mesh farPane;
    farPane.materials.push_back(own(0x992020E0));
    addQuad(farPane, {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}}, {0, 1, 0}, 0);
    model::Vehicle vehicle;
    vehicle.meshes = GetParam() ? std::vector{nearPane, farPane} : std::vector{farPane, nearPane};
    const Rgb seen = centre(draw(vehicle));
    // Near over far: about 0.6 of the red and 0.24 of the blue; far over near
    // would give the reverse.
    EXPECT_GT(seen.r, seen.b + 40) << int{seen.r} << "," << int{seen.g} << "," << int{seen.b};
}

INSTANTIATE_TEST_SUITE_P(Orders, GlassBehindGlass, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "NearFirst" : "FarFirst");
});

class SharedEdges : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(SharedEdges, AreDrawnOnceWithoutGaps) {
    // A square of many triangles facing the camera's way, on black: a sample
    // left out shows black, one drawn twice a see-through square blended
    // twice.
    model::Mesh mesh;
    mesh.materials.push_back(own((model::Argb{GetParam()} << 24) | 0x00FFFFFFU));
    constexpr int kCells = 7;
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const float x0 = -1 + 2.0F * static_cast<float>(i) / kCells;
            const float x1 = -1 + 2.0F * static_cast<float>(i + 1) / kCells;
            const float z0 = -1 + 2.0F * static_cast<float>(j) / kCells;
            const float z1 = -1 + 2.0F * static_cast<float>(j + 1) / kCells;
            addQuad(mesh, {{{x0, 1, z0}, {x1, 1, z0}, {x1, 1, z1}, {x0, 1, z1}}}, {0, 1, 0}, 0);
        }
    }
    model::Vehicle vehicle;
    vehicle.meshes.push_back(mesh);
    Image image;
    image.width = 160;
    image.height = 120;
    render::drawVehicle(vehicle, kPrimary, kSecondary, View{0, Rgb{0, 0, 0}}, image);
    EXPECT_GT(centre(image).r, 40);
    EXPECT_LE(spreadInTheMiddle(image), 1);
}

INSTANTIATE_TEST_SUITE_P(Alphas, SharedEdges, ::testing::Values(255, 128),
                         [](const auto& info) { return "Alpha" + std::to_string(info.param); });

struct SideCase {
    const char* name;
    bool reversedWinding;
    bool normalAway;
};

class BothSides : public ::testing::TestWithParam<SideCase> {};

TEST_P(BothSides, AnOpenFaceIsDrawnAndLitFromEitherSide) {
    model::Mesh mesh;
    mesh.materials.push_back(own(0xFFC0C0C0));
    std::array<Point, 4> corners{{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}};
    if (GetParam().reversedWinding) {
        std::reverse(corners.begin(), corners.end());
    }
    addQuad(mesh, corners, {0, GetParam().normalAway ? -1.0F : 1.0F, 0}, 0);
    model::Vehicle vehicle;
    vehicle.meshes.push_back(mesh);
    const Rgb seen = centre(draw(vehicle));
    const Rgb front = centre(draw([] {
        model::Mesh m;
        m.materials.push_back(own(0xFFC0C0C0));
        addQuad(m, {{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}}, {0, 1, 0}, 0);
        model::Vehicle v;
        v.meshes.push_back(m);
        return v;
    }()));
    EXPECT_TRUE(near(seen, front));
}

INSTANTIATE_TEST_SUITE_P(Sides, BothSides,
                         ::testing::Values(SideCase{"Facing", false, false},
                                           SideCase{"WoundBackwards", true, false},
                                           SideCase{"NormalAway", false, true},
                                           SideCase{"WoundBackwardsNormalAway", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NormalsCase {
    const char* name;
    Point normal;  // every vertex's; none at all for inward
    bool inward;
};

class Normals : public ::testing::TestWithParam<NormalsCase> {};

TEST_P(Normals, OfAnyKindLightAFlatFacedBodyAsItsOwnFaces) {
    const model::Vehicle proper = markerCube();
    model::Vehicle odd = proper;
    for (model::Vertex& v : odd.meshes[0].vertices) {
        if (GetParam().inward) {
            v.nx = -v.nx;
            v.ny = -v.ny;
            v.nz = -v.nz;
        } else {
            v.nx = GetParam().normal.x;
            v.ny = GetParam().normal.y;
            v.nz = GetParam().normal.z;
        }
    }
    for (const float turn : {0.0F, 120.0F}) {
        const Image expected = draw(proper, turn);
        const Image seen = draw(odd, turn);
        for (int y = 0; y < expected.height; y += 6) {
            for (int x = 0; x < expected.width; x += 6) {
                ASSERT_TRUE(near(at(seen, x, y), at(expected, x, y)))
                    << "at " << x << "," << y << " turned " << turn;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Normals,
                         ::testing::Values(NormalsCase{"Inward", {}, true},
                                           NormalsCase{"AllUp", {0, 0, 1}, false},
                                           NormalsCase{"None", {0, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VehiclePicture, TheMaterialsLightMatters) {
    model::Vehicle vehicle = markerCube();
    for (model::Material& m : vehicle.meshes[0].materials) {
        m.ambient = 0;
        m.diffuse = 0;
    }
    EXPECT_EQ(centre(draw(vehicle)), (Rgb{0, 0, 0}));
}

TEST(VehiclePicture, AKeptRendererDrawsAsAFreshOne) {
    render::Renderer kept;
    Image image;
    for (const auto [width, height, turn] :
         {std::array<int, 3>{160, 120, 0}, {90, 70, 40}, {90, 70, 200}, {200, 50, 10}}) {
        image.width = width;
        image.height = height;
        kept.draw(markerCube(), kPrimary, kSecondary, View{static_cast<float>(turn), kBackground},
                  image);
        EXPECT_EQ(image.pixels, draw(markerCube(), static_cast<float>(turn), width, height).pixels)
            << width << "x" << height;
    }
}

struct BadInput {
    const char* name;
    model::Vehicle vehicle;
    int width;
    int height;
};

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, DrawWithoutCrashing) {
    const BadInput& bad = GetParam();
    const Image image = draw(bad.vehicle, 30, bad.width, bad.height);
    if (bad.width <= 0 || bad.height <= 0 || bad.width > render::kMaxImageSide ||
        bad.height > render::kMaxImageSide) {
        EXPECT_TRUE(image.pixels.empty());
        return;
    }
    ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(bad.width * bad.height));
    if (bad.width > 8 && bad.height > 8) {
        EXPECT_EQ(at(image, 0, 0), kBackground);
    }
}

namespace {

model::Vehicle withMesh(const std::function<void(model::Mesh&, model::Vehicle&)>& spoil) {
    model::Vehicle vehicle = markerCube();
    spoil(vehicle.meshes[0], vehicle);
    return vehicle;
}

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputs,
    ::testing::Values(
        BadInput{"EmptyVehicle", {}, 64, 48}, BadInput{"ZeroWidth", markerCube(), 0, 48},
        BadInput{"ZeroSize", markerCube(), 0, 0}, BadInput{"NegativeHeight", markerCube(), 64, -3},
        BadInput{"OnePixel", markerCube(), 1, 1},
        BadInput{"TooWide", markerCube(), render::kMaxImageSide + 1, 2},
        BadInput{"TooBig", markerCube(), 100000, 100000},
        BadInput{"MeshWithoutTriangles",
                 withMesh([](model::Mesh& m, model::Vehicle&) { m.triangles.clear(); }), 64, 48},
        BadInput{"IndexPastTheVertices",
                 withMesh([](model::Mesh& m, model::Vehicle&) { m.triangles[0].c = 1000000; }), 64,
                 48},
        BadInput{"MaterialPastTheList",
                 withMesh([](model::Mesh& m, model::Vehicle&) { m.triangles[0].material = 99; }),
                 64, 48},
        BadInput{"TexturePastTheList",
                 withMesh([](model::Mesh& m, model::Vehicle&) { m.materials[0].texture = 7; }), 64,
                 48},
        BadInput{"TextureShortOfPixels", withMesh([](model::Mesh& m, model::Vehicle& v) {
                     v.textures.push_back({"short", 64, 64, {0xFFFFFFFF}});
                     m.materials[0].texture = 0;
                 }),
                 64, 48},
        BadInput{"NotANumber", withMesh([](model::Mesh& m, model::Vehicle&) {
                     m.vertices[0].x = kNan;
                     m.vertices[1].nx = kNan;
                     m.vertices[2].u = kInf;
                     m.materials[1].ambient = kNan;
                 }),
                 64, 48},
        BadInput{"AllInOnePoint", withMesh([](model::Mesh& m, model::Vehicle&) {
                     for (model::Vertex& v : m.vertices) {
                         v.x = v.y = v.z = 3;
                     }
                 }),
                 64, 48},
        BadInput{"ReflectionPastTheList", withMesh([](model::Mesh& m, model::Vehicle&) {
                     m.materials[0].reflection = 5;
                     m.materials[0].reflectionStrength = 1;
                 }),
                 64, 48},
        BadInput{"ReflectionOfNoStrength", withMesh([](model::Mesh& m, model::Vehicle& v) {
                     v.textures.push_back({"env", 1, 1, {0xFFFFFFFF}});
                     m.materials[0].reflection = 0;
                     m.materials[0].reflectionStrength = kNan;
                     m.materials[1].reflection = 0;
                     m.materials[1].reflectionStrength = kInf;
                     v.reflectionTilt = kNan;
                 }),
                 64, 48},
        BadInput{"FarApart", withMesh([](model::Mesh& m, model::Vehicle&) {
                     m.vertices[0].x = 1e30F;
                     m.vertices[5].z = -1e30F;
                 }),
                 64, 48}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A car's body of long and low proportions, its sides in the paint.
model::Vehicle carBody() {
    model::Vehicle vehicle;
    const model::Material grey = own(0xFF808080);
    const model::Material paint = painted(model::Paint::Primary);
    vehicle.meshes.push_back(
        box({-0.9F, -2.4F, 0}, {0.9F, 2.4F, 1.4F}, {grey, grey, paint, paint, paint, grey}));
    return vehicle;
}

// The share of the picture's pixels that are not the background.
double covered(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            count += at(image, x, y) == kBackground ? 0 : 1;
        }
    }
    return static_cast<double>(count) / (image.width * image.height);
}

struct StrayCase {
    const char* name;
    model::Vertex stray;
    bool used;  // a triangle of its own uses it and two of the body's corners
};

class StrayVertex : public ::testing::TestWithParam<StrayCase> {};

// Exporters leave such vertices; the car must not shrink to nothing for them.
TEST_P(StrayVertex, LeavesThePictureAsWithoutIt) {
    const model::Vehicle clean = carBody();
    model::Vehicle spoilt = clean;
    model::Mesh& mesh = spoilt.meshes[0];
    mesh.vertices.push_back(GetParam().stray);
    if (GetParam().used) {
        const auto last = static_cast<std::uint32_t>(mesh.vertices.size() - 1);
        mesh.triangles.push_back({0, 1, last, 0});
    }
    for (const float turn : {0.0F, 100.0F}) {
        const Image expected = draw(clean, turn, 304, 309);
        const Image image = draw(spoilt, turn, 304, 309);
        EXPECT_NEAR(covered(image), covered(expected), 0.002) << "turn " << turn;
        EXPECT_GT(covered(image), 0.2);
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    , StrayVertex,
    ::testing::Values(
        StrayCase{"FarUnused", {5.8e25F, 0, 0}, false}, StrayCase{"FarUsed", {5.8e25F, 0, 0}, true},
        StrayCase{"BeyondReachUsed", {0, 150, 0}, true},
        StrayCase{"NotANumberUsed", {kNaN, 0, kNaN}, true},
        StrayCase{"InfiniteUnused", {0, -std::numeric_limits<float>::infinity(), 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The left and right ends of what is drawn in a picture: -1, -1 for nothing.
std::array<int, 2> columnsDrawn(const Image& image) {
    std::array<int, 2> ends{-1, -1};
    for (int x = 0; x < image.width; ++x) {
        for (int y = 0; y < image.height; ++y) {
            if (!(at(image, x, y) == kBackground)) {
                ends[0] = ends[0] < 0 ? x : ends[0];
                ends[1] = x;
                break;
            }
        }
    }
    return ends;
}

TEST(VehiclePicture, FillsThePaneAtItsWidestTurnAndIsNeverCutOff) {
    const model::Vehicle vehicle = carBody();
    int widest = 0;
    int largestStep = 0;
    for (int turn = 0; turn < 360; turn += 6) {
        int width = 0;
        // Half a degree on, the same size but for what the turn itself shows.
        for (const float angle : {static_cast<float>(turn), turn + 0.5F}) {
            const Image image = draw(vehicle, angle, 304, 309);
            const std::array<int, 2> ends = columnsDrawn(image);
            ASSERT_GE(ends[0], 1) << "cut off at the left at " << angle;
            ASSERT_LE(ends[1], image.width - 2) << "cut off at the right at " << angle;
            for (int x = 0; x < image.width; ++x) {
                ASSERT_EQ(at(image, x, 0), kBackground) << "cut off at the top at " << angle;
                ASSERT_EQ(at(image, x, image.height - 1), kBackground)
                    << "at the bottom at " << angle;
            }
            const int next = ends[1] - ends[0] + 1;
            largestStep = width > 0 ? std::max(largestStep, std::abs(next - width)) : largestStep;
            width = next;
            widest = std::max(widest, width);
        }
    }
    EXPECT_GE(widest * 100, 92 * 304);
    EXPECT_LE(largestStep, 3);
}

TEST(VehiclePicture, SaysWhetherAnythingWasDrawn) {
    Image image;
    image.width = 64;
    image.height = 48;
    EXPECT_TRUE(render::drawVehicle(markerCube(), kPrimary, kSecondary, {0, kBackground}, image));
    model::Vehicle nothing = markerCube();
    for (model::Vertex& v : nothing.meshes[0].vertices) {
        v.z = kNaN;
    }
    EXPECT_FALSE(model::anythingDrawable(nothing));
    EXPECT_FALSE(render::drawVehicle(nothing, kPrimary, kSecondary, {0, kBackground}, image));
    EXPECT_EQ(covered(image), 0.0);
    // Triangles that are lines show nothing at any turn.
    model::Vehicle lines = markerCube();
    for (model::Vertex& v : lines.meshes[0].vertices) {
        v.y = v.x;
        v.z = v.x;
    }
    EXPECT_FALSE(model::anythingDrawable(lines));
    EXPECT_FALSE(render::drawVehicle(lines, kPrimary, kSecondary, {0, kBackground}, image));
}

// A specular paint under the environment map: its brightest pixels outshine
// the same paint without it, and its own colour.
TEST(VehiclePicture, TheReflectionBrightensThePaint) {
    const model::Vehicle matte = carBody();
    model::Vehicle shining = matte;
    shining.textures.push_back(
        model::Texture{"reflection", 2, 2, {0xFFFFFFFF, 0xFF808080, 0xFF808080, 0xFFFFFFFF}});
    for (model::Material& material : shining.meshes[0].materials) {
        if (material.paint == model::Paint::Primary) {
            material.reflection = 0;
            material.reflectionStrength = 0.5F;
        }
    }
    const auto brightestPaint = [](const Image& image) {
        int brightest = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Rgb p = at(image, x, y);
                // The paint is red over green and blue.
                if (p.r > p.g + 20 && p.r > p.b + 20) {
                    brightest = std::max(brightest, int{p.r} + p.g + p.b);
                }
            }
        }
        return brightest;
    };
    // On black, so that no edge smoothed into the background counts.
    const auto onBlack = [](const model::Vehicle& vehicle) {
        Image image;
        image.width = 304;
        image.height = 309;
        render::drawVehicle(vehicle, kPrimary, kSecondary, View{20, {0, 0, 0}}, image);
        return image;
    };
    const int base = int{kPrimary.r} + kPrimary.g + kPrimary.b;
    const int plain = brightestPaint(onBlack(matte));
    const int shone = brightestPaint(onBlack(shining));
    EXPECT_GT(shone, plain + 60);
    EXPECT_GT(shone, base + 60);
}

// San Andreas' renderer draws black what still wears one of its marker
// colours as it draws it: a paint of that colour, or a material's own.
TEST(VehiclePicture, TheMarkerColoursTheGameDrawsBlackAreBlack) {
    constexpr Rgb kMarkerPaint{255, 0, 175};
    constexpr model::Argb kLampColour = 0xFFFFAF00;
    model::Vehicle vehicle = carBody();
    vehicle.meshes[0].materials[0] = own(kLampColour);
    const auto drawn = [](const model::Vehicle& v) {
        Image image;
        image.width = 160;
        image.height = 120;
        render::drawVehicle(v, kMarkerPaint, kSecondary, View{20, kBackground}, image);
        return image;
    };
    const Image plain = drawn(vehicle);
    EXPECT_GT(countHue(plain, kMarkerPaint), share(plain, 3));
    EXPECT_GT(countHue(plain, rgbOf(kLampColour)), share(plain, 1));
    vehicle.drawnBlack = {0xFF00AF, kLampColour & 0xFFFFFF};
    const Image blackened = drawn(vehicle);
    EXPECT_EQ(countHue(blackened, kMarkerPaint), 0);
    EXPECT_EQ(countHue(blackened, rgbOf(kLampColour)), 0);
    EXPECT_NEAR(covered(blackened), covered(plain), 0.001);
}

// San Andreas places its map by the normal's slope as the camera sees it,
// times the material's scale: with no scale every corner takes the map at its
// own corner, which a map of one colour, the mean of its four, gives anywhere.
TEST(VehiclePicture, SanAndreasMapLiesByTheSlopeTheCameraSees) {
    const auto shining = [](std::vector<model::Argb> map, float scale) {
        model::Vehicle vehicle = carBody();
        vehicle.reflectionFromCamera = true;
        const int side = map.size() == 4 ? 2 : 1;
        vehicle.textures.push_back(model::Texture{"map", side, side, std::move(map)});
        for (model::Material& material : vehicle.meshes[0].materials) {
            if (material.paint == model::Paint::Primary) {
                material.reflection = 0;
                material.reflectionStrength = 1.5F;
                material.reflectionScaleX = scale;
                material.reflectionScaleY = scale;
            }
        }
        return draw(vehicle, 20, 304, 309);
    };
    const std::vector<model::Argb> four = {0xFF000000, 0xFF404040, 0xFF808080, 0xFFC0C0C0};
    const Image atItsCorner = shining(four, 0);
    EXPECT_EQ(atItsCorner.pixels, shining({0xFF606060}, 1).pixels);
    EXPECT_EQ(atItsCorner.pixels, shining({0xFF606060}, -7).pixels);
    const Image bySlope = shining(four, 1);
    EXPECT_NE(bySlope.pixels, atItsCorner.pixels);
    EXPECT_NE(bySlope.pixels, draw(carBody(), 20, 304, 309).pixels);
}

// Where a triangle's corners place San Andreas' map far apart, as near the
// outline of a curved body, its samples take the map at a smaller level: a
// map of texels black and white by turns shows as its mean, as a grey map.
TEST(VehiclePicture, SanAndreasMapFarApartShowsItsMean) {
    const auto shining = [](model::Texture map) {
        model::Vehicle vehicle = carBody();
        vehicle.reflectionFromCamera = true;
        vehicle.textures.push_back(std::move(map));
        model::Mesh& body = vehicle.meshes[0];
        for (model::Vertex& v : body.vertices) {
            // Normals fanned out from the middle, as a curved body's are.
            const float x = v.x, y = v.y, z = v.z - 0.7F;
            const float length = std::sqrt(x * x + y * y + z * z);
            v.nx = x / length;
            v.ny = y / length;
            v.nz = z / length;
        }
        for (model::Material& material : body.materials) {
            if (material.paint == model::Paint::Primary) {
                material.reflection = 0;
                material.reflectionStrength = 1;
                material.reflectionScaleX = 15.875F;
                material.reflectionScaleY = 15.875F;
            }
        }
        return draw(vehicle, 20, 304, 309);
    };
    model::Texture byTurns{"map", 256, 256, {}};
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            byTurns.pixels.push_back((x + y) % 2 != 0 ? 0xFFFFFFFF : 0xFF000000);
        }
    }
    EXPECT_EQ(shining(byTurns).pixels, shining({"map", 1, 1, {0xFF808080}}).pixels);
}

}  // namespace
