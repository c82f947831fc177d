// Customers: creation from layout codes, serving through delivery glows, replacement of served
// guests, zombies giving up, reservations, and where the requests hang.

#include <gtest/gtest.h>

#include <cmath>

#include "app/app.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "level/level.h"
#include "match3/board.h"
#include "match3/customers.h"
#include "player/levels.h"
#include "player/profile.h"
#include "widgets/popup.h"

namespace {

constexpr int TEST_LEVEL = 5;

class Customers : public ::testing::Test {
 protected:
  PlayerProfile& p = profiles[1];

  void SetUp() override {
    pf::seedRnd(7);
    currentPlayer = 1;
    resetProfile(1);
    levelNumber = TEST_LEVEL;
    levels[TEST_LEVEL].colourCount = 4;
    levelFrame = 200;
    popupFade = 0;
    popupId = 0;
    pausedByFocusLoss = -1;
    boardOffsetX = 240;
    highestCustomerSlot = 0;
    customerTarget = 10;
    clearParticles();
    clearGlowBubbles();
    registerCustomerEffects();
  }

  // A guest already standing (age above 0) with exactly the requests given.
  int standingGuest(int slot, int code, std::initializer_list<int> wishes, int age = 100) {
    createCustomer(360, 200, code, slot);
    p.customerAge[slot] = age;
    int j = 1;
    for (int k = 1; k <= CUSTOMER_REQUESTS; k++) p.wishKind[slot][k] = 0;
    for (int w : wishes) p.wishKind[slot][j++] = w;
    return slot;
  }

  int liveGlows() {
    int n = 0;
    for (int i = 1; i <= MAX_PARTICLES; i++)
      if (effectRowOf(particles[i].kind) == ROW_CUSTOMER_GLOW) n++;
    return n;
  }

