// Palmora player profiles. See profile.h.
//
// [SECTION] State      profiles, the scalar field list
// [SECTION] Layout     forEachStoredInt: the one walk over the file order, shared by save and load
// [SECTION] Clearing   resetProfile, restartProfile
// [SECTION] Files      profilePath, saveProfile
// [SECTION] Loading    loadProfiles: damaged, missing and unreadable files, stale temporary files
// [SECTION] Dump       dumpPlayerState
#include "player/profile.h"

#include <algorithm>
#include <vector>

#include "core/dump.h"
#include "core/settings.h"
#include "platform/platform.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------
PlayerProfile profiles[MAX_PLAYERS + 2];
int saveFailures = 0;
bool saveFailureNoticeDue = false;

// Slots whose damaged file could not be copied aside: their file is the only record of the player,
// so nothing may replace it during this run.
static bool fileMustBeKept[MAX_PLAYERS + 1];

// Fields 1..45 in file order. The file walk and the dump both read this list, so a field can never be
// stored in one place and named differently in the other.
struct ScalarField {
  const char* name;
  int PlayerProfile::*field;
};
static const ScalarField SCALAR_FIELDS[] = {
    {"reservedA", &PlayerProfile::reservedA},
    {"saveMark", &PlayerProfile::saveMark},
    {"difficulty", &PlayerProfile::difficulty},
    {"reservedB", &PlayerProfile::reservedB},
    {"movesUsed", &PlayerProfile::movesUsed},
    {"reservedC", &PlayerProfile::reservedC},
    {"reservedD", &PlayerProfile::reservedD},
    {"reservedE", &PlayerProfile::reservedE},
    {"reservedF", &PlayerProfile::reservedF},
    {"reservedG", &PlayerProfile::reservedG},
    {"reservedH", &PlayerProfile::reservedH},
    {"reservedI", &PlayerProfile::reservedI},
    {"money", &PlayerProfile::money},
    {"reservedJ", &PlayerProfile::reservedJ},
    {"reservedK", &PlayerProfile::reservedK},
    {"reservedL", &PlayerProfile::reservedL},
    {"reservedM", &PlayerProfile::reservedM},
    {"reservedN", &PlayerProfile::reservedN},
    {"reservedO", &PlayerProfile::reservedO},
    {"reservedP", &PlayerProfile::reservedP},
    {"groundCountB", &PlayerProfile::groundCountB},
    {"reservedQ", &PlayerProfile::reservedQ},
    {"currentLevel", &PlayerProfile::currentLevel},
    {"playPhase", &PlayerProfile::playPhase},
    {"levelSaved", &PlayerProfile::levelSaved},
    {"reservedR", &PlayerProfile::reservedR},
    {"playerTag", &PlayerProfile::playerTag},
    {"levelSeconds", &PlayerProfile::levelSeconds},
    {"reservedS", &PlayerProfile::reservedS},
    {"scoreTotal", &PlayerProfile::scoreTotal},
    {"nextLevel", &PlayerProfile::nextLevel},
    {"savedScore", &PlayerProfile::savedScore},
    {"savedCoins", &PlayerProfile::savedCoins},
    {"reservedT", &PlayerProfile::reservedT},
    {"piecesCleared", &PlayerProfile::piecesCleared},
    {"groundCountA", &PlayerProfile::groundCountA},
    {"collected", &PlayerProfile::collected},
    {"reservedU", &PlayerProfile::reservedU},
    {"groundCountAll", &PlayerProfile::groundCountAll},
    {"reservedV", &PlayerProfile::reservedV},
    {"groundCountC", &PlayerProfile::groundCountC},
    {"matches", &PlayerProfile::matches},
    {"tmCounter", &PlayerProfile::tmCounter},
    {"tmFlag", &PlayerProfile::tmFlag},
    {"resortCelebrated", &PlayerProfile::resortCelebrated},
};
static_assert(sizeof(SCALAR_FIELDS) / sizeof(SCALAR_FIELDS[0]) == 45);

