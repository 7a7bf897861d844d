#pragma once
// Plays a sound file once, without waiting and without a default sound.
//
// The player is a process of its own (this program, started with
// `kPlayerArgument`): Qt's sound player waits for the audio server on the
// thread that uses it, and a server that takes the connection and never
// answers would hold the windows and the listener for half a minute at a time,
// and the program's end for good.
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

// The player's side: a program's main() calls this first; for a player's
// command line it plays the file and gives the exit status, else -1.
constexpr const char* kPlayerArgument = "--play-sound";
int runPlayerIfAsked(int argc, char** argv);

} // namespace pf::Sound
