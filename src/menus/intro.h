// Palmora intro pages, publisher splash, loading screen and the game logo.
//
// Between start-up and the main menu the player sees the pages named in "branding/splashconfig.txt"
// (pictures, or "veno" for the animated publisher splash), then the loading screen: the logo arrives
// and the bar fills in a fixed rhythm, stalling four times, and the menus begin on frame 376.
//
// Decisions where the configuration can be wrong: pages beyond the sixth are ignored with a log line;
// a missing file gives no pages and goes straight to the loading screen; a page with no image and no
// time can always be skipped, so a broken configuration never traps the player.
#pragma once

#include <string>

#include "platform/platform.h"

constexpr int MAX_INTRO_PAGES = 6;
constexpr int LOADING_DONE = 300;

extern std::string pageFile[MAX_INTRO_PAGES + 1];
extern int pageTime[MAX_INTRO_PAGES + 1];
extern int pageSkip[MAX_INTRO_PAGES + 1];
extern int pageKind[MAX_INTRO_PAGES + 1];
extern pf::Image pageImage[MAX_INTRO_PAGES + 1];
extern int pageCount;
extern int introPage, introFrame;
extern pf::Image publisherBackground, publisherLogo;

extern int loadFrames, loadProgress;
extern float loadBarY;
extern pf::Image loadBarImage, loadFillImage;
constexpr int loadFillFrames = 152;

extern pf::Image logoImage;      // the whole strip, only while the loading screen shows it
extern pf::Image logoRestImage;  // its resting frame, which the menus draw
extern int logoFrames;
extern float logoY;

void loadmaingraphics();
void readintrosettings();
void instintro(int page);
void showintro();
void enterLoadingScreen();
// One frame of the loading screen; true on the frame the bar is full, when the menus take over
// without a fade.
bool showLoadingScreen();
void drawLogo();
void releaseLoadingGraphics();
// Lets go of the intro pages and the publisher splash (a direct start skips them).
void releaseIntroGraphics();
// The intro, loading screen and logo state under their own names, for the simulator's dump.
struct JsonWriter;
void dumpIntro(JsonWriter& j);
