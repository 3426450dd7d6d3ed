// The real window: our own menu bar above the client area, crisp integer
// scaling, desktop full screen for the 640 x 480 mode, keyboard and audio.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/font.h"
#include "platform/key_bindings.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_pads.h"

namespace zv {

namespace {

constexpr int kBarH = 20;
constexpr int kMenuText = 13;
constexpr uint32_t kBarColour = 0xD4D0C8, kHiColour = 0x0A246A, kTextColour = 0x000000;

// Every key the game can bind, as its Windows-style virtual-key number (the
// codes key_bindings.h names); 0 for a key it cannot.
int MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_UP: return VK_UP;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_TAB: return VK_TAB;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return 8;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 96;
    case SDLK_LSHIFT: return 160;
    case SDLK_RSHIFT: return 161;
    case SDLK_LCTRL: return 162;
    case SDLK_RCTRL: return 163;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
  }
}

// True unless `driver` is one of SDL's drivers that show nothing and the
// user did not ask for it by name in SDL_VIDEODRIVER (a comma-separated list).
bool AskedForDriver(const char* driver) {
  std::string d = driver ? driver : "";
  if (d != "offscreen" && d != "dummy" && d != "evdev") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string list = asked ? asked : "";
  size_t p = 0;
  while (p <= list.size()) {
    size_t comma = list.find(',', p);
    if (comma == std::string::npos) comma = list.size();
    if (SDL_strcasecmp(list.substr(p, comma - p).c_str(), d.c_str()) == 0) return true;
    p = comma + 1;
  }
  return false;
}

class SdlPlatform : public Platform {
 public:
  ~SdlPlatform() override {
    FreeWrappers();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    audio_.reset();
    pads_.Close();
    SDL_Quit();
  }

  bool Init(const SdlOptions& opt, std::string& error) {
    const std::string tryThis = "; run it in a desktop session, set DISPLAY (X11) or WAYLAND_DISPLAY, "
                                "or pick a video driver with SDL_VIDEODRIVER";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot start the video system (") + SDL_GetError() + ")" + tryThis;
      return false;
    }
    // Without a display SDL quietly falls back to a driver that shows
    // nothing; the game would then run unseen for ever.
    if (!AskedForDriver(SDL_GetCurrentVideoDriver())) {
      error = std::string("no display to open the window on (SDL found only its \"") + SDL_GetCurrentVideoDriver() +
              "\" driver)" + tryThis;
      return false;
    }
    SDL_DisplayMode dm;
    int scale = opt.scale;
    if (scale <= 0) {
      scale = 1;
      if (SDL_GetDesktopDisplayMode(0, &dm) == 0)
        while (473 * (scale + 1) <= dm.w * 9 / 10 && (406 + kBarH) * (scale + 1) <= dm.h * 85 / 100) ++scale;
    }
    // A scale asked for (or remembered from a larger screen) that does not
    // fit would put the menu bar and the message window off the screen.
    if (int fit = FittingScale(); scale > fit) {
      SDL_Rect area = UsableArea();
      std::fprintf(stderr, "zorvane: a window %d times the game's size (%d x %d) does not fit the screen's %d x %d; "
                           "using %d times\n", scale, 473 * scale, (406 + kBarH) * scale, area.w, area.h, fit);
      scale = fit;
    }
    scale_ = scale;
    window_ = SDL_CreateWindow("ZORVANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 473 * scale,
                               (406 + kBarH) * scale, SDL_WINDOW_SHOWN);
    if (!window_) {
      error = std::string("cannot open the window (") + SDL_GetError() + ")" + tryThis;
      return false;
    }
    // Its frame is known now: smaller again if the frame does not fit either.
    if (int fit = FittingScale(); scale_ > fit) {
      scale_ = fit;
      SDL_SetWindowSize(window_, 473 * scale_, (406 + kBarH) * scale_);
    }
    PlaceWindow();
    if (!ChoosePresentPath(opt.present)) {
      error = std::string("cannot draw into the window: ") + SDL_GetError();
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    pads_.Open();
    presentInterval_ = opt.presentIntervalMs;
    if (presentInterval_ < 0) {
      // No more presents than the display shows pictures.
      SDL_DisplayMode mode;
      int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
      presentInterval_ = std::max(1, 1000 / hz);
    }
    menuFont_.Open();
    menuFont_.SetStyle(/*bold=*/false, /*smooth=*/true);
    if (opt.noAudio) {
      audio_ = std::make_unique<NullAudio>();
    } else {
      auto a = std::make_unique<SdlAudio>();
      std::string note;
      bool ok = a->Open(opt.soundfont, note);
      if (!note.empty()) std::fprintf(stderr, "zorvane: %s\n", note.c_str());
      if (ok) audio_ = std::move(a);
      else audio_ = std::make_unique<NullAudio>();
    }
    return true;
  }

