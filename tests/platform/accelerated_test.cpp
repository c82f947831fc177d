// The accelerated path draws the picture the software compositor draws. Both run on the same X
// display (an Xvfb of the test's own, with Mesa's GL drawn in software behind SDL's renderer) and
// their read-back pixels are compared: first the drawing operations one by one, then busy scenes of
// the game through the simulator.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/harness_util.h"
#include "platform/platform.h"
#include "app/app.h"
#include "core/display.h"
#include "core/settings.h"
#include "effects/particles.h"
#include "level/level.h"
#include "match3/board.h"
#include "player/levels.h"
#include "player/profile.h"
#include "resort/resort.h"
#include "timemgmt/timemgmt.h"
#include "support/support.h"

namespace {

using testutil::at;
using testutil::Canvas;

// An Xvfb of the test's own for as long as the object lives. The server picks a free display itself
// and names it once it is ready, so cases running side by side never share or race for one.
struct OwnXServer {
  pid_t pid = -1;
  std::string display;
  OwnXServer() {
    int ends[2];
    if (pipe(ends) != 0) return;
    pid_t child = fork();
    if (child == 0) {
      close(ends[0]);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      std::string fd = std::to_string(ends[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    if (child < 0) {
      close(ends[0]);
      return;
    }
    pid = child;
    std::string number;
    pollfd ready = {ends[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 20000) > 0 && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    if (number.empty()) return;
    // Connections are taken once the socket is there; on a loaded machine that can lag the name.
    std::string socket = "/tmp/.X11-unix/X" + number;
    for (int wait = 0; wait < 100 && !std::filesystem::exists(socket); wait++) usleep(50000);
    usleep(200000);
    display = ":" + number;
  }
  ~OwnXServer() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

struct Difference {
  double meanPerChannel = 0;  // over every channel of every pixel
  double farShare = 0;        // share of pixels with a channel more than 48 apart
};

Difference compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Difference d;
  if (a.size() != b.size() || a.empty()) {
    d.meanPerChannel = d.farShare = 1e9;
    return d;
  }
  double sum = 0;
  size_t far = 0;
  for (size_t i = 0; i < a.size(); i++) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      int c = std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255));
      sum += c;
      worst = std::max(worst, c);
    }
    far += worst > 48;
  }
  d.meanPerChannel = sum / double(a.size() * 3);
  d.farShare = double(far) / double(a.size());
  return d;
}

bool readPng(const std::string& path, std::vector<uint32_t>& px, int& w, int& h) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_BGRA;
  w = int(img.width);
  h = int(img.height);
  px.resize(size_t(w) * h);
  return png_image_finish_read(&img, nullptr, px.data(), w * 4, nullptr) != 0;
}

class Accelerated : public ::testing::Test {
 protected:
  OwnXServer x;
  support::ScratchFolder dir{"gpu"};
  // The choice of display and path goes back as it was, for the cases after this one.
  struct SavedVariable {
    std::string name, value;
    bool set = false;
  };
  std::vector<SavedVariable> saved;
  void SetUp() override {
    for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER", "PALMORA_RENDERER"}) {
      const char* v = std::getenv(name);
      saved.push_back({name, v ? v : "", v != nullptr});
    }
    ASSERT_FALSE(x.display.empty()) << "could not start an Xvfb for the accelerated path";
  }
  void TearDown() override {
    pf::shutdown();
    for (const SavedVariable& v : saved) {
      if (v.set)
        setenv(v.name.c_str(), v.value.c_str(), 1);
      else
        unsetenv(v.name.c_str());
    }
  }
  // Opens the headless harness on the X display through the path asked for.
  void open(const char* renderer, int windowW, int windowH) {
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("PALMORA_RENDERER", renderer, 1);
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; attempt++) {  // a loaded server may answer late
      opened = pf::openHeadless(windowW, windowH, 1920, 1080);
      if (!opened) usleep(300000);
    }
    ASSERT_TRUE(opened);
  }
};

