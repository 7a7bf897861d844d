// Alarm sounds get silence behind their samples, so the player's early stop
// cuts nothing that is heard.
#include "platform/SoundWave.h"

#include <QList>
#include <QtEndian>

#include <cmath>
#include <gtest/gtest.h>

namespace
{

// Low byte first whatever the host's byte order, as RIFF files store their numbers.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// The size field holds the body length without the padding byte that keeps the next chunk on an
// even offset. A body of "abc" gives size 3 but takes 8 + 3 + 1 = 12 bytes. The id must have at
// least four characters.
QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray c = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() & 1)
        c.append('\0');
    return c;
}
// Builds the 16-byte format body. Bits are rounded up to whole bytes per sample, so 16-bit stereo
// at 44100 Hz has frames of 2 * 2 = 4 bytes and a byte rate of 176400.
QByteArray fmtBody(quint16 format, quint16 channels, quint32 rate, quint16 bits)
{
    const quint16 align = quint16(channels * ((bits + 7) / 8));
    return le16(format) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) +
           le16(bits);
}
// The size counts "WAVE" and the chunks but not the eight bytes of "RIFF" and the size field
// itself.
QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// What the tests read back from a wave. A chunk that is absent leaves its array empty, and chunks
// counts every chunk passed, known or not.
struct Parsed {
    QByteArray fmt;
    QByteArray data;
    quint32 riffSize = 0;
    int chunks = 0;
};
// A small reader independent of the code under test. It does not check the RIFF and WAVE marks,
// and input under 12 bytes gives an empty result.
Parsed parse(const QByteArray& wav)
{
    Parsed p;
    if (wav.size() < 12)
        return p;
    p.riffSize = qFromLittleEndian<quint32>(wav.constData() + 4);
    // Chunks start after the 12-byte header, and a chunk header needs 8 bytes. A size that runs
    // past the end does no harm to the copy, since mid() stops at the end of the array.
    for (qsizetype pos = 12; pos + 8 <= wav.size();) {
        const quint32 size = qFromLittleEndian<quint32>(wav.constData() + pos + 4);
        const QByteArray id = wav.mid(pos, 4);
        if (id == "fmt ")
            p.fmt = wav.mid(pos + 8, size);
        if (id == "data")
            p.data = wav.mid(pos + 8, size);
        ++p.chunks;
        // The padding byte of an odd-sized chunk is stepped over too, or the next header would be
        // read one byte early.
        pos += 8 + size + (size & 1);
    }
    return p;
}

// One sample format and the byte that means silence in it: 8-bit PCM is unsigned and rests at
// 0x80, 16-bit PCM is signed and rests at 0.
struct FormatCase {
    const char* name;
    quint16 format, channels;
    quint32 rate;
    quint16 bits;
    char silence;
};

class SoundWaveFormats : public ::testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(SoundWaveFormats, OneSecondComesBackWithAQuarterSecondOfSilenceBehindIt)
{
    const FormatCase& c = GetParam();
    const QByteArray fmt = fmtBody(c.format, c.channels, c.rate, c.bits);
    const int align = c.channels * ((c.bits + 7) / 8);
    QByteArray samples;
    // The bytes run from 1 to 97, so neither 0 nor 0x80 occurs and the added silence cannot be
    // mistaken for samples.
    for (quint32 i = 0; i < c.rate * quint32(align); ++i)
        samples.append(char(1 + i % 97)); // never silent
    // An odd-sized chunk before the samples and a tag chunk after them.
    const QByteArray wav = riff(chunk("fmt ", fmt) + chunk("junk", "abc") + chunk("data", samples) +
                                chunk("LIST", "INFOtags"));

