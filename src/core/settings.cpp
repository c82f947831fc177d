// User folder and settings file. See settings.h.

#include "core/settings.h"

#include <algorithm>

#include "core/dump.h"
#include "core/frame.h"

std::string userPath;
int firstRun = 0;
bool settingsSaveFailed = false;

int fullscreen = 1;
int displayMode = 1;
int musicVolume = 200;
int sfxVolume = 280;
int currentPlayer = -1;
int settingReserved6 = 0;
int cursorMode = 1;
int settingReserved8 = 1;
int ambienceVolume = 200;
int settingReserved10 = 1;
int optionToggle4 = -1;
int optionToggle3 = 0;

// What the dump writes of the settings: the folder and the file's twelve values in file order.
// settingsSaveFailed only raises the notice and is left out.
static const StateField SETTINGS_FIELDS[] = {
    {"userPath", userPath},
    {"firstRun", firstRun},
    {"fullscreen", fullscreen},
    {"displayMode", displayMode},
    {"musicVolume", musicVolume},
    {"sfxVolume", sfxVolume},
    {"currentPlayer", currentPlayer},
    {"settingReserved6", settingReserved6},
    {"cursorMode", cursorMode},
    {"settingReserved8", settingReserved8},
    {"ambienceVolume", ambienceVolume},
    {"settingReserved10", settingReserved10},
    {"optionToggle4", optionToggle4},
    {"optionToggle3", optionToggle3},
};

namespace {
int* const SETTINGS[SETTING_COUNT] = {&fullscreen,       &displayMode,      &musicVolume,
                                      &sfxVolume,        &currentPlayer,    &settingReserved6,
                                      &cursorMode,       &settingReserved8, &ambienceVolume,
                                      &settingReserved10, &optionToggle4,   &optionToggle3};
const int DEFAULTS[SETTING_COUNT] = {1, 1, 200, 280, -1, 0, 1, 1, 200, 1, -1, 0};
}  // namespace

// Finds or creates the user folder. The folder sits under the application-data folder; when that is
// unknown it is made beside the game, relative to the working directory.
void makepath() {
  currentRoutine = "makepath()";
  firstRun = 0;
  std::string base = pf::appDataFolder();
  userPath = (base.empty() ? "" : base + "/") + "Palmora" + " " + "v-0-0-16" + "/";
  if (pf::fileType(userPath) == 0) {
    pf::createDir(userPath, 1);
    firstRun = 1;
  }
  pf::print("Userpath: " + userPath);
}

// Reads the twelve lines; missing lines read as 0, and a file that cannot be opened leaves the
// settings as they are (the defaults at start-up).
void loadsettings() {
  currentRoutine = "loadsettings()";
  // Left by a save that never reached its rename; settings.txt is the newer truth.
  std::string stale = userPath + "settings.txt.new";
  if (pf::fileType(stale) == 1 && pf::deleteFile(stale)) pf::print("removed stale " + stale);
  pf::Stream f = pf::readFile(userPath + "settings.txt");
  if (!f) {
    pf::print("settings.txt missing, using the defaults");
  } else {
    for (int* setting : SETTINGS) *setting = pf::toInt(pf::readLine(f));
    pf::closeFile(f);
    // The file is outside input: the player index and the volumes feed tables and the mixer.
    if (currentPlayer < -1 || currentPlayer > 15) currentPlayer = -1;
    for (int* volume : {&musicVolume, &sfxVolume, &ambienceVolume}) *volume = std::clamp(*volume, 0, 340);
  }
}

// Writes all twelve settings; with reset 1 they return to their defaults first.
void savesettings(int reset) {
  currentRoutine = "savesettings()";
  if (reset == 1)
    for (int i = 0; i < SETTING_COUNT; i++) *SETTINGS[i] = DEFAULTS[i];
  std::string path = userPath + "settings.txt", temp = path + ".new";
  pf::Stream f = pf::writeFile(temp);
  if (!f) {
    pf::print("settings not saved: cannot write " + temp);
    settingsSaveFailed = true;
    return;
  }
  for (int* setting : SETTINGS) pf::writeLine(f, std::to_string(*setting));
  bool ok = pf::flushFile(f) && pf::streamOk(f);
  pf::closeFile(f);
  if (!ok || !pf::renameFile(temp, path)) {
    pf::print("settings not saved: writing " + temp + " failed");
    pf::deleteFile(temp);
    settingsSaveFailed = true;
  }
}

void dumpSettings(JsonWriter& j) { j.fields(SETTINGS_FIELDS); }
