// Palmora particle pools: the particle table, the glow bubbles and the effect pass.
//
// Every transient visual of the game (sparks, glows, splashes, flying pieces, coins, rockets,
// lightning) is a particle in one fixed table of 1000 slots. Anybody spawns one with a position, a
// numeric kind and a velocity; the kind alone decides how it moves, how it is drawn and when it dies.
// Once per call of runEffectPass every live particle takes one step and draws itself, in slot order,
// so later slots lie on top. A second table of 1000 glow bubbles (soft lights rising with a sway) has
// its own spawn and draw routines.
//
// Depends on: the platform drawing state and random numbers, the sprite helpers, the frame counter
// and canvas size of the application frame.
//
// Kinds: a base number plus, for families, a parameter (colour or image number 1..9, piece kind
// 1..23, coin value, collectible index). The kinds that only move and draw themselves are stepped
// here. The kinds that act on the game (customer glows, rockets, shocks, coins, time-management
// shots) are stepped by rules that live with the subsystems they act on: such a subsystem hands its
// rule to setEffectRule once at start-up. Until a rule is handed in, particles of that row hold
// their slot unseen, like a kind that matches no row.
//
// Limitations: the table never grows. When slots 1..999 are busy every new particle lands in slot
// 1000 and ends whatever lived there; the glow bubble table simply refuses a bubble then.
#pragma once

#include "platform/platform.h"

struct JsonWriter;

// ---------------------------------------------------------------------------------------------------
// Kinds, in the order in which the effect pass tests them
// ---------------------------------------------------------------------------------------------------
constexpr int FX_FALLING_GLOW = 100;        // 100..149, glow image c = kind - 100
constexpr int FX_FADING_GLOW = 200;         // 200..299, soft glow c
constexpr int FX_LARGE_GLOW = 300;          // 300..399, soft glow c
constexpr int FX_OIL_DROP = 839;
constexpr int FX_WATER_DROP = 40100;
constexpr int FX_STAR_SPARK = 840;          // 840..849, star / glow image c
constexpr int FX_WATER_SPLASH = 968;
constexpr int FX_DIRT = 1000;               // 1000..1099, dirt image c
constexpr int FX_GLOW_PULSE = 1300;         // 1300..1399, soft glow c
constexpr int FX_COLLECTIBLE_FLIGHT = 2100; // 2100..2200, collectible m = kind - 2100
constexpr int FX_PIECE_POP = 10000;         // 10001..10099, piece image k = kind - 10000
constexpr int FX_PIECE_BLOOM = 10100;       // 10101..10199, piece image k
constexpr int FX_CUSTOMER_GLOW = 10400;     // 10401..10499, glow colour c
constexpr int FX_COLOUR_POF = 41200;        // 41200..41299, tint c
constexpr int FX_COLOUR_TRAIL = 41100;      // 41100..41199, tint c
constexpr int FX_BOMB_BLAST = 10577;
constexpr int FX_CONFETTI = 11060;          // 11060..11069
constexpr int FX_SHOCK_START = 40004;
constexpr int FX_SHOCK = 40005;
constexpr int FX_COIN = 42000;              // 42000..42199, value = kind - 42000
constexpr int FX_BIG_BLAST = 40200;
constexpr int FX_ROCKET = 40400;            // 40400..40499
constexpr int FX_ROCKET_SPARK = 40500;      // 40500..40599
constexpr int FX_ROCKET_LAUNCH = 40600;
constexpr int FX_ROCKET_BLAST = 40601;
constexpr int FX_SMASHED_PIECE = 40800;
constexpr int FX_COLOUR_SMASHER = 40801;
constexpr int FX_WOOD_PART = 50000;
constexpr int FX_LIGHTNING = 50010;
constexpr int FX_TM_DELIVERY = 15100;       // 15100..15199, item colour c
constexpr int FX_TM_TRAIL = 15200;          // 15200..15299, item colour c
constexpr int FX_TM_SHOT = 15300;
constexpr int FX_NONE = 21000;              // spawning it creates nothing

