// Palmora best times: one time and holder per level number, in "besttimes.ppp" in the user folder.
//
// The table is written on the first run and read at every start-up; nothing in the game changes it
// afterwards. The file is 200 entries of 16 bytes: the time as a little-endian 32-bit integer (-1 for
// no entry), then the holder padded with spaces to 12 characters, then the platform's checksum
// trailer (a file written before it had one loads as it is). A missing or damaged file after the
// first run (of another length, or failing its checksum) is treated like a first run: the table
// starts empty and the file is written anew, after a damaged or unreadable file was copied aside as
// "besttimes.ppp.damaged" (left alone when that fails).
//
// Depends on: the platform file streams and the user folder (settings).
#pragma once

#include <string>

constexpr int BEST_TIME_ENTRIES = 200;
constexpr int BEST_TIME_HOLDER_WIDTH = 12;
constexpr int BEST_TIME_ENTRY_BYTES = 4 + BEST_TIME_HOLDER_WIDTH;
constexpr int BEST_TIMES_FILE_BYTES = BEST_TIME_ENTRIES * BEST_TIME_ENTRY_BYTES;  // 3200

struct BestTime {
  int time;            // -1 = no entry
  std::string holder;  // Latin-1
};

extern BestTime bestTimes[BEST_TIME_ENTRIES + 1];  // 1..200

// On the first run (FIRST_RUN_FLAG) fills the empty table and writes it; otherwise reads the file.
void loadBestTimes(int firstRunFlag);
// Writes the file; each holder is padded to 12 characters, in memory too. False when it failed.
bool saveBestTimes();
// userPath + "besttimes.ppp".
std::string bestTimesPath();
