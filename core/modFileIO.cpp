#include "core/modFileIO.h"

#include "core/WindowCalls.h"
#include "core/modDataImage.h"
#include "core/modDataStore.h"
#include "core/modFileAccess.h"
#include "core/modGlobals.h"
#include "core/modPassword.h"
#include "core/modStatus.h"
#include "core/modStreams.h"
#include "core/modTimers.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <limits>
#include <optional>
#include <utility>

namespace modFileIO
{

namespace
{

using namespace modDataImage;

int g_busyWaitLimitMs = 5000;
float g_loadPauseSeconds = 0.1f;
QString g_lastDamagedCopy;

// What this start's read found, told to the user once loading ends.
struct Found {
    bool damaged = false;   // not whole
    QString damagedCopy;    // a damaged file's copy as found
    bool moved = false;     // the file itself was moved there
    QString unreadable;     // the system's reason the file could not be read
    qint32 entries = 0;     // directory entries found
    qint32 loaded = 0;      // Jotlings made of them
    qint32 refused = 0;     // refused by the factory at its limit
    qint32 backupNotes = 0; // readable records of a backup left unchanged
    bool backupKept = false;
};
Found g_found;
// Entries of this start's file whose clear password became a verifier: their
// Jotlings are marked changed, so that the file is rewritten with it.
QSet<qint32> g_convertedEntries;
// An unreadable data file is not written over in this run.
QString g_writeBlocked;

// Saves made while a batch is open, or while the store is being loaded, change
// only the image; the file is then replaced once.
int g_batchDepth = 0;
bool g_imageAhead = false; // the image holds changes the file lacks
// Jotlings put into the image since the file was last written: marked changed
// again when the write fails, so the next save-all tries them again.
QList<NotePropsPtr> g_unwritten;
bool g_failureShown = false;
bool g_lastWriteFailed = false;
int g_writes = 0;

// Writes `bytes` as the whole new content of `path`, or leaves the old file.
// Every file the program replaces goes through here.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* why = nullptr)
{
    return modFileAccess::replaceFile(path, bytes, why);
}

// A name `path` + `mark` + the time that no earlier copy has taken.
QString freeName(const QString& path, const QString& mark)
{
    const QString base = path + mark + pf::Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int i = 1; i < 1000; ++i) {
        const QString name = i == 1 ? base : base + QLatin1Char('-') + QString::number(i);
        if (!QFile::exists(name))
            return name;
    }
    return {};
}

QString freeDamagedName(const QString& datPath)
{
    return freeName(datPath, QStringLiteral(".damaged-"));
}

constexpr qint64 kEntriesChunk = 65536;

// A data file as far as its directory reaches: the header, the entries up to
// the last that names a record inside the file, and those records. A huge file
// whose header describes a small store costs that store's size.
modFileAccess::ReadResult readStore(const QString& path, QByteArray& bytes, qint64& fileSize,
                                    QString* why)
{
    bytes.clear();
    fileSize = 0;
    modFileAccess::PartReader file;
    const modFileAccess::ReadResult opened = file.open(path, why);
    if (opened != modFileAccess::ReadResult::Read)
        return opened;
    fileSize = file.size();
    const auto failed = [&] {
        bytes.clear();
        return modFileAccess::ReadResult::Failed;
    };
    QByteArray head;
    if (!file.readAt(0, kHeader, head, why))
        return failed();
    qint64 reach = head.size();
    if (head.size() == kHeader && longAt(head, 4) > 0) {
        const qint64 count = qMin<qint64>(longAt(head, 4), (fileSize - kHeader) / kEntry);
        qint64 firstRecord = fileSize;
        qint64 lastEntryEnd = kHeader;
        qint64 at = kHeader;
        QByteArray chunk;
        qint64 chunkAt = 0;
        for (qint64 i = 0; i < count && at + kEntry <= firstRecord; ++i, at += kEntry) {
            // A directory ends long before this many entries that name nothing.
            if (at - lastEntryEnd >= kEntriesChunk * kEntry)
                break;
            if (at + kEntry > chunkAt + chunk.size()) {
                chunkAt = at;
                const qint64 want = qMin<qint64>(count - i, kEntriesChunk) * kEntry;
                if (!file.readAt(at, want, chunk, why))
                    return failed();
                if (chunk.size() < kEntry)
                    break; // it shrank meanwhile
            }
            const qint64 start = qint64(longAt(chunk, at - chunkAt + 4)) - 1;
            const qint64 length = longAt(chunk, at - chunkAt + 8);
            if (start < at + kEntry || length < 0 || start >= fileSize)
                continue;
            // A record cut off by the end of the file still reaches to it.
            reach = qMax(reach, qMin(start + length, fileSize));
            lastEntryEnd = at + kEntry;
            if (start + length <= fileSize)
                firstRecord = qMin(firstRecord, start);
        }
        // Entries after the last one that names a record name nothing.
        reach = qMax(reach, lastEntryEnd);
    }
    if (!file.readAt(0, reach, bytes, why))
        return failed();
    return modFileAccess::ReadResult::Read;
}

// `bytes` with every clear password the file kept replaced by its verifier.
// `converted` receives the entries whose password was replaced.
QByteArray withoutClearPasswords(const QByteArray& bytes, QSet<qint32>* converted = nullptr)
{
    return replacePasswords(withoutCutPasswords(bytes),
                            [&](qint32 i, const QString& pwd) -> std::optional<QString> {
                                if (!modPassword::IsClearPassword(pwd))
                                    return std::nullopt;
                                if (converted)
                                    converted->insert(i);
                                return modPassword::MakeVerifier(pwd);
                            });
}

// The file with no password at all: a copy whose clear passwords became
// verifiers compares equal to the file it was made from.
QByteArray withoutPasswords(const QByteArray& bytes)
{
    return replacePasswords(
        bytes, [](qint32, const QString&) -> std::optional<QString> { return QString(); });
}

// Beyond the bytes the directory reaches a file holds no note; a copy takes
// them along only when they are few.
constexpr qint64 kTailKept = 1 << 20;

// An earlier damaged copy that holds the same bytes but for its passwords.
QString sameDamagedCopy(const QString& datPath, const QByteArray& copy)
{
    const QFileInfo dat(datPath);
    const QFileInfoList copies = dat.dir().entryInfoList(
        {dat.fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
    const QByteArray blind = withoutPasswords(copy);
    for (const QFileInfo& c : copies) {
        QByteArray bytes;
        if (modFileAccess::readFile(c.filePath(), bytes, 2 * qint64(copy.size()) + kTailKept) ==
                modFileAccess::ReadResult::Read &&
            withoutPasswords(bytes) == blind)
            return c.filePath();
    }
    return {};
}

// Copies a data file that cannot be read whole, before the end-of-start-up
// save can overwrite the only copy of its notes: as found, but with verifiers
// for clear passwords, written through the checked writer. A start that meets
// the same damaged file again names the copy it already made.
void keepDamagedCopy(const QString& datPath, const QByteArray& found, const QByteArray& converted,
                     qint64 fileSize)
{
    QByteArray copy = converted;
    if (fileSize > found.size() && fileSize - found.size() <= kTailKept) {
        QByteArray all;
        if (modFileAccess::readFile(datPath, all, fileSize) == modFileAccess::ReadResult::Read &&
            all.startsWith(found))
            copy += all.mid(found.size());
    }
    if (const QString same = sameDamagedCopy(datPath, copy); !same.isEmpty()) {
        g_lastDamagedCopy = g_found.damagedCopy = same;
        return;
    }
    const QString name = freeDamagedName(datPath);
    if (!name.isEmpty() && replaceFile(name, copy))
        g_lastDamagedCopy = g_found.damagedCopy = name;
}

// Moves a pipe, folder or device in the data file's place out of the way.
void moveDamagedFile(const QString& datPath)
{
    const QString name = freeDamagedName(datPath);
    if (!name.isEmpty() && QFile::rename(datPath, name)) {
        g_lastDamagedCopy = g_found.damagedCopy = name;
        g_found.moved = g_found.damaged = true;
    }
}

// The backup is the other copy of the notes: it gives way only to a whole
// file with at least as many readable records.
void updateBackup(const QString& bakPath, const QByteArray& file, bool whole)
{
    QByteArray old;
    qint64 oldSize = 0;
    const modFileAccess::ReadResult read = readStore(bakPath, old, oldSize, nullptr);
    // What cannot be read may hold every note.
    if (read != modFileAccess::ReadResult::Read && read != modFileAccess::ReadResult::Missing)
        return;
    const qint32 oldNotes = readableRecords(old);
    if (whole && readableRecords(file) >= oldNotes) {
        replaceFile(bakPath, file);
        return;
    }
    g_found.backupKept = oldNotes > 0;
    g_found.backupNotes = oldNotes;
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

bool deferred()
{
    return g_batchDepth > 0 || gReadingData != vbFalse;
}

void showFailure(const QString& why)
{
    pf::MsgBox::show(QStringLiteral("The Razozodi could not be saved to ") + gDatPath +
                         QStringLiteral(":\n") + why +
                         QStringLiteral("\n\nThey are still in memory; the next save tries "
                                        "again."),
                     pf::MsgBox::Exclamation, QStringLiteral("Razozodi Not Saved"));
}

// Replaces the data file with the image. A failure is told once, and again
// only after a write has succeeded in between.
bool writeImage()
{
    waitWhileBusy();
    QString why;
    bool ok = false;
    {
        BusyGuard busy;
        modDataStore::layOut();
        QByteArray content;
        if (gDataNoteCount > 0)
            content = gDataImage.left(gDataLength);
        if (!g_writeBlocked.isEmpty())
            why = g_writeBlocked;
        else
            ok = replaceFile(gDatPath, content, &why);
        ++g_writes;
    }
    if (ok) {
        g_imageAhead = false;
        g_unwritten.clear();
        g_failureShown = false;
        g_lastWriteFailed = false;
        return true;
    }
    for (const NotePropsPtr& p : std::exchange(g_unwritten, {}))
        p->SaveTag = 1;
    g_lastWriteFailed = true;
    if (!g_failureShown) {
        g_failureShown = true;
        showFailure(why);
    }
    return false;
}

// Puts the Jotling's record in the image in place of its old one (keep), or
// takes the old one out. False when the record cannot be stored at all.
bool putInImage(const clsNoteProps& props, bool keep)
{
    QByteArray record;
    qint32 length = 0;
    try {
        modStreams::WriteNoteRecord(props, record, length);
    } catch (const std::exception&) {
        return false; // a record past 2 GB: the file keeps its old one
    }
    record.truncate(length);
    if (keep &&
        modDataStore::length() + kEntry + record.size() > std::numeric_limits<qint32>::max())
        return false;
    modDataStore::remove(props.Tag);
    if (keep)
        modDataStore::add(props.Tag, record);
    g_imageAhead = true;
    if (!deferred())
        modDataStore::layOut();
    return true;
}

bool saveRecord(const clsNoteProps& props, bool keep, const NotePropsPtr& holder)
{
    if (props.Tag < 1)
        return false;
    if (!deferred())
        waitWhileBusy();
    if (!putInImage(props, keep))
        return false;
    if (keep && holder)
        g_unwritten.append(holder);
    // The batch, or the end-of-start-up save, writes the file.
    if (deferred())
        return true;
    return writeImage();
}

QString jotlings(qint32 n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" Jotling") : QStringLiteral(" Razozodi"));
}

void tellDamaged()
{
    const Found& f = g_found;
    QString text = QStringLiteral("The data file ") + gDatPath + QStringLiteral(" is damaged.\n");
    if (f.moved) {
        text += QStringLiteral("It could not be read and was moved to ") + f.damagedCopy +
                QStringLiteral(" with every Razozodi it holds.");
    } else {
        text += QString::number(f.loaded) + QStringLiteral(" of the ") + jotlings(f.entries) +
                QStringLiteral(" listed in it could be read and have been loaded.");
        const qint32 kept = gDataNoteCount;
        if (kept > 0)
            text += QLatin1Char(' ') + jotlings(kept) +
                    QStringLiteral(" not loaded stay in it and are tried again at the next start.");
        if (!f.damagedCopy.isEmpty())
            text += QStringLiteral("\nA copy of it as found is kept as ") + f.damagedCopy +
                    QLatin1Char('.');
    }
    if (f.backupKept)
        text += QStringLiteral("\nThe backup ") + gBakPath +
                QStringLiteral(" was left as it was; it holds ") + jotlings(f.backupNotes) +
                QLatin1Char('.');
    pf::MsgBox::show(text, pf::MsgBox::Exclamation, QStringLiteral("Data File Damaged"));
}

void tellUnreadable()
{
    pf::MsgBox::show(QStringLiteral("The data file ") + gDatPath +
                         QStringLiteral(" cannot be read:\n") + g_found.unreadable +
                         QStringLiteral("\n\nIt is left as it is and is not written over while "
                                        "Razozodi runs. Once it can be read, start Razozodi "
                                        "again."),
                     pf::MsgBox::Exclamation, QStringLiteral("Data File Not Read"));
}

void tellRefused()
{
    pf::MsgBox::show(QStringLiteral("You cannot have more than 100 Razozodi.\n") +
                         jotlings(g_found.refused) +
                         QStringLiteral(" of the data file were not loaded; they are kept in it."),
                     pf::MsgBox::OKOnly | pf::MsgBox::Critical, QStringLiteral("error"));
}

} // namespace

SaveBatch::SaveBatch()
{
    ++g_batchDepth;
}

SaveBatch::~SaveBatch()
{
    finish();
}

bool SaveBatch::finish()
{
    if (!m_open)
        return m_written;
    m_open = false;
    --g_batchDepth;
    m_written = true;
    if (!deferred()) {
        if (g_imageAhead)
            m_written = writeImage();
        else
            modDataStore::layOut();
    }
    return m_written;
}

bool SaveNoteRecord(const clsNoteProps& props, bool keep)
{
    return saveRecord(props, keep, nullptr);
}

bool SaveNoteRecord(const NotePropsPtr& props, bool keep)
{
    return props && saveRecord(*props, keep, props);
}

bool WriteImageNow()
{
    if (gReadingData != vbFalse || !g_imageAhead)
        return true;
    return writeImage();
}

bool LastSaveFailed()
{
    return g_lastWriteFailed;
}

int WriteCount()
{
    return g_writes;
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
    const QList<Entry> entries = scanDirectory(file, total);
    if (entries.size() != count)
        return false;
    for (const Entry& e : entries) {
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

    QByteArray found;
    qint64 fileSize = 0;
    QString why;
    const modFileAccess::ReadResult read = readStore(datPath, found, fileSize, &why);
    if (read == modFileAccess::ReadResult::Missing) {
        QFile file(datPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.close();
    } else if (read == modFileAccess::ReadResult::Failed) {
        // Not damaged: it may hold every note and be readable tomorrow.
        g_found.unreadable = why;
        g_writeBlocked = QStringLiteral("It could not be read when Razozodi started:\n") + why;
        return true;
    } else if (read != modFileAccess::ReadResult::Read) {
        // A pipe or device in its place is no store: keep it out of the way of
        // the next save.
        moveDamagedFile(datPath);
        return true;
    }

    // No file the program writes keeps a password in clear.
    const QByteArray converted = withoutClearPasswords(found, &g_convertedEntries);
    const bool whole = found.size() == fileSize && IsWholeImage(found);
    g_found.damaged = !whole;
    if (!whole)
        keepDamagedCopy(datPath, found, converted, fileSize);
    updateBackup(bakPath, converted, whole);

    if (converted.size() < kHeader || longAt(converted, 4) < 1)
        return true;
    image = converted;
    length = qint32(image.size());
    return true;
}

bool LoadAllNotes(const QByteArray& image, qint32 length, QList<qint32>* loaded,
                  QMap<qint32, QString>* verifiers)
{
    const qint64 size = qMin<qint64>(length, image.size());
    if (size < kHeader)
        return false;
    const QList<Entry> entries = scanDirectory(image, size);
    const qint32 count = qint32(entries.size());
    bool allRead = longAt(image, 4) == count;
    for (qint32 i = 0; i < count; ++i) {
        // The program is ending: the records not reached stay in the image.
        if (pf::Program::stopping())
            return false;
        modStatus::SetStatus(QStringLiteral("Loading previously saved data ... (") +
                             QString::number(i + 1) + QStringLiteral(" of ") +
                             QString::number(count) + QStringLiteral(")"));
        // A record cut off or pointing elsewhere is skipped: the ones after it
        // may lie whole.
        if (!entries[i].valid) {
            allRead = false;
            continue;
        }
        NotePropsPtr props;
        QString stored;
        if (verifiers) {
            qint32 at = 0, pwdSize = 0;
            findPwd(image, entries[i].position - 1, entries[i].length, at, pwdSize, stored);
        }
        try {
            props = modStreams::ReadNoteRecord(image, entries[i].position, entries[i].length);
        } catch (const std::exception&) {
            return false;
        }
        if (verifiers && modPassword::IsClearPassword(stored))
            verifiers->insert(i, props->Pwd);
        if (g_convertedEntries.contains(i))
            props->SaveTag = 1;
        bool made = false;
        try {
            made = windowCalls::createNote(props, props->NoteStackOn, windowCalls::LoadedNote);
        } catch (...) {
            return false;
        }
        if (!made) {
            ++g_found.refused;
            continue;
        }
        ++g_found.loaded;
        if (loaded)
            loaded->append(i);
        // The image holds every Jotling that exists, under its new number, in
        // place of the record it came from; the file is left as found.
        if (props->Tag >= 1)
            putInImage(*props, true);
        modDataStore::remove(placeholder(i));
    }
    return allRead;
}

void ReadDataFile()
{
    {
        ReadingGuard reading;
        gDataLength = 0;
        gDataNoteCount = 0;
        gDataImage.clear();
        modDataStore::reset();
        g_imageAhead = false;
        g_unwritten.clear();
        g_found = {};
        g_convertedEntries.clear();
        g_writeBlocked.clear();
        try {
            QByteArray image;
            qint32 length = 0;
            ReadDataFileImage(gDatPath, gBakPath, image, length);
            if (length > 0) {
                modTimers::Pause(g_loadPauseSeconds);
                // Every readable record stands in the image under a placeholder
                // until its Jotling takes its place; the rest are kept.
                qint32 count = 0;
                gDataImage = keptImage(image, length, {}, count, true);
                gDataLength = qint32(gDataImage.size());
                gDataNoteCount = count;
                g_found.entries = qint32(scanDirectory(image, length).size());
                g_found.loaded = g_found.refused = 0;
                LoadAllNotes(image, length);
                // The file still holds the clear passwords the image no longer does.
                if (!g_convertedEntries.isEmpty())
                    g_imageAhead = true;
            }
        } catch (...) {
            // Start-up goes on with whatever was loaded; the flag is cleared below.
        }
        // The kept records answer to no number from now on.
        modDataStore::numberPlaceholdersZero();
        g_convertedEntries.clear();
    }
    if (!g_found.unreadable.isEmpty())
        tellUnreadable();
    else if (g_found.damaged)
        tellDamaged();
    if (g_found.refused > 0)
        tellRefused();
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