// Rows of the kind table. The pass runs exactly one row's rule for a particle: the first whose
// range holds its kind. Ranges are inclusive at both ends.
enum EffectRow {
  ROW_NONE = 0,
  ROW_FALLING_GLOW = 1, ROW_FADING_GLOW, ROW_LARGE_GLOW, ROW_OIL_DROP, ROW_WATER_DROP,
  ROW_STAR_SPARK, ROW_WATER_SPLASH, ROW_DIRT, ROW_GLOW_PULSE, ROW_COLLECTIBLE_FLIGHT,
  ROW_PIECE_POP, ROW_PIECE_BLOOM, ROW_CUSTOMER_GLOW, ROW_COLOUR_POF, ROW_COLOUR_TRAIL,
  ROW_BOMB_BLAST, ROW_CONFETTI, ROW_SHOCK_START, ROW_SHOCK, ROW_COIN, ROW_BIG_BLAST, ROW_ROCKET,
  ROW_ROCKET_SPARK, ROW_ROCKET_LAUNCH, ROW_ROCKET_BLAST, ROW_SMASHED_PIECE, ROW_COLOUR_SMASHER,
  ROW_WOOD_PART, ROW_LIGHTNING, ROW_TM_DELIVERY, ROW_TM_TRAIL, ROW_TM_SHOT,
  EFFECT_ROWS  // 33: rows 1..32
};
struct EffectRowRange { int first, last; };
extern const EffectRowRange EFFECT_ROW_RANGES[EFFECT_ROWS];
// The row whose range holds kind, ROW_NONE for a kind no row knows (such a particle is never
// stepped, drawn or freed: it keeps its slot until the table is cleared).
int effectRowOf(int kind);

// ---------------------------------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------------------------------
constexpr int MAX_PARTICLES = 1000;     // slots 1..1000, slot 1000 the overflow slot
constexpr int MAX_GLOW_BUBBLES = 1000;  // slots 1..1000, slot 1000 never filled
constexpr int PARTICLE_ORBITS = 10;

struct Particle {
  int kind = 0;  // 0 = free
  float x = 0, y = 0;
  float vx = 0, vy = 0;  // a few kinds keep other values here (a blast's scale, a bolt's end point)
  int age = 0;
  int spin = 0;          // degrees
  float heading = 0;     // trail rotation in degrees, or a shock's direction
  float prevX = 0, prevY = 0;  // last drawn position of a homing glow
  int colour = 0;
  int target = 0;        // board cell, board piece or zombie slot, by kind
  int customer = 0, requestSlot = 0;
  int duration = 0;
  int resultValue = 0, resultSlot = 0;
  float orbitX[PARTICLE_ORBITS + 1] = {}, orbitY[PARTICLE_ORBITS + 1] = {};  // 1..10
};

struct GlowBubble {
  int image = 0;  // glow image 1..9; 0 = free
  float x = 0, y = 0;
  int size = 0;   // 10..30
  int life = 0;   // steps left
  int age = 0;
};

extern Particle particles[MAX_PARTICLES + 1];
extern GlowBubble glowBubbles[MAX_GLOW_BUBBLES + 1];
// Customer glows in flight, counted anew by every pass; the customers wait for it to reach 0.
extern int glowsInFlight;

// ---------------------------------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------------------------------
constexpr int EFFECT_PIECE_KINDS = 23;

