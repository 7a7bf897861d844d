#include "core/modFileIO.h"

#include "core/modFileAccess.h"
#include "core/modGlobals.h"
#include "core/modStatus.h"
#include "core/modStreams.h"
#include "core/modTimers.h"
#include "notewindow/modCreateNote.h"
#include "platform/Clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QtEndian>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>

namespace modFileIO
{

namespace
{

constexpr qint64 kHeader = 8;
constexpr qint64 kEntry = 12;

int g_busyWaitLimitMs = 5000;
float g_loadPauseSeconds = 0.1f;
QString g_lastDamagedCopy;

qint32 longAt(const QByteArray& data, qint64 offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

void setLongAt(QByteArray& data, qint64 offset, qint32 value)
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
// record counts as valid when it lies inside the image after the directory and
// apart from every earlier valid record, so that reading all valid records
// never reads (or copies) more than the image holds.
QList<Entry> scanDirectory(const QByteArray& image, qint64 length)
{
    QList<Entry> entries;
    length = qMin<qint64>(length, image.size());
    if (length < kHeader)
        return entries;
    const qint64 count = longAt(image, 4);
    const qint64 fit = (length - kHeader) / kEntry;
    const qint64 n = qBound<qint64>(0, count, fit);
    const qint64 directoryEnd = kHeader + kEntry * n;
    entries.reserve(qsizetype(n));
    std::map<qint64, qint64> taken; // start -> end of the valid records so far
    for (qint64 i = 0; i < n; ++i) {
        const qint64 at = kHeader + kEntry * i;
        Entry e;
        e.number = longAt(image, at);
        e.position = longAt(image, at + 4);
        e.length = longAt(image, at + 8);
        const qint64 start = qint64(e.position) - 1;
        const qint64 end = start + e.length;
        e.valid = start >= directoryEnd && e.length >= 0 && end <= length;
        if (e.valid && end > start) {
            auto next = taken.lower_bound(start);
            if (next != taken.end() && next->first < end)
                e.valid = false;
            if (e.valid && next != taken.begin() && std::prev(next)->second > start)
                e.valid = false;
            if (e.valid)
                taken.emplace(start, end);
        }
        entries.append(e);
    }
    return entries;
}

// Writes `bytes` as the whole new content of `path`, or leaves the old file.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    return modFileAccess::replaceFile(path, bytes);
}

// A name beside the data file that no earlier damaged copy has taken.
QString freeDamagedName(const QString& datPath)
{
    const QString base = datPath + QStringLiteral(".damaged-") +
                         pf::Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int i = 1; i < 1000; ++i) {
        const QString name = i == 1 ? base : base + QLatin1Char('-') + QString::number(i);
        if (!QFile::exists(name))
            return name;
    }
    return {};
}

// Copies a data file that cannot be read whole, before the end-of-start-up
// save can overwrite the only copy of its notes.
void keepDamagedCopy(const QString& datPath, const QByteArray& bytes)
{
    QFile file(freeDamagedName(datPath));
    if (file.fileName().isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (ok)
        g_lastDamagedCopy = file.fileName();
    else
        file.remove();
}

// Moves an unreadable data file out of the way under a name of its own.
void moveDamagedFile(const QString& datPath)
{
    const QString name = freeDamagedName(datPath);
    if (!name.isEmpty() && QFile::rename(datPath, name))
        g_lastDamagedCopy = name;
}

// The image of the entries that did not load, each under number 0, their
// records back to back in directory order.
QByteArray keptImage(const QByteArray& image, qint32 length, const QList<qint32>& loaded,
                     qint32& count)
{
    const QList<Entry> entries = scanDirectory(image, length);
    const QSet<qint32> done(loaded.begin(), loaded.end());
    QList<qint32> kept;
    qint64 records = 0;
    for (qint32 i = 0; i < entries.size(); ++i) {
        if (entries[i].valid && !done.contains(i)) {
            kept.append(i);
            records += entries[i].length;
        }
    }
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
        setLongAt(out, kHeader + kEntry * k, 0);
        setLongAt(out, kHeader + kEntry * k + 4, qint32(at + 1));
        setLongAt(out, kHeader + kEntry * k + 8, e.length);
        std::memcpy(out.data() + at, image.constData() + e.position - 1, size_t(e.length));
        at += e.length;
    }
    return out;
}

void waitWhileBusy()
{
    QElapsedTimer waited;
    waited.start();
    // Only a writer that died without clearing the flag could hold it this
    // long: nothing inside a save pumps messages.
    while (gDataFileBusy != vbFalse && waited.elapsed() < g_busyWaitLimitMs)
        pf::Clock::DoEvents();
}

struct BusyGuard {
    BusyGuard() { gDataFileBusy = vbTrue; }
    ~BusyGuard() { gDataFileBusy = vbFalse; }
};

struct ReadingGuard {
    ReadingGuard() { gReadingData = vbTrue; }
    ~ReadingGuard() { gReadingData = vbFalse; }
};

// Removes the entry listed last under `tag`, and its record.
void removeRecord(qint32 tag)
{
    const QList<Entry> entries = scanDirectory(gDataImage, gDataLength);
    qint32 found = -1;
    for (qint32 i = 0; i < entries.size() && i < gDataNoteCount; ++i) {
        if (entries[i].number == tag)
            found = i;
    }
    if (found < 0)
        return;
    const Entry e = entries[found];
    gDataImage.remove(qsizetype(kHeader + kEntry * found), qsizetype(kEntry));
    gDataLength -= qint32(kEntry);
    --gDataNoteCount;
    const qint32 remaining = qint32(qMin<qint64>(gDataNoteCount, entries.size() - 1));
    for (qint32 k = 0; k < remaining; ++k) {
        const qint64 at = kHeader + kEntry * k + 4;
        setLongAt(gDataImage, at, longAt(gDataImage, at) - qint32(kEntry));
    }
    const qint64 moved = qint64(e.position) - kEntry; // the record's position now
    if (!e.valid || moved - 1 < kHeader || moved - 1 + e.length > gDataLength)
        return;
    gDataImage.remove(qsizetype(moved - 1), qsizetype(e.length));
    gDataLength -= e.length;
    for (qint32 k = 0; k < remaining; ++k) {
        const qint64 at = kHeader + kEntry * k + 4;
        const qint32 p = longAt(gDataImage, at);
        if (p > moved)
            setLongAt(gDataImage, at, p - e.length);
    }
}

// Adds the record as the first entry, the record itself at the end.
bool addRecord(qint32 tag, const QByteArray& record)
{
    const qint64 oldLength = gDataLength;
    const qint64 length = record.size();
    if (oldLength + kEntry + length > std::numeric_limits<qint32>::max())
        return false;
    const qint32 others = qint32(qMin<qint64>(gDataNoteCount, (oldLength - kHeader) / kEntry));
    for (qint32 k = 0; k < others; ++k) {
        const qint64 at = kHeader + kEntry * k + 4;
        setLongAt(gDataImage, at, longAt(gDataImage, at) + qint32(kEntry));
    }
    QByteArray entry(qsizetype(kEntry), '\0');
    setLongAt(entry, 0, tag);
    setLongAt(entry, 4, qint32(oldLength + kEntry + 1));
    setLongAt(entry, 8, qint32(length));
    gDataImage.insert(qsizetype(kHeader), entry);
    gDataImage.append(record);
    ++gDataNoteCount;
    gDataLength = qint32(oldLength + kEntry + length);
    return true;
}

} // namespace

