/*
 * Builds the message that carries a note to another machine, and checks and repairs one that has
 * arrived. A message is a little-endian length, three length-prefixed UTF-16 texts (version, host,
 * sender name) and the note's record. ExamineMessage walks that layout and yields the record
 * position that SanitizeRecord needs to overwrite bad colours and sizes in place. The length also
 * travels back as decimal text, written by LengthEcho and compared by EchoMatches. Texts claimed
 * by the peer pass through ReceivedLine before they are shown.
 */
#include "network/modSend.h"

#include "core/modGlobals.h"
#include "core/modStreams.h"
#include "network/NoteListener.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace modSend
{

namespace
{

// Bounded little-endian reads over the first `end` bytes; false past the end.
bool readLong(const QByteArray& buf, qint64 end, qint64& pos, qint32& value)
{
    if (pos < 0 || pos + 4 > end)
        return false;
    value = qFromLittleEndian<qint32>(buf.constData() + pos);
    pos += 4;
    return true;
}

bool readText(const QByteArray& buf, qint64 end, qint64& pos, QString* text)
{
    qint32 n = 0;
    if (!readLong(buf, end, pos, n))
        return false;
    // The prefix counts bytes, two per character unit, so "Hi" has 4 and an odd count is refused.
    // The test comes before the resize, so a huge claimed length reserves no memory, and the
    // 64-bit position keeps the sum from wrapping.
    if (n < 0 || n % 2 != 0 || pos + n > end)
        return false;
    if (text) {
        text->resize(n / 2);
        for (qint32 i = 0; i < n / 2; ++i) {
            const auto lo = quint8(buf[pos + 2 * i]);
            const auto hi = quint8(buf[pos + 2 * i + 1]);
            (*text)[i] = QChar(char16_t(lo | hi << 8));
        }
    }
    pos += n;
    return true;
}

constexpr qint32 RecordFixedBytes = 24;
// Offsets from the start of the record, four bytes each; the width at 20 ends exactly at
// RecordFixedBytes.
constexpr qint32 ForeColorAt = 4, BackColorAt = 8, FontSizeAt = 12, HeightAt = 16, WidthAt = 20;

// Compared unsigned, because a system colour is negative as qint32. 0x80000005 passes; 0x80000019
// fails, its index being above 0x18.
bool isColor(qint32 value)
{
    const auto v = quint32(value);
    if (v <= 0x00FFFFFFu)
        return true;
    // a system colour: the high bit and an index of the system's colour table
    return (v & 0xFFFFFF00u) == 0x80000000u && (v & 0xFFu) <= 0x18;
}

// A finite value outside the range is clamped, not replaced. NaN and infinity must go first, since
// clamp would hand NaN back unchanged; they take the fallback, or the last resort when the
// fallback is itself not finite or out of range.
float saneFloat(float value, float lo, float hi, float fallback, float lastResort)
{
    if (!std::isfinite(value)) {
        value = std::isfinite(fallback) ? fallback : lastResort;
        if (value < lo || value > hi)
            value = lastResort;
    }
    return std::clamp(value, lo, hi);
}

float readFloat(const QByteArray& buf, qint32 at)
{
    float v;
    const quint32 bits = qFromLittleEndian<quint32>(buf.constData() + at);
    std::memcpy(&v, &bits, 4);
    return v;
}

void writeFloat(QByteArray& buf, qint32 at, float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian<quint32>(bits, buf.data() + at);
}

} // namespace

QString SenderHostText(const QString& localIp, const QString& localHostName)
{
    if (localHostName.isEmpty())
        return localIp;
    return localIp + QStringLiteral(" (") + localHostName + QStringLiteral(")");
}

QByteArray BuildSendMessage(const clsNoteProps& props, const QString& hostText,
                            const QString& senderName)
{
    QByteArray buf(4, '\0');
    qint32 pos = 4;
    QString version = gVersionText;
    QString host = hostText;
    QString name = senderName;
    modStreams::PutString(version, pos, buf);
    modStreams::PutString(host, pos, buf);
    modStreams::PutString(name, pos, buf);
    modStreams::WriteSendRecord(props, buf, pos);
    // the Puts leave one spare byte behind the last one written
    buf.resize(pos);
    // The total is known only now; it goes into the four bytes reserved at the start and counts
    // them too.
    qToLittleEndian<qint32>(pos, buf.data());
    return buf;
}

qint32 MessageLength(const QByteArray& message)
{
    if (message.size() < 4)
        return 0;
    return qFromLittleEndian<qint32>(message.constData());
}

QByteArray LengthEcho(qint32 length)
{
    return QByteArray::number(length);
}

bool EchoMatches(const QByteArray& reply, qint32 length)
{
    if (reply.isEmpty())
        return false;
    // Checked by hand because toLongLong would also take leading blanks or a plus sign. A minus is
    // allowed only in front of at least one more character.
    for (qsizetype i = 0; i < reply.size(); ++i) {
        const char c = reply[i];
        if (!(c >= '0' && c <= '9') && !(i == 0 && c == '-' && reply.size() > 1))
            return false;
    }
    bool ok = false;
    const qlonglong value = reply.toLongLong(&ok);
    // Compared in 64 bits, so 4294967416 is not mistaken for 120 by wrapping; a number too long
    // even for that clears ok.
    return ok && value == length;
}

bool ExamineMessage(const QByteArray& message, qint32 length, ReceivedHeader& header)
{
    if (length < 4 || length > message.size())
        return false;
    // Reads are bounded by the announced length, not the array's size, so bytes behind it are not
    // looked at.
    const qint64 end = length;
    qint64 pos = 4;
    ReceivedHeader h;
    if (!readText(message, end, pos, &h.versionText) || !readText(message, end, pos, &h.hostText) ||
        !readText(message, end, pos, &h.senderName))
        return false;
    h.recordPos = qint32(pos);
    pos += RecordFixedBytes;
    if (pos > end)
        return false;
    // The record's four texts are walked without being kept, to make sure that none of them runs
    // past the end.
    for (int i = 0; i < 4; ++i) {
        if (!readText(message, end, pos, nullptr))
            return false;
    }
    // Copied only after the whole walk succeeded; on false the caller's header is unchanged.
    header = h;
    return true;
}

// Only fixed-size fields are overwritten, so neither the message's length nor its texts change. A
// record that does not fit is left alone, and without a fallback the values of a default
// clsNoteProps serve.
void SanitizeRecord(QByteArray& message, qint32 recordPos, const clsNoteProps* fallback)
{
    if (recordPos < 0 || qint64(recordPos) + RecordFixedBytes > message.size())
        return;
    const clsNoteProps none;
    const clsNoteProps& fb = fallback ? *fallback : none;
    char* rec = message.data() + recordPos;

    for (const auto& [at, fbColor] :
         {std::pair{ForeColorAt, fb.ForeColor}, std::pair{BackColorAt, fb.BackColor}}) {
        if (!isColor(qFromLittleEndian<qint32>(rec + at)))
            qToLittleEndian<qint32>(isColor(fbColor) ? fbColor : 0, rec + at);
    }
    const qint32 r = recordPos;
    writeFloat(
        message, r + FontSizeAt,
        saneFloat(readFloat(message, r + FontSizeAt), MinFontSize, MaxFontSize, fb.FontSize, 10));
    writeFloat(
        message, r + HeightAt,
        saneFloat(readFloat(message, r + HeightAt), MinFormSize, MaxFormSize, fb.FrmHeight, 1440));
    writeFloat(
        message, r + WidthAt,
        saneFloat(readFloat(message, r + WidthAt), MinFormSize, MaxFormSize, fb.FrmWidth, 2160));
}

// Cut first and trimmed last, so leading blanks count towards the limit. Control characters become
// blanks: a line feed between A and B gives "A B".
QString ReceivedLine(const QString& claimed)
{
    // a peer's text is only shown, on one line, no longer than a host text can be
    QString line = claimed.left(MaxReceivedLine);
    for (QChar& c : line) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return line.trimmed();
}

QString ReceivedHostText(const QHostAddress& peer, const QString& claimed)
{
    QHostAddress address = peer;
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    // An IPv4 peer seen through an IPv6 socket is turned back into plain IPv4, so that its text
    // can match the claim below.
    if (isV4)
        address = QHostAddress(v4);
    const QString real = address.isNull() ? QString() : address.toString();

    const QString claim = ReceivedLine(claimed);
    if (real.isEmpty())
        return claim;
    // A claim that already has the form SenderHostText builds, with the peer's real address in
    // front, is kept. The prefix includes " (" so that an address ending in .10 does not pass for
    // one ending in .1.
    if (claim.isEmpty() || claim == real || claim.startsWith(real + QStringLiteral(" (")))
        return claim.isEmpty() ? real : claim;
    return real + QStringLiteral(" (") + claim + QStringLiteral(")");
}

void ServerTimerProc(NoteListener* listener, int /*timerId*/)
{
    if (listener)
        listener->KillServerTimer();
}

} // namespace modSend
