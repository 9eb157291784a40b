// The other half of the command's tests: `write FOLDER` lays out a small game
// for carpaint-render to draw from; `check PICTURE.bmp` looks at what it drew.
#include "model_files.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace mf = test::model_files;

namespace {

bool write(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    return file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && file.flush();
}

std::uint32_t at(const std::string& bytes, std::size_t pos) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[pos + i])) << (8 * i);
    }
    return value;
}

// The sample game; `spoil` changes its car before it is written.
int writeGame(const std::filesystem::path& folder, void (*spoil)(mf::Clump&) = nullptr) {
    std::vector<mf::GameFile> files = mf::sampleGame();
    if (spoil != nullptr) {
        mf::Clump car = mf::sampleCar();
        spoil(car);
        const auto [img, dir] = mf::archive({{"testcar.dff", mf::dff(car)}});
        for (mf::GameFile& file : files) {
            file.bytes = file.path == "models/gta3.img"   ? img
                         : file.path == "models/gta3.dir" ? dir
                                                          : file.bytes;
        }
    }
    for (const mf::GameFile& file : files) {
        if (!write(folder / file.path, file.bytes)) {
            return 1;
        }
    }
    // Colour 1 red, colour 2 blue.
    return write(folder / "data" / "carcols.dat",
                 "col\r\n0,0,0\r\n255,0,0\r\n0,0,255\r\nend\r\ncar\r\ntestcar, 1,2\r\nend\r\n")
               ? 0
               : 1;
}

// The sample San Andreas with its program, and a palette of black, red,
// blue, green and magenta (not the game's marker magenta, which it draws black).
int writeSanAndreas(const std::filesystem::path& folder) {
    for (const mf::GameFile& file : mf::sampleSanAndreasGame()) {
        if (!write(folder / file.path, file.bytes)) {
            return 1;
        }
    }
    return write(folder / "gta_sa.exe", "") &&
                   write(folder / "data" / "carcols.dat",
                         "col\r\n0,0,0\r\n255,0,0\r\n0,0,255\r\n0,255,0\r\n255,0,200\r\nend\r\n"
                         "car4\r\nsacar, 1,2,3,4\r\nend\r\n")
               ? 0
               : 1;
}

// One vertex of the body far off, used by no triangle, as exporters leave them.
void strayVertex(mf::Clump& car) {
    mf::Geometry& body = car.geometries[0];
    body.positions.push_back({5.8e25F, 0, 0});
    if (!body.normals.empty()) {
        body.normals.push_back({0, 0, 1});
    }
    if (!body.uvs.empty()) {
        body.uvs.push_back({0, 0});
    }
}

// Every place of every part not a number, and no wheels: nothing of it could
// be drawn.
void nothingDrawable(mf::Clump& car) {
    for (mf::Frame& frame : car.frames) {
        if (frame.name.rfind("wheel_", 0) == 0) {
            frame.name = "no" + frame.name;
        }
    }
    for (mf::Geometry& geometry : car.geometries) {
        for (auto& p : geometry.positions) {
            p[2] = std::numeric_limits<float>::quiet_NaN();
        }
    }
}

// A BMP's pixels' bytes and its sides; false for what is no whole BMP.
bool readPicture(const std::filesystem::path& path, std::string& bytes, std::uint32_t& width,
                 std::uint32_t& height) {
    std::ifstream file(path, std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        std::puts("not a BMP");
        return false;
    }
    width = at(bytes, 18);
    height = at(bytes, 22);
    if (width == 0 || height == 0 || bytes.size() < 54 + std::size_t{width} * height * 4) {
        std::puts("cut off");
        return false;
    }
    return true;
}

// How many of a BMP's pixels are not the white background.
std::size_t drawnPixels(const std::string& bytes, std::uint32_t width, std::uint32_t height) {
    std::size_t count = 0;
    for (std::size_t i = 54; i + 4 <= 54 + std::size_t{width} * height * 4; i += 4) {
        count += (bytes[i] & bytes[i + 1] & bytes[i + 2] & 0xFF) != 0xFF ? 1 : 0;
    }
    return count;
}

