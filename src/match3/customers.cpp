// Palmora match-three customers. See customers.h.
//
// [SECTION] State and images
// [SECTION] Helpers: request count, patience, angles, colours
// [SECTION] Creating and serving
// [SECTION] The per-frame update
// [SECTION] Delivery effects: glow, trail, pof, burst
// [SECTION] Dump

#include "match3/customers.h"

#include <algorithm>
#include <cmath>

#include "core/frame.h"
#include "core/dump.h"
#include "core/settings.h"
#include "effects/catalogue.h"
#include "effects/particles.h"
#include "match3/board.h"
#include "match3/draw.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State and images
// ---------------------------------------------------------------------------------------------------
int highestCustomerSlot = 0;
float wishScreenX[CUSTOMER_LAST_SLOT + 1][CUSTOMER_REQUESTS + 1];
float wishScreenY[CUSTOMER_LAST_SLOT + 1][CUSTOMER_REQUESTS + 1];
CustomerImages customerImages;

// What the dump writes of the guests besides their records in the profile; the screen places of the
// wishes go with each guest, and the board's target sits beside the count.
static const StateField CUSTOMER_FIELDS[] = {
    {"highestCustomerSlot", highestCustomerSlot},
    {"customerTarget", customerTarget},
};

namespace {

// The level's clock for the guests: it stands while the game is paused or a popup shows.
bool customersMayAge() {
  return levelFrame > 100 && screenUncovered();
}

}  // namespace

