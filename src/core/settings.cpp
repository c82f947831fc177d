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
std::string languageChoice;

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
    {"languageChoice", languageChoice},
};

namespace {
int* const SETTINGS[SETTING_COUNT] = {&fullscreen,       &displayMode,      &musicVolume,
                                      &sfxVolume,        &currentPlayer,    &settingReserved6,
                                      &cursorMode,       &settingReserved8, &ambienceVolume,
                                      &settingReserved10, &optionToggle4,   &optionToggle3};
const int DEFAULTS[SETTING_COUNT] = {1, 1, 200, 280, -1, 0, 1, 1, 200, 1, -1, 0};
}  // namespace

std::string languageCodeOf(const std::string& localeOrCode) {
  std::string code = pf::lower(pf::left(localeOrCode, 2));
  // "de" alone or followed by a region, a codeset or a modifier; "dev" or "french" name nothing.
  char after = localeOrCode.size() > 2 ? localeOrCode[2] : '_';
  if (after != '_' && after != '.' && after != '@' && after != '-') return "";
  return code == "en" || code == "de" || code == "fr" ? code : "";
}

namespace {

constexpr int MAX_KEYED_LINES = 32;

// One "key=value" line after the twelve. The file is outside input: an unknown key or a value the
// game does not offer is logged and left alone.
void readKeyedSetting(const std::string& line) {
  if (line.empty()) return;
  size_t eq = line.find('=');
  std::string key = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
  if (key == "language" && languageCodeOf(value) == value && !value.empty()) {
    languageChoice = value;
    return;
  }
  pf::print("settings.txt: ignored the line " + line);
}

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

// A settings file is a few dozen bytes; one far larger is no settings file.
constexpr long SETTINGS_FILE_LIMIT = 1 << 16;

// Reads the twelve lines and the keyed ones after them; missing lines read as 0, and a missing file leaves the settings as they
// are (the defaults at start-up). A damaged one (unreadable or not a file, far too large, failing its
// checksum) gives the defaults and is written whole again at once.
void loadsettings() {
  currentRoutine = "loadsettings()";
  // Left by a save that never reached its rename; settings.txt is the newer truth.
  std::string stale = pf::linkTarget(userPath + "settings.txt") + ".new";
  if (pf::fileType(stale) == 1 && pf::deleteFile(stale)) pf::print("removed stale " + stale);
  std::string path = userPath + "settings.txt";
  pf::Stream f = pf::readFile(path);
  if (!f && pf::fileType(path) == 0) {
    pf::print("settings.txt missing, using the defaults");
    return;
  }
  std::string damage;
  if (!f)
    damage = "is unreadable or not a file";
  else if (pf::bytesLeft(f) > SETTINGS_FILE_LIMIT)
    damage = "is far too large (" + std::to_string(pf::bytesLeft(f)) + " bytes)";
  else if (pf::checkChecksumLine(f) == pf::CHECKSUM_BAD)
    damage = "does not match its checksum";
  if (!damage.empty()) {
    f.reset();
    pf::print("settings error: " + path + " " + damage + "; using the defaults");
    savesettings(1);
    return;
  }
  for (int* setting : SETTINGS) *setting = pf::toInt(pf::readLine(f));
  languageChoice.clear();
  // A handful of keys at most: a file grown by some accident is not read to its end.
  for (int k = 0; k < MAX_KEYED_LINES && !pf::eof(f); k++) readKeyedSetting(pf::trim(pf::readLine(f)));
  pf::closeFile(f);
  // The file is outside input: the player index and the volumes feed tables and the mixer.
  if (currentPlayer < -1 || currentPlayer > 15) currentPlayer = -1;
  for (int* volume : {&musicVolume, &sfxVolume, &ambienceVolume}) *volume = std::clamp(*volume, 0, 340);
}

// Writes all twelve settings and the keyed ones; with reset 1 they return to their defaults first.
void savesettings(int reset) {
  currentRoutine = "savesettings()";
  if (reset == 1) {
    for (int i = 0; i < SETTING_COUNT; i++) *SETTINGS[i] = DEFAULTS[i];
    languageChoice.clear();
  }
  std::string path = pf::linkTarget(userPath + "settings.txt"), temp = path + ".new";
  pf::Stream f = pf::writeFile(temp);
  if (!f) {
    pf::print("settings not saved: cannot write " + temp);
    settingsSaveFailed = true;
    return;
  }
  pf::endWithChecksum(f, pf::CHECKSUM_TEXT);  // the last line, after every line written below
  for (int* setting : SETTINGS) pf::writeLine(f, std::to_string(*setting));
  if (!languageChoice.empty()) pf::writeLine(f, "language=" + languageChoice);
  bool ok = pf::flushFile(f) && pf::streamOk(f);
  pf::closeFile(f);
  if (!ok || !pf::renameFile(temp, path)) {
    pf::print("settings not saved: writing " + temp + " failed");
    pf::deleteFile(temp);
    settingsSaveFailed = true;
  }
}

void dumpSettings(JsonWriter& j) { j.fields(SETTINGS_FIELDS); }