// Every kind of draw the game makes, on a background with texture, so blending shows.
void drawEveryKindOfDraw(const std::string& dir) {
  static pf::Image ground, glow, piece, strip, half;
  static pf::ImageFont font;
  if (!ground) {
    std::vector<uint32_t> px(64 * 64), spot(32 * 32), disc(48 * 48), cells(20 * 10);
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) px[y * 64 + x] = 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 90;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++) {
        float r = std::hypot(x - 15.5f, y - 15.5f) / 16;
        uint32_t a = r >= 1 ? 0 : uint32_t(255 * (1 - r));
        spot[y * 32 + x] = a << 24 | 0xFFC040u;
      }
    for (int y = 0; y < 48; y++)
      for (int x = 0; x < 48; x++)
        disc[y * 48 + x] = std::hypot(x - 23.5f, y - 23.5f) < 22 ? 0xFF2080F0u | uint32_t(x * 5) << 16 : 0;
    for (int y = 0; y < 10; y++)
      for (int x = 0; x < 20; x++) cells[y * 20 + x] = x < 10 ? 0xFFFF0000u : 0xFF00FF00u;
    pf::writePng(dir + "ground.png", px.data(), 64, 64);
    pf::writePng(dir + "glow.png", spot.data(), 32, 32);
    pf::writePng(dir + "piece.png", disc.data(), 48, 48);
    pf::writePng(dir + "strip.png", cells.data(), 20, 10);
    ground = pf::loadImage(dir + "ground.png");
    glow = pf::loadImage(dir + "glow.png");
    piece = pf::loadImage(dir + "piece.png");
    strip = pf::loadAnimImage(dir + "strip.png", 10, 10, 0, 2);
    half = pf::loadImage(testutil::solidPng(dir, "half.png", 16, 16, 0x80FFFFFF));
    font = pf::loadImageFont(std::string(PALMORA_GAME_DIR) + "/data/texts/ZOD.otf", 40, 0);
  }
  ASSERT_TRUE(ground && glow && piece && strip && half && font);
  pf::cls();
  pf::autoMidHandle(false);
  pf::setBlend(pf::BLEND_ALPHA);
  pf::setAlpha(1);
  pf::setColor(255, 255, 255);
  pf::setRotation(0);
  pf::setScale(30, 16.875f);  // the ground stretched over the whole canvas
  pf::drawImage(ground, 0, 0, 0);
  pf::setScale(1, 1);
  pf::midHandleImage(piece);
  pf::midHandleImage(glow);
  for (int i = 0; i < 12; i++) {  // pieces: plain, scaled, rotated, faded, tinted
    pf::setAlpha(i % 3 == 2 ? 0.6f : 1);
    pf::setColor(255, i % 4 == 3 ? 120 : 255, 255);
    pf::setRotation(i % 2 ? float(i * 17) : 0);
    pf::setScale(0.5f + 0.25f * float(i % 5), 0.5f + 0.25f * float(i % 5));
    pf::drawImage(piece, 150 + i * 130, 200, 0);
  }
  pf::setRotation(0);
  pf::setColor(255, 255, 255);
  pf::setBlend(pf::BLEND_ADD);  // glows pile up
  for (int i = 0; i < 60; i++) {
    pf::setAlpha(0.3f + 0.01f * float(i));
    pf::setScale(1 + 0.05f * float(i), 1 + 0.05f * float(i));
    pf::drawImage(glow, 200 + (i * 97) % 1500, 420 + (i * 53) % 200, 0);
  }
  pf::setBlend(pf::BLEND_ALPHA);
  pf::setAlpha(1);
  pf::setScale(4, 4);
  pf::drawImage(half, 100, 700, 0);
  pf::drawImage(strip, 300, 700, 0);  // neighbouring frames must not bleed into each other
  pf::drawImage(strip, 400, 700, 1);
  pf::setScale(1, 1);
  pf::setViewport(600, 650, 300, 100);  // a clipped panel
  pf::setScale(8, 8);
  pf::drawImage(piece, 750, 700, 0);
  pf::setScale(1, 1);
  pf::setViewport(0, 0, 1920, 1080);
  pf::setImageFont(font);
  pf::setColor(255, 240, 200);
  pf::drawText("Palmora: sun, sea & zombies", 1000, 700);
  pf::setScale(1.5f, 1.5f);
  pf::drawText("Level complete!", 1000, 800);
  pf::setScale(1, 1);
  pf::setColor(255, 255, 255);
}

