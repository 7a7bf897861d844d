#include "platform/SoundWave.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>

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
void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

constexpr quint16 kPcm = 1;
constexpr quint16 kFloat = 3;
constexpr quint16 kExtensible = 0xFFFE;
// Caps a file far beyond any alarm sound so the sizes below cannot overflow.
constexpr qsizetype kMaxBytes = qsizetype(1) << 30;

struct Wave {
    QByteArray fmt;
    quint16 format = 0; // kPcm or kFloat, also when the chunk is extensible
    quint16 channels = 0;
    quint32 rate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
    int sampleBytes = 0; // one sample's room in a frame
    QByteArray samples;  // whole frames only
};

std::optional<Wave> parse(const QByteArray& wav)
{
    if (wav.size() < 12 || wav.size() > kMaxBytes || std::memcmp(wav.constData(), "RIFF", 4) != 0 ||
        std::memcmp(wav.constData() + 8, "WAVE", 4) != 0)
        return {};
    Wave w;
    bool haveData = false;
    qsizetype pos = 12;
    while (pos + 8 <= wav.size()) {
        const char* head = wav.constData() + pos;
        const qsizetype declared = u32(head + 4);
        const qsizetype available = wav.size() - pos - 8;
        // A data chunk cut short (a sound still being written) plays what is there.
        const qsizetype size = qMin(declared, available);
        const QByteArray body = wav.mid(pos + 8, size);
        if (std::memcmp(head, "fmt ", 4) == 0 && w.fmt.isEmpty())
            w.fmt = body;
        else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
            w.samples = body;
            haveData = true;
        }
        pos += 8 + size + (size & 1);
    }
    if (w.fmt.size() < 16 || !haveData)
        return {};
    w.format = u16(w.fmt.constData());
    w.channels = u16(w.fmt.constData() + 2);
    w.rate = u32(w.fmt.constData() + 4);
    w.blockAlign = u16(w.fmt.constData() + 12);
    w.bits = u16(w.fmt.constData() + 14);
    // An extensible chunk names the sample format in the first two bytes of its GUID.
    if (w.format == kExtensible)
        w.format = w.fmt.size() >= 40 ? u16(w.fmt.constData() + 24) : 0;
    if (w.channels == 0 || w.rate == 0 || w.rate > 1000000 || w.blockAlign == 0 ||
        w.blockAlign % w.channels != 0)
        return {};
    w.sampleBytes = w.blockAlign / w.channels;
    const bool known =
        (w.format == kPcm && w.sampleBytes <= 4 && w.bits > 0 && w.bits <= 8 * w.sampleBytes) ||
        (w.format == kFloat && (w.sampleBytes == 4 || w.sampleBytes == 8));
    if (!known)
        return {};
    w.samples.truncate(w.samples.size() - w.samples.size() % w.blockAlign);
    return w;
}

bool playerDecodes(const Wave& w)
{
    return u16(w.fmt.constData()) == kPcm && w.bits == 8 * w.sampleBytes &&
           (w.bits == 8 || w.bits == 16);
}

qint16 fromFloat(double v)
{
    if (std::isnan(v))
        return 0;
    return qint16(std::lround(qBound(-1.0, v, 1.0) * 32767.0));
}

// The samples as 16-bit PCM: integers keep their top 16 bits (unsigned 8-bit
// ones are centred first), floats are scaled from -1..1 (beyond it they clip).
QByteArray toPcm16(const Wave& w)
{
    const int bytes = w.sampleBytes;
    const qsizetype count = w.samples.size() / bytes;
    QByteArray out(count * 2, Qt::Uninitialized);
    const char* in = w.samples.constData();
    char* o = out.data();
    for (qsizetype i = 0; i < count; ++i, in += bytes, o += 2) {
        qint16 v;
        if (w.format == kFloat && bytes == 4)
            v = fromFloat(qFromLittleEndian<float>(in));
        else if (w.format == kFloat)
            v = fromFloat(qFromLittleEndian<double>(in));
        else if (bytes == 1)
            v = qint16((quint8(*in) - 128) * 256);
        else
            v = qFromLittleEndian<qint16>(in + bytes - 2);
        qToLittleEndian(v, o);
    }
    return out;
}

QByteArray pcm16Format(const Wave& w)
{
    QByteArray fmt;
    put16(fmt, kPcm);
    put16(fmt, w.channels);
    put32(fmt, w.rate);
    put32(fmt, w.rate * w.channels * 2);
    put16(fmt, quint16(w.channels * 2));
    put16(fmt, 16);
    return fmt;
}

} // namespace

QByteArray withTrailingSilence(const QByteArray& wav, int silenceMs)
{
    std::optional<Wave> w = parse(wav);
    if (!w)
        return {};
    const bool asItIs = playerDecodes(*w);
    const QByteArray fmt = asItIs ? w->fmt : pcm16Format(*w);
    QByteArray samples = asItIs ? w->samples : toPcm16(*w);
    const quint16 blockAlign = asItIs ? w->blockAlign : quint16(w->channels * 2);
    const qsizetype frames = (qint64(w->rate) * qMax(silenceMs, 0) + 999) / 1000;
    // Unsigned 8-bit samples are silent at their middle value, all others at 0.
    samples.append(frames * blockAlign, asItIs && w->bits == 8 ? char(0x80) : char(0));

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

qint64 lengthMs(const QByteArray& wav)
{
    const std::optional<Wave> w = parse(wav);
    if (!w)
        return -1;
    return w->samples.size() / w->blockAlign * 1000 / w->rate;
}

} // namespace pf::SoundWave
