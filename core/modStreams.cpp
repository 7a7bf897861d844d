/*
 * Turns Jotling properties into bytes and back, for the data file and for sending. The Put
 * functions write at a running position and size the buffer to fit; the Get functions read at one
 * and check each field against an end. Numbers are little-endian, and a text is a 4-byte count
 * followed by UTF-16. Fields carry no names, so a writer and its reader must list the same fields
 * in the same order. Records are read into a copy of gNewNoteProps.
 */
#include "core/modStreams.h"

#include "core/WindowCalls.h"
#include "core/modCopyObject.h"
#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modPassword.h"
#include "core/modText.h"
#include "platform/Clock.h"

#include <QtEndian>
#include <cstring>
#include <limits>

namespace modStreams
{

namespace
{

// Positions are 32-bit, so sums are made in 64 bits and compared with this before they are
// narrowed.
constexpr qint64 kMaxPos = std::numeric_limits<qint32>::max();

// Room for k bytes at pos: the buffer is cut or grown to end one spare byte
// after them.
char* reserve(qint32 pos, QByteArray& buffer, qint64 k)
{
    if (pos < 0)
        throw ReadError("write before the start of the buffer");
    // With pos 10 and k 4, after is 14 and the buffer ends up 15 bytes long, whatever lay behind
    // that before.
    const qint64 after = qint64(pos) + k;
    if (after > kMaxPos)
        throw OverflowError("position past the largest 32-bit value");
    // Bytes beyond the old end come in as 0, like a grown array.
    buffer.resize(qsizetype(after + 1), '\0');
    // The pointer holds only until the buffer is next resized, so callers write through it at
    // once.
    return buffer.data() + pos;
}

template <typename T> void putLE(T value, qint32& pos, QByteArray& buffer)
{
    char* at = reserve(pos, buffer, sizeof(T));
    qToLittleEndian<T>(value, at);
    // Needed when the buffer was cut rather than grown: the spare byte then still holds old data.
    at[sizeof(T)] = 0;
    pos += qint32(sizeof(T));
}

// A negative end, or one past the buffer, stands for the buffer's own size, so the limit never
// lies outside the data.
qint64 readEnd(const QByteArray& buffer, qint32 end)
{
    const qint64 size = buffer.size();
    if (end < 0 || end > size)
        return size;
    return end;
}

// The bounds check behind every Get function. The position moves only after the check has passed.
// k must not be negative, which GetString rules out before it calls.
const char* take(qint32& pos, const QByteArray& buffer, qint32 end, qint64 k)
{
    if (pos < 0 || qint64(pos) + k > readEnd(buffer, end))
        throw ReadError("read past the end of the data");
    const char* at = buffer.constData() + pos;
    pos += qint32(k);
    return at;
}

template <typename T> T getLE(qint32& pos, const QByteArray& buffer, qint32 end)
{
    // Fields follow one another without padding, and this conversion accepts an address that is
    // not aligned.
    return qFromLittleEndian<T>(take(pos, buffer, end, sizeof(T)));
}

} // namespace

void PutBoolean(const VBBool& value, qint32& pos, QByteArray& buffer)
{
    putLE<qint16>(value, pos, buffer);
}

void PutInteger(const qint16& value, qint32& pos, QByteArray& buffer)
{
    putLE<qint16>(value, pos, buffer);
}

void PutLong(const qint32& value, qint32& pos, QByteArray& buffer)
{
    putLE<qint32>(value, pos, buffer);
}

void PutSingle(const float& value, qint32& pos, QByteArray& buffer)
{
    // The bit pattern is copied, not the value converted, so a number comes back exactly as it
    // was.
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLE<quint32>(bits, pos, buffer);
}

// The count is in bytes, not characters: a text of two characters writes the count 4 and then 4
// bytes, moving pos by 8.
void PutString(const QString& value, qint32& pos, QByteArray& buffer)
{
    const qint64 n = qint64(value.size()) * 2;
    // Checked whole first, so an overflow leaves the buffer as it was.
    if (pos >= 0 && qint64(pos) + 4 + n > kMaxPos)
        throw OverflowError("position past the largest 32-bit value");
    PutLong(qint32(n), pos, buffer);
    char* at = reserve(pos, buffer, n);
    qToLittleEndian<quint16>(value.utf16(), value.size(), at);
    at[n] = 0;
    pos += qint32(n);
}

void GetBoolean(VBBool& value, qint32& pos, const QByteArray& buffer, qint32 end)
{
    // Any value but 0 becomes vbTrue, so that comparisons with vbTrue also hold for a stored 1.
    value = getLE<qint16>(pos, buffer, end) != 0 ? vbTrue : vbFalse;
}

void GetInteger(qint16& value, qint32& pos, const QByteArray& buffer, qint32 end)
{
    value = getLE<qint16>(pos, buffer, end);
}

void GetLong(qint32& value, qint32& pos, const QByteArray& buffer, qint32 end)
{
    value = getLE<qint32>(pos, buffer, end);
}

void GetSingle(float& value, qint32& pos, const QByteArray& buffer, qint32 end)
{
    const quint32 bits = getLE<quint32>(pos, buffer, end);
    std::memcpy(&value, &bits, sizeof value);
}

// Works on its own position and sets value and pos at the very end, so a failed read leaves both
// as they were.
void GetString(QString& value, qint32& pos, const QByteArray& buffer, qint32 end)
{
    qint32 at = pos;
    qint32 n = 0;
    GetLong(n, at, buffer, end);
    if (n < 0)
        throw ReadError("negative text count");
    // Checked before anything is allocated, so a count cannot outgrow the data.
    const char* bytes = take(at, buffer, end, n);
    // An odd count (never written by us) gives n / 2 characters rounded half to
    // even; a character short of its high byte takes 0 there.
    const qint32 half = n / 2;
    // A count of 5 gives 2 characters (2.5 to the even 2), and 7 gives 4 (3.5 to the even 4), the
    // last made from byte 6 alone.
    const qint32 chars = (n % 2 != 0 && half % 2 != 0) ? half + 1 : half;
    QString text(chars, Qt::Uninitialized);
    for (qint32 i = 0; i < chars; ++i) {
        const quint8 lo = quint8(bytes[2 * i]);
        const quint8 hi = 2 * i + 1 < n ? quint8(bytes[2 * i + 1]) : 0;
        text[i] = QChar(char16_t(lo | hi << 8));
    }
    value = std::move(text);
    // Moves past all n bytes, including the one left unused by a count such as 5.
    pos = at;
}

// A record with all 8 texts empty takes 102 bytes: 38 for the 19 two-byte fields, 32 for the 8
// four-byte ones and 32 for the text counts. It holds no version number, so adding or moving a
// field makes existing files read wrongly.
void WriteNoteRecord(const clsNoteProps& p, QByteArray& buffer, qint32& length)
{
    buffer.clear();
    qint32 pos = 0;
    PutBoolean(p.PwdOn, pos, buffer);
    PutBoolean(p.OnTopOn, pos, buffer);
    PutBoolean(p.PwdReadonlyOn, pos, buffer);
    PutBoolean(p.PwdOpenCloseOn, pos, buffer);
    PutBoolean(p.AlarmOn, pos, buffer);
    PutBoolean(p.SoundFileOn, pos, buffer);
    PutBoolean(p.FlashOn, pos, buffer);
    PutBoolean(p.NoteStackOn, pos, buffer);
    PutBoolean(p.ToolBarOn, pos, buffer);
    PutBoolean(p.FrmScrolledOn, pos, buffer);
    PutBoolean(p.BackPicOn, pos, buffer);
    PutBoolean(p.FontBoldOn, pos, buffer);
    PutBoolean(p.FontItalicOn, pos, buffer);
    PutInteger(p.AlarmDateMonth, pos, buffer);
    PutInteger(p.AlarmDateYear, pos, buffer);
    PutInteger(p.AlarmTimeHour, pos, buffer);
    PutInteger(p.AlarmTimeMinute, pos, buffer);
    PutInteger(p.AlarmTimeSecond, pos, buffer);
    PutInteger(p.AlarmDateDay, pos, buffer);
    PutLong(p.ForeColor, pos, buffer);
    PutLong(p.BackColor, pos, buffer);
    PutSingle(p.FontSize, pos, buffer);
    PutSingle(p.FrmHeight, pos, buffer);
    PutSingle(p.FrmHeightBefore, pos, buffer);
    PutSingle(p.FrmLeft, pos, buffer);
    PutSingle(p.FrmTop, pos, buffer);
    PutSingle(p.FrmWidth, pos, buffer);
    PutString(p.TitleBarTitle, pos, buffer);
    PutString(p.DateCreated, pos, buffer);
    PutString(p.PicFile, pos, buffer);
    PutString(p.Pwd, pos, buffer);
    PutString(p.FontName, pos, buffer);
    PutString(p.Data, pos, buffer);
    PutString(p.SoundFile, pos, buffer);
    PutString(p.Comments, pos, buffer);
    // The buffer is one byte longer than the record because of the spare byte, so callers have to
    // go by length.
    length = pos;
}

namespace
{

// Each call gives a new object, so two records never share their properties.
NotePropsPtr fromTemplate()
{
    auto props = newNoteProps();
    if (gNewNoteProps)
        modCopyObject::CopyNote(*gNewNoteProps, *props);
    return props;
}

} // namespace

// Position counts from 1: position 101 with length 102 covers offsets 100 to 201. A field that
// would pass the record's end throws ReadError even when the image goes on behind it, while bytes
// left over after the last field are ignored.
NotePropsPtr ReadNoteRecord(const QByteArray& image, qint32 position, qint32 length)
{
    if (position < 1 || length < 0 || qint64(position) - 1 + length > image.size())
        throw ReadError("record outside the data file");
    const qint32 end = position - 1 + length;
    qint32 pos = position - 1;

    // Fields the record does not store, such as Tag, keep the values set here.
    auto props = fromTemplate();
    clsNoteProps& p = *props;
    GetBoolean(p.PwdOn, pos, image, end);
    GetBoolean(p.OnTopOn, pos, image, end);
    GetBoolean(p.PwdReadonlyOn, pos, image, end);
    GetBoolean(p.PwdOpenCloseOn, pos, image, end);
    GetBoolean(p.AlarmOn, pos, image, end);
    GetBoolean(p.SoundFileOn, pos, image, end);
    GetBoolean(p.FlashOn, pos, image, end);
    GetBoolean(p.NoteStackOn, pos, image, end);
    GetBoolean(p.ToolBarOn, pos, image, end);
    GetBoolean(p.FrmScrolledOn, pos, image, end);
    GetBoolean(p.BackPicOn, pos, image, end);
    GetBoolean(p.FontBoldOn, pos, image, end);
    GetBoolean(p.FontItalicOn, pos, image, end);
    GetInteger(p.AlarmDateMonth, pos, image, end);
    GetInteger(p.AlarmDateYear, pos, image, end);
    GetInteger(p.AlarmTimeHour, pos, image, end);
    GetInteger(p.AlarmTimeMinute, pos, image, end);
    GetInteger(p.AlarmTimeSecond, pos, image, end);
    GetInteger(p.AlarmDateDay, pos, image, end);
    GetLong(p.ForeColor, pos, image, end);
    GetLong(p.BackColor, pos, image, end);
    GetSingle(p.FontSize, pos, image, end);
    GetSingle(p.FrmHeight, pos, image, end);
    GetSingle(p.FrmHeightBefore, pos, image, end);
    GetSingle(p.FrmLeft, pos, image, end);
    GetSingle(p.FrmTop, pos, image, end);
    GetSingle(p.FrmWidth, pos, image, end);
    GetString(p.TitleBarTitle, pos, image, end);
    GetString(p.DateCreated, pos, image, end);
    GetString(p.PicFile, pos, image, end);
    GetString(p.Pwd, pos, image, end);
    GetString(p.FontName, pos, image, end);
    GetString(p.Data, pos, image, end);
    GetString(p.SoundFile, pos, image, end);
    GetString(p.Comments, pos, image, end);

    // An older file kept the password itself: keep only its verifier, and make
    // sure the file is rewritten with it.
    if (modPassword::IsClearPassword(p.Pwd)) {
        p.Pwd = modPassword::MakeVerifier(p.Pwd);
        p.SaveTag = 1;
    }
    return props;
}

// Starts at the caller's pos without clearing what comes before it, though anything behind is cut
// off. Password, alarm, sound, picture and comments are left out. With its 4 texts empty the
// record takes 40 bytes.
void WriteSendRecord(const clsNoteProps& p, QByteArray& buffer, qint32& pos)
{
    PutBoolean(p.FontBoldOn, pos, buffer);
    PutBoolean(p.FontItalicOn, pos, buffer);
    PutLong(p.ForeColor, pos, buffer);
    PutLong(p.BackColor, pos, buffer);
    PutSingle(p.FontSize, pos, buffer);
    PutSingle(p.FrmHeight, pos, buffer);
    PutSingle(p.FrmWidth, pos, buffer);
    PutString(p.TitleBarTitle, pos, buffer);
    PutString(p.DateCreated, pos, buffer);
    PutString(p.FontName, pos, buffer);
    PutString(p.Data, pos, buffer);
}

namespace
{

// The eleven fields in order, over the given record; throws ReadError.
void readSendFields(clsNoteProps& p, const QByteArray& buffer, qint32& pos, qint32 end)
{
    // A ReadError leaves the fields before it already changed, so callers pass an object they can
    // drop.
    GetBoolean(p.FontBoldOn, pos, buffer, end);
    GetBoolean(p.FontItalicOn, pos, buffer, end);
    GetLong(p.ForeColor, pos, buffer, end);
    GetLong(p.BackColor, pos, buffer, end);
    GetSingle(p.FontSize, pos, buffer, end);
    GetSingle(p.FrmHeight, pos, buffer, end);
    GetSingle(p.FrmWidth, pos, buffer, end);
    GetString(p.TitleBarTitle, pos, buffer, end);
    GetString(p.DateCreated, pos, buffer, end);
    GetString(p.FontName, pos, buffer, end);
    GetString(p.Data, pos, buffer, end);
}

} // namespace

// Runs the same reader as ReadReceivedNote on a throwaway object, so the two cannot disagree about
// what fits. The caller's position does not move, and bytes after the last field are accepted.
bool SendRecordFits(const QByteArray& buffer, qint32 pos, qint32 end)
{
    clsNoteProps scratch;
    try {
        readSendFields(scratch, buffer, pos, end);
    } catch (const ReadError&) {
        return false;
    }
    return true;
}

// Throws ReadError with pos unmoved when the record does not fit. Returns false when the Jotling
// is refused; pos then already stands behind the record, so reading can go on there.
bool ReadReceivedNote(const QByteArray& buffer, qint32& pos, const QString& hostText,
                      const QString& senderName, qint32 end)
{
    auto props = fromTemplate();
    clsNoteProps& p = *props;
    qint32 at = pos;
    readSendFields(p, buffer, at, end);
    pos = at;

    const QString name = modText::trimBlanks(senderName);
    const QString host = modText::trimBlanks(hostText);
    // Name "Office" and host "desk" add " (Office, desk)" to the creation date. With one of them
    // blank just the other appears, and with both blank the date stays as sent.
    QString sender = name;
    if (!name.isEmpty() && !host.isEmpty())
        sender += QStringLiteral(", ") + host;
    else if (name.isEmpty())
        sender = host;
    if (!sender.isEmpty())
        p.DateCreated += QStringLiteral(" (") + sender + QStringLiteral(")");

    // Due on arrival, so it rings at once.
    const QDate today = pf::Clock::today();
    const QTime now = pf::Clock::time();
    p.AlarmDateDay = qint16(today.day());
    p.AlarmDateMonth = qint16(today.month());
    p.AlarmDateYear = qint16(today.year());
    p.AlarmTimeHour = qint16(now.hour());
    p.AlarmTimeMinute = qint16(now.minute());
    p.AlarmTimeSecond = qint16(now.second());
    p.AlarmOn = vbTrue;
    p.NoteStackOn = vbFalse;

    // Nothing is saved for a refused Jotling, as the write comes after this check.
    if (!windowCalls::createNote(props, vbFalse, windowCalls::LoadedNote))
        return false;
    // Written on arrival, before the listener answers: it exists nowhere else.
    // The window goes to the screen first; the write and its sync take longer.
    windowCalls::showNow();
    modFileIO::SaveNoteRecord(*props, true);
    return true;
}

} // namespace modStreams
