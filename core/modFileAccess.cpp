#include "core/modFileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modFileAccess
{

namespace
{

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

struct Fd {
    int fd = -1;
    // Closes the file now; the result of close().
    int release()
    {
        const int r = fd >= 0 ? ::close(fd) : 0;
        fd = -1;
        return r;
    }
    ~Fd() { release(); }
};

// The file a write through `path` replaces: a link is followed to the file it
// names, so that the link stays a link.
QString replacedPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

} // namespace

ReadResult readFile(const QString& path, QByteArray& bytes, qint64 limit, QString* reason)
{
    bytes.clear();
    PartReader file;
    const ReadResult opened = file.open(path, reason);
    if (opened != ReadResult::Read)
        return opened;
    if (file.size() > limit) {
        setReason(reason, QStringLiteral("File too large"));
        return ReadResult::TooLarge;
    }
    // What shrank meanwhile reads as what is there.
    return file.readAt(0, file.size(), bytes, reason) ? ReadResult::Read : ReadResult::Failed;
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    // The new content goes into a file of its own beside the old one, synced
    // once, and takes the old one's name only when every step succeeded: the
    // name always holds a whole file, the old one or the new one.
    const QByteArray target = QFile::encodeName(replacedPath(path));
    struct stat old {
    };
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        setReason(reason, systemReason(EISDIR));
        return false;
    }
    if (exists && ::access(target.constData(), W_OK) != 0) {
        setReason(reason, systemReason(errno));
        return false;
    }

    QByteArray temp;
    Fd f;
    // Until it has the old file's permissions, no one else may read it.
    const mode_t createMode = exists ? 0600 : 0666;
    for (int attempt = 0; attempt < 100 && f.fd < 0; ++attempt) {
        temp = target + ".new-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        f.fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                      createMode);
        if (f.fd < 0 && errno != EEXIST && errno != EINTR)
            break;
    }
    if (f.fd < 0) {
        setReason(reason, systemReason(errno));
        return false;
    }
    const auto fail = [&](int err) {
        f.release();
        ::unlink(temp.constData());
        setReason(reason, systemReason(err));
        return false;
    };
    if (exists)
        ::fchmod(f.fd, old.st_mode & 07777);

    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(f.fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    // The one sync: a file system that allocates late reports a full disk only
    // here, and the rename below must not name a file whose bytes may be lost.
    // A file system that cannot sync at all (EINVAL) still gets the file.
    if (::fdatasync(f.fd) != 0 && errno != EINVAL)
        return fail(errno);
    // Network file systems report a failed write as late as this.
    if (f.release() != 0 && errno != EINTR)
        return fail(errno);
    if (::rename(temp.constData(), target.constData()) != 0)
        return fail(errno);
    return true;
}

PartReader::~PartReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ReadResult PartReader::open(const QString& path, QString* reason)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK opening a pipe waits for a writer.
    do
        m_fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        const int err = errno;
        setReason(reason, systemReason(err));
        return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st {
    };
    if (::fstat(m_fd, &st) != 0) {
        setReason(reason, systemReason(errno));
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        setReason(reason, QStringLiteral("Not a regular file"));
        return ReadResult::NotRegular;
    }
    if (st.st_size > kMaxFileBytes) {
        setReason(reason, QStringLiteral("File too large"));
        return ReadResult::TooLarge;
    }
    m_size = st.st_size;
    return ReadResult::Read;
}

bool PartReader::readAt(qint64 offset, qint64 count, QByteArray& bytes, QString* reason)
{
    bytes.clear();
    count = qBound<qint64>(0, count, m_size - offset);
    QByteArray data(qsizetype(count), Qt::Uninitialized);
    qint64 got = 0;
    while (got < count) {
        const ssize_t n = ::pread(m_fd, data.data() + got, size_t(count - got), offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setReason(reason, systemReason(errno));
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(qsizetype(got));
    bytes = std::move(data);
    return true;
}

} // namespace modFileAccess
