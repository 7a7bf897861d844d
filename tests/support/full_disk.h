#pragma once
// A real full file system for the tests of failed writes. tests/full_disk.sh
// mounts a small tmpfs and names it in RZ_FULL_DISK_DIR; without it the
// full-disk cases skip (the wrapper runs them, and fails in CI when it cannot).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace fulldisk
{

// The mounted folder, emptied; empty when the wrapper did not run the test.
inline QString folder()
{
    const QString dir = qEnvironmentVariable("RZ_FULL_DISK_DIR");
    if (dir.isEmpty())
        return {};
    // Empties it; the mount point itself cannot go.
    QDir(dir).removeRecursively();
    return dir;
}

// Writes a filler file until the file system takes no further byte.
inline void fill(const QString& dir)
{
    const QByteArray name = QFile::encodeName(dir + QStringLiteral("/filler"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    static const char block[4096] = {};
    for (size_t chunk : {sizeof block, size_t(1)}) {
        for (;;) {
            const ssize_t n = ::write(fd, block, chunk);
            if (n <= 0) {
                ASSERT_EQ(errno, ENOSPC);
                break;
            }
        }
    }
    ::close(fd);
}

} // namespace fulldisk

// Skips the current test unless the wrapper gave it a full-disk folder.
#define RZ_FULL_DISK_FOLDER(var)                                                                   \
    const QString var = fulldisk::folder();                                                        \
    if (var.isEmpty())                                                                             \
        GTEST_SKIP() << "runs through tests/full_disk.sh";
