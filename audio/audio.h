// Background music by number and one-shot sound effects.
#pragma once
#include <string>

#include "state/sounds.h"

namespace zv {
struct Game;

// n is a bgm:: piece, or any other number for silence.
void PlayBgm(Game& g, int n);
// n is an se:: effect; any other number plays nothing.
void PlaySe(Game& g, int n);
void CloseMidi(Game& g);
void StopMidi(Game& g);
void OpenMidi(Game& g, const std::string& file);
void StartMidi(Game& g);
// Run once a second: restarts a piece that has played to its end.
void LoopBgm(Game& g);

// The amplitude factor of a volume in percent: volume / 100, so 50 % is
// 6 dB below 100 % (20 log10 0.5 = -6.02), 10 % is 20 dB below and 0 % is
// silent. Out-of-range volumes are held to 0-100.
double VolumeGain(int percent);
// Hands the game's music and effect volumes to the audio output.
void ApplyVolumes(Game& g);

// The file of a music number, or "" for numbers that mean silence.
std::string BgmFile(int n);

}  // namespace zv
