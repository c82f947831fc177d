// Intro pages, publisher splash, loading screen and the game logo. See intro.h.
//
// Loading screen, frame by frame (loadFrames / loadProgress):
//   frames   1..29   stall    30..60  fill   61..69 stall   70..110 fill
//   frames 111..139  stall   140..170 fill  171..179 stall  180..376 fill, 300 reached on 376
//   the logo animates from the 51st drawLogo call at 25 frames per second and rests on frame 63.

#include "menus/intro.h"

#include <cmath>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "effects/particles.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "match3/draw.h"
#include "match3/customers.h"
#include "level/win.h"
#include "widgets/popup.h"

std::string pageFile[MAX_INTRO_PAGES + 1];
int pageTime[MAX_INTRO_PAGES + 1];
int pageSkip[MAX_INTRO_PAGES + 1];
int pageKind[MAX_INTRO_PAGES + 1];
pf::Image pageImage[MAX_INTRO_PAGES + 1];
int pageCount = 0;
int introPage = 0, introFrame = 0;
pf::Image publisherBackground, publisherLogo;

int loadFrames = 0, loadProgress = 0;
float loadBarY = 0;
pf::Image loadBarImage, loadFillImage;

pf::Image logoImage, logoRestImage;
int logoFrames = 0;
float logoY = 350;

// What the dump writes of the intro, the loading screen and the logo.
static const StateField INTRO_FIELDS[] = {
    {"pageFile", pageFile, 1, MAX_INTRO_PAGES},
    {"pageTime", pageTime, 1, MAX_INTRO_PAGES},
    {"pageSkip", pageSkip, 1, MAX_INTRO_PAGES},
    {"pageKind", pageKind, 1, MAX_INTRO_PAGES},
    {"pageCount", pageCount},
    {"introPage", introPage},
    {"introFrame", introFrame},
    {"loadFrames", loadFrames},
    {"loadProgress", loadProgress},
    {"loadBarY", loadBarY},
    {"logoFrames", logoFrames},
    {"logoY", logoY},
};

namespace {
constexpr int SFX_PUBLISHER = 0;
constexpr int SFX_LOGO = 26;
constexpr int SFX_LOADING = 41;
constexpr int CONFIG_LINES = 29;
const char* const SPLASH_CONFIG = "data/branding/splashconfig.txt";
}  // namespace

// Shared graphics, fonts and texts, loaded once at start-up in this order.
void loadmaingraphics() {
  pf::print("loadmaingraphics");
  pf::autoMidHandle(false);
  cursorImage = loadImageChecked("data/ui/cursor.png");
  pf::setImageHandle(cursorImage, 0, 0);
  pf::autoMidHandle(true);
  backgroundNumber = 0;
  loadInterfaceImages();
  loadEffectFonts();
  loadFonts();
  loadEffectImages();
  loadMatch3Images();
  loadTrophyImages();
  loadCustomerImages();
  loadLanguageChoice();
  reloadLanguage(currentLanguage);
  loadPriceTexts();
  parsePrices();
  pf::print("loadmaingraphics() complete");
}

// Reads the page list; the file is read again whenever a page begins.
void readintrosettings() {
  currentRoutine = "readintrosettings()";
  for (int k = 0; k <= MAX_INTRO_PAGES; k++) {
    pageFile[k].clear();
    pageTime[k] = 0;
    pageSkip[k] = 0;
  }
  pageCount = 0;
  pf::Stream f = pf::readFile(SPLASH_CONFIG);
  if (!f) {
    pf::print("no intro configuration: " + std::string(SPLASH_CONFIG));
    return;
  }
  int page = 1, lines = 0;
  bool warned = false;
  while (!pf::eof(f) && lines < CONFIG_LINES) {
    std::string line = pf::readLine(f);
    std::string key = pf::left(line, 4), value = pf::mid(line, 6);
    lines++;
    if (key == ";---") {
      page++;
      continue;
    }
    if (page > MAX_INTRO_PAGES) {
      if (!warned) pf::print("intro configuration: pages after the sixth are ignored");
      warned = true;
      continue;
    }
    if (key == "file") pageFile[page] = value;
    if (key == "time") pageTime[page] = pf::toInt(value);
    if (key == "skip") pageSkip[page] = value == "true" ? 1 : 0;
  }
  pf::closeFile(f);
  int last = page < MAX_INTRO_PAGES ? page : MAX_INTRO_PAGES;
  for (int k = 1; k <= last; k++)
    if (pageFile[k] != "none") pageCount++;
}

