#include "audio/audio.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "state/game.h"
#include "platform/platform.h"

namespace zv {

std::string BgmFile(int n) {
  switch (n) {
    case 1: return "bg01.mid";
    case 2: return "bg03.mid";
    case 3: return "bg10.mid";
    case 4: return "bg11.mid";
    case 6: return "bg05.mid";
    case 7: return "bg06.mid";
    case 8: return "bg07.mid";
    case 9: return "bg08.mid";
    case 10: return "bg09.mid";
    case 11: return "bg02.mid";
    case 12: return "bg12.mid";
    case 13: return "bg13.mid";
    case 14: return "bg14.mid";
    default: return "";
  }
}

double VolumeGain(int percent) { return std::clamp(percent, 0, 100) / 100.0; }

void ApplyVolumes(Game& g) {
  g.platform->GetAudio().SetGains(VolumeGain(g.musicVolume), VolumeGain(g.effectsVolume));
}

void CloseMidi(Game& g) { g.platform->GetAudio().CloseMidi(); }

void StopMidi(Game& g) {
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
  CloseMidi(g);
  if (g.Settings[0] != 0) return;
  if (n == 11) {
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
  if (g.Settings[1] != 0 || n < 1 || n > 28) return;
  char name[16];
  std::snprintf(name, sizeof name, "s%02d.wav", n);
  g.platform->GetAudio().PlayWave(g.DataPath(name));
}

void LoopBgm(Game& g) {
  std::string mode = g.platform->GetAudio().MidiMode();
  if (g.GameState == 7) return;  // the ending plays its music once
  std::string head = mode.substr(0, 7);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (head == "STOPPED" && g.MidiPlaying == -1) {
    Audio& a = g.platform->GetAudio();
    a.SeekMidiToStart();
    a.PlayMidi(0);
  }
}

}  // namespace zv
