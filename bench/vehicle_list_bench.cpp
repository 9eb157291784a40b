// San Andreas' vehicles read from its own definitions, as the paint shop will
// list them: data\default.dat and data\gta.dat, then every item definition
// file they name.
//
//   carpaint_vehicle_list_bench [benchmark flags]
//
// Two synthetic game folders: one shaped as the stock game (its 212 vehicles
// in vehicles.ide, 80 map files of 600 objects each, 2 MB in all, named in
// capitals as the game names them while the files are in small letters), and
// one of a limit adjuster's 10 000 vehicles.

#include "vehicle_models.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string carsOf(int first, int count) {
    std::string ide = "cars\r\n";
    for (int id = first; id < first + count; ++id) {
        const std::string name = "car" + std::to_string(id);
        ide += std::to_string(id) + ", " + name + ", " + name +
               ", car, LANDSTAL, LANDSTK, null, richfamily, 10, 7, 0, 257, 0.768, 0.768, 0\r\n";
    }
    return ide + "end\r\n";
}

class Folders {
  public:
    Folders() {
        std::string pattern = (fs::temp_directory_path() / "carpaint-vehicle-list-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        const fs::path stock = m_root / "stock" / "data";
        write(stock / "default.dat", "IDE DATA\\VEHICLES.IDE\r\nIDE DATA\\PEDS.IDE\r\n");
        write(stock / "vehicles.ide", carsOf(400, 212));
        write(stock / "peds.ide", "peds\r\n0, null, null, CIVMALE, STAT_COWARD, man\r\nend\r\n");
        std::string level;
        for (int file = 0; file < 80; ++file) {
            std::string ide = "objs\r\n";
            for (int i = 0; i < 600; ++i) {
                const std::string id = std::to_string(1000 + file * 600 + i);
                ide += id + ", object" + id + ", map" + std::to_string(file) + ", 299, 0\r\n";
            }
            write(stock / "maps" / ("map" + std::to_string(file) + ".ide"), ide + "end\r\n");
            level += "IDE DATA\\MAPS\\MAP" + std::to_string(file) + ".IDE\r\n";
        }
        write(stock / "gta.dat", level);
        const fs::path many = m_root / "many" / "data";
        write(many / "default.dat", "IDE DATA\\VEHICLES.IDE\r\n");
        write(many / "vehicles.ide", carsOf(1000, 10000));
    }
    ~Folders() { fs::remove_all(m_root); }
    std::string folder(const char* name) const { return (m_root / name).string(); }

  private:
    fs::path m_root;
};

const Folders& folders() {
    static const Folders made;
    return made;
}

void readVehicles(benchmark::State& state, const char* folder, std::size_t expected) {
    const std::string gameFolder = folders().folder(folder);
    for (auto _ : state) {
        const auto names = model::sanAndreasVehicleModels(gameFolder);
        if (!names || names->size() != expected) {
            state.SkipWithError("the vehicles did not read");
            return;
        }
        benchmark::DoNotOptimize(names->data());
    }
}

void BM_StockGame(benchmark::State& state) {
    readVehicles(state, "stock", 212);
}
void BM_TenThousandVehicles(benchmark::State& state) {
    readVehicles(state, "many", 10000);
}

}  // namespace

BENCHMARK(BM_StockGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenThousandVehicles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
