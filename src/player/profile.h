// Palmora player profiles: the record of one player, the table of fifteen, and their files.
//
// Each of up to 15 players has one profile: name, money, stars and open state of every level,
// trophies, resort and story progress, a few statistics, the customers of the match-three level in
// play, and a snapshot of a match-three board left unfinished. Profiles live in `profiles` 1..15 for
// the whole run; slot 0 is never used, and a slot whose name is empty holds no player. Every other
// subsystem reads and writes the current player's fields directly.
//
// The file "players" N ".ppp" in the user folder is the record field by field as little-endian
// 32-bit integers (4079 of them), then the name as a length and that many Latin-1 bytes: 16320
// bytes for a nameless profile. Tables are stored from entry 1; entry 0 exists but is never written.
// After the name comes the platform's 8-byte checksum trailer (see pf::writeChecksum); a file
// written before profiles had one ends with the name and loads as it always did.
//
// Saving writes "players" N ".ppp.tmp", flushes it to the disk and renames it over the old file, so
// a crash or a full disk mid-save leaves the previous profile, never half of one. A profile that is
// a symbolic link is written through to its target, and the link stays. A failed save keeps the old
// file, logs why and raises saveFailureNoticeDue the first time, for the screens to tell the player.
//
// Loading at start-up ends with fifteen whole files: stale ".tmp" files are removed, a missing slot
// is written as a reset slot, and a damaged file (cut short, a checksum that does not match, bytes
// after the name, or a name length that does not fit) keeps everything it still holds: every whole
// integer, the part of the name that was read, or "Player N" when the name is lost but progress is
// not. A slot is free only when nothing in it holds progress: a nameless record with progress is
// damaged too. Before the slot is saved again the damaged file is copied to "players" N
// ".ppp.damaged"; when no copy can be made the slot is never written during the run. Anything but a
// regular file, and a file far larger than any profile, is moved aside unread and the slot starts
// empty.
//
// Values in a loaded profile are taken as the file holds them, except the few that index tables or
// feed arithmetic (see clampLoadedProfile); the rest must be bounds-checked by the code that
// indexes with them (customer codes, snapshot piece kinds).
//
// A save writes the record as it stands. What the game in play adds to it (the unfinished-level mark,
// the board snapshot) level play puts there at its own save points (level/level.h, saveCurrentPlayer).
//
// Depends on: the platform file streams, the user folder and `currentPlayer` (settings).
#pragma once

#include <string>

constexpr int MAX_PLAYERS = 15;
constexpr int FIRST_RUN_FLAG = 9999;     // loadProfiles / loadBestTimes argument on the first run
constexpr int PROFILE_LEVELS = 200;      // per-level tables: levels 1..200
constexpr int PROFILE_TROPHIES = 30;     // trophies, buildingParts, storyParts, stored levelStats
constexpr int PROFILE_LEVEL_STATS = 99;  // levelStats has room for 99 entries; 1..30 are stored
constexpr int PROFILE_EFFECT_KINDS = 6;
constexpr int CUSTOMER_SLOTS = 22;       // 1..20 are stored; 21 and 22 exist in memory only
constexpr int STORED_CUSTOMER_SLOTS = 20;
// The pace a player chose, stored as the profile's difficulty (0 until chosen).
enum Difficulty : int { DIFFICULTY_NONE = 0, DIFFICULTY_CLASSIC = 1, DIFFICULTY_RELAXED = 2, DIFFICULTY_ZEN = 3 };
// At relaxed pace a match-three level grants this much more: its move limit and both star marks.
// The level bot's balance tool reads this line, so it stays a plain number.
constexpr double RELAXED_MOVES_FACTOR = 1.25;

constexpr int CUSTOMER_WISHES = 18;      // wish tables have room for 20
constexpr int SNAPSHOT_SLOTS = 200;
constexpr int PROFILE_SMALL_TABLE = 10;  // reservedTableD/E and starMarkerTimers
constexpr int PROFILE_INT_COUNT = 4079;  // integers before the name length
constexpr int PROFILE_MAX_NAME = 255;
constexpr int PROFILE_FILE_BYTES = (PROFILE_INT_COUNT + 1) * 4;  // a nameless profile: 16320

struct PlayerProfile {
  // Fields 1..45, one integer each, in file order.
  int reservedA;
  int saveMark;        // 2 after every save; nothing reads it
  int difficulty;      // a Difficulty: 1 classic, 2 relaxed, 3 zen; 0 until chosen
  int reservedB;
  int movesUsed;       // moves in the current match-three level
  int reservedC;
  int reservedD;       // always 1
  int reservedE, reservedF, reservedG, reservedH, reservedI;
  int money;
  int reservedJ;
  int reservedK;       // always 1
  int reservedL, reservedM, reservedN, reservedO, reservedP;
  int groundCountB;    // water and chocolate hits in the current level
  int reservedQ;
  int currentLevel;    // the level last started, 0 before the first
  int playPhase;       // always 3
  int levelSaved;      // 1 while the snapshot holds an unfinished match-three level
  int reservedR;       // always 1
  int playerTag;       // random 0..99999 at creation, -9999 in a reset slot
  int levelSeconds;    // whole seconds in the current level
  int reservedS;       // always 1
  int scoreTotal;      // sum of the scores of won levels
  int nextLevel;       // the frontier: the highest open level
  int savedScore;      // score of the unfinished level when saved
  int savedCoins;      // coins of the unfinished level when saved
  int reservedT;
  int piecesCleared;
  int groundCountA;    // moss, sand and code-5 hits in the current level
  int collected;       // collectables brought down
  int reservedU;
  int groundCountAll;  // ground hits of every kind but chocolate under a piece
  int reservedV;
  int groundCountC;    // chocolate hits under a piece
  int matches;         // groups resolved
  int tmCounter;       // attackers released in the current time-management level
  int tmFlag;          // 1 once the time-management help was done or skipped
  int resortCelebrated;

