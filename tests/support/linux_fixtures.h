#pragma once

#include <QString>

#include <functional>
#include <optional>

// Fixtures that need Linux itself: a user bound by permissions, and a small
// file system of our own.
namespace test {

// Runs `body` in a forked child that file permissions bind: as root, the child
// first becomes `nobody` (uid and gid 65534), since root may read and write
// anything; any other user is bound already. Gives back what `body` returned
// (0 to 255), or nothing when the child could not be started or give up root.
std::optional<int> runUnprivileged(const std::function<int()>& body);

// Hands `path` to the user that runUnprivileged runs as (nothing to do unless
// root), so that only the permissions a test takes away stand in its way.
void giveToUnprivileged(const QString& path);

// A tmpfs of `bytes` mounted on `folder`, in a mount namespace of this thread's
// own, so that it goes away with the process whatever happens to the test. It
// needs CAP_SYS_ADMIN; error() tells why when it could not be mounted.
class SmallFileSystem {
  public:
    SmallFileSystem(const QString& folder, qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

  private:
    QByteArray m_folder;
    QString m_error;
};

}  // namespace test
