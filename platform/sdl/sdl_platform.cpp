// The real window: our own menu bar above the client area, crisp integer
// scaling, desktop full screen for the 640 x 480 mode, keyboard and audio.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/font.h"
#include "platform/sdl/sdl_audio.h"

namespace zv {

namespace {

constexpr int kBarH = 20;
constexpr int kMenuText = 13;
constexpr uint32_t kBarColour = 0xD4D0C8, kHiColour = 0x0A246A, kTextColour = 0x000000;

int MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_UP: return VK_UP;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_x: return VK_X;
    case SDLK_z: return VK_Z;
    case SDLK_F2: return VK_F2;
    case SDLK_ESCAPE: return VK_ESCAPE;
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
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    audio_.reset();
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
    scale_ = scale;
    window_ = SDL_CreateWindow("ZORVANE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 473 * scale,
                               (406 + kBarH) * scale, SDL_WINDOW_SHOWN);
    if (!window_) {
      error = std::string("cannot open the window (") + SDL_GetError() + ")" + tryThis;
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      error = std::string("cannot draw into the window: ") + SDL_GetError();
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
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

  void Poll(std::vector<InputEvent>& out) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, out);
  }

  void Present(const FrameSource& frame) override {
    uint32_t now = SDL_GetTicks();
    if (now - lastPresent_ < 15 && !forcePresent_) return;
    frame_ = frame;
    lastPresent_ = now;
    forcePresent_ = false;
    Render();
  }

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
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    forcePresent_ = true;
  }

  int WindowScale() override { return scale_; }

  // In full screen the new scale waits for the return to the window.
  void SetWindowScale(int scale) override {
    if (scale < 1 || scale == scale_ || !window_) return;
    scale_ = scale;
    if (!fullscreen_) {
      SDL_SetWindowSize(window_, 473 * scale_, (406 + kBarH) * scale_);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    forcePresent_ = true;
  }

  Audio& GetAudio() override { return *audio_; }
  SDL_Window* Window() const { return window_; }

 private:
  // ---- the menu bar ----
  int BarHeight() const { return fullscreen_ || frame_.menus.empty() ? 0 : kBarH; }

  std::vector<int> VisibleMenus() const {
    std::vector<int> v;
    for (size_t i = 0; i < frame_.menus.size(); ++i)
      if (frame_.menus[i].visible) v.push_back(static_cast<int>(i));
    return v;
  }

  // x range of each visible top-level menu caption.
  std::vector<std::pair<int, int>> MenuSpans() {
    std::vector<std::pair<int, int>> spans;
    int x = 4;
    for (int i : VisibleMenus()) {
      int w = menuFont_.TextWidth(frame_.menus[i].caption, kMenuText) + 14;
      spans.push_back({x, x + w});
      x += w;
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
                     spans[k].first + 7, 3);
    }
    if (menuOpen_ < 0 || menuOpen_ >= static_cast<int>(vis.size())) return;
    const MenuView& m = frame_.menus[vis[menuOpen_]];
    if (m.items.empty()) return;
    int x0 = spans[menuOpen_].first, y0 = kBarH, w = DropWidth(m), h = static_cast<int>(m.items.size()) * 20 + 4;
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

  void Render() {
    int cw = fullscreen_ ? 640 : 473, ch = fullscreen_ ? 480 : 406;
    int bar = BarHeight();
    if (frame_.compose) frame_.compose(client_);
    if (client_.w != cw || client_.h != ch) client_.Resize(cw, ch);
    whole_.Resize(cw, ch + bar);
    BitBlt(whole_, 0, bar, cw, ch, client_, 0, 0, Rop::SrcCopy);
    // The bar on top; an open drop-down lies over the client area.
    if (bar) DrawMenuBar(whole_);
    SDL_SetWindowTitle(window_, frame_.caption.c_str());
    if (!texture_ || texW_ != whole_.w || texH_ != whole_.h) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, whole_.w, whole_.h);
      texW_ = whole_.w;
      texH_ = whole_.h;
    }
    SDL_UpdateTexture(texture_, nullptr, whole_.px.data(), whole_.w * 4);
    int ow, oh;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    int k = std::max(1, std::min(ow / whole_.w, oh / whole_.h));
    SDL_Rect dst;
    if (ow >= whole_.w && oh >= whole_.h) {
      dst = {(ow - whole_.w * k) / 2, (oh - whole_.h * k) / 2, whole_.w * k, whole_.h * k};
    } else {
      // Smaller than the picture: shrink, keeping the proportions.
      double f = std::min(double(ow) / whole_.w, double(oh) / whole_.h);
      dst = {static_cast<int>((ow - whole_.w * f) / 2), static_cast<int>((oh - whole_.h * f) / 2),
             static_cast<int>(whole_.w * f), static_cast<int>(whole_.h * f)};
    }
    dst_ = dst;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

  // Window pixels to picture pixels.
  bool ToPicture(int wx, int wy, int& px, int& py) {
    if (dst_.w <= 0 || dst_.h <= 0) return false;
    px = (wx - dst_.x) * whole_.w / dst_.w;
    py = (wy - dst_.y) * whole_.h / dst_.h;
    return px >= 0 && py >= 0 && px < whole_.w && py < whole_.h;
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

  void HandleMenuKey(SDL_Keycode k, std::vector<InputEvent>& out) {
    int n = static_cast<int>(VisibleMenus().size());
    if (n == 0) return;
    const MenuView& m = frame_.menus[VisibleMenus()[menuOpen_]];
    int items = static_cast<int>(m.items.size());
    switch (k) {
      case SDLK_LEFT: OpenMenu((menuOpen_ + n - 1) % n); break;
      case SDLK_RIGHT: OpenMenu((menuOpen_ + 1) % n); break;
      case SDLK_DOWN: if (items) itemSel_ = (itemSel_ + 1) % items; break;
      case SDLK_UP: if (items) itemSel_ = (itemSel_ + items - 1) % items; break;
      case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: case SDLK_z: Activate(out); break;
      case SDLK_ESCAPE: case SDLK_F10: case SDLK_LALT: case SDLK_RALT: case SDLK_x: menuOpen_ = -1; break;
      default: break;
    }
    forcePresent_ = true;
  }

  void HandleEvent(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
      case SDL_QUIT:
        out.push_back({EventType::Close, 0});
        break;
      case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        if (menuOpen_ >= 0) {
          HandleMenuKey(k, out);
          break;
        }
        if ((k == SDLK_F10 || k == SDLK_LALT || k == SDLK_RALT) && BarHeight() > 0 && !e.key.repeat) {
          // Alt alone or F10 gives the keyboard to the menu bar.
          OpenMenu(0);
          break;
        }
        int vk = MapKey(k);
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
        forcePresent_ = true;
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
  bool forcePresent_ = true;
  uint32_t lastPresent_ = 0;
  int menuOpen_ = -1, itemSel_ = -1;
  FrameSource frame_;
  Surface client_, whole_;
  Font menuFont_;
  std::unique_ptr<Audio> audio_;
};

}  // namespace

SDL_Window* SdlWindowOf(Platform& p) {
  auto* sdl = dynamic_cast<SdlPlatform*>(&p);
  return sdl ? sdl->Window() : nullptr;
}

std::unique_ptr<Platform> CreateSdlPlatform(const SdlOptions& opt, std::string& error) {
  auto p = std::make_unique<SdlPlatform>();
  if (!p->Init(opt, error)) return nullptr;
  return p;
}

}  // namespace zv
