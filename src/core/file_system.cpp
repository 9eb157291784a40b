/*
 * Makes file replacement durable through native calls, Windows or POSIX: the caller syncs the new
 * file's content first, then renames it over the old one.
 */
#include "file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#endif

namespace core {

bool syncToDisk(QFile& file) {
    // QFile keeps written bytes in its own buffer; without this the system call below would sync a
    // file still lacking them.
    if (!file.flush()) {
        return false;
    }
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

bool replaceFile(const QString& fromNative, const QString& toNative) {
#ifdef Q_OS_WIN
    const std::wstring from = fromNative.toStdWString();
    const std::wstring to = toNative.toStdWString();
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    const QByteArray from = QFile::encodeName(fromNative);
    const QByteArray to = QFile::encodeName(toNative);
    if (std::rename(from.constData(), to.constData()) != 0) {
        return false;
    }
    // Make the new name itself durable; the content already is.
    const QByteArray folder = QFile::encodeName(QFileInfo(toNative).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    // The rename has already taken effect, so a folder that could not be opened or synced does not
    // count as failure.
    return true;
#endif
}

bool isReadOnly(const QString& native) {
    // Only the owner's bit counts: mode 0464 is read-only here although the group may write.
    return !(QFileInfo(native).permissions() & QFileDevice::WriteOwner);
}

}  // namespace core
