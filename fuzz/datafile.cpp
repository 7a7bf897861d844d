// The data file reader: the start-up read of a data file holding the input
// (backup, damaged copy, every Jotling through the note factory, the records
// kept aside), then a save and a removal over what was kept.
#include "fuzz/fuzz_support.h"

#include "core/modFileIO.h"
#include "core/modGlobals.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    static const bool quick = [] {
        modFileIO::setLoadPause(0);
        return true;
    }();
    (void)quick;
    const QByteArray file = fuzz::bytes(data, size);
    modFileIO::IsWholeImage(file);

    fuzz::writeFile(gDatPath, file);
    modFileIO::ReadDataFile();

    clsNoteProps note;
    note.Tag = 1;
    note.Data = QStringLiteral("fuzz");
    modFileIO::SaveNoteRecord(note, true);
    modFileIO::SaveNoteRecord(note, false);

    // Every input starts from an empty folder: no backup, damaged or kept-aside
    // copy of the inputs before.
    QDir dir(fuzz::folder());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
    fuzz::forgetNotes();
    return 0;
}
