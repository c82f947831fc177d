// Palmora story scenes: short dialogues that play on top of the resort screen. A portrait of the
// speaker with the name under it rises on the left, a text panel on the right, and the lines of the
// scene run through it one after the other, each for a time that grows with its length.
//
// Eight scenes exist; scene n is section n of the story texts, one line per entry with the speaker's
// tag in the label column, up to the line tagged "endstorypart-". The resort starts them by itself
// at points of its construction (storyStartRules), one at a time, and each is shown once per player:
// the profile's storyParts[n] becomes 1 when scene n ends or is closed. A scene cut short by leaving
// the resort is not marked and starts again on the next visit. Scene 4 is written but never started.
//
// Two scenes teach the game and wait for the player: scene 2 holds its third line with a spotlight
// and an arrow on the build bar's first slot until the player opens that part's shop, and its last
// line until the part is bought (the purchase jumps to the last line and ends the scene); while the
// part is unbought and no dialog covers the bar, the spotlight and the arrow stay on the slot from the
// third line on, so a player who left the shop unbought always sees where to go. Scene 3 stops on
// its second line pointing at the play button. Lines do not run on while the game is paused.
//
// A scene, frame by frame from inststory (k = frames run; a line lasts 2 x its length + 100):
//   k          1 ........ 100   101 .. 110   111              110 + D        + 10 after Next
//   storyFrames -99 ..... 0     1 .. 10      11               -              -
//   shows      portrait rises   text panel   line 1 fades in  next line      the line ends
//   On the last line's end or the Close button: 50 frames of closing (the panel sinks), then the
//   scene is marked and gone.
//
// Depends on: the frame state and input snapshot, the button widget, the sprite, text and sound
// helpers, the story and game texts, the current player's profile. The resort screen hands runStory
// what it needs of its own state (StoryView), so this module never reads the resort's globals.
//
// Limitations: one scene at a time; a scene longer than 50 lines is cut after its 49th.
#pragma once

#include <string>

struct JsonWriter;

// ---------------------------------------------------------------------------------------------------
// Cast and scenes
// ---------------------------------------------------------------------------------------------------
constexpr int STORY_SPEAKERS = 6;
constexpr int STORY_PORTRAITS = 8;     // "story/char1.png" .. "story/char8.png"
constexpr int STORY_SCENES = 8;
constexpr int STORY_MAX_LINES = 50;    // the line slots of a scene, its end line included
constexpr int STORY_CLOSING_FRAMES = 50;
constexpr int STORY_WAIT_FRAMES = 20000;       // a tutorial line waits this long for the player
constexpr int STORY_LAST_LINE_WAIT = 30000;    // scene 2's last line, which only a purchase ends
constexpr int STORY_TUTORIAL_MONEY = 100;      // what a new player is given to buy the first part
constexpr int STORY_LOW_PANEL = 300;           // the text panel's centre above the bottom edge, when low

// One speaker of the cast: the label column of its lines (13 characters), its portrait and the entry
// of its name in the game texts' section 6.
struct StorySpeaker {
  const char* tag;
  int portrait;
  int nameEntry;
};
extern const StorySpeaker storyCast[STORY_SPEAKERS + 1];  // 1..6

// ---------------------------------------------------------------------------------------------------
// Scene state: one scene at a time
// ---------------------------------------------------------------------------------------------------
extern int storyId;          // the scene shown
extern int storyRunning;     // 0 no scene; otherwise 1 + frames since the scene started
extern int storyFrames;      // from -100, +1 a frame; the text runs once it is above 10
extern int storyLine;        // the current line, from 1
extern int storyLineCount;   // lines before the end line
extern int storyLineFrames;  // frames the current line has been shown
extern int storyClosing;     // 0, or frames since closing began
extern int lineSpeaker[STORY_MAX_LINES + 1];
extern std::string lineName[STORY_MAX_LINES + 1];
extern std::string lineText[STORY_MAX_LINES + 1];
extern int lineDuration[STORY_MAX_LINES + 1];
extern float panelY, panelTargetY;  // where the portrait and the text panel stand

// What the resort screen tells the story each frame: how long it has shown, where the controls the
// tutorials point at stand, and which part each offer place holds (partList 1..25).
struct StoryView {
  int resortFrames = 0;
  float buildBarX = 0;
  float playButtonX = 0, playButtonY = 0;
  const int* partList = nullptr;
  int offeredParts = 0;
  bool shopShowsFirstPart = false;  // the shop is open on the part the building lesson teaches
};

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
// Starts scene n (1..8); a scene number outside the story texts is refused with a log line.
void inststory(int n);
// Every frame of the resort after its landscape: starts a scene when one is due, then runs and draws
// the one showing.
void runStory(const StoryView& view);
// The scene that would start now by the rules, 0 when none; a later rule wins over an earlier one.
int storyStartRules(const StoryView& view);
// No scene, the panel below the screen: the resort does this on every visit.
void resetStory();
// True while scene n runs.
bool storySceneIs(int n);
inline bool storySceneRunning() { return storyRunning > 0; }
// True while a lesson line points at the resort's controls (the build bar, the play button): the
// panel then stands high and the controls it points at show.
bool storyPointsAtControls();
// A part was bought: scene 2, which waits for it, goes to its last line and ends 10 frames later.
void storyPartBought();
// The portraits, the text panel and the arrow: decoded when a scene begins, let go once none runs
// and with the resort's images.
void loadStoryImages();
void releaseStoryImages();

// The story state under its own names, for the simulator's dump.
void dumpStory(JsonWriter& j);
