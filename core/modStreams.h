#pragma once
// The byte forms of the data file and of a sent Jotling: little-endian, no
// padding. Booleans and Integers take 2 bytes (True is FF FF), Longs and
// Singles 4, a String a 4-byte byte count followed by its UTF-16LE bytes.
//
// Every primitive takes the value, the position and the buffer. A Put writes
// at the position and cuts or grows the buffer so that one spare byte follows
// the last byte written. A Get reads at the position, never past `end` (one
// past the last readable byte; -1 for the end of the buffer), and throws
// ReadError instead of reading outside.
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace modStreams
{

// A read outside the data, or a count that cannot be right.
class ReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A position or count past the largest 32-bit value.
class OverflowError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

void PutBoolean(const VBBool& value, qint32& pos, QByteArray& buffer);
void PutInteger(const qint16& value, qint32& pos, QByteArray& buffer);
void PutLong(const qint32& value, qint32& pos, QByteArray& buffer);
void PutSingle(const float& value, qint32& pos, QByteArray& buffer);
void PutString(const QString& value, qint32& pos, QByteArray& buffer);

// 00 00 reads as False, anything else as True (-1).
void GetBoolean(VBBool& value, qint32& pos, const QByteArray& buffer, qint32 end = -1);
void GetInteger(qint16& value, qint32& pos, const QByteArray& buffer, qint32 end = -1);
void GetLong(qint32& value, qint32& pos, const QByteArray& buffer, qint32 end = -1);
void GetSingle(float& value, qint32& pos, const QByteArray& buffer, qint32 end = -1);
// A negative count, or one that runs past the end, is a ReadError; an odd
// count gives n / 2 characters rounded half to even (never written by a Put).
void GetString(QString& value, qint32& pos, const QByteArray& buffer, qint32 end = -1);

// The 35 stored fields of a Jotling from position 0 of an emptied buffer;
// `length` is the record's size (the buffer keeps its one spare byte).
void WriteNoteRecord(const clsNoteProps& props, QByteArray& buffer, qint32& length);

// A Jotling made from the record of `length` bytes at the 1-based file position
// `position` of a data-file image held from index 0 (image[0] is the file's
// first byte). Starts from a copy of the new-Jotling template; an older file's
// clear password is replaced by its verifier, and the Jotling is then marked
// changed. Throws ReadError when the record lies outside the image or a field
// runs past the record.
NotePropsPtr ReadNoteRecord(const QByteArray& image, qint32 position, qint32 length);

// The send record of a Jotling (its look and content, never its password,
// alarm or position), written from `pos` on.
void WriteSendRecord(const clsNoteProps& props, QByteArray& buffer, qint32& pos);

// True when a whole send record lies between `pos` and `end` (-1: the end of
// the buffer), every count not negative.
bool SendRecordFits(const QByteArray& buffer, qint32 pos, qint32 end = -1);

// Makes the received Jotling from the send record at `pos` of the message (read
// no further than `end`, -1: the end of the buffer): a new desktop Jotling over
// a copy of the template, the sender (name and host, blanks trimmed) named
// after its creation date, its alarm due now. Throws ReadError, making nothing, when the record is cut short.
// Returns whether the note factory made it (false at its limit).
bool ReadReceivedNote(const QByteArray& buffer, qint32& pos, const QString& hostText,
                      const QString& senderName, qint32 end = -1);

} // namespace modStreams
