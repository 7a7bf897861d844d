#pragma once
// The data file: a header (file length, number of entries), a directory of
// 12-byte entries (number, 1-based record position, record length; the most
// recently saved first) and the records back to back. An empty store is a
// file of 0 bytes. The program keeps an image of it in gDataImage (held from
// index 0: gDataImage[0] is the file's first byte) and rewrites the whole file
// from the image at every save. Every file is replaced atomically, so a failed
// or interrupted write leaves the previous one whole. While a batch is open or
// the store is being loaded, gDataNoteCount and gDataLength follow every save
// at once and gDataImage's bytes when the batch ends.
#include "core/clsNoteProps.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace modFileIO
{

// With keep, stores the Jotling's record in place of its old one (as the first
// entry); without, removes it. Returns true once the data file holds the new
// image, or once the image does while a SaveBatch is open or the store is
// being loaded (the file is written later, in one go); false when nothing was
// stored (a Tag below 1) or the write failed, so the caller can leave the
// Jotling marked changed. The image is changed even when the write fails, and
// every Jotling handed in as a NotePropsPtr since the last good write is then
// marked changed again. A failed write is told to the user once, and again
// only after a write has succeeded in between.
bool SaveNoteRecord(const clsNoteProps& props, bool keep);
bool SaveNoteRecord(const NotePropsPtr& props, bool keep);

// While one lives, saves and removals change only the image; when the
// outermost one finishes, the data file is replaced once (atomically, with
// one sync) if anything changed. The bytes are those the same saves made one
// by one would leave. Batches nest; an inner one writes nothing.
class SaveBatch
{
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
    // Ends the batch now; false when its write failed.
    bool finish();

private:
    bool m_open = true;
    bool m_written = true;
};

// Writes the image now when it holds changes the file lacks, whatever batch is
// open: the program ends without returning to the batch. Nothing while the
// store is being loaded (the file is still as found). False when it failed.
bool WriteImageNow();

// True when the last write of the data file failed.
bool LastSaveFailed();
// How many times the data file has been replaced in this run (benchmarks and tests).
int WriteCount();

// The start-up read: backs the file up, re-creates every stored Jotling through
// the note factory, and leaves in the image the records that did not load
// (number 0) and those of the Jotlings made, under their new numbers. The file
// stays as found until the next write. Tells the user of a damaged file (how
// many notes were loaded, where its copy and the backup are), of a file that
// cannot be read (which is then not written over in this run), and in one box
// of the records refused at the factory's limit. Clears gReadingData on every
// path.
void ReadDataFile();

// Reads the data file, as far as its header and directory reach, into `image`
// (its length in `length`; 0 for an empty store); clear passwords are replaced
// by verifiers first. A missing file is created empty. A file that is not
// whole is copied to a file of its own beside it (see LastDamagedCopy), unless
// an earlier copy holds the same bytes but for its passwords. The backup gives
// way only to a whole file with at least as many readable records. A file
// that cannot be opened is left where it is. Returns true.
bool ReadDataFileImage(const QString& datPath, const QString& bakPath, QByteArray& image,
                       qint32& length);

// Hands the Jotling of every entry to the note factory, in directory order.
// An entry whose record does not lie inside the image is skipped; a record
// that cannot be read ends loading. Returns true when every entry loaded or
// was refused. `loaded` receives the indexes of the entries the factory made
// a Jotling of, `verifiers` the verifier that replaced a clear password of an
// entry. Each Jotling made is put into the image under its number (the file
// is not written).
bool LoadAllNotes(const QByteArray& image, qint32 length, QList<qint32>* loaded = nullptr,
                  QMap<qint32, QString>* verifiers = nullptr);

// True for an empty file, or one whose header, directory and records agree:
// the length is the file's, at least one entry, every record inside the file,
// after the directory, apart from the others, together filling the file.
bool IsWholeImage(const QByteArray& file);

// The name under which a damaged data file was last set aside (empty if none).
QString LastDamagedCopy();

// Tests: how long a save waits for another one to finish before it goes on.
void setBusyWaitLimitMs(int ms);
// Tests: the pause before the stored Jotlings are loaded (0.1 s).
void setLoadPause(float seconds);

} // namespace modFileIO
