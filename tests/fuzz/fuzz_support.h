#pragma once

// What the fuzz targets share: a plain model of the line format to hold the
// real reader to, a check that stops the run, and a scratch folder.

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzz {

// The lines of `bytes` done the obvious way: CR LF or a lone CR ends a line,
// a lone LF is an ordinary byte, the last line may lack its end.
inline QList<QByteArray> modelLines(QByteArrayView bytes) {
    QList<QByteArray> lines;
    QByteArray line;
    bool open = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            lines.append(line);
            line.clear();
            open = false;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line.append(bytes[i]);
            open = true;
        }
    }
    if (open) {
        lines.append(line);
    }
    return lines;
}

// A broken promise is a finding: stop at once, so that libFuzzer keeps the input.
inline void check(bool promise) {
    if (!promise) {
        std::abort();
    }
}

// One temporary folder for the whole run, removed when it ends.
inline QString scratchFolder() {
    static const QTemporaryDir dir;
    check(dir.isValid());
    return dir.path();
}

inline void writeFile(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(bytes.data(), bytes.size()) == bytes.size());
}

}  // namespace fuzz
