#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace test {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
}

bool exists(const QString& path) {
    return QFileInfo::exists(path);
}

GameFolder::GameFolder(bool withData, const QString& under)
    : m_dir((under.isEmpty() ? QDir::tempPath() : under) + QStringLiteral("/carpaint-XXXXXX")) {
    QDir().mkpath(withData ? dataFolder() : gameFolder());
}

}  // namespace test
