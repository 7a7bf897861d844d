#pragma once
// The layout of a data-file image: a header (file length, number of entries),
// a directory of 12-byte entries (number, 1-based record position, record
// length) and the records. Reading and rewriting an image in memory, with no
// file access: the data file's reader and writer, and the copies made of it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <functional>
#include <optional>

namespace modDataImage
{

inline constexpr qint64 kHeader = 8;
inline constexpr qint64 kEntry = 12;

inline qint32 longAt(const QByteArray& data, qint64 offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

inline void setLongAt(QByteArray& data, qint64 offset, qint32 value)
{
    qToLittleEndian<qint32>(value, data.data() + offset);
}

struct Entry {
    qint32 number = 0;
    qint32 position = 0; // 1-based
    qint32 length = 0;
    bool valid = false; // its record can be read without touching another's
};

// The entries whose 12 bytes lie inside the first `length` bytes, in order. A
// record counts as valid when it lies inside the image after its own entry and
// apart from every earlier valid record, so that reading all valid records
// never reads (or copies) more than the image holds. The directory ends where
// the first valid record begins: a count larger than the directory (up to
// 0x7FFFFFFF) must not turn records into entries and hide the notes.
QList<Entry> scanDirectory(const QByteArray& image, qint64 length);

// True when the file's directory names at least one record that can be read.
bool holdsRecords(const QByteArray& file);

// The byte range of the Pwd text (count and characters) of the record at
// `start` (0-based) of `length` bytes, and its text; false when it cannot be read.
bool findPwd(const QByteArray& image, qint64 start, qint64 length, qint32& at, qint32& size,
             QString& pwd);

// True when the record at `start` (0-based) of `length` bytes lies inside the
// image and all of its fields can be read from it.
bool recordReads(const QByteArray& image, qint64 start, qint64 length);

// How many of the file's records can be read.
qint32 readableRecords(const QByteArray& file);

// `file` with the Pwd of each record replaced by what `replace` gives for its
// entry (index, Pwd as stored; no value: left as it is), positions and lengths
// moved to match. A record cut short by the end of the file counts as long as
// its Pwd lies inside it.
QByteArray
replacePasswords(const QByteArray& file,
                 const std::function<std::optional<QString>(qint32, const QString&)>& replace);

// `file` with the characters of a clear password cut off by the end of the
// file set to 0: no Pwd remains that could be replaced by its verifier.
QByteArray withoutCutPasswords(const QByteArray& file);

// The placeholder number under which entry `index` of the file as found
// stands in the image while the store is being loaded.
qint32 placeholder(qint32 index);

// The image of the entries that did not load, each under number 0 (or its
// placeholder), their records back to back in directory order.
QByteArray keptImage(const QByteArray& image, qint32 length, const QList<qint32>& loaded,
                     qint32& count, bool placeholders = false);

} // namespace modDataImage
