// Recipient lists and aliases: the input's first line is a To text (UTF-8),
// the rest a book file; both the e-mail and the send lists are resolved.
#include "fuzz/fuzz_support.h"

#include "network/modEmailRecipients.h"
#include "network/modSendHosts.h"
#include "network/modStreamsBooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype cut = input.indexOf('\n');
    const QString to = QString::fromUtf8(cut < 0 ? input : input.left(cut));
    const QByteArray book = cut < 0 ? QByteArray() : input.mid(cut + 1);

    modEmail::EmailList recipients;
    modEmail::ResolveEmailText(to, modStreams::ParseAddressBook(book), recipients);
    modSend::HostList hosts;
    modSend::ResolveHostText(to, modStreams::ParseSendBook(book), hosts);
    return 0;
}
