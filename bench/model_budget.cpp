// What hostile game files cost one picture: each case a game folder of the
// sample game with one file made to claim much, then the car picked and drawn
// once at the pane's size, in a child process of its own, so that its time and
// peak memory are its own. The child may use at most 4 GiB and 120 s, so that a
// case that would take more ends there instead of taking the machine.
//
//   carpaint_model_budget [CASE...]
//
// Prints, for each case, what the loader said, the time of the pick and its
// picture at 304 x 309 (96 DPI), of the picture alone at 608 x 618 (192 DPI),
// and the peak resident memory of its process.

#include "model_files.h"
#include "vehicle_loader.h"
#include "vehicle_picture.h"

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace mf = test::model_files;

constexpr rlim_t kMemoryCap = rlim_t{4} << 30;
constexpr unsigned kSecondsCap = 120;

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A sphere of rings x segments quads, of radius 1.
mf::Geometry sphere(int rings, int segments) {
    mf::Geometry g;
    g.materials = {{mf::kPrimaryRgba, ""}};
    for (int i = 0; i <= rings; ++i) {
        const double t = std::numbers::pi * i / rings;
        for (int j = 0; j <= segments; ++j) {
            const double p = 2 * std::numbers::pi * j / segments;
            g.positions.push_back({static_cast<float>(std::sin(t) * std::cos(p)),
                                   static_cast<float>(std::cos(t)),
                                   static_cast<float>(std::sin(t) * std::sin(p))});
        }
    }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<std::uint16_t>(i * (segments + 1) + j);
            const auto b = static_cast<std::uint16_t>(a + segments + 1);
            g.triangles.push_back({a, b, static_cast<std::uint16_t>(a + 1), 0});
            g.triangles.push_back(
                {static_cast<std::uint16_t>(a + 1), b, static_cast<std::uint16_t>(b + 1), 0});
        }
    }
    return g;
}

// The sample game with the car's model (and its dictionary) replaced.
std::vector<mf::GameFile> gameWithCar(const std::string& model,
                                      const std::string& textures = mf::txd({})) {
    std::vector<mf::GameFile> files = mf::sampleGame();
    const auto [img, dir] = mf::archive({{"testcar.dff", model}, {"testcar.txd", textures}});
    for (mf::GameFile& f : files) {
        if (f.path == "models/gta3.img") {
            f.bytes = img;
        } else if (f.path == "models/gta3.dir") {
            f.bytes = dir;
        }
    }
    return files;
}

void replace(std::vector<mf::GameFile>& files, const std::string& path, std::string bytes) {
    for (mf::GameFile& f : files) {
        if (f.path == path) {
            f.bytes = std::move(bytes);
            return;
        }
    }
    files.push_back({path, std::move(bytes)});
}

// `head`, then `line` so many times.
std::string repeated(std::string head, const std::string& line, int times) {
    std::string out = std::move(head);
    for (int i = 0; i < times; ++i) {
        out += line;
    }
    return out;
}

struct Case {
    const char* name;
    const char* what;
    std::function<std::vector<mf::GameFile>()> files;
};

