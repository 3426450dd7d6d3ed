/*
 * Test back end: HeadlessAudio keeps bounded logs of requests and a playing flag, and
 * HeadlessPlatform keeps a time-sorted script of input that Poll hands out once the virtual clock
 * reaches each entry, after the poll callback and any pushed input. Presenting only keeps the
 * compose function, so Capture and the frame savers draw the picture when asked.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <filesystem>

namespace zv {

namespace {
// Adds `entry`, dropping the oldest half of the log once it is full.
void Log(std::vector<std::string>& log, std::string entry) {
  // At 2 * kLogKept = 8192 entries the oldest 4096 go, leaving 4096 before the push makes 4097;
  // the log stays between kLogKept and twice that.
  if (log.size() >= 2 * HeadlessAudio::kLogKept)
    log.erase(log.begin(), log.begin() + static_cast<long>(log.size() - HeadlessAudio::kLogKept));
  log.push_back(std::move(entry));
}
}  // namespace

void HeadlessAudio::OpenMidi(const std::string& path) {
  Log(calls, "open " + path);
  openFile = path;
  playing = false;
}
void HeadlessAudio::CloseMidi() {
  Log(calls, "close");
  openFile.clear();
  playing = false;
}
void HeadlessAudio::PlayMidi(int fromMs) {
  Log(calls, fromMs < 0 ? "play" : "play from " + std::to_string(fromMs));
  // Play without an open piece is logged but leaves MidiMode at "".
  if (!openFile.empty()) playing = true;
}
void HeadlessAudio::StopMidi() {
  Log(calls, "stop");
  playing = false;
}
void HeadlessAudio::SeekMidiToStart() { Log(calls, "seek start"); }
std::string HeadlessAudio::MidiMode() {
  if (openFile.empty()) return "";
  return playing ? "playing" : "stopped";
}
void HeadlessAudio::PlayWave(const std::string& path) {
  Log(calls, "wave " + path);
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
  Log(waves, path.substr(path.find_last_of('/') + 1));
}
void HeadlessAudio::FinishPiece() { playing = false; }

void HeadlessPlatform::Schedule(uint32_t ms, const InputEvent& e) {
  // Stable: events for the same moment arrive in the order they were given.
  auto at = std::upper_bound(script_.begin(), script_.end(), ms,
                             [](uint32_t t, const Scheduled& s) { return t < s.at; });
  script_.insert(at, {ms, e});
}
void HeadlessPlatform::KeyAt(uint32_t ms, int key, bool down) {
  Schedule(ms, {down ? EventType::KeyDown : EventType::KeyUp, key});
}
void HeadlessPlatform::TapAt(uint32_t ms, int key) {
  KeyAt(ms, key, true);
  KeyAt(ms + 30, key, false);
}
void HeadlessPlatform::MenuAt(uint32_t ms, int command) { Schedule(ms, {EventType::Menu, command}); }
void HeadlessPlatform::CloseAt(uint32_t ms) { Schedule(ms, {EventType::Close, 0}); }

void HeadlessPlatform::Poll(std::vector<InputEvent>& out) {
  ++polls;
  // The callback runs first, so input it pushes is delivered by this same poll.
  if (onPoll) onPoll(*this);
  while (!pending_.empty()) {
    out.push_back(pending_.front());
    pending_.pop_front();
  }
  // Due entries form a prefix of the sorted script; the signed difference keeps the test right
  // across the 2^32 ms wrap of the clock.
  size_t n = 0;
  while (n < script_.size() && static_cast<int32_t>(now_ - script_[n].at) >= 0) out.push_back(script_[n++].e);
  script_.erase(script_.begin(), script_.begin() + static_cast<long>(n));
  // Once past the deadline, every later poll adds another Close.
  if (hasDeadline_ && static_cast<int32_t>(now_ - deadline_) >= 0) out.push_back({EventType::Close, 0});
}

// Only the way to draw the picture is kept: tests capture frames, and the
// menu bar has nothing to click here.
void HeadlessPlatform::Present(const FrameSource& frame) { lastCompose = frame.compose; }

Surface HeadlessPlatform::Capture() {
  Surface s;
  if (lastCompose) lastCompose(s);
  return s;
}

bool HeadlessPlatform::SaveFrame(const std::string& name) {
  if (FrameFolder().empty()) return true;
  return SaveFramePng(name, Capture());
}

std::string& FrameFolder() {
  static std::string folder;
  return folder;
}

bool SaveFramePng(const std::string& name, const Surface& picture) {
  namespace fs = std::filesystem;
  if (FrameFolder().empty()) return true;
  // Only the file name part is kept, e.g. "a/b/shot.txt" becomes "shot.txt.png" in the frame
  // folder.
  fs::path file = fs::path(name).filename();
  if (file.extension() != ".png") file += ".png";
  std::error_code ec;
  // A failure to create the folder is not reported here; the caller gets SavePng's result.
  fs::create_directories(FrameFolder(), ec);
  return SavePng((fs::path(FrameFolder()) / file).string(), picture);
}

}  // namespace zv
