#pragma once

#include "platform.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the rewrite and the way back share: the lock of the game's data folder,
// the caps of what they read, and the new colour file written beside the old
// one and renamed into its place.
namespace core {

// A colour file of the games is kilobytes: room for any mod, but no end.
inline constexpr std::uint64_t kColourFileSizeCap = std::uint64_t{64} << 20;

// How long a second rewrite of one folder waits for the first before it gives up.
inline constexpr std::chrono::milliseconds kLockPatience{2000};

// "<gameFolder>\data\carcols.lock": held while one carpaint rewrites that
// folder, the original's keeping and the way back included.
std::string colourFileLockPath(const std::string& gameFolder);

// "<data folder>\<name>", the data folder found whatever its case (dataFolderOf).
std::string dataFile(const std::string& gameFolder, std::string_view name);

// "<gameFolder>\data\carcols_mod.dat": the new colour file while it is written.
std::string colourFileTempPath(const std::string& gameFolder);

// What stands at one of carpaint's own names in the data folder (the lock, the
// temporary file) where it can neither use nor take away what is there.
enum class InTheWay { Folder, Link, PipeOrDevice };
// Nothing when the name is free or holds a plain file.
std::optional<InTheWay> whatStandsInTheWay(const std::string& path);

// The new content of the colour file on its way into place. The colour file
// that is a link is replaced at its target, in the target's folder, so the
// link stays a link; the new file gets the old one's mode and owner. The
// temporary file goes on every way out that did not put it in place.
class ColourFileReplacement {
  public:
    ColourFileReplacement(const std::string& colourFilePath, const std::string& gameFolder);
    ~ColourFileReplacement();
    ColourFileReplacement(const ColourFileReplacement&) = delete;
    ColourFileReplacement& operator=(const ColourFileReplacement&) = delete;

    // Where the new content goes: the colour file, or what its link points to.
    const std::string& target() const { return m_target; }
    const std::string& tempPath() const { return m_tempPath; }

    // Makes the temporary file; false when it cannot be made.
    bool begin();
    // After a begin() that failed: a folder stands at the data folder's
    // temporary name, which is never taken away.
    bool blockedByAFolder() const;
    platform::File& file() { return m_file; }

    // Gives the written file the identity of `model` (the old colour file, or
    // nothing when there was none), pushes it to the disk and closes it.
    bool finish(const platform::File* model);
    // Renames it into place: the colour file holds the new content from then on.
    bool commit();

  private:
    std::string m_target;
    std::string m_tempPath;
    platform::File m_file;
    bool m_made = false;
};

}  // namespace core
