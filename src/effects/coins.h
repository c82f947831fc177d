// Palmora coins: money paid out as a shower of coins.
//
// An amount is split greedily into coins of 50, 25, 20, 10, 5, 3, 2 and 1 (never more than 100 coins),
// each coin a particle of kind FX_COIN + value that jumps up, falls, and either drops off the bottom of
// the canvas or, when bouncing, bounces along the edges and the floor until it fades. A coin carries
// its value as a small number label.
//
// Credit modes: 1 credits levelCoins at spawn (match-three groups), 2 credits the current player's
// money at spawn (the level end), 3 credits nothing until the player clicks the coin in a running
// time-management level; a mode-3 coin left lying fades away unpaid.
//
// The coins credited during a level add up in levelCoins, which this module owns and the level screen
// reads, shows and turns into money at the end.
//
// Depends on: the particle table and its rule hook, the level's end timer, the current
// player's profile, the settings' optionToggle3 (bouncing), the sound helpers.
//
// Limitations: an amount above 100 coins of 50 (5000) loses its rest; a coin spawned off the canvas is
// neither created nor credited.
#pragma once

constexpr int MAX_COINS_PER_PAYMENT = 100;
constexpr int COIN_VALUE_KINDS = 9;  // label images 1..9
// Coin values in the order of their labels (index 1..9), largest first in the split order.
extern const int COIN_VALUES[COIN_VALUE_KINDS + 1];
// Coins credited in the level being played (credit modes 1 and 3); the level screen clears it.
extern int levelCoins;

// Pays amount as a shower of coins at (x, y); nothing for amount <= 0.
void payCoins(int amount, int x, int y, int creditMode);
// One coin of value at (x, y); nothing (and no credit) when (x, y) lies off the canvas.
void spawnCoin(int value, int x, int y, int creditMode);
// The coin's label image (1..9) and drawing scale for value v: label 0 and scale 0 for a value that
// has no label.
int coinLabelOf(int value);
float coinScaleOf(int value);
// The effect-pass rule of FX_COIN (kinds 42000..42199).
void coinRule(int i, float baseAlpha);
// Hands the coin rule to the effect pass; start-up calls it once.
void initCoins();
// A running time-management level hands in what a coin leaving its field means to it (its help moves
// on): called when a coin is clicked or fades there. nullptr for nothing.
void setTmCoinHandler(void (*handler)());
// The coins' state under its own names, for the simulator's dump.
struct JsonWriter;
void dumpCoins(JsonWriter& j);
