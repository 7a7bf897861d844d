#pragma once
// The data-file image (gDataImage, gDataLength, gDataNoteCount) as a list of
// entries in directory order. A save takes one entry out and puts one in
// front without moving the image's bytes; layOut() writes the bytes once, when
// the file is written or a batch ends, so a batch of saves costs the image's
// size once rather than once per Jotling. The bytes are those the saves made
// one at a time by moving the image would leave. gDataNoteCount and
// gDataLength follow every change at once. A change of the globals from
// outside (a new image) is noticed and read afresh.
#include <QByteArray>
#include <QtGlobal>

namespace modDataStore
{

// Takes out the entry listed last under `number`, and its record.
void remove(qint32 number);
// Adds the record as the first entry, the record itself after all others.
void add(qint32 number, const QByteArray& record);
// The length the laid-out image has.
qint64 length();
// Entries under a placeholder (a number below 0) get number 0; without any
// entry the image becomes empty. Lays the image out.
void numberPlaceholdersZero();
// Brings gDataImage's bytes up to date.
void layOut();
// Forgets the entries; the globals are read afresh at the next change.
void reset();

} // namespace modDataStore
