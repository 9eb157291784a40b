#pragma once

#include <QString>

class QFile;

namespace core {

// Pushes what has been written to `file` down to the disk.
bool syncToDisk(QFile& file);

// Puts `from` in place of `to` in one step: at every moment `to` names either
// its old or its new content, never nothing. Both must be in the same folder.
bool replaceFile(const QString& fromNative, const QString& toNative);

// Read-only by the file's own permission bits (on Windows its read-only
// attribute), not by what the current user may do: root may write anything.
bool isReadOnly(const QString& native);

}  // namespace core
