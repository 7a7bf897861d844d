#include "platformgui/Sound.h"

#include "platform/SoundWave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace pf::Sound
{

namespace
{
std::function<void(const QString&)>& hook()
{
    static std::function<void(const QString&)> h;
    return h;
}

// Larger files are played as they are rather than copied.
constexpr qint64 kMaxCopiedBytes = 64 << 20;

// The copy stays until the next sound: the player reads it while it plays.
std::unique_ptr<QTemporaryFile>& paddedCopy()
{
    static std::unique_ptr<QTemporaryFile> f;
    return f;
}

QString played;

// A copy of a WAV file with silence behind its samples, so the player's early
// stop cuts only silence; the file itself when no copy can be made.
QString fileToPlay(const QString& path, qint64* lengthMs)
{
    QFile in(path);
    if (in.size() > kMaxCopiedBytes || !in.open(QIODevice::ReadOnly))
        return path;
    const QByteArray padded = SoundWave::withTrailingSilence(in.readAll());
    if (padded.isEmpty())
        return path;
    *lengthMs = SoundWave::lengthMs(padded);
    auto copy = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                 QStringLiteral("/razozodi-sound-XXXXXX.wav"));
    if (!copy->open() || copy->write(padded) != padded.size() || !copy->flush())
        return path;
    copy->close();
    const QString name = copy->fileName();
    paddedCopy() = std::move(copy);
    return name;
}

// A player ends once its sound has played, or this long after the sound's
// length when the audio server never lets it start.
constexpr int kPlayerGraceMs = 10000;
// After the sound the player stays a moment, for the server to drain it.
constexpr int kDrainMs = 500;

QPointer<QProcess>& player()
{
    static QPointer<QProcess> p;
    return p;
}

void stopPlayer()
{
    if (QProcess* p = player()) {
        p->disconnect();
        p->kill();
        p->waitForFinished(1000);
        delete p;
    }
}

} // namespace

bool playOnce(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    if (hook()) {
        hook()(path);
        return true;
    }
    static const bool stopsAtEnd = [] {
        qAddPostRoutine(stopPlayer);
        return true;
    }();
    Q_UNUSED(stopsAtEnd);
    qint64 lengthMs = -1;
    played = fileToPlay(QFileInfo(path).absoluteFilePath(), &lengthMs);
    // A file played as it is lasts no longer than at 8000 bytes a second.
    if (lengthMs < 0)
        lengthMs = QFileInfo(path).size() / 8;
    // One sound at a time: a new alarm sound replaces the one still playing.
    if (QProcess* previous = player())
        previous->kill();
    auto* p = new QProcess;
    p->setProgram(QCoreApplication::applicationFilePath());
    p->setArguments(
        {QString::fromLatin1(kPlayerArgument), played, QString::number(lengthMs + kPlayerGraceMs)});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    QObject::connect(p, &QProcess::errorOccurred, p, [p](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            p->deleteLater();
    });
    p->start();
    player() = p;
    return true;
}

int runPlayerIfAsked(int argc, char** argv)
{
    if (argc != 4 || qstrcmp(argv[1], kPlayerArgument) != 0)
        return -1;
    QCoreApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[2]);
    const qint64 limitMs = QByteArray(argv[3]).toLongLong();
    QSoundEffect effect;
    auto done = [] { QTimer::singleShot(kDrainMs, qApp, &QCoreApplication::quit); };
    QObject::connect(&effect, &QSoundEffect::playingChanged, &app, [&effect, done] {
        if (!effect.isPlaying())
            done();
    });
    QObject::connect(&effect, &QSoundEffect::statusChanged, &app, [&effect] {
        if (effect.status() == QSoundEffect::Error)
            QCoreApplication::quit();
    });
    QTimer::singleShot(limitMs > 0 ? limitMs : kPlayerGraceMs, &app, &QCoreApplication::quit);
    effect.setSource(QUrl::fromLocalFile(file));
    effect.setLoopCount(1);
    effect.play();
    return app.exec();
}

QString playedFile()
{
    return played;
}

void setHook(std::function<void(const QString&)> h)
{
    hook() = std::move(h);
}

} // namespace pf::Sound
