// What both systems' file code shares, written once on File.

#include "platform.h"

namespace platform {

std::optional<std::string> readWholeFile(std::string_view joinedPath, std::uint64_t sizeCap,
                                         ReadRefusal* refusal) {
    File file = File::openToRead(joinedPath, sizeCap, refusal);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const std::int64_t got = file.read(buffer, sizeof buffer);
        if (got == 0) {
            return bytes;
        }
        if (got < 0) {
            // A file that grew as it was read fails the same way.
            if (refusal != nullptr) {
                *refusal = ReadRefusal::Failed;
            }
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace platform
