// The alarm sound through the real player.
#include "platformgui/Sound.h"
#include "support/LoopWatch.h"
#include "support/SilentServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

namespace
{

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// One second of 16-bit mono at 8000 Hz.
QByteArray oneSecondWave()
{
    QByteArray fmt;
    fmt += QByteArray::fromHex("0100"     // PCM
                               "0100"     // mono
                               "401f0000" // 8000 Hz
                               "803e0000" // bytes per second
                               "0200"     // block align
                               "1000");   // 16 bits
    QByteArray samples;
    for (int i = 0; i < 8000; ++i)
        samples += QByteArray::fromHex(i % 2 ? "0040" : "00c0");
    const QByteArray chunks =
        "fmt " + le32(quint32(fmt.size())) + fmt + "data" + le32(quint32(samples.size())) + samples;
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

// The processes this one has started and that still run.
QStringList children()
{
    QStringList out;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(QCoreApplication::applicationPid());
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
        if (f.open(QIODevice::ReadOnly))
            out += QString::fromLatin1(f.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return out;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Sound, APlayedWaveIsHandedOverWithSilenceBehindItsWholeSound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ring.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(oneSecondWave());
    f.close();

    ASSERT_TRUE(pf::Sound::playOnce(path));
    const QByteArray played = readAll(pf::Sound::playedFile());
    ASSERT_GT(played.size(), 44);
    const quint32 dataBytes = qFromLittleEndian<quint32>(played.constData() + 40);
    EXPECT_EQ(played.mid(36, 4), "data");
    // The whole second, then silence for the player's early stop to cut.
    EXPECT_EQ(dataBytes, 16000u + 4000u);
    EXPECT_EQ(played.mid(44, 16000), oneSecondWave().mid(44));
    EXPECT_EQ(played.mid(44 + 16000), QByteArray(4000, '\0'));
    EXPECT_EQ(readAll(path), oneSecondWave()); // the user's file is left alone
}

TEST(Sound, AFileThatIsNoWaveIsHandedOverAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ring.mp3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ID3 not a wave");
    f.close();
    ASSERT_TRUE(pf::Sound::playOnce(path));
    EXPECT_EQ(pf::Sound::playedFile(), path);
    EXPECT_FALSE(pf::Sound::playOnce(dir.filePath(QStringLiteral("missing.wav"))));
}

TEST(Sound, AnAudioServerThatNeverAnswersHoldsNothing)
{
    QTemporaryDir dir;
    SilentServer server(dir.filePath(QStringLiteral("native")));
    ASSERT_TRUE(server.ok());
    const QByteArray before = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath(QStringLiteral("native"))));
    const QString path = dir.filePath(QStringLiteral("ring.wav"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(oneSecondWave());
    f.close();
    const QStringList others = children();

    // The player waits for the server; this thread's events go on being handled.
    LoopWatch watch;
    ASSERT_TRUE(pf::Sound::playOnce(path));
    ASSERT_TRUE(pf::Sound::playOnce(path)); // replaces the first, still waiting
    QTest::qWait(1500);
    const qint64 longestGap = watch.longestGapMs();
    if (before.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", before);
    EXPECT_LT(longestGap, 500) << "the thread was held for " << longestGap << " ms";
    // One player waits; the one it replaced has ended.
    QStringList players = children();
    for (const QString& pid : others)
        players.removeAll(pid);
    EXPECT_EQ(players.size(), 1) << players.join(QLatin1Char(' ')).toStdString();
}
