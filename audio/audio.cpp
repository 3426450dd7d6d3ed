/*
 * Maps music and effect numbers to data files and drives the platform's audio output with them.
 * Music goes close, open, play, and g.MidiPlaying records whether a piece should loop: StartMidi
 * sets it to -1 and StopMidi to 0, and LoopBgm restarts a piece that reports itself stopped only
 * while it is -1.
 */
#include "audio/audio.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/platform.h"
#include "state/game.h"
#include "state/settings.h"

namespace zv {

std::string BgmFile(int n) {
  switch (n) {
    case bgm::Title: return "bg01.mid";
    case bgm::TownAndCastle: return "bg03.mid";
    case bgm::CaveAndRuins: return "bg10.mid";
    case bgm::Village: return "bg11.mid";
    case bgm::Battle: return "bg05.mid";
    case bgm::Victory: return "bg06.mid";
    case bgm::Boss: return "bg07.mid";
    case bgm::Villain: return "bg08.mid";
    case bgm::NightTerrace: return "bg09.mid";
    case bgm::FieldLate: return "bg02.mid";
    case bgm::DarkSummon: return "bg12.mid";
    case bgm::Ending: return "bg13.mid";
    case bgm::MidBoss: return "bg14.mid";
    default: return "";
  }
}

// Clamped before dividing, so 150 gives 1.0, 50 gives 0.5 and -5 gives 0.0.
double VolumeGain(int percent) { return std::clamp(percent, 0, 100) / 100.0; }

void ApplyVolumes(Game& g) {
  g.platform->GetAudio().SetGains(VolumeGain(g.musicVolume), VolumeGain(g.effectsVolume));
}

void CloseMidi(Game& g) { g.platform->GetAudio().CloseMidi(); }

void StopMidi(Game& g) {
  // Cleared first so that LoopBgm stops restarting the piece.
  g.MidiPlaying = 0;
  g.platform->GetAudio().StopMidi();
}

void OpenMidi(Game& g, const std::string& file) {
  Audio& a = g.platform->GetAudio();
  a.CloseMidi();
  a.OpenMidi(g.DataPath(file));
}

void StartMidi(Game& g) {
  g.MidiPlaying = -1;
  g.platform->GetAudio().PlayMidi(-1);
}

void PlayBgm(Game& g, int n) {
  // Closing first means music switched off, or a number meaning silence, still ends whatever
  // played before.
  CloseMidi(g);
  if (g.Settings[setting::Music] != kSoundOn) return;
  if (n == bgm::FieldLate) {
    // The late overworld theme skips its first moment.
    OpenMidi(g, "bg02.mid");
    g.platform->GetAudio().PlayMidi(15);
    StartMidi(g);
    return;
  }
  std::string file = BgmFile(n);
  if (!file.empty()) OpenMidi(g, file);
  // With nothing open the play request fails silently.
  StartMidi(g);
}

void PlaySe(Game& g, int n) {
  if (g.Settings[setting::Effects] != kSoundOn || n < se::kFirst || n > se::kLast) return;
  char name[16];
  // Zero-padded to two digits: effect 3 loads s03.wav.
  std::snprintf(name, sizeof name, "s%02d.wav", n);
  g.platform->GetAudio().PlayWave(g.DataPath(name));
}

void LoopBgm(Game& g) {
  std::string mode = g.platform->GetAudio().MidiMode();
  if (g.GameState == 7) return;  // the ending plays its music once
  // Only the first seven characters are compared, upper-cased, so any case of STOPPED matches.
  std::string head = mode.substr(0, 7);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (head == "STOPPED" && g.MidiPlaying == -1) {
    Audio& a = g.platform->GetAudio();
    a.SeekMidiToStart();
    a.PlayMidi(0);
  }
}

}  // namespace zv
