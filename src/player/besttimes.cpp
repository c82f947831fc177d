// Palmora best times. See besttimes.h.
#include "player/besttimes.h"

#include "core/settings.h"
#include "platform/platform.h"
#include "player/profile.h"

BestTime bestTimes[BEST_TIME_ENTRIES + 1];

// The table with its checksum is 3,208 bytes; a file many times that is no table.
constexpr long BEST_TIMES_FILE_LIMIT = 16 * BEST_TIMES_FILE_BYTES;

std::string bestTimesPath() { return userPath + "besttimes.ppp"; }

// The table a first run starts with.
static void clearBestTimes() {
  for (int i = 1; i <= BEST_TIME_ENTRIES; i++) {
    bestTimes[i].time = -1;
    bestTimes[i].holder.clear();
  }
}

// A holder longer than its 12 bytes is cut rather than written whole: a longer one would shift every
// later entry of the file. Written through a temporary file and a rename, like the profiles.
bool saveBestTimes() {
  std::string path = pf::linkTarget(bestTimesPath());
  std::string temp = path + ".tmp";
  pf::Stream s = pf::writeFile(temp);
  if (!s) {
    pf::print("save best times error: cannot create " + temp);
    noteSaveFailure();
    return false;
  }
  pf::endWithChecksum(s, pf::CHECKSUM_BINARY);
  for (int i = 1; i <= BEST_TIME_ENTRIES; i++) {
    std::string& holder = bestTimes[i].holder;
    holder = pf::left(holder, BEST_TIME_HOLDER_WIDTH);
    holder.append(static_cast<size_t>(BEST_TIME_HOLDER_WIDTH) - holder.size(), ' ');
    pf::writeInt(s, bestTimes[i].time);
    pf::writeString(s, holder);
  }
  bool ok = pf::flushFile(s) && pf::streamOk(s);
  pf::closeFile(s);
  ok = ok && pf::streamOk(s);
  if (!ok || !pf::renameFile(temp, path)) {
    pf::print("save best times error: cannot write " + path);
    pf::deleteFile(temp);
    noteSaveFailure();
    return false;
  }
  return true;
}

void loadBestTimes(int firstRunFlag) {
  // Left by a save that never reached its rename; the real file is the newer truth.
  std::string stale = pf::linkTarget(bestTimesPath()) + ".tmp";
  if (pf::fileType(stale) == 1 && pf::deleteFile(stale)) pf::print("removed stale " + stale);
  if (firstRunFlag == FIRST_RUN_FLAG) {
    clearBestTimes();
    saveBestTimes();
    return;
  }
  std::string path = bestTimesPath();
  pf::Stream s = pf::readFile(path);
  std::string why;  // stays empty while the file reads whole
  bool openable = s != nullptr;
  if (!s) {
    why = pf::fileType(path) == 0 ? "missing" : "unreadable or not a file";
  } else if (pf::bytesLeft(s) > BEST_TIMES_FILE_LIMIT) {
    why = "far too large (" + std::to_string(pf::bytesLeft(s)) + " bytes), not read";
    openable = false;  // it goes aside whole, by a rename
  } else if (pf::checkChecksum(s) == pf::CHECKSUM_BAD) {
    why = "does not match its checksum";
  } else if (pf::bytesLeft(s) != BEST_TIMES_FILE_BYTES) {
    why = std::to_string(pf::bytesLeft(s)) + " bytes instead of " + std::to_string(BEST_TIMES_FILE_BYTES);
  }
  if (!why.empty()) {
    s.reset();
    clearBestTimes();
    why = " " + why;
    if (pf::fileType(path) == 0) {
      pf::print("load best times error: " + path + why + ", written anew");
      saveBestTimes();
      return;
    }
    // A file that is there but cannot be read whole may still hold someone's records: it goes aside
    // before the empty table is written over it, and stays untouched when no copy can be made.
    std::string copy = keepDamagedCopy(path, openable);
    if (copy.empty()) {
      pf::print("load best times error: " + path + why + "; no copy could be made, so it is not overwritten");
      return;
    }
    pf::print("load best times error: " + path + why + "; " + (openable ? "copied" : "moved") + " to " + copy +
              ", written anew");
    saveBestTimes();
    return;
  }
  for (int i = 1; i <= BEST_TIME_ENTRIES; i++) {
    bestTimes[i].time = pf::readInt(s);
    bestTimes[i].holder = pf::trim(pf::readString(s, BEST_TIME_HOLDER_WIDTH));
  }
}
