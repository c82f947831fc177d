// Palmora adventure map. See map.h.
//
// [SECTION] State         the map tables and images
// [SECTION] Choosing      checkRequiredBuilding, mapStartPage, the level choice
// [SECTION] Road          the stepping stones between the nodes, the pennant and its walk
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
#include "effects/particles.h"
#include "level/level.h"
#include "level/save.h"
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
int pathStoneCount = 0;
float pathStoneX[MAP_PATH_STONES], pathStoneY[MAP_PATH_STONES];
int pathStoneSegment[MAP_PATH_STONES];
float pathStoneAlong[MAP_PATH_STONES];
int mapMarkerLevel = 0;
int markerWalkTo = 0;
int markerWalkFrames = 0;
float markerX = 0, markerY = 0;
int mapWalkPending = 0;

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
    {"pathStoneCount", pathStoneCount},
    {"mapMarkerLevel", mapMarkerLevel},
    {"markerWalkTo", markerWalkTo},
    {"markerWalkFrames", markerWalkFrames},
    {"markerX", markerX},
    {"markerY", markerY},
    {"mapWalkPending", mapWalkPending},
};

namespace {

constexpr int BUTTON_ARROW_LEFT = 15, BUTTON_ARROW_RIGHT = 16, BUTTON_PAGE = 17, BUTTON_NODE = 18;
constexpr int BUTTON_WIDE = 3;
constexpr int BIG_DIGIT_FRAMES = 12;
constexpr int PART_BUILT_VALUE = 100;  // a resort part counts as built from here on

struct MapImages {
  pf::Image pager, hook, lock, screw, starEmpty, starGold;
  pf::Image stone, marker, zombieBadge, pagePlaque;
  pf::Image firstPartPreview;  // "build/building1-preview.png", the notice's picture, once it shows
  bool firstPartPreviewTried = false;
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
// [SECTION] Road
// ---------------------------------------------------------------------------------------------------

struct RoadPoint {
  float x, y;
};

constexpr float STONE_STEP = 30;       // road units between two stepping stones
constexpr float NODE_CLEAR = 56;       // no stone on a node's disc
constexpr float STARS_HALF_WIDTH = 78;  // nor on the stars or the lock under it
constexpr float STARS_FROM = 40, STARS_TO = 112;
constexpr int ROAD_SAMPLES = 20;       // curve samples between two waypoints
constexpr int MAX_WAYPOINTS = 8;
// The pennant's foot stands on the node's upper right rim; on the way it walks on the road itself.
constexpr float MARKER_DX = 26, MARKER_DY = -34;

// The waypoints of the road from node n to node n + 1. Along a row it swings gently up or down
// between the two; to the next row it turns round the right end of the row under the last node's
// stars, runs back along the gap between the rows and comes down to the next row's first node; to
// the next page it climbs through the gap between the pages to that page's first node.
int roadWaypoints(int n, RoadPoint* w) {
  const RoadPoint a{nodeX[n], nodeY[n]}, b{nodeX[n + 1], nodeY[n + 1]};
  int count = 0;
  w[count++] = a;
  if (n % MAP_PAGE_NODES == 0) {
    w[count++] = {a.x + 140, a.y - 60};
    w[count++] = {(a.x + b.x) / 2, (a.y + b.y) / 2 - 20};
    w[count++] = {b.x - 150, b.y + 40};
  } else if (n % 4 == 0) {
    const float gapY = a.y + 165;  // between the row's locks and the next row's nodes
    w[count++] = {a.x + 110, a.y + 60};
    w[count++] = {a.x + 50, gapY};
    w[count++] = {b.x - 50, gapY};
    w[count++] = {b.x - 110, b.y - 60};
  } else {
    w[count++] = {(a.x + b.x) / 2, a.y + (n % 2 ? -26.0f : 26.0f)};
  }
  w[count++] = b;
  return count;
}

// A point of the Catmull-Rom curve through the waypoints, u from 0 (first) to count - 1 (last).
RoadPoint roadAt(const RoadPoint* w, int count, float u) {
  int i = std::clamp(int(u), 0, count - 2);
  float t = u - float(i);
  const RoadPoint& p0 = w[std::max(i - 1, 0)];
  const RoadPoint& p1 = w[i];
  const RoadPoint& p2 = w[i + 1];
  const RoadPoint& p3 = w[std::min(i + 2, count - 1)];
  auto blend = [t](float q0, float q1, float q2, float q3) {
    return 0.5f * (2 * q1 + (q2 - q0) * t + (2 * q0 - 5 * q1 + 4 * q2 - q3) * t * t +
                   (3 * q1 - q0 - 3 * q2 + q3) * t * t * t);
  };
  return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

// True where a stone would cover a node, its stars or its lock.
bool stoneHidesANode(float x, float y, int n) {
  for (int m = std::max(1, n - 6); m <= std::min(MAP_LEVELS, n + 7); m++) {
    float dx = x - nodeX[m], dy = y - nodeY[m];
    if (dx * dx + dy * dy < NODE_CLEAR * NODE_CLEAR) return true;
    if (std::fabs(dx) < STARS_HALF_WIDTH && dy > STARS_FROM && dy < STARS_TO) return true;
  }
  return false;
}

// The road's length from node n to node n + 1 and the point a given length along it.
struct RoadWalk {
  RoadPoint w[MAX_WAYPOINTS];
  int count = 0;
  float length[MAX_WAYPOINTS * ROAD_SAMPLES + 1];
  RoadPoint point[MAX_WAYPOINTS * ROAD_SAMPLES + 1];
  int samples = 0;
};

void measureRoad(int n, RoadWalk& r) {
  r.count = roadWaypoints(n, r.w);
  r.samples = (r.count - 1) * ROAD_SAMPLES;
  r.point[0] = r.w[0];
  r.length[0] = 0;
  for (int k = 1; k <= r.samples; k++) {
    r.point[k] = roadAt(r.w, r.count, float(k) / ROAD_SAMPLES);
    float dx = r.point[k].x - r.point[k - 1].x, dy = r.point[k].y - r.point[k - 1].y;
    r.length[k] = r.length[k - 1] + std::sqrt(dx * dx + dy * dy);
  }
}

RoadPoint pointAlong(const RoadWalk& r, float fraction) {
  float want = std::clamp(fraction, 0.0f, 1.0f) * r.length[r.samples];
  int k = 1;
  while (k < r.samples && r.length[k] < want) k++;
  float span = r.length[k] - r.length[k - 1];
  float t = span > 0 ? (want - r.length[k - 1]) / span : 0;
  return {r.point[k - 1].x + (r.point[k].x - r.point[k - 1].x) * t,
          r.point[k - 1].y + (r.point[k].y - r.point[k - 1].y) * t};
}

// Lays the stones of the whole road once the nodes stand: one every STONE_STEP along each stretch,
// none over a node, its stars or its lock.
void layRoad() {
  pathStoneCount = 0;
  RoadWalk r;
  for (int n = 1; n < MAP_LEVELS; n++) {
    measureRoad(n, r);
    float total = r.length[r.samples];
    int stones = std::max(1, int(total / STONE_STEP));
    for (int s = 1; s < stones && pathStoneCount < MAP_PATH_STONES; s++) {
      float along = float(s) / float(stones);
      RoadPoint q = pointAlong(r, along);
      if (stoneHidesANode(q.x, q.y, n)) continue;
      pathStoneX[pathStoneCount] = q.x;
      pathStoneY[pathStoneCount] = q.y;
      pathStoneSegment[pathStoneCount] = n;
      pathStoneAlong[pathStoneCount] = along;
      pathStoneCount++;
    }
  }
}

RoadWalk walkRoad;     // the stretch the pennant walks, measured when a walk sets off
int walkRoadFrom = 0;  // the node that stretch starts at, 0 none

int walkFramesTo(int level) {
  return mapPageOfLevel(level) != mapPageOfLevel(level - 1) ? MARKER_PAGE_WALK_FRAMES : MARKER_WALK_FRAMES;
}

// How far the pennant has walked, 0..1, eased so it sets off and arrives gently.
float walkFraction() {
  if (markerWalkTo == 0) return 0;
  float f = std::clamp(float(markerWalkFrames) / float(walkFramesTo(markerWalkTo)), 0.0f, 1.0f);
  return f * f * (3 - 2 * f);
}

// The stones as far as the player has come are lit; the walk lights its stretch as it goes.
void drawRoad(const PlayerProfile& p, float shift, float alpha) {
  const float walked = walkFraction();
  for (int i = 0; i < pathStoneCount; i++) {
    float x = std::trunc(mapScrollX + pathStoneX[i] + shift);
    if (x < -20 || x > float(screenWidth + 20)) continue;
    int n = pathStoneSegment[i];
    bool lit = p.levelOpen[n + 1] > 0;
    if (n + 1 == markerWalkTo) lit = pathStoneAlong[i] <= walked;
    pf::setAlpha(alpha * (lit ? 1.0f : 0.45f));
    drawSprite(mi.stone, x, pathStoneY[i]);
  }
  pf::setAlpha(alpha);
}

// A win opened the next level: the pennant waits on the level before it and the map opens there.
void startPendingWalk(const PlayerProfile& p) {
  int to = mapWalkPending;
  mapWalkPending = 0;
  markerWalkTo = 0;
  markerWalkFrames = 0;
  if (to < 2 || to > MAP_LEVELS || to != p.nextLevel) return;
  markerWalkTo = to;
  mapMarkerLevel = to - 1;
  mapPage = mapPageOfLevel(to - 1);
  mapScrollX = 200 - float((mapPage - 1) * MAP_PAGE_WIDTH);
}

// The pennant: where it stands or walks this frame, and its arrival.
void runMarker(const PlayerProfile& p, float shift) {
  if (markerWalkTo == 0) mapMarkerLevel = std::clamp(p.nextLevel, 1, MAP_LEVELS);
  float bob = 0;
  if (markerWalkTo != 0 && mapFrames >= MARKER_WALK_FROM) {
    markerWalkFrames++;
    int frames = walkFramesTo(markerWalkTo);
    // Over to the next page the pages follow the pennant once it is on its way.
    if (markerWalkFrames * 3 >= frames) mapPage = mapPageOfLevel(markerWalkTo);
    if (markerWalkFrames >= frames) {
      mapMarkerLevel = markerWalkTo;
      markerWalkTo = 0;
      float x = std::trunc(mapScrollX + nodeX[mapMarkerLevel] + shift);
      playSfx(SFX_BUILD_LEVELUNLOCK, x);
      burstParticles(int(x), int(nodeY[mapMarkerLevel]), 4);
    }
  }
  const int n = mapMarkerLevel;
  markerX = nodeX[n] + MARKER_DX;
  markerY = nodeY[n] + MARKER_DY;
  if (markerWalkTo != 0) {
    if (walkRoadFrom != n) {
      measureRoad(n, walkRoad);
      walkRoadFrom = n;
    }
    float f = walkFraction();
    RoadPoint q = pointAlong(walkRoad, f);
    // Off the node it walks on the road itself, hopping.
    float onNode = std::fabs(1 - 2 * f);
    markerX = q.x + MARKER_DX * onNode;
    markerY = q.y + MARKER_DY * onNode;
    bob = -std::fabs(pf::sin(f * 1080)) * 10;
  }
  float x = std::trunc(mapScrollX + markerX + shift);
  if (x < -100 || x > float(screenWidth + 100)) return;
  float sway = pf::sin(float(mapFrames) * 4) * 4;
  drawSpriteRotScaled(mi.marker, x, markerY + bob, sway, 1, 1, 0);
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
  layRoad();
  startPendingWalk(p);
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
  // The page's name hangs under the pager, clear of the last row's locks.
  drawSprite(mi.pagePlaque, cx, pagerY + 62);
  drawText(gameText(26, mapPage), cx, pagerY + 62 - 19, ALIGN_CENTER, 1);
  if (mapButtonClicked(drawButton(cx + 350, pagerY, BUTTON_ARROW_RIGHT, mapPage < MAP_PAGES ? 2 : 0, "")) &&
      mapPage < MAP_PAGES)
    mapPage++;
  if (mapButtonClicked(drawButton(cx - 350, pagerY, BUTTON_ARROW_LEFT, mapPage > 1 ? 2 : 0, "")) && mapPage > 1)
    mapPage--;
  for (int i = 1; i <= MAP_PAGES; i++)
    if (mapButtonClicked(drawButton(cx + float(60 * i - 270), pagerY, BUTTON_PAGE, 2, ""))) mapPage = i;
  drawSprite(mi.hook, cx + float(60 * mapPage - 270), pagerY);
}

// The campaign's last level announces itself: its node sits on a big gold star that breathes, under
// the word for a finale, so a player sees where the map is heading.
void drawFinaleStar(float x, float y, float alpha) {
  const float pulse = 4.6f + 0.3f * pf::sin(float(mapFrames) * 6.0f);
  pf::setAlpha(alpha);
  drawSpriteRotScaled(mi.starGold, x, y, float(mapFrames % 360) * 0.25f, pulse, pulse, 0);
}

// The word stands right of the star: above the node the pennant's pole and the road between the
// rows would cross it, and nothing follows the last node on its right.
void drawFinaleLabel(float x, float y, float alpha) {
  pf::setAlpha(alpha);
  drawText(gameText(6, 11), x + 105, y - 22, ALIGN_LEFT, 8);
}

void runNode(PlayerProfile& p, int n, float shift, float alpha) {
  const float x = std::trunc(mapScrollX + nodeX[n] + shift), y = nodeY[n];
  // Nodes of the pages out of sight are neither drawn nor clickable.
  if (x < -100 || x > float(screenWidth + 100)) {
    if (lockShake[n] > 0 && ++lockShake[n] > LOCK_SHAKE_FRAMES) lockShake[n] = 0;
    return;
  }
  const bool finale = levelIsFinale(n);
  if (finale) drawFinaleStar(x, y, alpha);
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
  if (finale) drawFinaleLabel(x, y, alpha);

  if (clicked) {
    if (p.levelOpen[n] < 1) {
      playSfx(SFX_BUILD_MAPLOCK, float(mouseX));
      lockShake[n] = 1;
    } else if (!buildingStillRequired(n)) {
      startLevel(p, n);
    }
  }

  if (levelModeOf(n) == MODE_TIME_MANAGEMENT) drawSprite(mi.zombieBadge, x - 36, y - 34);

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
  drawRoad(p, shift, alpha);
  for (int n = 1; n <= MAP_LEVELS; n++) {
    if (nodePlaced[n]) runNode(p, n, shift, alpha);
    pf::setAlpha(alpha);
  }
  runMarker(p, shift);
  pf::setAlpha(alpha);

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
  if (!mi.firstPartPreviewTried) {
    mi.firstPartPreviewTried = true;
    mi.firstPartPreview = load("build/building1-preview.png");
  }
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
  mi.stone = load("map/path.png");
  mi.marker = load("map/marker.png");
  if (mi.marker) pf::setImageHandle(mi.marker, 20, 98);  // the pole's foot
  mi.zombieBadge = load("map/zombie.png");
  mi.pagePlaque = load("map/pagename.png");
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