void loadCustomerImages() {
  currentRoutine = "loadCustomerImages()";
  pf::autoMidHandle(true);
  for (int look = 1; look <= CUSTOMER_LOOKS; look++)
    for (int size = 1; size <= CUSTOMER_SIZES; size++)
      customerImages.look[look][size] = loadImageChecked(
          "data/customers/" + std::to_string(look) + "-" + std::to_string(size) + ".png");
  customerImages.bubble = loadImageChecked("data/customers/pofbubble.png");
  customerImages.bubbleGlow = loadImageChecked("data/customers/pofbubbleglow.png");
  customerImages.zombieFlare = loadImageChecked("data/customers/zombieflare.png");
  customerImages.echoFlare = loadImageChecked("data/customers/echoflare.png");
  registerCustomerEffects();
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Helpers: request count, patience, angles, colours
// ---------------------------------------------------------------------------------------------------
int customerRequestCount(int code) {
  if (code <= 0) return 0;
  return std::min(code % 100, CUSTOMER_REQUESTS);
}

int zombiePatience(int n) {
  if (n <= 1) return 800;
  if (n == 2) return 1200;
  return 1800 + 100 * (n - 3);
}

float requestRadius(int n) { return n <= 1 ? 63 : n == 2 ? 86 : 111; }

float requestBaseAngle(int n, int j, int remaining, int place) {
  if (n >= 4) return 90.0f - (360.0f / n) * j;
  // Up to three requests hang below the guest, centred under it, and close ranks as they are
  // delivered. Neighbours stand a bubble's width and a little air apart along their arc, so no
  // bubble ever covers the next one.
  if (remaining < 1 || remaining > n || place < 1 || place > remaining) {
    remaining = n;
    place = j;
  }
  if (n < 1) return 90;
  const float step = 2 * std::asin(WISH_SPACING / 2 / requestRadius(n)) * 180.0f / 3.14159265f;
  return 90 + (float(place) - float(remaining + 1) / 2) * step;
}

int pieceEffectColour(int kind) {
  switch (kind) {
    case 2: case 10: return 9;
    case 3: case 16: return 1;
    case 4: case 14: return 6;
    case 5: case 11: return 2;
    case 6: return 5;
    case 7: case 8: case 13: case 15: return 8;
    case 12: return 4;
    default: return 7;
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Creating and serving
// ---------------------------------------------------------------------------------------------------
void createCustomer(int x, int y, int code, int slot) {
  PlayerProfile* p = currentProfile();
  if (!p) return;
  if (slot < 0 || slot > CUSTOMER_LAST_SLOT) {
    pf::print("createCustomer: no customer slot " + std::to_string(slot));
    return;
  }
  if (slot == 0) {
    slot = CUSTOMER_LAST_SLOT;  // all of 1..19 busy: the last slot is overwritten
    for (int c = 1; c < CUSTOMER_LAST_SLOT; c++)
      if (p->customerCode[c] == 0) {
        slot = c;
        break;
      }
  }
  p->customerCode[slot] = code;
  p->customerX[slot] = x;
  p->customerY[slot] = y;
  p->customerAge[slot] = -pf::rand(20, 50);
  for (int j = 1; j <= CUSTOMER_REQUESTS; j++) {
    p->wishKind[slot][j] = 0;
    p->wishLevel[slot][j] = 0;
    p->wishReserved[slot][j] = 0;
  }
  int n = customerRequestCount(code);
  for (int j = 1; j <= n; j++) {
    p->wishKind[slot][j] = randomPieceColour();
    if (code >= CUSTOMER_CODE_PICKY) p->wishLevel[slot][j] = 4;
  }
  p->customerLook[slot] = pf::rand(1, CUSTOMER_LOOKS);
  highestCustomerSlot = std::max(highestCustomerSlot, slot);
}

void serveCustomer(int x, int y, int kind, int groupSize) {
  if (kind < 1 || kind >= KIND_ICE) return;
  PlayerProfile* p = currentProfile();
  if (!p) return;
  int bestSlot = 0, bestRequest = 0, bestAge = 0;
  for (int c = 1; c <= CUSTOMER_LAST_SLOT; c++) {
    if (p->customerCode[c] <= 0 || p->customerAge[c] <= 0) continue;
    for (int j = 1; j <= CUSTOMER_REQUESTS; j++) {
      int wanted = p->wishKind[c][j];
      if (wanted < 1 || wanted > 99 || wanted != kind) continue;
      if (p->wishReserved[c][j] != 0 || p->wishLevel[c][j] > groupSize) continue;
      // The guest who has waited longest is served first; on a tie the first found.
      if (bestSlot == 0 || p->customerAge[c] > bestAge) {
        bestSlot = c;
        bestRequest = j;
        bestAge = p->customerAge[c];
      }
    }
  }
  if (bestSlot == 0) return;
  p->wishReserved[bestSlot][bestRequest] = 1;
  int colour = pieceEffectColour(kind);
  float sx = screenX(x), sy = float(y);
  int glow = spawnParticle(sx, sy, FX_CUSTOMER_GLOW + colour, pf::rand(-100, 100) * 0.005f,
                           pf::rand(-100, 100) * 0.005f);
  if (glow > 0) {
    particles[glow].customer = bestSlot;
    particles[glow].requestSlot = bestRequest;
  }
  spawnParticle(sx, sy, FX_FADING_GLOW + colour, 0, 0);
}

void releaseReservations(int slot) {
  PlayerProfile* p = currentProfile();
  if (!p || slot < 1 || slot > CUSTOMER_LAST_SLOT) return;
  if (levelFrame % RESERVATION_PERIOD != 0 || glowsInFlight != 0) return;
  for (int j = 1; j <= CUSTOMER_REQUESTS; j++) p->wishReserved[slot][j] = 0;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] The per-frame update
// ---------------------------------------------------------------------------------------------------
namespace {

// The zombie's flare and, once its patience is long gone, the growl that takes its requests.
void runZombie(PlayerProfile& p, int slot, float cx, float cy, float s, float level) {
  int n = p.customerCode[slot] % 100;
  int e = zombiePatience(n);
  int r = p.customerAge[slot] + 10 * slot;
  if (r > e) {
    float a = std::min(1.0f, 0.01f * (r - e)) * (0.8f + 0.2f * pf::sin(0.01f * r * (r - e)));
    float scale = n <= 1 ? 0.42f * s : n == 2 ? 0.7f * s : s;
    float mirror = cx > screenCenterX ? -1.0f : 1.0f;
    setAlphaClamped(a * level);
    drawSpriteRotScaled(customerImages.zombieFlare, cx, cy, 60 * pf::sin(float(r)), scale * mirror,
                        scale, 0);
    setAlphaClamped(level);
  }
  if (r == e + ZOMBIE_GROWL_AFTER) {
    burstParticles(int(cx), int(cy), 1);
    for (int j = 1; j <= 3; j++) p.wishKind[slot][j] = 0;
    playSfx(pf::rand(0, 1) ? SFX_MATCH3_ZOMBIEGROWL1 : SFX_MATCH3_ZOMBIEGROWL2, cx);
  }
}

// Places every request of the guest for this frame and keeps the place for the delivery glows.
void placeRequests(PlayerProfile& p, int slot, float cx, float cy, float s) {
  int n = customerRequestCount(p.customerCode[slot]);
  int age = p.customerAge[slot];
  float radius = requestRadius(n) * s;
  int remaining = 0;
  for (int j = 1; j <= n; j++)
    if (p.wishKind[slot][j] != 0) remaining++;
  int place = 0;
  for (int j = 1; j <= n; j++) {
    bool wanted = p.wishKind[slot][j] != 0;
    if (wanted) place++;
    float a = wanted ? requestBaseAngle(n, j, remaining, place) : requestBaseAngle(n, j, n, j);
    // Up to three requests swing gently; a ring of four or more turns round the guest.
    a += n <= 3 ? 15 * pf::sin(2.2f * age) : 0.5f * age;
    wishScreenX[slot][j] = cx + radius * pf::cos(a);
    wishScreenY[slot][j] = cy + radius * pf::sin(a);
  }
}

void drawRequests(const PlayerProfile& p, int slot, float s) {
  for (int j = 1; j <= CUSTOMER_REQUESTS; j++) {
    int wanted = p.wishKind[slot][j];
    if (wanted < 1 || wanted > 99) continue;
    float x = wishScreenX[slot][j], y = wishScreenY[slot][j];
    if (wanted <= 9) drawSpriteRotScaled(match3Images.piece[wanted], x, y, 0, 0.6f * s, 0.6f * s, 0);
    if (p.wishLevel[slot][j] > 3) drawSpriteRotScaled(customerImages.bubbleGlow, x, y, 0, s, s, 0);
    drawSpriteRotScaled(customerImages.bubble, x, y, 0, s, s, 0);
  }
}

bool allDelivered(const PlayerProfile& p, int slot) {
  for (int j = 1; j <= CUSTOMER_REQUESTS; j++)
    if (p.wishKind[slot][j] != 0) return false;
  return true;
}

}  // namespace

void updateCustomers() {
  PlayerProfile* pp = currentProfile();
  if (!pp) return;
  PlayerProfile& p = *pp;
  float level = pf::getAlpha();  // the level's fade alpha, in force while the board is drawn
  for (int slot = 1; slot <= CUSTOMER_LAST_SLOT; slot++) {
    int code = p.customerCode[slot];
    if (code == 0) continue;
    releaseReservations(slot);
    float cx = screenX(p.customerX[slot]);
    float cy = p.customerY[slot] + 2 * pf::sin(3.0f * p.customerAge[slot] + 188.0f * slot);
    if (customersMayAge()) p.customerAge[slot]++;
    float s = std::min(1.0f, 0.05f * p.customerAge[slot]);
    if (p.customerAge[slot] <= 0) continue;

    int n = customerRequestCount(code);
    bool zombie = code >= CUSTOMER_CODE_ZOMBIE && code < CUSTOMER_CODE_PICKY;
    int size = std::clamp(n, 1, CUSTOMER_SIZES);
    int look = std::clamp(p.customerLook[slot], 1, CUSTOMER_LOOKS);
    drawSpriteRotScaled(customerImages.look[look][size], cx, cy, 0, s, s, 0);
    if (zombie) runZombie(p, slot, cx, cy, s, level);
    placeRequests(p, slot, cx, cy, s);
    drawRequests(p, slot, s);

    if (!allDelivered(p, slot)) continue;
    int blast = spawnParticle(cx, cy, FX_BIG_BLAST, s, s);
    (void)blast;
    spawnGlowBubbles(cx, cy, std::min(frameRateHint / 6, 6), 7);
    p.customersServed++;
    playSfx(SFX_MATCH3_CUSTOMER, cx);
    // Each slot keeps bringing guests until the slots in use can meet what is left of the goal.
    if (p.customersServed > customerTarget - highestCustomerSlot) {
      p.customerCode[slot] = 0;
      p.customerAge[slot] = 0;
    } else {
      createCustomer(p.customerX[slot], p.customerY[slot], code, slot);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Delivery effects: glow, trail, pof, burst
// ---------------------------------------------------------------------------------------------------
namespace {

// Where a delivery flies: the kept screen position of its request, in whole units.
bool deliveryTarget(const Particle& q, float& tx, float& ty) {
  if (q.customer < 1 || q.customer > CUSTOMER_LAST_SLOT || q.requestSlot < 1 ||
      q.requestSlot > CUSTOMER_REQUESTS)
    return false;
  tx = float(int(wishScreenX[q.customer][q.requestSlot]));
  ty = float(int(wishScreenY[q.customer][q.requestSlot]));
  return true;
}

void customerGlowRule(int i, float) {
  Particle& q = particles[i];
  int c = q.kind - FX_CUSTOMER_GLOW;
  q.age++;
  glowsInFlight++;
  float tx = q.x, ty = q.y;
  if (!deliveryTarget(q, tx, ty)) {
    q.kind = 0;  // a glow without a request to fly to has nowhere to go
    return;
  }
  if (q.age == 1) {
    q.duration = DELIVERY_FRAMES;
    q.vx = (tx - q.x) / DELIVERY_FRAMES;
    q.vy = (ty - q.y) / DELIVERY_FRAMES;
  }
  float w = 150 * pf::sin(3.6f * float(i % 3 + 1) * q.age);
  q.x += q.vx;
  q.y += q.vy;
  if (q.age > q.duration - 10) {
    // The guest bobs and the ring turns: home in on where the request is now.
    q.x -= (q.x - tx) * 0.1f;
    q.y -= (q.y - ty) * 0.1f;
  }
  float dx = q.x + pf::cos(3.6f * q.age) * w, dy = q.y + pf::sin(3.6f * q.age) * w;
  float heading = angleBetween(dx, dy, q.prevX, q.prevY);
  q.prevX = dx;
  q.prevY = dy;
  int trail = spawnParticle(dx, dy, FX_COLOUR_TRAIL + c, 0, 0);
  if (trail > 0) particles[trail].heading = heading + 90;
  drawSpriteRotScaled(glowBallImage(c), dx, dy, 0, 0.6f + 0.1f * pf::rand(0, 8),
                      0.6f + 0.1f * pf::rand(0, 8), 0);
  if (q.age < q.duration) return;
  int slot = q.customer, request = q.requestSlot;
  q.kind = 0;
  customerBurst(tx, ty, c);
  if (PlayerProfile* p = currentProfile()) p->wishKind[slot][request] = 0;
}

// The coloured pof where a delivery lands, and the streaks a flying glow leaves.
void pofRule(int i, int c, const pf::Image& image, bool trail) {
  Particle& q = particles[i];
  q.age++;
  setAlphaClamped(q.age < 23 ? 1.0f : (32 - q.age) * 0.1f);
  applyEffectTint(glowTintOf(c));
  if (trail) {
    pf::setBlend(pf::BLEND_ADD);
    drawSpriteFrameRotScaled(image, q.x, q.y, q.age - 1, pf::imageFrames(image), q.heading, 0.7f, 2);
  } else {
    drawSpriteFrame(image, q.x, q.y, q.age - 1, pf::imageFrames(image));
  }
  if (q.age > 31) q.kind = 0;
}

void colourPofRule(int i, float) {
  pofRule(i, particles[i].kind - FX_COLOUR_POF, effectImages.pofHit, false);
}

void colourTrailRule(int i, float) {
  pofRule(i, particles[i].kind - FX_COLOUR_TRAIL, effectImages.pofTrace, true);
}

}  // namespace

void registerCustomerEffects() {
  setEffectRule(ROW_CUSTOMER_GLOW, customerGlowRule);
  setEffectRule(ROW_COLOUR_POF, colourPofRule);
  setEffectRule(ROW_COLOUR_TRAIL, colourTrailRule);
}

void customerBurst(float x, float y, int c) {
  playSfx(SFX_MATCH3_BUBBLE, x);
  spawnGlowBubbles(x, y, 5, c);
  for (int n = 1; n <= 18; n++)
    spawnGlowBubbles(x + 20 * pf::cos(20.0f * n), y + 20 * pf::sin(20.0f * n), 1, c);
  for (int n = 1; n <= 10; n++) {
    float vx = pf::cos(36.0f * n) * pf::rand(1, 7);
    float vy = pf::sin(36.0f * n) * pf::rand(1, 7);
    spawnParticle(x, y, FX_FALLING_GLOW + c, vx, vy);
  }
  spawnParticle(x, y, FX_COLOUR_POF + c, 0, 0);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------
void dumpCustomers(JsonWriter& j) {
  j.fields(CUSTOMER_FIELDS);
  PlayerProfile* p = currentProfile();
  j.field("customersServed", p ? p->customersServed : 0);
  j.beginArray("customers");
  for (int c = 1; p && c <= CUSTOMER_LAST_SLOT; c++) {
    if (p->customerCode[c] == 0) continue;
    int n = std::max(customerRequestCount(p->customerCode[c]), 1);
    j.beginObject(nullptr);
    j.field("slot", c);
    j.field("customerCode", p->customerCode[c]);
    j.field("customerX", p->customerX[c]);
    j.field("customerY", p->customerY[c]);
    j.field("customerAge", p->customerAge[c]);
    j.field("customerLook", p->customerLook[c]);
    j.table("wishKind", p->wishKind[c], 1, n);
    j.table("wishLevel", p->wishLevel[c], 1, n);
    j.table("wishReserved", p->wishReserved[c], 1, n);
    j.table("wishScreenX", wishScreenX[c], 1, n);
    j.table("wishScreenY", wishScreenY[c], 1, n);
    j.endObject();
  }
  j.endArray();
}
