// Collectables as a level goal, played through the real frame: the level is not won while one is
// still on the board, the sign beside the right panel counts them down, and the last one brought
// down wins.
#include <cstdint>
#include <vector>

#include "board_fixture.h"
#include "match3/draw.h"

namespace {
constexpr int COLUMNS = 5, ROWS = 6;

// The pixels of a canvas rectangle, to tell whether what is drawn there changed.
std::vector<uint32_t> canvasArea(int x0, int y0, int x1, int y1) {
  std::vector<uint32_t> px, area;
  int w = 0, h = 0;
  pf::readCanvas(px, w, h);
  for (int y = y0 * h / 1080; y < y1 * h / 1080; y++)
    for (int x = x0 * w / 1920; x < x1 * w / 1920; x++) area.push_back(px[size_t(y) * w + x] & 0xffffff);
  return area;
}
}  // namespace

class CollectablesTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    compile({"030.level"});
    player().difficulty = 1;
    start(30);
    runUntil(150);
    noMoveGiftUsed = 1;  // the painted board leaves no move; no free bomb may land on it
    // Three colours with no line and no move; the treasures keep their places.
    std::vector<std::string> rows;
    for (int r = 1; r <= ROWS; r++) {
      std::string row;
      for (int c = 1; c <= COLUMNS; c++) row += r == 1 && (c == 2 || c == 4) ? '.' : char('1' + (c + 2 * r) % 3);
      rows.push_back(row);
    }
    paint(rows);
  }
  // Empties the column under the treasure in column c and runs until it has left the board.
  void bringDown(int c) {
    const int before = player().collected;
    std::vector<std::string> rows(ROWS, std::string(COLUMNS, '.'));
    for (int r = 2; r <= ROWS; r++) rows[r - 1][c - 1] = '_';
    paint(rows);
    for (int i = 0; i < 100 && player().collected == before; i++) frame();
    ASSERT_EQ(player().collected, before + 1);
  }
  std::vector<uint32_t> signCount() {
    pf::setDrawingEnabled(true);
    frame();
    pf::setDrawingEnabled(false);
    const int signX = screenWidth - COLLECT_SIGN_FROM_PANEL;
    return canvasArea(signX + 100, 14, signX + 200, 56);
  }
};

TEST_F(CollectablesTest, TheLevelIsWonOnlyWhenTheLastTreasureIsBroughtDownAndTheSignCountsThem) {
  EXPECT_EQ(collectableTarget, 2);
  EXPECT_EQ(countCollectablesLeft(), 2);
  run(100);
  EXPECT_EQ(levelEndTimer, 0) << "no ground and no guests, but the treasures are still up";
  const std::vector<uint32_t> two = signCount();

  bringDown(2);
  EXPECT_EQ(countCollectablesLeft(), 1);
  for (int i = 0; i < 200 && (settleCooldown || matchCooldown); i++) frame();
  run(50);
  EXPECT_EQ(levelEndTimer, 0) << "one treasure is still on the board";
  const std::vector<uint32_t> one = signCount();
  EXPECT_NE(one, two) << "the sign still shows the old count";

  bringDown(4);
  for (int i = 0; i < 400 && levelEndTimer == 0; i++) frame();
  EXPECT_EQ(levelEndKind, 3) << "won";
  EXPECT_EQ(countCollectablesLeft(), 0);
}
