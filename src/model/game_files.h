#pragma once

// The game's files as the model readers take them: whole, or a part of the
// archive, each with a cap on its size, found without case where the system's
// names have case (a game copied from Windows keeps its own spelling).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// Caps: the largest such file of either game is well below each.
inline constexpr std::uint64_t kMaxIndexBytes = 4U << 20;      // gta3.dir: 131072 entries
inline constexpr std::uint64_t kMaxTextBytes = 8U << 20;       // .dat and .ide files
inline constexpr std::uint64_t kMaxModelBytes = 32U << 20;     // one DFF or TXD
inline constexpr std::uint64_t kMaxArchiveBytes = 1ULL << 34;  // gta3.img

// `relative` below `gameFolder` ("models\gta3.img") as it stands on disk, or
// nothing when no regular file answers to it.
std::optional<std::string> findGameFile(std::string_view gameFolder, std::string_view relative);

enum class ReadFault { None, Missing, TooLarge, Unreadable };

struct ReadBytes {
    std::string bytes;
    ReadFault fault = ReadFault::None;
};

// The whole regular file at a joined path, when it is at most `cap` bytes.
ReadBytes readWholeFile(std::string_view joinedPath, std::uint64_t cap);

// At most `size` bytes from the start of a regular file (a version 2
// archive's index): fewer where the file ends before.
ReadBytes readFileStart(std::string_view joinedPath, std::uint64_t size);

// `size` bytes from `offset` of a regular file (the archive), when they are
// all there.
ReadBytes readFilePart(std::string_view joinedPath, std::uint64_t offset, std::uint64_t size);

}  // namespace model
