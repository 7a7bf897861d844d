// The byte-stream codec: every Get at a few positions and ends of the input,
// a note record and a send record read from it, and a String written and read
// back unchanged.
#include "fuzz/fuzz_support.h"

#include "core/modStreams.h"

#include <cstdlib>

namespace
{

template <typename T, typename Get>
void tryGet(Get get, const QByteArray& buffer, qint32 pos, qint32 end)
{
    T value{};
    try {
        get(value, pos, buffer, end);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::setUp();
    const QByteArray buffer = fuzz::bytes(data, size);
    const qint32 n = qint32(buffer.size());
    for (qint32 pos : {0, 1, n / 2, n - 4, n - 1, n, -1}) {
        for (qint32 end : {-1, n, n - 1, n / 2, 0}) {
            tryGet<VBBool>(modStreams::GetBoolean, buffer, pos, end);
            tryGet<qint16>(modStreams::GetInteger, buffer, pos, end);
            tryGet<qint32>(modStreams::GetLong, buffer, pos, end);
            tryGet<float>(modStreams::GetSingle, buffer, pos, end);
            tryGet<QString>(modStreams::GetString, buffer, pos, end);
        }
    }
    try {
        modStreams::ReadNoteRecord(buffer, 1, n);
    } catch (const std::exception&) {
    }
    modStreams::SendRecordFits(buffer, 0);

    // Any UTF-16 text survives a Put and a Get.
    const QString text(reinterpret_cast<const QChar*>(buffer.constData()), n / 2);
    QByteArray out;
    qint32 pos = 0;
    modStreams::PutString(text, pos, out);
    QString back;
    qint32 at = 0;
    modStreams::GetString(back, at, out);
    if (back != text || at != pos)
        std::abort();
    return 0;
}
