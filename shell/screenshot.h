// F12 screenshots: the window's picture as a PNG in the player's pictures folder.
#pragma once
#include <string>

namespace zv {
struct Game;
struct Surface;

// The folder screenshots go to: $XDG_PICTURES_DIR, else the pictures folder
// named in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset), else
// ~/Pictures; with "zorvane" appended. "" when no home folder is known.
std::string ScreenshotDir();

// Writes `picture` as a new PNG file in `dir` (created when missing), named
// after the local date and time; never replaces an existing file. Returns
// the path, or "" with `error` set.
std::string SaveScreenshot(const Surface& picture, const std::string& dir, std::string& error);

// The F12 key: saves what the window shows now and names the file on stderr.
void TakeScreenshot(Game& g);

}  // namespace zv
