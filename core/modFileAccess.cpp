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

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

ReadResult readFile(const QString& path, QByteArray& bytes, qint64 limit, QString* reason)
{
    bytes.clear();
    const QByteArray name = QFile::encodeName(path);
    Fd f;
    // Without O_NONBLOCK opening a pipe waits for a writer.
    do
        f.fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (f.fd < 0 && errno == EINTR);
    if (f.fd < 0) {
        const int err = errno;
        setReason(reason, systemReason(err));
        return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st {
    };
    if (::fstat(f.fd, &st) != 0) {
        setReason(reason, systemReason(errno));
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        setReason(reason, QStringLiteral("Not a regular file"));
        return ReadResult::NotRegular;
    }
    if (st.st_size > limit) {
        setReason(reason, QStringLiteral("File too large"));
        return ReadResult::TooLarge;
    }
    QByteArray data(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 got = 0;
    while (got < st.st_size) {
        const ssize_t n = ::read(f.fd, data.data() + got, size_t(st.st_size - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setReason(reason, systemReason(errno));
            return ReadResult::Failed;
        }
        if (n == 0)
            break; // it shrank meanwhile: what is there is the file
        got += n;
    }
    data.truncate(qsizetype(got));
    bytes = std::move(data);
    return ReadResult::Read;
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

} // namespace modFileAccess
