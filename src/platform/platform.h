// Palmora platform layer
//
// The one door between the game and the machine: window and canvas, drawing of images and image
// fonts, the audio mixer, polled keyboard and mouse, file streams, timers, random numbers and the
// small text helpers the game's file formats rely on. Everything above this folder speaks only these
// operations; only the files of this folder include SDL, libpng, libjpeg, vorbisfile or FreeType.
//
// Depends on: SDL2 (window, renderer, events, audio device), libpng, libjpeg, libvorbisfile, FreeType.
//
// Canvas: the game draws in canvas units on a virtual canvas (setVirtualResolution); the layer scales
// every draw to window pixels itself rather than through SDL's logical size, so mouse positions stay
// in window pixels, as the game expects, and fonts are rasterised at the pixel size they appear at.
// The canvas keeps its shape at one scale on both axes: a window or desktop of another shape shows
// it centred between black bars (letterboxed), and the mouse is measured from the picture's corner.
//
// Drawing: through SDL's accelerated renderer when the machine has one, else through our own software
// compositor; both draw the same picture. PALMORA_RENDERER=software or =accelerated chooses.
//
// Headless: with SDL's dummy video driver and the software renderer the same code runs in tests and
// the simulator. setHeadless(true) makes timers virtual (waitTimer returns at once and advances a
// virtual clock) and replaces the audio device with a mixer advanced by the frame (flip).
//
// Handles (Image, ImageFont, Sound, Stream, Timer) are shared pointers: a handle nothing refers to any
// more frees itself. Channels are small integers that go stale once their sound ended and the slot
// was reused, so an old channel number can never steer somebody else's sound.
//
// Limitations: one window; Latin-1 text only (characters 0..255); short sounds are decoded whole into
// memory, long ones (music, ambience) stream from their file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {

// ---------------------------------------------------------------------------------------------------
// Handles
// ---------------------------------------------------------------------------------------------------
struct ImageData;
struct ImageFontData;
struct SoundData;
struct StreamData;
struct TimerData;
using Image = std::shared_ptr<ImageData>;
using ImageFont = std::shared_ptr<ImageFontData>;
using Sound = std::shared_ptr<SoundData>;
using Stream = std::shared_ptr<StreamData>;
using Timer = std::shared_ptr<TimerData>;
using Channel = int;  // 0 is "no channel"

// ---------------------------------------------------------------------------------------------------
// Start and end
// ---------------------------------------------------------------------------------------------------
// Initialises SDL video, events and timers (and audio unless headless). Safe to call twice. False
// when SDL cannot start; lastError() says why.
bool init();
// Closes the window, the audio device and SDL.
void shutdown();
// Headless mode: virtual clock for timers and milliSecs, audio mixed per flip instead of by a device.
void setHeadless(bool on);
bool isHeadless();
// The game as a player starts it: init fails (lastError says why) when SDL could only find a video
// driver that shows nothing, the off-screen or the dummy one, unless SDL_VIDEODRIVER names it.
void requireDisplay(bool on);

// ---------------------------------------------------------------------------------------------------
// Window and display
// ---------------------------------------------------------------------------------------------------
// Opens or re-opens the window. depth 0 = window of width x height, 32 = full screen: the window
// covers the desktop and the width x height canvas is scaled onto it with its shape kept.
// Re-opening keeps every loaded image, font and sound valid. Returns false when nothing could open.
bool graphics(int width, int height, int depth, int hz, int flags);
// True when the display lists the mode or it fits the desktop: full screen covers the desktop and
// scales the canvas onto it (depth 32), and a window of that size can be had (depth 0).
bool graphicsModeExists(int width, int height, int depth, int hz);
void setVirtualResolution(int width, int height);
// Clip rectangle in canvas units.
void setViewport(int x, int y, int width, int height);
// Clears the whole canvas to black.
void cls();
// Presents the frame. Returns false when presenting failed; lastError() then carries the message.
bool flip(int sync);
std::string lastError();
int desktopWidth();
int desktopHeight();
void appTitle(const std::string& title);
// Window size in pixels, and the canvas size in units.
int windowWidth();
int windowHeight();
// The canvas as shown: its size in window pixels. It keeps the canvas's shape, centred in the window
// with black bars where the window's shape differs; mouse positions are measured from its corner.
int pictureWidth();
int pictureHeight();
int virtualWidth();
int virtualHeight();
// The Linux stand-ins for the game's direct operating-system calls.
void setWindowIcon(const std::string& icoPath);  // first image of a .ico file; missing file: no change
void minimizeWindow();
// Takes the single-instance lock of the folder the game writes to ("palmora.lock" inside it). False
// when another living process holds it. The lock lives until the process ends, and dies with it, so
// a crashed game never blocks the next start.
bool singleInstance(const std::string& folder);
// The per-user application-data folder (XDG data home), without trailing slash; "" when unknown.
std::string appDataFolder();
// Stand-in for the application-data folder (the simulator's --user-dir); "" returns to the real one.
void overrideAppDataFolder(const std::string& path);
// The locale the user runs under for messages, as the C library would choose it: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty ("de_DE.UTF-8"); "" when none is.
std::string messagesLocale();

