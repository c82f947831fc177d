// Palmora coins: the pay-out, one coin, and the coin's rule in the effect pass. See coins.h.
//
// [SECTION] Coin values   (COIN_VALUES, coinLabelOf, coinScaleOf)
// [SECTION] Paying out    (payCoins, spawnCoin)
// [SECTION] The coin rule (coinRule, initCoins)
//
// A coin, step by step (one pass of the effect pass is one step):
//   step 1        jumps off at up to 7.5 units sideways and 2.5..5 units upwards a step
//   every step    falls 1 unit a step faster until it passes the floor (23 units above the bottom)
//   at the floor  not bouncing: falls on until it is 30 units below the canvas, then it is gone
//                 bouncing: comes back up at 80 % of its speed; once it comes back slower than half
//                 a unit a step it rests, and its age jumps to 180 (it starts to fade)
//   age 181..199  fades out over 20 steps; at age 200 it is gone, paid or not
// In a running time-management level a coin ages at a third of the speed until age 100, so the
// player has time to click it.
#include "effects/coins.h"

#include <algorithm>
#include <cmath>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "player/levels.h"
#include "player/profile.h"
#include "present/sound.h"
#include "present/sprites.h"

// ===================================================================================================
// [SECTION] Coin values
// ===================================================================================================
const int COIN_VALUES[COIN_VALUE_KINDS + 1] = {0, 1, 2, 3, 5, 10, 20, 25, 30, 50};

namespace {
// Smaller coins draw smaller, so a shower of ones does not look richer than it is.
const float COIN_SCALES[COIN_VALUE_KINDS + 1] = {0, 0.75f, 0.75f, 0.75f, 0.75f, 0.85f, 1, 1, 1, 1};
// The greedy split takes the largest coin that still fits; 30 is a label but never paid out.
const int SPLIT_VALUES[] = {50, 25, 20, 10, 5, 3, 2, 1};
}  // namespace

int levelCoins = 0;

// What the dump writes of the coins.
static const StateField COIN_FIELDS[] = {{"levelCoins", levelCoins}};

int coinLabelOf(int value) {
  for (int n = 1; n <= COIN_VALUE_KINDS; n++)
    if (COIN_VALUES[n] == value) return n;
  return 0;
}

float coinScaleOf(int value) { return COIN_SCALES[coinLabelOf(value)]; }

// ===================================================================================================
// [SECTION] Paying out
// ===================================================================================================
void payCoins(int amount, int x, int y, int creditMode) {
  if (amount <= 0) return;
  int values[MAX_COINS_PER_PAYMENT];
  int count = 0;
  int left = amount;
  // Beyond 100 coins the rest is neither shown nor credited: 100 coins of 50 are all a shower holds.
  while (left > 0 && count < MAX_COINS_PER_PAYMENT) {
    int v = 1;
    for (int s : SPLIT_VALUES)
      if (s <= left) {
        v = s;
        break;
      }
    values[count++] = v;
    left -= v;
  }
  for (int n = 0; n < count; n++) spawnCoin(values[n], x, y, creditMode);
}

void spawnCoin(int value, int x, int y, int creditMode) {
  // A coin that could never be seen is not paid either.
  if (x < 1 || y <= 0 || x >= screenWidth || y >= screenHeight) return;
  if (creditMode == 1) levelCoins += value;
  if (creditMode == 2 && validPlayerSlot(currentPlayer)) profiles[currentPlayer].money += value;
  float vx = 0.05f * float(pf::rand(-150, 150));
  float vy = 0.05f * float(pf::rand(-100, -50));
  spawnParticle(float(x), float(y), FX_COIN + value, vx, vy);
}

// ===================================================================================================
// [SECTION] The coin rule
// ===================================================================================================
namespace {

void (*tmCoinHandler)() = nullptr;

void tmCoinLeft() {
  if (tmCoinHandler) tmCoinHandler();
}

// Coins of a time-management level wait on the floor to be clicked, until the level has ended.
bool runningTmLevel() {
  return levelModeOf(levelNumber) == MODE_TIME_MANAGEMENT && levelEndTimer == 0;
}

}  // namespace

void coinRule(int i, float /*baseAlpha*/) {
  Particle& p = particles[i];
  const int v = p.kind - FX_COIN;
  const bool tm = runningTmLevel();
  const bool bouncing = optionToggle3 == 1 || tm;

  p.age += 1;
  if (tm && p.age < 100 && frameCounter % 3 < 2) p.age -= 1;
  const float s = tm ? 1.0f : coinScaleOf(v);

  bool clink = false;
  float strength = 0;
  p.x += p.vx;
  if (bouncing && (p.x < 30 * s || p.x > float(screenWidth) - 30 * s)) {
    p.vx = -p.vx;
    strength = 0.05f * p.vx;
    clink = true;
  }
  p.y += p.vy;
  if (p.y > float(screenHeight - 23)) {
    if (bouncing) {
      p.vy = -std::fabs(p.vy) * 0.8f;
      p.y -= 2;
      if (p.vy >= -0.5f) {
        p.age = std::max(p.age, 180);  // at rest: start fading
      } else {
        strength = 0.03f * p.vy;
        clink = true;
      }
    } else if (p.y > float(screenHeight + 30)) {
      p.kind = 0;
      return;
    }
  } else {
    p.vy += 1;
  }
  if (clink) playSfxScaled(v < 10 ? SFX_GAME_POINTS1 : SFX_GAME_POINTS2, p.x, std::fabs(strength));

  setAlphaClamped(p.age <= 180 ? 1.0f : std::min(1.0f, float(200 - p.age) * 0.05f));
  drawSpriteRotScaled(effectImages.coin, p.x, p.y, 0, s, s, 0);
  const int label = coinLabelOf(v);
  if (label > 0) drawSpriteRotScaled(effectImages.coinLabel[label], p.x + 1, p.y - 1, 0, s, s, 0);

  if (tm && mouseHitLeft == 1 && float(mouseX) > p.x - 60 && float(mouseX) < p.x + 60 &&
      float(mouseY) > p.y - 60 && float(mouseY) < p.y + 60) {
    levelCoins += v;
    burstParticles(int(p.x), int(p.y), 4);
    p.kind = 0;
    playSfx(SFX_TM_CASH2, float(screenCenterX));
    tmCoinLeft();
    return;
  }
  if (p.age > 199) {
    p.kind = 0;
    if (tm) tmCoinLeft();
  }
}

void setTmCoinHandler(void (*handler)()) { tmCoinHandler = handler; }

void initCoins() { setEffectRule(ROW_COIN, coinRule); }

void dumpCoins(JsonWriter& j) { j.fields(COIN_FIELDS); }
