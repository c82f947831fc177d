// Palmora match-three customers: the guests who stand beside the board and ask for colours.
//
// A guest stands on a layout cell that holds no board cell (codes of 100 and above in the cell
// layer). Each asks for a few piece colours; a resolved group, a four-bomb or a strike offers its
// colour with serveCustomer, which reserves the oldest matching request and sends a delivery glow
// flying to it. The request counts as delivered only when that glow arrives (the glow rule of the
// effect pass clears wishKind), so two groups of one colour in a frame serve two different requests.
// A guest whose requests are all delivered is served: customersServed grows, and the slot brings a
// new guest with the same code until the remaining goal can be met by the slots in use.
//
// The guests live in the current player's profile (slots 1..20, requests 1..18) so that a saved
// level keeps them. Codes: requests = code mod 100; 200..299 a zombie who gives up after a while;
// 300 and above want groups of at least four for every request.
//
// Depends on: the player profile, the board tables (boardOffsetX), the particle table and its rule
// hook, the sprite, sound and random helpers, the level frame and pause state.
//
// The screen positions of the requests are kept for all 20 slots, so a delivery to slots 17..20 has
// somewhere to fly; codes asking for more than 18 requests are held to 18, the most a guest shows.
//
// Frame by frame, a delivery (group resolved on frame N):
//   frame N        serveCustomer reserves request r and spawns the glow (wishReserved = 1); the
//                  effect pass of the same frame takes its first step
//   frame N+49     the 50th step: the glow arrives, burst, wishKind = 0
//   frame N+50     updateCustomers sees the request delivered (and the guest served if it was the last)
#pragma once

#include "platform/platform.h"
#include "player/profile.h"

struct JsonWriter;

constexpr int CUSTOMER_LOOKS = 6;
constexpr int CUSTOMER_SIZES = 3;
constexpr int CUSTOMER_REQUESTS = CUSTOMER_WISHES;  // 18 requests per guest
constexpr int CUSTOMER_LAST_SLOT = STORED_CUSTOMER_SLOTS;  // slots 1..20
constexpr int CUSTOMER_CODE_ZOMBIE = 200;
constexpr int CUSTOMER_CODE_PICKY = 300;
constexpr int DELIVERY_FRAMES = 50;       // steps a delivery glow flies
constexpr int RESERVATION_PERIOD = 50;    // level frames between releases of stale reservations
constexpr int ZOMBIE_GROWL_AFTER = 900;   // frames of flare before a zombie gives up

// ---------------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------------
extern int highestCustomerSlot;  // the highest slot used in this level
// Screen position of every request, rewritten every frame; the delivery glows fly there.
extern float wishScreenX[CUSTOMER_LAST_SLOT + 1][CUSTOMER_REQUESTS + 1];
extern float wishScreenY[CUSTOMER_LAST_SLOT + 1][CUSTOMER_REQUESTS + 1];

struct CustomerImages {
  pf::Image look[CUSTOMER_LOOKS + 1][CUSTOMER_SIZES + 1];  // "customers/" look "-" size ".png"
  pf::Image bubble, bubbleGlow, zombieFlare, echoFlare;
};
extern CustomerImages customerImages;

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
// Start-up: the guests' pictures; also hands the delivery kinds' rules to the effect pass.
void loadCustomerImages();
// Hands the rules of the delivery glow, its trail and its burst to the effect pass (idempotent).
void registerCustomerEffects();

// A guest at board position (x, y). Slot 0 takes the lowest free slot 1..19, or 20 when all are busy.
void createCustomer(int x, int y, int code, int slot);
// Offers a delivered colour from board position (x, y); groupSize counts toward the picky guests'
// four (bombs and strikes offer 50). Kinds of 7 and above are no colour and serve nobody.
void serveCustomer(int x, int y, int kind, int groupSize);
// Every 50th level frame, when no delivery is in flight, forgets the slot's reservations (a glow
// lost to a full particle table must not block its request for ever).
void releaseReservations(int slot);
// Per frame: ages, zombies, drawing, request positions, served guests.
void updateCustomers();

// Requests of a code, 0..18: code mod 100, held to 18.
int customerRequestCount(int code);
// Frames a zombie of n requests waits before its flare shows.
int zombiePatience(int n);
// Angle in degrees of request j (1-based) of a guest with n requests, given how many of them are
// still wanted and which place among those j takes (1-based); n >= 4 ignores the two.
float requestBaseAngle(int n, int j, int remaining, int place);
// The radius at scale 1 on which the requests of a guest with n of them hang round the guest.
float requestRadius(int n);
// From the centre of one request bubble (64 units across) to the next on the arc.
constexpr float WISH_SPACING = 74;
// The effect colour of a piece kind: the glow image and tint its deliveries and bubbles use.
int pieceEffectColour(int kind);
// The burst where a delivery arrives: sound, bubbles, falling glows and a coloured pof.
void customerBurst(float x, float y, int c);

// The guests under their own names, for the simulator's dump.
void dumpCustomers(JsonWriter& j);
