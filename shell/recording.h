// Recordings of a game: every input the game consumed, stamped with the
// event pump at which it was consumed, together with everything else that
// decides how a run goes (random seed, settings, start options, the save
// slots on disk at start). Played back on the same build, a recording reaches
// the same state, frame for frame, on any machine and at any speed.
//
// File layout (all numbers little-endian):
//   8 bytes   "ZVREPLAY"
//   u16       format version (kRecordingFormat)
//   u8 + n    game version text
//   u8 + n    the language the game was played in ("ja", ...; 1-15 letters
//             a-z, A-Z or _), from format 2 on (format 1: Japanese)
//   u32       random seed
//   6 x i16   settings
//   u8        option bits (1: developer menu shown)
//   i16       start map (-1: from the logo)
//   u16 + n   start story flags, "n=v,n=v"
//   9 x       save slot file 1-9: u32 length (0xFFFFFFFF: no file) + bytes
//   events:   u8 kind (1 key down, 2 key up, 3 menu command, 4 close box),
//             pumps since the previous event (unsigned LEB128), u8 code
//             (the game's action or menu command; none for the close box).
//             Format 1 kept the keys pressed, which were the actions' own
//             keys, so its codes mean the same actions.
//   end:      u8 0, pumps since the previous event (LEB128), u32 the game's
//             millisecond counter at the end; nothing may follow.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/settings.h"

namespace zv {
struct Game;

inline constexpr uint16_t kRecordingFormat = 2;
inline constexpr const char* kGameVersion = "ZORVANE Ver1.1 (Linux)";
// More than any real recording: hours of play are a few hundred kilobytes.
inline constexpr size_t kMaxRecordingBytes = 64u << 20;

struct RecordedEvent {
  uint32_t pump = 0;  // the event pump (1 = the first) that delivered it
  InputEvent e;
};

struct Recording {
  std::string gameVersion = kGameVersion;
  std::string language = "ja";
  uint32_t seed = 0;
  int16_t settings[setting::Count] = {kSoundOn, kSoundOn, kSpeedNormal, kScreenWindow, 0, 0};
  bool debugMenu = false;
  int16_t startMap = -1;
  std::string startFlags;
  std::optional<std::vector<uint8_t>> slots[9];
  std::vector<RecordedEvent> events;
  uint32_t endPump = 0;    // the last pump of the run
  uint32_t endMillis = 0;  // the game's millisecond counter then
};

// The recording as bytes, and back. The reader trusts nothing: a wrong,
// truncated, damaged or newer file gives false and one line in `error` that
// says what is wrong (without the file's name).
std::vector<uint8_t> RecordingHeaderBytes(const Recording& r);
std::vector<uint8_t> RecordedEventBytes(uint32_t pumpsSince, const InputEvent& e);
std::vector<uint8_t> RecordingEndBytes(uint32_t pumpsSince, uint32_t endMillis);
std::vector<uint8_t> RecordingBytes(const Recording& r);
bool ParseRecordingBytes(const uint8_t* data, size_t size, Recording& out, std::string& error);
// Reads and parses a file; the error line names the file.
bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error);

// Writes the save slots a recording started with into `dir` (made when
// missing); refuses a folder that already holds slots or settings, so a
// replay never overwrites a player's saves. "" on success, else one line.
std::string PrepareReplaySaves(const Recording& r, const std::string& dir);

// Sits between the game and its platform. Recording, it writes down every
// input it hands to the game; replaying, it hands over the recorded inputs at
// their pumps instead of the live ones and closes the game where the
// recording ended. With its own clock (for a real window), the game's
// millisecond counter advances exactly 1 ms per idle call, as on the headless
// back end, and real time only paces it; Tab held paces it four times faster.
class InputTape : public Platform {
 public:
  enum class Mode { Pass, Record, Replay };
  InputTape(Platform& inner, Mode mode, bool ownClock);
  ~InputTape() override;

  // Recording: opens a new file beside the one asked for now (so a bad path
  // is told before playing); the header follows at start-up, from
  // SettingsRead, and the file takes its name once Finish wrote its end.
  bool OpenRecordingFile(const std::string& path, std::string& error);
  // Recording into memory instead (tests).
  void RecordIntoMemory() { memory_ = true; }
  // Replaying.
  void SetReplay(Recording r);
  // Real-time pacing of the own clock (on by default; tests turn it off).
  void SetPacing(bool on) { pacing_ = on; }
  // The real time the own clock is paced against: a microsecond counter and
  // a sleep. The machine's steady clock unless replaced (tests put in one
  // that moves only when slept on, so what they measure is what the pacing
  // asks for, never how busy the machine is).
  struct RealTime {
    std::function<int64_t()> nowUs;
    std::function<void(int64_t us)> sleepUs;
  };
  void SetRealTime(RealTime t) { real_ = std::move(t); }
  // Ends every run at this virtual time, with the close box.
  void SetDeadline(uint32_t ms) { deadline_ = ms; hasDeadline_ = true; }

  // The start options a recording is made with, or a replay must use.
  void ApplyToStart(StartOptions& opt);
  // Start-up, after the settings were read: records them (and the save slots
  // on disk) or puts the recorded ones in place.
  void SettingsRead(Game& g);
  // After the game quit: writes the end of a recording. False with `error`
  // when the file could not be written whole, or when a replay did not end
  // where its recording did.
  bool Finish(std::string& error);

  // Asks every tape to close the game at its next pump, as the close box
  // would: safe to call from a signal handler, so Ctrl+C ends a recording
  // with its end mark instead of cutting it short.
  static void CloseSoon();

  const Recording& recording() const { return rec_; }
  uint32_t pumps() const { return pumps_; }

  uint32_t Millis() override;
  void Poll(std::vector<InputEvent>& out) override;
  void Idle() override;
  void Present(const FrameSource& frame) override { inner_.Present(frame); }
  bool WindowPicture(Surface& out) override { return inner_.WindowPicture(out); }
  void SetFullscreen(bool on) override { inner_.SetFullscreen(on); }
  int WindowScale() override { return inner_.WindowScale(); }
  void SetWindowScale(int s) override { inner_.SetWindowScale(s); }
  int LargestWindowScale() override { return inner_.LargestWindowScale(); }
  bool PacedFast() override { return fast_; }
  Audio& GetAudio() override { return inner_.GetAudio(); }

 private:
  void Write(const std::vector<uint8_t>& bytes);
  Platform& inner_;
  Mode mode_;
  bool ownClock_;
  Recording rec_;
  NewFile file_;
  std::string path_;
  bool memory_ = false;
  bool writeFailed_ = false;
  std::string writeError_;
  bool headerWritten_ = false;
  uint32_t pumps_ = 0, lastEventPump_ = 0;
  size_t next_ = 0;  // next recorded event to hand over
  bool endReached_ = false, stoppedEarly_ = false;
  uint32_t deadline_ = 0;
  bool hasDeadline_ = false;
  // Own clock and its pacing against real time.
  uint32_t clock_ = 0, paceClock_ = 0;
  int64_t paceRealUs_ = -1;
  bool fast_ = false;
  bool tabDown_ = false;
  // The game whose fast-forward mode and speed the pacing follows (set once
  // its settings are read).
  const Game* game_ = nullptr;
  bool pacing_ = true;
  RealTime real_;
};

}  // namespace zv