  uint32_t Millis() override { return SDL_GetTicks(); }

  void Idle() override { SDL_Delay(1); }

  // Sleeps until input arrives or the wait is over, so a game standing still
  // wakes only when it has something to do. A picture held back for the
  // display's pace is due sooner; a held pad repeats on a timer of its own.
  void IdleFor(int ms) override {
    if (heldBack_) {
      const uint32_t since = SDL_GetTicks() - lastPresent_;
      ms = std::min(ms, since >= static_cast<uint32_t>(presentInterval_)
                            ? 1 : presentInterval_ - static_cast<int>(since));
    }
    if (pads_.Count() > 0) ms = std::min(ms, kPadPollMs);
    SDL_WaitEventTimeout(nullptr, std::max(ms, 1));
  }

  void Poll(std::vector<InputEvent>& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (!pads_.HandleEvent(e)) HandleEvent(e, out);
    PadInput(out);
  }

  // Shows the picture only when something in it is new, and no more often
  // than the display refreshes; a change held back is shown at a later call.
  void Present(const FrameSource& frame) override {
    if (frame.menuStamp != menuStamp_ || !frame_.compose) {
      frame_ = frame;  // the menus and caption changed: keep the new ones
      menuStamp_ = frame.menuStamp;
      forcePresent_ = true;
      if (frame.caption != title_) {
        title_ = frame.caption;
        SDL_SetWindowTitle(window_, title_.c_str());
      }
    }
    bool pictureNew = frame.pictureStamp != shownPicture_ || frame.pictureStamp == 0;
    heldBack_ = false;
    if (!pictureNew && !forcePresent_ && !repaint_) return;
    uint32_t now = SDL_GetTicks();
    if (now - lastPresent_ < static_cast<uint32_t>(presentInterval_) && !repaint_) {
      heldBack_ = true;
      return;
    }
    lastPresent_ = now;
    shownPicture_ = frame.pictureStamp;
    Render(pictureNew);
  }

  // Draws a picture and shows it at once (for measuring one present).
  void PresentNow(const FrameSource& frame) {
    frame_ = frame;
    menuStamp_ = frame.menuStamp;
    Render(true);
  }
  bool Software() const { return !renderer_; }

