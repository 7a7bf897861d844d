#pragma once
// Plays a sound file once, without waiting and without a default sound.
#include <QString>
#include <functional>

namespace pf::Sound
{

bool playOnce(const QString& path);
// The file the player was last given: for a WAV file a copy of it with silence
// behind its samples.
QString playedFile();
// Tests: sounds go to this hook instead of the speakers (nullptr: speakers).
void setHook(std::function<void(const QString& path)> hook);

} // namespace pf::Sound
