// Palmora sound effects, music and ambience.
//
// [SECTION] State     the effect table, channels, ramped volumes
// [SECTION] Effects   initsound, playSfx, playSfxScaled, sfxFile
// [SECTION] Music     playLevelMusic, playMusicFile, stopMusic
// [SECTION] Ambience  startAmbience, stopAmbience, scheduleAmbience
// [SECTION] Mix       updateAudioMix, pauseMusicAndAmbience
#include "present/sound.h"

#include "core/frame.h"
#include "core/settings.h"

// ---------------------------------------------------------------------------------------------------
// [SECTION] State
// ---------------------------------------------------------------------------------------------------
std::string audioDataFolder = "data/";
// Set to 1 by initsound, then back to 0 if the probe file fails to load. While it is 0, no effect
// is loaded, so every sfxTable slot stays null and playSfxScaled returns without a sound.
int soundAvailable = 0;
// Indexed directly by effect number 0..180. Numbers missing from SFX_FILES keep a null slot, which
// playSfxScaled treats as silence.
pf::Sound sfxTable[SFX_TABLE_LAST + 1];
// Holds 1 once an effect has started this frame. updateAudioMix clears only indexes 1..180, so
// index 0 stays marked after its first play until initsound resets it.
int sfxPlayedThisFrame[SFX_TABLE_LAST + 1];
// Replaced by the channel cueSound returns each time a track is cued, so it always names the
// latest track.
pf::Channel musicChannel = 0;
// Index 0 is never used; ambience channels are numbered 1..AMBIENCE_CHANNELS.
pf::Channel ambienceChannels[AMBIENCE_CHANNELS + 1];
// Set before the track is loaded, so it also holds the name of a track that failed to load.
std::string currentMusicName;
// Move by 5 per updateAudioMix call towards the settings, so a rise from 0 to 340 takes 68 frames.
int musicVolumeCurrent = 0, ambienceVolumeCurrent = 0;

