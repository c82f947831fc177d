// Palmora: the end of a level (win and loss sequences with stars, coins, the win's tally and the two
// buttons), the profile bookkeeping after a level, the fifteen trophies with the toasts that announce
// them and the trophy room, and the help pages shown at the start of certain levels.
//
// End timelines, in frames of levelEndTimer:
//   lost: 1 lose sound, what was missing noted; its panel from 60; buttons from 150 (fully visible at 170)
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

#include <string>

struct JsonWriter;

constexpr int TROPHY_COUNT = 15;
constexpr int TROPHY_TOAST_FRAMES = 360;  // a toast slides in, stays six seconds, slides out, frees its slot

constexpr int TROPHY_BANNERS = 10;
constexpr int TROPHY_ROOM_PAGES = 4;

// A trophy's toast at the left edge of the level screen: its picture and name, shown the frame it is
// earned, while play goes on. Slot k stands 100 above slot k - 1, slot 1 near the bottom.
struct TrophyBanner {
  int trophy;
  int timer;  // 0 free; the toast slides in, stays, leaves from 301 and frees its slot at 360
  float x, targetX, y;
};

extern TrophyBanner trophyBanners[TROPHY_BANNERS + 1];  // 1..10

// The win panel's tally: what the level brought, counted up between the board's exit and the buttons,
// in frames of levelEndTimer:
//   440..460   the card fades in with the level's number and its map page
//   470..510   moves left count up, a tick every third frame
//   510..550   pearls collected count up
//   520 + 40i  star i lands (as before) and the star bonus counts up by its share over 20 frames
//   680        "new best" when the win beat the level's earlier stars
//   701        the buttons (as before)
// A click from 400 on runs the count to its end: the stars still to come land and pay at once, the
// timer stands at 700 and the buttons follow on the next frame.
struct WinTally {
  int level;         // 0 until a win is tallied
  int movesLeft;     // -1 when the level had no move limit (zen pace, zombie levels)
  int pearls;        // the level's coins as the win books them into money
  int starBonus;     // what all the earned stars pay
  int stars;
  int earlierStars;  // the level's best before this win
  int newBest;       // 1 when this win beat an earlier win of the level
  int praise;        // game-text entry of section 25 that praises the win
  int skipped;       // 1 once a click ran the count to its end
  int booked;        // 1 once winreset paid the pearls into the money
  int shownMoves, shownPearls, shownBonus;  // the figures as far as they have counted
};
extern WinTally winTally;
// The level the last booked win opened, until the resort has taken note of it; 0 none.
extern int levelOpenedByWin;
// Which trophies the trophy room marks as new on this visit: earned since they were last shown.
extern int trophyNewInRoom[TROPHY_COUNT + 1];
extern float endPanelY;
extern float starAnchorX;
extern int endTextFrame;
extern int trophyPage;
extern int firstHelpPage, lastHelpPage, helpPage;
extern float coinConversionFactor;
// 1 when a replay asked the next level start to keep the images the level already has.
extern int keepLevelGraphics;

// What was still missing when the level was lost, for the lose panel (and the dump).
struct LossNote {
  int movesOut;       // 1: the moves ran out
  int zombieThrough;  // 1: a zombie broke through the rope
  int ground;         // patches of ground still to clear
  int guests;         // guests still waiting
  int treasures;      // collectables still on the board
  int pearlsLost;     // pearls found during the attempt, which a loss does not keep
};
extern LossNote lossNote;
constexpr int LOSS_LINES = 6;
// The lines that say why the level was lost, in the language in effect, each with its count put in
// and its plural right; returns how many.
int lossLines(std::string lines[LOSS_LINES]);

// The choices under a finished level, won or lost.
constexpr int END_PLAY_AGAIN = 1;
constexpr int END_TO_RESORT = 2;
// Draws the end buttons at endPanelY and reports the choice clicked this frame, 0 for none.
int drawEndButtons();

// Per frame on the level screen: the win or the lose sequence, whichever levelEndKind says (the name
// is older than the lose half); nothing while levelEndTimer is 0.
void makewin(int mode);
// Bookkeeping after a lost level (or before a replay); saves the current player.
void losereset();
// Bookkeeping after a won level, with the progress on the frontier level; saves the current player.
void winreset();
// The stars just earned are kept if better, and the star trophies are checked.
void recordWonStars();
// What one won star pays at the player's pace.
int starBonusPerStar();
// Level start: no tally yet.
void clearWinTally();
// Earns trophy n (1..15) for the current player once, with a banner.
void awardTrophy(int n);
// True when the current player holds every trophy first..last.
bool holdsTrophies(int first, int last);
void drawTrophyBanners();
void clearTrophyBanners();
// The body of popup 430 on the resort screen.
void showTrophyRoom();
// Opening the trophy room: notes which trophies are new to the player and turns to the first of them.
void prepareTrophyRoom();
// Per frame on the level screen: at level frame 35 opens the level's help pages.
void levelhelp();
void loadTrophyImages();
void dumpWinState(JsonWriter& j);
