// The colour-file rewriter on a small file in a temporary game folder, held to
// a plain model: matching lines replaced, every other line kept byte for byte,
// every line ended with CR LF, and no temporary file left.
#include "colour_file_rewriter.h"
#include "fuzz_support.h"
#include "platform.h"

#include <algorithm>
#include <cstdint>

namespace {

// The first bytes of the input give a field's length, then the field; what
// is left is the colour file.
std::string_view takeField(std::string_view& input, std::size_t longest) {
    if (input.empty()) {
        return {};
    }
    const std::size_t length =
        std::min<std::size_t>(static_cast<uint8_t>(input[0]) % (longest + 1), input.size() - 1);
    const std::string_view field = input.substr(1, length);
    input.remove_prefix(1 + length);
    return field;
}

bool isVehiclesLine(std::string_view line, std::string_view name) {
    if (name.empty() || !line.starts_with(name)) {
        return false;
    }
    if (line.size() == name.size()) {
        return true;
    }
    const char next = line[name.size()];
    return next == ',' || next == ' ' || next == '\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string vehicle = platform::decodeText(takeField(input, 15));
    const std::string paintJob = platform::decodeText(takeField(input, 31));
    const std::string_view colourFile = input;

    const std::string game = fuzz::scratchFolder() + "/game";
    static const bool made = [&] {
        std::error_code error;
        std::filesystem::create_directories(game + "/data", error);
        return !error;
    }();
    fuzz::check(made);
    const std::string colourPath = game + "/data/carcols.dat";
    fuzz::writeFile(colourPath, colourFile);

    const core::RewriteResult result =
        core::RewriteColourFile(game + "\\data\\carcols.dat", game, vehicle, paintJob);

    const std::optional<std::string> name = platform::encodeText(vehicle);
    const std::optional<std::string> replacement = platform::encodeText(paintJob);
    const std::string after = fuzz::readFile(colourPath);
    if (!replacement) {
        // A paint-job line the code page cannot hold is refused before any write.
        fuzz::check(result == core::RewriteResult::OtherFailure && after == colourFile);
        return 0;
    }
    std::string expected;
    bool replaced = false;
    for (const std::string& line : fuzz::modelLines(colourFile)) {
        const bool picked = name && isVehiclesLine(line, *name);
        replaced = replaced || picked;
        expected += (picked ? *replacement : line) + "\r\n";
    }
    if (!replaced) {
        // Without the vehicle's line nothing changes, so nothing is written.
        fuzz::check(result == core::RewriteResult::NoVehicleLine && after == colourFile);
    } else {
        fuzz::check(result == core::RewriteResult::Success && after == expected);
    }
    std::error_code error;
    fuzz::check(std::filesystem::symlink_status(game + "/data/carcols_mod.dat", error).type() ==
                std::filesystem::file_type::not_found);
    return 0;
}
