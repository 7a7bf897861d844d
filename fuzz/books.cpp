// The recent lists and the two book files as the program reads them from
// Data, then the recent lists saved and read again.
#include "fuzz/fuzz_support.h"

#include "core/modGlobals.h"
#include "network/modFileIOBooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QByteArray file = fuzz::bytes(data, size);
    for (const QString& path : {gMiscSetPath, gAddressBookPath, gSendBookPath})
        fuzz::writeFile(path, file);

    modFileIO::ReadAddressBook();
    modFileIO::ReadSendBook();
    for (bool isSend : {false, true}) {
        QStringList recent = modFileIO::LoadRecentList(isSend);
        modFileIO::RecordRecentText(isSend, recent, QStringLiteral("fuzz@example.org"));
        modFileIO::LoadRecentList(isSend);
    }
    return 0;
}