std::vector<Case> cases() {
    return {
        {"atomics", "3000 atomics of one geometry of 21000 vertices",
         [] {
             mf::Clump car;
             car.frames = {{"car", -1}};
             car.geometries = {sphere(100, 104)};
             for (int i = 0; i < 3000; ++i) {
                 car.frames.push_back({"part_hi", 0, {0, 0, static_cast<float>(i) * 0.001F}});
                 car.atomics.push_back({i + 1, 0});
             }
             return gameWithCar(mf::dff(car));
         }},
        {"dictionary", "default.dat naming one 32 MB dictionary 250 times",
         [] {
             std::vector<mf::GameFile> files = mf::sampleGame();
             mf::Texture big = mf::plainTexture("big", 1, 1, 0xFFFFFFFF);
             big.levels[0] += std::string(32'000'000, 'b');
             replace(files, "models/generic/big.txd", mf::txd({big}));
             replace(files, "data/default.dat",
                     repeated("IDE DATA\\DEFAULT.IDE\r\nMODELFILE MODELS\\GENERIC\\WHEELS.DFF\r\n",
                              "TEXDICTION MODELS\\GENERIC\\BIG.TXD\r\n", 250));
             return files;
         }},
        {"frames", "a chain of 80000 frames",
         [] {
             mf::Clump car;
             for (int i = 0; i < 80000; ++i) {
                 car.frames.push_back({i == 79999 ? "body_hi" : "", i - 1, {0, 0.0001F, 0}});
             }
             car.geometries = {mf::cube(1, {}, {}, {})};
             car.atomics = {{79999, 0}};
             return gameWithCar(mf::dff(car));
         }},
        {"modelfiles", "300 MODELFILE lines naming one 30 MB model without the wheel",
         [] {
             std::vector<mf::GameFile> files = mf::sampleGame();
             mf::Clump other;
             other.frames = {{"other", -1}};
             other.geometries = {sphere(160, 200)};
             other.geometries[0].triangles.resize(3'600'000, other.geometries[0].triangles[0]);
             other.atomics = {{0, 0}};
             replace(files, "models/generic/other.dff", mf::dff(other));
             replace(files, "data/default.dat",
                     repeated("IDE DATA\\DEFAULT.IDE\r\n",
                              "MODELFILE MODELS\\GENERIC\\OTHER.DFF\r\n", 300));
             return files;
         }},
        {"itemfiles", "300 IDE lines naming one 8 MB item definitions file",
         [] {
             std::vector<mf::GameFile> files = mf::sampleGame();
             std::string ide = "objs\r\n";
             for (int i = 0; ide.size() < 8'000'000; ++i) {
                 ide += std::to_string(1000 + i % 20000);
                 ide += ", object, generic, 1, 30, 0\r\n";
             }
             ide += "end\r\n";
             replace(files, "data/maps/big.ide", ide);
             replace(files, "data/gta_vc.dat", repeated("", "IDE DATA\\MAPS\\BIG.IDE\r\n", 300));
             return files;
         }},
        {"triangles", "3.8 million triangles in one geometry",
         [] {
             mf::Clump car;
             car.frames = {{"car", -1}, {"body_hi", 0}};
             mf::Geometry g = sphere(160, 200);
             const std::vector<std::array<std::uint16_t, 4>> once = g.triangles;
             while (g.triangles.size() < 3'800'000) {
                 g.triangles.insert(g.triangles.end(), once.begin(), once.end());
             }
             car.geometries = {g};
             car.atomics = {{1, 0}};
             return gameWithCar(mf::dff(car));
         }},
        {"wide-triangles", "400000 triangles each across the whole car",
         [] {
             mf::Clump car;
             car.frames = {{"car", -1}, {"body_hi", 0}};
             mf::Geometry g = sphere(40, 40);
             g.triangles.clear();
             const auto n = static_cast<std::uint32_t>(g.positions.size());
             for (std::uint32_t i = 0; i < 400'000; ++i) {
                 // Corners far apart on the sphere, facing every way.
                 g.triangles.push_back({static_cast<std::uint16_t>(i % n),
                                        static_cast<std::uint16_t>((i * 7 + n / 3) % n),
                                        static_cast<std::uint16_t>((i * 13 + 2 * n / 3) % n), 0});
             }
             car.geometries = {g};
             car.atomics = {{1, 0}};
             return gameWithCar(mf::dff(car));
         }},
        {"textures", "a dictionary of 15 DXT1 textures of 2048 x 2048, every one named",
         [] {
             mf::Clump car;
             car.frames = {{"car", -1}, {"body_hi", 0}};
             mf::Geometry g = mf::cube(1, {}, {}, {});
             std::vector<mf::Texture> textures;
             g.materials.clear();
             for (int i = 0; i < 15; ++i) {
                 std::string name = std::to_string(i);
                 name.insert(0, 1, 't');
                 const mf::Texture t = mf::dxt1Texture(name, 2048);
                 textures.push_back(t);
                 g.materials.push_back({0xFFFFFFFF, t.name});
             }
             for (auto& t : g.triangles) {
                 t[3] = static_cast<std::uint16_t>(&t - g.triangles.data());
             }
             car.geometries = {g};
             car.atomics = {{1, 0}};
             return gameWithCar(mf::dff(car), mf::txd(textures));
         }},
        {"materials", "2000 atomics of one geometry of 20000 textured materials",
         [] {
             mf::Clump car;
             car.frames = {{"car", -1}};
             mf::Geometry g = mf::cube(1, {}, {}, {});
             g.materials.clear();
             for (int i = 0; i < 20000; ++i) {
                 std::string name = std::to_string(i);
                 name.insert(0, 1, 'm');
                 g.materials.push_back({0xFFFFFFFF, name});
             }
             car.geometries = {g};
             for (int i = 0; i < 2000; ++i) {
                 car.frames.push_back({"part_hi", 0});
                 car.atomics.push_back({i + 1, 0});
             }
             return gameWithCar(mf::dff(car));
         }},
        {"levelfile", "an 8 MB gta_vc.dat naming 400000 different item definitions files",
         [] {
             std::vector<mf::GameFile> files = mf::sampleGame();
             std::string level;
             for (int i = 0; level.size() < 8'000'000; ++i) {
                 level += "IDE DATA\\MAPS\\";
                 level += std::to_string(i);
                 level += ".IDE\r\n";
             }
             replace(files, "data/gta_vc.dat", level);
             return files;
         }},
        // What the budgets let through at most.
        {"most-triangles", "2 atomics of 131072 triangles each: the most triangles taken",
         [] {
             mf::Clump car;
             car.frames = {
                 {"car", -1}, {"left_hi", 0, {-1.5F, 0, 0}}, {"right_hi", 0, {1.5F, 0, 0}}};
             mf::Geometry g = sphere(254, 256);  // 65535 vertices
             const std::vector<std::array<std::uint16_t, 4>> first(g.triangles.begin(),
                                                                   g.triangles.begin() + 1024);
             g.triangles.insert(g.triangles.end(), first.begin(), first.end());
             car.geometries = {g};
             car.atomics = {{1, 0}, {2, 0}};
             return gameWithCar(mf::dff(car));
         }},
        {"most-coverage", "590 triangles each across the whole car, facing the camera",
         [] {
             mf::Clump car;
             car.frames = {{"car", -1}, {"body_hi", 0}};
             mf::Geometry g;
             g.materials = {{mf::kPrimaryRgba, ""}};
             // Upright across the car's front, as large as the car, one behind another.
             for (int i = 0; i < 590; ++i) {
                 const float y = 1.0F - static_cast<float>(i) * 0.002F;
                 const auto at = static_cast<std::uint16_t>(g.positions.size());
                 g.positions.push_back({-1, y, -1});
                 g.positions.push_back({1, y, -1});
                 g.positions.push_back({0, y, 1});
                 g.triangles.push_back({at, static_cast<std::uint16_t>(at + 1),
                                        static_cast<std::uint16_t>(at + 2), 0});
             }
             car.geometries = {g};
             car.atomics = {{1, 0}};
             return gameWithCar(mf::dff(car));
         }},
        {"most-materials", "32768 materials, each its own texture of a dictionary of 32768",
         [] {
             mf::Clump car;
             car.frames = {{"car", -1}, {"body_hi", 0}};
             mf::Geometry g = sphere(128, 128);
             g.materials.clear();
             std::vector<mf::Texture> textures;
             for (int i = 0; i < 32768; ++i) {
                 std::string name = std::to_string(i);
                 name.insert(0, 1, 'm');
                 g.materials.push_back({0xFFFFFFFF, name});
                 textures.push_back(mf::plainTexture(name, 4, 4, 0xFF808080));
             }
             for (std::size_t i = 0; i < g.triangles.size(); ++i) {
                 g.triangles[i][3] = static_cast<std::uint16_t>(i % 32768);
             }
             car.geometries = {g};
             car.atomics = {{1, 0}};
             return gameWithCar(mf::dff(car), mf::txd(textures));
         }},
        {"vehicles", "an 8 MB item definitions file of 700000 cars",
         [] {
             std::vector<mf::GameFile> files = mf::sampleGame();
             std::string ide = "cars\r\n";
             for (int i = 0; ide.size() < 8'000'000; ++i) {
                 const std::string id = std::to_string(1000 + i);
                 ide += id;
                 ide += " c";
                 ide += id;
                 ide += " t car\n";
             }
             ide += "end\r\n";
             replace(files, "data/maps/test.ide", ide);
             return files;
         }},
    };
}

