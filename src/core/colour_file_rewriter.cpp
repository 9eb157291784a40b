#include "colour_file_rewriter.h"

#include "game_colour_file.h"
#include "game_folder.h"
#include "original_colour_file.h"
#include "platform.h"
#include "text_lines.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace core {

namespace {

RewriteResult failureFor(const std::string& joinedPath) {
    return platform::parentFolderExists(joinedPath) ? RewriteResult::OtherFailure
                                                    : RewriteResult::PathFailure;
}

// Decides each line from its first bytes only, so that nothing but a short prefix
// is ever looked at, however long the line.
class LineMatcher final : public LinePicker {
  public:
    // A name the code page cannot hold cannot begin any line of the file.
    explicit LineMatcher(const std::optional<std::string>& name)
        : m_name(name.value_or(std::string())) {}

    // An empty name matches no line.
    std::size_t prefixLength() const override { return m_name.empty() ? 0 : m_name.size() + 1; }
    char firstByte() const override { return m_name.empty() ? '\0' : m_name[0]; }

    // A line matches when it is the name alone, or the name followed by a comma,
    // a space or a tab.
    bool picks(std::string_view prefix, bool lineEnded) const override {
        const std::size_t n = m_name.size();
        // Most lines differ in their first byte; the rest are compared in full.
        if (n == 0 || prefix.size() < n || prefix[0] != m_name[0] ||
            std::memcmp(prefix.data(), m_name.data(), n) != 0) {
            return false;
        }
        const bool picked = prefix.size() == n
                                ? lineEnded
                                : prefix[n] == ',' || prefix[n] == ' ' || prefix[n] == '\t';
        m_picked = m_picked || picked;
        return picked;
    }

    // Some line was replaced: without one the copy is the file as it was.
    bool pickedAny() const { return m_picked; }

  private:
    std::string m_name;
    mutable bool m_picked = false;
};

}  // namespace

RewriteResult RewriteColourFile(const std::string& colourFilePath, const std::string& gameFolder,
                                const std::string& vehicleName, const std::string& paintJobLine,
                                Original original, KeptOriginal* kept, std::uint64_t sizeCap) {
    const std::optional<std::string> replacement = platform::encodeText(paintJobLine);
    // The game would read the rest of a longer line as a line of its own,
    // named after a vehicle it does not know, and crash as it starts.
    if (replacement && replacement->size() > kGameLineLimit) {
        return RewriteResult::LineTooLong;
    }
    const std::string lockPath = colourFileLockPath(gameFolder);
    // Never a lock at all, and waiting on it would only end in another box.
    if (whatStandsInTheWay(lockPath)) {
        return RewriteResult::LockInTheWay;
    }
    platform::FolderLock::Result locked = platform::FolderLock::Result::Failed;
    const platform::FolderLock lock = platform::FolderLock::take(lockPath, kLockPatience, locked);
    if (locked == platform::FolderLock::Result::Busy) {
        return RewriteResult::Busy;
    }
    if (locked != platform::FolderLock::Result::Locked) {
        return failureFor(lockPath);
    }
    // Every file below closes itself on every way out, so a later call starts clean.
    platform::ReadRefusal refusal = platform::ReadRefusal::None;
    platform::File colourFile = platform::File::openToRead(colourFilePath, sizeCap, &refusal);
    switch (refusal) {
        case platform::ReadRefusal::None:
            break;
        case platform::ReadRefusal::NotAFile:
            return RewriteResult::NotAFile;
        case platform::ReadRefusal::TooLarge:
            return RewriteResult::TooLarge;
        case platform::ReadRefusal::Missing:
        case platform::ReadRefusal::Failed:
            return failureFor(colourFilePath);
    }
    if (!replacement) {
        return RewriteResult::OtherFailure;
    }
    ColourFileReplacement replaced(colourFilePath, gameFolder);
    // The game's own file may be protected on purpose; leave it as it is, and
    // before a byte of it is copied.
    if (platform::isReadOnly(replaced.target())) {
        return RewriteResult::OtherFailure;
    }
    if (!replaced.begin()) {
        return replaced.blockedByAFolder() ? RewriteResult::TempInTheWay
                                           : failureFor(replaced.tempPath());
    }
    FileSource source(colourFile);
    const std::optional<std::string> name = platform::encodeText(vehicleName);
    // The game takes the vehicle's colours from a line that the match by the
    // name's first bytes may miss (another case, blanks before it): that one
    // is found first, and replaced too.
    const GameVehicleLine gameLine = findGameVehicleLine(source, name.value_or(std::string()));
    if (!gameLine.readable || !colourFile.rewind()) {
        return RewriteResult::OtherFailure;
    }
    FileSink sink(replaced.file());
    LineReader reader(source);
    LineWriter writer(sink);
    const LineMatcher matcher(name);
    if (!reader.copyLines(writer, matcher, *replacement, gameLine.place) || !writer.flush()) {
        return RewriteResult::OtherFailure;
    }
    const bool finished = replaced.finish(&colourFile);
    if (!colourFile.close() || !finished) {
        return RewriteResult::OtherFailure;
    }
    if (!matcher.pickedAny() && !gameLine.place) {
        return RewriteResult::NoVehicleLine;
    }
    if (original == Original::Keep) {
        const KeptOriginal keeping = keepOriginal(colourFilePath, gameFolder);
        if (kept != nullptr) {
            *kept = keeping;
        }
        if (keeping.result == KeptOriginal::Result::Failure) {
            return RewriteResult::OtherFailure;
        }
    }
    if (!replaced.commit()) {
        return failureFor(replaced.target());
    }
    return RewriteResult::Success;
}

WriteRight rightToWrite(const std::string& colourFilePath, const std::string& gameFolder) {
    if (platform::exists(colourFilePath) && platform::isReadOnly(colourFilePath)) {
        return WriteRight::ReadOnlyFile;
    }
    if (platform::writeDenied(dataFolderOf(gameFolder)) || platform::writeDenied(colourFilePath)) {
        return WriteRight::Denied;
    }
    return WriteRight::Granted;
}

}  // namespace core
