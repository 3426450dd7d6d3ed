/*
 * A jukebox over a fixed list of thirteen pieces: MusicRoom keeps an index into the list and, for
 * each choice, moves it and calls ShowAndPlay, which shows the title and starts the piece. Leaving
 * returns at once with the last piece still playing.
 */
#include "menus/music_room.h"

#include "audio/audio.h"
#include "data/choice_lists.h"
#include "gfx/message.h"
#include "loop/loop.h"
#include "state/game.h"
#include "state/text.h"

namespace zv {

namespace {
struct Track {
  int music;
  const char* title;
};
const Track kPlayList[13] = {
    {bgm::Title, "01:タイトル"},
    {bgm::TownAndCastle, "02:町・城"},
    {bgm::CaveAndRuins, "03:洞窟・遺跡"},
    {bgm::Battle, "04:戦闘"},
    {bgm::Boss, "05:ボス"},
    {bgm::Victory, "06:勝利"},
    {bgm::NightTerrace, "07:夜のテラス"},
    {bgm::FieldLate, "08:フィールド後半"},
    {bgm::Village, "09:村"},
    {bgm::Villain, "10:バンブレーガ"},
    {bgm::MidBoss, "11:中ボス"},
    {bgm::DarkSummon, "12:闇の召還獣"},
    {bgm::Ending, "13:エンディング"},
};

void ShowAndPlay(Game& g, int index) {
  // The title stays in the message window while the list waits.
  ShowMessage(g, g.MESW, Tr(g, "music-room", kPlayList[index].title) + Mark(g, 'L'));
  PlayBgm(g, kPlayList[index].music);
}
}  // namespace

void MusicRoom(Game& g) {
  int index = 0;
  ShowAndPlay(g, index);
  for (;;) {
    int row = ChooseMenu(g, choice::MusicRoom);
    if (row == 0) {
      // Next wraps from the last piece (12) to the first, and previous wraps from 0 back to 12.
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
