// Palmora resort screen. See resort.h.
//
// [SECTION] State         the catalogue, the screen state, the images
// [SECTION] Enter         enterResort, fillPartList, releaseResortImages
// [SECTION] Frame         runResortScreen with the celebration, the money panel and the controls toggle
// [SECTION] Scene         drawResortScene, drawPart, drawBuildDust
// [SECTION] Build bar     runBuildBar, updateBuildStage
// [SECTION] Shop          runShopPopup, offerPrice
// [SECTION] Button bar    runButtonBar, playCaption
// [SECTION] Notices       queueNotice, runNotices
// [SECTION] Dump          dumpResort
#include "resort/resort.h"

#include <algorithm>
#include <cmath>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "level/win.h"
#include "match3/draw.h"
#include "level/level.h"
#include "level/save.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "resort/map.h"
#include "resort/story.h"
#include "widgets/focus.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------
int partList[OFFERED_PARTS + 1];
const int partX[RESORT_PARTS + 1] = {0,    1884, 2197, 1354, 1790, 1464, 4050, 1033, 288, 2146,
                                     308,  1514, 702,  1972, 1744, 1187, 1650, 2024, 939, 864,
                                     714,  1278, 2699, 3695, 1744, 880,  1000, 2260};
const int partY[RESORT_PARTS + 1] = {0,   467, 763, 812, 482, 870, 835, 551, 618, 464,
                                     766, 487, 611, 300, 413, 642, 550, 760, 398, 836,
                                     867, 648, 636, 169, 580, 532, 800, 542};

int resortFrames = 0;
int buildStage = 1;
int shownStage = 0;
int stageChangeFrames = 0;
int offers[STAGE_PARTS + 1];
int selectedPart = 0, selectedSlot = 0;
int controlsShown = 1;
float cameraX = 0;
int focusX = 0;
int buildFocusX = NO_BUILD_FOCUS;
float buildBarX = -1100, buildBarTargetX = -1100;
int moneyPanelX = -480;
float buttonBarY = 0, buttonBarTargetY = 0;
int slotGlow[STAGE_PARTS + 1];
int fireworkFrames = 0;
ResortCloud clouds[RESORT_CLOUDS + 1];
int slotAffordable[STAGE_PARTS + 1];
ResortNotice resortNotices[RESORT_NOTICES + 1];
int noticeFrames = 0;
float noticeY = -100;
int noticeMoneySeen = 0;

// What the dump writes of the screen; a member missing from the cloud's list stops the build.
static const StateField RESORT_FIELDS[] = {
    {"resortFrames", resortFrames},
    {"buildStage", buildStage},
    {"shownStage", shownStage},
    {"stageChangeFrames", stageChangeFrames},
    {"offers", offers, 1, STAGE_PARTS},
    {"partList", partList, 1, OFFERED_PARTS},
    {"selectedPart", selectedPart},
    {"selectedSlot", selectedSlot},
    {"controlsShown", controlsShown},
    {"cameraX", cameraX},
    {"focusX", focusX},
    {"buildFocusX", buildFocusX},
    {"buildBarX", buildBarX},
    {"buildBarTargetX", buildBarTargetX},
    {"moneyPanelX", moneyPanelX},
    {"buttonBarY", buttonBarY},
    {"buttonBarTargetY", buttonBarTargetY},
    {"slotGlow", slotGlow, 1, STAGE_PARTS},
    {"fireworkFrames", fireworkFrames},
    {"slotAffordable", slotAffordable, 1, STAGE_PARTS},
    {"noticeFrames", noticeFrames},
    {"noticeY", noticeY},
    {"noticeMoneySeen", noticeMoneySeen},
};
constexpr RecordField NOTICE_FIELDS[] = {RECORD_FIELD(ResortNotice, kind), RECORD_FIELD(ResortNotice, subject)};
static_assert(recordBytes(NOTICE_FIELDS) == sizeof(ResortNotice));
constexpr RecordField CLOUD_FIELDS[] = {
    RECORD_FIELD(ResortCloud, x), RECORD_FIELD(ResortCloud, y), RECORD_FIELD(ResortCloud, speed),
};
static_assert(recordBytes(CLOUD_FIELDS) == sizeof(ResortCloud));

