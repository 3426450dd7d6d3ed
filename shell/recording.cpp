/*
 * Turns a run of the game into bytes and back, and plays it through the InputTape platform
 * wrapper. The header, event and end pieces are built by separate functions, so the tape can write
 * a recording as it is played and RecordingBytes can build the same bytes from memory. The parser
 * checks each field as it reads it, keeps only the first error, and fills the caller's Recording
 * only when the whole file passed. The tape needs ApplyToStart before the game starts,
 * SettingsRead (through the hook it installs) once settings are read, Poll and Idle each frame,
 * and Finish after the game quits.
 */
#include "shell/recording.h"

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "base/bytes.h"
#include "base/read_file.h"
#include "data/language.h"
#include "loop/loop.h"
#include "loop/stop_signals.h"
#include "map/load_map.h"
#include "menus/save_slots.h"
#include "state/game.h"
#include "state/settings.h"

namespace zv {

namespace {

// Eight bytes with no terminating NUL; it is compared with memcmp, never read as a C string.
constexpr char kMagic[8] = {'Z', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Length written in place of a save slot's size when that slot had no file; the reader skips such
// a slot and leaves it empty.
constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
// The first byte of each event; kEnd marks the end record, after which only the millisecond
// counter may follow.
enum : uint8_t { kEnd = 0, kKeyDown = 1, kKeyUp = 2, kMenu = 3, kClose = 4 };

// Unsigned LEB128, seven bits at a time with the low bits first and the top bit set on every byte
// but the last: 300 is written as 0xAC 0x02.
void PutVarint(std::vector<uint8_t>& b, uint32_t v) {
  while (v >= 0x80) {
    b.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  b.push_back(static_cast<uint8_t>(v));
}

// The keys a recording can hold. F12 is not among them: the recorder never
// writes a screenshot down, so a replay takes none but its viewer's own.
bool KnownKey(int code) {
  switch (code) {
    case VK_TAB: case VK_ESCAPE: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_X: case VK_Z: case VK_F2:
      return true;
    default:
      return false;
  }
}

// Matches the one-byte length field's 1-15 limit; the writer cuts a longer name to this.
constexpr size_t kMaxLanguageBytes = 15;

// Refuses an empty name as well as any byte outside ASCII letters and underscore.
bool LanguageNameOk(const std::string& name) {
  if (name.empty() || name.size() > kMaxLanguageBytes) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
  return true;
}

// Menu commands that change only how the game sounds and how fast the
// viewer sees it, nothing in the game: they are not written down, and a
// replay's viewer may use them.
bool ViewerCommand(const InputEvent& e) {
  // The ranges assume the volume and fast-forward commands are numbered contiguously between their
  // first and last names.
  return e.type == EventType::Menu &&
         ((e.code >= CMD_MUSIC_VOLUME0 && e.code <= CMD_MUSIC_VOLUME100) ||
          (e.code >= CMD_EFFECTS_VOLUME0 && e.code <= CMD_EFFECTS_VOLUME100) ||
          (e.code >= CMD_FF_HOLD && e.code <= CMD_FF_SPEED8) || e.code == CMD_KEY_SETTINGS);
}

// Reads the bytes front to back; the first shortfall or bad value stops it
// with a message, and every later read gives 0.
struct Reader {
  const uint8_t* p;
  size_t size, at = 0;
  std::string error;
  // Once an error is set every later read fails, so the parser can read on and check the error
  // only where it matters. `size - at` cannot underflow while `at` stays within `size`.
  bool Need(size_t n) {
    if (!error.empty()) return false;
    if (size - at < n) {
      error = "is cut short: it ends at byte " + std::to_string(size) + " before its end mark";
      return false;
    }
    return true;
  }
  // Only the first problem is kept; its offset is where reading stood when it was found.
  void Bad(const std::string& what) {
    if (error.empty()) error = "is damaged: " + what + " at byte " + std::to_string(at);
  }
  uint8_t U8() { return Need(1) ? p[at++] : 0; }
  uint16_t U16() {
    if (!Need(2)) return 0;
    uint16_t v = LoadLe16(p + at);
    at += 2;
    return v;
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    // Assembles the four bytes little-endian by hand, the lowest first.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[at + i]) << (8 * i);
    at += 4;
    return v;
  }
  // At most five bytes (shifts 0 to 28). A fifth byte that still has its continuation bit set, or
  // a value past 32 bits (for example 0xFF 0xFF 0xFF 0xFF 0x1F), falls through to Bad. Five bytes
  // ending in 0x0F give 0xFFFFFFFF and are accepted.
  uint32_t Varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t b = U8();
      if (!error.empty()) return 0;
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        if (v > 0xFFFFFFFFu) break;
        return static_cast<uint32_t>(v);
      }
    }
    Bad("a pump count out of range");
    return 0;
  }
  // On a shortfall this gives "" and consumes nothing.
  std::string Text(size_t n) {
    if (!Need(n)) return "";
    std::string s(reinterpret_cast<const char*>(p + at), n);
    at += n;
    return s;
  }
};

}  // namespace

