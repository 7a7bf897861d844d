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

std::unique_ptr<QLockFile>& folderLock()
{
    static std::unique_ptr<QLockFile> l;
    return l;
}

bool usableDir(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(dir).isDir();
}

// Takes the lock at `path` into `held`. False only when another running copy
// holds it: anything else (an unwritable folder, say) must not keep the
// program from starting.
bool take(std::unique_ptr<QLockFile>& held, const QString& path)
{
    auto l = std::make_unique<QLockFile>(path);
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
        held = std::move(l);
        return true;
    }
    return l->error() != QLockFile::LockFailedError;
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
    return isHeld() || take(lock(), lockPath());
}

QString folderLockPath(const QString& folder)
{
    return folder + QStringLiteral("/razozodi.lock");
}

bool acquireFolder(const QString& folder)
{
    const QString path = folderLockPath(QFileInfo(folder).absoluteFilePath());
    if (folderLock() && folderLock()->isLocked() && folderLock()->fileName() == path)
        return true;
    if (!usableDir(folder))
        return true;
    if (folderLock())
        folderLock()->unlock();
    folderLock().reset();
    return take(folderLock(), path);
}

void release()
{
    for (auto* held : {&lock(), &folderLock()}) {
        if (*held)
            (*held)->unlock();
        held->reset();
    }
}

bool isHeld()
{
    return lock() && lock()->isLocked();
}

} // namespace pf::SingleInstance
