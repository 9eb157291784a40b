#pragma once

#include <QString>
#include <QStringList>

namespace files {

// Creates or empties the file and writes each text as one line. False when the
// file cannot be written; the caller decides whether that matters.
bool writeTextLines(const QString& joinedPath, const QStringList& lines);

}  // namespace files
