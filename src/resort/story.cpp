// Palmora story scenes. See story.h.
//
// [SECTION] State         the cast, the scene state, the images
// [SECTION] Scenes        inststory, storyStartRules, resetStory, storySceneIs, storyPartBought
// [SECTION] Frame         runStory with the tutorial spotlights, the panel, the buttons and line timing
// [SECTION] Images        loadStoryImages, releaseStoryImages
// [SECTION] Dump          dumpStory
#include "resort/story.h"

#include <algorithm>

#include "core/dump.h"
#include "core/display.h"
#include "core/frame.h"
#include "core/settings.h"
#include "platform/platform.h"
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
const StorySpeaker storyCast[STORY_SPEAKERS + 1] = {
    {"", 0, 0},
    {"lucy        :", 1, 15},
    {"rich        :", 2, 16},
    {"builder     :", 3, 17},
    {"housekeeper :", 4, 18},
    {"clean       :", 5, 19},
    {"gelati      :", 6, 20},
};

int storyId = 0;
int storyRunning = 0;
int storyFrames = 0;
int storyLine = 1;
int storyLineCount = 0;
int storyLineFrames = 0;
int storyClosing = 0;
int lineSpeaker[STORY_MAX_LINES + 1];
std::string lineName[STORY_MAX_LINES + 1];
std::string lineText[STORY_MAX_LINES + 1];
int lineDuration[STORY_MAX_LINES + 1];
float panelY = 0, panelTargetY = 0;

// What the dump writes of the scene; the line tables are written by hand, as long as the scene.
static const StateField STORY_FIELDS[] = {
    {"storyId", storyId},
    {"storyRunning", storyRunning},
    {"storyFrames", storyFrames},
    {"storyLine", storyLine},
    {"storyLineCount", storyLineCount},
    {"storyLineFrames", storyLineFrames},
    {"storyClosing", storyClosing},
    {"panelY", panelY},
    {"panelTargetY", panelTargetY},
};

