// A story scene run headless on the real data: every message is answered
// with Z, what was said is kept with where everyone stood at that moment,
// and chosen moments are saved as frames to look at.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/new_game.h"
#include "gfx/field_view.h"
#include "gfx/status_panel.h"
#include "map/load_map.h"
#include "test_support.h"

namespace zv::test {

struct Said {
  std::string text;
  int heroX, heroY, heroFacing, heroFrame, viewX, viewY, actorX, actorY, actorCol, map;
  bool answered = false;
};

struct StoryTest : TestGame {
  explicit StoryTest(const std::string& name) : TestGame(name, true) {
    StartUp();
    Game& g = game;
    g.STWI.visible = g.MENUW.visible = g.MESW.visible = true;
    DrawStatusPanel(g);
    platform.onPoll = [this](HeadlessPlatform& p) { OnPoll(p); };
  }

  // Saves the frame the first time a message containing `key` waits.
  void FrameAt(const std::string& key, const std::string& path) { frames[key] = path; }
  // Saves the frame `delayMs` after the game first reports the screen `name`.
  void FrameAfter(const std::string& name, uint32_t delayMs, const std::string& path) {
    timedFrames[name] = {delayMs, path};
  }

  // Runs a handler; returns the virtual milliseconds it took, or fails the
  // test when it runs into the deadline.
  uint32_t Run(void (*handler)(Game&), uint32_t limitMs) {
    const uint32_t start = platform.Millis();
    platform.SetDeadline(start + limitMs);
    try {
      handler(game);
    } catch (const QuitGame&) {
      ADD_FAILURE() << "the scene did not end within " << limitMs << " ms; last message: "
                    << (said.empty() ? "" : said.back().text);
    }
    return platform.Millis() - start;
  }

  bool SaidExactly(const std::string& text) const {
    for (const Said& s : said)
      if (s.text == text) return true;
    return false;
  }
  const Said* Find(const std::string& part) const {
    for (const Said& s : said)
      if (s.text.find(part) != std::string::npos) return &s;
    return nullptr;
  }
  int Waves(const std::string& file) const {
    int n = 0;
    for (const std::string& w : platform.audio.waves) n += w == file;
    return n;
  }
  std::string Music() const {
    const std::string& f = platform.audio.openFile;
    return f.empty() ? "" : f.substr(f.find_last_of('/') + 1);
  }

  std::vector<Said> said;
  std::vector<std::string> waits;  // the scene names the game reported, in order
  std::map<std::string, std::string> frames;
  std::map<std::string, std::pair<uint32_t, std::string>> timedFrames;
  uint32_t waitSince = 0;

 private:
  void OnPoll(HeadlessPlatform& p) {
    Game& g = game;
    if (g.Waiting.kind == WaitKind::Scene && (waits.empty() || waits.back() != g.Waiting.text)) {
      waits.push_back(g.Waiting.text);
      waitSince = p.Millis();
    }
    if (g.Waiting.kind == WaitKind::Scene) {
      auto it = timedFrames.find(g.Waiting.text);
      if (it != timedFrames.end() && p.Millis() - waitSince >= it->second.first) {
        p.SaveFrame(it->second.second);
        timedFrames.erase(it);
      }
    }
    if (g.Waiting.kind == WaitKind::Message && (said.empty() || said.back().text != g.Waiting.text || said.back().answered)) {
      // A new message (the same text again counts once it was answered).
      said.push_back({g.Waiting.text, g.HeroPxX, g.HeroPxY, g.HeroFacing, g.HeroFrame, g.ViewX, g.ViewY,
                      g.SceneActorX, g.SceneActorY, g.SceneActorCol, g.MapNumber});
    }
    const bool waiting = (g.Waiting.kind == WaitKind::Message || g.Waiting.kind == WaitKind::Scene) &&
                         g.Waiting.keyWait && g.KeyFlags[key::Confirm] == 0;
    if (!waiting) return;
    if (g.Waiting.kind == WaitKind::Message) {
      said.back().answered = true;
      for (auto it = frames.begin(); it != frames.end(); ++it) {
        if (g.Waiting.text.find(it->first) != std::string::npos) {
          p.SaveFrame(it->second);
          frames.erase(it);
          break;
        }
      }
    }
    p.Push({EventType::KeyDown, VK_Z});
  }
};

}  // namespace zv::test