namespace {

constexpr int CLOUD_IMAGES = 7;
constexpr int SKY_TILES = 9, SKY_TILE = 500;
constexpr int BACK_TILES = 5, BACK_TILE = 900;
constexpr int MIDDLE_STRIPS = 4;
constexpr int FRONT_STRIP_FRAMES = 5;
constexpr int WATER_ROWS = 40;
constexpr int BALLOON_ROWS = 170;
constexpr int WATER_FRAMES = 64;
constexpr int DUST_FRAMES = 25;
constexpr int BUTTON_TOGGLE_SHOWN = 19, BUTTON_TOGGLE_HIDDEN = 14;
constexpr float CAMERA_LEFTMOST = 1220 / 4.2f;  // the beach layer's left edge reaches x = 0

// A picture decoded when something first shows it, and let go when nothing does.
struct LazyPicture {
  pf::Image image;
  bool tried = false;  // a missing file is reported once, not on every frame that wants it
};

struct ResortImages {
  pf::Image sky;                        // "build/part1.jpg", 9 tiles of 500 x 500
  pf::Image back;                       // "build/part2.png", 5 tiles of 900 x 1000
  pf::Image middle[MIDDLE_STRIPS + 1];  // "build/part3-" k ".png"
  pf::Image front1, front2, front3, front4, front5;  // "build/part4-" k ".png"
  pf::Image water1Strip, water2Strip;   // "build/part5-1.png", "build/part5-2.png", 40 rows of 10
  pf::Image foreground6, foreground7, foreground8;  // "build/part6.png" .. "build/part8.png"
  pf::Image cloud[CLOUD_IMAGES + 1];
  // A part's pictures are decoded when something first shows them and let go when nothing does: a
  // new player's resort needs five of the eighty-one, and the pool's shimmer alone is 16 MB.
  LazyPicture part[RESORT_PARTS + 1];     // "build/building" n ".png", while the part is bought
  LazyPicture preview[RESORT_PARTS + 1];  // "build/building" n "-preview.png", while its shop is open
  LazyPicture icon[RESORT_PARTS + 1];     // "build/building" n "-button.png", while offered or announced
  LazyPicture slide;                      // "build/building19-2.png", with part 19
  LazyPicture balloons;                   // "build/balloons.png", 170 rows, with part 8
  LazyPicture water1, water2;             // "build/water1.png" with part 3, "build/water2.png" with 17
  LazyPicture shopPanel;                  // "build/build-popup.png", while the shop is open
  pf::Image glow, tick, buildBar, slotButton, moneyPanel, dust;
  pf::Image pearl, counter;
  pf::Image priceTag, slotLight, toast, pennant;
};
ResortImages ri;

// A part's construction value, 0 for a part number outside the profile's table.
int partValue(int part) {
  const PlayerProfile* p = currentProfile();
  if (!p || part < 1 || part > RESORT_PARTS) return 0;
  return p->buildingParts[part];
}

bool partBuilt(int part) { return partValue(part) >= PART_BUILT; }

// Before part 1 was ever bought the controls wait 100 frames, so a new player sees the landscape first.
bool firstLookAtEmptyResort() { return resortFrames < 100 && partValue(1) == 0; }

pf::Image load(const std::string& path) { return loadImageChecked("data/" + path); }

pf::Image loadStrip(const std::string& path, int w, int h, int frames) {
  return loadAnimImageChecked("data/" + path, w, h, frames);
}

void handleAt(const pf::Image& image, float hx, float hy) {
  if (image) pf::setImageHandle(image, hx, hy);
}
void handleBottomLeft(const pf::Image& image) {
  if (image) handleAt(image, 0, float(pf::imageHeight(image)));
}

void loadResortImages() {
  ri = ResortImages{};
  ri.sky = loadStrip("build/part1.jpg", SKY_TILE, SKY_TILE, SKY_TILES);
  handleAt(ri.sky, 0, 0);
  ri.back = loadStrip("build/part2.png", BACK_TILE, 1000, BACK_TILES);
  handleAt(ri.back, 0, 0);
  for (int k = 1; k <= MIDDLE_STRIPS; k++) {
    ri.middle[k] = load("build/part3-" + std::to_string(k) + ".png");
    handleBottomLeft(ri.middle[k]);
  }
  ri.front1 = load("build/part4-1.png");
  ri.front2 = loadStrip("build/part4-2.png", 200, 200, FRONT_STRIP_FRAMES);
  ri.front3 = loadStrip("build/part4-3.png", 200, 200, FRONT_STRIP_FRAMES);
  ri.front4 = load("build/part4-4.png");
  ri.front5 = load("build/part4-5.png");
  for (const pf::Image* im : {&ri.front1, &ri.front2, &ri.front3, &ri.front4, &ri.front5}) handleBottomLeft(*im);
  // The waterfalls' rows are mostly clear: decoded beside, each keeps the box round its visible
  // pixels, so a row that sways marks only the waterfall for the compositor to redraw, not the sky.
  ri.water1Strip = loadAnimImageBesideChecked("data/build/part5-1.png", 596, 10, WATER_ROWS);
  ri.water2Strip = loadAnimImageBesideChecked("data/build/part5-2.png", 612, 10, WATER_ROWS);
  handleAt(ri.water1Strip, 0, 0);
  handleAt(ri.water2Strip, 0, 0);
  ri.foreground6 = load("build/part6.png");
  if (ri.foreground6) handleAt(ri.foreground6, pf::imageWidth(ri.foreground6) / 2.0f, float(pf::imageHeight(ri.foreground6)));
  ri.foreground7 = load("build/part7.png");
  handleBottomLeft(ri.foreground7);
  ri.foreground8 = load("build/part8.png");
  if (ri.foreground8) handleAt(ri.foreground8, float(pf::imageWidth(ri.foreground8)), float(pf::imageHeight(ri.foreground8)));
  for (int k = 1; k <= CLOUD_IMAGES; k++) ri.cloud[k] = load("build/cloud" + std::to_string(k) + ".png");
  ri.glow = load("build/building-glow.png");
  ri.tick = load("build/h.png");
  ri.buildBar = load("build/buildbar.png");
  handleBottomLeft(ri.buildBar);
  ri.slotButton = load("build/building-button.png");
  ri.moneyPanel = load("build/builderuiup.png");
  handleAt(ri.moneyPanel, 0, 0);
  ri.pearl = load("ui/pearl.png");
  ri.counter = load("ui/counter.png");
  ri.priceTag = load("build/pricetag.png");
  ri.slotLight = load("build/slotglow.png");
  ri.toast = load("ui/toast.png");
  ri.pennant = load("map/marker.png");
  // The map's buttons come with the resort graphics.
  buttonImages[15] = load("map/arrow-left.png");
  buttonImages[16] = load("map/arrow-right.png");
  buttonImages[17] = load("map/checkbox.png");
  buttonImages[18] = load("map/level.png");
  loadMapImages();  // the story's pictures come with its scenes
}

template <typename Load>
const pf::Image& picture(LazyPicture& p, Load load) {
  if (!p.image && !p.tried) {
    p.tried = true;
    p.image = load();
  }
  return p.image;
}

std::string partFile(int n, const char* suffix) { return "build/building" + std::to_string(n) + suffix; }

// The part's pictures, decoded on first use; n is 1..RESORT_PARTS.
const pf::Image& buildingImage(int n) {
  return picture(ri.part[n], [n]() { return load(partFile(n, ".png")); });
}
const pf::Image& previewImage(int n) {
  return picture(ri.preview[n], [n]() { return load(partFile(n, "-preview.png")); });
}
const pf::Image& iconImage(int n) {
  return picture(ri.icon[n], [n]() { return load(partFile(n, "-button.png")); });
}
const pf::Image& shopPanelImage() {
  return picture(ri.shopPanel, []() { return load("build/build-popup.png"); });
}
const pf::Image& slideImage() {
  return picture(ri.slide, []() { return load("build/building19-2.png"); });
}
const pf::Image& balloonsImage() {
  return picture(ri.balloons, []() {
    pf::Image im = loadStrip("build/balloons.png", 132, 2, BALLOON_ROWS);
    handleAt(im, 0, 0);
    return im;
  });
}
// The shimmers are large strips: they decode beside the game from the purchase on, long before the
// part shows.
const pf::Image& poolWater() {
  return picture(ri.water1, []() { return loadStrip("build/water1.png", 256, 256, WATER_FRAMES); });
}
const pf::Image& fountainWater() {
  return picture(ri.water2, []() { return loadStrip("build/water2.png", 128, 128, WATER_FRAMES); });
}

bool offeredOrAnnounced(int n) {
  for (int s = 1; s <= STAGE_PARTS; s++)
    if (offers[s] == n || partList[STAGE_PARTS * (buildStage - 1) + s] == n) return true;
  for (int k = 1; k <= RESORT_NOTICES; k++)
    if (resortNotices[k].kind == NOTICE_AFFORDABLE && resortNotices[k].subject == n) return true;
  return false;
}

// Lets go of the part pictures nothing shows any more, and decodes those of parts just bought (the
// dust is sized by the building); the bar, the notices and the shop fetch theirs as they draw them.
void keepLazyPictures() {
  for (int n = 1; n <= RESORT_PARTS; n++) {
    if (partValue(n) > 0)
      buildingImage(n);
    else
      ri.part[n] = LazyPicture{};
    if (!offeredOrAnnounced(n)) ri.icon[n] = LazyPicture{};
    if (!(popupFade > 0 && popupId == POPUP_SHOP && selectedPart == n)) ri.preview[n] = LazyPicture{};
  }
  if (!(popupFade > 0 && popupId == POPUP_SHOP)) ri.shopPanel = LazyPicture{};
  if (partValue(3) > 0)
    poolWater();
  else
    ri.water1 = LazyPicture{};
  if (partValue(17) > 0)
    fountainWater();
  else
    ri.water2 = LazyPicture{};
  if (partValue(8) <= 0) ri.balloons = LazyPicture{};
  if (partValue(19) <= 0) ri.slide = LazyPicture{};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Enter
// ---------------------------------------------------------------------------------------------------

void fillPartList() {
  for (int i = 1; i <= OFFERED_PARTS; i++) {
    int part = pf::toInt(priceText(0, i));
    if (part < 1 || part > RESORT_PARTS) {
      pf::print("resort: offer " + std::to_string(i) + " names no part (\"" + priceText(0, i) +
                "\"), offering part " + std::to_string(i));
      part = i;
    }
    partList[i] = part;
  }
}

int freePartWith(int part) {
  if (part == 20) return 26;
  if (part == 25) return 27;
  return 0;
}

void registerResortRoutines() {
  setPopupDialog(POPUP_SHOP, runShopPopup);
  registerMapRoutines();
}

void releaseResortImages() {
  ri = ResortImages{};
  for (int k = 15; k <= 18; k++) buttonImages[k] = nullptr;
  releaseMapImages();
  releaseStoryImages();
}

void enterResort() {
  previousScreen = topScreen;
  topScreen = SCREEN_RESORT;
  buildFocusX = NO_BUILD_FOCUS;
  fireworkFrames = 0;

  // The menu's backdrop and the level's pictures make room for the landscape.
  gameBackground = nullptr;
  releaseLevelImages();
  popupFade = 0;
  loadResortImages();

  // A profile is outside input: a part's value outside 0..150 would block its purchase or its
  // construction for good.
  if (PlayerProfile* p = currentProfile())
    for (int n = 1; n <= RESORT_PARTS; n++) p->buildingParts[n] = std::clamp(p->buildingParts[n], 0, PART_VALUE_LAST);

  // The offers must be known before the stage is worked out, or a returning player would see the
  // first stage's offers slide in and then be swapped for the right ones.
  fillPartList();
  shownStage = 0;
  stageChangeFrames = 0;
  for (int& o : offers) o = 0;
  for (int& g : slotGlow) g = 0;
  updateBuildStage();

  buildBarX = buildBarTargetX = -1100;
  buttonBarY = buttonBarTargetY = float(screenHeight + 300);
  moneyPanelX = -480;
  controlsShown = 1;
  resortFrames = 0;
  resetStory();

  // What the last win opened: the pennant walks there when the map next opens, and a new page of the
  // map is announced. The money it brought is measured against the prices from before it.
  for (ResortNotice& n : resortNotices) n = {0, 0};
  noticeFrames = 0;
  noticeY = -100;
  if (levelOpenedByWin > 0) {
    mapWalkPending = levelOpenedByWin;
    int page = mapPageOfLevel(levelOpenedByWin);
    if (page > 1 && page != mapPageOfLevel(levelOpenedByWin - 1)) queueNotice(NOTICE_MAP_PAGE, page);
    levelOpenedByWin = 0;
  }
  if (const PlayerProfile* p = currentProfile()) {
    bool fromWin = previousScreen == SCREEN_LEVEL && winTally.booked;
    noticeMoneySeen = p->money - (fromWin ? winTally.pearls + winTally.starBonus : 0);
  }
  levelEndTimer = 0;

  for (int i = 1; i <= RESORT_CLOUDS; i++) {
    clouds[i].x = float(pf::rand(1, 4000));
    clouds[i].speed = float(pf::rand(1, 50) + 50) * 0.002f;
    clouds[i].y = float(pf::rand(1, 120) + 70);
  }

  for (int c = 1; c <= AMBIENCE_CHANNELS; c++) stopAmbience(c);
  if (previousScreen != SCREEN_MENUS) playMusicFile("music/title.ogg");

  mouseX = mouseY = 0;
  beginFadeIn();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Frame
// ---------------------------------------------------------------------------------------------------

namespace {

// Confetti rises from the bottom edge, swinging from side to side across the screen.
void runCelebration() {
  PlayerProfile* p = currentProfile();
  if (!p) return;
  bool complete = true;
  for (int n = 1; n <= OFFERED_PARTS; n++) complete = complete && p->buildingParts[n] > PART_BUILT - 1;
  if (complete && p->resortCelebrated != 1) {
    p->resortCelebrated = 1;
    playSfx(SFX_BUILD_ALLBUILDINGS, float(screenCenterX));
    fireworkFrames = 1;
  }
  if (fireworkFrames <= 0) return;
  fireworkFrames++;
  float cx = float(screenCenterX);
  spawnParticle(cx + pf::sin(5.0f * float(fireworkFrames)) * cx, 1080, FX_CONFETTI,
                float(pf::rand(-100, 100)) * 0.05f, float(pf::rand(-200, -10)) * 0.2f);
  if (fireworkFrames > CELEBRATION_FRAMES) fireworkFrames = 0;
}

void runMoneyPanel() {
  bool shown = popupFade < 1 || popupId == POPUP_SHOP || popupId == POPUP_TROPHY_ROOM;
  if (shown)
    moneyPanelX = int(float(moneyPanelX) - float(moneyPanelX) * 0.1f);
  else
    moneyPanelX = int(float(moneyPanelX) - float(moneyPanelX + 480) * 0.1f);
  drawSprite(ri.moneyPanel, float(moneyPanelX), 0);
  const PlayerProfile* p = currentProfile();
  drawText(gameText(6, 1), float(moneyPanelX + 265), 25, ALIGN_CENTER, 5);
  drawText(std::to_string(p ? p->money : 0), float(moneyPanelX + 265), 55, ALIGN_CENTER, 5);
}

// The play button stands at the right end of the button bar; the story's lesson points at it.
float playButtonX() { return buttonBarSlot(BAR_PLAY).x; }
float playButtonY() { return buttonBarSlot(BAR_PLAY).y; }

// What the story scenes see of this screen.
StoryView storyView() {
  StoryView v;
  v.resortFrames = resortFrames;
  v.buildBarX = buildBarX;
  v.playButtonX = playButtonX();
  v.playButtonY = playButtonY();
  v.partList = partList;
  v.offeredParts = OFFERED_PARTS;
  v.shopShowsFirstPart = popupId == POPUP_SHOP && selectedPart >= 1 && selectedPart == partList[1];
  return v;
}

// View mode: one button hides every control so the player can look at the resort.
void runControlsToggle() {
  int image = controlsShown == -1 ? BUTTON_TOGGLE_HIDDEN : BUTTON_TOGGLE_SHOWN;
  if (drawButton(float(moneyPanelX + 65), 60, image, 1, "") == BUTTON_CLICKED && screenUncovered() &&
      activeInputLayer == 1)
    controlsShown = -controlsShown;
}

// The construction dust is some tens of megabytes decoded and shows only while a part goes up: it
// is decoded beside the game when a purchase starts a build, thirty frames before its first cloud,
// and let go once nothing is being built.
void keepDustWhileBuilding() {
  bool building = false;
  for (int n = 1; n <= RESORT_PARTS; n++) {
    int v = partValue(n);
    if (v >= 1 && v < PART_BUILT) building = true;
  }
  if (!building) {
    ri.dust = nullptr;
  } else if (!ri.dust) {
    ri.dust = loadAnimImageBesideChecked("data/build/buildsmoke.png", 512, 512, DUST_FRAMES);
  }
}

}  // namespace

void runResortScreen() {
  scheduleAmbience(resortFrames);
  if (debugMode && keyF1Hit) {
    if (PlayerProfile* p = currentProfile()) p->money += 1000;
  }
  resortFrames++;

  keepDustWhileBuilding();
  keepLazyPictures();
  drawResortScene();
  runStory(storyView());
  runBuildBar();
  runButtonBar();
  runCelebration();
  runNotices();

  activeInputLayer = screenUncovered() ? 1 : 2;
  pf::setAlpha(1);
  runEffectPass();
  runCursorSparkles(resortFrames);  // counts down the pause after a click; sparkles only on the menus
  activeInputLayer = popupFade > 0 ? 2 : 1;
  runPopups();

  runMoneyPanel();
  runControlsToggle();
  // Particles here advance twice per frame: the celebration's confetti needs the pace.
  runEffectPass();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Scene
// ---------------------------------------------------------------------------------------------------

namespace {

// How far each canvas width follows the focus; a width not in the table does not pan.
bool cameraTarget(float& target) {
  float cx = float(screenCenterX), f = float(focusX);
  switch (screenWidth) {
    case 1920: target = (cx - f) * 0.3f; return true;
    case 1800: target = (cx - f) * 0.32f; return true;
    case 1728: target = (cx - f) * 0.34f; return true;
    case 1440: target = (cx - f - 150) * 0.42f; return true;
    default: return false;
  }
}

void drawParts(std::initializer_list<int> parts, float layerX) {
  for (int n : parts) drawPart(n, layerX);
}
void drawDust(std::initializer_list<int> parts, float layerX) {
  for (int n : parts) drawBuildDust(n, layerX);
}

}  // namespace

void drawResortScene() {
  if (mouseX != prevMouseX) focusX = mouseX;
  if (buildFocusX != NO_BUILD_FOCUS) focusX = buildFocusX;
  float target = 0;
  if (cameraTarget(target)) {
    // The beach layer starts at its own left edge and nothing below the hills is painted further
    // left: on a canvas 1728 wide the mouse at the far left would pull that edge into view.
    target = std::min(target, CAMERA_LEFTMOST);
    cameraX -= (cameraX - target) * 0.02f;
  }

  const float h = float(screenHeight);
  pf::setAlpha(1);

  // Sky and clouds.
  float L = -1300 + 3 * cameraX;
  for (int i = 0; i < SKY_TILES; i++) drawSpriteFrame(ri.sky, L + float(SKY_TILE * i), 0, i, SKY_TILES);
  for (int i = 1; i <= RESORT_CLOUDS; i++) {
    ResortCloud& c = clouds[i];
    c.x += c.speed;
    if (c.x > 4800) c.x = -500;
    drawSprite(ri.cloud[(i % CLOUD_IMAGES) + 1], L + c.x, c.y);
  }

  // The hills at the back.
  L = -1400 + 3.5f * cameraX;
  for (int i = 0; i < BACK_TILES; i++) drawSpriteFrame(ri.back, L + float(BACK_TILE * i), 0, i, BACK_TILES);
  drawParts({15, 16, 18, 23}, L);
  drawDust({15, 16, 18, 23}, L);

  // The village in the middle.
  L = -300 + 3.8f * cameraX;
  for (int k = 1; k <= MIDDLE_STRIPS; k++) drawSprite(ri.middle[k], L + float(1000 * (k - 1)), h);
  drawParts({14, 4, 13, 1, 17, 24, 3, 5, 21, 9, 27, 2, 19, 7, 10, 11, 25, 12, 22}, L);
  drawDust({1, 2, 3, 4, 5, 7, 9, 10, 11, 12, 13, 14, 17, 19, 21, 22, 24, 25, 27}, L);

  // The beach in front, and the sea.
  L = -1220 + 4.2f * cameraX;
  drawPart(26, L);
  drawSprite(ri.front1, L, h);
  for (int i = 0; i < FRONT_STRIP_FRAMES; i++) {
    drawSpriteFrame(ri.front2, L + 1000 + float(200 * i), h, i, FRONT_STRIP_FRAMES);
    drawSpriteFrame(ri.front3, L + 2000 + float(200 * i), h, i, FRONT_STRIP_FRAMES);
  }
  drawSprite(ri.front4, L + 3000, h);
  drawSprite(ri.front5, L + 4000, h);
  drawParts({6, 8, 20}, L);
  drawDust({6, 8, 20}, L);
  for (int i = 1; i <= WATER_ROWS; i++) {
    float w = pf::sin(float(frameCounter) + 0.5f * float(i)) * (20 - 0.5f * float(i));
    drawSpriteFrame(ri.water1Strip, L + w, float(10 * i - 10), i - 1, WATER_ROWS);
    drawSpriteFrame(ri.water2Strip, L + 3853 + w, float(10 * i - 10), i - 1, WATER_ROWS);
  }

  // Palms and rocks closest to the viewer.
  float f = 4.4f * cameraX;
  drawSprite(ri.foreground6, 1500 + f, h);
  drawSprite(ri.foreground7, -1270 + f, h);
  drawSprite(ri.foreground8, 3200 + f, h);
}

void drawPart(int n, float layerX) {
  PlayerProfile* p = currentProfile();
  if (!p || n < 1 || n > RESORT_PARTS) return;
  int& v = p->buildingParts[n];
  // Developer key: one F2 press buys the first unbought part in drawing order.
  if (debugMode && keyF2Hit && v == 0) {
    v = 1;
    keyF2Hit = 0;
  }
  if (v <= 0) return;
  if (v < PART_VALUE_LAST) v++;
  if (v <= 60) return;

  float alpha = std::min(float(v - 60) * 0.1f, 1.0f);
  pf::setAlpha(alpha);
  float x = layerX + float(partX[n]);
  float y = float(partY[n]);

  if (n == 8) {  // the balloon sways, its rows each a little behind the one above
    for (int i = 1; i <= BALLOON_ROWS; i++) {
      float sway = pf::sin(3.0f * float(frameCounter) + 0.1f * float(i)) * (10 - 0.0588f * float(i));
      drawSpriteFrame(balloonsImage(), x + 110 + sway, y - 425 + float(2 * i), i - 1, BALLOON_ROWS);
    }
  }
  if (n == 19) drawSprite(slideImage(), x + 786, y - 156);
  drawSprite(buildingImage(n), x, y);

  if (n == 3 || n == 17) {  // shimmering water in the pool and the fountain
    pf::setBlend(pf::BLEND_ADD);
    pf::setAlpha(alpha * 0.5f);
    int frame = (frameCounter / 2) % WATER_FRAMES;
    if (n == 3)
      drawSpriteRotScaled(poolWater(), x, y, 0, 3.26f, 3.26f, frame);
    else
      drawSpriteRotScaled(fountainWater(), x - 5, y + 95, 0, 3.0938f, 3.0938f, frame);
    pf::setBlend(pf::BLEND_ALPHA);
  }
  pf::setAlpha(1);
}

void drawBuildDust(int n, float layerX) {
  int v = partValue(n);
  if (v < 1 || v >= PART_BUILT) return;
  if (v < 31 || v > 89) {
    buildFocusX = NO_BUILD_FOCUS;
    return;
  }
  const pf::Image& image = buildingImage(n);
  float size = image ? float(std::max(pf::imageWidth(image), pf::imageHeight(image))) : 0;
  float scale = 0.003f * size;
  float x = layerX + float(partX[n]);
  pf::setAlpha(1);
  // The last dust frames hold while the cloud thins out.
  drawSpriteRotScaled(ri.dust, x, float(partY[n]), 0, scale, scale, std::min((v - 30) / 2, DUST_FRAMES - 1));
  if (v == 31) playSfx(SFX_BUILD_BUILD, x);
  buildFocusX = int(x);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Build bar
// ---------------------------------------------------------------------------------------------------

void updateBuildStage() {
  if (stageChangeFrames == 0) {
    // Stage k is reached once every part of the groups before it is built; a part still under
    // construction holds its stage back.
    buildStage = BUILD_STAGES;
    for (int stage = BUILD_STAGES - 1; stage >= 1; stage--) {
      for (int i = STAGE_PARTS * (stage - 1) + 1; i <= STAGE_PARTS * stage; i++)
        if (!partBuilt(partList[i])) {
          buildStage = stage;
          break;
        }
    }
    if (buildStage != shownStage) stageChangeFrames = 1;
    return;
  }
  stageChangeFrames++;
  if (stageChangeFrames >= STAGE_CHANGE_FRAMES) {
    for (int s = 1; s <= STAGE_PARTS; s++) offers[s] = partList[STAGE_PARTS * (buildStage - 1) + s];
    shownStage = buildStage;
    stageChangeFrames = 0;
  }
}

void runBuildBar() {
  bool shown = stageChangeFrames < 1 &&
               (storySceneIs(2) || (popupFade < 1 && controlsShown != -1 && !storySceneRunning() &&
                                    !firstLookAtEmptyResort()));
  buildBarTargetX = shown ? 0 : -1150;
  updateBuildStage();
  buildBarX -= (buildBarX - buildBarTargetX) * 0.05f;
  pf::setAlpha(1);
  drawSprite(ri.buildBar, buildBarX, float(screenHeight));

  const float h = float(screenHeight);
  const PlayerProfile* pl = currentProfile();
  for (int i = 1; i <= STAGE_PARTS; i++) {
    float gx = buildBarX + float(180 * i) - 30, gy = h - 80;
    int part = offers[i];
    bool validPart = part >= 1 && part <= RESORT_PARTS;
    int price = offerPrice(shownStage, i);
    bool forSale = validPart && partValue(part) == 0;
    slotAffordable[i] = forSale && pl && pl->money >= price ? 1 : 0;
    if (slotAffordable[i]) {
      // The glow breathes, so the eye finds the part the money pays for. It takes a new breath step
      // every second frame: at 25 steps a second it looks the same, and the bar beneath it, which
      // the compositor redraws with every step, costs half as much.
      pf::setBlend(pf::BLEND_ADD);
      pf::setAlpha(0.45f + 0.25f * pf::sin(float(frameCounter / 2 * 2) * 6));
      drawSprite(ri.slotLight, gx, gy);
      pf::setBlend(pf::BLEND_ALPHA);
      pf::setAlpha(1);
    }
    drawSprite(ri.slotButton, gx, gy);
    if (validPart) drawSprite(iconImage(part), gx, gy);
    if (forSale) {
      drawSprite(ri.priceTag, gx, h - 20);
      pf::setAlpha(slotAffordable[i] ? 1.0f : 0.7f);
      drawSpriteRotScaled(ri.pearl, gx - 36, h - 22, 0, 0.55f, 0.55f, 0);
      drawText(std::to_string(price), gx + 12, h - 22 - 14, ALIGN_CENTER, 2);
      pf::setAlpha(1);
    }

    bool hovered = validPart && screenUncovered() && float(mouseX) > gx - 80 &&
                   float(mouseX) < gx + 80 && mouseY > screenHeight - 160 && mouseY < screenHeight;
    // Each offer is a place for the focus while the bar is out.
    const int focus = validPart && shown ? focusTarget("offer " + std::to_string(i), gx, gy, 72, 64, 1) : FOCUS_OFF;
    const bool focusPressed = focus == FOCUS_PRESSED && screenUncovered();
    if ((hovered && mouseHitLeft == 1) || focusPressed) {
      if (hovered) mouseHitLeft = 0;
      selectedPart = part;
      selectedSlot = i;
      pop(POPUP_SHOP);
      playSfx(SFX_MENU_CLICK, float(mouseX));
    }

    int v = partValue(part);
    if (v > 0) {
      float grow = std::min(0.05f * float(v), 1.0f);
      pf::setAlpha(grow);
      drawSpriteRotScaled(ri.tick, gx + 50, h - 30, 0, 2 - grow, 2 - grow, 0);
      pf::setAlpha(1);
    }

    slotGlow[i] = std::clamp(slotGlow[i] + (hovered || (focus == FOCUS_ON && focusShown) ? 1 : -1), 0, 10);
    if (slotGlow[i] > 0 && validPart) {
      pf::setBlend(pf::BLEND_ADD);
      pf::setAlpha(0.1f * float(slotGlow[i]));
      drawSprite(iconImage(part), gx, gy);
      pf::setBlend(pf::BLEND_ALPHA);
      pf::setAlpha(1);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Shop
// ---------------------------------------------------------------------------------------------------

int offerPrice(int stage, int slot) {
  stage = std::clamp(stage, 1, BUILD_STAGES);
  slot = std::clamp(slot, 1, STAGE_PARTS);
  return std::max(0, pf::toInt(priceText(1, STAGE_PARTS * (stage - 1) + slot)));
}

void runShopPopup() {
  PlayerProfile* pl = currentProfile();
  int p = selectedPart;
  if (!pl || p < 1 || p > RESORT_PARTS) {
    popupFadeDir = 2;
    return;
  }
  static int descriptionLines = 0;  // lines the description took last frame, to keep it centred
  const float cx = float(screenCenterX), e = float(screenCenterY - 40);
  const float alpha = pf::getAlpha();
  int price = offerPrice(buildStage, selectedSlot);

  drawSprite(shopPanelImage(), cx + 10, e);
  drawText(pf::upper(gameText(5, 5 * p - 4)), cx, e - 357, ALIGN_CENTER, 9);
  const std::string& description = gameText(5, 5 * p - 3);
  drawWrappedText(description, cx - 30, float(int(e - 150 - 20 * float(descriptionLines))), 460, 40, ALIGN_LEFT, 8);
  descriptionLines = int(wrapText(description, 460, 8).size());
  drawWrappedText(gameText(5, 5 * p - 2), cx, e + 150, 810, 40, ALIGN_CENTER, 6);

  drawSprite(ri.glow, cx - 250, e - 50);
  drawSprite(previewImage(p), cx - 250, e - 50);
  if (p <= OFFERED_PARTS) {
    drawText(std::to_string(price), cx - 250, e + 80, ALIGN_CENTER, 9);
    drawSprite(ri.pearl, cx - 310, e + 105);
  }

  if (drawButton(cx - 180, e + 280, 3, 2, gameText(6, 5)) == BUTTON_CLICKED || keyEscapeDown == 1) {
    keyEscapeDown = 0;
    popupFadeDir = 2;
  }

  if (p <= OFFERED_PARTS) {
    int& v = pl->buildingParts[p];
    if (v < PART_SHOWN_AS_BOUGHT) {
      // A part already paid for stays inert while its shop fades out, or a second click would charge
      // the player again and restart the construction.
      bool canBuy = v == 0 && pl->money >= price;
      if (canBuy) focusStartsHere();
      if (drawButton(cx + 180, e + 280, 2, canBuy ? 2 : 0, gameText(6, 4)) == BUTTON_CLICKED && canBuy) {
        if (int free = freePartWith(p)) pl->buildingParts[free] = 1;
        playSfx(SFX_BUILD_CASH, cx);
        v = 1;
        pl->money -= price;
        popupFadeDir = 2;
        storyPartBought();
      }
    } else {
      drawText(gameText(6, 3), cx + 180, e + 250, ALIGN_CENTER, 9);
    }
  }
  pf::setAlpha(alpha);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Button bar
// ---------------------------------------------------------------------------------------------------

namespace {

// Screen buttons act only while no popup shows and the game is not paused.
bool screenButtonClicked(int result) {
  return result == BUTTON_CLICKED && screenUncovered() && activeInputLayer == 1;
}

int uncollectedTrophies(const PlayerProfile& p) {
  int count = 0;
  for (int n = 1; n <= TROPHY_COUNT; n++) count += p.trophies[n] >= 1 && p.trophies[n] <= 99;
  return count;
}

void playFrontierLevel(PlayerProfile& p) {
  checkRequiredBuilding(p.nextLevel);
  if (requiredBuilding != 0) {
    pop(POPUP_BUILDING_NOTICE);
    return;
  }
  saveCurrentPlayer();
  if (p.levelSaved > 0 && p.currentLevel < p.nextLevel) reset_player_data_for_new_level();
  p.storyParts[3] = 1;
  p.currentLevel = playLevel = p.nextLevel;
  playSfx(SFX_BUILD_LEVELSELECTION, float(mouseX));
  go_to(playLevel);
}

}  // namespace

ButtonBarSlot buttonBarSlot(int button) {
  // The buttons stand in a row right of the build bar, from the right edge, a little air between
  // them; where the row would reach the build bar they shrink, and where even that is too narrow
  // (the 1440 canvas) the row folds into two short ones in the corner, low enough to keep clear of
  // the resort's buildings. The menu button hangs from the top edge and slides down as the others
  // slide up.
  const float w = float(screenWidth), h = float(screenHeight), y = buttonBarY;
  const float rowRoom = w - (BUILD_BAR_RIGHT_END + BAR_BUTTON_GAP) - 40 - 2 * BAR_BUTTON_GAP;
  float scale = std::min(1.0f, rowRoom / float(3 * BAR_BUTTON_WIDTH));
  ButtonBarSlot s{0, 0, 1};
  if (scale < MIN_BAR_BUTTON_SCALE) {
    scale = 0.85f;
    const float step = float(BAR_BUTTON_WIDTH) * scale + BAR_BUTTON_GAP;
    const float right = w - float(BAR_BUTTON_WIDTH) * scale / 2 - 15;
    const float rowGap = 80;
    switch (button) {
      case BAR_PLAY: s = {right, y, scale}; break;
      case BAR_MAP: s = {right - step, y, scale}; break;
      case BAR_TROPHIES: s = {right, y - rowGap, scale}; break;
      case BAR_MENU: s = {right, h - y, scale}; break;
      default: break;
    }
    return s;
  }
  const float step = float(BAR_BUTTON_WIDTH) * scale + BAR_BUTTON_GAP;
  const float right = w - float(BAR_BUTTON_WIDTH) * scale / 2 - 40;
  switch (button) {
    case BAR_PLAY: s = {right, y, scale}; break;
    case BAR_MAP: s = {right - step, y, scale}; break;
    case BAR_TROPHIES: s = {right - 2 * step, y, scale}; break;
    case BAR_MENU: s = {right, h - y, scale}; break;
    default: break;
  }
  return s;
}

void runButtonBar() {
  bool shown = (storySceneIs(3) && storyPointsAtControls()) ||
               (popupFade <= 0 && controlsShown != -1 && !storySceneRunning() && !firstLookAtEmptyResort());
  buttonBarTargetY = shown ? float(screenHeight - 60) : float(screenHeight + 300);
  buttonBarY -= (buttonBarY - buttonBarTargetY) * 0.05f;
  pf::setAlpha(1);

  PlayerProfile* p = currentProfile();
  auto barButton = [](int which, const std::string& text, int layer = 1) {
    ButtonBarSlot s = buttonBarSlot(which);
    return drawButton(s.x, s.y, 3, layer, text, s.scale);
  };

  if (screenButtonClicked(barButton(BAR_MENU, gameText(6, 5)))) {
    saveCurrentPlayer();
    requestScreen(SCREEN_MENUS);
  }

  if (screenButtonClicked(barButton(BAR_MAP, gameText(6, 9))) && p) {
    saveCurrentPlayer();
    pop(POPUP_MAP);
  }

  const ButtonBarSlot trophies = buttonBarSlot(BAR_TROPHIES);
  const float tx = trophies.x, ty = trophies.y;
  if (screenButtonClicked(barButton(BAR_TROPHIES, menuText(12, 7)))) {
    trophyPage = 1;
    pop(POPUP_TROPHY_ROOM);
  }
  if (p) {
    int waiting = uncollectedTrophies(*p);
    if (waiting > 0) {
      drawSprite(ri.counter, tx + 90, ty - 40);
      drawText(std::to_string(waiting), tx + 90, ty - 59, ALIGN_CENTER, 1);
    }
  }

  bool playable = p && p->nextLevel >= 1 && p->nextLevel <= 96;
  bool complete = p && p->nextLevel > 96;
  const std::string playText = complete ? gameText(6, 10) : playable ? playCaption(p->nextLevel) : gameText(6, 8);
  focusStartsHere();  // the resort's first choice: play on
  if (screenButtonClicked(barButton(BAR_PLAY, playText, playable ? 1 : 0)) && playable)
    playFrontierLevel(*p);
}

std::string playCaption(int level) {
  std::string caption = gameText(27, 1);
  size_t at = caption.find('#');
  if (at == std::string::npos) return gameText(6, 8);
  return caption.replace(at, 1, std::to_string(level));
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Notices
// ---------------------------------------------------------------------------------------------------

void queueNotice(int kind, int subject) {
  for (int k = 1; k <= RESORT_NOTICES; k++) {
    ResortNotice& n = resortNotices[k];
    if (n.kind == kind && n.subject == subject) return;
    if (n.kind != 0) continue;
    n = {kind, subject};
    return;
  }
}

namespace {

constexpr float NOTICE_HALF_WIDTH = 240;  // "ui/toast.png" is 480 wide
constexpr float NOTICE_SHOWN_Y = 72, NOTICE_HIDDEN_Y = -70;
constexpr float MONEY_PANEL_WIDTH = 470;

// A price of the offers the bar shows (or is about to show) that the money reached since last seen.
// When the money reaches several at once, the dearest is announced: the glow shows the others.
void watchAffordableParts() {
  const PlayerProfile* p = currentProfile();
  if (!p) return;
  int reached = 0, reachedPrice = 0;
  if (p->money > noticeMoneySeen)
    for (int s = 1; s <= STAGE_PARTS; s++) {
      int part = partList[STAGE_PARTS * (buildStage - 1) + s];
      int price = offerPrice(buildStage, s);
      if (partValue(part) == 0 && price > noticeMoneySeen && price <= p->money && price > reachedPrice) {
        reached = part;
        reachedPrice = price;
      }
    }
  if (reached) queueNotice(NOTICE_AFFORDABLE, reached);
  noticeMoneySeen = p->money;
}

// A notice that no longer holds (the part was bought meanwhile, or the money spent) is dropped.
bool noticeStillTrue(const ResortNotice& n) {
  if (n.kind != NOTICE_AFFORDABLE) return true;
  const PlayerProfile* p = currentProfile();
  if (!p || partValue(n.subject) != 0) return false;
  for (int s = 1; s <= STAGE_PARTS; s++)
    if (partList[STAGE_PARTS * (buildStage - 1) + s] == n.subject) return p->money >= offerPrice(buildStage, s);
  return false;
}

void dropFirstNotice() {
  for (int k = 1; k < RESORT_NOTICES; k++) resortNotices[k] = resortNotices[k + 1];
  resortNotices[RESORT_NOTICES] = {0, 0};
  noticeFrames = 0;
}

}  // namespace

void runNotices() {
  watchAffordableParts();
  while (resortNotices[1].kind != 0 && noticeFrames == 0 && !noticeStillTrue(resortNotices[1])) dropFirstNotice();
  const ResortNotice& n = resortNotices[1];
  if (n.kind == 0) return;

  // A notice waits for the controls and stays out of the way of dialogs and story scenes.
  bool canShow = popupFade == 0 && !storySceneRunning() && controlsShown != -1 && !firstLookAtEmptyResort();
  if (canShow && noticeFrames < NOTICE_STAY_FRAMES) {
    if (++noticeFrames == 1) playSfx(SFX_NEWSTORYLINE, float(screenCenterX));
  }
  bool leaving = noticeFrames >= NOTICE_STAY_FRAMES || (!canShow && noticeFrames > 0);
  float target = canShow && !leaving ? NOTICE_SHOWN_Y : NOTICE_HIDDEN_Y;
  noticeY += (target - noticeY) * 0.15f;
  if (noticeFrames >= NOTICE_STAY_FRAMES && noticeY < NOTICE_HIDDEN_Y + 5) {
    dropFirstNotice();
    noticeY = NOTICE_HIDDEN_Y;
    return;
  }
  if (noticeY < NOTICE_HIDDEN_Y + 5) return;

  // Right of the money panel, centred where the canvas leaves room.
  float x = std::max(float(screenCenterX), MONEY_PANEL_WIDTH + NOTICE_HALF_WIDTH + 20);
  float left = x - NOTICE_HALF_WIDTH, y = noticeY;
  pf::setAlpha(1);
  drawSprite(ri.toast, x, y);
  std::string name;
  if (n.kind == NOTICE_MAP_PAGE) {
    drawSpriteRotScaled(ri.pennant, left + 60, y - 6, 0, 0.62f, 0.62f, 0);
    name = gameText(26, std::clamp(n.subject, 1, MAP_PAGES));
  } else {
    int part = std::clamp(n.subject, 1, RESORT_PARTS);
    drawSpriteRotScaled(iconImage(part), left + 58, y - 5, 0, 0.46f, 0.46f, 0);
    name = gameText(5, 5 * part - 4);
  }
  std::string text = gameText(27, n.kind == NOTICE_MAP_PAGE ? 2 : 3);
  size_t at = text.find('#');
  if (at != std::string::npos) text.replace(at, 1, name);
  int lines = int(wrapText(text, 340, 2).size());
  drawWrappedText(text, left + 112, y - 5 - 14.0f * float(lines), 340, 28, ALIGN_LEFT, 2);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpResort(JsonWriter& j) {
  j.beginObject("resort");
  j.fields(RESORT_FIELDS);
  j.beginArray("notices");
  for (int k = 1; k <= RESORT_NOTICES; k++) {
    j.beginObject(nullptr);
    j.record(NOTICE_FIELDS, resortNotices[k]);
    j.endObject();
  }
  j.endArray();
  j.beginArray("clouds");
  for (int i = 1; i <= RESORT_CLOUDS; i++) {
    j.beginObject(nullptr);
    j.record(CLOUD_FIELDS, clouds[i]);
    j.endObject();
  }
  j.endArray();
  if (const PlayerProfile* p = currentProfile()) {
    j.table("buildingParts", p->buildingParts, 1, RESORT_PARTS);
    j.field("money", p->money);
    j.field("resortCelebrated", p->resortCelebrated);
  }
  j.endObject();
}
