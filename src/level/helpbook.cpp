// Match-three help book. See helpbook.h.
//
// [SECTION] State and images
// [SECTION] Miniature boards and small pictures
// [SECTION] Pages
// [SECTION] The dialog
// [SECTION] Dump

#include "level/helpbook.h"

#include <algorithm>
#include <string>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "effects/particles.h"
#include "level/win.h"
#include "match3/board.h"
#include "match3/customers.h"
#include "match3/draw.h"
#include "present/fonts.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "widgets/glyphs.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State and images
// ---------------------------------------------------------------------------------------------------

int helpBrowseAll = 0;
int helpPageFrames = 0;

// What the dump writes of the help book.
static const StateField HELP_BOOK_FIELDS[] = {
    {"helpBrowseAll", helpBrowseAll},
    {"helpPageFrames", helpPageFrames},
};

namespace {

struct HelpImages {
  bool loaded = false;
  pf::Image oil, water, bubble, bubbleGlow, arrow, cursor;
};
HelpImages helpImages;

// The help book's own pictures; the board's images come from the match-three images.
const HelpImages& images() {
  HelpImages& h = helpImages;
  if (!h.loaded) {
    h.loaded = true;
    h.oil = loadImageChecked("data/ui/helpoilexpl.png");
    h.water = loadImageChecked("data/ui/helpwaterexpl.png");
    h.bubble = loadImageChecked("data/customers/pofbubble.png");
    h.bubbleGlow = loadImageChecked("data/customers/pofbubbleglow.png");
    h.arrow = loadImageChecked("data/ui/helparrow.png");
    h.cursor = loadImageChecked("data/ui/cursor.png");
    for (const pf::Image* i : {&h.oil, &h.water, &h.bubble, &h.bubbleGlow, &h.arrow})
      if (*i) pf::midHandleImage(*i);
  }
  return h;
}

int shownPage = 0;  // the page helpPageFrames counts for

}  // namespace

