// Steam's library list as the game finder reads it: any bytes at all, since the
// file is Steam's and may be half-written, hand-edited or not text.
#include "fuzz_support.h"
#include "game_finder.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> folders = wizard::steamLibraryFolders(bytes);
    std::size_t length = 0;
    for (const std::string& folder : folders) {
        // Never an empty folder, never more than the text held.
        fuzz::check(!folder.empty());
        length += folder.size();
    }
    fuzz::check(length <= bytes.size());
    fuzz::check(wizard::steamLibraryFolders(bytes) == folders);
    return 0;
}
