#include "platform/SoundWave.h"

#include <QtEndian>

#include <cstring>

namespace pf::SoundWave
{

namespace
{

quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}
quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}
void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;
// Caps a file far beyond any alarm sound so the sizes below cannot overflow.
constexpr qsizetype kMaxBytes = qsizetype(1) << 30;

} // namespace

QByteArray withTrailingSilence(const QByteArray& wav, int silenceMs)
{
    if (wav.size() < 12 || wav.size() > kMaxBytes || std::memcmp(wav.constData(), "RIFF", 4) != 0 ||
        std::memcmp(wav.constData() + 8, "WAVE", 4) != 0)
        return {};
    QByteArray fmt;
    QByteArray samples;
    bool haveData = false;
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const char* head = wav.constData() + pos;
        const qsizetype declared = u32(head + 4);
        const qsizetype available = wav.size() - pos - 8;
        // A data chunk cut short (a sound still being written) plays what is there.
        const qsizetype size = qMin(declared, available);
        const QByteArray body = wav.mid(pos + 8, size);
        if (std::memcmp(head, "fmt ", 4) == 0 && fmt.isEmpty())
            fmt = body;
        else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
            samples = body;
            haveData = true;
        }
        pos += 8 + size + (size & 1);
    }
    if (fmt.size() < 16 || !haveData)
        return {};
    const quint16 format = u16(fmt.constData());
    const quint16 channels = u16(fmt.constData() + 2);
    const quint32 rate = u32(fmt.constData() + 4);
    const quint16 blockAlign = u16(fmt.constData() + 12);
    const quint16 bits = u16(fmt.constData() + 14);
    if ((format != kPcm && format != kFloat && format != kExtensible) || channels == 0 ||
        rate == 0 || rate > 1000000 || blockAlign == 0 || bits == 0)
        return {};

    samples.truncate(samples.size() - samples.size() % blockAlign);
    const qsizetype frames = (qint64(rate) * qMax(silenceMs, 0) + 999) / 1000;
    // Unsigned 8-bit samples are silent at their middle value, all others at 0.
    samples.append(frames * blockAlign, bits == 8 ? char(0x80) : char(0));

    QByteArray out;
    out.reserve(20 + fmt.size() + 8 + samples.size() + 2);
    out.append("RIFF", 4);
    put32(out, 0); // filled in below
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    put32(out, quint32(fmt.size()));
    out.append(fmt);
    if (fmt.size() & 1)
        out.append('\0');
    out.append("data", 4);
    put32(out, quint32(samples.size()));
    out.append(samples);
    if (samples.size() & 1)
        out.append('\0');
    qToLittleEndian(quint32(out.size() - 8), out.data() + 4);
    return out;
}

} // namespace pf::SoundWave
