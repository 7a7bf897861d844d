// The alarm sound through the real player.
#include "platformgui/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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

// A sound server's socket that takes every connection and never says a word
// (connections wait in its backlog, which to the caller is a taken connection).
class SilentServer
{
public:
    explicit SilentServer(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        std::memcpy(addr.sun_path, p.constData(), size_t(qMin<qsizetype>(p.size(), 107)));
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
               ::listen(m_fd, 64) == 0;
    }
    ~SilentServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
};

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
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longestGap = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGap = qMax(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(20);
    ASSERT_TRUE(pf::Sound::playOnce(path));
    ASSERT_TRUE(pf::Sound::playOnce(path)); // replaces the first, still waiting
    QTest::qWait(1500);
    longestGap = qMax(longestGap, clock.elapsed() - last);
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
