#pragma once
// The note-send message: one Jotling's send record behind a header of its total
// length, the version text, the sender's host text and the sender's name.
#include "core/clsNoteProps.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

class NoteListener;

namespace modSend
{

inline constexpr quint16 DefaultPort = 1420;
// Three empty header texts and a record of empty texts: nothing shorter is a message.
inline constexpr qint32 MinMessageLength = 16 + 40;
// A Jotling is a few kilobytes; a peer announcing more than this is refused.
inline constexpr qint32 MaxMessageLength = 4 * 1024 * 1024;
inline constexpr int ReceiveTimeoutMs = 30000;

// "IP" or "IP (host name)".
QString SenderHostText(const QString& localIp, const QString& localHostName);

// The whole message, exactly T bytes long (T also stands in bytes 0 to 3).
QByteArray BuildSendMessage(const clsNoteProps& props, const QString& hostText,
                            const QString& senderName);
// T as it stands in bytes 0 to 3 (0 when fewer than 4 bytes).
qint32 MessageLength(const QByteArray& message);

// The listener's echo of an announced length: its decimal text.
QByteArray LengthEcho(qint32 length);
// The sender's test of the echo: a whole decimal number equal to the length.
bool EchoMatches(const QByteArray& reply, qint32 length);

struct ReceivedHeader {
    QString versionText;
    QString hostText;
    QString senderName;
    qint32 recordPos = 0;
};
// Takes the first `length` bytes apart: every header and record count even,
// not negative and its text inside the message. False drops the message.
bool ExamineMessage(const QByteArray& message, qint32 length, ReceivedHeader& header);

// Puts sane values over the record's colours, font size and window size, so a
// peer's NaN, negative or huge numbers never reach a window. `fallback` gives
// the values that replace what is no number or no colour at all.
void SanitizeRecord(QByteArray& message, qint32 recordPos, const clsNoteProps* fallback);
inline constexpr float MinFontSize = 1;
inline constexpr float MaxFontSize = 72;
inline constexpr float MinFormSize = 720;   // twips: half an inch
inline constexpr float MaxFormSize = 14400; // twips: ten inches

// A header text from a peer (host or sender's name) made fit to show: control
// characters become blanks, at most MaxReceivedLine characters, trimmed.
inline constexpr qsizetype MaxReceivedLine = 255;
QString ReceivedLine(const QString& claimed);

// The host a received Jotling names: the connection's real peer address, with
// the sender's own claim after it when that says something else.
QString ReceivedHostText(const QHostAddress& peer, const QString& claimed);

// The receive time-out's callback.
void ServerTimerProc(NoteListener* listener, int timerId);

} // namespace modSend
