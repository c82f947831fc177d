// Palmora adventure map (popup 1112 over the resort): the level chooser. Eight pages of twelve level
// nodes in three rows of four glide sideways under a pager bar with arrows and page buttons; a node
// shows its level's number in the big digits and, once the level is open, its three stars; a locked
// level shows a padlock that swings when clicked, a zombie level a small badge. A road of stepping
// stones joins the nodes in order, lit as far as the player has come, and runs on from each page's
// last node to the next page's first; the player's pennant stands on the frontier level, and after a
// win that opened a new level it walks there along the road. Each page's name hangs on the pager.
// The close button leaves, the play button starts the frontier level. The one building requirement
// of the game lives here too: level 1 waits for resort part 1, which the notice popup 1113 explains.
//
// Node n = 12 j + 4 (k - 1) + l on page j = 0..7, row k = 1..3, column l = 1..4 stands at
//   nodeX = 300 l + 1920 j - 34,  nodeY = 280 k - 70
// on the unscrolled map; the pages glide by mapScrollX and are centred by half the canvas's extra
// width, so on a canvas 1920 wide page 1's columns stand at x = 506, 806, 1106, 1406.
//
// The map opening, frame by frame (pop on frame 0; the popup pass runs the map from frame 0 on):
//   frame 0: mapFrames 0 -> the map starts afresh: start page from nextLevel, pages 200 units right
//            of their place, the pager below the screen; then every frame:
//   pager    pagerY   -= (pagerY - (screenHeight - 100)) * 0.1
//   pages    mapScrollX -= (mapScrollX - (1920 - 1920 mapPage)) * 0.1
//   a lock clicked on frame N swings from frame N+1 for 120 frames by
//            sin(12 shake) * (120 - shake) * 0.5 degrees; a click meanwhile starts it over.
//   after a win that opened level m: the map opens on the page of level m - 1 with the pennant there;
//   frame 30 the pennant sets off along the road, 60 frames to a node of the same page, 90 over to
//            the next page (the pages follow it a third of the way along);
//            on arrival the unlock sound and a burst of gold on level m.
//
// Choosing a level keeps the player's saved unfinished level only when it is that level again
// (currentLevel); any other choice gives it up first.
//
// Depends on: the frame state and input snapshot, the popup pass and buttons, the sprite, digit, text
// and sound helpers, the current player's profile, level selection (go_to).
#pragma once

#include "platform/platform.h"
#include "player/levels.h"

struct JsonWriter;

// ---------------------------------------------------------------------------------------------------
// Map state, all of it started afresh when the map opens
// ---------------------------------------------------------------------------------------------------
constexpr int MAP_PAGES = 8;
constexpr int MAP_PAGE_NODES = MAP_PAGE_LEVELS;
constexpr int MAP_LEVELS = MAP_LAST_LEVEL;  // 96: the levels a player can reach
constexpr int MAP_NODES = 200;                          // tables 1..200; 97..200 never placed
constexpr int LOCK_SHAKE_FRAMES = 120;
constexpr int MAP_PAGE_WIDTH = 1920;

extern int mapFrames;            // frames since the map opened; 0 starts it afresh on its next frame
extern int mapPage;              // 1..8
extern float mapScrollX, mapScrollTargetX;
extern float pagerY, pagerTargetY;
extern float nodeX[MAP_NODES + 1], nodeY[MAP_NODES + 1];
extern int nodePlaced[MAP_NODES + 1];
extern int lockShake[MAP_NODES + 1];  // 0 still, else frames since the lock was clicked
extern int requiredBuilding;     // 0 none, else the resort part that must be built first

// The road: stepping stones from node n to node n + 1 (n = 1..95) on the unscrolled map, laid once.
constexpr int MAP_PATH_STONES = 4000;
extern int pathStoneCount;
extern float pathStoneX[MAP_PATH_STONES], pathStoneY[MAP_PATH_STONES];
extern int pathStoneSegment[MAP_PATH_STONES];  // n: the stone lies between node n and node n + 1
extern float pathStoneAlong[MAP_PATH_STONES];  // 0..1: how far along that stretch

// The player's pennant.
constexpr int MARKER_WALK_FROM = 30;          // map frame on which a walk sets off
constexpr int MARKER_WALK_FRAMES = 60;        // a walk to a node of the same page
constexpr int MARKER_PAGE_WALK_FRAMES = 90;   // a walk over to the next page
extern int mapMarkerLevel;    // the node the pennant stands on; during a walk the node it left
extern int markerWalkTo;      // 0, or the node the pennant is walking to
extern int markerWalkFrames;  // frames of the walk so far
extern float markerX, markerY;  // the pennant's foot on the unscrolled map
// The level a win opened, for the pennant to walk to when the map next opens (the resort hands it
// over from the win); 0 none.
extern int mapWalkPending;

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
// Popup 1112, run by the popup pass every frame the map is open.
void instadventuremap();
// Popup 1113: level 1 waits for the first resort part.
void runBuildingNotice();
// Sets requiredBuilding for a level: 1 for level 1 while resort part 1 is not built, else 0.
void checkRequiredBuilding(int level);
// The page a player whose frontier is nextLevel starts on, 1..8.
int mapStartPage(int nextLevel);
// Hands the map and the notice to the popup pass; once at start-up.
void registerMapRoutines();
// The map's pictures come and go with the resort's.
void loadMapImages();
void releaseMapImages();

// The map state under its own names, for the simulator's dump.
void dumpMap(JsonWriter& j);
