#include "colour_file_rewriter.h"

#include "file_system.h"
#include "paths.h"
#include "text_lines.h"

#include <QFile>

#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace core {

namespace {

RewriteResult failureFor(const QString& joinedPath) {
    return parentFolderExists(joinedPath) ? RewriteResult::OtherFailure
                                          : RewriteResult::PathFailure;
}

// Decides each line from its first bytes only, so that nothing but a short prefix
// is ever looked at, however long the line.
class LineMatcher final : public LinePicker {
  public:
    // A name the code page cannot hold cannot begin any line of the file.
    explicit LineMatcher(const std::optional<QByteArray>& name)
        : m_name(name.value_or(QByteArray())) {}

    // An empty name matches no line.
    qsizetype prefixLength() const override { return m_name.isEmpty() ? 0 : m_name.size() + 1; }
    char firstByte() const override { return m_name.isEmpty() ? '\0' : m_name[0]; }

    // A line matches when it is the name alone, or the name followed by a comma,
    // a space or a tab.
    bool picks(QByteArrayView prefix, bool lineEnded) const override {
        const qsizetype n = m_name.size();
        // Most lines differ in their first byte; the rest are compared in full.
        if (n == 0 || prefix.size() < n || prefix[0] != m_name[0] ||
            std::memcmp(prefix.data(), m_name.constData(), n) != 0) {
            return false;
        }
        if (prefix.size() == n) {
            return lineEnded;
        }
        const char next = prefix[n];
        return next == ',' || next == ' ' || next == '\t';
    }

  private:
    QByteArray m_name;
};

}  // namespace

RewriteResult RewriteColourFile(const QString& colourFilePath, const QString& gameFolder,
                                const QString& vehicleName, const QString& paintJobLine) {
    const QString tempPath = gameFolder + u"\\data\\carcols_mod.dat"_s;
    const QString colourNative = nativePath(colourFilePath);
    const QString tempNative = nativePath(tempPath);

    // Every file below closes itself on every way out, so a later call starts clean.
    QFile colourFile(colourNative);
    if (!colourFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return failureFor(colourFilePath);
    }
    const std::optional<QByteArray> replacement = encodeText(paintJobLine);
    if (!replacement) {
        return RewriteResult::OtherFailure;
    }
    QFile tempFile(tempNative);
    if (!tempFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        return failureFor(tempPath);
    }
    LineReader reader(colourFile);
    LineWriter writer(tempFile);
    const LineMatcher matcher(encodeText(vehicleName));
    if (!reader.copyLines(writer, matcher, *replacement) || !writer.flush() ||
        !syncToDisk(tempFile)) {
        return RewriteResult::OtherFailure;
    }
    colourFile.close();
    tempFile.close();
    if (tempFile.error() != QFileDevice::NoError) {
        return RewriteResult::OtherFailure;
    }

    // The game's own file may be protected on purpose; leave it as it is.
    if (isReadOnly(colourNative)) {
        return RewriteResult::OtherFailure;
    }
    if (!replaceFile(tempNative, colourNative)) {
        return failureFor(colourFilePath);
    }
    return RewriteResult::Success;
}

}  // namespace core
