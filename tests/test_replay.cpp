// Recordings: a run recorded through the input tape plays back to the same
// state, the same last frame and the same files; broken recordings are
// refused with a message that says what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

#include "platform/bound_input.h"
#include "playthrough_data.h"
#include "shell/recording.h"
#include "shell/state_json.h"
#include "state/settings.h"
#include "test_playthrough_bot.h"
#include "test_support.h"

namespace zv {
namespace {

using test::PlayBot;
using test::TestGame;
namespace fs = std::filesystem;

// A scratch data folder with links to the real pictures, maps and sounds, so
// the runs' settings and slots land in the scratch folder.
using LinkedData = test::PlaythroughData;

// What a finished run left: its state, its last picture, the files it wrote.
struct RunResult {
  std::string language;
  std::string json;
  Surface frame;
  std::map<std::string, std::vector<uint8_t>> files;
};

RunResult Collect(Game& g, const std::string& dir) {
  RunResult r;
  r.language = g.language;
  r.json = GameStateJson(g);
  ComposeClient(g, r.frame);
  for (const auto& e : fs::directory_iterator(dir)) {
    if (fs::is_symlink(e.symlink_status())) continue;
    // The player's volumes and fast-forward are the viewer's, not the game's.
    if (e.path().filename() == "zorvane.ini") continue;
    std::ifstream in(e.path(), std::ios::binary);
    r.files[e.path().filename().string()] = std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  return r;
}

void ExpectSameRun(const RunResult& a, const RunResult& b) {
  EXPECT_EQ(a.language, b.language);
  EXPECT_EQ(a.json, b.json);
  ASSERT_EQ(a.frame.w, b.frame.w);
  ASSERT_EQ(a.frame.h, b.frame.h);
  EXPECT_TRUE(a.frame.px == b.frame.px) << "the last frames differ";
  EXPECT_EQ(a.files, b.files);
}

// Plays a recording back headless in a new scratch folder, with the default
// keys between the back end and the tape as the program has them.
RunResult Replay(const Recording& rec, const std::string& name, std::string* finishError = nullptr,
                 uint32_t* pumps = nullptr) {
  LinkedData d(name);
  EXPECT_EQ(PrepareReplaySaves(rec, d.t.dir), "");
  BoundInput keys(d.t.platform);
  InputTape tape(keys, InputTape::Mode::Replay, false);
  tape.SetReplay(rec);
  d.t.platform.SetDeadline(rec.endMillis + 600000);  // a replay that does not stop is stopped here
  Game& g = d.t.game;
  g.platform = &tape;
  StartOptions opt;
  tape.ApplyToStart(opt);
  GameMain(g, opt);
  std::string error;
  const bool ok = tape.Finish(error);
  if (finishError) *finishError = ok ? "" : error;
  else EXPECT_TRUE(ok) << error;
  if (pumps) *pumps = tape.pumps();
  return Collect(g, d.t.dir);
}

struct BotRun {
  const char* name;
  std::string heroName;
  int seed;
};

void PrintTo(const BotRun& r, std::ostream* os) { *os << r.name; }

class RecordedBotRun : public testing::TestWithParam<BotRun> {};

// The play-through bot plays the whole story through the recording tape;
// the recording, written out as bytes and read back, plays headless to the
// identical state, frame and settings file.
TEST_P(RecordedBotRun, PlaysBackToTheSameStateFrameAndFiles) {
  const BotRun& run = GetParam();
  Recording rec;
  RunResult original;
  {
    LinkedData d(std::string("replay-bot-") + run.name);
    InputTape tape(d.t.platform, InputTape::Mode::Record, false);
    Game& g = d.t.game;
    g.platform = &tape;
    PlayBot bot(d.t.platform, g);
    if (!run.heroName.empty()) bot.name = run.heroName;
    d.t.platform.SetDeadline(90 * 60 * 1000);
    StartOptions opt;
    opt.seed = run.seed;
    opt.debugMenu = true;
    tape.ApplyToStart(opt);
    GameMain(g, opt);
    std::string error;
    ASSERT_TRUE(tape.Finish(error)) << error;
    ASSERT_TRUE(bot.finished) << "the bot got stuck:\n" << bot.Where();
    original = Collect(g, d.t.dir);
    const std::vector<uint8_t> bytes = RecordingBytes(tape.recording());
    ASSERT_TRUE(ParseRecordingBytes(bytes.data(), bytes.size(), rec, error)) << error;
    EXPECT_EQ(rec.endPump, tape.pumps());
    EXPECT_GT(rec.events.size(), 100u);
    std::printf("[replay] %s: %zu inputs over %u pumps, %zu bytes\n", run.name, rec.events.size(), rec.endPump,
                bytes.size());
  }
  EXPECT_TRUE(original.files.count("opti.dat"));
  const RunResult replayed = Replay(rec, std::string("replay-bot-") + run.name + "-back");
  ExpectSameRun(original, replayed);
  test::SaveFrame(std::string("replay_") + run.name + "_last.png", replayed.frame);
}

INSTANTIATE_TEST_SUITE_P(Bots, RecordedBotRun,
                         testing::Values(BotRun{"prince", "", 20240}, BotRun{"princess", "ヌケ", 777}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window's run keeps the tape's own clock (paced by real time in play; not
// paced here). Random keys and menu commands for half a virtual minute,
// replayed on the headless clock, reach the same state and picture.
TEST(Replay, ARunOnTheTapesOwnClockPlaysBackHeadless) {
  Recording rec;
  RunResult original;
  {
    LinkedData d("replay-own-clock");
    InputTape tape(d.t.platform, InputTape::Mode::Record, true);
    tape.SetPacing(false);
    Game& g = d.t.game;
    g.platform = &tape;
    std::mt19937 keys(99);
    uint32_t nextAt = 0;
    int viewerCommands = 0;
    const int pool[] = {VK_Z, VK_Z, VK_Z, VK_X, VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT, VK_TAB};
    d.t.platform.onPoll = [&](HeadlessPlatform& p) {
      if (tape.Millis() < nextAt) return;
      nextAt = tape.Millis() + 40 + keys() % 400;
      if (keys() % 25 == 0) {
        p.Push({EventType::Menu, static_cast<int>(CMD_SPEED0 + keys() % 5)});
        return;
      }
      if (keys() % 25 == 0) {
        // The viewer's own: volumes and fast-forward, never written down.
        const int viewer[] = {CMD_MUSIC_VOLUME0 + 3, CMD_EFFECTS_VOLUME0, CMD_FF_TOGGLE, CMD_FF_SPEED8, CMD_FF_HOLD};
        p.Push({EventType::Menu, viewer[keys() % std::size(viewer)]});
        ++viewerCommands;
        return;
      }
      const int key = pool[keys() % std::size(pool)];
      p.Push({EventType::KeyDown, key});
      if (keys() % 3) p.Push({EventType::KeyUp, key});  // a tap, or held until the next
    };
    tape.SetDeadline(30000);
    StartOptions opt;
    opt.seed = 4242;
    tape.ApplyToStart(opt);
    GameMain(g, opt);
    d.t.platform.onPoll = nullptr;
    std::string error;
    ASSERT_TRUE(tape.Finish(error)) << error;
    EXPECT_EQ(tape.Millis(), 30000u);
    rec = tape.recording();
    original = Collect(g, d.t.dir);
    EXPECT_NE(g.GameState, StateLogo) << "the keys never got past the logo";
    EXPECT_GT(viewerCommands, 0);
    for (const auto& e : rec.events)
      EXPECT_FALSE(e.e.type == EventType::Menu && e.e.code > CMD_SCALE4) << "a viewer's command was recorded";
  }
  ExpectSameRun(original, Replay(rec, "replay-own-clock-back"));
}

// Keys of the player's choice: a run recorded with remapped keys (the tape
// over the bindings) keeps the game's actions, so it plays back the same with
// the default keys; the same recording in format 1, which had no language,
// plays back the same too.
// A run made in English replays in English on a game that would otherwise
// start in Japanese: the messages' lengths pace the run, so the language is
// part of the recording.
TEST(Replay, ARecordingPlaysBackInItsOwnLanguage) {
  Recording rec;
  RunResult original;
  {
    LinkedData d("replay-english");
    BoundInput keys(d.t.platform);
    InputTape tape(keys, InputTape::Mode::Record, false);
    Game& g = d.t.game;
    g.platform = &tape;
    std::mt19937 rnd(11);
    uint32_t nextAt = 0;
    const int pool[] = {VK_Z, VK_Z, VK_Z, VK_Z, VK_X, VK_DOWN, VK_RIGHT, VK_UP};
    d.t.platform.onPoll = [&](HeadlessPlatform& p) {
      if (p.Millis() < nextAt) return;
      nextAt = p.Millis() + 40 + rnd() % 300;
      const int key = pool[rnd() % std::size(pool)];
      p.Push({EventType::KeyDown, key});
      p.Push({EventType::KeyUp, key});
    };
    d.t.platform.SetDeadline(60000);
    StartOptions opt;
    opt.seed = 4242;
    opt.language = "en";
    tape.ApplyToStart(opt);
    GameMain(g, opt);
    d.t.platform.onPoll = nullptr;
    std::string error;
    ASSERT_TRUE(tape.Finish(error)) << error;
    rec = tape.recording();
    original = Collect(g, d.t.dir);
    EXPECT_NE(g.GameState, StateTitle) << "the keys never got past the title";
  }
  EXPECT_EQ(rec.language, "en");
  EXPECT_EQ(original.language, "en");
  ExpectSameRun(original, Replay(rec, "replay-english-back"));
  // Read back from its bytes, it still says so.
  const std::vector<uint8_t> bytes = RecordingBytes(rec);
  Recording again;
  std::string error;
  ASSERT_TRUE(ParseRecordingBytes(bytes.data(), bytes.size(), again, error)) << error;
  EXPECT_EQ(again.language, "en");
}

TEST(Replay, ARunWithRemappedKeysPlaysBackTheSameWithTheDefaultsAndInFormatOne) {
  Recording rec;
  RunResult original;
  {
    LinkedData d("replay-remapped");
    BoundInput keys(d.t.platform);
    Bindings b = DefaultBindings();
    Bind(b, Action::Confirm, false, 13);
    Bind(b, Action::Cancel, false, 8);
    Bind(b, Action::Up, false, 'W');
    Bind(b, Action::Down, false, 'S');
    Bind(b, Action::Left, false, 'A');
    Bind(b, Action::Right, false, 'D');
    keys.SetBindings(b);
    InputTape tape(keys, InputTape::Mode::Record, false);
    Game& g = d.t.game;
    g.platform = &tape;
    std::mt19937 rnd(7);
    uint32_t nextAt = 0;
    // Z and X do nothing now; the arrows neither.
    const int pool[] = {13, 13, 13, 13, 8, 'W', 'S', 'S', 'A', 'D', 'Z', 'X', VK_UP};
    d.t.platform.onPoll = [&](HeadlessPlatform& p) {
      if (p.Millis() < nextAt) return;
      nextAt = p.Millis() + 40 + rnd() % 400;
      const int key = pool[rnd() % std::size(pool)];
      p.Push({EventType::KeyDown, key});
      if (rnd() % 3) p.Push({EventType::KeyUp, key});
    };
    d.t.platform.SetDeadline(40000);
    StartOptions opt;
    opt.seed = 777;
    tape.ApplyToStart(opt);
    GameMain(g, opt);
    d.t.platform.onPoll = nullptr;
    std::string error;
    ASSERT_TRUE(tape.Finish(error)) << error;
    rec = tape.recording();
    original = Collect(g, d.t.dir);
    EXPECT_NE(g.GameState, StateLogo) << "the keys never got past the logo";
    EXPECT_NE(g.Waiting.text, "title") << "the keys never got past the title";
    int confirms = 0;
    for (const auto& e : rec.events) {
      if (e.e.type != EventType::KeyDown && e.e.type != EventType::KeyUp) continue;
      confirms += e.e.type == EventType::KeyDown && e.e.code == VK_Z;
      EXPECT_TRUE(e.e.code == VK_Z || e.e.code == VK_X || e.e.code == VK_UP || e.e.code == VK_DOWN ||
                  e.e.code == VK_LEFT || e.e.code == VK_RIGHT)
          << "the tape kept a key, not an action: " << e.e.code;
    }
    EXPECT_GT(confirms, 10);
  }
  ExpectSameRun(original, Replay(rec, "replay-remapped-back"));
  // Format 1: no language after the version text.
  std::vector<uint8_t> bytes = RecordingBytes(rec);
  const size_t languageAt = 11 + std::string(kGameVersion).size();
  bytes[8] = 1;
  bytes.erase(bytes.begin() + static_cast<long>(languageAt), bytes.begin() + static_cast<long>(languageAt + 3));
  Recording old;
  std::string error;
  ASSERT_TRUE(ParseRecordingBytes(bytes.data(), bytes.size(), old, error)) << error;
  EXPECT_EQ(old.language, "ja");
  EXPECT_EQ(old.events.size(), rec.events.size());
  ExpectSameRun(original, Replay(old, "replay-format1-back"));
}

// Ctrl+C while recording: the game closes at the next pump as from the close
// box, and the recording gets its end mark and plays back.
TEST(Replay, AnInterruptEndsTheRecordingWithItsEndMark) {
  Recording rec;
  {
    LinkedData d("replay-interrupt");
    InputTape tape(d.t.platform, InputTape::Mode::Record, false);
    d.t.game.platform = &tape;
    bool interrupted = false;
    d.t.platform.onPoll = [&](HeadlessPlatform& p) {
      if (!interrupted && p.Millis() >= 4000) InputTape::CloseSoon();
      interrupted = p.Millis() >= 4000;
    };
    d.t.platform.SetDeadline(60000);
    StartOptions opt;
    tape.ApplyToStart(opt);
    GameMain(d.t.game, opt);
    std::string error;
    ASSERT_TRUE(tape.Finish(error)) << error;
    EXPECT_LE(tape.Millis(), 4001u);
    const std::vector<uint8_t> bytes = RecordingBytes(tape.recording());
    ASSERT_TRUE(ParseRecordingBytes(bytes.data(), bytes.size(), rec, error)) << error;
  }
  ASSERT_EQ(rec.events.size(), 1u);
  EXPECT_EQ(rec.events[0].e.type, EventType::Close);
  EXPECT_EQ(rec.events[0].pump, rec.endPump);
  Replay(rec, "replay-interrupt-back");
}

// A slot that is a link to a longer file (a slot linked into a synced folder,
// a file that is no slot at all): the recording carries only what the slot's
// layout holds, 842 bytes and the name.
TEST(Replay, ARecordingCarriesNoMoreOfASlotThanItsLayoutHolds) {
  LinkedData d("replay-linked-slot");
  test::ScratchDir elsewhere("replay-linked-slot-target");
  const std::string target = std::string(elsewhere.path()) + "/synced-slot";
  std::vector<uint8_t> bytes(5274, 'x');
  bytes[706] = 4;  // a name of four bytes
  bytes[707] = 0;
  std::ofstream(target, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  fs::create_symlink(target, d.t.dir + "/data01.zv1");
  std::ofstream(d.t.dir + "/data02.zv1", std::ios::binary) << "short";
  InputTape tape(d.t.platform, InputTape::Mode::Record, false);
  tape.RecordIntoMemory();
  d.t.game.platform = &tape;
  d.t.platform.SetDeadline(500);
  StartOptions opt;
  tape.ApplyToStart(opt);
  GameMain(d.t.game, opt);
  std::string error;
  ASSERT_TRUE(tape.Finish(error)) << error;
  const Recording& rec = tape.recording();
  ASSERT_TRUE(rec.slots[0].has_value());
  EXPECT_EQ(*rec.slots[0], std::vector<uint8_t>(bytes.begin(), bytes.begin() + 846));
  ASSERT_TRUE(rec.slots[1].has_value());
  EXPECT_EQ(rec.slots[1]->size(), 5u) << "a slot shorter than its layout is carried as it is";
}

// A short recording to take apart: a few inputs, a saved slot, settings.
Recording SmallRecording() {
  Recording r;
  r.seed = 31337;
  r.settings[setting::MessageSpeed] = kSpeedFastest;
  r.settings[setting::ScreenMode] = kScreenWindow;
  r.debugMenu = true;
  r.startMap = 4;
  r.startFlags = "16=2,31=1";
  r.slots[2] = std::vector<uint8_t>(842, 7);
  r.events = {{3, {EventType::KeyDown, VK_RIGHT}}, {40, {EventType::KeyUp, VK_RIGHT}},
              {41, {EventType::Menu, CMD_SPEED4}}, {300, {EventType::KeyDown, VK_Z}},
              {300, {EventType::KeyUp, VK_Z}},     {900, {EventType::Close, 0}}};
  r.endPump = 900;
  r.endMillis = 18000;
  return r;
}

TEST(Replay, RecordingBytesReadBackUnchanged) {
  const Recording r = SmallRecording();
  const std::vector<uint8_t> bytes = RecordingBytes(r);
  Recording back;
  std::string error;
  ASSERT_TRUE(ParseRecordingBytes(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(RecordingBytes(back), bytes);
  EXPECT_EQ(back.seed, 31337u);
  EXPECT_EQ(back.startFlags, "16=2,31=1");
  EXPECT_EQ(back.startMap, 4);
  EXPECT_TRUE(back.debugMenu);
  ASSERT_TRUE(back.slots[2].has_value());
  EXPECT_EQ(back.slots[2]->size(), 842u);
  EXPECT_FALSE(back.slots[0].has_value());
  ASSERT_EQ(back.events.size(), r.events.size());
  for (size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(back.events[i].pump, r.events[i].pump) << i;
    EXPECT_EQ(back.events[i].e.type, r.events[i].e.type) << i;
    EXPECT_EQ(back.events[i].e.code, r.events[i].e.code) << i;
  }
  EXPECT_EQ(back.endPump, 900u);
  EXPECT_EQ(back.endMillis, 18000u);
  // Little-endian, the seed right after the version text and the language.
  EXPECT_EQ(back.language, "ja");
  const size_t seedAt = 8 + 2 + 1 + std::string(kGameVersion).size() + 1 + 2;
  EXPECT_EQ(bytes[seedAt], 31337 & 0xFF);
  EXPECT_EQ(bytes[seedAt + 1], 31337 >> 8);
}

// The language a game was played in is kept; a name that is none is damage.
TEST(Replay, TheLanguageIsKeptAndAStrangeOneIsRefused) {
  struct Case { std::string language; bool ok; } cases[] = {
      {"ja", true}, {"en_GB", true}, {"Abcdefghijklmno", true}, {"Abcdefghijklmnop", false},
      {"", false}, {"pt-BR", false}, {"de1", false}, {"é", false},
  };
  for (const Case& c : cases) {
    Recording r = SmallRecording();
    r.language = c.language;
    std::vector<uint8_t> bytes = RecordingHeaderBytes(r);
    // Written as it is, so the reader sees the length itself.
    const size_t languageAt = 11 + std::string(kGameVersion).size();
    bytes.erase(bytes.begin() + static_cast<long>(languageAt), bytes.begin() + static_cast<long>(languageAt + 1 + bytes[languageAt]));
    std::vector<uint8_t> raw{static_cast<uint8_t>(c.language.size())};
    raw.insert(raw.end(), c.language.begin(), c.language.end());
    bytes.insert(bytes.begin() + static_cast<long>(languageAt), raw.begin(), raw.end());
    std::vector<uint8_t> rest = RecordingBytes(SmallRecording());
    rest.erase(rest.begin(), rest.begin() + static_cast<long>(RecordingHeaderBytes(SmallRecording()).size()));
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    Recording back;
    std::string error;
    EXPECT_EQ(ParseRecordingBytes(bytes.data(), bytes.size(), back, error), c.ok) << c.language << ": " << error;
    if (c.ok) {
      EXPECT_EQ(back.language, c.language);
    } else {
      EXPECT_NE(error.find("is damaged: a language name that is none"), std::string::npos) << error;
    }
  }
}

TEST(Replay, EveryCutOfARecordingIsRefusedAsCutShort) {
  const std::vector<uint8_t> bytes = RecordingBytes(SmallRecording());
  for (size_t n = 8; n < bytes.size(); ++n) {
    Recording r;
    std::string error;
    ASSERT_FALSE(ParseRecordingBytes(bytes.data(), n, r, error)) << "cut at " << n;
    EXPECT_NE(error.find("is cut short"), std::string::npos) << "cut at " << n << ": " << error;
  }
}

TEST(Replay, WrongNewerAndDamagedRecordingsAreRefused) {
  const std::vector<uint8_t> good = RecordingBytes(SmallRecording());
  const size_t versionAt = 10, languageAt = 11 + std::string(kGameVersion).size(), seedAt = languageAt + 3,
               settingsAt = seedAt + 4;
  const size_t eventsAt = RecordingHeaderBytes(SmallRecording()).size();
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* message;
  } cases[] = {
      {"another file", [](auto& b) { b[0] = 'P'; }, "is not a ZORVANE recording"},
      {"a few bytes", [](auto& b) { b.resize(5); }, "is not a ZORVANE recording"},
      {"empty", [](auto& b) { b.clear(); }, "is not a ZORVANE recording"},
      {"a newer format", [](auto& b) { b[8] = kRecordingFormat + 1; }, "newer version of the game (recording format 3"},
      {"another build", [&](auto& b) { b[versionAt + 8] = 'X'; }, "would not play back the same"},
      {"a setting out of its menu", [&](auto& b) { b[settingsAt + 4] = 9; }, "is damaged: setting 2"},
      {"an unknown input", [&](auto& b) { b[eventsAt] = 9; }, "is damaged: an unknown kind of input"},
      {"an unknown key", [&](auto& b) { b[eventsAt + 2] = 200; }, "is damaged: an unknown key"},
      // The recorder never writes F12 down: a replay must not fill the
      // player's pictures folder.
      {"a screenshot key", [&](auto& b) { b[eventsAt + 2] = VK_F12; }, "is damaged: a screenshot key"},
      {"a slot longer than any", [&](auto& b) {
         const size_t slotsAt = settingsAt + 12 + 1 + 2 + 2 + 9;
         b[slotsAt + 4 + 4 + 3] = 0x10;  // the third slot's length, highest byte
       }, "is damaged: a save slot of"},
      {"bytes after the end", [](auto& b) { b.push_back(0); }, "1 bytes after the end mark"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    c.spoil(b);
    Recording r;
    std::string error;
    EXPECT_FALSE(ParseRecordingBytes(b.data(), b.size(), r, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST(Replay, ATruncatedRecordingFileIsRefusedByName) {
  test::ScratchDir dir("replay-cut-file");
  const std::string path = std::string(dir.path()) + "/run.zvr";
  std::vector<uint8_t> bytes = RecordingBytes(SmallRecording());
  bytes.resize(bytes.size() - 3);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  Recording r;
  std::string error;
  EXPECT_FALSE(ReadRecordingFile(path, r, error));
  EXPECT_EQ(error, "the recording '" + path + "' is cut short: it ends at byte " + std::to_string(bytes.size()) +
                       " before its end mark");
  EXPECT_FALSE(ReadRecordingFile(path + ".none", r, error));
  EXPECT_NE(error.find("run.zvr.none' is missing"), std::string::npos) << error;
}

// A replay ends at the recording's last pump even without a quit in it, and
// one whose recorded end does not match what the game did says so.
TEST(Replay, StopsWhereTheRecordingStoppedAndTellsWhenOutOfStep) {
  Recording r;
  r.seed = 5;
  r.events = {{700, {EventType::KeyDown, VK_Z}}, {702, {EventType::KeyUp, VK_Z}}};
  r.endPump = 2500;
  std::string error;
  uint32_t pumps = 0;
  Replay(r, "replay-end", &error, &pumps);
  EXPECT_EQ(pumps, 2500u);
  EXPECT_NE(error.find("went out of step"), std::string::npos) << error;  // endMillis 0 was never right

  // The same with the time the game really reached: in step.
  LinkedData d("replay-end-time");
  InputTape tape(d.t.platform, InputTape::Mode::Replay, false);
  tape.SetReplay(r);
  d.t.game.platform = &tape;
  StartOptions opt;
  tape.ApplyToStart(opt);
  GameMain(d.t.game, opt);
  r.endMillis = tape.Millis();
  EXPECT_GT(r.endMillis, 1000u);
  Replay(r, "replay-end-again", nullptr, &pumps);
  EXPECT_EQ(pumps, 2500u);
}

// A replay starts from the recording's own slots and never writes over a
// folder that already holds a player's saves.
TEST(Replay, SavesStartFromTheRecordingsSlotsInAnEmptyFolderOnly) {
  test::ScratchDir dir("replay-saves");
  const Recording r = SmallRecording();
  const std::string saves = std::string(dir.path()) + "/saves";
  EXPECT_EQ(PrepareReplaySaves(r, saves), "");
  EXPECT_EQ(fs::file_size(saves + "/data03.zv1"), 842u);
  EXPECT_FALSE(fs::exists(saves + "/data01.zv1"));
  const std::string again = PrepareReplaySaves(r, saves);
  EXPECT_NE(again.find("already holds data03.zv1"), std::string::npos) << again;
  EXPECT_EQ(fs::file_size(saves + "/data03.zv1"), 842u);
}

// The state for a bug report: the fields a reader looks for, by name.
TEST(Replay, StateJsonNamesPartyItemsPlaceAndSettings) {
  TestGame t("replay-json");
  t.StartUp();
  Game& g = t.game;
  g.HeroName = "ゼ\"ク";
  g.Level = 7;
  g.Gold = 1234;
  g.MapNumber = 3;
  g.ViewX = 10;
  g.ViewY = 20;
  g.HeroPxX = 160;
  g.HeroPxY = 96;
  g.StoryFlags[flag::BeastFallen] = 2;
  g.Settings[setting::MessageSpeed] = kSpeedSlowest;
  const std::string j = GameStateJson(g);
  for (const std::string& part :
       {std::string("\"name\": \"ゼ\\\"ク\""), std::string("\"level\": 7"), std::string("\"gold\": 1234"),
        std::string("\"number\": 3"), std::string("\"cellX\": 16"), std::string("\"cellY\": 24"),
        std::string("\"settings\": [0,0,4,1,0,0]"), std::string("\"storyFlags\": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,"),
        "{\"id\": 13, \"name\": \"" + g.ItemNames[13] + "\", \"count\": 3}"})
    EXPECT_NE(j.find(part), std::string::npos) << part << "\n" << j;
  EXPECT_FALSE(g.ItemNames[13].empty());
}

}  // namespace
}  // namespace zv
