#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>

#include <cerrno>
#endif

namespace core {

QString nativePath(const QString& joinedPath) {
    if (QDir::separator() == QLatin1Char('\\')) {
        return joinedPath;
    }
    QString native = joinedPath;
    native.replace(QLatin1Char('\\'), QDir::separator());
    return native;
}

bool parentFolderExists(const QString& joinedPath) {
#ifdef Q_OS_WIN
    return QFileInfo(nativePath(joinedPath)).dir().exists();
#else
    const QByteArray folder = QFile::encodeName(QFileInfo(nativePath(joinedPath)).path());
    struct stat status;
    if (::stat(folder.constData(), &status) == 0) {
        return S_ISDIR(status.st_mode);
    }
    // A folder on the way that may not be entered hides whether the rest is
    // there: the path may well be right, access is what failed.
    return errno == EACCES;
#endif
}

}  // namespace core
