#include "colour_file_replacement.h"

#include "game_folder.h"

namespace core {

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

std::string dataFile(const std::string& gameFolder, std::string_view name) {
    return dataFolderOf(gameFolder) + "\\" + std::string(name);
}

std::string colourFileLockPath(const std::string& gameFolder) {
    return dataFile(gameFolder, "carcols.lock");
}

std::string colourFileTempPath(const std::string& gameFolder) {
    return dataFile(gameFolder, "carcols_mod.dat");
}

std::optional<InTheWay> whatStandsInTheWay(const std::string& path) {
    switch (platform::entryKindAt(path)) {
        case platform::EntryKind::Folder:
            return InTheWay::Folder;
        case platform::EntryKind::Link:
            return InTheWay::Link;
        case platform::EntryKind::Other:
            // A name that cannot be looked at at all is a matter of rights.
            return platform::exists(path) ? std::optional(InTheWay::PipeOrDevice) : std::nullopt;
        case platform::EntryKind::Nothing:
        case platform::EntryKind::File:
            break;
    }
    return std::nullopt;
}

ColourFileReplacement::ColourFileReplacement(const std::string& colourFilePath,
                                             const std::string& gameFolder)
    : m_target(platform::linkTarget(colourFilePath)) {
    // The data folder's own temporary name is carpaint's, and the folder lock
    // keeps it to one rewrite at a time; the folder of a link's target may be
    // anybody's, so there the file gets a name nobody else has.
    if (m_target == colourFilePath) {
        m_tempPath = colourFileTempPath(gameFolder);
    }
}

ColourFileReplacement::~ColourFileReplacement() {
    if (m_made) {
        m_file.close();
        platform::removeFile(m_tempPath);
    }
}

bool ColourFileReplacement::begin() {
    if (m_tempPath.empty()) {
        m_file = platform::File::createUnique(folderOf(m_target), "carcols", m_tempPath);
    } else {
        // Made anew each time: a leftover of an earlier call, a link included,
        // is taken away rather than written through.
        m_file = platform::File::open(m_tempPath, platform::File::Access::WriteFresh);
        // A link that cannot be taken away without losing what it points to
        // (as under Wine) is left alone: the copy takes a name of its own.
        const platform::EntryKind there = platform::entryKindAt(m_tempPath);
        if (!m_file.isOpen() &&
            (there == platform::EntryKind::Link || there == platform::EntryKind::Nothing)) {
            m_file = platform::File::createUnique(folderOf(m_tempPath), "carcols_mod", m_tempPath);
        }
    }
    m_made = m_file.isOpen();
    return m_made;
}

bool ColourFileReplacement::blockedByAFolder() const {
    return !m_made && !m_tempPath.empty() &&
           platform::entryKindAt(m_tempPath) == platform::EntryKind::Folder;
}

bool ColourFileReplacement::finish(const platform::File* model) {
    const bool ready = (model == nullptr || m_file.takeIdentityOf(*model)) && m_file.syncToDisk();
    // A close that reports an error may have lost what was written.
    return m_file.close() && ready;
}

bool ColourFileReplacement::commit() {
    const bool replaced = platform::replaceFile(m_tempPath, m_target);
    // Once renamed there is no temporary file left to take away, even when
    // the folder's flush after it failed.
    m_made = m_made && !replaced && platform::exists(m_tempPath);
    return replaced;
}

}  // namespace core
