#include "colour_file_rewriter.h"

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
        if (prefix.size() == n) {
            return lineEnded;
        }
        const char next = prefix[n];
        return next == ',' || next == ' ' || next == '\t';
    }

  private:
    std::string m_name;
};

}  // namespace

RewriteResult RewriteColourFile(const std::string& colourFilePath, const std::string& gameFolder,
                                const std::string& vehicleName, const std::string& paintJobLine) {
    const std::string tempPath = gameFolder + "\\data\\carcols_mod.dat";

    // Every file below closes itself on every way out, so a later call starts clean.
    platform::File colourFile = platform::File::open(colourFilePath, platform::File::Access::Read);
    if (!colourFile.isOpen()) {
        return failureFor(colourFilePath);
    }
    const std::optional<std::string> replacement = platform::encodeText(paintJobLine);
    if (!replacement) {
        return RewriteResult::OtherFailure;
    }
    // Made anew each time: a leftover of an earlier call, a link included, is
    // taken away rather than written through.
    platform::File tempFile = platform::File::open(tempPath, platform::File::Access::WriteFresh);
    if (!tempFile.isOpen()) {
        return failureFor(tempPath);
    }
    FileSource source(colourFile);
    FileSink sink(tempFile);
    LineReader reader(source);
    LineWriter writer(sink);
    const LineMatcher matcher(platform::encodeText(vehicleName));
    if (!reader.copyLines(writer, matcher, *replacement) || !writer.flush() ||
        !tempFile.syncToDisk()) {
        return RewriteResult::OtherFailure;
    }
    const bool colourClosed = colourFile.close();
    if (!tempFile.close() || !colourClosed) {
        return RewriteResult::OtherFailure;
    }

    // The game's own file may be protected on purpose; leave it as it is.
    if (platform::isReadOnly(colourFilePath)) {
        return RewriteResult::OtherFailure;
    }
    if (!platform::replaceFile(tempPath, colourFilePath)) {
        return failureFor(colourFilePath);
    }
    return RewriteResult::Success;
}

}  // namespace core
