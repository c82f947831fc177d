// Palmora zombie levels (catalogue mode 6): the field of item sources, the cannon with its slots and
// bin, the rope, the top panel, the guided help of the first zombie level, and the zombies that walk
// in on three lanes with their orders, get shot, or break through the rope.
//
// The player clicks sources to send treats into the cannon's slots (they fill in order 1, 2, ...;
// each treat flies ten steps before it lands), empties the slots with the bin, and clicks a zombie
// whose order matches the loaded slots exactly and in order: the cannon fires them as one shot that
// flies to the zombie, defeats it and drops pearls that must be clicked to be kept. The level is won
// once every zombie of the level was released and defeated; it is lost 50 frames after a zombie that
// kept attacking the rope broke through (about 250 frames after it reached the rope).
//
// Level play calls loadTmImages and startTmLevel when a zombie level starts, then every frame
// playTmFrame (while the end sequence is below 520 and the game is not paused) and drawTmPanel. The
// win and loss are handed back through levelEndTimer and levelEndKind.
//
// Depends on: the frame state (input snapshot, canvas size, fade), the player's profile (tmCounter,
// tmFlag), the level catalogue (the tm parameters), the popups and buttons, the particle table with
// its rule hook and the coins, the sprite, text and sound helpers.
//
// Timeline of a level, in frames of zombie play (they count while the level screen runs the mode):
//   1..249 input closed, zombies stand       250 input opens, zombies walk
//   level frame 50, first zombie level: the help starts; its frame 100 brings the tutorial zombie
// A zombie at the rope: attack frame 1, break-through at 200, the level is lost past break frame 49.
#pragma once

#include "platform/platform.h"

struct JsonWriter;

// ---------------------------------------------------------------------------------------------------
// Field, slots and help (per level; startTmLevel resets them)
// ---------------------------------------------------------------------------------------------------
constexpr int TM_MAX_SLOTS = 10;      // cannon slots and sources, 1..10
constexpr int TM_ITEM_TYPES = 6;      // treat images 1..6
constexpr int TM_INPUT_OPENS = 250;   // the frame of zombie play on which the player may act
constexpr int TM_SOURCE_X = 100, TM_SLOT_X = 300, TM_ROPE_X = 450;
constexpr int TM_SOURCE_STEP = 84, TM_SLOT_STEP = 72;

extern int tmZombiesTotal, tmItemTypes, tmMinOrder, tmMaxOrder, tmSlotCount;
extern int tmSlots[TM_MAX_SLOTS + 1];       // treat type in each slot, 0 empty
extern int tmLoaded;                        // slots counted so far, including treats still flying
extern int tmSourceGlow[TM_MAX_SLOTS + 1];  // hover glow 0..5
extern int tmSourceY[TM_MAX_SLOTS + 1], tmSlotY[TM_MAX_SLOTS + 1];
extern int tmInputEnabled;
extern int tmFrames;
extern float tmPanelY;
extern int tmBinY;
extern int tmCannonX, tmCannonY, tmRopeX;
extern int tmHelpFrame, tmHelpStep, tmHelpButtonFrames, tmRopeFlash, tmHelpStep4Frames, tmHelpClosing;
extern int tmFirstShotFired;
extern int tmHelpTargetX, tmHelpTargetY;
extern int tmCounterX, tmCounterY;

// ---------------------------------------------------------------------------------------------------
// Zombies (slots 1..50; releases use 1..49)
// ---------------------------------------------------------------------------------------------------
constexpr int TM_MAX_ZOMBIES = 50;
constexpr int TM_MAX_ALIVE = 3;
constexpr int TM_LANES = 3;
constexpr int TM_ZOMBIE_LOOKS = 6;

struct TmZombie {
  int image = 0;        // look 1..6; 0 = free slot
  float walked = 0;     // leftwards from the right edge: the zombie stands at screenWidth - walked
  int laneY = 0;
  int lane = 0;         // 1..3
  float speed = 0;
  int stridePeriod = 0; // frames between strides
  int tick = 0;         // frames since release
  int orderLength = 0;
  int order[TM_MAX_SLOTS + 1] = {};  // 1..orderLength, treat types
  int attackFrames = 0; // 0 walking; frames since it reached the rope
  int shake = 0;
  int breakFrames = 0;  // 0, or frames since it broke through
};
extern TmZombie tmZombies[TM_MAX_ZOMBIES + 1];
extern int tmLaneCount[TM_LANES + 1];
extern int tmAlive;
extern int tmShotInFlight, tmShotCount;
extern int tmShotColours[TM_MAX_SLOTS + 1];

// ---------------------------------------------------------------------------------------------------
// Images (loadTmImages; all but the panel halves are centred)
// ---------------------------------------------------------------------------------------------------
struct TmImages {
  pf::Image backdrop, panelLeft, panelRight, source, slot, glow, rope, target, cellMark, field, line;
  pf::Image helpArrow;
  pf::Image item[TM_ITEM_TYPES + 1], zombie[TM_ZOMBIE_LOOKS + 1], bubble[TM_ZOMBIE_LOOKS + 1];
};
extern TmImages tmImages;

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
void loadTmImages();
// Resets the level state from the catalogue entry of levelNumber; also hands the treat and shot
// rules to the effect pass and the coin hook to the coins.
void startTmLevel();
// Hands the treat, trail and shot rules to the effect pass (startTmLevel does it too).
void registerTmEffects();
void playTmFrame();
void drawTmPanel();
// The zombie backdrop, its left edge on the canvas's, in the colour and alpha in force.
void drawTmBackdrop();

// x of a zombie on the canvas.
float tmZombieX(const TmZombie& z);
int tmLaneY(int lane);
void updateTmZombies();
// Returns the slot filled, 0 when no slot is free.
int releaseTmZombie();
int releaseTutorialZombie();
void removeTmZombie(int z);
void removeAllTmZombies();
// Empties every slot; treats still flying land afterwards.
void emptyTmBin();

// What the simulator's dump shows of a zombie level: the field, the slots and the zombies.
void dumpTimeManagement(JsonWriter& j);
// The zombies' part of that dump (zombies.cpp).
void dumpTmZombies(JsonWriter& j);
