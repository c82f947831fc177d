// Palmora match-three obstacles: ground layers, fixed pieces, chains and side walls.
//
// Ground layers lie on cells (moss, sand, water, chocolate, and the invisible code 5) and are the
// level's main goal. Fixed pieces sit in a cell: ice and stone never move, wood falls but cannot be
// picked or matched. Chains hold a piece in place without stopping it from matching. Side walls ride
// on a piece and turn away hits on a fixed piece coming from their side.
//
// Who hits what:
//   - every member of a resolved group hits the ground under itself and its own chain, and every ice
//     or wood piece directly beside it (swap.cpp);
//   - a four-bomb hits the ground, the chains and the ice, wood and stone within its blast, with
//     itself as source; rockets and shocks strike with source -1, which ignores walls (specials).
//   - ground is never hit by a neighbouring match, stone never by a neighbouring match.
//
// Each hit queues its sound in pendingSounds (and the board's own pendingBoardSoundX
// for sand, wood and stone), throws its particles at the hit's screen position and counts in the
// current player's statistics.
//
// Depends on: board.h (tables, play state), the level counters of the frame state, effects/particles.h,
// present/sound.h, player/profile.h.
#pragma once

constexpr int PENDING_SOUNDS = 8;
// Pending sounds of the board, played by the level screen once at the end of a frame however often
// they were asked for.
enum PendingLevelSound { LEVEL_SOUND_ICE, LEVEL_SOUND_STONE, LEVEL_SOUND_MOSS, LEVEL_SOUND_WATER,
                         LEVEL_SOUND_CHOCOLATE, LEVEL_SOUND_SAND, LEVEL_SOUND_WOOD, LEVEL_SOUND_CHAIN };
// Board x on the canvas of each pending sound this frame, -1 none.
extern int pendingSounds[PENDING_SOUNDS];

// 1 after hitFixedPiece when a stone lost a level or vanished.
extern int fixedPieceChanged;
// 1 after hitChain when the piece kept a chain (a double chain lost one layer).
extern int chainMerelyReduced;

// Removes one ground layer of a cell (a bomb's blast, a strike). Water also resets its timer. Slots
// outside 1..200 and inactive cells are ignored.
void hitGround(int cell);
// Removes one ground layer under the cell the piece lies in (a member of a resolved group).
void hitGroundUnderPiece(int piece);
// Hits the fixed piece (ice, wood, stone) in the piece's cell. source is the slot of the piece
// causing the hit, or -1 for a strike, which ignores walls. Returns 1 when a side wall turned the hit
// away, else 0.
int hitFixedPiece(int piece, int source);
// Removes chain layers of a piece; a piece left without chain goes with its last chain.
void hitChain(int piece);
// Removes one side wall (1 top, 2 right, 3 bottom, 4 left) with its splinters.
void removeWall(int piece, int side);
// True when a wall of the piece faces the board point (fromX, fromY); every such wall wobbles and
// the fail sound plays. The wall test of hitFixedPiece, and the stop of a shock at a walled piece.
bool wallsTurnAway(int piece, int fromX, int fromY);
// Growth of water (to any neighbour) and chocolate (downward), once per frame from playmatch3.
void spreadGround();
// Water cells counted by the last spreadGround pass: the n of the 1 in 7n flood chance.
int waterCellsCounted();

struct JsonWriter;
// Water count, the two result flags and the board's pending sounds, for the simulator.
void dumpObstacles(JsonWriter& j);
