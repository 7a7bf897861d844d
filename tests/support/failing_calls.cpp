#include "support/failing_calls.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{

using failingcalls::Call;

std::atomic<bool> g_armed{false};
Call g_call = Call::Write;
int g_err = 0;
int g_calls = 0;
// The folder as named and with its links resolved, as /proc names open files.
char g_folder[PATH_MAX] = {};
char g_realFolder[PATH_MAX] = {};

bool startsWithFolder(const char* path, const char* folder)
{
    const size_t n = std::strlen(folder);
    return n > 0 && std::strncmp(path, folder, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

bool underFolder(const char* path)
{
    return path && (startsWithFolder(path, g_folder) || startsWithFolder(path, g_realFolder));
}

bool fdUnderFolder(int fd)
{
    char link[64];
    char path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = '\0';
    return underFolder(path);
}

// True when this call is to fail; errno is then set.
template <typename Under> bool fails(Call call, Under under)
{
    if (!g_armed.load(std::memory_order_acquire) || g_call != call || !under())
        return false;
    ++g_calls;
    if (g_err == 0)
        return false;
    errno = g_err;
    return true;
}

std::atomic<void (*)(int)> g_syncWatcher{nullptr};

void watchSync(int fd)
{
    if (auto* watch = g_syncWatcher.load(std::memory_order_acquire))
        watch(fd);
}

template <typename F> F real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count)
{
    static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    if (fails(Call::Write, [fd] { return fdUnderFolder(fd); }))
        return -1;
    return next(fd, buf, count);
}

int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    watchSync(fd);
    if (fails(Call::Sync, [fd] { return fdUnderFolder(fd); }))
        return -1;
    return next(fd);
}

int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    watchSync(fd);
    if (fails(Call::Sync, [fd] { return fdUnderFolder(fd); }))
        return -1;
    return next(fd);
}

int close(int fd)
{
    static const auto next = real<int (*)(int)>("close");
    if (fails(Call::Close, [fd] { return fdUnderFolder(fd); })) {
        // As on a network file system: the descriptor is gone all the same.
        const int err = errno;
        next(fd);
        errno = err;
        return -1;
    }
    return next(fd);
}

int rename(const char* from, const char* to)
{
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    if (fails(Call::Rename, [to] { return underFolder(to); }))
        return -1;
    return next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    if (fails(Call::Rename, [to] { return underFolder(to); }))
        return -1;
    return next(fromDir, from, toDir, to);
}

} // extern "C"

namespace failingcalls
{

FailingCall::FailingCall(Call call, int err, const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    std::snprintf(g_folder, sizeof g_folder, "%s", name.constData());
    if (!::realpath(name.constData(), g_realFolder))
        g_realFolder[0] = '\0';
    g_call = call;
    g_err = err;
    g_calls = 0;
    g_armed.store(true, std::memory_order_release);
}

FailingCall::~FailingCall()
{
    g_armed.store(false, std::memory_order_release);
}

int FailingCall::calls() const
{
    return g_calls;
}

} // namespace failingcalls

void failingcalls::setSyncWatcher(void (*watch)(int fd))
{
    g_syncWatcher.store(watch, std::memory_order_release);
}
