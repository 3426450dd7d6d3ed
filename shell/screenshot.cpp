#include "shell/screenshot.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/safe_file.h"
#include "base/surface.h"
#include "platform/platform.h"
#include "state/game.h"

namespace zv {

namespace fs = std::filesystem;

static std::string HomeDir() {
  // A relative HOME would move with the current folder: it counts as unset.
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return "";
}

// An absolute path from the environment, or "" (relative values are ignored,
// as the XDG rules ask).
static std::string AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && v[0] == '/' ? std::string(v) : std::string();
}

// XDG_PICTURES_DIR from user-dirs.dirs: a line XDG_PICTURES_DIR="$HOME/..."
// or XDG_PICTURES_DIR="/absolute/path".
static std::string UserDirsPictures(const std::string& configHome, const std::string& home) {
  std::ifstream in(configHome + "/user-dirs.dirs");
  std::string line, found;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line.compare(p, key.size(), key) != 0) continue;
    size_t start = p + key.size(), end = line.find('"', start);
    if (end == std::string::npos) continue;
    std::string v = line.substr(start, end - start);
    if (v.rfind("$HOME", 0) == 0 && (v.size() == 5 || v[5] == '/')) {
      if (home.empty()) continue;
      v = home + v.substr(5);
    } else if (v.empty() || v[0] != '/') {
      continue;
    }
    found = v;
  }
  return found;
}

std::string ScreenshotDir() {
  std::string home = HomeDir();
  std::string pictures = AbsoluteEnv("XDG_PICTURES_DIR");
  if (pictures.empty()) {
    std::string config = AbsoluteEnv("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) pictures = UserDirsPictures(config, home);
  }
  // A pictures folder that is just the home folder would scatter files there.
  auto same = [](const std::string& a, const std::string& b) {
    auto norm = [](const std::string& p) {
      std::string n = fs::path(p).lexically_normal().string();
      while (n.size() > 1 && n.back() == '/') n.pop_back();
      return n;
    };
    return norm(a) == norm(b);
  };
  if (pictures.empty() || same(pictures, home)) {
    if (home.empty()) return "";
    pictures = home + "/Pictures";
  }
  return pictures + "/zorvane";
}

std::string SaveScreenshot(const Surface& picture, const std::string& dir, std::string& error) {
  if (picture.w <= 0 || picture.h <= 0) {
    error = "there is no picture to save yet";
    return "";
  }
  if (dir.empty()) {
    error = "no home folder is known (set HOME or XDG_PICTURES_DIR)";
    return "";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir + ": " + ec.message();
    return "";
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
  std::vector<uint8_t> png;
  if (!EncodePng(picture, png)) {
    error = "the picture could not be made into a PNG file";
    return "";
  }
  // Several pictures within one second get -2, -3, ...; an existing file is
  // never touched. The picture is written whole under a temporary name first
  // and then given its name, so a full disk leaves no half picture.
  for (int n = 1; n < 1000; ++n) {
    std::string path = dir + "/zorvane_" + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".png";
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) continue;
    std::string why;
    if (WriteNewFileOnly(path, png, &why)) return path;
    if (::lstat(path.c_str(), &st) == 0) continue;  // taken meanwhile
    error = why;
    return "";
  }
  error = "too many screenshots in " + dir + " within one second";
  return "";
}

void TakeScreenshot(Game& g) {
  Surface picture;
  std::string error, path;
  if (g.platform->WindowPicture(picture)) path = SaveScreenshot(picture, ScreenshotDir(), error);
  else error = "the window has no picture yet";
  if (path.empty()) std::fprintf(stderr, "zorvane: screenshot not saved: %s\n", error.c_str());
  else std::fprintf(stderr, "zorvane: screenshot saved to %s\n", path.c_str());
}

}  // namespace zv