// Each text is cut to what its length field can hold (255 for the version, 15 for the language,
// 0xFFFF for the flags), so the length written always matches the bytes that follow it.
std::vector<uint8_t> RecordingHeaderBytes(const Recording& r) {
  std::vector<uint8_t> b(kMagic, kMagic + 8);
  AppendLe16(b, kRecordingFormat);
  const std::string version = r.gameVersion.substr(0, 255);
  b.push_back(static_cast<uint8_t>(version.size()));
  b.insert(b.end(), version.begin(), version.end());
  const std::string language = r.language.substr(0, kMaxLanguageBytes);
  b.push_back(static_cast<uint8_t>(language.size()));
  b.insert(b.end(), language.begin(), language.end());
  AppendLe32(b, r.seed);
  // Settings are written as the raw 16-bit pattern; the reader casts them back to int16_t.
  for (int16_t s : r.settings) AppendLe16(b, static_cast<uint16_t>(s));
  b.push_back(r.debugMenu ? 1 : 0);
  AppendLe16(b, static_cast<uint16_t>(r.startMap));
  const std::string flags = r.startFlags.substr(0, 0xFFFF);
  AppendLe16(b, static_cast<uint16_t>(flags.size()));
  b.insert(b.end(), flags.begin(), flags.end());
  for (const auto& slot : r.slots) {
    if (!slot) {
      AppendLe32(b, kNoSlot);
      continue;
    }
    AppendLe32(b, static_cast<uint32_t>(slot->size()));
    b.insert(b.end(), slot->begin(), slot->end());
  }
  return b;
}

// A key-down three pumps after the last event becomes the kind byte 1, the varint 3 and the code's
// low byte. The close box has no code byte.
std::vector<uint8_t> RecordedEventBytes(uint32_t pumpsSince, const InputEvent& e) {
  std::vector<uint8_t> b;
  switch (e.type) {
    case EventType::KeyDown: b.push_back(kKeyDown); break;
    case EventType::KeyUp: b.push_back(kKeyUp); break;
    case EventType::Menu: b.push_back(kMenu); break;
    case EventType::Close: b.push_back(kClose); break;
  }
  PutVarint(b, pumpsSince);
  if (e.type != EventType::Close) b.push_back(static_cast<uint8_t>(e.code));
  return b;
}

std::vector<uint8_t> RecordingEndBytes(uint32_t pumpsSince, uint32_t endMillis) {
  std::vector<uint8_t> b{kEnd};
  PutVarint(b, pumpsSince);
  AppendLe32(b, endMillis);
  return b;
}

// Events must be in non-decreasing pump order: each delta is an unsigned difference from the
// previous event's pump, and the end's delta is taken from the last event.
std::vector<uint8_t> RecordingBytes(const Recording& r) {
  std::vector<uint8_t> b = RecordingHeaderBytes(r);
  uint32_t last = 0;
  for (const RecordedEvent& e : r.events) {
    std::vector<uint8_t> eb = RecordedEventBytes(e.pump - last, e.e);
    b.insert(b.end(), eb.begin(), eb.end());
    last = e.pump;
  }
  std::vector<uint8_t> end = RecordingEndBytes(r.endPump - last, r.endMillis);
  b.insert(b.end(), end.begin(), end.end());
  return b;
}

