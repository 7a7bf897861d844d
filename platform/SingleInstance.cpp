#include "platform/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <memory>
#include <unistd.h>

namespace pf::SingleInstance
{

namespace
{
std::unique_ptr<QLockFile>& lock()
{
    static std::unique_ptr<QLockFile> l;
    return l;
}

bool usableDir(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(dir).isDir();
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
    auto l = std::make_unique<QLockFile>(lockPath());
    // Only a lock whose owner no longer runs is stale, however old it is.
    l->setStaleLockTime(0);
    bool locked = l->tryLock(0);
    qint64 pid = 0;
    QString host, app;
    // A lock left by an earlier run whose number this run now has (a restarted
    // container) names a "running" owner: it can only be stale.
    if (!locked && l->error() == QLockFile::LockFailedError && l->getLockInfo(&pid, &host, &app) &&
        pid == qint64(getpid()) && host == QSysInfo::machineHostName()) {
        l->removeStaleLockFile();
        locked = l->tryLock(0);
    }
    if (locked) {
        lock() = std::move(l);
        return true;
    }
    // Anything but "another copy holds it" (an unwritable folder, say) must
    // not keep the program from starting.
    return l->error() != QLockFile::LockFailedError;
}

void release()
{
    if (lock())
        lock()->unlock();
    lock().reset();
}

bool isHeld()
{
    return lock() && lock()->isLocked();
}

} // namespace pf::SingleInstance
