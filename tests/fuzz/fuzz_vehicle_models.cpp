// San Andreas' .ide file's bytes: read without fault, each vehicle a
// name of one word within the game's line.
#include "fuzz_support.h"
#include "item_definitions.h"
#include "vehicle_models.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    model::VehicleModelTable table;
    model::readVehicleModels(bytes, table);
    const std::vector<std::string> names = model::vehicleModelNames(table);
    fuzz::check(names.size() <= table.size());
    for (const std::string& name : names) {
        fuzz::check(!name.empty() && name.size() < model::kSanAndreasLineLimit &&
                    name.find(' ') == std::string::npos);
    }
    return 0;
}