bool SaveNoteRecord(const clsNoteProps& props, bool keep)
{
    if (props.Tag < 1)
        return false;
    // The stored records are still being turned into Jotlings: writing now
    // would replace the file before they are in the image. The end-of-start-up
    // save writes every Jotling still marked changed.
    if (gReadingData != vbFalse)
        return !keep;

    waitWhileBusy();
    BusyGuard busy;

    QByteArray record;
    qint32 length = 0;
    try {
        modStreams::WriteNoteRecord(props, record, length);
    } catch (const std::exception&) {
        return false; // a record past 2 GB: the file keeps its old one
    }
    record.truncate(length);

    if (gDataLength < kHeader || gDataImage.size() < gDataLength) {
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
    }
    bool changed = true;
    if (gDataLength > 0) {
        removeRecord(props.Tag);
        gDataImage.truncate(gDataLength);
        if (keep)
            changed = addRecord(props.Tag, record);
    } else if (keep) {
        gDataImage = QByteArray(qsizetype(kHeader), '\0');
        gDataLength = qint32(kHeader);
        gDataNoteCount = 0;
        changed = addRecord(props.Tag, record);
    }

    QByteArray content;
    if (gDataNoteCount > 0) {
        setLongAt(gDataImage, 0, gDataLength);
        setLongAt(gDataImage, 4, gDataNoteCount);
        content = gDataImage.left(gDataLength);
    }
    const bool written = replaceFile(gDatPath, content);
    return written && changed;
}

