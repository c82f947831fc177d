// Palmora match-three tutorials. See tutorial.h.

#include "match3/tutorial.h"

#include <algorithm>
#include <string>

#include "core/frame.h"
#include "match3/board.h"
#include "match3/draw.h"
#include "present/fonts.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "widgets/glyphs.h"

int tutorialTimer = TUTORIAL_OFF;
int tutorialStep = 1;
int tutorialCloseTimer = 0;
int tutorialFrames = 0;
int fiveBombSeen = 0;

constexpr int TUTORIAL_START_FRAME = 150;
constexpr int TUTORIAL_FADE = 20;
constexpr int TUTORIAL_LINE_HEIGHT = 33;
// The two pieces of the level-12 layout that make the five-bomb.
constexpr int LESSON_PIECE_A = 99;
constexpr int LESSON_PIECE_B = 108;

bool tutorialRunning() { return tutorialTimer > 0; }

void resetTutorial() {
  tutorialTimer = TUTORIAL_OFF;
  tutorialStep = 1;
  tutorialCloseTimer = 0;
  tutorialFrames = 0;
  fiveBombSeen = 0;
}

namespace {

// Steps 1 and 2 of a lesson: starts it once, counts, draws the picture. Returns the alpha of the
// texts this frame, or a negative value when the lesson is not on screen.
float runLessonFrame() {
  if (tutorialTimer == TUTORIAL_DONE) return -1;
  if (tutorialTimer == TUTORIAL_OFF) {
    if (levelFrame <= TUTORIAL_START_FRAME) return -1;
    tutorialTimer = 1;
  } else {
    tutorialTimer++;
  }
  tutorialFrames++;
  float picture = tutorialCloseTimer > 0 ? 0.8f * (1 - 0.05f * tutorialCloseTimer)
                                         : 0.8f * std::min(1.0f, 0.02f * tutorialTimer);
  float restore = pf::getAlpha();
  setAlphaClamped(picture);
  drawSpriteRotScaled(match3Images.tutorial, float(screenCenterX), float(screenCenterY), 0, 4, 4, 0);
  setAlphaClamped(restore);

  float text = tutorialCloseTimer > 0 ? 1 - 0.05f * tutorialCloseTimer
                                      : std::min(1.0f, 0.02f * tutorialTimer);
  if (fiveBombSeen > 0) {
    fiveBombSeen++;
    text = 1 - 0.05f * fiveBombSeen;
  }
  if (fiveBombSeen >= TUTORIAL_FADE) {
    fiveBombSeen = 0;
    tutorialFrames = 0;
    tutorialStep++;
  }
  return text;
}

// Step 4: the closing fade, after which the lesson is over for this level.
void runClosing(bool closeNow) {
  if (tutorialCloseTimer == 0 && closeNow) tutorialCloseTimer = 1;
  else if (tutorialCloseTimer > 0) tutorialCloseTimer++;
  if (tutorialCloseTimer >= TUTORIAL_FADE) {
    tutorialTimer = TUTORIAL_DONE;
    tutorialCloseTimer = 0;
  }
}

// A lesson that asks the player to press something shows, under its words, how on the device in
// use: the mouse's button, Enter or the pad's A, with the word of menu text section 46.
void drawLessonText(const std::string& text, float x, float y, int width, float alpha, int hintWord = 0) {
  float restore = pf::getAlpha();
  setAlphaClamped(alpha);
  drawWrappedText(text, x, y, width, TUTORIAL_LINE_HEIGHT, ALIGN_CENTER, 1);
  if (hintWord > 0) {
    const float below = float(wrapText(text, width, 1).size()) * TUTORIAL_LINE_HEIGHT + 40;
    drawControlHintCentred(CONTROL_CONFIRM, menuText(46, hintWord), x, y + below);
  }
  setAlphaClamped(restore);
}

// Keeps a lesson piece pulsing and, for the piece to be moved, its cell's arrow pointing the way.
void pulsePiece(int slot, int arrow) {
  BoardPiece& p = boardPieces[slot];
  if (p.kind == 0) return;
  if (p.hintPulse == 0) p.hintPulse = 1;
  if (arrow == 0) return;
  for (int c = 1; c <= MAX_BOARD_CELLS; c++)
    if (boardCells[c].active && boardCells[c].x == p.x && boardCells[c].y == p.y)
      boardCells[c].hintArrow = arrow;
}

}  // namespace

void runTutorial12() {
  float alpha = runLessonFrame();
  if (alpha < 0) return;
  float cx = float(screenCenterX), cy = float(screenCenterY);
  bool closeNow = false;
  if (tutorialStep == 1) {
    pulsePiece(LESSON_PIECE_A, 0);
    pulsePiece(LESSON_PIECE_B, 4);
    drawLessonText(menuText(52, 1), cx, cy + 280, 630, alpha);
    drawLessonText(menuText(52, 2), cx - 540, cy - 160, 400, alpha);
  } else if (tutorialStep == 2) {
    drawLessonText(menuText(52, 3), cx, cy + 280, 630, alpha, CONTROL_WORD_SELECT);
  } else {
    drawLessonText(menuText(52, 4), cx, cy + 280, 630, alpha, CONTROL_WORD_GO_ON);
    closeNow = tutorialFrames >= 400 || mouseHitLeft == 1 || cursorConfirmed == 1;
  }
  runClosing(closeNow);
}

void runTutorial39() {
  float alpha = runLessonFrame();
  if (alpha < 0) return;
  float cx = float(screenCenterX), cy = float(screenCenterY);
  drawLessonText(menuText(53, 1), cx, cy - 120, 630, alpha);
  drawLessonText(menuText(53, 2), cx, cy + 70, 630, alpha, CONTROL_WORD_GO_ON);
  runClosing(tutorialFrames >= 900 || mouseHitLeft == 1 || cursorConfirmed == 1);
}