// Stand-ins for the display, for tests and the simulator: the desktop size and the list of full-screen
// modes the "display" offers. An empty list with desktop 0 x 0 returns to the real display.
struct DisplayModeSize { int width; int height; };
void overrideDisplay(int desktopWidth, int desktopHeight, const std::vector<DisplayModeSize>& modes);

// ---------------------------------------------------------------------------------------------------
// Drawing state and images
// ---------------------------------------------------------------------------------------------------
enum { BLEND_ALPHA = 3, BLEND_ADD = 4 };
void setBlend(int mode);
int getBlend();
void setAlpha(float a);
float getAlpha();
void setColor(int r, int g, int b);  // levels below 0 draw as 0, above 255 as 255
void getColor(int& r, int& g, int& b);
void setRotation(float degrees);
float getRotation();
void setScale(float sx, float sy);
void getScale(float& sx, float& sy);

Image loadImage(const std::string& path);
Image loadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count);
// The same frames as loadAnimImage from the first one, decoded on a thread of its own (the first
// draw waits for it if it must) and each cut to the box round its visible pixels. For a screen's
// animations that are not drawn at once; the frames cannot be grabbed into.
Image loadAnimImageBeside(const std::string& path, int cellWidth, int cellHeight, int count);
// An animation that plays once, forwards, from a large strip: only the row of cells being shown
// and the next are decoded at a time (the next beside the game). Going back re-reads the file.
// Files the streaming reader does not take on load as loadAnimImage does.
Image loadAnimImageStreamed(const std::string& path, int cellWidth, int cellHeight, int count);
// Decodes the files on threads of their own, for a screen about to be entered: a later loadImage of
// one of them takes its pixels without reading the file. Each call forgets the files of the last.
void prefetchImages(const std::vector<std::string>& paths);
void autoMidHandle(bool on);
void setImageHandle(const Image& image, float x, float y);
void midHandleImage(const Image& image);
float imageHandleX(const Image& image);
float imageHandleY(const Image& image);
int imageWidth(const Image& image);
int imageHeight(const Image& image);
int imageFrames(const Image& image);
// Draws frame (from 0) with the handle at (x, y) under the current state.
void drawImage(const Image& image, float x, float y, int frame);
Image createImage(int width, int height, int frames);
// A new image holding count frames of image from first on, with its handle; null when out of range.
// Lets a screen keep the frames it still draws of a long strip and let the strip go.
Image copyFrames(const Image& image, int first, int count);
// Copies the window-pixel rectangle at (x, y) of the image's size from the frame drawn so far.
void grabImage(const Image& image, int x, int y, int frame);
// The decoded images alive now: file, frame size and count, and the bytes their pixels hold
// (resampled copies included), leaving out what a thread is decoding at the moment. For the memory
// benchmark.
struct ImageMemory {
  std::string path;
  int frameW = 0, frameH = 0, frames = 0;
  size_t bytes = 0;
  bool decoding = false;  // a thread is decoding (some of) it
};
std::vector<ImageMemory> liveImageMemory();

// ---------------------------------------------------------------------------------------------------
// Image fonts
// ---------------------------------------------------------------------------------------------------
ImageFont loadImageFont(const std::string& path, float size, int style);
// A plain face of square dots that needs no file, at a size in canvas units: for the few words the
// game must still show when its font file is missing.
ImageFont builtinFont(float size);
void setImageFont(const ImageFont& font);
float textWidth(const std::string& text);
float fontHeight();
void drawText(const std::string& text, float x, float y);

// ---------------------------------------------------------------------------------------------------
// Audio
// ---------------------------------------------------------------------------------------------------
enum { SOUND_LOOP = 1 };
constexpr int MIX_RATE = 44100;
Sound loadSound(const std::string& path, int flags);
// The same, decoded on a worker thread while the game goes on (the first use waits if it must):
// for the many short effects loaded at start-up. A missing file or one that is no Ogg file gives
// null at once; damage found later leaves a sound that plays nothing.
Sound loadSoundBeside(const std::string& path, int flags);
// Starts loading sounds beside the game for a screen about to be entered; the next loadSound of one
// of the files with the same flags takes it. Each call forgets the sounds asked for before and not
// taken.
void prefetchSounds(const std::vector<std::string>& paths, int flags);
// Decoded length in sample frames and channel count of the file (for tests and tools).
int soundLength(const Sound& sound);
int soundChannels(const Sound& sound);
int soundRate(const Sound& sound);
Channel allocChannel();
Channel playSound(const Sound& sound);
Channel cueSound(const Sound& sound);
void stopChannel(Channel channel);
void pauseChannel(Channel channel);
void resumeChannel(Channel channel);
bool channelPlaying(Channel channel);
void setChannelVolume(Channel channel, float volume);
void setChannelPan(Channel channel, float pan);
// True when a real audio device plays the mix.
bool audioDeviceOpen();
// Mixes the next frames into out (interleaved stereo floats, MIX_RATE); used by the device callback,
// by headless mode once per flip, and by tests to listen to the mix.
void mixAudio(float* out, int frames);

