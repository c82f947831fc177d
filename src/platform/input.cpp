// Keyboard, mouse and the application event queue, read from SDL events.
//
// The game polls: key and button hits are counted between its calls and each call resets its own
// count. Keys are numbered with Windows virtual-key codes because the game's key numbers are those.
// Mouse positions stay in window pixels; the game converts them to canvas units itself.
//
// [SECTION] Key codes
// [SECTION] Event pump
// [SECTION] Polled state
// [SECTION] Harness injection

#include <algorithm>
#include <deque>

#include "platform/internal.h"

namespace pf {

namespace {
struct InputState {
  int keyDown[256] = {};
  int keyHits[256] = {};
  // A key tapped faster than a frame went down and up before the game looked: it stays held until
  // the next frame, so a quick Escape still closes a dialog.
  bool downThisFrame[256] = {};
  bool releaseNextFrame[256] = {};
  std::deque<int> chars;
  int mouseX = 0, mouseY = 0;
  int buttonDown[4] = {};
  int buttonHits[4] = {};
  bool terminate = false;
  bool killed = false;
  std::deque<int> events;
  bool mouseShown = true;
  bool enterSwallowed = false;  // this Enter went down with Alt: it belongs to the full-screen switch
};
InputState in;
constexpr size_t MAX_QUEUED = 256;

// ---------------------------------------------------------------------------------------------------
// [SECTION] Key codes
// ---------------------------------------------------------------------------------------------------
struct KeyPair {
  SDL_Keycode sym;
  int vk;
};
const KeyPair KEY_PAIRS[] = {
    {SDLK_BACKSPACE, 8},  {SDLK_TAB, 9},       {SDLK_RETURN, 13},  {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},    {SDLK_RSHIFT, 16},   {SDLK_LCTRL, 17},   {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},      {SDLK_RALT, 18},     {SDLK_PAUSE, 19},   {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},    {SDLK_SPACE, 32},    {SDLK_PAGEUP, 33},  {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},       {SDLK_HOME, 36},     {SDLK_LEFT, 37},    {SDLK_UP, 38},
    {SDLK_RIGHT, 39},     {SDLK_DOWN, 40},     {SDLK_INSERT, 45},  {SDLK_DELETE, 46},
    {SDLK_KP_0, 96},      {SDLK_KP_1, 97},     {SDLK_KP_2, 98},    {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},     {SDLK_KP_5, 101},    {SDLK_KP_6, 102},   {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},     {SDLK_KP_9, 105},    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111},
};

int virtualKey(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 65 + int(sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + int(sym - SDLK_0);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + int(sym - SDLK_F1);
  for (const KeyPair& k : KEY_PAIRS)
    if (k.sym == sym) return k.vk;
  return 0;
}

SDL_Keycode sdlKey(int vk) {
  if (vk >= 65 && vk <= 90) return SDLK_a + (vk - 65);
  if (vk >= 48 && vk <= 57) return SDLK_0 + (vk - 48);
  if (vk >= 112 && vk <= 123) return SDLK_F1 + (vk - 112);
  for (const KeyPair& k : KEY_PAIRS)
    if (k.vk == vk) return k.sym;
  return SDLK_UNKNOWN;
}

int buttonIndex(Uint8 sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return 1;
  if (sdlButton == SDL_BUTTON_RIGHT) return 2;
  if (sdlButton == SDL_BUTTON_MIDDLE) return 3;
  return 0;
}

void queueChar(int code) {
  if (code > 0 && code < 256 && in.chars.size() < MAX_QUEUED) in.chars.push_back(code);
}

// Typed text arrives as UTF-8. Only code points up to 255 are Latin-1 characters the game can keep;
// anything else (and a broken sequence) is dropped, never replaced by a stand-in character.
void queueTypedText(const char* utf8) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    unsigned c = *p;
    int extra = c < 0x80 ? 0 : c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : -1;
    if (extra < 0) {
      p++;
      continue;
    }
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    int k = 1;
    for (; k <= extra && (p[k] & 0xC0) == 0x80; k++) cp = (cp << 6) | (p[k] & 0x3F);
    if (k <= extra) {
      p += k;
      continue;
    }
    if (cp <= 0xFF) queueChar(int(cp));
    p += extra + 1;
  }
}

