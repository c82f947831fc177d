// Keyboard, mouse, touch, game controllers and the application event queue, read from SDL events.
//
// The game polls: key and button hits are counted between its calls and each call resets its own
// count. Keys are numbered with Windows virtual-key codes because the game's key numbers are those.
// Mouse positions stay in window pixels; the game converts them to canvas units itself. A touch
// screen reaches the game as the pointer SDL moves and presses for the finger, so a tap is a click.
// Game controllers are opened as SDL announces them, at start-up and whenever one is plugged in.
//
// [SECTION] Key codes
// [SECTION] Event pump
// [SECTION] Polled state
// [SECTION] Game controllers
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
  int lastDevice = DEVICE_MOUSE;
};
InputState in;

// The connected controllers and the state of their buttons, counted together.
constexpr int MAX_PADS = 8;
struct PadState {
  SDL_GameController* open[MAX_PADS] = {};
  int down[PAD_BUTTONS] = {};
  int hits[PAD_BUTTONS] = {};
  bool downThisFrame[PAD_BUTTONS] = {};
  bool releaseNextFrame[PAD_BUTTONS] = {};
  int axis[PAD_AXES] = {};
  SDL_JoystickID axisFrom = -1;  // the pad whose stick is read
  int virtualIndex = -1;         // the harness's virtual pad, -1 none
  SDL_JoystickID virtualId = -1;
};
PadState pads;
constexpr int STICK_NOISE = 8000;  // a stick resting off centre is not a player's move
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