bool ParseRecordingBytes(const uint8_t* data, size_t size, Recording& out, std::string& error) {
  Reader in{data, size, 0, {}};
  Recording r;
  // The magic is checked on the raw bytes before anything else, so a foreign file gets this
  // message rather than a truncation error.
  if (size < 8 || std::memcmp(data, kMagic, 8) != 0) {
    error = "is not a ZORVANE recording";
    return false;
  }
  in.at = 8;
  // A newer format returns at once with its own message, before any field it might have changed is
  // read.
  uint16_t format = in.U16();
  if (in.error.empty() && format > kRecordingFormat) {
    error = "was made by a newer version of the game (recording format " + std::to_string(format) +
            "; this one plays format " + std::to_string(kRecordingFormat) + ")";
    return false;
  }
  if (in.error.empty() && format == 0) in.Bad("format version 0");
  r.gameVersion = in.Text(in.U8());
  // The version must match exactly, because another build may not replay the same inputs to the
  // same state.
  if (in.error.empty() && r.gameVersion != kGameVersion) {
    error = "was made by " + (r.gameVersion.empty() ? std::string("an unknown game") : r.gameVersion) +
            ", not by " + kGameVersion + ", and would not play back the same";
    return false;
  }
  // Format 1 has no language field; the Recording default stays in place.
  if (format >= 2) {
    const size_t at = in.at;
    r.language = in.Text(in.U8());
    if (in.error.empty() && !LanguageNameOk(r.language)) {
      // Moves back to the length byte so the reported offset is where the name starts.
      in.at = at;
      in.Bad("a language name that is none");
    }
  }
  r.seed = in.U32();
  for (int16_t& s : r.settings) s = static_cast<int16_t>(in.U16());
  // Each setting must lie between 0 and its own limit in kSettingLimits.
  for (int i = 0; i < setting::Count; ++i)
    if (in.error.empty() && (r.settings[i] < 0 || r.settings[i] > kSettingLimits[i]))
      in.Bad("setting " + std::to_string(i));
  uint8_t options = in.U8();
  // Only bit 0 is defined; any other set bit is refused.
  if (in.error.empty() && options > 1) in.Bad("unknown options");
  r.debugMenu = options & 1;
  r.startMap = static_cast<int16_t>(in.U16());
  // -1 means the game starts from the logo, so it is not looked up as a map.
  if (in.error.empty() && r.startMap != -1 && !MapNumberExists(r.startMap)) in.Bad("a start map that does not exist");
  r.startFlags = in.Text(in.U16());
  for (auto& slot : r.slots) {
    uint32_t n = in.U32();
    // After an error the loop keeps running, but U32 returns 0 and every later slot stays empty.
    if (!in.error.empty() || n == kNoSlot) continue;
    // One byte more than a slot file may hold is still accepted.
    if (n > kMaxSlotFileBytes + 1) {
      in.Bad("a save slot of " + std::to_string(n) + " bytes");
      break;
    }
    if (!in.Need(n)) break;
    slot.emplace(data + in.at, data + in.at + n);
    in.at += n;
  }
  // Pumps are summed in 64 bits so a run of deltas that passes 32 bits is caught, not wrapped.
  uint64_t pump = 0;
  bool ended = false;
  while (in.error.empty() && !ended) {
    uint8_t kind = in.U8();
    uint32_t delta = in.Varint();
    pump += delta;
    if (in.error.empty() && pump > 0xFFFFFFFFu) in.Bad("a pump count out of range");
    if (!in.error.empty()) break;
    InputEvent e{EventType::Close, 0};
    switch (kind) {
      // Reads the end's millisecond counter. Setting `ended` stops the loop, so any bytes after
      // the end mark are caught by the size check below.
      case kEnd:
        r.endPump = static_cast<uint32_t>(pump);
        r.endMillis = in.U32();
        ended = true;
        continue;
      case kKeyDown: case kKeyUp:
        e.type = kind == kKeyDown ? EventType::KeyDown : EventType::KeyUp;
        e.code = in.U8();
        // F12 gets its own message because the recorder drops screenshots on purpose.
        if (in.error.empty() && e.code == VK_F12) in.Bad("a screenshot key, which recordings never hold,");
        else if (in.error.empty() && !KnownKey(e.code)) in.Bad("an unknown key");
        break;
      case kMenu:
        e.type = EventType::Menu;
        e.code = in.U8();
        // Takes CMD_SCALE4 to be the highest menu command the game knows.
        if (in.error.empty() && e.code > CMD_SCALE4) in.Bad("an unknown menu command");
        break;
      case kClose:
        break;
      default:
        in.at -= 1;
        in.Bad("an unknown kind of input");
        // Bad has set the error, so the while condition ends the loop.
        continue;
    }
    if (in.error.empty()) r.events.push_back({static_cast<uint32_t>(pump), e});
  }
  // Nothing may follow the end mark; three stray bytes give "3 bytes after the end mark".
  if (in.error.empty() && in.at != size) {
    in.Bad(std::to_string(size - in.at) + " bytes after the end mark");
  }
  if (!in.error.empty()) {
    error = in.error;
    return false;
  }
  // `out` is written only here, so a failed parse leaves the caller's Recording as it was.
  out = std::move(r);
  return true;
}

bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error) {
  std::vector<uint8_t> bytes;
  ReadStatus s = ReadRegularFile(path, kMaxRecordingBytes, bytes);
  if (s != ReadStatus::Ok) {
    error = "the recording '" + path + "' " + ReadStatusText(s);
    return false;
  }
  // A file over the limit gets its own message; 64 << 20 is shown as 64 MB.
  if (bytes.size() > kMaxRecordingBytes) {
    error = "the recording '" + path + "' is larger than any recording (over " +
            std::to_string(kMaxRecordingBytes >> 20) + " MB)";
    return false;
  }
  std::string why;
  if (!ParseRecordingBytes(bytes.data(), bytes.size(), out, why)) {
    error = "the recording '" + path + "' " + why;
    return false;
  }
  return true;
}

std::string PrepareReplaySaves(const Recording& r, const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error from making the folders is ignored: whether a directory now exists decides.
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir)) return "the save folder '" + dir + "' cannot be made";
  for (int n = 0; n < 9; ++n) {
    // Every name is checked before anything is written, so a refused folder is left untouched.
    // symlink_status makes even a dangling link count as present.
    for (const std::string& name : {SlotFileName(n), std::string("opti.dat")}) {
      if (fs::exists(fs::symlink_status(fs::path(dir) / name)))
        return "the save folder '" + dir + "' already holds " + name +
               "; a replay starts from the recording's own saves: give it an empty folder";
    }
  }
  for (int n = 0; n < 9; ++n) {
    if (!r.slots[n]) continue;
    const std::string path = (fs::path(dir) / SlotFileName(n)).string();
    // "x" makes the open fail if the file exists, so a file that appears after the check is not
    // overwritten either.
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    bool ok = f != nullptr;
    if (f) {
      ok = std::fwrite(r.slots[n]->data(), 1, r.slots[n]->size(), f) == r.slots[n]->size();
      // A failed close also counts as a failed write, since buffered bytes may be lost there.
      ok = std::fclose(f) == 0 && ok;
    }
    if (!ok) return "the save slot '" + path + "' cannot be written: " + std::strerror(errno);
  }
  return "";
}

void InputTape::CloseSoon() { RequestStop(); }

InputTape::InputTape(Platform& inner, Mode mode, bool ownClock) : inner_(inner), mode_(mode), ownClock_(ownClock) {
  using namespace std::chrono;
  // Defaults to the machine's steady clock in microseconds and a real sleep; SetRealTime can
  // replace both.
  real_.nowUs = [] { return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count(); };
  real_.sleepUs = [](int64_t us) { std::this_thread::sleep_for(microseconds(us)); };
}

InputTape::~InputTape() = default;

bool InputTape::OpenRecordingFile(const std::string& path, std::string& error) {
  // Stored before opening so Finish can name the file in its error.
  path_ = path;
  std::string why;
  if (!file_.Open(path, &why)) {
    error = "the recording '" + path + "' cannot be written: " + why;
    return false;
  }
  return true;
}

void InputTape::SetReplay(Recording r) {
  rec_ = std::move(r);
  // Starts handing over from the first recorded event again.
  next_ = 0;
}

void InputTape::ApplyToStart(StartOptions& opt) {
  if (mode_ == Mode::Record) {
    // The seed must be known to be written down: take one from the clock now.
    if (opt.seed < 0)
      opt.seed = static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7FFFFFFF);
    rec_.seed = static_cast<uint32_t>(opt.seed);
    rec_.debugMenu = opt.debugMenu;
    rec_.startMap = static_cast<int16_t>(opt.startMap);
    rec_.startFlags = opt.startFlags;
  } else if (mode_ == Mode::Replay) {
    opt.seed = static_cast<int>(rec_.seed & 0x7FFFFFFF);
    opt.debugMenu = rec_.debugMenu;
    opt.startMap = rec_.startMap;
    opt.startFlags = rec_.startFlags;
    // A replay uses the recorded screen mode in place of the viewer's own setting.
    opt.forceScreenMode = rec_.settings[setting::ScreenMode];
  }
  if (mode_ != Mode::Pass) {
    // Wraps any hook already set, so both run with the earlier one first. The lambda captures
    // `this`, so the tape must outlive the game's start-up.
    StartOptions::Hook before = opt.settingsRead;
    opt.settingsRead = [this, before](Game& g) {
      if (before) before(g);
      SettingsRead(g);
    };
  }
}