// The same operations through both paths agree pixel for pixel within rounding, and the accelerated
// path really drew them (a texture per draw would have shown up as a blank frame on failure).
TEST_F(Accelerated, EveryKindOfDrawLooksTheSameOnBothPaths) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1000, 700}}) {  // the second letterboxed
    std::vector<uint32_t> pictures[2];
    int i = 0;
    for (const char* renderer : {"software", "accelerated"}) {
      open(renderer, w, h);
      for (int frame = 0; frame < 2; frame++) {  // the second frame finds the first one's state
        drawEveryKindOfDraw(dir.path);
        ASSERT_TRUE(pf::flip(0));
      }
      Canvas c;
      ASSERT_EQ(c.width, w);
      ASSERT_EQ(c.height, h);
      pictures[i++] = c.px;
      if (const char* keep = std::getenv("PALMORA_SHOTS"))
        pf::saveCanvasPng(std::string(keep) + "/draws-" + std::to_string(w) + "-" + renderer + ".png");
      pf::shutdown();
    }
    Difference d = compare(pictures[0], pictures[1]);
    std::printf("%dx%d: mean difference %.3f, far pixels %.5f\n", w, h, d.meanPerChannel, d.farShare);
    EXPECT_LT(d.meanPerChannel, 1.0) << w << "x" << h;
    EXPECT_LT(d.farShare, 0.002) << w << "x" << h;
    // Spot checks that mean the picture is there at all: the stretched ground, the additive glows.
    EXPECT_NE(pictures[1][size_t(h / 2) * w + w / 2] & 0xFFFFFF, 0u);
  }
}

// Grabbing the frame drawn so far reads the target, and the grabbed image draws again.
TEST_F(Accelerated, GrabbedPartOfTheFrameDrawsBack) {
  open("accelerated", 1920, 1080);
  pf::Image red = pf::loadImage(testutil::solidPng(dir.path, "red.png", 40, 40, 0xFFFF0000));
  pf::Image grabbed = pf::createImage(40, 40, 1);
  ASSERT_TRUE(red && grabbed);
  pf::cls();
  pf::drawImage(red, 100, 100, 0);
  pf::grabImage(grabbed, 80, 80, 0);  // half red, half black
  pf::cls();
  pf::drawImage(grabbed, 500, 500, 0);
  Canvas c;
  EXPECT_EQ(at(c, 530, 530), 0xFFFF0000u);
  EXPECT_EQ(at(c, 505, 505), 0xFF000000u);
  pf::shutdown();
}

