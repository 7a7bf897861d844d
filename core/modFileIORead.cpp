/*
 * Reads the data file at start-up and makes Jotlings of its records. Control runs from
 * ReadDataFile through ReadDataFileImage, which fetches the bytes with readStore and sees to the
 * damaged copy and the backup, to LoadAllNotes, which walks the directory. The image has to be
 * filled before that walk, because a Jotling made there takes the place of its placeholder. What
 * goes wrong is gathered in g_found and told after loading.
 */
#include "core/WindowCalls.h"
#include "core/modDataImage.h"
#include "core/modDataStore.h"
#include "core/modFileIO.h"
#include "core/modFileIOPrivate.h"
#include "core/modGlobals.h"
#include "core/modPassword.h"
#include "core/modStatus.h"
#include "core/modStreams.h"
#include "core/modTimers.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"

#include <QFile>

namespace modFileIO
{

using namespace detail;
using namespace modDataImage;

namespace
{

float g_loadPauseSeconds = 0.1f;

// Serves twice in readStore: the most directory entries fetched by one read, and the length of a
// run of entries naming nothing after which the walk gives up.
constexpr qint64 kEntriesChunk = 65536;

// A scope object rather than two assignments, so gReadingData is cleared on an exception as well.
struct ReadingGuard {
    ReadingGuard() { gReadingData = vbTrue; }
    ~ReadingGuard() { gReadingData = vbFalse; }
};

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

namespace detail
{

// Walks the directory first to find how far the store reaches, then reads everything from offset 0
// to there in one piece. On any result but Read, bytes is empty; fileSize is the size of the whole
// file even when bytes is shorter.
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
    // A file shorter than the header, or with a count of 0 or less, yields just these bytes.
    qint64 reach = head.size();
    if (head.size() == kHeader && longAt(head, 4) > 0) {
        // The stored count is capped at the entries that fit behind the header, so a wrong count
        // cannot send the walk past the end of the file.
        const qint64 count = qMin<qint64>(longAt(head, 4), (fileSize - kHeader) / kEntry);
        // The lowest offset at which a whole record starts. Bytes from there on belong to records,
        // so the walk stops there even when the count promises more entries.
        qint64 firstRecord = fileSize;
        qint64 lastEntryEnd = kHeader;
        qint64 at = kHeader;
        QByteArray chunk;
        qint64 chunkAt = 0;
        for (qint64 i = 0; i < count && at + kEntry <= firstRecord; ++i, at += kEntry) {
            // A directory ends long before this many entries that name nothing.
            if (at - lastEntryEnd >= kEntriesChunk * kEntry)
                break;
            // A new chunk begins exactly at the entry wanted, so no entry is ever split between
            // two chunks.
            if (at + kEntry > chunkAt + chunk.size()) {
                chunkAt = at;
                const qint64 want = qMin<qint64>(count - i, kEntriesChunk) * kEntry;
                if (!file.readAt(at, want, chunk, why))
                    return failed();
                if (chunk.size() < kEntry)
                    break; // it shrank meanwhile
            }
            // Stored positions count from 1. The value is widened before the subtraction, so the
            // lowest 32-bit number cannot overflow.
            const qint64 start = qint64(longAt(chunk, at - chunkAt + 4)) - 1;
            const qint64 length = longAt(chunk, at - chunkAt + 8);
            if (start < at + kEntry || length < 0 || start >= fileSize)
                continue;
            // A record cut off by the end of the file still reaches to it.
            reach = qMax(reach, qMin(start + length, fileSize));
            lastEntryEnd = at + kEntry;
            // Just a record lying whole in the file may shorten the walk. In a file of 1000 bytes,
            // one at offset 900 with length 200 raises reach to 1000 but leaves firstRecord alone.
            if (start + length <= fileSize)
                firstRecord = qMin(firstRecord, start);
        }
        // Entries after the last one that names a record name nothing.
        reach = qMax(reach, lastEntryEnd);
    }
    // The header and directory are read again with the records, so that offsets in bytes equal
    // offsets in the file.
    if (!file.readAt(0, reach, bytes, why))
        return failed();
    return modFileAccess::ReadResult::Read;
}

} // namespace detail

// Whole means nothing missing and nothing left over. An empty file passes, as a store without
// notes; a header that lists no entries does not.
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
    // With a total of 500 bytes and a directory ending at 100, the record lengths have to add up
    // to exactly 400.
    return records == total - directoryEnd;
}

// Each path returns true, so the caller goes by length: it stays 0 when the file is unreadable, is
// no ordinary file or lists no entries. Problems are left in g_found and g_writeBlocked.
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
        // NewOnly makes the open fail if a file has appeared since the read, so its content is not
        // cut to nothing. A missing file then goes on below as an empty one, which counts as
        // whole.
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
    // Judged on the bytes as found, since replacing passwords can change record lengths. A size
    // below fileSize means that bytes lie beyond the last record, which also counts as damage.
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

// Makes Jotlings in directory order. The result is true only when the header's count matches the
// entries listed and all of them are valid; a Jotling refused at the limit does not make it false.
// The optional outputs are keyed by entry index: loaded lists the entries made into Jotlings,
// verifiers the new verifier of each clear password met.
bool LoadAllNotes(const QByteArray& image, qint32 length, QList<qint32>* loaded,
                  QMap<qint32, QString>* verifiers)
{
    // A length larger than the image is cut to the bytes really there.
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
        // The stored password has to be fetched here, because ReadNoteRecord hands back only the
        // verifier.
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
        // In these entries the password was replaced before the walk, so ReadNoteRecord meets no
        // clear one and cannot mark the Jotling itself.
        if (g_convertedEntries.contains(i))
            props->SaveTag = 1;
        bool made = false;
        try {
            made = windowCalls::createNote(props, props->NoteStackOn, windowCalls::LoadedNote);
        } catch (...) {
            return false;
        }
        // A refused record keeps its placeholder and so stays in the image.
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
        // Covers resetting and loading but not the messages, so gReadingData is off again by the
        // time a message box waits for the user.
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
                // Counted in the bytes as read, so entries that name no readable record are
                // included in the number the user is told.
                g_found.entries = qint32(scanDirectory(image, length).size());
                g_found.loaded = g_found.refused = 0;
                // The walk reads the local image while putInImage works on the program's own, so
                // replacing records does not shift the offsets being walked.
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
    // An unreadable file was never judged whole or damaged, so one message rules out the other.
    // Refusals are told separately, as a damaged file can also exceed the limit.
    if (!g_found.unreadable.isEmpty())
        tellUnreadable();
    else if (g_found.damaged)
        tellDamaged();
    if (g_found.refused > 0)
        tellRefused();
}

void setLoadPause(float seconds)
{
    g_loadPauseSeconds = seconds;
}

} // namespace modFileIO