void InputTape::SettingsRead(Game& g) {
  // Tab changes the pace of the real clock only: the game's own clock must
  // not depend on it, or the pumps of a replay would not match.
  g.fastForwardAllowed = false;
  // Kept for Idle and Poll, which follow its fast-forward mode and speed.
  game_ = &g;
  if (mode_ == Mode::Record) {
    std::copy(std::begin(g.Settings), std::end(g.Settings), rec_.settings);
    rec_.language = g.language;
    for (int n = 0; n < 9; ++n) {
      std::vector<uint8_t> bytes;
      if (ReadRegularFile(g.SavePath(SlotFileName(n)), kMaxSlotFileBytes, bytes) == ReadStatus::Ok) {
        // Only what the slot's layout holds: whatever lies past it (the
        // rest of some other file a link leads to) is nothing of the game's.
        bytes.resize(SlotLayoutBytes(bytes.data(), bytes.size()));
        rec_.slots[n] = std::move(bytes);
      }
    }
    // The header is written only now, once the settings, language and slots it holds are known.
    Write(RecordingHeaderBytes(rec_));
    headerWritten_ = true;
  } else if (mode_ == Mode::Replay) {
    std::copy(std::begin(rec_.settings), std::end(rec_.settings), g.Settings);
    // The recorded settings replace those read from disk before the game uses them.
    CheckMarksFromSettings(g);
    // Played in the language it was made in: the texts' lengths pace the
    // messages, so another language would not meet the same pumps.
    if (std::string error; !SetLanguage(g, rec_.language, error)) TellOnce(g, error);
  }
}

void InputTape::Write(const std::vector<uint8_t>& bytes) {
  // After the first failure nothing more is written and writeError_ keeps the first reason;
  // without an open file the events live only in rec_.
  if (!file_.IsOpen() || writeFailed_) return;
  if (!file_.Write(bytes.data(), bytes.size(), &writeError_)) writeFailed_ = true;
}

uint32_t InputTape::Millis() { return ownClock_ ? clock_ : inner_.Millis(); }

void InputTape::Idle() {
  if (!ownClock_) {
    inner_.Idle();
    return;
  }
  // One idle call is exactly one millisecond of the game's clock, whatever real time passes.
  ++clock_;
  if (!pacing_) return;
  // Pace the clock against real time: sleep until the real time of this
  // tick has come, as many times sooner as the player's fast-forward speed
  // while it is on. A machine that falls far behind drops the lag instead of
  // racing to catch up.
  const int64_t nowUs = real_.nowUs();
  if (paceRealUs_ < 0) {
    paceRealUs_ = nowUs;
    paceClock_ = clock_;
  }
  const int pace = fast_ ? (game_ ? FastForwardSpeed(*game_) : ShellState::kFastForward) : 1;
  // Counted from an anchor: at pace 4, 100 ticks past the anchor fall due 25,000 µs after its real
  // time.
  const int64_t dueUs = paceRealUs_ + static_cast<int64_t>(clock_ - paceClock_) * 1000 / pace;
  if (dueUs > nowUs) {
    real_.sleepUs(dueUs - nowUs);
  } else if (nowUs - dueUs > 250000) {
    paceRealUs_ = nowUs;
    paceClock_ = clock_;
  }
}

