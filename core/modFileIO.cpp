#include "core/modFileIO.h"

#include "core/WindowCalls.h"
#include "core/modDataImage.h"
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
#include <limits>
#include <utility>

namespace modFileIO
{

namespace
{

using namespace modDataImage;

int g_busyWaitLimitMs = 5000;
float g_loadPauseSeconds = 0.1f;
QString g_lastDamagedCopy;
// Set aside by this start's read, to be named to the user once loading ends.
QString g_damagedThisStart;
bool g_damagedMoved = false;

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

// After a start that replaced an older file's clear passwords: the file as
// found, the verifiers by directory entry, and where its copies went. Once the
// converted data file is written, the copies get the verifiers too.
struct Conversion {
    QByteArray found;
    qint64 scanned = 0;
    QMap<qint32, QString> verifiers;
    QString damagedCopy;
};
Conversion g_conversion;
QByteArray g_foundBytes;

// Writes `bytes` as the whole new content of `path`, or leaves the old file.
// Every file the program replaces goes through here.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* why = nullptr)
{
    return modFileAccess::replaceFile(path, bytes, why);
}

// The file's bytes as they are now; empty when it is missing or no plain file.
QByteArray readPlainFile(const QString& path)
{
    QByteArray bytes;
    modFileAccess::readFile(path, bytes);
    return bytes;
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

// An earlier damaged copy that holds exactly these bytes, if any.
QString sameDamagedCopy(const QString& datPath, const QByteArray& bytes)
{
    const QFileInfo dat(datPath);
    const QFileInfoList copies = dat.dir().entryInfoList(
        {dat.fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
    for (const QFileInfo& c : copies) {
        if (c.size() == bytes.size() && readPlainFile(c.filePath()) == bytes)
            return c.filePath();
    }
    return {};
}

// Copies a data file that cannot be read whole, before the end-of-start-up
// save can overwrite the only copy of its notes. A start that meets the same
// damaged file again names the copy it already made.
void keepDamagedCopy(const QString& datPath, const QByteArray& bytes)
{
    if (const QString same = sameDamagedCopy(datPath, bytes); !same.isEmpty()) {
        g_lastDamagedCopy = g_damagedThisStart = same;
        return;
    }
    QFile file(freeDamagedName(datPath));
    if (file.fileName().isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (ok)
        g_lastDamagedCopy = g_damagedThisStart = file.fileName();
    else
        file.remove();
}

// Moves an unreadable data file out of the way under a name of its own.
void moveDamagedFile(const QString& datPath)
{
    const QString name = freeDamagedName(datPath);
    if (!name.isEmpty() && QFile::rename(datPath, name)) {
        g_lastDamagedCopy = g_damagedThisStart = name;
        g_damagedMoved = true;
    }
}

// The backup is the only other copy of the notes: one start that found no
// record must not leave the user without both.
void keepBackupWithRecords(const QString& bakPath, const QByteArray& replacement)
{
    if (holdsRecords(replacement) || !holdsRecords(readPlainFile(bakPath)))
        return;
    const QString name = freeName(bakPath, QStringLiteral(".kept-"));
    if (!name.isEmpty())
        QFile::rename(bakPath, name);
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

// The header describes the image after every change, so that the directory
// can be read back between writes.
void syncHeader()
{
    if (gDataImage.size() >= kHeader && gDataLength >= kHeader) {
        setLongAt(gDataImage, 0, gDataLength);
        setLongAt(gDataImage, 4, gDataNoteCount);
    }
}

// Removes the entry listed last under `tag`, and its record.
void removeRecord(qint32 tag)
{
    syncHeader();
    struct Sync {
        ~Sync() { syncHeader(); }
    } sync;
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
    syncHeader();
    return true;
}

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

// After the first write that holds the verifiers made at start-up, the copies
// of the file as found lose its clear passwords too.
void convertCopies()
{
    if (g_conversion.verifiers.isEmpty())
        return;
    const Conversion c = std::exchange(g_conversion, Conversion{});
    const QByteArray converted =
        withVerifiers(c.found, c.scanned, [&](qint32 i, qint32) { return c.verifiers.value(i); });
    replaceFile(gBakPath, converted);
    if (!c.damagedCopy.isEmpty() && QFileInfo(c.damagedCopy).isFile())
        replaceFile(c.damagedCopy, converted);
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
        QByteArray content;
        if (gDataNoteCount > 0) {
            setLongAt(gDataImage, 0, gDataLength);
            setLongAt(gDataImage, 4, gDataNoteCount);
            content = gDataImage.left(gDataLength);
        }
        ok = replaceFile(gDatPath, content, &why);
        ++g_writes;
    }
    if (ok) {
        g_imageAhead = false;
        g_unwritten.clear();
        g_failureShown = false;
        g_lastWriteFailed = false;
        convertCopies();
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
    if (keep && qint64(gDataLength) + kEntry + record.size() > std::numeric_limits<qint32>::max())
        return false;

    if (gDataLength < kHeader || gDataImage.size() < gDataLength) {
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
    }
    if (gDataLength > 0) {
        removeRecord(props.Tag);
        gDataImage.truncate(gDataLength);
    } else if (keep) {
        gDataImage = QByteArray(qsizetype(kHeader), '\0');
        gDataLength = qint32(kHeader);
        gDataNoteCount = 0;
    }
    g_imageAhead = true;
    return !keep || addRecord(props.Tag, record);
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

// Records that stay in the file (refused at the limit, or past the one where
// loading stopped) keep a verifier in place of an older file's clear
// password, made once here rather than at every start.
void keepVerifiers(QMap<qint32, QString>& verifiers)
{
    for (const Entry& e : scanDirectory(gDataImage, gDataLength)) {
        if (!e.valid || e.number >= 0 || verifiers.contains(-e.number - 1))
            continue;
        qint32 at = 0, size = 0;
        QString pwd;
        if (findPwd(gDataImage, e.position - 1, e.length, at, size, pwd) &&
            modPassword::IsClearPassword(pwd))
            verifiers.insert(-e.number - 1, modPassword::MakeVerifier(pwd));
    }
    const QByteArray image = gDataImage.left(gDataLength);
    const QByteArray converted = withVerifiers(image, gDataLength, [&](qint32, qint32 number) {
        return number < 0 ? verifiers.value(-number - 1) : QString();
    });
    if (converted != image) {
        gDataImage = converted;
        gDataLength = qint32(converted.size());
        g_imageAhead = true;
    }
}

// The kept records answer to no number from now on; the image's header
// describes it, and an image without entries is empty.
void settlePlaceholders()
{
    if (gDataNoteCount <= 0 || gDataLength < kHeader || gDataImage.size() < gDataLength) {
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        return;
    }
    gDataImage.truncate(gDataLength);
    const QList<Entry> entries = scanDirectory(gDataImage, gDataLength);
    for (qint32 k = 0; k < entries.size() && k < gDataNoteCount; ++k)
        if (entries[k].number < 0)
            setLongAt(gDataImage, kHeader + kEntry * k, 0);
    setLongAt(gDataImage, 0, gDataLength);
    setLongAt(gDataImage, 4, gDataNoteCount);
}

void tellDamaged()
{
    const QString name = g_damagedThisStart;
    QString text = QStringLiteral("The data file ") + gDatPath + QStringLiteral(" is damaged.\n");
    if (g_damagedMoved)
        text += QStringLiteral("It could not be read and was moved to ") + name +
                QStringLiteral(" with every Razozodi it holds.");
    else
        text += QStringLiteral("A copy of it as found is kept as ") + name +
                QStringLiteral(";\nthe Razozodi that could be read have been loaded.");
    pf::MsgBox::show(text, pf::MsgBox::Exclamation, QStringLiteral("Data File Damaged"));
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
    if (!deferred() && g_imageAhead)
        m_written = writeImage();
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
    g_foundBytes.clear();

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
    keepBackupWithRecords(bakPath, bytes);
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
    g_foundBytes = bytes;
    return true;
}

bool LoadAllNotes(const QByteArray& image, qint32 length, QList<qint32>* loaded,
                  QMap<qint32, QString>* verifiers)
{
    const qint64 size = qMin<qint64>(length, image.size());
    if (size < kHeader)
        return false;
    const qint32 count = longAt(image, 4);
    const QList<Entry> entries = scanDirectory(image, size);
    for (qint32 i = 0; i < count; ++i) {
        // The program is ending: the records not reached stay in the image.
        if (pf::Program::stopping())
            return false;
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
        if (verifiers) {
            qint32 at = 0, pwdSize = 0;
            QString stored;
            if (findPwd(image, entries[i].position - 1, entries[i].length, at, pwdSize, stored) &&
                modPassword::IsClearPassword(stored))
                verifiers->insert(i, props->Pwd);
        }
        bool made = false;
        try {
            made = windowCalls::createNote(props, props->NoteStackOn, windowCalls::LoadedNote);
        } catch (...) {
            return false;
        }
        if (!made)
            continue;
        if (loaded)
            loaded->append(i);
        // The image holds every Jotling that exists, under its new number, in
        // place of the record it came from; the file is left as found.
        if (props->Tag >= 1)
            putInImage(*props, true);
        removeRecord(placeholder(i));
    }
    return true;
}

void ReadDataFile()
{
    ReadingGuard reading;
    gDataLength = 0;
    gDataNoteCount = 0;
    gDataImage.clear();
    g_imageAhead = false;
    g_unwritten.clear();
    g_conversion = {};
    g_damagedThisStart.clear();
    g_damagedMoved = false;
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
            QList<qint32> loaded;
            QMap<qint32, QString> verifiers;
            LoadAllNotes(QByteArray(image), length, &loaded, &verifiers);
            keepVerifiers(verifiers);
            if (!verifiers.isEmpty())
                g_conversion = {g_foundBytes, length, verifiers, g_damagedThisStart};
        }
    } catch (...) {
        // Start-up goes on with whatever was loaded; the flag is cleared below.
    }
    settlePlaceholders();
    g_foundBytes.clear();
    if (!g_damagedThisStart.isEmpty())
        tellDamaged();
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