struct EffectImages {
  pf::Image glowBall[10];   // "effects/glb" N ".png", 1..9
  pf::Image softGlow[10];   // "effects/glo" N ".png"
  pf::Image dirt[10];       // "effects/dirt" N ".png"
  pf::Image star[10];       // "effects/star" N ".png"
  pf::Image confetti[10];   // "effects/konfetti" N ".png" (1..4 are drawn)
  pf::Image sparkle;
  pf::Image oilSplat, orangeSplat, waterSplat;
  pf::Image glower2, bigStar;  // loaded, drawn by no live kind
  pf::Image coin;
  pf::Image woodPart[4];    // "effects/sidewoodpart" N ".png", 1..3
  pf::Image coinLabel[10];  // "texts/n1" .. "texts/n50", 1..9
  // The animation strips only level play draws (and the help book, opened from a level): they
  // come with every level start (loadEffectStrips) and go with the level's other images.
  pf::Image pofHit;         // 90 x 90 x 32
  pf::Image pofTrace;       // 64 x 64 x 32
  pf::Image water;          // 80 x 120 x 44
  pf::Image laserCentre;    // 350 x 300 x 25
  pf::Image laser;          // 128 x 128 x 12
  pf::Image bossKill;       // 150 x 150 x 36
  pf::Image blitz;          // 256 x 256 x 3, handle at the left edge
  pf::Image rocketStart, rocketExplosion;  // 256 x 256 x 32 each
  // Level graphics, loaded while a level's graphics are loaded (loadLevelEffectImages).
  pf::Image bombExplosion;      // 256 x 256 x 64
  pf::Image fireballExplosion;  // 128 x 128 x 64; no effect draws it, so it is left unloaded
  // The board's piece images, "match3/item1-" k ".png", which several kinds draw.
  pf::Image piece[EFFECT_PIECE_KINDS + 1];
};
extern EffectImages effectImages;

// The images of a family parameter c: c above 9 draws image 1, c = 0 (or below) draws nothing.
const pf::Image& glowBallImage(int c);
const pf::Image& softGlowImage(int c);
const pf::Image& dirtImage(int c);
// Piece image k, nothing for a k outside 1..23.
const pf::Image& pieceImage(int k);

// Start-up loading: the effect images every screen may draw, each with its handle at the centre.
void loadEffectImages();
// The strips of level play, each with its handle at the centre of every frame (the bolt's at its
// left edge); a strip already loaded is kept. Every level start calls it, whatever its mode.
void loadEffectStrips();
// The two explosion sheets that belong to a level's graphics, and the release of these and of the
// strips above.
void loadLevelEffectImages();
void releaseLevelEffectImages();

// ---------------------------------------------------------------------------------------------------
// Spawning and clearing
// ---------------------------------------------------------------------------------------------------
// Takes the lowest free slot (or slot 1000 when 1..999 are busy), sets it up and returns its number;
// 0 for FX_NONE. Callers needing more fields set them on particles[slot] at once.
int spawnParticle(float x, float y, int kind, float vx, float vy);
// 5 star sparks and 20 falling glows of colour c around (x, y).
void burstParticles(int x, int y, int c);
// Where chocolate grows: 20 brown falling glows and 5 oil drops.
void spawnOilSplash(int x, int y);
// Where water goes: 5 blue falling glows and 15 water drops.
void spawnWaterSplash(int x, int y);
// One glow bubble; image outside 1..9 does nothing, nor does a table with slots 1..999 busy.
void spawnGlowBubble(int x, int y, int maxLife, int image);
// count bubbles at (x, y) truncated to whole units, each with up to 200 steps of life.
void spawnGlowBubbles(float x, float y, int count, int image);
void clearParticles();
void clearGlowBubbles();

// ---------------------------------------------------------------------------------------------------
// The passes
// ---------------------------------------------------------------------------------------------------
// A rule steps and draws particle i once. baseAlpha is the alpha in force when the pass began; after
// the rule the pass puts alpha, rotation, scale, blend and colour back as they were, so a rule may
// leave them changed. A rule that ends its particle sets its kind to 0.
using EffectRule = void (*)(int i, float baseAlpha);
// Hands in the rule of a row whose kinds act on another subsystem (customer glows, shocks, coins ...).
// Rows stepped here cannot be replaced; a bad row is refused with a log line.
void setEffectRule(int row, EffectRule rule);
// One step of every live particle, slot by slot. Particles spawned during the pass into a higher
// slot take their first step in the same pass.
void runEffectPass();
// One step of every glow bubble, drawn additively at alpha times its own fade.
void drawGlowBubbles(float alpha);

// The particles in use (slot and fields) and the glow bubbles in use, for the simulator's dump.
void dumpParticles(JsonWriter& j);
