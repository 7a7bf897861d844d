/*
 * Reads and rewrites the data file as one byte image: a header with the total size at 0 and the
 * entry count at 4, a directory of number, 1-based position and length, then the records.
 * scanDirectory is the base of the rest and keeps unusable entries in its list, marked invalid, so
 * an index in the list is the entry's index in the directory. The functions that change anything
 * work on a copy and return it, and must keep directory, lengths and total size in step with the
 * bytes.
 */
#include "core/modDataImage.h"

#include "core/modPassword.h"
#include "core/modStreams.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>

namespace modDataImage
{

QList<Entry> scanDirectory(const QByteArray& image, qint64 length)
{
    QList<Entry> entries;
    length = qMin<qint64>(length, image.size());
    if (length < kHeader)
        return entries;
    const qint64 count = longAt(image, 4);
    const qint64 fit = (length - kHeader) / kEntry;
    // The stored count may be damaged, so it is held between zero and the entries that fit into
    // the image.
    const qint64 n = qBound<qint64>(0, count, fit);
    // Caps the memory asked for up front; the list still grows past 4096 if needed.
    entries.reserve(qsizetype(qMin<qint64>(n, 4096)));
    std::map<qint64, qint64> taken; // start -> end of the valid records so far
    qint64 firstRecord = length;
    for (qint64 i = 0; i < n; ++i) {
        const qint64 at = kHeader + kEntry * i;
        // The directory must end before the first valid record found so far; reading on would take
        // record bytes for entries.
        if (at + kEntry > firstRecord)
            break;
        Entry e;
        e.number = longAt(image, at);
        e.position = longAt(image, at + 4);
        e.length = longAt(image, at + 8);
        const qint64 start = qint64(e.position) - 1;
        const qint64 end = start + e.length;
        // A record must start behind its own entry and end within the image; an empty one is
        // allowed.
        e.valid = start >= at + kEntry && e.length >= 0 && end <= length;
        if (e.valid && end > start) {
            // Ranges in `taken` do not overlap, so checking the two neighbours is enough. With 100
            // to 150 taken, 140 to 160 is refused and 150 to 160 passes; of two entries that
            // clash, the earlier one wins.
            auto next = taken.lower_bound(start);
            if (next != taken.end() && next->first < end)
                e.valid = false;
            if (e.valid && next != taken.begin() && std::prev(next)->second > start)
                e.valid = false;
            if (e.valid)
                taken.emplace(start, end);
        }
        if (e.valid)
            firstRecord = qMin(firstRecord, start);
        entries.append(e);
    }
    return entries;
}

bool holdsRecords(const QByteArray& file)
{
    for (const Entry& e : scanDirectory(file, file.size()))
        if (e.valid)
            return true;
    return false;
}

// The byte range of the Pwd text (count and characters) of the record at
// `start` (0-based) of `length` bytes, and its text; false when it cannot be read.
bool findPwd(const QByteArray& image, qint64 start, qint64 length, qint32& at, qint32& size,
             QString& pwd)
{
    constexpr qint32 kTexts = 70; // the fixed fields before the first text
    if (start < 0 || length < kTexts || start + length > image.size())
        return false;
    const qint32 end = qint32(start + length);
    qint32 pos = qint32(start) + kTexts;
    try {
        QString skipped;
        for (int i = 0; i < 3; ++i) // title, creation date, picture file
            modStreams::GetString(skipped, pos, image, end);
        at = pos;
        modStreams::GetString(pwd, pos, image, end);
        size = pos - at;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Follows the counts of the eight texts without decoding them. Bytes left over after the eighth
// are accepted.
bool recordReads(const QByteArray& image, qint64 start, qint64 length)
{
    constexpr qint32 kTexts = 70; // the fixed fields before the first text
    if (start < 0 || length < kTexts || start + length > image.size())
        return false;
    qint64 pos = start + kTexts;
    const qint64 end = start + length;
    for (int i = 0; i < 8; ++i) {
        if (pos + 4 > end)
            return false;
        const qint64 n = longAt(image, pos);
        // The count itself takes 4 bytes: with 10 left, a text of 6 fits and one of 7 does not.
        if (n < 0 || n > end - pos - 4)
            return false;
        pos += 4 + n;
    }
    return true;
}

qint32 readableRecords(const QByteArray& file)
{
    qint32 n = 0;
    for (const Entry& e : scanDirectory(file, file.size()))
        if (e.valid && recordReads(file, e.position - 1, e.length))
            ++n;
    return n;
}

// Asks `replace` about each password it can read, by directory index; an empty answer keeps the
// old one. All places are found in the unchanged file first and the new fields put in afterwards.
QByteArray
replacePasswords(const QByteArray& file,
                 const std::function<std::optional<QString>(qint32, const QString&)>& replace)
{
    struct Cut {
        qint64 at;
        qint64 size;
        QByteArray field;
    };
    const QList<Entry> entries = scanDirectory(file, file.size());
    std::map<qint64, Cut> cuts; // by place: two entries may name one record
    for (qint32 i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const qint64 start = qint64(e.position) - 1;
        const qint64 dirEnd = kHeader + kEntry * (i + 1);
        // Tests the entry itself instead of using `valid`, so records that overlap or run past the
        // end of the file are handled too, as far as their password can be read.
        if (e.length < 0 || start < dirEnd || start >= file.size())
            continue;
        qint32 at = 0, size = 0;
        QString pwd;
        if (!findPwd(file, start, qMin<qint64>(e.length, file.size() - start), at, size, pwd))
            continue;
        const std::optional<QString> with = replace(i, pwd);
        // When two entries lead to the same password, the first answer counts; putting in both
        // would replace the field twice.
        if (!with || cuts.count(at))
            continue;
        QByteArray field;
        qint32 p = 0;
        modStreams::PutString(*with, p, field);
        field.truncate(p);
        cuts.emplace(at, Cut{at, size, field});
    }
    if (cuts.empty())
        return file;
    QByteArray out = file;
    // Works from the back, so the places of the cuts still to come do not move.
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        const Cut& c = it->second;
        const qint32 delta = qint32(c.field.size() - c.size);
        out.replace(qsizetype(c.at), qsizetype(c.size), c.field);
        // Reads the directory from `out`, as earlier rounds may have changed it. For a cut at 300
        // that grows by 8 bytes, a record at position 401 moves to 409, and one starting at offset
        // 200 with length 150 gets length 158.
        for (qint32 k = 0; k < entries.size(); ++k) {
            const qint64 entry = kHeader + kEntry * k;
            const qint64 start = qint64(longAt(out, entry + 4)) - 1;
            const qint64 length = longAt(out, entry + 8);
            if (start > c.at)
                setLongAt(out, entry + 4, qint32(start + 1 + delta));
            else if (start >= 0 && c.at < start + length)
                setLongAt(out, entry + 8, qint32(length + delta));
        }
        if (longAt(out, 0) > c.at)
            setLongAt(out, 0, longAt(out, 0) + delta);
    }
    return out;
}

// Zeroes what is left of a short password text that the end of the file cuts through. The size
// stays the same, so no position changes.
QByteArray withoutCutPasswords(const QByteArray& file)
{
    constexpr qint32 kTexts = 70;
    constexpr qint64 kClearBytes = 32; // 16 characters
    QByteArray out = file;
    const QList<Entry> entries = scanDirectory(file, file.size());
    for (const Entry& e : entries) {
        const qint64 start = qint64(e.position) - 1;
        // Only records that run past the end of the file are wanted here; scanDirectory marks
        // these invalid, so `valid` is no help.
        if (e.length < 0 || start < kHeader || start + e.length <= file.size())
            continue;
        qint64 pos = start + kTexts;
        for (int i = 0; i < 3 && pos + 4 <= file.size(); ++i) {
            const qint64 n = longAt(file, pos);
            // A negative count moves to the end of the file, which stops the walk and skips the
            // record below.
            pos = n < 0 ? file.size() : pos + 4 + n;
        }
        if (pos + 4 > file.size())
            continue;
        const qint64 n = longAt(file, pos);
        // In a file of 1000 bytes with the count 32 at 980, the text would end at 1016, so the 16
        // bytes from 984 on are cleared. Longer texts are left as they are.
        if (n > 0 && n <= kClearBytes && pos + 4 + n > file.size())
            std::memset(out.data() + pos + 4, 0, size_t(file.size() - pos - 4));
    }
    return out;
}

// Index 0 gives -1 and index 3 gives -4, so a placeholder differs from 0 and from that of every
// other entry.
qint32 placeholder(qint32 index)
{
    return -(index + 1);
}

// The image of the entries that did not load, each under number 0 (or its
// placeholder), their records back to back in directory order.
QByteArray keptImage(const QByteArray& image, qint32 length, const QList<qint32>& loaded,
                     qint32& count, bool placeholders)
{
    const QList<Entry> entries = scanDirectory(image, length);
    // `loaded` holds directory indexes, not note numbers. With four valid entries and 0 and 2
    // loaded, 1 and 3 are kept, under the placeholders -2 and -4 if asked for.
    const QSet<qint32> done(loaded.begin(), loaded.end());
    QList<qint32> kept;
    qint64 records = 0;
    for (qint32 i = 0; i < entries.size(); ++i) {
        if (entries[i].valid && !done.contains(i)) {
            kept.append(i);
            records += entries[i].length;
        }
    }
    // Set before the early return, so the caller gets a count of 0 with the empty image.
    count = qint32(kept.size());
    if (kept.isEmpty())
        return {};
    const qint64 total = kHeader + kEntry * kept.size() + records;
    QByteArray out(qsizetype(total), '\0');
    setLongAt(out, 0, qint32(total));
    setLongAt(out, 4, count);
    qint64 at = kHeader + kEntry * kept.size();
    for (qint32 k = 0; k < kept.size(); ++k) {
        const Entry& e = entries[kept[k]];
        setLongAt(out, kHeader + kEntry * k, placeholders ? placeholder(kept[k]) : 0);
        // Positions are stored 1-based, while `at` counts from 0.
        setLongAt(out, kHeader + kEntry * k + 4, qint32(at + 1));
        setLongAt(out, kHeader + kEntry * k + 8, e.length);
        // Only valid entries were kept, so the source range lies within the image.
        std::memcpy(out.data() + at, image.constData() + e.position - 1, size_t(e.length));
        at += e.length;
    }
    return out;
}

} // namespace modDataImage