void InputTape::Poll(std::vector<InputEvent>& out) {
  // Counted first, so the first pump is 1, matching RecordedEvent's numbering.
  ++pumps_;
  std::vector<InputEvent> live;
  inner_.Poll(live);
  if (TakeStopRequest()) {
    // Handled like the close box from the window: recorded, and it ends a replay.
    live.push_back({EventType::Close, 0});
  }
  for (const InputEvent& e : live) {
    const bool key = e.type == EventType::KeyDown || e.type == EventType::KeyUp;
    // Tab is consumed here: the game never sees it and it is never recorded.
    if (ownClock_ && mode_ != Mode::Pass && key && e.code == VK_TAB) {
      // Held or toggled as the player chose, as in play. Re-base the pacing
      // so the new speed counts from now.
      const bool down = e.type == EventType::KeyDown;
      if (game_ && game_->fastForwardToggle) {
        // In toggle mode only a press that was not already down flips the pace, so key repeats
        // while holding Tab change nothing.
        if (down && !tabDown_) fast_ = !fast_;
      } else {
        fast_ = down;
      }
      tabDown_ = down;
      paceRealUs_ = -1;
      continue;
    }
    if (ViewerCommand(e)) {
      // Viewer commands reach the game but are never recorded, in either mode.
      if (e.code == CMD_FF_HOLD || e.code == CMD_FF_TOGGLE) fast_ = false;  // a new mode starts at the normal pace
      out.push_back(e);
      continue;
    }
    if (mode_ == Mode::Replay) {
      // Watching a replay: the live keys do not play, but Escape and the
      // close box stop it and F12 still takes a screenshot.
      if (e.type == EventType::Close || (e.type == EventType::KeyDown && e.code == VK_ESCAPE)) {
        out.push_back({EventType::Close, 0});
        stoppedEarly_ = true;
      }
      else if (key && e.code == VK_F12)
        out.push_back(e);
      continue;
    }
    out.push_back(e);
    // A screenshot changes nothing in the game; it is not played back.
    if (mode_ == Mode::Record && !(key && e.code == VK_F12)) {
      // Written at once as well as kept in rec_, so the file grows with the run.
      Write(RecordedEventBytes(pumps_ - lastEventPump_, e));
      rec_.events.push_back({pumps_, e});
      lastEventPump_ = pumps_;
    }
  }
  if (mode_ == Mode::Replay) {
    while (next_ < rec_.events.size() && rec_.events[next_].pump <= pumps_) out.push_back(rec_.events[next_++].e);
    // From the end pump on, every pump asks the game to close.
    if (pumps_ >= rec_.endPump) {
      endReached_ = true;
      out.push_back({EventType::Close, 0});
    }
  }
  // Compared as a signed difference so the test still holds if the counter wraps: deadline
  // 0xFFFFFFF0 and clock 0x10 differ by +0x20.
  if (hasDeadline_ && static_cast<int32_t>(Millis() - deadline_) >= 0) {
    out.push_back({EventType::Close, 0});
    stoppedEarly_ = true;
    if (mode_ == Mode::Record) {
      // The deadline's close is recorded, so the replay reaches its own close at the same pump.
      Write(RecordedEventBytes(pumps_ - lastEventPump_, out.back()));
      rec_.events.push_back({pumps_, out.back()});
      lastEventPump_ = pumps_;
    }
  }
}

bool InputTape::Finish(std::string& error) {
  if (mode_ == Mode::Record) {
    rec_.endPump = pumps_;
    rec_.endMillis = Millis();
    // A run that ended before SettingsRead still gets its header.
    if (!headerWritten_) Write(RecordingHeaderBytes(rec_));
    Write(RecordingEndBytes(pumps_ - lastEventPump_, rec_.endMillis));
    // Put in place only now that it is whole; a failed one is dropped and
    // whatever the name held before stays.
    if (file_.IsOpen() && !writeFailed_ && !file_.Commit(true, &writeError_)) writeFailed_ = true;
    file_.Abandon();
    if (writeFailed_) {
      error = "the recording '" + path_ + "' could not be written whole (" + writeError_ + ")";
      return false;
    }
  } else if (mode_ == Mode::Replay) {
    // Stopped early on purpose (a deadline, the player), nothing to compare.
    if (stoppedEarly_ && pumps_ <= rec_.endPump) return true;
    // Both the pump count and the game's millisecond counter must match exactly; in Pass mode
    // Finish always gives true.
    if (pumps_ != rec_.endPump || Millis() != rec_.endMillis) {
      error = "the replay went out of step with its recording: it ended at pump " + std::to_string(pumps_) + ", " +
              std::to_string(Millis()) + " ms, the recording at pump " + std::to_string(rec_.endPump) + ", " +
              std::to_string(rec_.endMillis) + " ms (a different build or data folder?)";
      return false;
    }
  }
  return true;
}

}  // namespace zv