// Two pictures of the car cover the pane alike, to a pixel in five hundred.
int checkSame(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::string first;
    std::string second;
    std::uint32_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    if (!readPicture(a, first, w1, h1) || !readPicture(b, second, w2, h2) || w1 != w2 || h1 != h2) {
        return 1;
    }
    const std::size_t one = drawnPixels(first, w1, h1);
    const std::size_t two = drawnPixels(second, w2, h2);
    std::printf("%zu and %zu of %u pixels drawn\n", one, two, w1 * h1);
    const std::size_t apart = one > two ? one - two : two - one;
    return one > w1 * h1 / 5 && apart * 500 <= std::size_t{w1} * h1 ? 0 : 1;
}

// San Andreas' car in its four colours: colours 3 (green) and 4 (magenta)
// show beside 1 and 2.
int checkFourColours(const std::filesystem::path& path) {
    std::string bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!readPicture(path, bytes, width, height)) {
        return 1;
    }
    std::size_t counts[4] = {};
    for (std::size_t i = 54; i + 4 <= 54 + std::size_t{width} * height * 4; i += 4) {
        const int b = static_cast<std::uint8_t>(bytes[i]);
        const int g = static_cast<std::uint8_t>(bytes[i + 1]);
        const int r = static_cast<std::uint8_t>(bytes[i + 2]);
        counts[0] += r > 60 && r > 3 * (g + 1) && r > 3 * (b + 1);
        counts[1] += b > 60 && b > 3 * (g + 1) && b > 3 * (r + 1);
        counts[2] += g > 60 && g > 3 * (r + 1) && g > 3 * (b + 1);
        counts[3] += r > 60 && b > 60 && r > 3 * (g + 1) && b > 3 * (g + 1);
    }
    std::printf("%ux%u, %zu red, %zu blue, %zu green and %zu magenta pixels\n", width, height,
                counts[0], counts[1], counts[2], counts[3]);
    for (const std::size_t count : counts) {
        if (count <= 100) {
            return 1;
        }
    }
    return 0;
}

// The car's front (colour 1) and its side (colour 2) both show, in their hues.
int checkPicture(const std::filesystem::path& path) {
    std::string bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!readPicture(path, bytes, width, height)) {
        return 1;
    }
    std::size_t reds = 0;
    std::size_t blues = 0;
    for (std::size_t i = 54; i + 4 <= 54 + std::size_t{width} * height * 4; i += 4) {
        const int b = static_cast<std::uint8_t>(bytes[i]);
        const int g = static_cast<std::uint8_t>(bytes[i + 1]);
        const int r = static_cast<std::uint8_t>(bytes[i + 2]);
        reds += r > 60 && r > 3 * (g + 1) && r > 3 * (b + 1);
        blues += b > 60 && b > 3 * (g + 1) && b > 3 * (r + 1);
    }
    std::printf("%ux%u, %zu red and %zu blue pixels\n", width, height, reds, blues);
    return reds > 100 && blues > 100 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "write") {
        return writeGame(argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "write-stray") {
        return writeGame(argv[2], strayVertex);
    }
    if (argc == 3 && std::string(argv[1]) == "write-nothing") {
        return writeGame(argv[2], nothingDrawable);
    }
    if (argc == 3 && std::string(argv[1]) == "write-sa") {
        return writeSanAndreas(argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "check") {
        return checkPicture(argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "check-four") {
        return checkFourColours(argv[2]);
    }
    if (argc == 4 && std::string(argv[1]) == "same") {
        return checkSame(argv[2], argv[3]);
    }
    std::puts(
        "render_fixture write|write-stray|write-nothing|write-sa FOLDER | check|check-four "
        "PICTURE.bmp | "
        "same "
        "A.bmp B.bmp");
    return 2;
}
