#pragma once
// What the data file's own files share (saving, reading, and the backup and
// damaged copies); nothing outside them includes this.
#include "core/clsNoteProps.h"
#include "core/modFileAccess.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

namespace modFileIO::detail
{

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
extern Found g_found;
// Entries of this start's file whose clear password became a verifier: their
// Jotlings are marked changed, so that the file is rewritten with it.
extern QSet<qint32> g_convertedEntries;
// An unreadable data file is not written over in this run.
extern QString g_writeBlocked;

// The image holds changes the file lacks.
extern bool g_imageAhead;
// Jotlings put into the image since the file was last written: marked changed
// again when the write fails, so the next save-all tries them again.
extern QList<NotePropsPtr> g_unwritten;
// The last copy made of (or name given to) a damaged data file.
extern QString g_lastDamagedCopy;

// Writes `bytes` as the whole new content of `path`, or leaves the old file.
// Every file the program replaces goes through here.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);
// Puts the Jotling's record in the image in place of its old one (keep), or
// takes the old one out. False when the record cannot be stored at all.
bool putInImage(const clsNoteProps& props, bool keep);

// A data file as far as its directory reaches: the header, the entries up to
// the last that names a record inside the file, and those records. A huge file
// whose header describes a small store costs that store's size.
modFileAccess::ReadResult readStore(const QString& path, QByteArray& bytes, qint64& fileSize,
                                    QString* why);

// `bytes` with every clear password the file kept replaced by its verifier.
// `converted` receives the entries whose password was replaced.
QByteArray withoutClearPasswords(const QByteArray& bytes, QSet<qint32>* converted = nullptr);
// Copies a data file that cannot be read whole, before the end-of-start-up
// save can overwrite the only copy of its notes: as found, but with verifiers
// for clear passwords, written through the checked writer. A start that meets
// the same damaged file again names the copy it already made.
void keepDamagedCopy(const QString& datPath, const QByteArray& found, const QByteArray& converted,
                     qint64 fileSize);
// Moves a pipe, folder or device in the data file's place out of the way.
void moveDamagedFile(const QString& datPath);
// The backup is the other copy of the notes: it gives way only to a whole
// file with at least as many readable records.
void updateBackup(const QString& bakPath, const QByteArray& file, bool whole);

} // namespace modFileIO::detail
