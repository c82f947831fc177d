// Palmora adventure map (popup 1112 over the resort): the level chooser. Eight pages of twelve level
// nodes in three rows of four glide sideways under a pager bar with arrows and page buttons; a node
// shows its level's number in the big digits and, once the level is open, its three stars; a locked
// level shows a padlock that swings when clicked. The close button leaves, the play button starts the
// frontier level. The one building requirement of the game lives here too: level 1 waits for resort
// part 1, which the notice popup 1113 explains.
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
//
// Choosing a level keeps the player's saved unfinished level only when it is that level again
// (currentLevel); any other choice gives it up first.
//
// Depends on: the frame state and input snapshot, the popup pass and buttons, the sprite, digit, text
// and sound helpers, the current player's profile, level selection (go_to).
#pragma once

#include "platform/platform.h"

struct JsonWriter;

// ---------------------------------------------------------------------------------------------------
// Map state, all of it started afresh when the map opens
// ---------------------------------------------------------------------------------------------------
constexpr int MAP_PAGES = 8;
constexpr int MAP_PAGE_NODES = 12;
constexpr int MAP_LEVELS = MAP_PAGES * MAP_PAGE_NODES;  // 96: the levels a player can reach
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