void openHelpBookAll() {
  helpPage = 1;
  helpBrowseAll = 1;
  helpPageFrames = 0;
  popupId = POPUP_HELP_BOOK;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Miniature boards and small pictures
// ---------------------------------------------------------------------------------------------------

namespace {

const pf::Image& groundImage(int ground) {
  static const pf::Image none;
  const Match3Images& m = match3Images;
  switch (ground) {
    case 1: return m.sand;
    case 2: return m.water;
    case 3: return m.choc;
    case 4: return m.moss;
    default: break;
  }
  if (ground >= 11 && ground <= 19) return effectImages.softGlow[ground - 10];
  return none;
}

// The wall pictures draw their bar along one side of a cell-sized square; shift the square so the
// bar lies on the edge asked for.
void drawWallOnEdge(int side, float ex, float ey) {
  if (side < 1 || side > 4) return;
  const float bar = 35;
  float dx = side == 2 ? -bar : side == 4 ? bar : 0;
  float dy = side == 1 ? bar : side == 3 ? -bar : 0;
  drawSprite(match3Images.side[side], ex + dx, ey + dy);
}

}  // namespace

void drawMiniBoard(float x, float y, const int pieces[9], const int marks[9], const int grounds[9],
                   const int walls[12], int pointer) {
  const Match3Images& m = match3Images;
  float alpha = pf::getAlpha();
  drawSprite(m.niner, x, y);
  auto cellX = [&](int k) { return x + 72.0f * float(k % 3 - 1); };
  auto cellY = [&](int k) { return y + 72.0f * float(k / 3 - 1); };
  for (int k = 0; k < 9; k++) drawSprite(groundImage(grounds[k]), cellX(k), cellY(k));
  for (int k = 0; k < 9; k++)
    if (pieces[k] >= 1 && pieces[k] <= PIECE_IMAGES) drawSprite(m.piece[pieces[k]], cellX(k), cellY(k));
  pf::setAlpha(alpha * 0.75f);
  for (int k = 0; k < 9; k++)
    if (marks[k] == 1) drawSprite(m.cellMark, cellX(k), cellY(k));
  pf::setAlpha(alpha);
  const float edges[12][2] = {{-36, -72}, {36, -72}, {-72, -36}, {0, -36}, {72, -36}, {-36, 0},
                              {36, 0},    {-72, 36}, {0, 36},    {72, 36}, {-36, 72}, {36, 72}};
  for (int e = 0; e < 12; e++)
    if (walls[e] > 0) drawWallOnEdge(walls[e], x + edges[e][0], y + edges[e][1]);
  if (pointer >= 1 && pointer <= 9) {
    // The cursor's tip rests a little inside the cell and nudges towards it, as if about to click.
    float nudge = 4.0f * pf::sin(float(helpPageFrames) * 9.0f);
    float px = cellX(pointer - 1) + 4 + nudge, py = cellY(pointer - 1) + 4 + nudge;
    pf::drawImage(images().cursor, px, py, 0);
  }
}

namespace {

struct Mini {
  int pieces[9] = {};
  int marks[9] = {};
  int grounds[9] = {};
  int walls[12] = {};
  int pointer = 0;
};

void drawMini(float x, float y, const Mini& b) {
  drawMiniBoard(x, y, b.pieces, b.marks, b.grounds, b.walls, b.pointer);
}

// A "this becomes that" arrow between two pictures, pointing right.
void drawArrow(float x, float y) { drawSpriteRotScaled(images().arrow, x, y, -90, 0.45f, 0.45f, 0); }

// A guest's wish bubble with a piece in it, six pieces around it on glows.
void drawCustomerPicture(float x, float y) {
  const HelpImages& h = images();
  const float radius = 125;
  for (int i = 0; i < 6; i++) {
    float a = 60.0f * float(i) + float(helpPageFrames) * 0.4f;
    float px = x + radius * pf::cos(a), py = y + radius * pf::sin(a);
    drawSpriteRotScaled(effectImages.softGlow[1 + i % 9], px, py, 0, 0.8f, 0.8f, 0);
    drawSprite(match3Images.piece[1 + i], px, py);
  }
  drawSpriteRotScaled(h.bubble, x, y, 0, 2.0f, 2.0f, 0);
  drawSpriteRotScaled(match3Images.piece[3], x, y, 0, 1.2f, 1.2f, 0);
}

// A guest as the board shows one: its picture, its wish bubbles hanging below it, a glow round the
// bubbles of a picky guest, and the flare of a zombie guest running out of patience.
void drawGuestPicture(float x, float y, int look, const int* wishes, int count, bool picky, bool zombie) {
  const HelpImages& h = images();
  const float scale = 1.6f;
  if (zombie) {
    float spin = 20.0f * pf::sin(float(helpPageFrames) * 6.0f);
    drawSpriteRotScaled(customerImages.zombieFlare, x, y, spin, scale, scale, 0);
  }
  drawSpriteRotScaled(customerImages.look[std::clamp(look, 1, CUSTOMER_LOOKS)][std::clamp(count, 1, CUSTOMER_SIZES)],
                      x, y, 0, scale, scale, 0);
  for (int j = 1; j <= count; j++) {
    float a = requestBaseAngle(count, j, count, j), r = requestRadius(count) * scale;
    float bx = x + r * pf::cos(a), by = y + r * pf::sin(a);
    drawSpriteRotScaled(match3Images.piece[wishes[j - 1]], bx, by, 0, 0.6f * scale, 0.6f * scale, 0);
    if (picky) drawSpriteRotScaled(h.bubbleGlow, bx, by, 0, scale, scale, 0);
    drawSpriteRotScaled(h.bubble, bx, by, 0, scale, scale, 0);
  }
}

void drawPiece(int kind, float x, float y, float scale = 1) {
  if (kind >= 1 && kind <= PIECE_IMAGES) drawSpriteRotScaled(match3Images.piece[kind], x, y, 0, scale, scale, 0);
}

void drawGlow(int k, float x, float y, float scale) {
  drawSpriteRotScaled(effectImages.softGlow[std::clamp(k, 1, 9)], x, y, 0, scale, scale, 0);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Pages
// ---------------------------------------------------------------------------------------------------
// Each page draws its paragraphs where the book's layout puts them and its pictures around them:
// pictures stand in the side columns when the text runs down the middle (450 units wide), and in a
// band below the text when the text spans the page.

constexpr int LINE = 33;  // units per paragraph line

void paragraph(int page, int entry, float dy, int width, bool leftAligned = false) {
  float cx = float(screenCenterX), cy = float(screenCenterY);
  std::string text = menuText(30 + page, entry);
  if (leftAligned)
    drawWrappedText(text, cx - 200, cy + dy, width, LINE, ALIGN_LEFT, 8);
  else
    drawWrappedText(text, cx, cy + dy, width, LINE, ALIGN_CENTER, 8);
}

// A paragraph that teaches firing a bomb, with the control that fires it on the device in use (the
// mouse's button, Enter or the pad's A) below its last line.
void firingParagraph(int page, int entry, float dy) {
  paragraph(page, entry, dy, 450);
  const float below = float(wrapText(menuText(30 + page, entry), 450, 8).size() * LINE) + 36;
  drawControlHintCentred(CONTROL_CONFIRM, menuText(46, CONTROL_WORD_SELECT), float(screenCenterX),
                         float(screenCenterY) + dy + below);
}

void page1(float cx, float cy) {
  paragraph(1, 2, -290, 950);
  Mini swap;
  const int p[9] = {1, 1, 4, 3, 5, 1, 2, 6, 3};
  std::copy(p, p + 9, swap.pieces);
  swap.marks[2] = swap.marks[5] = 1;
  swap.pointer = 6;
  drawMini(cx - 300, cy + 60, swap);
  drawCustomerPicture(cx + 300, cy + 60);
}

void page2(float cx, float cy) {
  paragraph(2, 2, -290, 950);
  paragraph(2, 3, 30, 1000);
  drawText(menuText(32, 4), cx, cy + 200, ALIGN_CENTER, 8);
  // One move: the 3 below the 6 goes up, three 3s stand in a row on the sand and sweep it away.
  Mini before, after;
  const int p[9] = {2, 4, 5, 3, 3, 6, 1, 2, 3};
  const int q[9] = {2, 4, 5, 3, 3, 3, 1, 2, 6};
  std::copy(p, p + 9, before.pieces);
  std::copy(q, q + 9, after.pieces);
  before.grounds[3] = before.grounds[4] = before.grounds[5] = 1;
  before.marks[5] = before.marks[8] = 1;
  before.pointer = 9;
  after.marks[3] = after.marks[4] = after.marks[5] = 1;
  drawMini(cx - 450, cy - 95, before);
  drawArrow(cx - 290, cy - 95);
  drawMini(cx - 130 - 0, cy - 95, after);
  // The moves bar of a level of 20 moves after 7 of them: each star's marker says how many moves
  // may be left at least to keep it, as the level's bar does; the third star is gone already.
  const pf::Image& moves = match3Images.helpMoves;
  float mx = cx + 330;
  drawSprite(moves, mx, cy - 95);
  const struct {
    const char* number;
    float dx;
  } marks[3] = {{"16", -102}, {"10", 0}, {"0", 165}};
  for (const auto& m : marks) drawText(m.number, mx + m.dx, cy - 95 + 52, ALIGN_CENTER, 2);
}

void page3(float cx, float cy) {
  paragraph(3, 2, -220, 450);
  firingParagraph(3, 3, 80);
  // Four in a row, the glow where the moved piece landed.
  for (int i = 0; i < 4; i++) {
    float x = cx - 518 + 72.0f * float(i);
    if (i == 1) drawGlow(3, x, cy - 200, 1.0f);
    drawPiece(3, x, cy - 200);
  }
  drawArrow(cx - 410, cy - 120);
  Mini bomb;
  const int p[9] = {1, 5, 2, 6, KIND_FOUR_BOMB, 4, 2, 1, 5};
  std::copy(p, p + 9, bomb.pieces);
  bomb.pointer = 5;
  drawMini(cx - 410, cy + 60, bomb);
  Mini blast;
  for (int k = 0; k < 9; k++) {
    blast.marks[k] = 1;
    blast.grounds[k] = 11 + (k == 4 ? 2 : 0);
  }
  drawMini(cx + 410, cy - 60, blast);
  drawGlow(2, cx + 410, cy + 190, 1.3f);
  drawPiece(KIND_FOUR_BOMB, cx + 410, cy + 190, 1.2f);
}

void page4(float cx, float cy) {
  paragraph(4, 2, -220, 450);
  firingParagraph(4, 3, 40);
  Mini bomb;
  const int p[9] = {4, 2, 6, 1, KIND_FIVE_BOMB, 3, 5, 6, 2};
  std::copy(p, p + 9, bomb.pieces);
  bomb.pointer = 5;
  drawMini(cx - 410, cy - 60, bomb);
  Mini targets;
  const int q[9] = {2, 5, 1, 6, 3, 4, 1, 2, 5};
  std::copy(q, q + 9, targets.pieces);
  targets.grounds[0] = targets.grounds[8] = 1;
  drawMini(cx + 410, cy - 60, targets);
  // A chain on the top-right piece, and a sparkle on each rocket's target.
  drawSprite(match3Images.chain, cx + 410 + 72, cy - 60 - 72);
  const float spin = float(helpPageFrames) * 4.0f;
  const float hits[3][2] = {{-72, -72}, {72, 72}, {72, -72}};
  for (const auto& t : hits)
    drawSpriteRotScaled(effectImages.sparkle, cx + 410 + t[0], cy - 60 + t[1], spin, 1.2f, 1.2f, 0);
  drawPiece(KIND_FIVE_BOMB, cx + 410, cy + 170, 1.2f);
}

void page5(float cx, float cy) {
  paragraph(5, 2, -220, 450);
  firingParagraph(5, 3, 60);
  Mini bomb;
  const int p[9] = {3, 1, 5, 2, KIND_SIX_BOMB, 6, 4, 3, 1};
  std::copy(p, p + 9, bomb.pieces);
  bomb.pointer = 5;
  drawMini(cx - 410, cy - 60, bomb);
  Mini flash;
  const int q[9] = {3, 0, 5, 0, 0, 0, 4, 0, 1};
  std::copy(q, q + 9, flash.pieces);
  for (int k : {1, 3, 4, 5, 7}) flash.marks[k] = 1;
  drawMini(cx + 410, cy - 60, flash);
  int frame = (helpPageFrames / 3) % 12;
  for (int i = -1; i <= 1; i += 2) {
    drawSpriteFrameRotScaled(effectImages.laser, cx + 410 + 72.0f * float(i), cy - 60, frame, 12, 0, 0.7f, 0.7f);
    drawSpriteFrameRotScaled(effectImages.laser, cx + 410, cy - 60 + 72.0f * float(i), frame, 12, 90, 0.7f, 0.7f);
  }
  drawGlow(5, cx - 410, cy + 190, 1.3f);
  drawPiece(KIND_SIX_BOMB, cx - 410, cy + 190, 1.2f);
}

void page6(float cx, float cy) {
  paragraph(6, 2, -240, 450);
  paragraph(6, 3, -20, 450);
  paragraph(6, 4, 190, 700);
  const int p[9] = {5, 2, 6, 1, 1, 4, 3, 1, 2};
  Mini sand, swept, moss, left;
  for (Mini* b : {&sand, &swept, &moss, &left}) std::copy(p, p + 9, b->pieces);
  // The swap of the lower 1 up into the middle row makes a line of three there.
  sand.pieces[5] = 4;
  sand.grounds[3] = sand.grounds[4] = sand.grounds[5] = 1;
  sand.pointer = 8;
  // After the swap: the line of three stands where the sand was, and the star went down.
  swept.pieces[5] = 1;
  swept.pieces[7] = 4;
  swept.marks[3] = swept.marks[4] = swept.marks[5] = 1;
  moss.pieces[5] = 1;
  moss.pieces[7] = 4;
  moss.grounds[3] = moss.grounds[4] = moss.grounds[5] = 4;
  moss.marks[3] = moss.marks[4] = moss.marks[5] = 1;
  left.grounds[3] = left.grounds[4] = left.grounds[5] = 1;
  drawMini(cx - 470, cy - 210, sand);
  drawMini(cx + 470, cy - 210, swept);
  drawMini(cx - 470, cy + 50, moss);
  drawMini(cx + 470, cy + 50, left);
  // Before on the left, after on the right: an arrow leads from each picture to its outcome.
  for (float y : {cy - 210, cy + 50}) {
    drawArrow(cx - 295, y);
    drawArrow(cx + 295, y);
  }
  drawSpriteRotScaled(match3Images.helpSand, cx - 470, cy + 240, 0, 0.6f, 0.6f, 0);
}

void page7(float cx, float cy) {
  paragraph(7, 2, -290, 950);
  paragraph(7, 3, 190, 660);
  Mini chained, free;
  const int p[9] = {4, 6, 2, 1, 1, 1, 3, 5, 6};
  std::copy(p, p + 9, chained.pieces);
  std::copy(p, p + 9, free.pieces);
  chained.marks[3] = chained.marks[4] = chained.marks[5] = 1;
  drawMini(cx - 420, cy - 20, chained);
  drawSprite(match3Images.chain, cx - 420, cy - 20);
  drawSprite(match3Images.chain, cx - 420 + 72, cy - 20);
  drawSprite(match3Images.helpChain, cx, cy - 20);
  free.pieces[3] = free.pieces[4] = free.pieces[5] = 0;
  for (int k : {3, 4, 5}) free.grounds[k] = 12;
  drawMini(cx + 420, cy - 20, free);
}

void page8(float cx, float cy) {
  paragraph(8, 2, -235, 450);
  paragraph(8, 3, 70, 450);
  Mini falling, landed, beside, blasted;
  const int p[9] = {KIND_WOOD, 3, 5, 2, 6, 1, 4, 2, 3};
  std::copy(p, p + 9, falling.pieces);
  falling.marks[0] = 1;
  const int q[9] = {3, 5, 1, 4, 2, 6, KIND_WOOD, 2, 1};
  std::copy(q, q + 9, landed.pieces);
  landed.marks[6] = 1;
  const int r[9] = {1, 4, 5, KIND_WOOD, 6, 6, 2, 3, 1};
  std::copy(r, r + 9, beside.pieces);
  beside.pieces[5] = 6;
  beside.pieces[2] = 6;
  beside.pieces[4] = 6;
  beside.marks[2] = beside.marks[4] = beside.marks[5] = 1;
  beside.pointer = 3;
  std::copy(r, r + 9, blasted.pieces);
  blasted.pieces[3] = 0;
  blasted.pieces[4] = blasted.pieces[5] = 0;
  blasted.grounds[3] = 13;
  drawMini(cx - 430, cy - 200, falling);
  drawMini(cx + 430, cy - 200, landed);
  drawMini(cx - 430, cy + 60, beside);
  drawMini(cx + 430, cy + 60, blasted);
  drawSpriteRotScaled(match3Images.helpWood, cx + 430, cy + 240, 0, 0.6f, 0.6f, 0);
}

void page9(float cx, float cy) {
  paragraph(9, 2, -188, 600, true);
  paragraph(9, 3, 102, 600, true);
  Mini blocked, broken;
  const int p[9] = {2, 5, 3, 4, KIND_WOOD, 6, 1, 1, 1};
  std::copy(p, p + 9, blocked.pieces);
  blocked.walls[8] = 3;  // the wall under the block faces the line below
  blocked.marks[6] = blocked.marks[7] = blocked.marks[8] = 1;
  drawMini(cx - 430, cy - 130, blocked);
  const int q[9] = {2, 5, 1, 4, KIND_WOOD, 1, 6, 3, 1};
  std::copy(q, q + 9, broken.pieces);
  broken.walls[8] = 3;
  broken.marks[2] = broken.marks[5] = broken.marks[8] = 1;
  broken.grounds[4] = 11;
  drawMini(cx - 430, cy + 160, broken);
}

void page10(float cx, float cy) {
  paragraph(10, 2, -195, 600, true);
  paragraph(10, 3, 102, 600, true);
  Mini b;
  const int p[9] = {3, 0, 5, 2, KIND_ICE, 6, 4, 4, 4};
  std::copy(p, p + 9, b.pieces);
  b.marks[6] = b.marks[7] = b.marks[8] = 1;
  drawMini(cx - 430, cy - 110, b);
  // Stone loses a piece of itself at each of its three hits.
  for (int i = 0; i < 3; i++) drawPiece(KIND_STONE_3 - i, cx - 520 + 90.0f * float(i), cy + 170);
}

void chocolateOrWater(int page, float cx, float cy, int ground, const pf::Image& explained) {
  paragraph(page, 2, -220, 450);
  paragraph(page, 3, 70, 450);
  const int p[9] = {4, 2, 5, 3, 3, 1, 6, 3, 2};
  Mini covered, cleared, spreading, spread;
  for (Mini* b : {&covered, &cleared, &spreading, &spread}) std::copy(p, p + 9, b->pieces);
  covered.pieces[5] = 3;
  covered.pieces[7] = 1;
  covered.grounds[3] = covered.grounds[4] = covered.grounds[5] = ground;
  cleared.pieces[5] = 3;
  cleared.pieces[7] = 1;
  spreading.grounds[1] = ground;
  spread.grounds[1] = spread.grounds[4] = ground;
  if (page == 13) spread.grounds[3] = ground;
  drawMini(cx - 430, cy - 180, covered);
  drawMini(cx + 430, cy - 180, cleared);
  drawMini(cx - 430, cy + 80, spreading);
  drawMini(cx + 430, cy + 80, spread);
  drawSpriteRotScaled(explained, cx - 430, cy + 245, 0, 0.5f, 0.5f, 0);
}

void page12(float cx, float cy) {
  paragraph(12, 2, -290, 950);
  // Four of the wished colour in a row, and the guest whose glowing bubble asks for them.
  for (int i = 0; i < 4; i++) {
    float x = cx - 408 + 72.0f * float(i);
    drawSprite(match3Images.cellMark, x, cy + 60);
    drawPiece(3, x, cy + 60);
  }
  drawArrow(cx, cy + 60);
  const int wish[1] = {3};
  drawGuestPicture(cx + 300, cy - 10, 2, wish, 1, true, false);
}

void page14(float cx, float cy) {
  paragraph(14, 2, -290, 950);
  const int wishes[2] = {5, 2};
  drawGuestPicture(cx, cy + 20, 4, wishes, 2, false, true);
}

// A collectable on its way down a column, and the column after it reached the bottom row.
void page15(float cx, float cy) {
  paragraph(15, 2, -235, 450);
  paragraph(15, 3, 70, 450);
  Mini high, low, gone;
  const int p[9] = {3, KIND_FIRST_COLLECTABLE, 5, 4, 4, 4, 6, 2, 3};
  std::copy(p, p + 9, high.pieces);
  high.marks[3] = high.marks[4] = high.marks[5] = 1;
  const int q[9] = {5, 1, 2, 3, KIND_FIRST_COLLECTABLE, 5, 6, 6, 6};
  std::copy(q, q + 9, low.pieces);
  low.marks[6] = low.marks[7] = low.marks[8] = 1;
  const int r[9] = {2, 4, 5, 5, 1, 3, 3, 2, 2};
  std::copy(r, r + 9, gone.pieces);
  drawMini(cx - 430, cy - 200, high);
  drawMini(cx + 430, cy - 200, low);
  drawMini(cx + 430, cy + 60, gone);
  // The sign of the level screen, counted down to nothing: the goal is met.
  float signX = cx - 430 - 110, signY = cy + 20;
  drawSprite(match3Images.collectSign, signX, signY);
  drawSpriteRotScaled(match3Images.piece[KIND_FIRST_COLLECTABLE], signX + 44, signY + 35, 0, 0.5f, 0.5f, 0);
  drawText("0", signX + 190, signY + 20, ALIGN_RIGHT, 1);
}

void drawHelpPage(int page) {
  float cx = float(screenCenterX), cy = float(screenCenterY);
  switch (page) {
    case 1: page1(cx, cy); break;
    case 2: page2(cx, cy); break;
    case 3: page3(cx, cy); break;
    case 4: page4(cx, cy); break;
    case 5: page5(cx, cy); break;
    case 6: page6(cx, cy); break;
    case 7: page7(cx, cy); break;
    case 8: page8(cx, cy); break;
    case 9: page9(cx, cy); break;
    case 10: page10(cx, cy); break;
    case 11: chocolateOrWater(11, cx, cy, 3, images().oil); break;
    case 12: page12(cx, cy); break;
    case 13: chocolateOrWater(13, cx, cy, 2, images().water); break;
    case 14: page14(cx, cy); break;
    case 15: page15(cx, cy); break;
    default: break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] The dialog
// ---------------------------------------------------------------------------------------------------

void runHelpBook() {
  float cx = float(screenCenterX), cy = float(screenCenterY);
  // A page number handed over by the level help or a saved state is outside input here.
  helpPage = std::clamp(helpPage, 1, HELP_PAGES);
  int first = helpBrowseAll ? 1 : std::clamp(firstHelpPage, 1, HELP_PAGES);
  int last = helpBrowseAll ? HELP_PAGES : std::clamp(lastHelpPage, first, HELP_PAGES);
  helpPage = std::clamp(helpPage, first, last);
  if (helpPage != shownPage) {
    shownPage = helpPage;
    helpPageFrames = 0;
  }
  helpPageFrames++;

  drawBigPanel(cx, cy, menuText(30 + helpPage, 1));
  float alpha = pf::getAlpha();
  setAlphaClamped(alpha * std::min(1.0f, float(helpPageFrames) * 0.1f));
  drawHelpPage(helpPage);
  pf::setAlpha(alpha);

  float by = cy + 330;
  int backLayer = helpPage > first ? 2 : -1;
  int nextLayer = helpPage < last ? 2 : -1;
  if (drawButton(cx - 300, by, 3, backLayer, menuText(21, 1), 1) == BUTTON_CLICKED) helpPage--;
  if (drawButton(cx + 300, by, 3, nextLayer, menuText(21, 2), 1) == BUTTON_CLICKED) helpPage++;
  if (drawButton(cx, by, 3, 2, menuText(21, 3), 1) == BUTTON_CLICKED || escapeHit()) popupFadeDir = 2;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpHelpBook(JsonWriter& j) {
  j.fields(HELP_BOOK_FIELDS);
}
