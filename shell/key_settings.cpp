/*
 * Gives the key-settings input layer its words and ties it to the settings file. KeyScreenWords
 * passes each label through Tr under "key-settings". ConnectKeySettings installs hooks that fetch
 * those words and store every binding change. It also chains a start-up hook that loads the
 * bindings and font once the settings are read.
 */
#include "shell/key_settings.h"

#include "shell/settings_ini.h"
#include "state/game.h"
#include "state/text.h"

namespace zv {

KeyScreenTexts KeyScreenWords(const Game& g) {
  KeyScreenTexts t;
  t.title = Tr(g, "key-settings", "キー設定");
  // The labels must follow the action order, since i is both the label's place and the action it
  // names.
  const char* actions[kActionCount] = {"上", "下", "左", "右", "決定", "キャンセル", "早送り",
                                       "画面写真", "画面変更", "メニューバー"};
  for (int i = 0; i < kActionCount; ++i) t.actions[i] = Tr(g, "key-settings", actions[i]);
  t.keyColumn = Tr(g, "key-settings", "キーボード");
  t.padColumn = Tr(g, "key-settings", "パッド");
  t.none = Tr(g, "key-settings", "なし");
  t.defaults = Tr(g, "key-settings", "初期設定に戻す");
  t.padSwap = Tr(g, "key-settings", "パッドの決定とキャンセルを入れ替える");
  t.on = Tr(g, "key-settings", "する");
  t.off = Tr(g, "key-settings", "しない");
  t.help = Tr(g, "key-settings", "方向で選び、決定で変更。Esc（Back）で戻る");
  // The braced names are placeholders that the screen fills in when it shows the message.
  t.press = Tr(g, "key-settings", "「{action}」にするキー・ボタンを押してください");
  t.stop = Tr(g, "key-settings", "Esc（パッドはBack）でやめる");
  t.bound = Tr(g, "key-settings", "「{action}」を{input}にしました");
  t.swapped = Tr(g, "key-settings", "「{action}」を{input}に、「{other}」を{old}にしました");
  t.refused = Tr(g, "key-settings", "{input}は割り当てられません");
  t.taken = Tr(g, "key-settings", "{input}は「{other}」が使っています");
  t.restored = Tr(g, "key-settings", "初期設定に戻しました");
  return t;
}

void ConnectKeySettings(Game& g, BoundInput& input, StartOptions& opt) {
  // Both hooks hold references to the game, so it must outlive input's use of them.
  input.texts = [&g] { return KeyScreenWords(g); };
  input.onChanged = [&g](const Bindings& b) { RememberBindings(g, b); };
  StartOptions::Hook before = opt.settingsRead;
  // The hook that was already there runs first, then the bindings and font are applied. Earlier
  // start-up work is kept, and input must outlive this hook.
  opt.settingsRead = [&input, before](Game& game) {
    if (before) before(game);
    // The lines of the file that are wrong were told as the settings were read.
    input.SetBindings(BindingsFromIni(ReadSettingsIni(game, false)));
    input.SetFontPath(game.font.Path());
  };
}

}  // namespace zv
