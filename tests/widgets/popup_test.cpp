// Popups and buttons, run inside the real game headless: the menus are entered, and every frame
// runs the main loop's own steps with the popup pass at the end of the screen, as the screens do.

#include "support/ui_world.h"

namespace {

// The sampled point (100, 1000) is read before and during the opening; the pointer is first moved
// to the far top right, away from it.
TEST(Popup, FadesInOverSixteenFramesDimsTheScreenAndFadesOutAgain) {
  startMenus("fade");
  pf::injectMouseMove(1900, 10);
  frame();
  int open = brightnessAt(100, 1000);
  ASSERT_GT(open, 0);

  pop(POPUP_HELP_MODE7);
  std::vector<int> fade, light;
  for (int f = 1; f <= 16; f++) {
    frame();
    fade.push_back(popupFade);
    light.push_back(brightnessAt(100, 1000));
  }
  // pop already set popupFade to 1, so each frame adds one: after frame 1 it reads 2, after frame
  // 15 it reaches 16 and stays there, hence min(f + 1, 16).
  for (int f = 1; f <= 16; f++) EXPECT_EQ(fade[f - 1], std::min(f + 1, 16)) << "frame " << f;
  for (int f = 2; f <= 15; f++) EXPECT_LT(light[f - 1], light[f - 2]) << "darker on frame " << f;
  EXPECT_EQ(light[15], light[14]) << "fully open from frame 15";
  // Fully open, the dimmed spot must keep less than three quarters of its first brightness.
  EXPECT_LT(light[15], open * 3 / 4);

  // Set so the check after the fade shows that closing the dialog also ends that pause, leaving
  // pausedByFocusLoss at -1.
  pausedByFocusLoss = 1;  // a pause panel that the dialog was opened over
  // Direction 2 closes with no input; popupFade counts down from 16 to 0 over the 16 frames while
  // popupId is kept.
  popupFadeDir = 2;
  for (int f = 1; f <= 16; f++) {
    frame();
    EXPECT_EQ(popupFade, 16 - f) << "frame " << f;
    EXPECT_EQ(popupId, POPUP_HELP_MODE7) << "the id stays while the last frame fades";
  }
  EXPECT_EQ(pausedByFocusLoss, -1);
  // Only the frame after popupFade reached 0 clears the id and gives back the undimmed brightness.
  frame();
  EXPECT_EQ(popupId, 0) << "cleared on the frame after the fade reached 0";
  EXPECT_EQ(brightnessAt(100, 1000), open);
}

TEST(Popup, PopForgetsEnterAndEscapeAndPlaysTheTurnUp) {
  startMenus("pop");
  // Both keys are marked down before pop, so the checks show pop clears them rather than some
  // later frame.
  keyEnterDown = 1;
  keyEscapeDown = 1;
  // Cleared first, so the 1 seen afterwards can only come from pop.
  sfxPlayedThisFrame[SFX_MENU_TURNUP] = 0;
  pop(POPUP_HELP_MODE6);
  EXPECT_EQ(keyEnterDown, 0);
  EXPECT_EQ(keyEscapeDown, 0);
  EXPECT_EQ(sfxPlayedThisFrame[SFX_MENU_TURNUP], 1);
  EXPECT_EQ(popupId, POPUP_HELP_MODE6);
  EXPECT_EQ(popupFade, 1);
  EXPECT_EQ(popupFadeDir, 1);
}

TEST(Popup, HelpPagesWithoutADialogCloseOnAClickOrOnEscape) {
  startMenus("dialogless");
  // Four help pages, each closed once by a click and once by Escape: eight openings in all.
  for (int id : {POPUP_HELP_MODE7, POPUP_HELP_MODE6, POPUP_HELP_MODE8, POPUP_HELP_MODE1}) {
    for (bool byEscape : {false, true}) {
      SCOPED_TRACE(std::to_string(id) + (byEscape ? " Escape" : " click"));
      pop(id);
      frames(5);
      EXPECT_EQ(popupFadeDir, 1) << "nothing closes it unasked";
      if (byEscape) {
        pf::injectKey(pf::KEY_ESCAPE, true);
        frame();
        pf::injectKey(pf::KEY_ESCAPE, false);
      } else {
        click(700, 500);
        EXPECT_EQ(mouseHitLeft, 0) << "the click is used up";
      }
      EXPECT_EQ(popupFadeDir, 2);
      // Sixteen fade frames plus the one that clears popupId.
      frames(17);
      EXPECT_EQ(popupId, 0);
      EXPECT_EQ(popupFade, 0);
    }
  }
}

// The strict box drops 10 units from each side horizontally only: image 3 spans 450 to 550 but
// hovers only for 460 < x < 540, which is why 455 stays idle; the knob keeps its full 40-unit
// width, 480 < x < 520.
TEST(Button, HitBoxIsStrictAndTenUnitsNarrowerExceptOnTheKnob) {
  startMenus("hitbox");
  useFixtureButtons(0xFFFFFFFF);
  activeInputLayer = 1;
  // Image 3 is 100 x 40 at (500, 300): hovered for 460 < x < 540, 280 < y < 320.
  // The knob (image 5) is 40 x 40 at (500, 300): hovered for 480 < x < 520.
  struct Case { int image, x, y, expected; } const cases[] = {
      {3, 500, 300, BUTTON_HOVERED}, {3, 460, 300, BUTTON_IDLE},   {3, 461, 300, BUTTON_HOVERED},
      {3, 455, 300, BUTTON_IDLE},    {3, 539, 300, BUTTON_HOVERED}, {3, 540, 300, BUTTON_IDLE},
      {3, 500, 280, BUTTON_IDLE},    {3, 500, 281, BUTTON_HOVERED}, {3, 500, 320, BUTTON_IDLE},
      {3, 500, 319, BUTTON_HOVERED}, {5, 485, 300, BUTTON_HOVERED}, {5, 480, 300, BUTTON_IDLE},
      {20, 500, 300, BUTTON_IDLE},   {40, 500, 300, BUTTON_IDLE},   {-1, 500, 300, BUTTON_IDLE},
  };
  for (const Case& c : cases) {
    // Reset on each case so the check below sees only what this one call set.
    buttonHoveredThisFrame = 0;
    EXPECT_EQ(buttonAt({c.x, c.y}, 500, 300, c.image), c.expected)
        << "image " << c.image << " at " << c.x << "," << c.y;
    EXPECT_EQ(buttonHoveredThisFrame, c.expected == BUTTON_HOVERED ? 1 : 0);
  }
}

TEST(Button, OnlyTheActiveLayerReactsAndOnlyWhileTheScreenIsStill) {
  startMenus("layers");
  useFixtureButtons(0xFFFFFFFF);
  Pointer over{500, 300, 1, 0};
  activeInputLayer = 2;
  // The button is on layer 1 while layer 2 is active, so it returns idle and leaves mouseHitLeft
  // for the next caller.
  EXPECT_EQ(buttonAt(over, 500, 300, 3, 1), BUTTON_IDLE);
  EXPECT_EQ(mouseHitLeft, 1) << "an inactive button leaves the click alone";
  activeInputLayer = 1;
  fadeState = 2;
  EXPECT_EQ(buttonAt(over, 500, 300, 3, 1), BUTTON_IDLE) << "during a screen fade-out";
  fadeState = 1;
  pausedByFocusLoss = 1;
  EXPECT_EQ(buttonAt(over, 500, 300, 3, 1), BUTTON_IDLE) << "under the pause panel";
  pausedByFocusLoss = -1;
  // Only with layer 1 active, no fade-out running and no pause panel does the same pointer click
  // the button.
  EXPECT_EQ(buttonAt(over, 500, 300, 3, 1), BUTTON_CLICKED);

  // A white button: full white on the active layer, half grey on the other.
  pf::cls();
  pf::setColor(255, 255, 255);
  pf::setAlpha(1);
  activeInputLayer = 1;
  Pointer away{1500, 900};
  // The pointer is away from both, so neither glows; the layer 2 button drawn with layer 1 active
  // comes out at half grey, 0x7F per channel within a tolerance of 2.
  buttonAt(away, 300, 300, 3, 1);
  buttonAt(away, 700, 300, 3, 2);
  testutil::Canvas c;
  EXPECT_TRUE(testutil::near(testutil::at(c, 300, 300), 0xFFFFFFFF, 2));
  EXPECT_TRUE(testutil::near(testutil::at(c, 700, 300), 0xFF7F7F7F, 2));
}

TEST(Button, HoverGlowsAndLeavesTheDrawingStateAsItWas) {
  startMenus("glow");
  useFixtureButtons(0xFF808080);
  activeInputLayer = 1;
  pf::cls();
  pf::setColor(255, 255, 255);
  pf::setAlpha(1);
  buttonAt({1500, 900}, 300, 300, 3);
  buttonAt({700, 300}, 700, 300, 3);
  testutil::Canvas c;
  int plain = brightness(testutil::at(c, 300, 300));
  int glowing = brightness(testutil::at(c, 700, 300));
  // With a fixture grey of 0x80 (brightness about 128) the hovered button must lie between 159 and
  // 166, since 128 * 13 / 10 is 166.
  EXPECT_GT(glowing, plain + 30) << "hovered buttons are drawn again additively";
  EXPECT_LT(glowing, plain * 13 / 10);

  pf::setColor(200, 100, 50);
  pf::setAlpha(0.5f);
  activeInputLayer = 2;
  buttonAt({700, 300}, 700, 300, 3, 2);  // hovered: additive pass
  buttonAt({700, 300}, 700, 300, 3, 1);  // inactive: dimmed colour
  int r, g, b;
  pf::getColor(r, g, b);
  // Packs the three channels into one number so a single comparison checks them all: 201050 for
  // (200, 100, 50).
  EXPECT_EQ(r * 1000 + g * 10 + b, 200 * 1000 + 100 * 10 + 50);
  EXPECT_FLOAT_EQ(pf::getAlpha(), 0.5f);
  EXPECT_EQ(pf::getBlend(), int(pf::BLEND_ALPHA));
}

TEST(Button, ClickIsConsumedByTheFirstButtonDrawn) {
  startMenus("click");
  useFixtureButtons(0xFFFFFFFF);
  activeInputLayer = 1;
  sparklePause = 0;
  sfxPlayedThisFrame[SFX_MENU_CLICK] = 0;
  // The first button takes the click and clears mouseHitLeft, so the second button, drawn 10 units
  // to the right, only hovers.
  EXPECT_EQ(buttonAt({500, 300, 1}, 500, 300, 3), BUTTON_CLICKED);
  EXPECT_EQ(mouseHitLeft, 0);
  EXPECT_EQ(drawButton(510, 300, 3, 1, "", 1), BUTTON_HOVERED) << "the second sees no click";
  EXPECT_EQ(sfxPlayedThisFrame[SFX_MENU_CLICK], 1);
  // A click sets sparklePause to 50, the pause the sparkle test below counts down.
  EXPECT_EQ(sparklePause, 50);

  sfxPlayedThisFrame[SFX_MENU_CLICK] = 0;
  // Image 21 still reports the click, but no click sound is played.
  EXPECT_EQ(buttonAt({500, 300, 1}, 500, 300, 21), BUTTON_CLICKED);
  EXPECT_EQ(sfxPlayedThisFrame[SFX_MENU_CLICK], 0) << "the sell button clicks silently";
}

TEST(Button, SliderKnobReportsHeldWhileTheLeftButtonIsDownOnIt) {
  startMenus("knob");
  useFixtureButtons(0xFFFFFFFF);
  activeInputLayer = 2;
  popupId = 0;
  // With no popup open, a knob held down reports a plain click, not held.
  EXPECT_EQ(buttonAt({500, 300, 1, 1}, 500, 300, BUTTON_KNOB, 2), BUTTON_CLICKED)
      << "held is for the options dialog only";

  // Through the loop, on the options dialog: press, hold, move off, release.
  pop(POPUP_OPTIONS);
  frames(3);
  int report = -1;
  auto screen = [&] { report = drawButton(600, 600, BUTTON_KNOB, 2, "", 1); };
  pf::injectMouseMove(600, 600);
  pf::injectMouseButton(1, true);
  frame(screen);
  EXPECT_EQ(report, BUTTON_HELD);
  EXPECT_EQ(mouseHitLeft, 0) << "the press is still used up";
  frame(screen);
  EXPECT_EQ(report, BUTTON_HELD);
  // At x = 700 the pointer is outside the 40-unit knob at 600, so with the button still down the
  // knob is idle.
  pf::injectMouseMove(700, 600);
  frame(screen);
  EXPECT_EQ(report, BUTTON_IDLE);
  pf::injectMouseMove(600, 600);
  pf::injectMouseButton(1, false);
  frame(screen);
  EXPECT_EQ(report, BUTTON_HOVERED);
}

TEST(Popup, ScreenButtonsRestWhileAPopupShows) {
  startMenus("screenlayer");
  // A button of the screen below lies exactly under the quit dialog's "stay" button.
  int below = -1;
  int cx = screenCenterX, cy = screenCenterY;
  auto screen = [&] { below = drawButton(float(cx - 140), float(cy + 160), 3, 1, "below", 1); };
  pop(POPUP_QUIT);
  // Sixteen frames let the dialog open fully before the click.
  frames(16, screen);
  click(cx - 140, cy + 160, screen);
  EXPECT_EQ(below, BUTTON_IDLE);
  EXPECT_EQ(popupFadeDir, 2) << "the dialog's button took the click";
  frames(18, screen);
  EXPECT_EQ(popupId, 0);
  click(cx - 140, cy + 160, screen);
  // Once the dialog has gone, the same spot clicks the screen's button.
  EXPECT_EQ(below, BUTTON_CLICKED) << "the screen has the mouse again";
}

TEST(QuitDialog, CloseButtonAsksStayEscapeAndQuitAnswer) {
  startMenus("quit");
  std::string settings = userPath + "settings.txt";
  // Removed first, so the settings file found afterwards must have been written by the close
  // request.
  fs::remove(settings);
  int cx = screenCenterX, cy = screenCenterY;

  pf::injectClose();
  frame();
  ASSERT_EQ(popupId, POPUP_QUIT);
  EXPECT_TRUE(fs::exists(settings)) << "asking saves the settings";
  frames(16);
  click(cx - 140, cy + 160);  // stay
  EXPECT_EQ(popupFadeDir, 2);
  frames(18);
  EXPECT_EQ(popupId, 0);

  pf::injectClose();
  frames(3);
  pf::injectKey(pf::KEY_ESCAPE, true);
  frame();
  pf::injectKey(pf::KEY_ESCAPE, false);
  EXPECT_EQ(popupFadeDir, 2);
  frames(18);

  pf::injectClose();
  frames(16);
  // The quit button mirrors stay at cx + 140; the quit fade then runs, and up to 40 frames are
  // waited for quitRequested.
  click(cx + 140, cy + 160);  // quit
  EXPECT_EQ(nextScreen, SCREEN_QUIT);
  int f = 0;
  while (quitRequested != 1 && f < 40) frame(), f++;
  EXPECT_EQ(quitRequested, 1);
}

TEST(QuitDialog, CloseButtonDuringTheIntroLeavesThroughTheQuitFade) {
  startGame("quitintro");
  for (int i = 0; i < 3; i++) mainLoopIteration();
  pf::injectClose();
  mainLoopIteration();
  // During the intro the close request skips the dialog and starts the fade to the quit screen.
  EXPECT_EQ(popupId, 0) << "no screen here could show the question";
  EXPECT_EQ(fadeState, 2);
  EXPECT_EQ(nextScreen, SCREEN_QUIT);
}

int glowBubblesAlive() {
  int n = 0;
  // Counts the slots from 1 to MAX_GLOW_BUBBLES inclusive whose image is set.
  for (int i = 1; i <= MAX_GLOW_BUBBLES; i++) n += glowBubbles[i].image != 0;
  return n;
}

TEST(CursorSparkles, FollowAHeldButtonOnTheMenusButRestAfterAButtonClick) {
  startMenus("sparkles");
  clearGlowBubbles();
  mouseX = 400;
  mouseY = 400;
  mouseDownLeft = 1;
  // A pause of 2 swallows two calls, so only the third call spawns the four bubbles, each with
  // image 9.
  sparklePause = 2;
  runCursorSparkles(menuFrames);
  runCursorSparkles(menuFrames);
  EXPECT_EQ(glowBubblesAlive(), 0) << "paused for as many frames as sparklePause said";
  runCursorSparkles(menuFrames);
  EXPECT_EQ(glowBubblesAlive(), 4);
  for (int i = 1; i <= MAX_GLOW_BUBBLES; i++)
    if (glowBubbles[i].image) {
      EXPECT_EQ(glowBubbles[i].image, 9);
    }
  mouseDownLeft = 0;
  mouseDownRight = 1;
  // Holding the right button instead spawns four more, making eight; on the resort screen no more
  // appear.
  runCursorSparkles(menuFrames);
  EXPECT_EQ(glowBubblesAlive(), 8);
  topScreen = SCREEN_RESORT;
  runCursorSparkles(menuFrames);
  EXPECT_EQ(glowBubblesAlive(), 8) << "only the menus sparkle";
}

// A picture of the quit dialog over the menu with the mouse on its right button: look at it.
TEST(Screenshot, QuitDialogOverTheMenu) {
  startMenus("shot");
  pop(POPUP_QUIT);
  pf::injectMouseMove(screenCenterX + 140, screenCenterY + 160);
  frames(20);
  std::string dir = fs::current_path().string() + "/shots";
  fs::create_directories(dir);
  ASSERT_TRUE(pf::saveCanvasPng(dir + "/ui_quit_dialog.png"));
  testutil::Canvas c;
  // The panel centre must differ from the darkened corner pixel at (50, 50).
  EXPECT_NE(testutil::at(c, screenCenterX, screenCenterY - 150), testutil::at(c, 50, 50))
      << "the panel stands out of the darkening";
}

}  // namespace
