#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::SingleInstance
{

namespace
{

enum class Take { Taken, Busy, Failed };

// A lock held on an open file or folder; a lock file is removed when given back.
struct Held {
    int fd = -1;
    QString removeOnRelease;

    void release()
    {
        if (fd < 0)
            return;
        // Removed while still locked: a copy that opened it meanwhile sees
        // that the file it locked is no longer the one at the path.
        if (!removeOnRelease.isEmpty())
            ::unlink(QFile::encodeName(removeOnRelease).constData());
        ::close(fd);
        fd = -1;
        removeOnRelease.clear();
    }
    ~Held() { release(); }
};

Held g_user;
Held g_folder;
QString g_folderPath;
QString g_failure;

QString reason(const QString& path, int error)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

Take lockFd(int fd, const QString& path)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return Take::Taken;
    if (errno == EWOULDBLOCK)
        return Take::Busy;
    g_failure = reason(path, errno);
    return Take::Failed;
}

bool samePlace(int fd, const QString& path)
{
    struct stat held = {}, named = {};
    return ::fstat(fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The lock on a file at `path`, made empty when missing (no data to write).
Take lockFile(const QString& path, Held& into)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            g_failure = reason(path, errno);
            return Take::Failed;
        }
        const Take t = lockFd(fd, path);
        if (t == Take::Taken && samePlace(fd, path)) {
            into.fd = fd;
            into.removeOnRelease = path;
            return t;
        }
        ::close(fd);
        if (t != Take::Taken)
            return t;
        // The last owner removed the file between our open and our lock.
    }
    g_failure = path + QStringLiteral(": the lock file keeps changing");
    return Take::Failed;
}

// Copies of an earlier make kept their lock in a file inside the folder.
Take earlierCopysLock(const QString& folder)
{
    const QString path = folderLockPath(folder);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Take::Taken;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (!held) {
        // Stale: whatever it left goes.
        ::unlink(name.constData());
        QFile::remove(path + QStringLiteral(".rmlock"));
    }
    ::close(fd);
    return held ? Take::Busy : Take::Taken;
}

bool usableDir(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(dir).isDir();
}

bool accept(Take t)
{
    if (t == Take::Busy)
        g_failure.clear();
    return t == Take::Taken;
}

} // namespace

QString lockPath()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!usableDir(dir))
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (usableDir(dir))
        return dir + QStringLiteral("/razozodi.lock");
    // No runtime folder: a per-user name in the shared temporary folder.
    return QDir::tempPath() + QStringLiteral("/razozodi-%1.lock").arg(uint(getuid()));
}

bool acquire()
{
    if (isHeld())
        return true;
    return accept(lockFile(lockPath(), g_user));
}

QString folderLockPath(const QString& folder)
{
    return folder + QStringLiteral("/razozodi.lock");
}

bool acquireFolder(const QString& folder)
{
    const QString path = QFileInfo(folder).absoluteFilePath();
    if (g_folder.fd >= 0 && g_folderPath == path)
        return true;
    if (!usableDir(folder))
        return true;
    g_folder.release();
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        g_failure = reason(path, errno);
        return false;
    }
    const Take t = lockFd(fd, path);
    const int error = errno;
    if (t != Take::Taken) {
        ::close(fd);
        // A file system that locks only files opened for writing (NFS): a
        // lock file, which needs no more than an empty file.
        if (t == Take::Failed &&
            (error == EBADF || error == ENOLCK || error == EINVAL || error == EOPNOTSUPP) &&
            accept(lockFile(folderLockPath(path), g_folder))) {
            g_folderPath = path;
            return true;
        }
        return accept(t);
    }
    if (earlierCopysLock(path) == Take::Busy) {
        ::close(fd);
        return accept(Take::Busy);
    }
    g_folder.fd = fd;
    g_folderPath = path;
    return true;
}

QString failure()
{
    return g_failure;
}

void release()
{
    g_user.release();
    g_folder.release();
    g_folderPath.clear();
}

bool isHeld()
{
    return g_user.fd >= 0;
}

} // namespace pf::SingleInstance
