// Palmora user folder and settings file.
//
// Everything the game writes lives in one folder per user, "Palmora v-0-0-16" under the user's
// application-data folder (the XDG data home on Linux). "settings.txt" there holds twelve integers,
// one per line with CR LF, then the keyed settings below, and a last line "checksum XXXXXXXX" over
// every line before it (a file written before it had one loads as it is; one that fails it gives the
// defaults). It is written whole through a temporary file and a rename, so a crash or a full disk
// mid-write leaves the previous file, never half of one.
#pragma once

#include <string>

constexpr int SETTING_COUNT = 12;

extern std::string userPath;  // with trailing "/"
extern int firstRun;
extern bool settingsSaveFailed;  // raised when settings.txt could not be written; the app tells the player

// The twelve settings in file order.
extern int fullscreen;          // 1 full screen, 0 windowed
extern int displayMode;         // full-screen mode 1..6
extern int musicVolume;         // 0..340
extern int sfxVolume;           // 0..340; 10 or less silences effects
extern int currentPlayer;       // selected profile, -1 none
extern int settingReserved6;    // read and written back
extern int cursorMode;          // 1 drawn cursor, -1 system cursor
extern int settingReserved8;    // read and written back
extern int ambienceVolume;      // 0..340
extern int settingReserved10;   // the background drawing sets it to 0
extern int optionToggle4;       // +1 / -1: screen ripples on or off
extern int optionToggle3;       // 0 / 1: coins bounce

// Keys after the twelve lines, one "key=value" line each, written only once they hold a value.
// "language=fr": the language the player chose in the options ("en", "de" or "fr"); "" while the
// player has chosen none and the game follows the locale.
extern std::string languageChoice;
// The language code a choice or a locale names: "de_AT.UTF-8" and "DE" give "de"; "" for anything
// that is not English, German or French ("C", "POSIX", "es_ES").
std::string languageCodeOf(const std::string& localeOrCode);

void makepath();
void loadsettings();
void savesettings(int reset);
// The settings under their own names, for the simulator's dump.
struct JsonWriter;
void dumpSettings(JsonWriter& j);
