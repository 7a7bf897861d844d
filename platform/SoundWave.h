#pragma once
// WAV files as the alarm player is given them.
#include <QByteArray>

namespace pf::SoundWave
{

// The sound player stops a little before the end of its buffer, so a sound is
// handed over with this much silence behind its samples.
constexpr int kTrailingSilenceMs = 250;

// The WAV file `wav` rebuilt with `silenceMs` of silence after its samples
// (other chunks dropped). 8- and 16-bit PCM keep their format chunk; other
// sample formats (24- and 32-bit integers, 32- and 64-bit floats, also inside
// an extensible format chunk), which the player cannot decode, become 16-bit
// PCM. Anything else comes back empty.
QByteArray withTrailingSilence(const QByteArray& wav, int silenceMs = kTrailingSilenceMs);

// How long the samples of a WAV file play, in milliseconds; -1 for anything
// withTrailingSilence does not take.
qint64 lengthMs(const QByteArray& wav);

} // namespace pf::SoundWave
