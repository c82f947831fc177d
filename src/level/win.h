// Palmora: the end of a level (win and loss sequences with stars, coins and the two buttons), the
// profile bookkeeping after a level, the fifteen trophies with their banners and the trophy room,
// and the help pages shown at the start of certain levels.
//
// End timelines, in frames of levelEndTimer:
//   lost: 1 lose sound; buttons from 150 (fully visible at 170)
//   won:  1 fanfare; match-three jumps to 350; stars i = 1..3 burst at 520 + 40i and fly in from
//         500 + 40i; three stars strike again at 701; buttons from 701; the timer stops at 1500
//
// Trophy values in the profile: 0 not earned, 1..99 earned with the reward waiting, 101..199 collected
// (both ranges count up while the trophy room shows them).
//
// Depends on: the level-play state and the level screen that calls makewin, levelhelp and the banners
// every frame; the current player's profile (stars, progress, money, trophies) and its file; the
// prices (star bonus, trophy rewards); coins, particles, sounds, texts and buttons.
//
// Limitations: ten banner slots; an eleventh trophy earned while all ten show is still earned, without
// a banner. Until the help book exists the level's help pages close on a click.
#pragma once

struct JsonWriter;

constexpr int TROPHY_COUNT = 15;
constexpr int TROPHY_BANNERS = 10;
constexpr int TROPHY_ROOM_PAGES = 4;

struct TrophyBanner {
  int trophy;
  int timer;  // 0 free; the banner slides in, stays and leaves at 600
  float x, targetX, y;
};

extern TrophyBanner trophyBanners[TROPHY_BANNERS + 1];  // 1..10
extern float endPanelY;
extern float starAnchorX;
extern int endTextFrame;
extern int trophyPage;
extern int firstHelpPage, lastHelpPage, helpPage;
extern float coinConversionFactor;
// 1 when a replay asked the next level start to keep the images the level already has.
extern int keepLevelGraphics;

// Per frame on the level screen: the win or the lose sequence, whichever levelEndKind says (the name
// is older than the lose half); nothing while levelEndTimer is 0.
void makewin(int mode);
// Bookkeeping after a lost level (or before a replay); saves the current player.
void losereset();
// Bookkeeping after a won level, with the progress on the frontier level; saves the current player.
void winreset();
// The stars just earned are kept if better, and the star trophies are checked.
void recordWonStars();
// Earns trophy n (1..15) for the current player once, with a banner.
void awardTrophy(int n);
// True when the current player holds every trophy first..last.
bool holdsTrophies(int first, int last);
void drawTrophyBanners();
void clearTrophyBanners();
// The body of popup 430 on the resort screen.
void showTrophyRoom();
// Per frame on the level screen: at level frame 35 opens the level's help pages.
void levelhelp();
void loadTrophyImages();
void dumpWinState(JsonWriter& j);