namespace {

const char* const END_TAG = "endstorypart-";
constexpr int START_AFTER_RESORT_FRAMES = 100;  // the player first sees the resort itself
constexpr int STARTED_PART = 70;                // a part this far along stands in full view
constexpr int BUTTON_STORY = 6;
constexpr int NAME_SECTION = 6, NEXT_ENTRY = 13, CLOSE_ENTRY = 14;
constexpr int TEXT_WIDTH = 650, TEXT_LINE_HEIGHT = 40;

// Decoded when a scene begins and let go once none runs: most visits to the resort have no scene.
struct StoryImages {
  bool loaded = false;
  pf::Image portrait[STORY_PORTRAITS + 1];
  pf::Image textField;
  pf::Image arrow;
};
StoryImages si;

// A line's slot, kept inside the tables whatever the scene's state says.
int lineSlot(int line) { return std::clamp(line, 1, STORY_MAX_LINES); }

int speakerOfTag(const std::string& tag) {
  for (int s = 1; s <= STORY_SPEAKERS; s++)
    if (tag == storyCast[s].tag) return s;
  return 1;  // an unknown tag is Lucy's: she tells the story
}

// The scene whose buying lesson this is has never been taken up: part 1 was never bought.
bool firstPartNeverBought(const PlayerProfile& p) { return p.buildingParts[1] == 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Scenes
// ---------------------------------------------------------------------------------------------------

void inststory(int n) {
  pf::print("inststory " + std::to_string(n));
  if (n < 1 || n > STORY_LAST_SECTION || n > PROFILE_TROPHIES) {
    pf::print("inststory: there is no scene " + std::to_string(n));
    return;
  }
  for (int i = 1; i <= STORY_MAX_LINES; i++) lineSpeaker[i] = 1;
  storyId = n;
  storyRunning = 1;
  storyFrames = -100;
  storyLineCount = 0;
  storyLineFrames = 0;
  storyLine = 1;
  storyClosing = 0;

  // The end line takes the speaker before it, so the portrait stays while the panel sinks.
  int i = 1;
  for (;; i++) {
    const std::string& tag = storyLineTag(n, i);
    bool end = tag == END_TAG;
    lineSpeaker[i] = end && i > 1 ? lineSpeaker[i - 1] : speakerOfTag(tag);
    lineName[i] = gameText(NAME_SECTION, storyCast[lineSpeaker[i]].nameEntry);
    lineText[i] = storyText(n, i);
    lineDuration[i] = 2 * int(lineText[i].size()) + 100;
    if (end || i == STORY_MAX_LINES) break;
  }
  storyLineCount = i - 1;
  if (n == 2) lineDuration[5] = STORY_LAST_LINE_WAIT;
}

int storyStartRules(const StoryView& view) {
  const PlayerProfile* p = currentProfile();
  if (!p || !view.partList) return 0;
  auto part = [&](int place) {
    if (place < 1 || place > view.offeredParts) return 0;
    int n = view.partList[place];
    return n >= 1 && n <= PROFILE_TROPHIES ? p->buildingParts[n] : 0;
  };
  auto allStarted = [&](int first, int last) {
    for (int i = first; i <= last; i++)
      if (part(i) < STARTED_PART) return false;
    return true;
  };
  const int* seen = p->storyParts;
  int scene = 0;
  if (part(1) == 0 && seen[1] == 0) scene = 1;
  if (seen[1] > 0 && seen[2] == 0) scene = 2;
  if (seen[2] > 0 && seen[3] == 0 && part(1) >= STARTED_PART) scene = 3;
  if (seen[5] == 0 && allStarted(1, 5)) scene = 5;
  if (seen[6] == 0 && allStarted(6, 10)) scene = 6;
  if (seen[7] == 0 && allStarted(11, 20)) scene = 7;
  if (seen[8] == 0 && allStarted(1, 25)) scene = 8;
  return scene;
}

void resetStory() {
  storyRunning = 0;
  storyClosing = 0;
  panelY = panelTargetY = float(screenHeight + 300);
}

bool storySceneIs(int n) { return storyRunning > 0 && storyId == n; }

bool storyPointsAtControls() { return storyRunning > 0 && (storyId == 2 || (storyId == 3 && storyLine >= 2)); }

void storyPartBought() {
  if (!storySceneIs(2) || storyLineCount < 1) return;
  storyLine = lineSlot(storyLineCount);
  storyLineFrames = lineDuration[storyLine] - 10;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Frame
// ---------------------------------------------------------------------------------------------------

namespace {

// The tutorials darken the screen around the control the player must use and point at it; the
// darkness comes up with the line.
void drawSpotlight(float x, float y, float arrowY, float alpha) {
  setAlphaClamped(alpha * float(storyLineFrames) * 0.1f);
  drawTiledBackdrop(x, y);
  drawSprite(si.arrow, x, arrowY);
  pf::setAlpha(alpha);
}

// A line fades in over its first 10 frames and out over its last 10.
float lineAlpha() {
  int d = lineDuration[lineSlot(storyLine)];
  if (storyLineFrames > d - 10) return float(d - storyLineFrames) * 0.1f;
  return float(storyLineFrames) * 0.1f;
}

void advanceLine(float cx) {
  storyLine++;
  if (storyLine > storyLineCount) {
    storyClosing = 1;
    return;
  }
  storyLineFrames = 0;
  playSfx(SFX_NEWSTORYLINE, cx);
  // The lesson's money arrives with the line that sends the player to the build bar. A player who
  // has more keeps it: the gift tops up, it never takes away.
  PlayerProfile* p = currentProfile();
  if (storyId == 2 && storyLine == 3 && p && firstPartNeverBought(*p))
    p->money = std::max(p->money, STORY_TUTORIAL_MONEY);
}

void finishScene() {
  storyRunning = 0;
  PlayerProfile* p = currentProfile();
  if (!p) return;
  // Closing the lesson early still leaves the player able to buy the first part.
  if (storyId == 2 && p->money < STORY_TUTORIAL_MONEY && firstPartNeverBought(*p)) p->money = STORY_TUTORIAL_MONEY;
  if (storyId >= 1 && storyId <= PROFILE_TROPHIES) p->storyParts[storyId] = 1;
}

}  // namespace

void runStory(const StoryView& view) {
  if (storyRunning <= 0) {
    // A scene speaks to the resort: it waits while the map, a shop or the trophy room is over it,
    // or it would play unseen beneath them.
    if (si.loaded) releaseStoryImages();
    if (view.resortFrames <= START_AFTER_RESORT_FRAMES || !screenIsStill()) return;
    int scene = storyStartRules(view);
    if (scene == 0) return;
    inststory(scene);
    if (storyRunning <= 0) return;
  }
  if (!si.loaded) loadStoryImages();

  const float a = pf::getAlpha();
  const float cx = float(screenCenterX), h = float(screenHeight);

  // The waiting lines of the two lessons. The building lesson's pointing line holds, with no limit,
  // until the player opens the first part's shop; its later lines keep pointing there for as long
  // as the part stays unbought and the bar is in view.
  const PlayerProfile* player = currentProfile();
  const bool lessonOpen = storyId == 2 && player && firstPartNeverBought(*player);
  const bool holdsPointingLine = lessonOpen && storyLine == 3;
  if (storyId == 2) lineDuration[3] = STORY_WAIT_FRAMES;
  if (storyId == 3) lineDuration[2] = STORY_WAIT_FRAMES;
  if (holdsPointingLine && view.shopShowsFirstPart && storyLineFrames < lineDuration[3] - 10)
    storyLineFrames = lineDuration[3] - 10;
  if (lessonOpen && storyLine >= 3 && storyClosing == 0 && popupFade == 0) {
    float x = float(int(view.buildBarX + 150));
    drawSpotlight(x, h - 80, h - 330, a);
  }
  if (storyId == 3 && storyLine == 2) {
    float x = float(int(view.playButtonX));
    drawSpotlight(x, float(int(view.playButtonY)), view.playButtonY - 280, a);
  }

  storyRunning++;

  // The lessons stand higher, above the controls they point at. Other lines stand low, under the
  // buildings they talk about: the Welcome Hut's "Ta-da!" must not cover the hut.
  if (storyClosing > 0)
    panelTargetY = h + 300;
  else
    panelTargetY = storyPointsAtControls() ? h - 450 : h - STORY_LOW_PANEL;
  panelY -= (panelY - panelTargetY) * 0.1f;

  const int line = lineSlot(storyLine);
  float portraitAlpha = storyFrames < 20 ? float(storyRunning) * 0.1f : lineAlpha();
  setAlphaClamped(portraitAlpha);
  const StorySpeaker& speaker = storyCast[std::clamp(lineSpeaker[line], 1, STORY_SPEAKERS)];
  drawSprite(si.portrait[speaker.portrait], cx - 500, panelY);
  drawText(lineName[line], cx - 500, panelY + 89, ALIGN_CENTER, 1);

  storyFrames++;
  setAlphaClamped(float(storyFrames) * 0.1f);
  drawSprite(si.textField, cx + 80, panelY);

  // The lesson's last line waits for the purchase, and its pointing line for the shop: nothing else
  // may end them. A player who bought the first part already (the game was left while the lesson
  // closed) has nothing to wait for and must not be held there.
  bool waitsForPurchase = lessonOpen && storyLine == storyLineCount;
  int layer = waitsForPurchase ? -1 : 1;
  int nextLayer = holdsPointingLine ? -1 : layer;
  focusStartsHere();
  if (drawButton(cx + 270, panelY + 220, BUTTON_STORY, nextLayer, gameText(NAME_SECTION, NEXT_ENTRY)) == BUTTON_CLICKED &&
      nextLayer == 1 && storyClosing == 0)
    storyLineFrames = lineDuration[line] - 10;
  if (drawButton(cx, panelY + 220, BUTTON_STORY, layer, gameText(NAME_SECTION, CLOSE_ENTRY)) == BUTTON_CLICKED &&
      layer == 1 && storyClosing == 0)
    storyClosing = 1;

  if (storyFrames > 10 && storyClosing == 0) {
    // A player away from the game (the pause after a lost focus) reads nothing: the line waits.
    if (pausedByFocusLoss != 1 && !(holdsPointingLine && storyLineFrames == lineDuration[line] - 11))
      storyLineFrames++;
    setAlphaClamped(lineAlpha());
    drawWrappedText(lineText[line], cx - 200, panelY - 120, TEXT_WIDTH, TEXT_LINE_HEIGHT, ALIGN_LEFT, 1);
    if (storyLineFrames >= lineDuration[line]) advanceLine(cx);
  }

  if (storyClosing > 0) {
    storyClosing++;
    if (storyClosing >= STORY_CLOSING_FRAMES) finishScene();
  }
  pf::setAlpha(1);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Images
// ---------------------------------------------------------------------------------------------------

void loadStoryImages() {
  si = StoryImages{};
  for (int n = 1; n <= STORY_PORTRAITS; n++)
    si.portrait[n] = loadImageChecked("data/story/char" + std::to_string(n) + ".png");
  si.textField = loadImageChecked("data/story/textfield.png");
  si.arrow = loadImageChecked("data/ui/helparrow.png");
  si.loaded = true;
}

void releaseStoryImages() { si = StoryImages{}; }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpStory(JsonWriter& j) {
  j.beginObject("story");
  j.fields(STORY_FIELDS);
  int last = std::clamp(storyLineCount + 1, 1, STORY_MAX_LINES);
  j.table("lineSpeaker", lineSpeaker, 1, last);
  j.table("lineName", lineName, 1, last);
  j.table("lineText", lineText, 1, last);
  j.table("lineDuration", lineDuration, 1, last);
  if (const PlayerProfile* p = currentProfile()) j.table("storyParts", p->storyParts, 1, STORY_SCENES);
  j.endObject();
}