// ---------------------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------------------
// Windows virtual-key codes, which the game's key numbers are.
enum {
  KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_SHIFT = 16, KEY_CONTROL = 17, KEY_ALT = 18,
  KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_PAGEUP = 33, KEY_PAGEDOWN = 34, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40,
  KEY_DELETE = 46, KEY_0 = 48, KEY_A = 65, KEY_D = 68, KEY_E = 69, KEY_F = 70, KEY_F1 = 112,
  KEY_F3 = 114, KEY_F7 = 118, KEY_F8 = 119, KEY_F9 = 120, KEY_F11 = 122, KEY_F12 = 123
};
enum { EVENT_SUSPEND = 257, EVENT_RESUME = 258 };
// Reads the window's pending events into the input state. flip() calls it; tests may call it too.
// Alt+Enter is the desktop's other key for full screen: it counts as a hit of F11, and that Enter
// is neither an Enter hit, nor held, nor a typed character.
void pumpEvents();
int keyHit(int code);
int keyDown(int code);
int getChar();
void flushKeys();
int mouseX();
int mouseY();
int mouseHit(int button);
int mouseDown(int button);
void showMouse();
void hideMouse();
bool mouseShown();
bool appTerminate();
// True once after the system asked the program to end (a termination signal): no time for dialogs.
bool appKilled();
// The application event queue: suspend (focus lost, window minimised) and resume (focus gained,
// window restored), and game controllers plugged in or pulled out.
enum { EVENT_PAD_ADDED = 259, EVENT_PAD_REMOVED = 260 };
int peekEvent();
int pollEvent();

// Game controllers, in the generic layout every pad maps to: face buttons A (bottom), B (right),
// X (left), Y (top), Back, Start, the shoulders, the d-pad, and the left stick's two axes. The
// buttons of all connected pads count together; the stick is the one of the pad moved last.
enum {
  PAD_A, PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_START, PAD_LEFTSHOULDER, PAD_RIGHTSHOULDER,
  PAD_DPUP, PAD_DPDOWN, PAD_DPLEFT, PAD_DPRIGHT, PAD_BUTTONS
};
enum { PAD_LEFTX, PAD_LEFTY, PAD_AXES };
// The names scripts and logs use: "a", "b", ..., "dpright"; "leftx", "lefty". -1 for none.
int padButtonNamed(const std::string& name);
int padAxisNamed(const std::string& name);
int padHit(int button);   // presses since the last call for that button; the call resets it
int padDown(int button);  // 1 while held (a press released within the frame still counts once)
int padAxis(int axis);    // -32768..32767
int padsConnected();
// What the player touched last: the game shows the focus and its glyphs for it.
enum { DEVICE_MOUSE = 1, DEVICE_KEYBOARD = 2, DEVICE_PAD = 3, DEVICE_TOUCH = 4 };
int lastInputDevice();

// ---------------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------------
// Paths may use "/" or "\" between folders. Only regular files are opened, and opening never waits:
// anything else where a file belongs (a FIFO, a device) reads as missing, with a log line.
std::string nativePath(const std::string& path);
Stream readFile(const std::string& path);
Stream writeFile(const std::string& path);
// True when path is a regular file that can be opened for reading.
bool fileReadable(const std::string& path);
void closeFile(const Stream& stream);
std::string readLine(const Stream& stream);
void writeLine(const Stream& stream, const std::string& text);
int readInt(const Stream& stream);
void writeInt(const Stream& stream, int value);
std::string readString(const Stream& stream, int length);
void writeString(const Stream& stream, const std::string& text);
bool eof(const Stream& stream);
// Bytes left to read; lets loaders refuse lengths a file cannot hold.
long bytesLeft(const Stream& stream);
// False when a write failed (disk full, closed stream).
bool streamOk(const Stream& stream);
// Flushes buffered bytes to the disk.
bool flushFile(const Stream& stream);
int fileType(const std::string& path);
bool createDir(const std::string& path, int recurse);
bool deleteFile(const std::string& path);
// Replaces to with from in one step, so readers see the old file or the new one, never half of one;
// the folder is synced afterwards, so the new name survives a power cut.
bool renameFile(const std::string& from, const std::string& to);
// The name behind any symbolic links: where a file that replaces path must go so the link stays.
std::string linkTarget(const std::string& path);
// Copies a file of any size; true only when the copy is whole and on the disk (a failed copy is
// removed again).
bool copyFile(const std::string& from, const std::string& to);

