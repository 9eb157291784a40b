#include "pick_game.h"

#include "model_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace bench {

namespace fs = std::filesystem;
namespace mf = test::model_files;

namespace {

bool writeFile(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string colourFile(const std::vector<std::string>& vehicles, std::size_t bytes) {
    std::string file = "#\r\n# carcols.dat, padded out with comments\r\n#\r\ncol\r\n";
    for (int i = 0; i < 95; ++i) {
        file += std::to_string(i * 2 % 256) + "," + std::to_string(i * 5 % 256) + "," +
                std::to_string(255 - i) + "\t# " + std::to_string(i) + "\r\n";
    }
    file += "end\r\ncar\r\n";
    std::size_t line = 0;
    while (file.size() + 64 * vehicles.size() < bytes) {
        file += "# a modder's notes on the next cars, line " + std::to_string(line++) + "\r\n";
    }
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        file += vehicles[i] + ",\t" + std::to_string(i % 95) + ",1,\t" +
                std::to_string((i * 7) % 95) + ",2\r\n";
    }
    return file + "end\r\n";
}

}  // namespace

std::vector<std::string> readVehicleNames(const fs::path& listFile) {
    std::ifstream in(listFile, std::ios::binary);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return names;
}

bool layOutPickGame(const fs::path& gameFolder, const std::vector<std::string>& vehicles,
                    std::size_t colourFileBytes) {
    // The sample game, then every vehicle of the list as a car of its own.
    bool written = true;
    for (const mf::GameFile& file : mf::sampleGame()) {
        if (file.path != "models/gta3.img" && file.path != "models/gta3.dir" &&
            file.path != "data/default.ide") {
            written = written && writeFile(gameFolder / file.path, file.bytes);
        }
    }
    std::vector<mf::ArchiveFile> entries;
    const std::string model = mf::dff(mf::sampleCar());
    const std::string textures = mf::txd({mf::plainTexture("body", 2, 2, 0xFF336699)});
    std::string cars;
    int id = 130;
    for (const std::string& name : vehicles) {
        entries.push_back({name + ".dff", model});
        entries.push_back({name + ".txd", textures});
        cars += std::to_string(id++) + ", " + name + ", " + name + ", car, " + name + ", " + name +
                ", null, richfamily, 10, 7, 0, 250, 1.0\r\n";
    }
    const auto [img, dir] = mf::archive(entries);
    written = written && writeFile(gameFolder / "models/gta3.img", img) &&
              writeFile(gameFolder / "models/gta3.dir", dir) &&
              writeFile(gameFolder / "data/default.ide",
                        "objs\r\n250, wheel_test, generic, 2, 20, 70, 0\r\nend\r\ncars\r\n" + cars +
                            "end\r\n") &&
              writeFile(gameFolder / "data/carcols.dat", colourFile(vehicles, colourFileBytes));
    return written;
}

void PickTimes::add(std::chrono::steady_clock::duration took) {
    ms.push_back(std::chrono::duration<double, std::milli>(took).count());
}

std::string PickTimes::summary() const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](std::size_t share) {
        return sorted.empty() ? 0.0 : sorted[(sorted.size() - 1) * share / 100];
    };
    char text[160];
    std::snprintf(text, sizeof text, "picks: %zu, median %.2f ms, 90th %.2f ms, slowest %.2f ms",
                  sorted.size(), at(50), at(90), at(100));
    return text;
}

}  // namespace bench
