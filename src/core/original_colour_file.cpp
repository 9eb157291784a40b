#include "original_colour_file.h"

#include "platform.h"

#include <vector>

namespace core {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

// Copies what is left of `from` into a file made anew at `tempPath`, pushes it
// to the disk and renames it to `target`; the temporary file goes on failure.
bool copyInPlaceOf(platform::File& from, const std::string& tempPath, const std::string& target) {
    bool copied = false;
    {
        platform::File to = platform::File::open(tempPath, platform::File::Access::WriteFresh);
        if (to.isOpen()) {
            std::vector<char> buffer(kChunk);
            std::int64_t got = 0;
            copied = true;
            while (copied && (got = from.read(buffer.data(), buffer.size())) > 0) {
                copied = to.write(buffer.data(), static_cast<std::size_t>(got));
            }
            copied = copied && got == 0 && to.syncToDisk();
            copied = to.close() && copied;
        }
    }
    if (copied && platform::replaceFile(tempPath, target)) {
        return true;
    }
    platform::removeFile(tempPath);
    return false;
}

std::string dataFile(const std::string& gameFolder, const char* name) {
    return gameFolder + "\\data\\" + name;
}

}  // namespace

std::string originalColourFilePath(const std::string& gameFolder) {
    return dataFile(gameFolder, "carcols_original.dat");
}

bool hasOriginal(const std::string& gameFolder) {
    return platform::File::open(originalColourFilePath(gameFolder), platform::File::Access::Read)
        .isOpen();
}

bool keepOriginal(const std::string& colourFilePath, const std::string& gameFolder) {
    const std::string original = originalColourFilePath(gameFolder);
    if (hasOriginal(gameFolder)) {
        return true;
    }
    // A folder, or a file nobody may read: the original could not be kept there.
    if (platform::exists(original)) {
        return false;
    }
    platform::File colourFile = platform::File::open(colourFilePath, platform::File::Access::Read);
    return colourFile.isOpen() &&
           copyInPlaceOf(colourFile, dataFile(gameFolder, "carcols_original.tmp"), original);
}

RestoreResult restoreOriginal(const std::string& gameFolder) {
    platform::File original =
        platform::File::open(originalColourFilePath(gameFolder), platform::File::Access::Read);
    if (!original.isOpen()) {
        return platform::exists(originalColourFilePath(gameFolder)) ? RestoreResult::Failure
                                                                    : RestoreResult::NoOriginal;
    }
    const std::string colourFile = dataFile(gameFolder, "carcols.dat");
    if (platform::exists(colourFile) && platform::isReadOnly(colourFile)) {
        return RestoreResult::Failure;
    }
    return copyInPlaceOf(original, dataFile(gameFolder, "carcols_mod.dat"), colourFile)
               ? RestoreResult::Restored
               : RestoreResult::Failure;
}

}  // namespace core
