#include "platform/Sound.h"

#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace pf::Sound {

namespace {
std::function<void(const QString&)>& hook()
{
    static std::function<void(const QString&)> h;
    return h;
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
    effect = new QSoundEffect();
    effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    effect->setLoopCount(1);
    effect->play();
    return true;
}

void setHook(std::function<void(const QString&)> h) { hook() = std::move(h); }

} // namespace pf::Sound
