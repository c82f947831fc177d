// Palmora game dialogs: options (100) with its information page (101), continue or start over (107)
// and its confirmation (432), the difficulty choice (1115), the in-level menu (298) and its restart
// confirmation (420). The popup pass calls each routine once per frame while its dialog is open.
//
// Depends on: the frame state and screen switch, display switching and the settings, the player
// profiles and level progress, the sprite, text and sound helpers, the popup pass and its buttons.
//
// Options, the slider drag: the knob reports BUTTON_HELD while the left button is down on it; that
// slider then follows the mouse (value = mouseX - cx + 170, which may leave 0..340 for one frame and
// is clamped on the next) until the button comes up. A press on another knob meanwhile does not take
// the drag over. Volumes act at once: the music and ambience ramp towards the new value within a few
// frames, and the effects slider plays a sample click while it moves. The settings file is written
// when the dialog closes (and by the full-screen box, which switches the display at once).
#pragma once

struct JsonWriter;

constexpr int VOLUME_MAX = 340;
constexpr int OPTION_SLIDERS = 3;  // 1 music, 2 effects, 3 ambience

extern int sliderDrag[OPTION_SLIDERS + 1];  // at most one is 1
// Start over was confirmed and waits for a difficulty: the profile is restarted only when one is
// chosen, so closing the difficulty dialog keeps the player's game as it was.
extern int startOverPending;

void runOptionsDialog();
void runInfoDialog();
void runContinueDialog();
void runStartOverDialog();
void runDifficultyDialog();
void runLevelMenuDialog();
void runRestartLevelDialog();

void dumpOptions(JsonWriter& j);
