// Player management dialogs. See players.h.
//
// [SECTION] State and images
// [SECTION] Ranking and names
// [SECTION] Player list
// [SECTION] Name entry
// [SECTION] Delete confirmation
// [SECTION] Dump

#include "menus/players.h"

#include <algorithm>
#include <cmath>

#include "core/frame.h"
#include "core/display.h"
#include "core/dump.h"
#include "core/settings.h"
#include "player/profile.h"
#include "present/fonts.h"
#include "present/sound.h"
#include "present/sprites.h"
#include "present/texts.h"
#include "widgets/focus.h"
#include "widgets/popup.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State and images
// ---------------------------------------------------------------------------------------------------

int playerRank[16] = {};
int nameLength = 0;
int previousPlayer = -1;
int nameEntryFromMenu = 0;
int nameKeyboardShown = 0;

namespace {

pf::Image rowImage, selectedRowImage, nameFieldImage;

// The slot being named and how it was before, so a cancelled entry can put it back.
int namingSlot = 0;
PlayerProfile namingBackup;

// What the dump writes of the player dialogs; the names are the profiles'.
const StateField PLAYER_DIALOG_FIELDS[] = {
    {"playerRank", playerRank, 1, MAX_PLAYERS},
    {"nameLength", nameLength},
    {"previousPlayer", previousPlayer},
    {"nameEntryFromMenu", nameEntryFromMenu},
    {"nameKeyboardShown", nameKeyboardShown},
    {"namingSlot", namingSlot},
};

float centreX() { return float(screenCenterX); }
float centreY() { return float(screenCenterY); }

}  // namespace