  // Per level 1..200, stored interleaved.
  int levelStars[PROFILE_LEVELS + 1];      // best stars 0..3
  int reservedTableA[PROFILE_LEVELS + 1];  // always 99
  int reservedTableB[PROFILE_LEVELS + 1];
  int levelOpen[PROFILE_LEVELS + 1];       // 0 locked, otherwise open (opening writes 100)

  // Per effect kind 1..6, stored interleaved.
  int reservedTableC[PROFILE_EFFECT_KINDS + 1];
  int effectStage[PROFILE_EFFECT_KINDS + 1];

  // Per trophy / resort part / story part 1..30, stored interleaved.
  int trophies[PROFILE_TROPHIES + 1];        // 0 not earned, 1..99 earned, 101..199 collected
  int levelStats[PROFILE_LEVEL_STATS + 1];   // 11: cleared pieces toward trophy 11; 12: cleared per level
  int buildingParts[PROFILE_TROPHIES + 1];   // 0 not bought, counts up to 150, 100+ built
  int storyParts[PROFILE_TROPHIES + 1];      // 1 once seen

  int customersServed;
  int reservedW;

  // The customers of the match-three level in play, per slot 1..22, requests 1..18.
  int customerCode[CUSTOMER_SLOTS + 1];  // 0 free; mod 100 = requests, 300+ want groups of 4
  int customerX[CUSTOMER_SLOTS + 1];
  int customerY[CUSTOMER_SLOTS + 1];
  int customerAge[CUSTOMER_SLOTS + 1];
  int customerSpareE[CUSTOMER_SLOTS + 1];
  int wishKind[CUSTOMER_SLOTS + 1][CUSTOMER_WISHES + 3];      // colour wanted, 0 once delivered
  int wishReserved[CUSTOMER_SLOTS + 1][CUSTOMER_WISHES + 3];  // 1 while a delivery is on its way
  int wishSpare[CUSTOMER_SLOTS + 1][CUSTOMER_WISHES + 3];
  int wishLevel[CUSTOMER_SLOTS + 1][CUSTOMER_WISHES + 3];     // minimum group size, 0 or 4
  int customerSpareA[CUSTOMER_SLOTS + 1];
  int customerSpareB[CUSTOMER_SLOTS + 1];
  int customerSpareC[CUSTOMER_SLOTS + 1];
  int customerLook[CUSTOMER_SLOTS + 1];  // 1..6
  int customerSpareD[CUSTOMER_SLOTS + 1];

  // The board of an unfinished match-three level, per cell / piece slot 1..200.
  int snapCellGround[SNAPSHOT_SLOTS + 1];
  int snapCellFixed[SNAPSHOT_SLOTS + 1];
  int snapCellChain[SNAPSHOT_SLOTS + 1];
  int snapPieceX[SNAPSHOT_SLOTS + 1];
  int snapPieceY[SNAPSHOT_SLOTS + 1];
  int snapPieceKind[SNAPSHOT_SLOTS + 1];  // 0 free
  int snapPieceChain[SNAPSHOT_SLOTS + 1];

  int reservedTableD[PROFILE_SMALL_TABLE + 1];
  int reservedTableE[PROFILE_SMALL_TABLE + 1];
  int starMarkerTimers[PROFILE_SMALL_TABLE + 1];  // 1..3 used by the moves bar
  int reservedTableF[PROFILE_TROPHIES + 1];

  std::string name;  // Latin-1, trimmed when saved; empty = free slot
};

extern PlayerProfile profiles[MAX_PLAYERS + 2];

// True for 1..15.
bool validPlayerSlot(int slot);
// True while a player is chosen: currentPlayer is a valid slot.
bool playerSelected();
// The record of the player in play, or nullptr while no valid slot is chosen.
PlayerProfile* currentProfile();
// Every field to its new-player value; the name becomes empty. Does not write the file.
void resetProfile(int slot);
// Starts the slot's game over but keeps the player: name, tag and the constant fields stay, and
// scoreTotal survives only from level 120 on. Does not write the file.
void restartProfile(int slot);
// Writes the record as it stands (saveMark becomes 2). False (with a log line) when the file could
// not be written; the previous file is then untouched.
bool saveProfile(int slot);
// Loads all 15 slots; on the first run (FIRST_RUN_FLAG) resets and saves every slot first. Missing,
// unreadable and damaged files are handled as described above.
void loadProfiles(int firstRunFlag);

// Saves of profiles and best times that failed during this run.
extern int saveFailures;
// Raised by the first failed save of the run; the screen layer shows its notice and lowers it.
extern bool saveFailureNoticeDue;
// Called by every save that fails.
void noteSaveFailure();
// Puts a damaged file beside itself as path ".damaged" (".damaged2" and on when an earlier copy is
// there), so what could not be read survives the next save over it. A file that cannot even be
// opened is moved aside instead. Returns the copy's name, empty when none could be made.
std::string keepDamagedCopy(const std::string& path, bool openable);
// The file of a slot: userPath + "players" N ".ppp".
std::string profilePath(int slot);

struct JsonWriter;
// The current player's fields under their own names, for the simulator's dump; nothing when no
// player is selected.
void dumpPlayerState(JsonWriter& j);
