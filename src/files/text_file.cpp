#include "text_file.h"

#include "paths.h"
#include "text_lines.h"

#include <QFile>

namespace files {

bool writeTextLines(const QString& joinedPath, const QStringList& lines) {
    QFile file(core::nativePath(joinedPath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    core::LineWriter writer(file);
    for (const QString& line : lines) {
        if (!writer.writeTextLine(line)) {
            return false;
        }
    }
    return writer.flush() && file.flush();
}

}  // namespace files