// Checksums. A writer asks, right after writeFile, for its file to end with the CRC-32 of every byte
// written before it: CHECKSUM_BINARY adds 8 bytes, CHECKSUM_TEXT a last line "checksum XXXXXXXX"; the
// trailer is written by flushFile or closeFile. A reader calls the matching check right after
// readFile: NONE for a file without one (written before files had it), GOOD when it matches (the
// trailer is then no part of what is read), BAD when it does not.
enum ChecksumStyle { CHECKSUM_BINARY = 1, CHECKSUM_TEXT = 2 };
enum ChecksumState { CHECKSUM_NONE, CHECKSUM_GOOD, CHECKSUM_BAD };
uint32_t crc32(const void* data, size_t size, uint32_t crc);
void endWithChecksum(const Stream& stream, ChecksumStyle style);
ChecksumState checkChecksum(const Stream& stream);
ChecksumState checkChecksumLine(const Stream& stream);

// One line of the log (standard output).
void print(const std::string& text);
// A line the person who started the game must see: the log and standard error.
void printError(const std::string& text);

// ---------------------------------------------------------------------------------------------------
// Time, random numbers, text
// ---------------------------------------------------------------------------------------------------
Timer createTimer(int hz);
// Blocks until the timer's next tick; returns at once when ticks were missed. Headless: no waiting.
int waitTimer(const Timer& timer);
int timerTicks(const Timer& timer);
// How well real waits kept time: waits that slept, those that woke more than 2 ms after their tick,
// and the latest wake-up. shutdown() logs it.
struct PacingStats {
  long waits = 0, late = 0;
  uint64_t worstLateUs = 0;
};
PacingStats pacingStats();
int milliSecs();
void delay(int ms);
void seedRnd(int seed);
int rand(int a, int b);
float rnd(float min, float max);
float sin(float degrees);
float cos(float degrees);
float atan(float value);
float atan2(float y, float x);
float sqr(float value);
std::string mid(const std::string& text, int position, int length = -1);
std::string left(const std::string& text, int n);
std::string right(const std::string& text, int n);
std::string trim(const std::string& text);
std::string upper(const std::string& text);
std::string lower(const std::string& text);
int asc(const std::string& text);
std::string chr(int code);
int toInt(const std::string& text);
float toFloat(const std::string& text);
std::string latin1ToUtf8(const std::string& text);
std::string utf8ToLatin1(const std::string& text);

// ---------------------------------------------------------------------------------------------------
// Headless harness: what tests and the simulator use to drive the game as if a player sat at it
// ---------------------------------------------------------------------------------------------------
// Opens a headless display: dummy video driver (unless another is chosen), software renderer, no
// audio device, virtual clock; a window of windowW x windowH pixels over a canvasW x canvasH canvas.
bool openHeadless(int windowW, int windowH, int canvasW, int canvasH);
// Events go through SDL's own queue, so they take the same road as a real window's.
void injectMouseMove(int windowX, int windowY);
void injectMouseButton(int button, bool down);
void injectKey(int code, bool down);
void injectText(const std::string& latin1);
// Text as a keyboard's input method delivers it, UTF-8, characters beyond Latin-1 included.
void injectTextUtf8(const std::string& utf8);
void injectFocus(bool gained);
// A finger on a touch screen, as SDL delivers it: a pointer moved and pressed by the touch device.
void injectTouch(int windowX, int windowY, bool down);
// A virtual game controller, attached and detached as a real one is hot-plugged, whose buttons and
// stick reach the game through SDL's controller events.
bool injectPadConnected(bool connected);
void injectPadButton(int button, bool down);
void injectPadAxis(int axis, int value);
// The window manager minimising or restoring the window.
void injectMinimised(bool minimised);
// The desktop giving the window another size (a player maximising it, a handheld's session).
void injectWindowSize(int width, int height);
void injectClose();
// The frame drawn so far (or last presented) as 0xAARRGGBB pixels, window size, row by row.
bool readCanvas(std::vector<uint32_t>& pixels, int& width, int& height);
// The same picture written as a PNG file.
bool saveCanvasPng(const std::string& path);
// Benchmarks switch drawing off to time the game's own work: draws, text and presents do nothing.
void setDrawingEnabled(bool on);
// Benchmarks: headless frames are copied to the (dummy) window's surface as a real window's are.
void presentWhenHeadless(bool on);
// Writes any 0xAARRGGBB pixel block as PNG (used by the screenshot and by content tools).
bool writePng(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace pf
