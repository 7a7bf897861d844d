#pragma once
// WAV files as the alarm player is given them.
#include <QByteArray>

namespace pf::SoundWave
{

// The sound player stops a little before the end of its buffer, so a sound is
// handed over with this much silence behind its samples.
constexpr int kTrailingSilenceMs = 250;

// The WAV file `wav` rebuilt with `silenceMs` of silence after its samples (its
// format chunk kept, other chunks dropped). Anything that is not a PCM or float
// WAV with a format and a data chunk comes back empty.
QByteArray withTrailingSilence(const QByteArray& wav, int silenceMs = kTrailingSilenceMs);

} // namespace pf::SoundWave