void noteSaveFailure() {
  if (saveFailures == 0) saveFailureNoticeDue = true;
  saveFailures++;
}

bool validPlayerSlot(int slot) { return slot >= 1 && slot <= MAX_PLAYERS; }

bool playerSelected() { return validPlayerSlot(currentPlayer); }

PlayerProfile* currentProfile() { return playerSelected() ? &profiles[currentPlayer] : nullptr; }

std::string profilePath(int slot) { return userPath + "players" + std::to_string(slot) + ".ppp"; }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Layout
// ---------------------------------------------------------------------------------------------------

// Calls visit(int&) on every stored integer of the record in file order, the name excepted. Save
// and load both go through here, so the two can never drift apart.
template <typename Visit>
static void forEachStoredInt(PlayerProfile& p, Visit&& visit) {
  for (const ScalarField& f : SCALAR_FIELDS) visit(p.*(f.field));
  for (int level = 1; level <= PROFILE_LEVELS; level++) {
    visit(p.levelStars[level]);
    visit(p.reservedTableA[level]);
    visit(p.reservedTableB[level]);
    visit(p.levelOpen[level]);
  }
  for (int k = 1; k <= PROFILE_EFFECT_KINDS; k++) {
    visit(p.reservedTableC[k]);
    visit(p.effectStage[k]);
  }
  for (int k = 1; k <= PROFILE_TROPHIES; k++) {
    visit(p.trophies[k]);
    visit(p.levelStats[k]);
    visit(p.buildingParts[k]);
    visit(p.storyParts[k]);
  }
  visit(p.customersServed);
  visit(p.reservedW);
  for (int c = 1; c <= STORED_CUSTOMER_SLOTS; c++) {
    visit(p.customerCode[c]);
    visit(p.customerX[c]);
    visit(p.customerY[c]);
    visit(p.customerAge[c]);
    visit(p.customerSpareE[c]);
    for (int w = 1; w <= CUSTOMER_WISHES; w++) {
      visit(p.wishKind[c][w]);
      visit(p.wishReserved[c][w]);
      visit(p.wishSpare[c][w]);
      visit(p.wishLevel[c][w]);
    }
    visit(p.customerSpareA[c]);
    visit(p.customerSpareB[c]);
    visit(p.customerSpareC[c]);
    visit(p.customerLook[c]);
    visit(p.customerSpareD[c]);
  }
  for (int i = 1; i <= SNAPSHOT_SLOTS; i++) {
    visit(p.snapCellGround[i]);
    visit(p.snapCellFixed[i]);
    visit(p.snapCellChain[i]);
    visit(p.snapPieceX[i]);
    visit(p.snapPieceY[i]);
    visit(p.snapPieceKind[i]);
    visit(p.snapPieceChain[i]);
  }
  for (int k = 1; k <= PROFILE_SMALL_TABLE; k++) {
    visit(p.reservedTableD[k]);
    visit(p.reservedTableE[k]);
    visit(p.starMarkerTimers[k]);
  }
  for (int k = 1; k <= PROFILE_TROPHIES; k++) visit(p.reservedTableF[k]);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Clearing
// ---------------------------------------------------------------------------------------------------

// The new-player values: zero everywhere but a handful of constant ones.
static void resetRecord(PlayerProfile& p) {
  p = PlayerProfile{};
  p.reservedD = 1;
  p.reservedK = 1;
  p.playPhase = 3;
  p.reservedR = 1;
  p.playerTag = -9999;
  p.reservedS = 1;
  p.nextLevel = 1;
  for (int& v : p.reservedTableA) v = 99;
}

void resetProfile(int slot) {
  if (!validPlayerSlot(slot)) {
    pf::print("resetProfile: no player slot " + std::to_string(slot));
    return;
  }
  resetRecord(profiles[slot]);
}

// Restart values equal the new-player values except for the fields that belong to the player rather
// than to the game played: those are carried across the reset.
void restartProfile(int slot) {
  if (!validPlayerSlot(slot)) {
    pf::print("restartProfile: no player slot " + std::to_string(slot));
    return;
  }
  PlayerProfile& p = profiles[slot];
  std::string name = p.name;
  int playerTag = p.playerTag;
  int reservedK = p.reservedK, reservedR = p.reservedR, reservedS = p.reservedS, reservedT = p.reservedT;
  // Late-game players keep their score sum; the test is made before currentLevel is cleared.
  int scoreTotal = p.currentLevel < 120 ? 0 : p.scoreTotal;
  resetRecord(p);
  p.name = name;
  p.playerTag = playerTag;
  p.reservedK = reservedK;
  p.reservedR = reservedR;
  p.reservedS = reservedS;
  p.reservedT = reservedT;
  p.scoreTotal = scoreTotal;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Files
// ---------------------------------------------------------------------------------------------------

// Written to "<file>.tmp", flushed to the disk, then renamed over the file: a crash or a full disk
// before the rename leaves the previous profile whole, and a leftover .tmp is simply overwritten by
// the next save.
bool saveProfile(int slot) {
  if (!validPlayerSlot(slot)) {
    pf::print("saveProfile: no player slot " + std::to_string(slot));
    return false;
  }
  if (fileMustBeKept[slot]) {
    pf::print("save profile error: " + profilePath(slot) + " is damaged and could not be copied aside; not overwritten");
    noteSaveFailure();
    return false;
  }
  PlayerProfile& p = profiles[slot];
  p.saveMark = 2;

  // Names are stored without surrounding blanks; anything past 255 characters could not load again.
  std::string name = pf::left(pf::trim(p.name), PROFILE_MAX_NAME);

  // A profile kept elsewhere through a link is replaced where it lies; the link stays a link.
  std::string path = pf::linkTarget(profilePath(slot));
  std::string temp = path + ".tmp";
  pf::Stream s = pf::writeFile(temp);
  if (!s) {
    pf::print("save profile error: cannot create " + temp);
    noteSaveFailure();
    return false;
  }
  pf::endWithChecksum(s, pf::CHECKSUM_BINARY);
  forEachStoredInt(p, [&](int& v) { pf::writeInt(s, v); });
  pf::writeInt(s, static_cast<int>(name.size()));
  pf::writeString(s, name);
  bool ok = pf::flushFile(s) && pf::streamOk(s);
  pf::closeFile(s);
  ok = ok && pf::streamOk(s);
  if (!ok) {
    pf::print("save profile error: writing " + temp + " failed, " + path + " kept");
    pf::deleteFile(temp);
    noteSaveFailure();
    return false;
  }
  if (!pf::renameFile(temp, path)) {
    pf::print("save profile error: cannot replace " + path);
    pf::deleteFile(temp);
    noteSaveFailure();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Loading
// ---------------------------------------------------------------------------------------------------

enum ProfileRead { READ_WHOLE, READ_MISSING, READ_UNREADABLE, READ_DAMAGED };

// A real profile is at most 16,583 bytes (the longest name and the checksum included); a file far
// beyond that is no profile, and reading it would only cost time and memory.
constexpr long PROFILE_FILE_LIMIT = 1 << 20;

// True when the record holds a player's progress: any stored integer that differs from a reset slot.
// What a save writes whatever the player did is left out: the save mark, the unfinished-level mark
// and the board snapshot (earlier versions put the live board into every slot they saved, a deleted
// player's too).
constexpr int SAVE_MARK_INDEX = 1;
constexpr int LEVEL_SAVED_INDEX = 24;
constexpr int SNAPSHOT_FIRST_INDEX = 2619, SNAPSHOT_INDEX_COUNT = 7 * SNAPSHOT_SLOTS;
static bool holdsProgress(PlayerProfile& p) {
  static int fresh[PROFILE_INT_COUNT];
  static bool freshMade = false;
  if (!freshMade) {
    PlayerProfile reset;
    resetRecord(reset);
    int n = 0;
    forEachStoredInt(reset, [&](int& v) { fresh[n++] = v; });
    freshMade = true;
  }
  int n = 0;
  bool differs = false;
  forEachStoredInt(p, [&](int& v) {
    bool snapshot = n >= SNAPSHOT_FIRST_INDEX && n < SNAPSHOT_FIRST_INDEX + SNAPSHOT_INDEX_COUNT;
    if (n != SAVE_MARK_INDEX && n != LEVEL_SAVED_INDEX && !snapshot) differs = differs || v != fresh[n];
    n++;
  });
  return differs;
}

// The name a damaged profile gets when its own could not be read, so the player stays in the list.
static std::string fallbackName(int slot) { return "Player " + std::to_string(slot); }

// Reads one profile file into p, which starts as a reset record. A damaged file still gives all it
// holds: every whole integer, and what is left of the name; the reason goes into why.
static ProfileRead readProfileFile(int slot, PlayerProfile& p, std::string& why) {
  std::string path = profilePath(slot);
  if (pf::fileType(path) == 0) {
    why = "missing";
    return READ_MISSING;
  }
  pf::Stream s = pf::readFile(path);
  if (!s) {
    why = "unreadable or not a file";
    return READ_UNREADABLE;
  }
  long size = pf::bytesLeft(s);
  if (size > PROFILE_FILE_LIMIT) {
    why = "far too large for a profile (" + std::to_string(size) + " bytes), not read";
    return READ_UNREADABLE;
  }
  std::vector<std::string> damage;  // every fault found; the first is the one logged
  if (pf::checkChecksum(s) == pf::CHECKSUM_BAD) damage.push_back("does not match its checksum");
  size = pf::bytesLeft(s);
  long wholeInts = size / 4;
  long n = 0;
  forEachStoredInt(p, [&](int& v) {
    if (n++ < wholeInts) v = pf::readInt(s);
  });
  auto damaged = [&](const std::string& fault, bool nameLost) {
    damage.push_back(fault);
    why = damage.front();
    if (nameLost) p.name = holdsProgress(p) ? fallbackName(slot) : "";
    return READ_DAMAGED;
  };
  if (wholeInts < PROFILE_INT_COUNT) return damaged("cut short after " + std::to_string(size) + " bytes", true);
  if (pf::bytesLeft(s) < 4) return damaged("cut short before the name", true);
  int length = pf::readInt(s);
  // No saved player is nameless: a record with progress and no name is damage, not a free slot.
  if (length < 0) return damaged("bad name length " + std::to_string(length), true);
  if (length == 0 && holdsProgress(p)) return damaged("no name but a player's progress", true);
  // A length longer than any name is damage, not a name to allocate.
  if (length > PROFILE_MAX_NAME) return damaged("bad name length " + std::to_string(length), true);
  long left = pf::bytesLeft(s);
  if (length > left) {
    p.name = pf::trim(pf::readString(s, static_cast<int>(left)));
    if (p.name.empty()) p.name = fallbackName(slot);
    return damaged("name cut short after " + std::to_string(left) + " of " + std::to_string(length) + " bytes",
                   false);
  }
  p.name = pf::readString(s, length);
  if (pf::bytesLeft(s) > 0) return damaged(std::to_string(pf::bytesLeft(s)) + " stray bytes after the name", false);
  if (damage.empty()) return READ_WHOLE;
  why = damage.front();
  return READ_DAMAGED;
}

// The file is outside input. Every counter is kept far from the int limits so that the game's own
// additions cannot overflow, and the fields that pick table entries are held to the tables' ranges.
constexpr int LOADED_INT_LIMIT = 1000000000;
static void clampLoadedProfile(PlayerProfile& p) {
  forEachStoredInt(p, [](int& v) { v = std::clamp(v, -LOADED_INT_LIMIT, LOADED_INT_LIMIT); });
  p.currentLevel = std::clamp(p.currentLevel, 0, PROFILE_LEVELS);
  p.nextLevel = std::clamp(p.nextLevel, 1, PROFILE_LEVELS);
  p.difficulty = std::clamp(p.difficulty, int(DIFFICULTY_NONE), int(DIFFICULTY_ZEN));
}

std::string keepDamagedCopy(const std::string& path, bool openable) {
  for (int n = 1; n <= 99; n++) {
    std::string copy = path + ".damaged" + (n == 1 ? "" : std::to_string(n));
    if (pf::fileType(copy) != 0) continue;
    bool kept = openable ? pf::copyFile(path, copy) : pf::renameFile(path, copy);
    return kept ? copy : "";
  }
  return "";
}

// Loads one slot. A slot without a whole file is written anew at once, so every start ends with
// fifteen loadable files; a damaged file is first copied aside, and when that fails it is left
// alone for the whole run.
static void loadProfile(int slot) {
  PlayerProfile loaded;
  resetRecord(loaded);  // entries the file does not store keep their new-player values
  std::string why;
  std::string path = profilePath(slot);
  ProfileRead read = readProfileFile(slot, loaded, why);
  clampLoadedProfile(loaded);
  profiles[slot] = loaded;
  if (read == READ_WHOLE) return;
  if (read == READ_MISSING) {
    pf::print("load profile: " + path + " missing, slot " + std::to_string(slot) + " created empty");
    saveProfile(slot);
    return;
  }
  std::string copy = keepDamagedCopy(path, read == READ_DAMAGED);
  if (copy.empty()) {
    fileMustBeKept[slot] = true;
    pf::print("load profile error: " + path + " " + why + "; no copy could be made, so slot " +
              std::to_string(slot) + " is not saved this run");
    return;
  }
  std::string kept = read == READ_DAMAGED ? "what it held is kept as \"" + profiles[slot].name + "\""
                                           : "slot starts empty";
  std::string how = read == READ_DAMAGED ? "; copied to " : "; moved to ";
  pf::print("load profile error: " + path + " " + why + how + copy + ", " + kept);
  saveProfile(slot);
}

// A temporary file left by a save that never reached its rename holds nothing the real file lacks.
static void removeStaleTempFiles() {
  for (int slot = 1; slot <= MAX_PLAYERS; slot++) {
    std::string temp = pf::linkTarget(profilePath(slot)) + ".tmp";
    if (pf::fileType(temp) == 1 && pf::deleteFile(temp)) pf::print("removed stale " + temp);
  }
}

void loadProfiles(int firstRunFlag) {
  saveFailures = 0;  // a new run: its first failure gets the notice again
  saveFailureNoticeDue = false;
  for (bool& keep : fileMustBeKept) keep = false;
  removeStaleTempFiles();
  if (firstRunFlag == FIRST_RUN_FLAG) {
    for (int slot = 1; slot <= MAX_PLAYERS; slot++) {
      resetProfile(slot);
      saveProfile(slot);
    }
  }
  for (int slot = 1; slot <= MAX_PLAYERS; slot++) loadProfile(slot);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Dump
// ---------------------------------------------------------------------------------------------------

// A [slot][request] table as an array of arrays, slots and requests from 1.
static void dumpWishTable(JsonWriter& j, const char* name,
                          const int (&table)[CUSTOMER_SLOTS + 1][CUSTOMER_WISHES + 3]) {
  j.key(name);
  j.out += '[';
  for (int c = 1; c <= STORED_CUSTOMER_SLOTS; c++) {
    if (c > 1) j.out += ',';
    j.out += '[';
    for (int w = 1; w <= CUSTOMER_WISHES; w++) {
      if (w > 1) j.out += ',';
      j.value(static_cast<long long>(table[c][w]));
    }
    j.out += ']';
  }
  j.out += ']';
}

void dumpPlayerState(JsonWriter& j) {
  if (!validPlayerSlot(currentPlayer)) return;
  const PlayerProfile& p = profiles[currentPlayer];
  j.beginObject("profile");
  j.field("name", p.name);
  for (const ScalarField& f : SCALAR_FIELDS) j.field(f.name, p.*(f.field));
  j.table("levelStars", p.levelStars, 1, PROFILE_LEVELS);
  j.table("reservedTableA", p.reservedTableA, 1, PROFILE_LEVELS);
  j.table("reservedTableB", p.reservedTableB, 1, PROFILE_LEVELS);
  j.table("levelOpen", p.levelOpen, 1, PROFILE_LEVELS);
  j.table("reservedTableC", p.reservedTableC, 1, PROFILE_EFFECT_KINDS);
  j.table("effectStage", p.effectStage, 1, PROFILE_EFFECT_KINDS);
  j.table("trophies", p.trophies, 1, PROFILE_TROPHIES);
  j.table("levelStats", p.levelStats, 1, PROFILE_LEVEL_STATS);
  j.table("buildingParts", p.buildingParts, 1, PROFILE_TROPHIES);
  j.table("storyParts", p.storyParts, 1, PROFILE_TROPHIES);
  j.field("customersServed", p.customersServed);
  j.field("reservedW", p.reservedW);
  j.table("customerCode", p.customerCode, 1, STORED_CUSTOMER_SLOTS);
  j.table("customerX", p.customerX, 1, STORED_CUSTOMER_SLOTS);
  j.table("customerY", p.customerY, 1, STORED_CUSTOMER_SLOTS);
  j.table("customerAge", p.customerAge, 1, STORED_CUSTOMER_SLOTS);
  j.table("customerLook", p.customerLook, 1, STORED_CUSTOMER_SLOTS);
  j.table("customerSpareA", p.customerSpareA, 1, STORED_CUSTOMER_SLOTS);
  j.table("customerSpareB", p.customerSpareB, 1, STORED_CUSTOMER_SLOTS);
  j.table("customerSpareC", p.customerSpareC, 1, STORED_CUSTOMER_SLOTS);
  j.table("customerSpareD", p.customerSpareD, 1, STORED_CUSTOMER_SLOTS);
  j.table("customerSpareE", p.customerSpareE, 1, STORED_CUSTOMER_SLOTS);
  dumpWishTable(j, "wishKind", p.wishKind);
  dumpWishTable(j, "wishReserved", p.wishReserved);
  dumpWishTable(j, "wishSpare", p.wishSpare);
  dumpWishTable(j, "wishLevel", p.wishLevel);
  j.table("snapCellGround", p.snapCellGround, 1, SNAPSHOT_SLOTS);
  j.table("snapCellFixed", p.snapCellFixed, 1, SNAPSHOT_SLOTS);
  j.table("snapCellChain", p.snapCellChain, 1, SNAPSHOT_SLOTS);
  j.table("snapPieceX", p.snapPieceX, 1, SNAPSHOT_SLOTS);
  j.table("snapPieceY", p.snapPieceY, 1, SNAPSHOT_SLOTS);
  j.table("snapPieceKind", p.snapPieceKind, 1, SNAPSHOT_SLOTS);
  j.table("snapPieceChain", p.snapPieceChain, 1, SNAPSHOT_SLOTS);
  j.table("reservedTableD", p.reservedTableD, 1, PROFILE_SMALL_TABLE);
  j.table("reservedTableE", p.reservedTableE, 1, PROFILE_SMALL_TABLE);
  j.table("starMarkerTimers", p.starMarkerTimers, 1, PROFILE_SMALL_TABLE);
  j.table("reservedTableF", p.reservedTableF, 1, PROFILE_TROPHIES);
  j.endObject();
}
