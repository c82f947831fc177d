// Palmora sprite drawing and image loading helpers
//
// The small routines through which the game loads and draws its images. They exist so that a missing
// image never stops the game: a failed load writes the path to the log once and gives a null handle,
// and every drawing routine quietly skips a null image or a frame outside the image's strip.
// Also the current screen background ("bg/bg" N "/bg.jpg") and two geometry helpers of the effects.
//
// Depends on: the platform images and drawing state, the settings (reserved line 10), the player
// profiles (the background set follows the player's level), the canvas size of the display.
//
// Paths: loadImageChecked and loadAnimImageChecked take the path with "data/" in it; loadgamebg adds
// it itself. The drawing routines use whatever blend, colour and alpha are in force and leave them so.
#pragma once

#include <string>

#include "platform/platform.h"

// ---------------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------------
pf::Image loadImageChecked(const std::string& path);
// Frames 0..count-1 cut from the strip in cells of cellWidth x cellHeight.
pf::Image loadAnimImageChecked(const std::string& path, int cellWidth, int cellHeight, int count);
pf::Image loadAnimImageBesideChecked(const std::string& path, int cellWidth, int cellHeight, int count);
// The same for an animation shown once, forwards (the logos): only the frames about to be shown
// are decoded at a time.
pf::Image loadStreamedStripChecked(const std::string& path, int cellWidth, int cellHeight, int count);

// ---------------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------------
void drawSprite(const pf::Image& image, float x, float y);
// Draws only when 0 <= frame < frameCount: animations run their counters past the end on purpose.
void drawSpriteFrame(const pf::Image& image, float x, float y, int frame, int frameCount);
// Rotation in degrees; rotation 0 and scale 1, 1 are in force again afterwards.
void drawSpriteRotScaled(const pf::Image& image, float x, float y, float rotation, float scaleX,
                         float scaleY, int frame);
void drawSpriteFrameRotScaled(const pf::Image& image, float x, float y, int frame, int frameCount,
                              float rotation, float scaleX, float scaleY);
// Alpha clamped to 0..1; not a number counts as 0.
void setAlphaClamped(float alpha);
float clampToOne(float value);
float clampToZero(float value);

// ---------------------------------------------------------------------------------------------------
// Backgrounds
// ---------------------------------------------------------------------------------------------------
extern pf::Image gameBackground;
extern int backgroundNumber;  // N of the folder "bg/bg" N in use

// The background set for a screen kind: 1 without a player; for the loading screen (-1), the menus
// (0) and level play (12) it follows the player's current level through the five sets; kind 18
// takes number; any other kind with a player gives 0.
int backgroundSetFor(int kind, int number, bool playerSelected, int playerLevel);
// Replaces gameBackground with the set backgroundSetFor chooses for the current player.
void loadgamebg(int kind, int number);
// The file loadgamebg(kind, number) would load now, to decode it ahead.
std::string gameBackgroundPath(int kind, int number);
// gameBackground centred on the canvas; clears the reserved settings line 10.
void drawGameBackground();
// The dimming tiles "ui/black.png" and "ui/black2.png" (a lighter spot), loaded with the user
// interface's images; the popups darken the screen with them too.
extern pf::Image blackTile, blackTile2;
// A 9 x 6 grid of dark tiles 400 units apart around (x, y), the lighter spot tile at (x, y).
void drawTiledBackdrop(float x, float y);
// "ui/labelplate.png": a left cap, a middle slice and a right cap, loaded with the user interface's
// images. drawLabelPlate draws the plate centred at (x, y), w x h units, for a text to stand on where
// the picture below would swallow it.
extern pf::Image labelPlate;
void drawLabelPlate(float x, float y, float w, float h);

// ---------------------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------------------
// Direction from point 1 to point 2 in degrees, 0 < result <= 360, y growing downwards: 90 is
// straight down, 270 straight up. Two equal points give 360.
float angleBetween(float x1, float y1, float x2, float y2);
// Distance, truncated to whole units.
int distanceBetween(float x1, float y1, float x2, float y2);
