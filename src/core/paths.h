#pragma once

#include <QString>

namespace core {

// Paths inside the program are texts joined with a backslash, the games' own
// convention ("\data\carcols.dat"). This is the one place where such a text
// becomes a path the file system understands.
QString nativePath(const QString& joinedPath);

// True when the folder that would hold `joinedPath` exists, or cannot be told
// apart from an existing one because access to a folder on the way is denied.
// Used after a failed open to tell a wrong folder from any other failure.
bool parentFolderExists(const QString& joinedPath);

}  // namespace core
