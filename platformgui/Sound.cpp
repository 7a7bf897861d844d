#include "platformgui/Sound.h"

#include "platform/SoundWave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QTemporaryFile>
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
QString fileToPlay(const QString& path)
{
    QFile in(path);
    if (in.size() > kMaxCopiedBytes || !in.open(QIODevice::ReadOnly))
        return path;
    const QByteArray padded = SoundWave::withTrailingSilence(in.readAll());
    if (padded.isEmpty())
        return path;
    auto copy = std::make_unique<QTemporaryFile>(QDir::tempPath() +
                                                 QStringLiteral("/razozodi-sound-XXXXXX.wav"));
    if (!copy->open() || copy->write(padded) != padded.size() || !copy->flush())
        return path;
    copy->close();
    const QString name = copy->fileName();
    paddedCopy() = std::move(copy);
    return name;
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
    // One effect at a time: a new alarm sound replaces the one still playing.
    static QPointer<QSoundEffect> effect;
    if (effect)
        effect->deleteLater();
    played = fileToPlay(QFileInfo(path).absoluteFilePath());
    effect = new QSoundEffect();
    effect->setSource(QUrl::fromLocalFile(played));
    effect->setLoopCount(1);
    effect->play();
    return true;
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