struct PadName {
  const char* name;
  SDL_GameControllerButton sdl;
};
const PadName PAD_NAMES[PAD_BUTTONS] = {
    {"a", SDL_CONTROLLER_BUTTON_A},           {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},           {"y", SDL_CONTROLLER_BUTTON_Y},
    {"back", SDL_CONTROLLER_BUTTON_BACK},     {"start", SDL_CONTROLLER_BUTTON_START},
    {"leftshoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {"rightshoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {"dpup", SDL_CONTROLLER_BUTTON_DPAD_UP},  {"dpdown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"dpleft", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"dpright", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

int padButtonOf(Uint8 sdlButton) {
  for (int b = 0; b < PAD_BUTTONS; b++)
    if (PAD_NAMES[b].sdl == sdlButton) return b;
  return -1;
}

void openPad(int deviceIndex) {
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  for (SDL_GameController* o : pads.open)
    if (o && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(o)) == id) {
      SDL_GameControllerClose(c);  // announced twice (start-up and the add event): keep the first
      return;
    }
  for (SDL_GameController*& slot : pads.open)
    if (!slot) {
      slot = c;
      const char* name = SDL_GameControllerName(c);
      print(std::string("game controller connected: ") + (name ? name : "unnamed"));
      queueEvent(EVENT_PAD_ADDED);
      return;
    }
  SDL_GameControllerClose(c);
}

void closePad(SDL_JoystickID id) {
  for (SDL_GameController*& slot : pads.open)
    if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == id) {
      SDL_GameControllerClose(slot);
      slot = nullptr;
      print("game controller disconnected");
      queueEvent(EVENT_PAD_REMOVED);
      if (pads.axisFrom == id) pads.axis[PAD_LEFTX] = pads.axis[PAD_LEFTY] = 0;
      // A button held on the pad that went stays held no longer.
      if (padsConnected() == 0)
        for (int b = 0; b < PAD_BUTTONS; b++) pads.down[b] = 0;
    }
}

void padButton(int b, bool down) {
  if (b < 0) return;
  in.lastDevice = DEVICE_PAD;
  if (down) {
    pads.hits[b]++;
    pads.down[b] = 1;
    pads.downThisFrame[b] = true;
    pads.releaseNextFrame[b] = false;
  } else if (pads.downThisFrame[b]) {
    pads.releaseNextFrame[b] = true;
  } else {
    pads.down[b] = 0;
  }
}

// The pointer SDL moves for a finger carries the touch device's id: the same click, another device.
int pointerDevice(Uint32 which) { return which == SDL_TOUCH_MOUSEID ? DEVICE_TOUCH : DEVICE_MOUSE; }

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
  for (int b = 0; b < PAD_BUTTONS; b++) {
    if (pads.releaseNextFrame[b]) pads.down[b] = 0;
    pads.releaseNextFrame[b] = false;
    pads.downThisFrame[b] = false;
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
        in.lastDevice = DEVICE_KEYBOARD;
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
        in.lastDevice = pointerDevice(e.motion.which);
        break;
      case SDL_MOUSEBUTTONDOWN: {
        in.lastDevice = pointerDevice(e.button.which);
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
      case SDL_FINGERDOWN: in.lastDevice = DEVICE_TOUCH; break;
      case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        padButton(padButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION: {
        int a = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? PAD_LEFTX : e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? PAD_LEFTY : -1;
        if (a < 0) break;
        pads.axis[a] = e.caxis.value;
        pads.axisFrom = e.caxis.which;
        if (std::abs(int(e.caxis.value)) > STICK_NOISE) in.lastDevice = DEVICE_PAD;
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
// [SECTION] Game controllers
// ---------------------------------------------------------------------------------------------------

// The controller subsystem starts beside the window's; a machine where it cannot start plays on
// without pads.
void initPads() {
  if (win.headless) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    print(std::string("game controllers unavailable: ") + SDL_GetError());
}

void closePads() {
  for (SDL_GameController*& slot : pads.open)
    if (slot) SDL_GameControllerClose(slot);
  pads = PadState();
}

int padButtonNamed(const std::string& name) {
  for (int b = 0; b < PAD_BUTTONS; b++)
    if (name == PAD_NAMES[b].name) return b;
  return -1;
}

int padAxisNamed(const std::string& name) { return name == "leftx" ? PAD_LEFTX : name == "lefty" ? PAD_LEFTY : -1; }

int padHit(int button) {
  if (button < 0 || button >= PAD_BUTTONS) return 0;
  int n = pads.hits[button];
  pads.hits[button] = 0;
  return n;
}

int padDown(int button) { return button >= 0 && button < PAD_BUTTONS ? pads.down[button] : 0; }

int padAxis(int axis) { return axis >= 0 && axis < PAD_AXES ? pads.axis[axis] : 0; }

int padsConnected() {
  int n = 0;
  for (SDL_GameController* c : pads.open) n += c != nullptr;
  return n;
}

int lastInputDevice() { return in.lastDevice; }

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

void injectTouch(int windowX, int windowY, bool down) {
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = windowId();
  e.motion.which = SDL_TOUCH_MOUSEID;
  e.motion.x = windowX + win.pictureX;
  e.motion.y = windowY + win.pictureY;
  SDL_PushEvent(&e);
  e = {};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = windowId();
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = windowX + win.pictureX;
  e.button.y = windowY + win.pictureY;
  SDL_PushEvent(&e);
  pumpEvents();
}

// SDL sees the virtual pad as it sees a real one: announced, opened, then read at every pump.
bool injectPadConnected(bool connected) {
  if (!win.initialised) return false;
  if (connected && pads.virtualIndex < 0) {
    pads.virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                  SDL_CONTROLLER_BUTTON_MAX, 0);
    if (pads.virtualIndex < 0) print(std::string("virtual game controller: ") + SDL_GetError());
    else pads.virtualId = SDL_JoystickGetDeviceInstanceID(pads.virtualIndex);
  } else if (!connected && pads.virtualIndex >= 0) {
    SDL_JoystickDetachVirtual(pads.virtualIndex);
    pads.virtualIndex = -1;
  }
  pumpEvents();
  return connected == (pads.virtualIndex >= 0);
}

namespace {
SDL_Joystick* virtualPad() {
  if (pads.virtualIndex < 0 && !injectPadConnected(true)) return nullptr;
  return SDL_JoystickFromInstanceID(pads.virtualId);
}
}  // namespace

void injectPadButton(int button, bool down) {
  if (button < 0 || button >= PAD_BUTTONS) return;
  if (SDL_Joystick* j = virtualPad()) SDL_JoystickSetVirtualButton(j, PAD_NAMES[button].sdl, down ? 1 : 0);
  pumpEvents();
}

void injectPadAxis(int axis, int value) {
  SDL_GameControllerAxis a = axis == PAD_LEFTX ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
  if (axis < 0 || axis >= PAD_AXES) return;
  if (SDL_Joystick* j = virtualPad()) SDL_JoystickSetVirtualAxis(j, a, Sint16(std::clamp(value, -32768, 32767)));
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

void injectWindowSize(int width, int height) {
  if (win.window && width > 0 && height > 0) SDL_SetWindowSize(win.window, width, height);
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
