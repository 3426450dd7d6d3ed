#include "menus/music_room.h"

#include "audio/audio.h"
#include "data/choice_lists.h"
#include "state/game.h"
#include "gfx/message.h"
#include "loop/loop.h"

namespace zv {

namespace {
struct Track {
  int music;
  const char* title;
};
const Track kPlayList[13] = {
    {1, "01:タイトル"}, {2, "02:町・城"},         {3, "03:洞窟・遺跡"}, {6, "04:戦闘"},
    {8, "05:ボス"},     {7, "06:勝利"},           {10, "07:夜のテラス"}, {11, "08:フィールド後半"},
    {4, "09:村"},       {9, "10:バンブレーガ"},   {14, "11:中ボス"},     {12, "12:闇の召還獣"},
    {13, "13:エンディング"},
};

void ShowAndPlay(Game& g, int index) {
  // The title stays in the message window while the list waits.
  ShowMessage(g, g.MESW, std::string(kPlayList[index].title) + "L");
  PlayBgm(g, kPlayList[index].music);
}
}  // namespace

void MusicRoom(Game& g) {
  int index = 0;
  ShowAndPlay(g, index);
  for (;;) {
    int row = ChooseMenu(g, 32);
    if (row == 0) {
      index = index == 12 ? 0 : index + 1;
      ShowAndPlay(g, index);
    } else if (row == 1) {
      index = index == 0 ? 12 : index - 1;
      ShowAndPlay(g, index);
    } else {
      return;  // "やめる" or cancel: the last piece keeps playing
    }
    WaitMs(g, 20);
  }
}

}  // namespace zv
