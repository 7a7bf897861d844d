// The note-send message as the listener takes it apart: the announced length,
// the header, the record made sane, the Jotling made from it.
#include "fuzz/fuzz_support.h"

#include "core/modGlobals.h"
#include "core/modStreams.h"
#include "network/modSend.h"

#include <QHostAddress>
#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    QByteArray message = fuzz::bytes(data, size);
    if (message.size() < modSend::MinMessageLength || message.size() > modSend::MaxMessageLength)
        return 0;
    // The listener waits for the announced length; a shorter announcement
    // cuts the message, a longer one would never be complete.
    qint32 length = modSend::MessageLength(message);
    if (length < modSend::MinMessageLength || length > message.size()) {
        length = qint32(message.size());
        qToLittleEndian<qint32>(length, message.data());
    }
    message.truncate(length);

    modSend::ReceivedHeader header;
    if (!modSend::ExamineMessage(message, length, header))
        return 0;
    modSend::SanitizeRecord(message, header.recordPos, gNewNoteProps.get());
    qint32 pos = header.recordPos;
    const QString host =
        modSend::ReceivedHostText(QHostAddress(QStringLiteral("127.0.0.1")), header.hostText);
    const QString name = modSend::ReceivedLine(header.senderName);
    try {
        modStreams::ReadReceivedNote(message, pos, host, name, length);
    } catch (const std::exception&) {
        // dropped, as the listener drops it
    }
    fuzz::forgetNotes();
    return 0;
}