// The game's own busy scenes: the level with the most cells at the height of a cascade, a zombie
// level with its zombies on the march, the resort. The game's tables are global and start once per
// process, so each path draws them in a child process of its own, into PNG files.
int drawGameScenes(const std::string& out) {
  pf::overrideAppDataFolder(out + "user");
  pf::overrideDisplay(1920, 1080, {{1920, 1080}});
  startOptions.headless = true;
  startOptions.seeded = true;
  startOptions.seed = 4;
  startOptions.windowWidth = 960;  // the canvas scaled down, as a small window shows it
  startOptions.windowHeight = 540;
  if (!startUp() || !levelCatalogueError.empty()) return 1;
  togglescreensize(0, 0);
  resetProfile(1);
  profiles[1].name = "Ada";
  profiles[1].difficulty = 1;
  profiles[1].tmFlag = 1;  // no help over the zombies
  currentPlayer = 1;
  mouseInputEnabled = 1;
  int busiest = 0, cells = -1, zombies = 0;
  for (int l = 1; l <= MAX_LEVELS; l++) {
    if (levelModeOf(l) == MODE_TIME_MANAGEMENT && !zombies) zombies = l;
    if (levelModeOf(l) != MODE_MATCH3) continue;
    int n = 0;
    for (int c = 1; c <= BOARD_COLUMNS; c++)
      for (int r = 1; r <= BOARD_ROWS; r++) n += levelDef(l).cellLayer[c][r] > 1;
    if (n > cells) {
      busiest = l;
      cells = n;
    }
  }
  if (!busiest || !zombies) return 1;
  auto frames = [](int n) {
    for (int i = 0; i < n; i++) mainLoopIteration();
  };
  playLevel = busiest;
  instgame();
  frames(30);
  const int kinds[] = {FX_FALLING_GLOW + 4, FX_FADING_GLOW + 5, FX_STAR_SPARK + 1, FX_DIRT + 2,
                       FX_CONFETTI + 3,     FX_GLOW_PULSE + 7,  FX_LARGE_GLOW + 2};
  for (int i = 0; i < 400; i++)
    spawnParticle(pf::rnd(400, 1500), pf::rnd(100, 950), kinds[i % 7], pf::rnd(-3, 3), pf::rnd(-3, 3));
  for (int i = 0; i < 100; i++) spawnGlowBubble(pf::rand(400, 1500), pf::rand(100, 950), 80, 1 + i % 9);
  frames(8);
  if (!pf::saveCanvasPng(out + "level.png")) return 1;
  playLevel = zombies;
  instgame();
  frames(20);
  for (int i = 0; i < 3; i++) {
    int z = releaseTmZombie();
    if (z) tmZombies[z].walked = float(500 + 250 * i);  // on the sand, not still behind the edge
  }
  frames(60);
  if (!pf::saveCanvasPng(out + "zombies.png")) return 1;
  fillPartList();
  for (int i = 1; i <= 15; i++) profiles[1].buildingParts[partList[i]] = PART_VALUE_LAST;
  enterResort();
  frames(40);
  if (!pf::saveCanvasPng(out + "resort.png")) return 1;
  pf::shutdown();
  return 0;
}

TEST_F(Accelerated, GameScenesLookTheSameOnBothPaths) {
  const char* renderers[2] = {"software", "accelerated"};
  for (const char* renderer : renderers) {
    std::string out = dir.path + renderer + "/";
    std::filesystem::create_directories(out);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      setenv("DISPLAY", x.display.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("PALMORA_RENDERER", renderer, 1);
      int status = drawGameScenes(out);
      std::fflush(nullptr);
      _exit(status);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << renderer << " could not draw the scenes";
  }
  for (const char* scene : {"level", "zombies", "resort"}) {
    std::vector<uint32_t> pictures[2];
    int w[2] = {0, 0}, h[2] = {0, 0};
    for (int i = 0; i < 2; i++) {
      std::string png = dir.path + renderers[i] + "/" + scene + ".png";
      ASSERT_TRUE(readPng(png, pictures[i], w[i], h[i])) << png;
      if (const char* keep = std::getenv("PALMORA_SHOTS"))
        std::filesystem::copy_file(png, std::string(keep) + "/" + scene + "-" + renderers[i] + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_EQ(w[0], 960);
    ASSERT_EQ(w[0], w[1]);
    ASSERT_EQ(h[0], h[1]);
    Difference d = compare(pictures[0], pictures[1]);
    std::printf("%s: mean difference %.3f, far pixels %.5f\n", scene, d.meanPerChannel, d.farShare);
    // Hundreds of glows piled up add their rounding; a sprite drawn wrong shows as far pixels.
    EXPECT_LT(d.meanPerChannel, 2.0) << scene;
    EXPECT_LT(d.farShare, 0.002) << scene;
  }
}

}  // namespace
