// An .ide or .dat file's bytes: read without fault, in lines no longer than
// the game's own.
#include "fuzz_support.h"
#include "item_definitions.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const model::LevelFiles files = model::readLevelFile(bytes);
    for (const auto* list : {&files.itemFiles, &files.textureFiles, &files.modelFiles}) {
        for (const std::string& path : *list) {
            fuzz::check(path.size() < 256);
        }
    }
    model::ItemDefinitions definitions;
    definitions.read(bytes);
    model::forEachGameLine(bytes, [&](std::string_view line) { fuzz::check(line.size() <= 255); });
    definitions.keepOnlyWheels();
    model::ItemDefinitions sanAndreas;
    sanAndreas.read(bytes, model::Game::SanAndreas);
    sanAndreas.keepOnlyWheels();
    return 0;
}