  void SetFullscreen(bool on) override {
    if (on == fullscreen_ || !window_) return;
    fullscreen_ = on;
    menuOpen_ = -1;
    if (on) {
      // Cover the display first: without a window manager nothing else
      // would move and size the window (harmless when one does).
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) == 0) {
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
        SDL_SetWindowSize(window_, bounds.w, bounds.h);
      }
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, 473 * scale_, (406 + kBarH) * scale_);
      PlaceWindow();
    }
    forcePresent_ = true;
    repaint_ = true;
  }

  int WindowScale() override { return scale_; }
  int LargestWindowScale() override { return FittingScale(); }

  // In full screen the new scale waits for the return to the window. A
  // factor whose window does not fit the desktop is not taken.
  void SetWindowScale(int scale) override {
    if (scale < 1 || scale == scale_ || !window_ || scale > FittingScale()) return;
    scale_ = scale;
    if (!fullscreen_) {
      SDL_SetWindowSize(window_, 473 * scale_, (406 + kBarH) * scale_);
      PlaceWindow();
    }
    forcePresent_ = true;
  }

  // The part of the window's display that windows may use (without panels
  // and docks), the whole display where the system does not say.
  SDL_Rect UsableArea() const {
    int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) SDL_GetDisplayBounds(display, &r);
    return r;
  }
  // The frame the window manager draws round the window, once it exists.
  struct Frame { int top = 0, left = 0, bottom = 0, right = 0; };
  Frame WindowFrame() const {
    Frame f;
    if (window_ && SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) != 0) f = Frame{};
    return f;
  }
  // The largest whole factor (1 to 8) whose window, frame included, fits the
  // usable area; 1 when nothing fits or the display is unknown.
  int FittingScale() const {
    SDL_Rect area = UsableArea();
    Frame f = WindowFrame();
    int s = 1;
    while (s < 8 && 473 * (s + 1) + f.left + f.right <= area.w && (406 + kBarH) * (s + 1) + f.top + f.bottom <= area.h)
      ++s;
    return s;
  }
  // Centred in the usable area, and never with a corner off it: the menu bar
  // and the message window stay on the screen.
  void PlaceWindow() {
    SDL_Rect area = UsableArea();
    Frame f = WindowFrame();
    int w = 473 * scale_ + f.left + f.right, h = (406 + kBarH) * scale_ + f.top + f.bottom;
    int x = area.x + std::max(0, (area.w - w) / 2), y = area.y + std::max(0, (area.h - h) / 2);
    SDL_SetWindowPosition(window_, x + f.left, y + f.top);
  }

  Audio& GetAudio() override { return *audio_; }
  SDL_Window* Window() const { return window_; }

  // The picture last shown, before scaling: what the player sees.
  // The menu bar above the client picture, as the window shows them.
  bool WindowPicture(Surface& out) override {
    if (client_.w <= 0) return false;
    int bar = bar_.w == client_.w ? std::min(BarHeight(), bar_.h) : 0;
    out.Resize(client_.w, client_.h + bar);
    if (bar) BitBlt(out, 0, 0, bar_.w, bar, bar_, 0, 0, Rop::SrcCopy);
    BitBlt(out, 0, bar, client_.w, client_.h, client_, 0, 0, Rop::SrcCopy);
    return true;
  }

 private:
  // ---- the menu bar ----
  int BarHeight() const { return fullscreen_ || frame_.menus.empty() ? 0 : kBarH; }

  std::vector<int> VisibleMenus() const {
    std::vector<int> v;
    for (size_t i = 0; i < frame_.menus.size(); ++i)
      if (frame_.menus[i].visible) v.push_back(static_cast<int>(i));
    return v;
  }

  // x range of each visible top-level menu caption. The room around each
  // caption is 14 px, less when the captions would otherwise run past the
  // bar's end (a narrow window with the developer's menu shown), down to 4.
  std::vector<std::pair<int, int>> MenuSpans() {
    std::vector<int> widths;
    int text = 0;
    for (int i : VisibleMenus()) {
      widths.push_back(menuFont_.TextWidth(frame_.menus[i].caption, kMenuText));
      text += widths.back();
    }
    const int n = static_cast<int>(widths.size()), barW = client_.w > 0 ? client_.w : 473;
    int pad = 14;
    while (pad > 4 && 4 + text + pad * n > barW) --pad;
    std::vector<std::pair<int, int>> spans;
    int x = 4;
    for (int w : widths) {
      spans.push_back({x, x + w + pad});
      x += w + pad;
    }
    return spans;
  }

  int DropWidth(const MenuView& m) {
    int w = 60;
    for (const auto& it : m.items) w = std::max(w, menuFont_.TextWidth(it.caption, kMenuText) + 36);
    return w;
  }

  void DrawMenuBar(Surface& s) {
    FillBox(s, 0, 0, s.w - 1, kBarH - 1, kBarColour);
    DrawLine(s, 0, kBarH - 1, s.w - 1, kBarH - 1, 0x808080);
    auto vis = VisibleMenus();
    auto spans = MenuSpans();
    for (size_t k = 0; k < vis.size(); ++k) {
      bool open = menuOpen_ == static_cast<int>(k);
      if (open) FillBox(s, spans[k].first, 1, spans[k].second - 1, kBarH - 2, kHiColour);
      menuFont_.Draw(s, frame_.menus[vis[k]].caption, kMenuText, open ? 0xFFFFFF : kTextColour,
                     spans[k].first + (spans[k].second - spans[k].first - menuFont_.TextWidth(frame_.menus[vis[k]].caption, kMenuText)) / 2, 3);
    }
  }

  bool DropDownOpen() {
    auto vis = VisibleMenus();
    return menuOpen_ >= 0 && menuOpen_ < static_cast<int>(vis.size()) && !frame_.menus[vis[menuOpen_]].items.empty();
  }

  // The open drop-down, drawn `dy` rows lower than in window picture rows.
  void DrawDropDown(Surface& s, int dy) {
    if (!DropDownOpen()) return;
    const MenuView& m = frame_.menus[VisibleMenus()[menuOpen_]];
    auto spans = MenuSpans();
    int x0 = spans[menuOpen_].first, y0 = kBarH + dy, w = DropWidth(m), h = static_cast<int>(m.items.size()) * 20 + 4;
    FillBox(s, x0, y0, x0 + w, y0 + h, kBarColour);
    DrawBox(s, x0, y0, x0 + w, y0 + h, 0x404040);
    for (size_t i = 0; i < m.items.size(); ++i) {
      int y = y0 + 2 + static_cast<int>(i) * 20;
      bool hi = itemSel_ == static_cast<int>(i);
      if (hi) FillBox(s, x0 + 2, y, x0 + w - 2, y + 19, kHiColour);
      uint32_t c = hi ? 0xFFFFFF : kTextColour;
      if (m.items[i].checked) menuFont_.Draw(s, "✓", kMenuText, c, x0 + 6, y + 3);
      menuFont_.Draw(s, m.items[i].caption, kMenuText, c, x0 + 24, y + 3);
    }
  }

  // ---- presenting ----
  // Where no GPU is to be had (no render node, a virtual X server, a software
  // OpenGL such as llvmpipe) the window's own buffer is several times cheaper
  // than SDL's OpenGL renderer; with a real GPU the renderer wins at large scales.
  bool ChoosePresentPath(PresentPath want) {
    // The window buffer must stay a plain buffer, never a hidden OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    forcedGpu_ = want == PresentPath::Gpu;
    if (want == PresentPath::Auto) want = GpuLikely() ? PresentPath::Gpu : PresentPath::Software;
    if (want == PresentPath::Gpu) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
      if (renderer_ && RendererIsSoftwareGl() && !forcedGpu_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
      }
      if (renderer_) return true;
    }
    return SDL_GetWindowSurface(window_) != nullptr;
  }

  static bool GpuLikely() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) return false;
    // A GPU shows up as a render node; without one every OpenGL is software.
    for (int i = 128; i < 136; ++i)
      if (access(("/dev/dri/renderD" + std::to_string(i)).c_str(), R_OK | W_OK) == 0) return true;
    return false;
  }

  bool RendererIsSoftwareGl() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    std::string n(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
      if (n.find(soft) != std::string::npos) return true;
    return false;
  }

  // The picture's place in the window: the largest whole multiple that fits,
  // centred; a window smaller than the picture shrinks it, keeping proportions.
  SDL_Rect PlaceInWindow(int ow, int oh, int pw, int ph) const {
    if (ow >= pw && oh >= ph) {
      int k = std::max(1, std::min(ow / pw, oh / ph));
      return {(ow - pw * k) / 2, (oh - ph * k) / 2, pw * k, ph * k};
    }
    double f = std::min(double(ow) / pw, double(oh) / ph);
    return {static_cast<int>((ow - pw * f) / 2), static_cast<int>((oh - ph * f) / 2), static_cast<int>(pw * f),
            static_cast<int>(ph * f)};
  }

  void Render(bool pictureNew) {
    int cw = fullscreen_ ? 640 : 473, ch = fullscreen_ ? 480 : 406;
    int bar = BarHeight();
    bool resized = client_.w != cw || client_.h != ch || picH_ != ch + bar;
    if (pictureNew || resized) {
      if (frame_.compose) frame_.compose(client_);
      if (client_.w != cw || client_.h != ch) client_.Resize(cw, ch);
    }
    // The bar, and an open drop-down over a copy of the client picture.
    bool uiNew = forcePresent_ || resized;
    if (uiNew && bar) {
      if (bar_.w != cw || bar_.h != bar) bar_.Resize(cw, bar);
      DrawMenuBar(bar_);
    }
    const Surface* shown = &client_;
    bool dropDown = bar && DropDownOpen();
    if (dropDown) {
      if (pictureNew || uiNew) {
        overlay_ = client_;
        DrawDropDown(overlay_, -kBarH);
      }
      shown = &overlay_;
    }
    bool clientNew = pictureNew || resized || dropDown != dropDownShown_ || (dropDown && uiNew);
    dropDownShown_ = dropDown;
    picW_ = cw;
    picH_ = ch + bar;
    forcePresent_ = false;
    if (renderer_) RenderGpu(*shown, bar, clientNew, uiNew);
    else RenderSoftware(*shown, bar, clientNew, uiNew);
    repaint_ = false;
  }

  void RenderGpu(const Surface& client, int bar, bool clientNew, bool barNew) {
    if (!texture_ || texW_ != picW_ || texH_ != picH_) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, picW_, picH_);
      texW_ = picW_;
      texH_ = picH_;
      clientNew = barNew = true;
    }
    if (bar && barNew) {
      SDL_Rect r{0, 0, picW_, bar};
      SDL_UpdateTexture(texture_, &r, bar_.px.data(), bar_.w * 4);
    }
    if (clientNew) {
      SDL_Rect r{0, bar, client.w, client.h};
      SDL_UpdateTexture(texture_, &r, client.px.data(), client.w * 4);
    }
    int ow, oh;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    dst_ = PlaceInWindow(ow, oh, picW_, picH_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst_);
    SDL_RenderPresent(renderer_);
  }

  void RenderSoftware(const Surface& client, int bar, bool clientNew, bool barNew) {
    SDL_Surface* win = SDL_GetWindowSurface(window_);  // renewed by SDL when the window is resized
    if (!win) return;
    SDL_Rect dst = PlaceInWindow(win->w, win->h, picW_, picH_);
    bool whole = repaint_ || win != winSurface_ || dst.x != dst_.x || dst.y != dst_.y || dst.w != dst_.w ||
                 dst.h != dst_.h;
    winSurface_ = win;
    dst_ = dst;
    if (whole) {
      SDL_FillRect(win, nullptr, SDL_MapRGB(win->format, 0, 0, 0));
      clientNew = barNew = true;
    }
    // The bar's and the client's share of the picture's place.
    int barH = picH_ > 0 ? dst.h * bar / picH_ : 0;
    SDL_Rect barDst{dst.x, dst.y, dst.w, barH}, clientDst{dst.x, dst.y + barH, dst.w, dst.h - barH};
    SDL_Rect changed[2];
    int n = 0;
    if (bar && barNew && ScaleInto(win, bar_, barDst)) changed[n++] = barDst;
    if (clientNew && ScaleInto(win, client, clientDst)) changed[n++] = clientDst;
    if (whole) SDL_UpdateWindowSurface(window_);
    else if (n > 0) SDL_UpdateWindowSurfaceRects(window_, changed, n);
  }

  // Scales a picture into a rectangle of the window buffer: whole multiples
  // by repeating pixels and rows ourselves, anything else through SDL.
  bool ScaleInto(SDL_Surface* win, const Surface& src, const SDL_Rect& r) {
    if (src.Empty() || r.w <= 0 || r.h <= 0) return false;
    const SDL_PixelFormat* f = win->format;
    bool plain = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 && f->Bmask == 0x0000FF;
    int k = r.w / src.w;
    if (plain && k >= 1 && r.w == src.w * k && r.h == src.h * k && r.x >= 0 && r.y >= 0 && r.x + r.w <= win->w &&
        r.y + r.h <= win->h) {
      if (SDL_MUSTLOCK(win)) SDL_LockSurface(win);
      auto* base = static_cast<uint8_t*>(win->pixels) + static_cast<size_t>(r.y) * win->pitch + r.x * 4;
      for (int y = 0; y < src.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * k * win->pitch);
        ScaleRow(row, &src.px[static_cast<size_t>(y) * src.w], src.w, k);
        for (int i = 1; i < k; ++i) std::memcpy(base + (static_cast<size_t>(y) * k + i) * win->pitch, row, r.w * 4u);
      }
      if (SDL_MUSTLOCK(win)) SDL_UnlockSurface(win);
      return true;
    }
    SDL_Surface* from = Wrap(src);
    if (!from) return false;
    SDL_Rect d = r;
    return SDL_BlitScaled(from, nullptr, win, &d) == 0;
  }

  static void ScaleRow(uint32_t* __restrict d, const uint32_t* __restrict s, int w, int k) {
    if (k == 1) {
      std::memcpy(d, s, w * 4u);
    } else if (k == 2) {
      for (int x = 0; x < w; ++x) d[2 * x] = d[2 * x + 1] = s[x];
    } else {
      for (int x = 0; x < w; ++x)
        for (int i = 0; i < k; ++i) d[x * k + i] = s[x];
    }
  }

  // An SDL view of one of our pictures, kept while its pixels stay put.
  SDL_Surface* Wrap(const Surface& src) {
    for (auto& w : wrappers_)
      if (w && w->pixels == src.px.data() && w->w == src.w && w->h == src.h) return w;
    SDL_Surface*& slot = wrappers_[nextWrapper_++ % wrappers_.size()];
    if (slot) SDL_FreeSurface(slot);
    slot = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(src.px.data()), src.w, src.h, 32, src.w * 4,
                                              SDL_PIXELFORMAT_XRGB8888);
    return slot;
  }
  void FreeWrappers() {
    for (auto& w : wrappers_) {
      if (w) SDL_FreeSurface(w);
      w = nullptr;
    }
  }

  // Window pixels to picture pixels.
  bool ToPicture(int wx, int wy, int& px, int& py) {
    if (dst_.w <= 0 || dst_.h <= 0) return false;
    px = (wx - dst_.x) * picW_ / dst_.w;
    py = (wy - dst_.y) * picH_ / dst_.h;
    return px >= 0 && py >= 0 && px < picW_ && py < picH_;
  }

  void Activate(std::vector<InputEvent>& out) {
    auto vis = VisibleMenus();
    if (menuOpen_ < 0 || menuOpen_ >= static_cast<int>(vis.size())) return;
    const MenuView& m = frame_.menus[vis[menuOpen_]];
    int cmd = m.items.empty() ? m.command
                              : (itemSel_ >= 0 && itemSel_ < static_cast<int>(m.items.size()) ? m.items[itemSel_].command : -1);
    menuOpen_ = -1;
    itemSel_ = -1;
    if (cmd >= 0) out.push_back({EventType::Menu, cmd});
  }

  void OpenMenu(int k) {
    menuOpen_ = k;
    itemSel_ = 0;
    forcePresent_ = true;
  }

  // A key or pad button pressed while the menu bar is open: the player's
  // directions, confirm and cancel, and the bar's own keys (arrows and the
  // d-pad; Return, Space and A choose; F10, Start and B close; Escape and
  // Back always close).
  void HandleMenuKey(int code, std::vector<InputEvent>& out) {
    int n = static_cast<int>(VisibleMenus().size());
    if (n == 0) return;
    const MenuView& m = frame_.menus[VisibleMenus()[menuOpen_]];
    int items = static_cast<int>(m.items.size());
    int action = ActionOf(code);
    if (!action) {
      switch (code) {
        case VK_LEFT: case PadCode(PadLeft): action = VK_LEFT; break;
        case VK_RIGHT: case PadCode(PadRight): action = VK_RIGHT; break;
        case VK_UP: case PadCode(PadUp): action = VK_UP; break;
        case VK_DOWN: case PadCode(PadDown): action = VK_DOWN; break;
        case 13: case 32: case PadCode(PadA): action = VK_Z; break;
        case VK_F10: case PadCode(PadStart): case PadCode(PadB): action = VK_ESCAPE; break;
        default: break;
      }
    }
    switch (action) {
      case VK_LEFT: OpenMenu((menuOpen_ + n - 1) % n); break;
      case VK_RIGHT: OpenMenu((menuOpen_ + 1) % n); break;
      case VK_DOWN: if (items) itemSel_ = (itemSel_ + 1) % items; break;
      case VK_UP: if (items) itemSel_ = (itemSel_ + items - 1) % items; break;
      case VK_Z: Activate(out); break;
      case VK_X: case VK_ESCAPE: case VK_F10: menuOpen_ = -1; break;
      default: break;
    }
    forcePresent_ = true;
  }

  // What the player's bindings make of a key or button.
  int ActionOf(int physical) const {
    return reader_ ? reader_(physical) : ActionCodeOf(DefaultBindings(), physical);
  }

  // Pads report their buttons; the menu-bar action opens the bar, and while
  // it is open the bar takes them.
  void PadInput(std::vector<InputEvent>& out) {
    std::vector<InputEvent> keys;
    pads_.Update(SDL_GetTicks(), keys);
    for (const InputEvent& k : keys) {
      if (k.type == EventType::KeyDown && menuOpen_ >= 0) HandleMenuKey(k.code, out);
      else if (k.type == EventType::KeyDown && ActionOf(k.code) == VK_F10 && BarHeight() > 0) OpenMenu(0);
      else out.push_back(k);
    }
  }

  void OpenMenuBar() override {
    if (menuOpen_ < 0 && BarHeight() > 0) OpenMenu(0);
  }
  void SetActionReader(std::function<int(int)> read) override { reader_ = std::move(read); }

  void HandleEvent(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
      case SDL_QUIT:
        out.push_back({EventType::Close, 0});
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        const bool alt = k == SDLK_LALT || k == SDLK_RALT;
        if (menuOpen_ >= 0) {
          if (alt) menuOpen_ = -1;
          else HandleMenuKey(MapKey(k), out);
          forcePresent_ = true;
          break;
        }
        int vk = MapKey(k);
        if ((alt || ActionOf(vk) == VK_F10) && BarHeight() > 0 && !e.key.repeat) {
          // Alt alone gives the keyboard to the menu bar, and so does the
          // menu-bar action (F10 unless the player chose another key): here,
          // so that the keys pressed after it go to the bar.
          OpenMenu(0);
          break;
        }
        if (vk) out.push_back({EventType::KeyDown, vk});
        break;
      }
      case SDL_KEYUP: {
        int vk = MapKey(e.key.keysym.sym);
        if (vk) out.push_back({EventType::KeyUp, vk});
        break;
      }
      case SDL_MOUSEBUTTONDOWN: {
        int px, py;
        if (e.button.button != SDL_BUTTON_LEFT || !ToPicture(e.button.x, e.button.y, px, py)) {
          menuOpen_ = -1;
          break;
        }
        if (BarHeight() > 0 && py < kBarH) {
          auto spans = MenuSpans();
          int hit = -1;
          for (size_t k = 0; k < spans.size(); ++k)
            if (px >= spans[k].first && px < spans[k].second) hit = static_cast<int>(k);
          if (hit < 0 || hit == menuOpen_) {
            menuOpen_ = -1;
          } else {
            const MenuView& m = frame_.menus[VisibleMenus()[hit]];
            if (m.items.empty()) {
              menuOpen_ = hit;
              Activate(out);
            } else {
              OpenMenu(hit);
            }
          }
        } else if (menuOpen_ >= 0) {
          const MenuView& m = frame_.menus[VisibleMenus()[menuOpen_]];
          auto spans = MenuSpans();
          int x0 = spans[menuOpen_].first, w = DropWidth(m);
          int i = (py - kBarH - 2) / 20;
          if (px >= x0 && px <= x0 + w && py >= kBarH + 2 && i < static_cast<int>(m.items.size())) {
            itemSel_ = i;
            Activate(out);
          } else {
            menuOpen_ = -1;
          }
        }
        forcePresent_ = true;
        break;
      }
      case SDL_MOUSEMOTION: {
        int px, py;
        if (menuOpen_ < 0 || !ToPicture(e.motion.x, e.motion.y, px, py)) break;
        auto spans = MenuSpans();
        if (py < kBarH) {
          for (size_t k = 0; k < spans.size(); ++k)
            if (px >= spans[k].first && px < spans[k].second && static_cast<int>(k) != menuOpen_) OpenMenu(static_cast<int>(k));
        } else {
          int i = (py - kBarH - 2) / 20;
          const MenuView& m = frame_.menus[VisibleMenus()[menuOpen_]];
          if (i >= 0 && i < static_cast<int>(m.items.size())) itemSel_ = i;
        }
        forcePresent_ = true;
        break;
      }
      case SDL_WINDOWEVENT:
        // The close box: SDL_QUIT follows only when the hint allows it.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back({EventType::Close, 0});
        repaint_ = true;
        break;
      default:
        break;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
  SDL_Rect dst_{0, 0, 0, 0};
  int scale_ = 1;
  bool fullscreen_ = false;
  bool forcePresent_ = true;  // the menu bar or an open drop-down changed
  bool repaint_ = true;       // the window lost or changed its picture
  bool forcedGpu_ = false;
  uint32_t lastPresent_ = 0;
  bool heldBack_ = false;  // a new picture waits for the display's pace
  static constexpr int kPadPollMs = 8;
  int presentInterval_ = 16;
  uint64_t shownPicture_ = 0, menuStamp_ = 0;
  std::string title_;
  bool dropDownShown_ = false;
  int picW_ = 0, picH_ = 0;
  SDL_Surface* winSurface_ = nullptr;
  std::array<SDL_Surface*, 3> wrappers_{};
  size_t nextWrapper_ = 0;
  int menuOpen_ = -1, itemSel_ = -1;
  FrameSource frame_;
  Surface client_, bar_, overlay_;
  Font menuFont_;
  std::function<int(int)> reader_;
  std::unique_ptr<Audio> audio_;
  SdlPads pads_;
};

}  // namespace