    const QByteArray out = pf::SoundWave::withTrailingSilence(wav, 250);
    const Parsed p = parse(out);
    EXPECT_EQ(p.riffSize, quint32(out.size() - 8));
    EXPECT_EQ(p.fmt, fmt);
    // Just the format and data chunks remain; the junk and LIST chunks are dropped.
    EXPECT_EQ(p.chunks, 2);
    // A quarter second is rounded up to a whole frame: 22050 Hz gives (22050 + 3) / 4 = 5513
    // frames, 44100 Hz gives exactly 11025.
    const qsizetype silenceBytes = qsizetype((c.rate + 3) / 4) * align; // whole frames
    ASSERT_EQ(p.data.size(), samples.size() + silenceBytes);
    EXPECT_EQ(p.data.left(samples.size()), samples);
    EXPECT_EQ(p.data.mid(samples.size()), QByteArray(silenceBytes, c.silence));
    // What the player is given lasts 1.25 s.
    EXPECT_NEAR(double(p.data.size()) / (double(c.rate) * align), 1.25, 1.0 / c.rate);
}

INSTANTIATE_TEST_SUITE_P(, SoundWaveFormats,
                         ::testing::Values(FormatCase{"Pcm8Mono", 1, 1, 22050, 8, char(0x80)},
                                           FormatCase{"Pcm16Stereo", 1, 2, 44100, 16, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player cannot decode floats or an extensible format chunk: such samples,
// and integers wider than 16 bits, come back as plain 16-bit PCM.
TEST(SoundWave, SamplesThePlayerCannotDecodeBecome16BitPcm)
{
    const auto f32 = [](float v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto f64 = [](double v) {
        QByteArray b(8, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    // An extensible chunk has 0xFFFE as its format tag and the real format further back. The 22
    // extra bytes are 2 for the valid bits, 4 for the channel mask and 16 for the subformat, whose
    // first two bytes are the format.
    const auto extensible = [](quint16 format, quint16 channels, quint32 rate, quint16 bits) {
        return fmtBody(0xFFFE, channels, rate, bits) + le16(22) + le16(bits) + le32(4) +
               le16(format) + QByteArray::fromHex("000000001000800000aa00389b71");
    };
    // Wide integers keep their upper 16 bits, so 0x123456 becomes 0x1234. Floats are scaled by
    // 32767 and rounded: 0.5 gives 16383.5 and so 16384. Values beyond full scale are clamped,
    // which makes 2.0 into 32767, and NaN becomes 0. An 8-bit sample is moved from its midpoint
    // and widened: 0xff gives (255 - 128) * 256 = 32512.
    const struct {
        const char* name;
        QByteArray fmt;
        QByteArray samples;
        QList<qint16> expected;
    } cases[] = {
        {"Pcm24",
         fmtBody(1, 1, 8000, 24),
         QByteArray::fromHex("563412"
                             "ffffff"
                             "000080"),
         {0x1234, -1, -32768}},
        {"Pcm32Stereo",
         fmtBody(1, 2, 8000, 32),
         QByteArray::fromHex("ffffff7f"
                             "00000100"
                             "00000000"
                             "00000080"),
         {32767, 1, 0, -32768}},
        {"Float32",
         fmtBody(3, 1, 48000, 32),
         f32(0.5f) + f32(-1.0f) + f32(2.0f) + f32(-3.0f) + f32(std::nanf("")),
         {16384, -32767, 32767, -32767, 0}},
        {"Float64", fmtBody(3, 1, 8000, 64), f64(0.25) + f64(-0.5), {8192, -16384}},
        {"Extensible16",
         extensible(1, 1, 8000, 16),
         QByteArray::fromHex("3412"
                             "00c0"),
         {0x1234, -16384}},
        {"Extensible24", extensible(1, 1, 8000, 24), QByteArray::fromHex("563412"), {0x1234}},
        {"ExtensibleFloat", extensible(3, 1, 8000, 32), f32(0.5f), {16384}},
        {"Extensible8",
         extensible(1, 1, 8000, 8),
         QByteArray::fromHex("80ff00"),
         {0, 32512, -32768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const quint16 channels = qFromLittleEndian<quint16>(c.fmt.constData() + 2);
        const quint32 rate = qFromLittleEndian<quint32>(c.fmt.constData() + 4);
        const Parsed p = parse(pf::SoundWave::withTrailingSilence(
            riff(chunk("fmt ", c.fmt) + chunk("data", c.samples)), 250));
        // The converted wave gets a plain 16-byte format chunk with the same channels and rate,
        // with frame size and byte rate worked out anew for 16 bits.
        EXPECT_EQ(p.fmt, fmtBody(1, channels, rate, 16));
        QList<qint16> values;
        for (qsizetype i = 0; i + 1 < p.data.size(); i += 2)
            values.append(qFromLittleEndian<qint16>(p.data.constData() + i));
        // Counted in samples, not frames: at 8000 Hz a quarter second is 2000 frames, which is
        // 4000 values in stereo.
        const qsizetype silence = qsizetype((rate + 3) / 4) * channels;
        ASSERT_EQ(values.size(), c.expected.size() + silence);
        EXPECT_EQ(values.mid(0, c.expected.size()), c.expected);
        EXPECT_EQ(values.mid(c.expected.size()), QList<qint16>(silence, 0));
    }
}

TEST(SoundWave, LengthIsThePlayingTimeOfTheSamples)
{
    // Two channels of two bytes make a 4-byte frame, so 8000 * 4 bytes last one second at 8000 Hz.
    const QByteArray second =
        riff(chunk("fmt ", fmtBody(1, 2, 8000, 16)) + chunk("data", QByteArray(8000 * 4, 'x')));
    EXPECT_EQ(pf::SoundWave::lengthMs(second), 1000);
    EXPECT_EQ(pf::SoundWave::lengthMs(pf::SoundWave::withTrailingSilence(second, 250)), 1250);
    EXPECT_EQ(pf::SoundWave::lengthMs("ID3 not a wave"), -1);
}

TEST(SoundWave, FilesThatAreNoPlayableWaveComeBackEmpty)
{
    const QByteArray fmt = chunk("fmt ", fmtBody(1, 1, 8000, 16));
    const QByteArray data = chunk("data", QByteArray(100, 'x'));
    // Each file must be refused with an empty result. FrameNotWholeSamples writes its format body
    // by hand because fmtBody always works out a matching frame size; here two 8-bit channels need
    // 2 bytes but the frame claims 3.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"Empty", {}},
        {"NotRiff", "RIFX" + le32(4) + "WAVE" + fmt + data},
        {"NotWave", "RIFF" + le32(4) + "AVI " + fmt + data},
        {"NoFormat", riff(data)},
        {"NoData", riff(fmt)},
        {"ShortFormat", riff(chunk("fmt ", le16(1) + le16(1)) + data)},
        {"Compressed", riff(chunk("fmt ", fmtBody(2, 1, 8000, 4)) + data)},
        {"NoChannels", riff(chunk("fmt ", fmtBody(1, 0, 8000, 16)) + data)},
        {"NoRate", riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + data)},
        {"Float16", riff(chunk("fmt ", fmtBody(3, 1, 8000, 16)) + data)},
        {"Pcm40", riff(chunk("fmt ", fmtBody(1, 1, 8000, 40)) + data)},
        {"ShortExtensible", riff(chunk("fmt ", fmtBody(0xFFFE, 1, 8000, 16)) + data)},
        {"FrameNotWholeSamples",
         riff(chunk("fmt ", le16(1) + le16(2) + le32(8000) + le32(24000) + le16(3) + le16(8)) +
              data)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pf::SoundWave::withTrailingSilence(c.file).isEmpty());
    }
}

TEST(SoundWave, DataCutShortPlaysWhatIsThereInWholeFrames)
{
    // The data chunk claims more than the file holds, and ends inside a frame.
    const QByteArray wav =
        riff(chunk("fmt ", fmtBody(1, 2, 8000, 16))) + "data" + le32(100000) + QByteArray(41, 'x');
    // Of the 41 bytes present, ten 4-byte frames are whole, so 40 bytes stay and the odd one is
    // dropped. The silence is 2000 frames of 4 bytes. It must follow the real samples, not the
    // claimed 100000 bytes.
    const Parsed p = parse(pf::SoundWave::withTrailingSilence(wav, 250));
    EXPECT_EQ(p.data.size(), 40 + 2000 * 4);
    EXPECT_EQ(p.data.left(40), QByteArray(40, 'x'));
}
