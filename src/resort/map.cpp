// Palmora adventure map. See map.h.
//
// [SECTION] State         the map tables and images
// [SECTION] Choosing      checkRequiredBuilding, mapStartPage, the level choice
// [SECTION] Map           instadventuremap with its fresh start, pager, nodes and buttons
// [SECTION] Notice        runBuildingNotice
// [SECTION] Set-up        registerMapRoutines, loadMapImages, releaseMapImages
// [SECTION] Dump          dumpMap
#include "resort/map.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/display.h"
#include "core/dump.h"
#include "core/frame.h"
#include "core/settings.h"
#include "level/level.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "widgets/focus.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------
int mapFrames = 0;
int mapPage = 1;
float mapScrollX = 0, mapScrollTargetX = 0;
float pagerY = 0, pagerTargetY = 0;
float nodeX[MAP_NODES + 1], nodeY[MAP_NODES + 1];
int nodePlaced[MAP_NODES + 1];
int lockShake[MAP_NODES + 1];
int requiredBuilding = 0;

// What the dump writes of the map.
static const StateField MAP_FIELDS[] = {
    {"mapFrames", mapFrames},
    {"mapPage", mapPage},
    {"mapScrollX", mapScrollX},
    {"mapScrollTargetX", mapScrollTargetX},
    {"pagerY", pagerY},
    {"pagerTargetY", pagerTargetY},
    {"nodeX", nodeX, 1, MAP_LEVELS},
    {"nodeY", nodeY, 1, MAP_LEVELS},
    {"nodePlaced", nodePlaced, 1, MAP_LEVELS},
    {"lockShake", lockShake, 1, MAP_LEVELS},
    {"requiredBuilding", requiredBuilding},
};