void ShowStartupProblem(const std::string& text, bool fatal) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) return;
  // Told to run without a real screen (tests, servers): no dialog either.
  if (const char* driver = std::getenv("SDL_VIDEODRIVER");
      driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return;
  // With video up the dialog is the video driver's own (X11 or Wayland);
  // without, SDL would only try helper programs that may not be installed.
  // Brought up here, SDL leaves the signals alone, so that Ctrl+C or a kill
  // still ends a game whose dialog nobody answers.
  const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!wasUp) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  }
  // Lines of about sixty characters, broken between words: the dialog is as
  // wide as its longest line.
  std::string wrapped;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size();) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    if (i > lineStart && end - lineStart > 60) {
      wrapped.back() = '\n';
      lineStart = wrapped.size();
    }
    wrapped.append(text, i, end - i);
    if (end < text.size()) wrapped += ' ';
    i = end + 1;
  }
  SDL_ShowSimpleMessageBox(fatal ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING, "ZORVANE", wrapped.c_str(),
                           nullptr);
  if (!wasUp) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
  }
}

SDL_Window* SdlWindowOf(Platform& p) {
  auto* sdl = dynamic_cast<SdlPlatform*>(&p);
  return sdl ? sdl->Window() : nullptr;
}

bool ParsePresentPath(const std::string& name, PresentPath& out) {
  if (name == "auto") out = PresentPath::Auto;
  else if (name == "software") out = PresentPath::Software;
  else if (name == "gpu") out = PresentPath::Gpu;
  else return false;
  return true;
}

std::string PresentPathName(const Platform& p) {
  auto* sdl = dynamic_cast<const SdlPlatform*>(&p);
  return sdl && !sdl->Software() ? "gpu" : "software";
}

void PresentNow(Platform& p, const FrameSource& frame) {
  if (auto* sdl = dynamic_cast<SdlPlatform*>(&p)) sdl->PresentNow(frame);
}

std::unique_ptr<Platform> CreateSdlPlatform(const SdlOptions& opt, std::string& error) {
  auto p = std::make_unique<SdlPlatform>();
  if (!p->Init(opt, error)) return nullptr;
  return p;
}

}  // namespace zv
