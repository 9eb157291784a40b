#include "colour_file_rewriter.h"

#include "file_system.h"
#include "paths.h"
#include "text_lines.h"

#include <QFile>

#include <cstring>
#include <optional>

namespace core {

namespace {

RewriteResult failureFor(const QString& joinedPath) {
    return parentFolderExists(joinedPath) ? RewriteResult::OtherFailure
                                          : RewriteResult::PathFailure;
}

// Decides each line from its first bytes only, so that nothing but a short prefix
// is ever held, however long the line.
class LineMatcher {
  public:
    explicit LineMatcher(QByteArray name) : m_name(std::move(name)) {}

    bool canMatch() const { return !m_name.isEmpty(); }

    // A line matches when it is the name alone, or the name followed by a comma,
    // a space or a tab.
    bool matches(QByteArrayView prefix, bool lineEnded) const {
        const qsizetype n = m_name.size();
        if (prefix.size() < n || std::memcmp(prefix.data(), m_name.constData(), n) != 0) {
            return false;
        }
        if (prefix.size() == n) {
            return lineEnded;
        }
        const char next = prefix[n];
        return next == ',' || next == ' ' || next == '\t';
    }

    qsizetype prefixLength() const { return m_name.size() + 1; }

  private:
    QByteArray m_name;
};

bool copyReplacing(LineReader& reader, LineWriter& writer, const std::optional<QByteArray>& name,
                   QByteArrayView replacement) {
    // A name the code page cannot hold cannot begin any line of the file.
    const QByteArray nameBytes = name.value_or(QByteArray());
    const LineMatcher matcher(nameBytes);
    const qsizetype need = matcher.prefixLength();

    QByteArray prefix;
    prefix.reserve(need);
    bool deciding = matcher.canMatch();
    bool dropping = false;

    QByteArrayView piece;
    bool lineEnds = false;
    for (;;) {
        const LineReader::Status status = reader.nextPiece(piece, lineEnds);
        if (status == LineReader::Status::EndOfFile) {
            return writer.ok();
        }
        if (status == LineReader::Status::Error) {
            return false;
        }
        if (deciding) {
            const qsizetype take = std::min(need - prefix.size(), piece.size());
            prefix.append(piece.first(take));
            piece = piece.sliced(take);
            if (prefix.size() == need || lineEnds) {
                deciding = false;
                if (matcher.matches(prefix, lineEnds)) {
                    writer.write(replacement);
                    dropping = true;
                } else {
                    writer.write(prefix);
                }
            }
        }
        if (!deciding && !dropping) {
            writer.write(piece);
        }
        if (lineEnds) {
            writer.endLine();
            if (!writer.ok()) {
                return false;
            }
            prefix.resize(0);
            deciding = matcher.canMatch();
            dropping = false;
        }
    }
}

}  // namespace

RewriteResult RewriteColourFile(const QString& colourFilePath, const QString& gameFolder,
                                const QString& vehicleName, const QString& paintJobLine) {
    const QString tempPath = gameFolder + u"\\data\\carcols_mod.dat"_qs;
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
    if (!copyReplacing(reader, writer, encodeText(vehicleName), *replacement) || !writer.flush() ||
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