void instintro(int page) {
  currentRoutine = "instintro(w:" + std::to_string(page) + ")";
  readintrosettings();
  pf::hideMouse();
  if (page == 1) {
    for (int k = 1; k <= pageCount; k++) {
      if (pageFile[k] != "veno") {
        pageKind[k] = 1;
        pageImage[k] = loadImageChecked("data/branding/" + pageFile[k]);
      } else {
        pageKind[k] = 2;
        publisherBackground = loadImageChecked("data/branding/venopublish/bg.jpg");
        // The animation plays once and holds its last frame: it streams from its file.
        publisherLogo = loadStreamedStripChecked("data/branding/venopublish/logo.png", 1000, 450, 56);
      }
    }
  }
  topScreen = SCREEN_INTRO;
  introPage = page;
  introFrame = 0;
  beginFadeIn();
}

void showintro() {
  currentRoutine = "showintro()";
  introFrame++;
  int p = introPage >= 1 && introPage <= MAX_INTRO_PAGES ? introPage : 0;
  bool changing = fadeState == 2;
  bool ends = false;
  // A page that would show nothing for ever may always be skipped.
  bool skippable = p && (pageSkip[p] == 1 || (pageTime[p] <= 0 && !pageImage[p] && pageKind[p] != 2));
  if (!changing && (p == 0 || introPage > pageCount)) ends = true;
  if (!changing && skippable && (mouseHitLeft == 1 || keyEscapeDown || keyEnterDown || keySpaceDown || navConfirm))
    ends = true;
  if (!changing && p && introFrame == pageTime[p]) ends = true;
  if (ends) {
    if (introPage < pageCount)
      requestScreen(SCREEN_INTRO, introPage + 1);
    else
      requestScreen(SCREEN_LOADING);
  }
  if (keyF3Hit) debugMode = 1;
  if (!p) return;
  if (pageKind[p] == 1) {
    drawSprite(pageImage[p], float(screenCenterX), float(screenCenterY));
    return;
  }
  if (pageKind[p] == 2) {
    drawSprite(publisherBackground, float(screenCenterX), float(screenCenterY));
    pf::setBlend(pf::BLEND_ALPHA);
    if (introFrame >= 31) {
      if (introFrame == 31) playSfx(SFX_PUBLISHER, float(screenCenterX));
      int frame = introFrame - 30 < 55 ? introFrame - 30 : 55;
      drawSpriteFrame(publisherLogo, float(screenCenterX + 79), float(screenCenterY - 41), frame, 56);
    }
  }
}

void enterLoadingScreen() {
  pf::hideMouse();
  loadBarY = float(screenHeight + 200);
  loadFrames = 0;
  loadProgress = 0;
  logoFrames = 0;
  releaseIntroGraphics();
  // The strip is the largest picture of the game, played once forwards: it streams from its file
  // beside the game, and only its resting frame outlives this screen.
  logoImage = loadStreamedStripChecked("data/logo/logo.png", 800, 450, 66);
  loadgamebg(SCREEN_LOADING, 0);
  loadBarImage = loadImageChecked("data/ui/loadbar.png");
  loadFillImage = loadAnimImageChecked("data/ui/loadfill.png", 2, 36, loadFillFrames);
  clearGlowBubbles();
  playSfx(SFX_LOADING, float(screenCenterX));
  topScreen = SCREEN_LOADING;
  beginFadeIn();
}