  // One frame as the level runs it: the customers (positions), then the effect pass.
  void frame() {
    levelFrame++;
    updateCustomers();
    runEffectPass();
  }
};

TEST_F(Customers, CreationFollowsTheLayoutCode) {
  struct Case { int code; int requests; int wishLevel; };
  const Case cases[] = {{101, 1, 0}, {102, 2, 0}, {203, 3, 0}, {305, 5, 4}, {118, 18, 0},
                        {125, 18, 0}, {199, 18, 0}, {100, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    createCustomer(144, 52, c.code, 3);
    EXPECT_EQ(p.customerCode[3], c.code);
    EXPECT_LE(p.customerAge[3], -20);
    EXPECT_GE(p.customerAge[3], -50);
    EXPECT_GE(p.customerLook[3], 1);
    EXPECT_LE(p.customerLook[3], 6);
    for (int j = 1; j <= CUSTOMER_REQUESTS; j++) {
      if (j <= c.requests) {
        EXPECT_GE(p.wishKind[3][j], 1);
        EXPECT_LE(p.wishKind[3][j], 4);  // the level's colours
        EXPECT_EQ(p.wishLevel[3][j], c.wishLevel);
      } else {
        EXPECT_EQ(p.wishKind[3][j], 0);
      }
    }
    // The request table has room for 20; nothing is written past the 18 the game serves.
    EXPECT_EQ(p.wishKind[3][19], 0);
    EXPECT_EQ(p.wishKind[3][20], 0);
  }
}

TEST_F(Customers, SlotChoiceAndHighestSlot) {
  createCustomer(72, 52, 101, 0);
  createCustomer(72, 124, 101, 0);
  EXPECT_EQ(p.customerCode[1], 101);
  EXPECT_EQ(p.customerCode[2], 101);
  EXPECT_EQ(highestCustomerSlot, 2);
  p.customerCode[1] = 0;
  createCustomer(72, 196, 102, 0);  // the lowest free slot again
  EXPECT_EQ(p.customerCode[1], 102);
  EXPECT_EQ(highestCustomerSlot, 2);

  for (int s = 1; s <= 19; s++) p.customerCode[s] = 101;
  createCustomer(72, 268, 103, 0);  // all of 1..19 busy: slot 20
  EXPECT_EQ(p.customerCode[20], 103);
  EXPECT_EQ(highestCustomerSlot, 20);

  createCustomer(72, 268, 104, 21);  // no such slot: refused, nothing written
  EXPECT_EQ(p.customerCode[21], 0);
  EXPECT_EQ(highestCustomerSlot, 20);
}

TEST_F(Customers, ServingPicksTheRightRequest) {
  standingGuest(1, 102, {3, 2}, 50);
  standingGuest(2, 302, {2, 2}, 400);  // older, but wants groups of four
  standingGuest(3, 101, {2}, -5);      // not there yet

  serveCustomer(144, 124, KIND_ICE, 50);  // no colour: nobody is served
  serveCustomer(144, 124, 0, 3);
  EXPECT_EQ(liveGlows(), 0);

  serveCustomer(144, 124, 2, 3);  // a group of three: only the plain guest takes it
  EXPECT_EQ(p.wishReserved[1][2], 1);
  EXPECT_EQ(p.wishReserved[2][1] + p.wishReserved[2][2], 0);
  EXPECT_EQ(p.wishReserved[3][1], 0);

  serveCustomer(144, 124, 2, 4);  // a group of four: the older picky guest
  EXPECT_EQ(p.wishReserved[2][1], 1);
  serveCustomer(144, 124, 2, 50);  // a bomb counts as 50
  EXPECT_EQ(p.wishReserved[2][2], 1);
  serveCustomer(144, 124, 2, 50);  // nothing of colour 2 left unreserved
  EXPECT_EQ(liveGlows(), 3);

  // Each glow knows where it flies, and starts at the piece's place on screen.
  for (int i = 1; i <= MAX_PARTICLES; i++) {
    if (effectRowOf(particles[i].kind) != ROW_CUSTOMER_GLOW) continue;
    EXPECT_EQ(particles[i].kind, FX_CUSTOMER_GLOW + pieceEffectColour(2));
    EXPECT_FLOAT_EQ(particles[i].x, 144 + 240);
    EXPECT_FLOAT_EQ(particles[i].y, 124);
    EXPECT_TRUE(particles[i].customer == 1 || particles[i].customer == 2);
    EXPECT_EQ(p.wishReserved[particles[i].customer][particles[i].requestSlot], 1);
  }
}

TEST_F(Customers, TwoGroupsOfOneColourServeTwoRequestsWhenTheGlowsArrive) {
  standingGuest(1, 103, {2, 2, 5});
  levelFrame = 201;  // clear of the reservation release
  frame();           // the requests get their places on screen

  serveCustomer(144, 124, 2, 3);
  serveCustomer(216, 124, 2, 3);  // the same frame: the second group takes the other request
  EXPECT_EQ(p.wishReserved[1][1], 1);
  EXPECT_EQ(p.wishReserved[1][2], 1);
  EXPECT_EQ(liveGlows(), 2);

  // The first pass is the glows' first step; they arrive on their 50th.
  for (int f = 1; f < DELIVERY_FRAMES; f++) frame();
  EXPECT_EQ(p.wishKind[1][1], 2) << "delivered before the glow arrived";
  EXPECT_EQ(p.wishKind[1][2], 2);
  frame();
  EXPECT_EQ(p.wishKind[1][1], 0);
  EXPECT_EQ(p.wishKind[1][2], 0);
  EXPECT_EQ(p.wishKind[1][3], 5);
  EXPECT_EQ(liveGlows(), 0);
  EXPECT_EQ(p.customersServed, 0);

  // The arrival made its burst: a coloured pof and glow bubbles.
  int pofs = 0;
  for (int i = 1; i <= MAX_PARTICLES; i++)
    if (particles[i].kind == FX_COLOUR_POF + pieceEffectColour(2)) pofs++;
  EXPECT_EQ(pofs, 2);
}

TEST_F(Customers, DeliveriesReachGuestsInTheHighSlots) {
  // Slots 17..20 need their own request places; a glow to them must land on the guest.
  standingGuest(20, 101, {4});
  p.customerX[20] = 1440;
  p.customerY[20] = 900;
  levelFrame = 201;
  frame();
  EXPECT_NEAR(wishScreenX[20][1], 1440 + 240, 64);
  EXPECT_NEAR(wishScreenY[20][1], 900 + 63, 20);

  serveCustomer(72, 52, 4, 3);
  for (int f = 0; f < DELIVERY_FRAMES; f++) frame();
  EXPECT_EQ(p.wishKind[20][1], 0);
  frame();
  EXPECT_EQ(p.customersServed, 1);
}

TEST_F(Customers, ServedGuestsAreReplacedUntilTheTargetIsInReach) {
  // Target 5 with two guests on the board: exactly five guests come, then both places stay empty.
  customerTarget = 5;
  createCustomer(72, 52, 102, 0);
  createCustomer(72, 268, 102, 0);
  int arrivals = 2;
  for (int round = 0; round < 20 && (p.customerCode[1] || p.customerCode[2]); round++) {
    for (int s = 1; s <= 2; s++) {
      if (!p.customerCode[s]) continue;
      p.customerAge[s] = 100;
      for (int j = 1; j <= CUSTOMER_REQUESTS; j++) p.wishKind[s][j] = 0;
      int before = p.customersServed;
      updateCustomers();
      ASSERT_EQ(p.customersServed, before + 1);
      if (p.customerCode[s]) {
        arrivals++;
        EXPECT_EQ(p.customerCode[s], 102);  // same code, same place, a fresh guest
        EXPECT_EQ(p.customerY[s], s == 1 ? 52 : 268);
        EXPECT_LT(p.customerAge[s], 0);
        EXPECT_NE(p.wishKind[s][1], 0);
      }
    }
  }
  EXPECT_EQ(p.customersServed, 5);
  EXPECT_EQ(arrivals, 5);
  EXPECT_EQ(p.customerCode[1], 0);
  EXPECT_EQ(p.customerCode[2], 0);
}

TEST_F(Customers, ZombiesGiveUpAfterTheirPatience) {
  // The growl comes when age + 10 * slot reaches patience + 900; the zombie then counts as served.
  struct Case { int code; int slot; int growlAge; };
  const Case cases[] = {{201, 2, 1700 - 20}, {202, 1, 2100 - 10}, {204, 5, 2800 - 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    resetProfile(1);
    customerTarget = 10;
    standingGuest(c.slot, c.code, {}, c.growlAge - 2);
    for (int j = 1; j <= c.code % 100; j++) p.wishKind[c.slot][j] = 1;
    updateCustomers();  // age growlAge - 1: still waiting
    EXPECT_EQ(p.wishKind[c.slot][1], 1);
    EXPECT_EQ(p.customersServed, 0);
    updateCustomers();  // age growlAge: the growl takes requests 1..3
    if (c.code % 100 <= 3) {
      // Nothing left to ask for: served, and a fresh zombie takes the place.
      EXPECT_EQ(p.customersServed, 1);
      EXPECT_EQ(p.customerCode[c.slot], c.code);
      EXPECT_LT(p.customerAge[c.slot], 0);
    } else {
      EXPECT_EQ(p.wishKind[c.slot][1], 0);
      EXPECT_EQ(p.wishKind[c.slot][3], 0);
      EXPECT_EQ(p.wishKind[c.slot][4], 1);
      EXPECT_EQ(p.customersServed, 0);
    }
  }
  EXPECT_EQ(zombiePatience(1), 800);
  EXPECT_EQ(zombiePatience(2), 1200);
  EXPECT_EQ(zombiePatience(3), 1800);
  EXPECT_EQ(zombiePatience(6), 2100);
}

TEST_F(Customers, GuestsWaitWhileTheLevelStands) {
  standingGuest(1, 101, {1}, 10);
  struct Case { int frame; int popup; int paused; int grows; };
  const Case cases[] = {{100, 0, -1, 0}, {101, 0, -1, 1}, {300, 5, -1, 0}, {300, 0, 1, 0}};
  for (const Case& c : cases) {
    levelFrame = c.frame;
    popupFade = c.popup;
    pausedByFocusLoss = c.paused;
    int before = p.customerAge[1];
    updateCustomers();
    EXPECT_EQ(p.customerAge[1] - before, c.grows) << "frame " << c.frame;
  }
}

TEST_F(Customers, ReservationsAreReleasedOnlyWhenNothingFlies) {
  standingGuest(1, 102, {3, 3});
  p.wishReserved[1][1] = 1;
  levelFrame = 249;
  glowsInFlight = 0;
  releaseReservations(1);  // not a 50th frame
  EXPECT_EQ(p.wishReserved[1][1], 1);
  levelFrame = 250;
  glowsInFlight = 1;
  releaseReservations(1);  // a delivery is on its way
  EXPECT_EQ(p.wishReserved[1][1], 1);
  glowsInFlight = 0;
  releaseReservations(1);
  EXPECT_EQ(p.wishReserved[1][1], 0);
}

TEST_F(Customers, RequestsHangApartUnderTheGuestAndCloseRanksAsTheyAreDelivered) {
  // Every count of requests still wanted hangs centred under the guest (90 degrees), and no two
  // bubbles (64 units across) come closer than a bubble's width on their arc.
  for (int n = 1; n <= 3; n++)
    for (int remaining = 1; remaining <= n; remaining++) {
      SCOPED_TRACE(std::to_string(n) + " requests, " + std::to_string(remaining) + " wanted");
      float sum = 0;
      for (int place = 1; place <= remaining; place++) {
        float a = requestBaseAngle(n, place, remaining, place);
        sum += a;
        if (place == 1) continue;
        float b = requestBaseAngle(n, place - 1, remaining, place - 1);
        float r = requestRadius(n);
        float apart = std::hypot(r * pf::cos(a) - r * pf::cos(b), r * pf::sin(a) - r * pf::sin(b));
        EXPECT_GE(apart, 66.0f);
      }
      EXPECT_NEAR(sum / float(remaining), 90.0f, 0.01);
    }
  // Four or more stand round the guest in a ring.
  EXPECT_FLOAT_EQ(requestBaseAngle(4, 1, 4, 1), 0);
  EXPECT_FLOAT_EQ(requestBaseAngle(6, 3, 6, 3), -90);

  // On screen: a guest of three with the middle request delivered hangs the other two on either
  // side of the swing's middle, clear of each other.
  standingGuest(4, 103, {1, 0, 2}, 100);
  p.customerAge[4] = 99;  // becomes 100 in the update
  levelFrame = 201;
  updateCustomers();
  float cx = p.customerX[4] + 240.0f;
  float swing = 15 * pf::sin(2.2f * 100);
  float a1 = requestBaseAngle(3, 1, 2, 1), a3 = requestBaseAngle(3, 3, 2, 2);
  EXPECT_NEAR(a1 + a3, 180.0f, 0.01);
  EXPECT_NEAR(wishScreenX[4][1], cx + 111 * pf::cos(a1 + swing), 0.01);
  EXPECT_NEAR(wishScreenX[4][3], cx + 111 * pf::cos(a3 + swing), 0.01);
  EXPECT_GE(std::hypot(wishScreenX[4][1] - wishScreenX[4][3], wishScreenY[4][1] - wishScreenY[4][3]), 66.0f);
}

TEST(CustomerColours, EffectColourOfEachKind) {
  const int expected[24] = {7, 7, 9, 1, 6, 2, 5, 8, 8, 7, 9, 2, 4, 8, 6, 8, 1, 7, 7, 7, 7, 7, 7, 7};
  for (int k = 0; k <= 23; k++) EXPECT_EQ(pieceEffectColour(k), expected[k]) << "kind " << k;
}

}  // namespace
