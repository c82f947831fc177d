// Palmora match-three specials: the four-bomb, the five-bomb with its rockets, the six-bomb with its
// shock, and the colour smasher.
//
// A group of four leaves a four-bomb, five a five-bomb, six or more a six-bomb, on the swapped piece
// that belongs to the group or, in a cascade, on the member with the highest slot (createSpecial). The
// colour smasher is never made: only an items file lays it out. A special goes off when it is clicked
// (resolved as a one-piece group), swapped (the smasher), caught by a four-bomb's blast, or struck by a
// rocket or shock; its `fired` flag keeps a chain reaction from setting it off twice.
//
//   four-bomb  blasts every cell within 180 units at once (the top row of the board is out of reach),
//              setting off the specials it catches and offering the colours it destroys to the guests.
//   five-bomb  sends three rockets: to the lowest ground cells, then chained cells, then unwalled fixed
//              pieces, then random coloured pieces.
//   six-bomb   sends a shock along its row and column, one cell every two steps, stopped by side walls
//              and stone cells.
//   smasher    takes up to six pieces of the colour it was swapped with.
//
// The flying parts are particles whose rules live in specialfx.cpp: a rocket or a shock reaching its
// cell performs strikeCell there.
//
// Frame by frame after a five-bomb fires on frame N (specialCooldown holds gravity, refill and input):
//   N        rockets spawned (first step in the same pass), specialCooldown 30
//   N+30..69 each rocket lands after 30 + Rand(1, 40) steps and strikes its cell
//   N+30     gravity and refill resume, while late rockets are still in the air
// and after a six-bomb's flash on frame N:
//   N+1      the shock start spawns the origin shock, which spreads to its four neighbours at its age 2
//   +2/cell  each shock carries on one cell further two steps after entering a cell
//   +40      a shock strikes its cell 40 steps after entering it; specialCooldown is 60
//
// Depends on: board.h (tables, play state, countMatchedPiece), obstacles.h (the hits of a blast or a
// strike), customers.h (deliveries), tutorial.h (the level-12 lesson), the particle table, sounds,
// ripples. The trophies it earns go to the routine the level screen registers in awardTrophyRoutine.
#pragma once

struct JsonWriter;

// Earns trophy n for the current player; the level screen, which owns the trophies and their banners,
// sets it at start-up. The board earns nothing while it is unset.
extern void (*awardTrophyRoutine)(int n);

constexpr int FOUR_BOMB_RADIUS = 180;          // units of the blast at radius step 2
constexpr int FIVE_BOMB_COOLDOWN = 30;
constexpr int FLASH_COOLDOWN = 60;
constexpr int SMASHER_COOLDOWN = 60;
constexpr int SMASHER_MAX_PIECES = 6;
constexpr int STRIKE_GROUP_SIZE = 50;          // a strike satisfies any picky guest
constexpr int FIVE_BOMB_ROCKETS = 3;

// Who performs a strike: the two differ in sound, sparkle and where the pop shows.
constexpr int STRIKE_BY_ROCKET = 1;
constexpr int STRIKE_BY_SHOCK = 2;

// Called by resolveGroup for member listPos (1-based) holding piece slot `piece`, after the member's
// own effects. Returns 1 when the piece became a special (resolveGroup then leaves it on the board).
int createSpecial(int listPos, int piece);

// Each does nothing unless the piece holds its kind and has not fired. source is the piece that set
// it off (0 for a click or strike); radiusStep 2 is the 180-unit blast every caller uses.
void fireFourBomb(int piece, int source, int radiusStep);
void fireFiveBomb(int piece, int source);
// Returns 1 when it fired.
int fireFlash(int piece);
void fireColourSmasher(int piece, int colour);

// A rocket (or shock) arriving at cell slot `cell`: offers the piece to the guests, hits the ground,
// sets off a special, hits a fixed piece and a chain, and pops what is left. Bad slots do nothing.
void strikeCell(int cell, int striker = STRIKE_BY_ROCKET);

// The three cells a five-bomb would aim its rockets at now, in order (0 where a rule found none),
// never the same cell twice. Draws random numbers only for the fourth rule.
void chooseRocketTargets(int targets[FIVE_BOMB_ROCKETS + 1]);

// Writes kind into the first empty entry of bombRecord; dropped when all three are taken.
void recordBomb(int kind);

// The end of every playmatch3 frame: trophy 2 (wood since the last click), trophy 4 (three kinds of
// bomb in one burst of activity, or a four-bomb, a shock and a rocket busy in one frame), trophy 5
// (more than two four-bombs in the frame). A left click this frame starts the wood count afresh. The
// activity flags are raised again for the next frame; a frame without any activity empties the bomb
// record.
void trackSpecialTrophies(bool leftClick);

// Hands the rules of the rocket, shock, smasher, lightning and collectable flight to the effect pass.
// Idempotent; the firing routines call it, so a board fires correctly without a start-up call.
void registerSpecialEffects();

// The centres of the shocks, drawn by the level screen right after the effect pass.
void drawShockCentres();