void loadPlayerListImages() {
  if (!rowImage) rowImage = loadImageChecked("data/ui/bar.png");
  if (!selectedRowImage) selectedRowImage = loadImageChecked("data/ui/bar2.png");
  if (!nameFieldImage) nameFieldImage = loadImageChecked("data/ui/createplayer.png");
  for (const pf::Image* i : {&rowImage, &selectedRowImage, &nameFieldImage})
    if (*i) pf::midHandleImage(*i);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Ranking and names
// ---------------------------------------------------------------------------------------------------

void rankPlayers() {
  int money[MAX_PLAYERS + 1];
  for (int i = 1; i <= MAX_PLAYERS; i++) {
    money[i] = profiles[i].money;
    playerRank[i] = i;
  }
  // Neighbour swaps only where strictly poorer, so players with equal money keep slot order.
  for (int pass = 1; pass <= MAX_PLAYERS; pass++)
    for (int j = 1; j < MAX_PLAYERS; j++)
      if (money[playerRank[j]] < money[playerRank[j + 1]]) std::swap(playerRank[j], playerRank[j + 1]);
}

bool nameAccepts(const std::string& name, int c) {
  // Control characters (Escape and Tab reach the queue too) and the C1 block have no picture in the
  // font; everything above 255 cannot be stored in the profile file at all.
  bool printable = (c >= 32 && c <= 126) || (c >= 160 && c <= 255);
  return printable && textWidthInStyle(name, 1) < NAME_MAX_WIDTH;
}

int finishName() {
  if (!validPlayerSlot(currentPlayer)) return 1;
  PlayerProfile& p = profiles[currentPlayer];
  // The profile stores the name without surrounding blanks; a name of blanks only would come back as
  // a free slot after the next start, losing the player.
  p.name = pf::trim(p.name);
  if (p.name.empty()) p.name = menuText(5, 5);
  return 1;
}

void confirmName() {
  nameLength = 0;
  savesettings(0);
  if (validPlayerSlot(currentPlayer)) saveProfile(currentPlayer);
  bool thenPlay = nameEntryFromMenu == 2 && validPlayerSlot(currentPlayer);
  nameEntryFromMenu = 0;
  namingSlot = 0;
  playSfx(SFX_MENU_SELECT, centreX());
  if (!thenPlay) {
    popupFadeDir = 2;
    return;
  }
  // Named by pressing Play: the player wanted to play, so the pace choice follows at once, with the
  // darkening kept instead of faded out and in again.
  pop(POPUP_DIFFICULTY);
  popupFade = POPUP_FADE_FRAMES;
}

namespace {

// Makes slot the player being named: a fresh profile with an empty name and a new tag.
void beginNaming(int slot) {
  namingSlot = slot;
  namingBackup = profiles[slot];
  resetProfile(slot);
  profiles[slot].playerTag = int(pf::rnd(0, 100000));
  currentPlayer = slot;
  nameLength = 0;
  nameKeyboardShown = 0;
}

void cancelNaming() {
  if (validPlayerSlot(namingSlot)) profiles[namingSlot] = namingBackup;
  namingSlot = 0;
  nameLength = 0;
}

}  // namespace

void openNameEntryFromMenu(bool thenPlay) {
  int slot = 0;
  for (int s = 1; s <= MAX_PLAYERS && !slot; s++)
    if (profiles[s].name.empty()) slot = s;
  if (!slot) {
    pop(POPUP_PLAYER_LIST);
    return;
  }
  beginNaming(slot);
  previousPlayer = -1;
  nameEntryFromMenu = thenPlay ? 2 : 1;
  pop(POPUP_NEW_PLAYER);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Player list
// ---------------------------------------------------------------------------------------------------

namespace {

void openNameEntryFromList() {
  int slot = 0;
  for (int s = 3; s <= MAX_PLAYERS && !slot; s++)
    if (profiles[s].name.empty()) slot = s;
  if (!slot) return;
  previousPlayer = currentPlayer;
  beginNaming(slot);
  nameEntryFromMenu = 0;
  pop(POPUP_NEW_PLAYER);
  popupFade = POPUP_FADE_FRAMES;
}

}  // namespace

void runPlayerListDialog() {
  float cx = centreX(), cy = centreY();
  rankPlayers();
  drawMediumPanel(cx, cy, menuText(4, 1));
  drawText(menuText(4, 8), cx, cy - 210, ALIGN_CENTER, 8);

  float alpha = pf::getAlpha();
  int rows = 0;
  for (int i = 1; i <= 9; i++) {
    int s = playerRank[i];
    if (profiles[s].name.empty()) continue;
    float ry = float(int(cy - 180) + 75 * rows + 75);
    rows++;
    drawSprite(s == currentPlayer ? selectedRowImage : rowImage, cx, ry + 10);
    bool hovered = cx - 230 < float(mouseX) && float(mouseX) < cx + 230 && ry - 25 < float(mouseY) &&
                   float(mouseY) < ry + 45;
    if (s == currentPlayer) focusStartsHere();
    const int focus = focusTarget("player " + profiles[s].name, cx, ry + 10, 236, 30, 2);
    const bool settled = popupFade == POPUP_FADE_FRAMES && popupFadeDir == 1 && fadeState == 1;
    if (((hovered && mouseHitLeft == 1) || focus == FOCUS_PRESSED) && settled) {
      if (hovered) mouseHitLeft = 0;
      currentPlayer = s;
      playSfx(SFX_MENU_CLICK, float(cx));
    }
    hovered = hovered || (focus == FOCUS_ON && focusShown);
    // White reads on the dark rows; the selected row is a bright orange, where the same sizes in dark
    // ink read instead.
    const bool selected = s == currentPlayer;
    const int nameStyle = selected ? 3 : 1, smallStyle = selected ? 5 : 2;
    pf::setAlpha(hovered || selected ? alpha : alpha * 0.8f);
    const PlayerProfile& p = profiles[s];
    drawText(pf::upper(p.name), cx - 210, ry, ALIGN_LEFT, nameStyle);
    // The level and the money in the smaller style: "Niveau 12" and "12345 perles" in the large one
    // would run into each other. The money stays clear of the star at the end of the selected bar.
    drawText(menuText(4, 2) + " " + std::to_string(p.nextLevel), cx - 55, ry + 4, ALIGN_LEFT, smallStyle);
    drawText(std::to_string(p.money) + " " + menuText(4, countIsSingular(p.money) ? 3 : 7), cx + 195, ry + 4,
             ALIGN_RIGHT, smallStyle);
    pf::setAlpha(alpha);
  }

  if (drawButton(cx + 350, cy - 370, BUTTON_CLOSE, 2, "", 1) == BUTTON_CLICKED || escapeHit()) {
    savesettings(0);
    popupFadeDir = 2;
    return;
  }
  // The two buttons stand side by side under the fifth row: beside the rows they would stick out of
  // the panel and cover the money column.
  int newLayer = rows < PLAYER_LIST_ROWS ? 2 : -1;
  if (drawButton(cx - 150, cy + 320, 3, newLayer, menuText(4, 4), 1) == BUTTON_CLICKED) {
    openNameEntryFromList();
    return;
  }
  if (drawButton(cx + 150, cy + 320, 3, 2, menuText(4, 5), 1) == BUTTON_CLICKED) {
    // Straight over without fading the darkening out and in again.
    pop(POPUP_DELETE_PLAYER);
    popupFade = POPUP_FADE_FRAMES;
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Name entry
// ---------------------------------------------------------------------------------------------------

namespace {

// Takes one typed character (or the backspace) into the name being entered.
void typeNameChar(std::string& name, int c) {
  if (c == pf::KEY_BACKSPACE) {
    if (!name.empty()) name.pop_back();
    if (nameLength > 0) nameLength--;
  } else if (c > 0 && nameAccepts(name, c)) {
    name += char(c);
    nameLength++;
  }
  if (nameLength > NAME_MAX_CHARS || int(name.size()) > NAME_MAX_CHARS) {
    name.resize(std::min<size_t>(name.size(), NAME_MAX_CHARS));
    nameLength = NAME_MAX_CHARS;
  }
}

// The on-screen keyboard of a player without one: the letters and the accented letters English,
// German and French names use, a hyphen and an apostrophe, Space and Delete, five rows of ten
// places. The keys show capitals, as names are shown; the first letter of a name is typed as a
// capital and the rest in small letters, as a name is written.
constexpr int KEY_ROWS = 5, KEY_COLUMNS = 10;
constexpr int KEY_SPACE_CODE = 32, KEY_DELETE_CODE = pf::KEY_BACKSPACE;
constexpr float KEY_PITCH_X = 74, KEY_PITCH_Y = 70, KEY_W = 66, KEY_H = 60;
// Latin-1 capitals by row; a 0 is a wide key that the next places continue.
const unsigned char KEY_LAYOUT[KEY_ROWS][KEY_COLUMNS] = {
    {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'},
    {'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'},
    {'U', 'V', 'W', 'X', 'Y', 'Z', 0xC4, 0xD6, 0xDC, 0xDF},        // Ä Ö Ü ß
    {0xC0, 0xC2, 0xC7, 0xC9, 0xC8, 0xCA, 0xCB, 0xCE, 0xCF, 0xD4},  // À Â Ç É È Ê Ë Î Ï Ô
    {0xD9, 0xDB, '-', '\'', KEY_SPACE_CODE, 0, 0, KEY_DELETE_CODE, 0, 0},  // Ù Û - ' Space Delete
};

// The character a key types into a name of this length.
int keyTypes(int key, const std::string& name) {
  if (key == KEY_SPACE_CODE || key == KEY_DELETE_CODE || key == 0xDF) return key;
  std::string one(1, char(key));
  return name.empty() ? key : pf::asc(pf::lower(one));
}

// Draws the keys under the name field from top; returns the character code pressed this frame.
int runNameKeyboard(float cx, float top, const std::string& name) {
  int pressed = 0;
  const float left = cx - KEY_PITCH_X * (KEY_COLUMNS - 1) / 2;
  const float alpha = pf::getAlpha();
  for (int r = 0; r < KEY_ROWS; r++) {
    for (int c = 0; c < KEY_COLUMNS; c++) {
      const int key = KEY_LAYOUT[r][c];
      if (key == 0) continue;
      int span = 1;
      while (c + span < KEY_COLUMNS && KEY_LAYOUT[r][c + span] == 0) span++;
      const float x = left + KEY_PITCH_X * (float(c) + float(span - 1) / 2), y = top + KEY_PITCH_Y * float(r);
      const float w = KEY_W + KEY_PITCH_X * float(span - 1);
      std::string label = key == KEY_SPACE_CODE ? menuText(46, 12)
                          : key == KEY_DELETE_CODE ? menuText(46, 11)
                                                   : std::string(1, char(key));
      if (r == 0 && c == 0) focusStartsHere();
      const int focus = focusTarget("key " + label, x, y, w / 2 - 2, KEY_H / 2 - 2, 2);
      const bool hovered = activeInputLayer == 2 && fadeState == 1 && std::abs(float(mouseX) - x) < w / 2 &&
                           std::abs(float(mouseY) - y) < KEY_H / 2;
      drawLabelPlate(x, y, w, KEY_H);
      if (hovered || (focus == FOCUS_ON && focusShown)) {
        pf::setBlend(pf::BLEND_ADD);
        pf::setAlpha(alpha * 0.35f);
        drawLabelPlate(x, y, w, KEY_H);
        pf::setBlend(pf::BLEND_ALPHA);
        pf::setAlpha(alpha);
      }
      drawText(label, x, y - 18, ALIGN_CENTER, 1);
      if ((hovered && mouseHitLeft == 1) || focus == FOCUS_PRESSED) {
        if (hovered) mouseHitLeft = 0;
        playSfx(SFX_MENU_CLICK, x);
        pressed = keyTypes(key, name);
      }
    }
  }
  return pressed;
}

}  // namespace

void runNameEntryDialog() {
  float cx = centreX(), cy = centreY();
  // A closing entry is done: a late key or click must not make or undo a player again.
  bool open = popupFadeDir == 1 && validPlayerSlot(currentPlayer);
  // A player on a pad or a touch screen may have no keyboard: the keys come on screen, and stay for
  // the rest of this entry.
  if (open && (lastDevice == pf::DEVICE_PAD || lastDevice == pf::DEVICE_TOUCH)) nameKeyboardShown = 1;
  // Space and Enter typed on a keyboard belong to the name, not to the focused button.
  focusTextEntry();
  const bool keys = nameKeyboardShown == 1;
  // With the keys the dialog needs the medium panel: the field moves up, the buttons down.
  const float fieldY = keys ? cy - 250 : cy, buttonsY = keys ? cy + 330 : cy + 140;
  if (keys) drawMediumPanel(cx, cy, "");
  else drawSmallPanel(cx, cy);
  drawText(menuText(5, 2), cx, fieldY - 110, ALIGN_CENTER, 8);

  if (open) {
    std::string& name = profiles[currentPlayer].name;
    int c = pf::getChar();
    if (c == pf::KEY_ENTER) {
      finishName();
      confirmName();
      return;
    }
    typeNameChar(name, c);
  }

  drawSprite(nameFieldImage, cx, fieldY);
  std::string shown = validPlayerSlot(currentPlayer) ? pf::upper(profiles[currentPlayer].name) : "";
  drawText(shown, cx, fieldY - 18, ALIGN_CENTER, 1);
  // A blinking caret after the last letter says where typing goes.
  if (open && (frameCounter / 20) % 2 == 0)
    drawText("_", cx + float(textWidthInStyle(shown, 1)) / 2 + 2, fieldY - 18, ALIGN_LEFT, 1);
  if (keys) {
    int typed = runNameKeyboard(cx, fieldY + 120, validPlayerSlot(currentPlayer) ? profiles[currentPlayer].name : "");
    if (open && typed) typeNameChar(profiles[currentPlayer].name, typed);
  }

  bool cancel = drawButton(cx - 140, buttonsY, 2, 2, menuText(5, 4), 1) == BUTTON_CLICKED || escapeHit();
  if (!keys) focusStartsHere();  // typing on a keyboard, the focus waits on OK
  bool ok = drawButton(cx + 140, buttonsY, 3, 2, menuText(5, 3), 1) == BUTTON_CLICKED;
  if (!open) return;
  if (cancel) {
    keyEscapeDown = 0;
    cancelNaming();
    if (nameEntryFromMenu != 0) {
      currentPlayer = -1;
      previousPlayer = -1;
      nameEntryFromMenu = 0;
      popupFadeDir = 2;
    } else {
      currentPlayer = previousPlayer;
      savesettings(0);
      pop(POPUP_PLAYER_LIST);
      popupFade = POPUP_FADE_FRAMES;
    }
    return;
  }
  if (ok) {
    finishName();
    confirmName();
  }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Delete confirmation
// ---------------------------------------------------------------------------------------------------

void runDeletePlayerDialog() {
  float cx = centreX(), cy = centreY();
  drawSmallPanel(cx, cy);
  drawText(menuText(6, 2), cx, cy - 70, ALIGN_CENTER, 8);
  drawText(menuText(6, 3), cx, cy - 30, ALIGN_CENTER, 8);
  bool selected = validPlayerSlot(currentPlayer);
  // A little lower than the line above it ends, so the name does not touch it.
  if (selected) drawText(pf::upper(profiles[currentPlayer].name), cx, cy + 15, ALIGN_CENTER, 9);

  bool keep = drawButton(cx - 140, cy + 160, 3, 2, menuText(6, 5), 1) == BUTTON_CLICKED || escapeHit();
  bool remove = drawButton(cx + 140, cy + 160, 2, 2, menuText(6, 4), 1) == BUTTON_CLICKED;
  if (popupFadeDir != 1) return;
  if (keep || (remove && !selected)) {
    keyEscapeDown = 0;
    pop(POPUP_PLAYER_LIST);
    popupFade = POPUP_FADE_FRAMES;
    return;
  }
  if (!remove) return;
  resetProfile(currentPlayer);
  saveProfile(currentPlayer);
  currentPlayer = -1;
  for (int s = 1; s <= MAX_PLAYERS && currentPlayer == -1; s++)
    if (!profiles[s].name.empty()) currentPlayer = s;
  if (currentPlayer != -1) {
    pop(POPUP_PLAYER_LIST);
    popupFade = POPUP_FADE_FRAMES;
  } else {
    popupFadeDir = 2;
  }
  savesettings(0);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

void dumpPlayerDialogs(JsonWriter& j) {
  j.fields(PLAYER_DIALOG_FIELDS);
  std::string names[MAX_PLAYERS + 1];
  for (int s = 1; s <= MAX_PLAYERS; s++) names[s] = profiles[s].name;
  j.table("playerNames", names, 1, MAX_PLAYERS);
}
