// Names for the entries of Settings and for the values they hold. The six
// entries are the six integers of the settings file "opti.dat", in this
// order, so every name keeps its number.
#pragma once
#include <cstdint>

namespace zv {

namespace setting {
enum Entry : int {
  Music = 0,          // SoundSetting
  Effects = 1,        // SoundSetting
  MessageSpeed = 2,   // SpeedSetting
  ScreenMode = 3,     // ScreenSetting
  // Entries 4 and 5 are unused and always stored as 0.
  Count = 6,
};
// The entries that mean something: 0 up to ScreenMode.
constexpr int kInUse = ScreenMode + 1;
}  // namespace setting

// Music and sound effects: on ("あり") or off ("なし").
enum SoundSetting : int16_t { kSoundOn = 0, kSoundOff = 1 };

// The message speeds of the menu, "最速" to "激遅".
enum SpeedSetting : int16_t {
  kSpeedFastest = 0,
  kSpeedFast = 1,
  kSpeedNormal = 2,
  kSpeedSlow = 3,
  kSpeedSlowest = 4,
};

// The screen mode. 0 is full screen here, the reverse of the window
// settings file, whose "fullscreen" is 1 for full screen.
enum ScreenSetting : int16_t { kScreenFull = 0, kScreenWindow = 1 };

// The other screen mode (the F2 key and the menu's 画面変更).
constexpr int16_t OtherScreenMode(int16_t mode) { return mode == kScreenFull ? kScreenWindow : kScreenFull; }

// The values at start-up, before the settings file is read, and the
// largest value each entry can hold (the smallest is 0; the unused ones
// hold only 0).
constexpr int16_t kSettingDefaults[setting::Count] = {kSoundOn, kSoundOn, kSpeedNormal, kScreenWindow, 0, 0};
constexpr int16_t kSettingLimits[setting::Count] = {kSoundOff, kSoundOff, kSpeedSlowest, kScreenWindow, 0, 0};

}  // namespace zv
