#include "core/modFileAccess.h"

#include <QFile>
#include <QSaveFile>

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
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the file system now: a buffered
    // small write fails only at commit(), and Qt 6.4's commit() then still
    // renames the empty new file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setReason(reason, file.errorString());
        return false;
    }
    const auto fail = [&](const QString& why) {
        setReason(reason, why);
        file.cancelWriting();
        return false;
    };
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // A file system that allocates late reports a full disk only here.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(systemReason(errno));
    if (!file.commit()) {
        setReason(reason, file.errorString());
        return false;
    }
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