namespace {

constexpr int BUTTON_ARROW_LEFT = 15, BUTTON_ARROW_RIGHT = 16, BUTTON_PAGE = 17, BUTTON_NODE = 18;
constexpr int BUTTON_WIDE = 3;
constexpr int BIG_DIGIT_FRAMES = 12;
constexpr int PART_BUILT_VALUE = 100;  // a resort part counts as built from here on

struct MapImages {
  pf::Image pager, hook, lock, screw, starEmpty, starGold;
  pf::Image firstPartPreview;  // "build/building1-preview.png", the notice's picture
};
MapImages mi;

pf::Image load(const std::string& path) { return loadImageChecked("data/" + path); }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Choosing
// ---------------------------------------------------------------------------------------------------

void checkRequiredBuilding(int level) {
  const PlayerProfile* p = currentProfile();
  requiredBuilding = level == 1 && p && p->buildingParts[1] < PART_BUILT_VALUE ? 1 : 0;
}

int mapStartPage(int nextLevel) {
  int page = 1;
  for (int j = 1; j < MAP_PAGES; j++)
    if (nextLevel > MAP_PAGE_NODES * j) page = j + 1;
  return page;
}

namespace {

// Hands a level to level play. A saved unfinished level survives only when it is the one chosen.
void startLevel(PlayerProfile& p, int level) {
  if (p.levelSaved > 0 && level != p.currentLevel) reset_player_data_for_new_level();
  playLevel = level;
  p.currentLevel = level;
  playSfx(SFX_BUILD_LEVELSELECTION, float(mouseX));
  go_to(playLevel);
}

// The building check before a level starts; true when the notice took over instead.
bool buildingStillRequired(int level) {
  checkRequiredBuilding(level);
  if (requiredBuilding == 0) return false;
  pop(POPUP_BUILDING_NOTICE);
  return true;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Map
// ---------------------------------------------------------------------------------------------------

void startMapAfresh(const PlayerProfile& p) {
  pf::print("instadventuremap() - playernextlevel " + std::to_string(p.nextLevel));
  mapPage = mapStartPage(p.nextLevel);
  mapScrollX = 200 - float((mapPage - 1) * MAP_PAGE_WIDTH);
  for (int n = 1; n <= MAP_NODES; n++) nodePlaced[n] = lockShake[n] = 0;
  for (int j = 0; j < MAP_PAGES; j++)
    for (int k = 1; k <= 3; k++)
      for (int l = 1; l <= 4; l++) {
        int n = MAP_PAGE_NODES * j + 4 * (k - 1) + l;
        nodeX[n] = float(300 * l + MAP_PAGE_WIDTH * j - 34);
        nodeY[n] = float(280 * k - 70);
        nodePlaced[n] = 1;
      }
  pagerY = pagerTargetY = float(screenHeight + 100);
}

// Developer key: F4 opens the first locked level as if the one before it had been won with three stars.
void debugUnlockNextLevel(PlayerProfile& p) {
  int m = 100;
  for (int n = 1; n < 100; n++)
    if (p.levelOpen[n] == 0) {
      m = n;
      break;
    }
  if (m > 1) p.levelStars[m - 1] = 3;
  p.levelOpen[m] = 1;
  p.nextLevel = m;
}

// A level number in the big digits, centred on the node.
void drawLevelNumber(int n, float x, float y) {
  y += 2;
  if (n < 10) {
    drawSpriteFrame(bigDigitsImage, x, y, n, BIG_DIGIT_FRAMES);
  } else if (n < 100) {
    drawSpriteFrame(bigDigitsImage, x - 13, y, n / 10, BIG_DIGIT_FRAMES);
    drawSpriteFrame(bigDigitsImage, x + 11, y, n % 10, BIG_DIGIT_FRAMES);
  } else {
    drawSpriteFrame(bigDigitsImage, x - 25, y, (n / 100) % 10, BIG_DIGIT_FRAMES);
    drawSpriteFrame(bigDigitsImage, x - 3, y, (n / 10) % 10, BIG_DIGIT_FRAMES);
    drawSpriteFrame(bigDigitsImage, x + 21, y, n % 10, BIG_DIGIT_FRAMES);
  }
}

std::string levelFocusName(int level) { return "level " + std::to_string(level); }

// The shoulders (Page Up and Page Down) turn the pages; the focus goes to the page's first open level.
void turnPageByShoulder(const PlayerProfile& p) {
  if (navPage == 0 || popupFadeDir != 1 || fadeState != 1) return;
  const int page = std::clamp(mapPage + navPage, 1, MAP_PAGES);
  navPage = 0;
  if (page == mapPage) return;
  mapPage = page;
  playSfx(SFX_MENU_CLICK, float(screenCenterX));
  for (int n = MAP_PAGE_NODES * (page - 1) + 1; n <= std::min(MAP_PAGE_NODES * page, int(MAP_LEVELS)); n++)
    if (p.levelOpen[n] > 0) {
      moveFocusTo(levelFocusName(n));
      break;
    }
}

// The map's buttons act only while it is opening or open: a click during its fade-out must not
// start a level behind the player's back.
bool mapButtonClicked(int result) { return result == BUTTON_CLICKED && popupFadeDir == 1; }

void runPager(float cx) {
  pagerTargetY = float(screenHeight - 100);
  pagerY -= (pagerY - pagerTargetY) * 0.1f;
  drawSprite(mi.pager, cx, pagerY);
  if (mapButtonClicked(drawButton(cx + 350, pagerY, BUTTON_ARROW_RIGHT, mapPage < MAP_PAGES ? 2 : 0, "")) &&
      mapPage < MAP_PAGES)
    mapPage++;
  if (mapButtonClicked(drawButton(cx - 350, pagerY, BUTTON_ARROW_LEFT, mapPage > 1 ? 2 : 0, "")) && mapPage > 1)
    mapPage--;
  for (int i = 1; i <= MAP_PAGES; i++)
    if (mapButtonClicked(drawButton(cx + float(60 * i - 270), pagerY, BUTTON_PAGE, 2, ""))) mapPage = i;
  drawSprite(mi.hook, cx + float(60 * mapPage - 270), pagerY);
}

void runNode(PlayerProfile& p, int n, float shift, float alpha) {
  const float x = std::trunc(mapScrollX + nodeX[n] + shift), y = nodeY[n];
  // Nodes of the pages out of sight are neither drawn nor clickable.
  if (x < -100 || x > float(screenWidth + 100)) {
    if (lockShake[n] > 0 && ++lockShake[n] > LOCK_SHAKE_FRAMES) lockShake[n] = 0;
    return;
  }
  // The focus walks the open levels; a locked one is no choice.
  if (p.levelOpen[n] < 1) focusSkipNext();
  else focusNameNext(levelFocusName(n));
  if (n == std::clamp(p.nextLevel, 1, MAP_LEVELS)) focusStartsHere();
  bool clicked = mapButtonClicked(drawButton(x, y, BUTTON_NODE, 2, ""));
  // Left and right step to the level before and after, over to the next page when it lies there.
  const int way = focusDirectionHere();
  const int to = way == NAV_RIGHT ? n + 1 : way == NAV_LEFT ? n - 1 : 0;
  if (to >= 1 && to <= MAP_LEVELS && p.levelOpen[to] > 0) {
    takeFocusDirection();
    mapPage = mapStartPage(to);
    moveFocusTo(levelFocusName(to));
  }
  drawLevelNumber(n, x, y);

  if (clicked) {
    if (p.levelOpen[n] < 1) {
      playSfx(SFX_BUILD_MAPLOCK, float(mouseX));
      lockShake[n] = 1;
    } else if (!buildingStillRequired(n)) {
      startLevel(p, n);
    }
  }

  if (p.levelOpen[n] > 0) {
    for (int j = 1; j <= 3; j++) {
      float sx = x + float(45 * (j - 2));
      pf::setAlpha(alpha);
      drawSprite(mi.starEmpty, sx, y + 70);
      if (j <= p.levelStars[n]) drawSprite(mi.starGold, sx, y + 70);
    }
  }
  // A negative value from a damaged profile counts as open for choosing and shows neither stars nor lock.
  if (p.levelOpen[n] == 0) {
    float rotation = 0;
    if (lockShake[n] > 0) {
      lockShake[n]++;
      rotation = pf::sin(12.0f * float(lockShake[n])) * float(LOCK_SHAKE_FRAMES - lockShake[n]) * 0.5f;
      if (lockShake[n] > LOCK_SHAKE_FRAMES) lockShake[n] = 0;
    }
    drawSpriteRotScaled(mi.lock, x, y + 70, rotation, 1, 1, 0);
    drawSprite(mi.screw, x, y + 70);
  }
}

void runMapButtons(PlayerProfile& p, float cx) {
  if (mapButtonClicked(drawButton(cx - 580, pagerY, BUTTON_WIDE, 2, gameText(6, 6))) || escapeHit()) {
    popupFadeDir = 2;
    return;
  }
  const bool complete = p.nextLevel > MAP_LEVELS;
  if (!mapButtonClicked(drawButton(cx + 580, pagerY, BUTTON_WIDE, 2, complete ? gameText(6, 10) : gameText(6, 8))))
    return;
  if (complete || p.nextLevel < 1) {
    popupFadeDir = 2;
    return;
  }
  if (buildingStillRequired(p.nextLevel)) return;
  saveCurrentPlayer();
  if (p.levelSaved > 0 && p.currentLevel < p.nextLevel) reset_player_data_for_new_level();
  p.currentLevel = playLevel = p.nextLevel;
  playSfx(SFX_BUILD_LEVELSELECTION, float(mouseX));
  go_to(playLevel);
}

}  // namespace

void instadventuremap() {
  PlayerProfile* pl = currentProfile();
  if (!pl) {
    popupFadeDir = 2;
    return;
  }
  PlayerProfile& p = *pl;
  if (debugMode && keyF4HeldFrames == 1) debugUnlockNextLevel(p);

  const float alpha = pf::getAlpha();
  const float cx = float(screenCenterX);
  if (mapFrames == 0) {
    startMapAfresh(p);
    if (p.levelOpen[1] == 0) p.levelOpen[1] = 100;
  }
  mapFrames++;

  runPager(cx);
  turnPageByShoulder(p);

  mapScrollTargetX = float(MAP_PAGE_WIDTH - mapPage * MAP_PAGE_WIDTH);
  mapScrollX -= (mapScrollX - mapScrollTargetX) * 0.1f;
  const float shift = float(wideExtra / 2);
  for (int n = 1; n <= MAP_LEVELS; n++) {
    if (nodePlaced[n]) runNode(p, n, shift, alpha);
    pf::setAlpha(alpha);
  }

  runMapButtons(p, cx);
  pf::setAlpha(alpha);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Notice
// ---------------------------------------------------------------------------------------------------

void runBuildingNotice() {
  const float cx = float(screenCenterX), cy = float(screenCenterY);
  drawSmallPanel(cx, cy);
  drawWrappedText(menuText(14, 2), cx, cy - 160, 500, 30, ALIGN_CENTER, 1);
  drawSprite(mi.firstPartPreview, cx - 130, cy + 100);
  if (drawButton(cx + 150, cy + 140, BUTTON_WIDE, 2, menuText(14, 7)) == BUTTON_CLICKED || escapeHit())
    popupFadeDir = 2;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Set-up
// ---------------------------------------------------------------------------------------------------

void registerMapRoutines() {
  setPopupDialog(POPUP_MAP, instadventuremap);
  setPopupDialog(POPUP_BUILDING_NOTICE, runBuildingNotice);
  setPopupPreparation(POPUP_MAP, [] { mapFrames = 0; });
}

void loadMapImages() {
  mi.pager = load("map/pager.png");
  mi.hook = load("map/hook.png");
  mi.lock = load("map/lock.png");
  if (mi.lock) pf::setImageHandle(mi.lock, float(pf::imageWidth(mi.lock)) / 2, 30);
  mi.screw = load("map/screw.png");
  mi.starEmpty = load("map/starempty.png");
  mi.starGold = load("map/stargold.png");
  mi.firstPartPreview = load("build/building1-preview.png");
}

void releaseMapImages() { mi = MapImages{}; }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpMap(JsonWriter& j) {
  j.beginObject("map");
  j.fields(MAP_FIELDS);
  j.endObject();
}
