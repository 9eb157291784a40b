#include "paths.h"

#include <QDir>
#include <QFileInfo>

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
    return QFileInfo(nativePath(joinedPath)).dir().exists();
}

}  // namespace core