bool SaveNoteRecord(const NotePropsPtr& props, bool keep)
{
    return props && SaveNoteRecord(*props, keep);
}

bool IsWholeImage(const QByteArray& file)
{
    if (file.isEmpty())
        return true;
    if (file.size() < kHeader)
        return false;
    const qint64 total = longAt(file, 0);
    const qint64 count = longAt(file, 4);
    if (total != file.size() || count < 1 || kHeader + kEntry * count > total)
        return false;
    const qint64 directoryEnd = kHeader + kEntry * count;
    qint64 records = 0;
    for (const Entry& e : scanDirectory(file, total)) {
        if (!e.valid || e.position - 1 < directoryEnd)
            return false;
        records += e.length;
    }
    return records == total - directoryEnd;
}

bool ReadDataFileImage(const QString& datPath, const QString& bakPath, QByteArray& image,
                       qint32& length)
{
    image.clear();
    length = 0;

    QByteArray bytes;
    const modFileAccess::ReadResult read = modFileAccess::readFile(datPath, bytes);
    if (read == modFileAccess::ReadResult::Missing) {
        QFile file(datPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.close();
    } else if (read != modFileAccess::ReadResult::Read) {
        // Unreadable now is not lost, and a pipe or device in its place is no
        // store: keep it out of the way of the next save.
        moveDamagedFile(datPath);
        return true;
    }

    if (!IsWholeImage(bytes))
        keepDamagedCopy(datPath, bytes);
    replaceFile(bakPath, bytes);

    QByteArray header = bytes.left(qsizetype(kHeader));
    header.resize(qsizetype(kHeader), '\0');
    const qint32 total = longAt(header, 0);
    const qint32 count = longAt(header, 4);
    if (count < 1)
        return true;
    // Never more than the file holds, whatever its header says.
    image = bytes.left(qsizetype(qBound<qint64>(0, qint64(total), qint64(bytes.size()))));
    if (image.size() < kHeader)
        image.clear();
    length = qint32(image.size());
    return true;
}

bool LoadAllNotes(const QByteArray& image, qint32 length, QList<qint32>* loaded)
{
    const qint64 size = qMin<qint64>(length, image.size());
    if (size < kHeader)
        return false;
    const qint32 count = longAt(image, 4);
    const QList<Entry> entries = scanDirectory(image, size);
    for (qint32 i = 0; i < count; ++i) {
        modStatus::SetStatus(QStringLiteral("Loading previously saved data ... (") +
                             QString::number(i + 1) + QStringLiteral(" of ") +
                             QString::number(count) + QStringLiteral(")"));
        if (i >= entries.size() || !entries[i].valid)
            return false;
        NotePropsPtr props;
        try {
            props = modStreams::ReadNoteRecord(image, entries[i].position, entries[i].length);
        } catch (const std::exception&) {
            return false;
        }
        bool made = false;
        try {
            made = modCreateNote::CreateNote(props, props->NoteStackOn, modCreateNote::LoadedNote);
        } catch (...) {
            return false;
        }
        if (made && loaded)
            loaded->append(i);
    }
    return true;
}

void ReadDataFile()
{
    ReadingGuard reading;
    gDataLength = 0;
    gDataNoteCount = 0;
    gDataImage.clear();
    try {
        QByteArray image;
        qint32 length = 0;
        ReadDataFileImage(gDatPath, gBakPath, image, length);
        if (length == 0)
            return;
        modTimers::Pause(g_loadPauseSeconds);
        QList<qint32> loaded;
        LoadAllNotes(QByteArray(image), length, &loaded);
        qint32 count = 0;
        gDataImage = keptImage(image, length, loaded, count);
        gDataLength = qint32(gDataImage.size());
        gDataNoteCount = count;
    } catch (...) {
        // Start-up goes on with whatever was loaded; the flag is cleared below.
    }
}

QString LastDamagedCopy()
{
    return g_lastDamagedCopy;
}

void setBusyWaitLimitMs(int ms)
{
    g_busyWaitLimitMs = ms;
}

void setLoadPause(float seconds)
{
    g_loadPauseSeconds = seconds;
}

} // namespace modFileIO
