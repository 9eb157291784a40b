#include "test_files.h"

#include <QDir>
#include <QDirIterator>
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

std::map<std::string, std::string> snapshot(const QString& folder) {
    std::map<std::string, std::string> entries;
    const QDir base(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const std::string name = base.relativeFilePath(entry.filePath()).toStdString();
        if (entry.isDir()) {
            entries[name + '/'] = {};
        } else {
            entries[name] = readBytes(entry.filePath()).toStdString();
        }
    }
    return entries;
}

GameFolder::GameFolder(bool withData, const QString& under)
    : m_dir((under.isEmpty() ? QDir::tempPath() : under) + QStringLiteral("/carpaint-XXXXXX")) {
    QDir().mkpath(withData ? dataFolder() : gameFolder());
}

}  // namespace test
