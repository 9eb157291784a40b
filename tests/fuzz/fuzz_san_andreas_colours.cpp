// San Andreas' colour file read as the game reads it: without fault, a
// palette the game can hold, at most eight variants a vehicle, and colours 3
// and 4 only from its car4 section.
#include "fuzz_support.h"
#include "game_colour_file.h"
#include "text_lines.h"

#include <cstdint>

namespace {

class Checks final : public core::SanAndreasColourFileVisitor {
  public:
    void colour(std::optional<core::Rgb>) override {}
    void vehicle(std::string_view name, const core::SanAndreasVehicleColours& colours) override {
        fuzz::check(!name.empty() && colours.variants.size() <= core::kSanAndreasVariantLimit);
        for (const core::ColourQuad& variant : colours.variants) {
            fuzz::check(colours.fourColours || (variant.third == 0 && variant.fourth == 0));
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    core::MemorySource source(bytes);
    Checks checks;
    fuzz::check(core::readSanAndreasColourFile(source, checks));
    core::MemorySource again(bytes);
    const auto colours = core::readSanAndreasColours(again, {"landstal", "buffalo"});
    fuzz::check(colours && colours->palette.size() <= core::kSanAndreasPaletteLimit &&
                colours->palette.size() ==
                    std::min(colours->colourLines, core::kSanAndreasPaletteLimit));
    return 0;
}
