// A handling file's bytes, the first of them choosing the game: read without
// fault, every line found holding numbers the wheels can take, and San
// Andreas' line the one a plain model of its reader finds.
#include "fuzz_support.h"
#include "handling.h"
#include "item_definitions.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// San Andreas' reader done the obvious way: a byte at a time into a line of
// 511 at most, its line end kept; a zero byte ends what is read of it; then
// the spaces made, the first ones dropped, and the words counted off.
std::optional<model::Handling> plainSanAndreas(std::string_view bytes, const std::string& name) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : bytes) {
        line += c;
        if (c == '\n' || line.size() == 511) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    std::optional<model::Handling> found;
    for (std::string& l : lines) {
        l = l.substr(0, l.find('\0'));
        for (char& c : l) {
            if (static_cast<unsigned char>(c) < 32 || c == ',') {
                c = ' ';
            }
        }
        const std::size_t start = l.find_first_not_of(' ');
        l = start == std::string::npos ? "" : l.substr(start);
        if (l == ";the end") {
            break;
        }
        if (l.empty() || std::string_view(";!$%^").find(l[0]) != std::string_view::npos) {
            continue;
        }
        std::istringstream in(l);
        std::vector<std::string> words;
        for (std::string w; in >> w;) {
            words.push_back(w);
        }
        if (words.empty() || words[0] != name) {
            continue;
        }
        found.reset();
        if (words.size() < 26) {
            continue;
        }
        const std::optional<float> force = model::gameNumber(words[21]);
        const std::optional<float> upper = model::gameNumber(words[24]);
        const std::optional<float> lower = model::gameNumber(words[25]);
        const auto metres = [](std::optional<float> v) { return v && std::abs(*v) <= 10; };
        if (force && *force > 0 && std::isfinite(*force) && metres(upper) && metres(lower)) {
            model::Handling h;
            h.suspensionForce = *force;
            h.suspensionUpperLimit = *upper;
            h.suspensionLowerLimit = *lower;
            found = h;
        }
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const model::Game game = data[0] % 3 == 0   ? model::Game::Gta3
                             : data[0] % 3 == 1 ? model::Game::ViceCity
                                                : model::Game::SanAndreas;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const std::string name : {"TESTCAR", "A"}) {
        const std::optional<model::Handling> read = model::readHandling(bytes, name, game);
        if (game == model::Game::SanAndreas) {
            const std::optional<model::Handling> plain = plainSanAndreas(bytes, name);
            fuzz::check(read.has_value() == plain.has_value());
            if (read && plain) {
                fuzz::check(read->suspensionForce == plain->suspensionForce &&
                            read->suspensionUpperLimit == plain->suspensionUpperLimit &&
                            read->suspensionLowerLimit == plain->suspensionLowerLimit);
            }
        }
        if (!read) {
            continue;
        }
        // The wheel stands between its spring's ends, whatever the force.
        const float dummy = -0.5F;
        const float height = model::wheelHeightAtRest(*read, dummy, 0.7F, game);
        fuzz::check(std::isfinite(height));
        if (game != model::Game::Gta3) {
            const float a = dummy + read->suspensionUpperLimit;
            const float b = dummy + read->suspensionLowerLimit;
            fuzz::check(height >= std::min(a, b) - 1e-4F && height <= std::max(a, b) + 1e-4F);
        }
        for (const bool front : {false, true}) {
            const float w = model::wheelWidening(read->flags, front, !front, game);
            fuzz::check(w >= 0.65F && w <= 1.25F);
        }
    }
    return 0;
}