namespace {

// Maps an effect number to its file under "sound/"; lookups scan the table in order.
struct SfxEntry {
  int index;
  const char* file;
};

// Index and file under "sound/"; the indexes between are empty. 74 and 107 share their file.
const SfxEntry SFX_FILES[] = {
    {0, "veno/sound.ogg"},
    {1, "match3/selectPU.ogg"},
    {2, "pearladd.ogg"},
    {3, "match3/mark1.ogg"},
    {4, "match3/mark2.ogg"},
    {5, "menu/turnup.ogg"},
    {6, "menu/turndown.ogg"},
    {7, "pointsadd.ogg"},
    {8, "match3/puadd.ogg"},
    {9, "match3/hint.ogg"},
    {10, "failure.ogg"},
    {12, "mo.ogg"},
    {13, "menu/click.ogg"},
    {14, "match3/bomb.ogg"},
    {15, "match3/hammer-start.ogg"},
    {16, "match3/bombbuild.ogg"},
    {17, "winandlose/win.ogg"},
    {18, "winandlose/lose.ogg"},
    {19, "match3/match.ogg"},
    {20, "game/wintrophy.ogg"},
    {21, "build/maplock.ogg"},
    {23, "match3/chain.ogg"},
    {24, "match3/bubble.ogg"},
    {25, "match3/explosion.ogg"},
    {26, "loadscreen/logo_sound.ogg"},
    {27, "build/allbuildings.ogg"},
    {28, "newstoryline.ogg"},
    {29, "match3/puhit.ogg"},
    {30, "match3/takepu.ogg"},
    {31, "match3/alarm.ogg"},
    {32, "build/levelselection.ogg"},
    {33, "match3/chocout.ogg"},
    {34, "match3/sand.ogg"},
    {35, "match3/stone.ogg"},
    {36, "match3/customer.ogg"},
    {37, "match3/bomb-start.ogg"},
    {38, "match3/laser-start.ogg"},
    {40, "match3/moss.ogg"},
    {41, "loadscreen/loading.ogg"},
    {42, "match3/smallbomb.ogg"},
    {43, "match3/bombbuild2.ogg"},
    {44, "winandlose/winpoints.ogg"},
    {45, "match3/puno.ogg"},
    {46, "match3/chocappear.ogg"},
    {47, "match3/bombbuild3.ogg"},
    {48, "match3/bombbuild4.ogg"},
    {49, "match3/waterappear.ogg"},
    {50, "menu/select.ogg"},
    {51, "match3/waterout.ogg"},
    {52, "winandlose/winstar1.ogg"},
    {53, "winandlose/winstar2.ogg"},
    {54, "winandlose/winstar3.ogg"},
    {55, "match3/changemode.ogg"},
    {56, "winandlose/winstrike.ogg"},
    {57, "match3/side.ogg"},
    {58, "match3/zombiegrowl1.ogg"},
    {59, "match3/zombiegrowl2.ogg"},
    {60, "match3/m3.ogg"},
    {61, "match3/m4.ogg"},
    {62, "match3/m5.ogg"},
    {63, "match3/m6.ogg"},
    {64, "match3/m7.ogg"},
    {65, "match3/m8.ogg"},
    {66, "match3/sidefail.ogg"},
    {68, "match3/ice.ogg"},
    {69, "match3/scream1.ogg"},
    {70, "match3/scream2.ogg"},
    {71, "match3/scream3.ogg"},
    {72, "match3/scream4.ogg"},
    {73, "match3/scream5.ogg"},
    {74, "solitaire/card-takeout.ogg"},
    {75, "match3/wood.ogg"},
    {76, "match3/arrow-start.ogg"},
    {77, "match3/rocketlaunch.ogg"},
    {78, "match3/rocketexplosion.ogg"},
    {79, "match3/colorsmasher.ogg"},
    {80, "match3/colorsmasher-flash.ogg"},
    {84, "build/levelunlock.ogg"},
    {97, "build/cash.ogg"},
    {98, "build/build.ogg"},
    {99, "menu/diffiselect.ogg"},
    {100, "menu/diffistart.ogg"},
    {102, "solitaire/wildcard_add1.ogg"},
    {103, "solitaire/wildcard_add2.ogg"},
    {104, "solitaire/wildcard_add3.ogg"},
    {105, "solitaire/card-stable.ogg"},
    {106, "solitaire/card-column.ogg"},
    {107, "solitaire/card-takeout.ogg"},
    {108, "solitaire/extracardselection.ogg"},
    {109, "solitaire/machete.ogg"},
    {110, "solitaire/jungle.ogg"},
    {111, "solitaire/slap.ogg"},
    {112, "solitaire/clearedcolumn.ogg"},
    {113, "solitaire/turnallup.ogg"},
    {114, "solitaire/longdrive.ogg"},
    {115, "solitaire/raven1.ogg"},
    {116, "solitaire/raven2.ogg"},
    {117, "solitaire/raven3.ogg"},
    {118, "solitaire/chain.ogg"},
    {119, "solitaire/cannon.ogg"},
    {120, "solitaire/joker.ogg"},
    {121, "solitaire/shotgun1.ogg"},
    {122, "solitaire/shotgun2.ogg"},
    {123, "solitaire/killedzombie.ogg"},
    {124, "solitaire/bowling1.ogg"},
    {125, "solitaire/bowling2.ogg"},
    {126, "solitaire/bowling3.ogg"},
    {127, "solitaire/baseball.ogg"},
    {128, "game/points1.ogg"},
    {129, "game/points2.ogg"},
    {130, "solitaire/maxbonus.ogg"},
    {131, "solitaire/cardbarstar.ogg"},
    {132, "game/stardisappear.ogg"},
    {133, "solitaire/undonoise.ogg"},
    {141, "tm/fire.ogg"},
    {142, "tm/delete.ogg"},
    {143, "tm/select.ogg"},
    {144, "tm/killzombie.ogg"},
    {145, "tm/attack.ogg"},
    {146, "tm/failure.ogg"},
    {147, "tm/explosion.ogg"},
    {148, "tm/zombie1.ogg"},
    {149, "tm/zombie2.ogg"},
    {150, "tm/cash2.ogg"},
};

// This is 1/280, so sfxVolume 280 with factor 1 gives 1.0 before the mix gain; 340 gives about
// 1.21, or 0.61 after the 0.5 gain.
constexpr float SFX_VOLUME_FACTOR = 0.00357143f;  // 280 plays an effect at the file's level
// Effects share the output with the music. At the file's level the pile-up of a cascade (matches,
// combo notes, coin clinks, blasts, all at once) runs into the limiter and the music drowns under
// it, so every effect plays 6 dB below its file, and the ones that stack up most a little lower.
constexpr float SFX_MIX_GAIN = 0.5f;
// A multiplier on top of SFX_MIX_GAIN for one effect; sfxMixGain multiplies in every entry whose
// index matches.
struct SfxTrim {
  int index;
  float gain;
};
// For example, SFX_GAME_POINTS1 ends at 0.5 x 0.7 = 0.35, which is its channel volume at sfxVolume
// 280.
constexpr SfxTrim SFX_TRIMS[] = {
    {SFX_GAME_POINTS1, 0.7f},       {SFX_GAME_POINTS2, 0.7f},       {SFX_PEARLADD, 0.7f},
    {SFX_MENU_TURNUP, 0.8f},        {SFX_MATCH3_MATCH, 0.8f},       {SFX_MATCH3_M3, 0.8f},
    {SFX_MATCH3_M4, 0.8f},          {SFX_MATCH3_M5, 0.8f},          {SFX_MATCH3_M6, 0.8f},
    {SFX_MATCH3_M7, 0.8f},          {SFX_MATCH3_M8, 0.8f},          {SFX_MATCH3_BOMB, 0.8f},
    {SFX_MATCH3_EXPLOSION, 0.8f},   {SFX_MATCH3_SMALLBOMB, 0.8f},   {SFX_MATCH3_ROCKETEXPLOSION, 0.8f},
    {SFX_MATCH3_COLORSMASHER_FLASH, 0.8f},
};
// The pan is (x - screenCenterX) x 0.00085, so a source 960 units right of the centre pans to
// 0.816 and one at the centre to 0.
constexpr float SFX_PAN_FACTOR = 0.0017f * 0.5f;   // the canvas edges pan to about 0.82
// An sfxVolume of 10 or less plays nothing; 11 plays quietly.
constexpr int SFX_SILENT_AT_OR_BELOW = 10;
// About 1/340: a ramped volume of 340 gives 0.99994 before fade dimming.
constexpr float MIX_VOLUME_FACTOR = 0.002941f;     // 340 is the file's level
// About 1/375, used only at the moment a track or ambience is cued; the next updateAudioMix
// overwrites it with the mix factor and the fade.
constexpr float CUE_VOLUME_FACTOR = 0.00333333f * 0.8f;
constexpr int VOLUME_RAMP_STEP = 5;
// A target of 9 or less drops the current volume to 0 at once, with no ramp.
constexpr int VOLUME_OFF_BELOW = 10;
// scheduleAmbience compares frames for equality, so a frame counter that skips 2 or 500 never
// starts that loop.
constexpr int BEACH_FRAME = 2;
constexpr int PICNIC_FRAME = 500;
// Loaded with the loop flag only to find out whether sound works; the loaded sound is thrown away.
const char* const PROBE_FILE = "menu/click.ogg";

// audioDataFolder is joined as it stands, so it must end with a separator: "data/" gives
// "data/sound/menu/click.ogg".
std::string soundPath(const std::string& file) { return audioDataFolder + "sound/" + file; }
std::string musicPath(const std::string& file) { return audioDataFolder + "music/" + file; }

// Effect loader: a missing file is said on the log and leaves the slot empty. The files decode
// beside the game, so the start does not wait for all of them.
pf::Sound loadEffect(const std::string& file, int flags) {
  std::string path = soundPath(file);
  pf::Sound sound = pf::loadSoundBeside(path, flags);
  // The null sound is still returned, so the caller's slot stays empty.
  if (!sound) pf::print("load sound error: " + path);
  return sound;
}

// Accepts 1..AMBIENCE_CHANNELS; anything else is logged with the calling routine's name and
// rejected.
bool validAmbienceChannel(int channel, const char* routine) {
  if (channel >= 1 && channel <= AMBIENCE_CHANNELS) return true;
  pf::print(std::string(routine) + ": no ambience channel " + std::to_string(channel));
  return false;
}

// One ramp step of a current volume towards its setting; a setting below 10 means silence now.
int rampVolume(int current, int target) {
  // The step is clamped so it never passes the target: with current 337 and target 340, 342 is cut
  // to 340.
  if (current < target) current = current + VOLUME_RAMP_STEP > target ? target : current + VOLUME_RAMP_STEP;
  if (current > target) current = current - VOLUME_RAMP_STEP < target ? target : current - VOLUME_RAMP_STEP;
  // Applied after the step, so with current 100 and target 8 the result is 0, not 95.
  if (target < VOLUME_OFF_BELOW) current = 0;
  return current;
}

// The menus and the resort play the same title music, so a change between them must not dim it.
bool changeBetweenMenusAndResort() {
  // True when the top screen is one of menus and resort and either the next or the previous screen
  // is the other one.
  return (topScreen == SCREEN_MENUS && nextScreen == SCREEN_RESORT) ||
         (topScreen == SCREEN_RESORT && nextScreen == SCREEN_MENUS) ||
         (topScreen == SCREEN_MENUS && previousScreen == SCREEN_RESORT) ||
         (topScreen == SCREEN_RESORT && previousScreen == SCREEN_MENUS);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// [SECTION] Effects
// ---------------------------------------------------------------------------------------------------

float sfxMixGain(int index) {
  // Starts at 0.5 and multiplies in each matching trim: SFX_MATCH3_BOMB gives 0.4, and an effect
  // with no trim gives 0.5.
  float gain = SFX_MIX_GAIN;
  for (const SfxTrim& t : SFX_TRIMS)
    if (t.index == index) gain *= t.gain;
  return gain;
}

// The first matching entry wins; gaps such as 11, and numbers outside the table, give "".
std::string sfxFile(int index) {
  for (const SfxEntry& e : SFX_FILES)
    if (e.index == index) return e.file;
  return "";
}

void initsound() {
  currentRoutine = "initsound()";
  // Channels are allocated before the probe, so they exist even when sound turns out to be
  // unavailable.
  musicChannel = pf::allocChannel();
  for (int c = 1; c <= AMBIENCE_CHANNELS; c++) ambienceChannels[c] = pf::allocChannel();

  soundAvailable = 1;
  if (!loadEffect(PROBE_FILE, pf::SOUND_LOOP)) soundAvailable = 0;

  // Clears all 181 slots and marks, including the empty indexes.
  for (int i = 0; i <= SFX_TABLE_LAST; i++) {
    sfxPlayedThisFrame[i] = 0;
    sfxTable[i] = nullptr;
  }
  // Effects load with flags 0, so none of them loops, unlike the probe.
  if (soundAvailable == 1)
    for (const SfxEntry& e : SFX_FILES) sfxTable[e.index] = loadEffect(e.file, 0);
  currentMusicName.clear();
}

void playSfxScaled(int index, float x, float factor) {
  if (index < 0 || index > SFX_TABLE_LAST) {
    pf::print("playSfx: no effect " + std::to_string(index));
    return;
  }
  // A null slot, a low volume setting or an earlier start in this frame each make the call do
  // nothing, with no log.
  if (!sfxTable[index] || sfxVolume <= SFX_SILENT_AT_OR_BELOW || sfxPlayedThisFrame[index] == 1) return;
  pf::Channel channel = pf::playSound(sfxTable[index]);
  // At sfxVolume 280, factor 0.5 and mix gain 0.5 the volume is 1.0 x 0.5 x 0.5 = 0.25.
  pf::setChannelVolume(channel, float(sfxVolume) * SFX_VOLUME_FACTOR * factor * sfxMixGain(index));
  pf::setChannelPan(channel, (x - float(screenCenterX)) * SFX_PAN_FACTOR);
  // Blocks further plays of this effect until updateAudioMix clears the mark.
  sfxPlayedThisFrame[index] = 1;
}

void playSfx(int index, float x) { playSfxScaled(index, x, 1.0f); }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Music
// ---------------------------------------------------------------------------------------------------

// Loads and cues a track on the music channel; it plays once updateAudioMix resumes it.
static bool cueMusic(const std::string& path, const std::string& name, int flags, float volume) {
  // The old track is stopped before the new one loads, so a failed load leaves the music silent.
  currentMusicName = name;
  pf::stopChannel(musicChannel);
  pf::Sound track = pf::loadSound(path, flags);
  if (!track) {
    pf::print("Musikfehler: " + name);
    return false;
  }
  // The cued channel replaces musicChannel; updateAudioMix resumes it on the first frame the game
  // is not paused.
  musicChannel = pf::cueSound(track);
  pf::setChannelVolume(musicChannel, volume);
  return true;
}

void playLevelMusic(const std::string& file, int loop) {
  // Any nonzero loop selects looping.
  cueMusic(musicPath(file), file, loop ? pf::SOUND_LOOP : 0, float(musicVolumeCurrent) * CUE_VOLUME_FACTOR);
}

void prepareLevelMusic(const std::string& file, int loop) {
  pf::prefetchSound(musicPath(file), loop ? pf::SOUND_LOOP : 0);
}

void playMusicFile(const std::string& path) {
  // The path is taken under the data folder itself, not under "music/", and the track always
  // loops; the path is logged only when the track was cued.
  if (cueMusic(audioDataFolder + path, path, pf::SOUND_LOOP, float(musicVolumeCurrent) * MIX_VOLUME_FACTOR))
    pf::print(path);
}

void stopMusic() { pf::stopChannel(musicChannel); }

// ---------------------------------------------------------------------------------------------------
// [SECTION] Ambience
// ---------------------------------------------------------------------------------------------------

void startAmbience(int channel, const std::string& file, int loop) {
  if (!validAmbienceChannel(channel, "startAmbience")) return;
  // The old loop is stopped before loading, so a failed load leaves this channel stopped.
  pf::stopChannel(ambienceChannels[channel]);
  pf::Sound loopSound = pf::loadSound(musicPath(file), loop ? pf::SOUND_LOOP : 0);
  if (!loopSound) {
    pf::print("kulissefehler: " + file);
    return;
  }
  // As with music, the cued loop starts when updateAudioMix resumes it.
  ambienceChannels[channel] = pf::cueSound(loopSound);
  pf::setChannelVolume(ambienceChannels[channel], float(ambienceVolumeCurrent) * CUE_VOLUME_FACTOR);
}

void stopAmbience(int channel) {
  if (!validAmbienceChannel(channel, "stopAmbience")) return;
  pf::stopChannel(ambienceChannels[channel]);
}

void scheduleAmbience(int frame) {
  // Meant to be called every frame with a running count; the beach goes on channel 2 and the
  // picnic on channel 3, and channel 1 is never touched here.
  if (frame == BEACH_FRAME) startAmbience(2, "beach.ogg", 1);
  if (frame == PICNIC_FRAME) startAmbience(3, "picknick.ogg", 1);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Mix
// ---------------------------------------------------------------------------------------------------

void updateAudioMix() {
  // During the intro nothing changes: marks stay set, volumes do not ramp and cued channels are
  // not resumed.
  if (topScreen == SCREEN_INTRO) return;
  // Starts at 1, which keeps effect 0 marked after its first play.
  for (int i = 1; i <= SFX_TABLE_LAST; i++) sfxPlayedThisFrame[i] = 0;
  const bool running = !gamePaused();

  musicVolumeCurrent = rampVolume(musicVolumeCurrent, musicVolume);
  float music = float(musicVolumeCurrent) * MIX_VOLUME_FACTOR;
  // Fade dimming: fadeLevel 128 halves the volume, so 340 gives about 0.5.
  if (!changeBetweenMenusAndResort()) music *= float(fadeLevel) * (1.0f / 256);
  pf::setChannelVolume(musicChannel, music);
  // Resumes a paused or freshly cued track, but only while the game runs.
  if (running && !pf::channelPlaying(musicChannel)) pf::resumeChannel(musicChannel);

  ambienceVolumeCurrent = rampVolume(ambienceVolumeCurrent, ambienceVolume);
  // Unlike music, ambience is dimmed by the fade on every screen.
  float ambience = float(ambienceVolumeCurrent) * MIX_VOLUME_FACTOR * float(fadeLevel) * (1.0f / 256);
  for (int c = 1; c <= AMBIENCE_CHANNELS; c++) {
    // Channels still 0 are skipped, both here and when pausing.
    if (!ambienceChannels[c]) continue;
    pf::setChannelVolume(ambienceChannels[c], ambience);
    if (running && !pf::channelPlaying(ambienceChannels[c])) pf::resumeChannel(ambienceChannels[c]);
  }
}

void pauseMusicAndAmbience() {
  // The music channel is paused even if nothing is cued on it.
  pf::pauseChannel(musicChannel);
  for (int c = 1; c <= AMBIENCE_CHANNELS; c++)
    if (ambienceChannels[c]) pf::pauseChannel(ambienceChannels[c]);
}