static bool loadingStalls(int frame) {
  return (frame >= 1 && frame <= 29) || (frame >= 61 && frame <= 69) ||
         (frame >= 111 && frame <= 139) || (frame >= 171 && frame <= 179);
}

bool showLoadingScreen() {
  pf::setBlend(pf::BLEND_ALPHA);
  pf::setAlpha(1);
  pf::setScale(1, 1);
  drawGameBackground();
  loadFrames++;
  if (!loadingStalls(loadFrames)) loadProgress++;
  drawLogo();
  loadBarY -= (loadBarY - 950) * 0.1f;
  if (loadProgress > 250) loadBarY -= (loadBarY - 1250) * 0.17f;
  drawSprite(loadBarImage, float(screenCenterX), loadBarY + 12);
  pf::setAlpha(0.5f);
  drawText("v-0-0-16", float(screenCenterX - 1), loadBarY + 50, 3, 1);
  pf::setAlpha(1);
  for (int i = 1; i <= loadFillFrames && i < loadProgress; i++)
    drawSpriteFrame(loadFillImage, float(screenCenterX + 2 * i - 152), loadBarY, i, 151);
  pf::setBlend(pf::BLEND_ADD);
  int lead = loadProgress < 0 ? 0 : loadProgress > loadFillFrames ? loadFillFrames : loadProgress;
  drawSpriteFrame(loadFillImage, float(screenCenterX + 2 * lead - 152), loadBarY, lead, 151);
  pf::setBlend(pf::BLEND_ALPHA);
  // The word stands on its own plate above the bar: over the orange fill it would not read.
  const std::string& loading = menuText(11, 1);
  float plateW = float(textWidthInStyle(loading, 8) + 60);
  drawLabelPlate(float(screenCenterX), loadBarY - 70, plateW, 58);
  drawText(loading, float(screenCenterX), loadBarY - 90, 3, 8);
  runEffectPass();
  drawGlowBubbles(1);
  if (keyF3Hit) debugMode = 1;
  return loadProgress == LOADING_DONE;
}

// The logo arrives on the loading screen and rests at the top of the menus.
void drawLogo() {
  if (topScreen == SCREEN_LOADING) {
    if (logoFrames == 52) playSfx(SFX_LOGO, float(screenCenterX));
    if (logoFrames > 50) {
      int frame = (logoFrames - 50) / 2;
      if (frame > 63) frame = 63;
      drawSpriteFrame(logoImage, float(screenCenterX), 350, frame, 66);
    }
  } else {
    float target = popupId == POPUP_DIFFICULTY ? -500.0f : 230.0f;
    logoY -= (logoY - target) * 0.05f;
    // The glide would creep on by fractions of a pixel for seconds, redrawing the logo each frame.
    if (std::fabs(logoY - target) < 0.25f) logoY = target;
    if (!logoRestImage) logoRestImage = pf::copyFrames(logoImage, 65, 1);
    if (!logoRestImage) logoRestImage = pf::copyFrames(loadStreamedStripChecked("data/logo/logo.png", 800, 450, 66), 65, 1);
    drawSpriteFrame(logoRestImage, float(screenCenterX), logoY, 0, 1);
  }
  logoFrames++;
}

void releaseIntroGraphics() {
  for (int k = 0; k <= MAX_INTRO_PAGES; k++) pageImage[k] = nullptr;
  publisherBackground = nullptr;
  publisherLogo = nullptr;
}

void releaseLoadingGraphics() {
  if (logoImage && !logoRestImage) logoRestImage = pf::copyFrames(logoImage, 65, 1);
  logoImage = nullptr;
  loadBarImage = nullptr;
  loadFillImage = nullptr;
}

void dumpIntro(JsonWriter& j) { j.fields(INTRO_FIELDS); }
