#include "core/modFileIO.h"

#include "core/modDataImage.h"
#include "core/modDataStore.h"
#include "core/modFileIOPrivate.h"
#include "core/modGlobals.h"
#include "core/modStreams.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"

#include <QElapsedTimer>
#include <limits>
#include <utility>

namespace modFileIO
{

using namespace detail;
using namespace modDataImage;

namespace detail
{

Found g_found;
QSet<qint32> g_convertedEntries;
QString g_writeBlocked;
bool g_imageAhead = false;
QList<NotePropsPtr> g_unwritten;
QString g_lastDamagedCopy;

bool replaceFile(const QString& path, const QByteArray& bytes, QString* why)
{
    return modFileAccess::replaceFile(path, bytes, why);
}

} // namespace detail

namespace
{

int g_busyWaitLimitMs = 5000;

// Saves made while a batch is open, or while the store is being loaded, change
// only the image; the file is then replaced once.
int g_batchDepth = 0;
bool g_failureShown = false;
bool g_lastWriteFailed = false;
int g_writes = 0;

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

bool deferred()
{
    return g_batchDepth > 0 || gReadingData != vbFalse;
}

void showFailure(const QString& why)
{
    // A file that could not be read at start is not written over later either.
    const QString after = g_writeBlocked.isEmpty()
                              ? QStringLiteral("They are still in memory; the next save tries "
                                               "again.")
                              : QStringLiteral("They are still in memory, but the data file is "
                                               "not written over while Razozodi runs.");
    pf::MsgBox::show(QStringLiteral("The Razozodi could not be saved to ") + gDatPath +
                         QStringLiteral(":\n") + why + QStringLiteral("\n\n") + after,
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

} // namespace

namespace detail
{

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

} // namespace detail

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

void setBusyWaitLimitMs(int ms)
{
    g_busyWaitLimitMs = ms;
}

} // namespace modFileIO
