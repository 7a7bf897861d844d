#pragma once
// How every file of the program is read and replaced. A reader takes only a
// regular file (a pipe or a device in its place must not block or flood it)
// and only the bytes it held when opened. A writer replaces the file as a
// whole, or leaves the old one when any part of the write fails.
#include <QByteArray>
#include <QString>

namespace modFileAccess
{

// No file of the program may be larger: the data file's positions are 32-bit.
inline constexpr qint64 kMaxFileBytes = 0x7FFFFFFF;

enum class ReadResult {
    Read,       // `bytes` holds the file
    Missing,    // no such file
    NotRegular, // a folder, pipe, device or socket: left alone, not read
    TooLarge,   // larger than the limit: not read
    Failed,     // could not be opened or read
};

// Reads the regular file at `path` (links followed), at most the size it had
// when opened. `bytes` is empty unless the result is Read; `reason` (when
// given) says why a read did not happen.
ReadResult readFile(const QString& path, QByteArray& bytes, qint64 limit = kMaxFileBytes,
                    QString* reason = nullptr);

// Writes `bytes` as the whole new content of `path` (of the file a link names):
// a new file beside it, written, synced once and closed, renamed over the old
// one only when every step succeeded; it keeps the old file's permissions. False (the old file
// untouched) otherwise, with the system's reason ("No space left on device") in `reason` when
// given.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// A regular file opened for reading in parts, so that a reader can take only
// what the file's own header reaches. open() refuses what readFile refuses.
class PartReader
{
public:
    PartReader() = default;
    ~PartReader();
    PartReader(const PartReader&) = delete;
    PartReader& operator=(const PartReader&) = delete;

    ReadResult open(const QString& path, QString* reason = nullptr);
    // The size the file had when opened.
    qint64 size() const { return m_size; }
    // `count` bytes from `offset` on, fewer only at the end of the file.
    bool readAt(qint64 offset, qint64 count, QByteArray& bytes, QString* reason = nullptr);

private:
    int m_fd = -1;
    qint64 m_size = 0;
};

} // namespace modFileAccess