// In the child: the pick and its picture; prints what came of it.
int pickAndDraw(const std::string& folder) {
    const auto start = std::chrono::steady_clock::now();
    model::VehicleLoader loader(folder);
    const model::LoadedVehicle loaded = loader.load("testcar");
    std::size_t triangles = 0;
    if (loaded.vehicle) {
        for (const model::Mesh& mesh : loaded.vehicle->meshes) {
            triangles += mesh.triangles.size();
        }
        render::Image image;
        image.width = 304;
        image.height = 309;
        render::drawVehicle(*loaded.vehicle, {200, 30, 30}, {30, 30, 200}, {}, image);
    }
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    std::printf("%8.3f s  %s\n", seconds,
                loaded.vehicle ? ("drawn, " + std::to_string(triangles) + " triangles").c_str()
                               : loaded.whyNot.c_str());
    if (loaded.vehicle) {
        // The same picture at 192 DPI, alone.
        render::Image image;
        image.width = 608;
        image.height = 618;
        render::drawVehicle(*loaded.vehicle, {200, 30, 30}, {30, 30, 200}, {}, image);
        const double large =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - end).count();
        std::printf("%15s %8.3f s  the picture alone at 608 x 618\n", "", large);
    }
    std::fflush(stdout);
    return 0;
}

void run(const Case& c) {
    std::string pattern = (fs::temp_directory_path() / "carpaint-budget-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    const fs::path root = pattern;
    for (const mf::GameFile& file : c.files()) {
        write(root / file.path, file.bytes);
    }
    std::printf("%-15s %s\n", c.name, c.what);
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit memory{kMemoryCap, kMemoryCap};
        ::setrlimit(RLIMIT_AS, &memory);
        ::alarm(kSecondsCap);
        std::printf("%15s ", "");
        ::_exit(pickAndDraw(root.string()));
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (WIFSIGNALED(status)) {
        std::printf("ended by signal %d%s\n", WTERMSIG(status),
                    WTERMSIG(status) == SIGALRM   ? " (over the time cap)"
                    : WTERMSIG(status) == SIGABRT ? " (abort: out of memory under the cap)"
                                                  : "");
    }
    std::printf("%15s peak memory %.1f MiB\n\n", "", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::error_code error;
    fs::remove_all(root, error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> only(argv + 1, argv + argc);
    for (const Case& c : cases()) {
        if (only.empty() || std::find(only.begin(), only.end(), c.name) != only.end()) {
            run(c);
        }
    }
    return 0;
}