void queueEvent(int id) {
  if (in.events.size() < MAX_QUEUED) in.events.push_back(id);
}

Uint32 windowId() { return win.window ? SDL_GetWindowID(win.window) : 0; }
}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Event pump
// ---------------------------------------------------------------------------------------------------

void startInputFrame() {
  for (int vk = 0; vk < 256; vk++) {
    if (in.releaseNextFrame[vk]) in.keyDown[vk] = 0;
    in.releaseNextFrame[vk] = false;
    in.downThisFrame[vk] = false;
  }
}

// Reads every pending window event into the polled state.
void pumpEvents() {
  if (!win.initialised) return;
  SDL_Event e;
  bool closeSeen = false;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Closing the last window quits too; a quit without a close came from the system (a
        // termination signal, the session ending), which waits for no dialog.
        if (!closeSeen) in.killed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          in.terminate = true;
          closeSeen = true;
        }
        switch (e.window.event) {  // a window nobody sees is not drawn (see repeat.cpp)
          case SDL_WINDOWEVENT_FOCUS_LOST: win.focused = false; break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: win.focused = true; win.forcePresent = true; break;
          case SDL_WINDOWEVENT_MINIMIZED: case SDL_WINDOWEVENT_HIDDEN: win.minimised = true; break;
          case SDL_WINDOWEVENT_RESTORED: case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_MAXIMIZED:
            win.minimised = false; win.forcePresent = true; break;
          case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_SIZE_CHANGED: win.forcePresent = true; break;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) queueEvent(EVENT_SUSPEND);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) queueEvent(EVENT_RESUME);
        // Some window managers minimise without taking the focus first; the game pauses all the same.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) queueEvent(EVENT_SUSPEND);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) queueEvent(EVENT_RESUME);
        break;
      case SDL_KEYDOWN: {
        int vk = virtualKey(e.key.keysym.sym);
        if (vk == KEY_ENTER && (in.keyDown[KEY_ALT] || in.enterSwallowed)) {
          if (!e.key.repeat && !in.enterSwallowed) in.keyHits[KEY_F11]++;
          in.enterSwallowed = true;
          break;
        }
        if (vk > 0 && vk < 256) {
          if (!e.key.repeat) in.keyHits[vk]++;
          in.keyDown[vk] = 1;
          in.downThisFrame[vk] = true;
          in.releaseNextFrame[vk] = false;
        }
        // Editing keys reach the character queue too, as the name entry expects.
        if (vk == KEY_BACKSPACE || vk == KEY_ENTER || vk == KEY_ESCAPE || vk == KEY_TAB)
          queueChar(vk);
        break;
      }
      case SDL_KEYUP: {
        int vk = virtualKey(e.key.keysym.sym);
        if (vk > 0 && vk < 256) {
          if (in.downThisFrame[vk])
            in.releaseNextFrame[vk] = true;
          else
            in.keyDown[vk] = 0;
        }
        if (vk == KEY_ENTER) in.enterSwallowed = false;
        break;
      }
      case SDL_TEXTINPUT:
        queueTypedText(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        in.mouseX = e.motion.x;
        in.mouseY = e.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN: {
        int b = buttonIndex(e.button.button);
        if (b) {
          in.buttonHits[b]++;
          in.buttonDown[b] = 1;
        }
        in.mouseX = e.button.x;
        in.mouseY = e.button.y;
        break;
      }
      case SDL_MOUSEBUTTONUP: {
        int b = buttonIndex(e.button.button);
        if (b) in.buttonDown[b] = 0;
        break;
      }
      default:
        break;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Polled state
// ---------------------------------------------------------------------------------------------------

int keyHit(int code) {
  if (code <= 0 || code >= 256) return 0;
  int n = in.keyHits[code];
  in.keyHits[code] = 0;
  return n;
}

int keyDown(int code) { return code > 0 && code < 256 ? in.keyDown[code] : 0; }

int getChar() {
  if (in.chars.empty()) return 0;
  int c = in.chars.front();
  in.chars.pop_front();
  return c;
}

void flushKeys() {
  for (int& h : in.keyHits) h = 0;
  in.chars.clear();
}

// Measured from the picture's corner, so the bars of a window of another shape are left of and above 0.
int mouseX() { return in.mouseX - win.pictureX; }
int mouseY() { return in.mouseY - win.pictureY; }

int mouseHit(int button) {
  if (button < 1 || button > 3) return 0;
  int n = in.buttonHits[button];
  in.buttonHits[button] = 0;
  return n;
}

int mouseDown(int button) { return button >= 1 && button <= 3 ? in.buttonDown[button] : 0; }

void showMouse() {
  in.mouseShown = true;
  if (win.initialised) SDL_ShowCursor(SDL_ENABLE);
}

void hideMouse() {
  in.mouseShown = false;
  if (win.initialised) SDL_ShowCursor(SDL_DISABLE);
}

bool mouseShown() { return in.mouseShown; }

// True once per close request.
bool appTerminate() {
  bool t = in.terminate;
  in.terminate = false;
  return t;
}

bool appKilled() {
  bool k = in.killed;
  in.killed = false;
  return k;
}

int peekEvent() { return in.events.empty() ? 0 : in.events.front(); }

int pollEvent() {
  if (in.events.empty()) return 0;
  int id = in.events.front();
  in.events.pop_front();
  return id;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Harness injection
// ---------------------------------------------------------------------------------------------------

void injectMouseMove(int windowX, int windowY) {
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = windowId();
  e.motion.x = windowX + win.pictureX;
  e.motion.y = windowY + win.pictureY;
  SDL_PushEvent(&e);
  pumpEvents();
}

void injectMouseButton(int button, bool down) {
  SDL_Event e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = windowId();
  e.button.button = Uint8(button == 2 ? SDL_BUTTON_RIGHT : button == 3 ? SDL_BUTTON_MIDDLE
                                                                       : SDL_BUTTON_LEFT);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = in.mouseX;
  e.button.y = in.mouseY;
  SDL_PushEvent(&e);
  pumpEvents();
}

void injectKey(int code, bool down) {
  SDL_Event e = {};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = windowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sdlKey(code);
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  SDL_PushEvent(&e);
  pumpEvents();
}

void injectText(const std::string& latin1) { injectTextUtf8(latin1ToUtf8(latin1)); }

// One event per character keeps within the event's text buffer. Scripts come from anywhere: a
// character is as long as its first byte says (at most four bytes, as UTF-8 allows), and stray
// continuation bytes are dropped rather than copied past the buffer's end.
void injectTextUtf8(const std::string& utf8) {
  static_assert(sizeof(SDL_Event{}.text.text) > 4);
  auto byte = [&](size_t at) { return static_cast<unsigned char>(utf8[at]); };
  auto continuation = [&](size_t at) { return (byte(at) & 0xC0) == 0x80; };
  size_t i = 0;
  while (i < utf8.size()) {
    if (continuation(i)) {
      i++;
      continue;
    }
    unsigned char lead = byte(i);
    size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t len = 1;
    while (len < want && i + len < utf8.size() && continuation(i + len)) len++;
    SDL_Event e = {};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId();
    utf8.copy(e.text.text, len, i);
    SDL_PushEvent(&e);
    i += len;
  }
  pumpEvents();
}

void injectFocus(bool gained) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId();
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  pumpEvents();
}

void injectMinimised(bool minimised) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId();
  e.window.event = minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&e);
  pumpEvents();
}

void injectClose() {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = windowId();
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  pumpEvents();
}

// The frame drawn so far as the window shows it: the picture with its bars, opaque ARGB pixels.
bool readCanvas(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (canvas.px.empty()) return false;
  catchUpFrame();
  settleCanvas();
  if (gpuActive()) gpuReadBack(0, 0, canvas.w, canvas.h);
  width = std::max(win.pixelWidth, canvas.w);
  height = std::max(win.pixelHeight, canvas.h);
  if (width == canvas.w && height == canvas.h) {
    pixels = canvas.px;
    return true;
  }
  pixels.assign(size_t(width) * height, 0xFF000000u);
  int ox = std::clamp(win.pictureX, 0, width - canvas.w), oy = std::clamp(win.pictureY, 0, height - canvas.h);
  for (int y = 0; y < canvas.h; y++)
    std::copy_n(&canvas.px[size_t(y) * canvas.w], canvas.w, &pixels[size_t(y + oy) * width + ox]);
  return true;
}

bool saveCanvasPng(const std::string& path) {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  return readCanvas(pixels, w, h) && writePng(path, pixels.data(), w, h);
}

}  // namespace pf
