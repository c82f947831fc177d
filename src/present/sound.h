// Palmora sound effects, music and ambience
//
// All sound goes through here: a table of short effects loaded once at start-up and played by number
// with the effects volume of the settings and a stereo position taken from the screen x of whatever
// made the sound; one looping music track at a time on the music channel; and up to three looping
// ambience backdrops (waves on the beach, a picnic crowd). Once per frame the audio mix ramps the
// music and ambience volumes towards the settings, dims them with the screen fade, clears the
// per-frame effect flags and resumes channels that are paused or freshly cued.
//
// Depends on: the platform audio channels, the settings volumes, the screen state and fade of the
// application frame, the level frame counter.
//
// Volumes: settings run 0..340. Effects play at sfxVolume x 0.00357143 (280 is the file's level),
// music at musicVolumeCurrent x 0.002941 x fade / 256, ambience likewise. A volume setting below 10
// silences music or ambience at once; effects need more than 10.
//
// Frame by frame: playSfx marks its effect as started; a second call for the same effect in the same
// frame does nothing. updateAudioMix (from frame 31 of the game on, not during the intro) clears the
// marks of effects 1..180, so the publisher jingle, effect 0, sounds once per run.
//
// Configuration: audioDataFolder ("data/"), under which "sound/" holds the effects and "music/" the
// music and ambience loops; tests point it elsewhere.
#pragma once

#include <string>

#include "platform/platform.h"

// ---------------------------------------------------------------------------------------------------
// Effects, named after their files
// ---------------------------------------------------------------------------------------------------
constexpr int SFX_TABLE_LAST = 180;  // indexes 0..180, 124 of them hold an effect
constexpr int SFX_VENO_SOUND = 0;
constexpr int SFX_MATCH3_SELECTPU = 1;
constexpr int SFX_PEARLADD = 2;
constexpr int SFX_MATCH3_MARK1 = 3;
constexpr int SFX_MATCH3_MARK2 = 4;
constexpr int SFX_MENU_TURNUP = 5;
constexpr int SFX_MENU_TURNDOWN = 6;
constexpr int SFX_POINTSADD = 7;
constexpr int SFX_MATCH3_PUADD = 8;
constexpr int SFX_MATCH3_HINT = 9;
constexpr int SFX_FAILURE = 10;
constexpr int SFX_MO = 12;
constexpr int SFX_MENU_CLICK = 13;
constexpr int SFX_MATCH3_BOMB = 14;
constexpr int SFX_MATCH3_HAMMER_START = 15;
constexpr int SFX_MATCH3_BOMBBUILD = 16;
constexpr int SFX_WINANDLOSE_WIN = 17;
constexpr int SFX_WINANDLOSE_LOSE = 18;
constexpr int SFX_MATCH3_MATCH = 19;
constexpr int SFX_GAME_WINTROPHY = 20;
constexpr int SFX_BUILD_MAPLOCK = 21;
constexpr int SFX_MATCH3_CHAIN = 23;
constexpr int SFX_MATCH3_BUBBLE = 24;
constexpr int SFX_MATCH3_EXPLOSION = 25;
constexpr int SFX_LOADSCREEN_LOGO_SOUND = 26;
constexpr int SFX_BUILD_ALLBUILDINGS = 27;
constexpr int SFX_NEWSTORYLINE = 28;
constexpr int SFX_MATCH3_PUHIT = 29;
constexpr int SFX_MATCH3_TAKEPU = 30;
constexpr int SFX_MATCH3_ALARM = 31;
constexpr int SFX_BUILD_LEVELSELECTION = 32;
constexpr int SFX_MATCH3_CHOCOUT = 33;
constexpr int SFX_MATCH3_SAND = 34;
constexpr int SFX_MATCH3_STONE = 35;
constexpr int SFX_MATCH3_CUSTOMER = 36;
constexpr int SFX_MATCH3_BOMB_START = 37;
constexpr int SFX_MATCH3_LASER_START = 38;
constexpr int SFX_MATCH3_MOSS = 40;
constexpr int SFX_LOADSCREEN_LOADING = 41;
constexpr int SFX_MATCH3_SMALLBOMB = 42;
constexpr int SFX_MATCH3_BOMBBUILD2 = 43;
constexpr int SFX_WINANDLOSE_WINPOINTS = 44;
constexpr int SFX_MATCH3_PUNO = 45;
constexpr int SFX_MATCH3_CHOCAPPEAR = 46;
constexpr int SFX_MATCH3_BOMBBUILD3 = 47;
constexpr int SFX_MATCH3_BOMBBUILD4 = 48;
constexpr int SFX_MATCH3_WATERAPPEAR = 49;
constexpr int SFX_MENU_SELECT = 50;
constexpr int SFX_MATCH3_WATEROUT = 51;
constexpr int SFX_WINANDLOSE_WINSTAR1 = 52;
constexpr int SFX_WINANDLOSE_WINSTAR2 = 53;
constexpr int SFX_WINANDLOSE_WINSTAR3 = 54;
constexpr int SFX_MATCH3_CHANGEMODE = 55;
constexpr int SFX_WINANDLOSE_WINSTRIKE = 56;
constexpr int SFX_MATCH3_SIDE = 57;
constexpr int SFX_MATCH3_ZOMBIEGROWL1 = 58;
constexpr int SFX_MATCH3_ZOMBIEGROWL2 = 59;
constexpr int SFX_MATCH3_M3 = 60;
constexpr int SFX_MATCH3_M4 = 61;
constexpr int SFX_MATCH3_M5 = 62;
constexpr int SFX_MATCH3_M6 = 63;
constexpr int SFX_MATCH3_M7 = 64;
constexpr int SFX_MATCH3_M8 = 65;
constexpr int SFX_MATCH3_SIDEFAIL = 66;
constexpr int SFX_MATCH3_ICE = 68;
constexpr int SFX_MATCH3_SCREAM1 = 69;
constexpr int SFX_MATCH3_SCREAM2 = 70;
constexpr int SFX_MATCH3_SCREAM3 = 71;
constexpr int SFX_MATCH3_SCREAM4 = 72;
constexpr int SFX_MATCH3_SCREAM5 = 73;
constexpr int SFX_SOLITAIRE_CARD_TAKEOUT = 74;
constexpr int SFX_MATCH3_WOOD = 75;
constexpr int SFX_MATCH3_ARROW_START = 76;
constexpr int SFX_MATCH3_ROCKETLAUNCH = 77;
constexpr int SFX_MATCH3_ROCKETEXPLOSION = 78;
constexpr int SFX_MATCH3_COLORSMASHER = 79;
constexpr int SFX_MATCH3_COLORSMASHER_FLASH = 80;
constexpr int SFX_BUILD_LEVELUNLOCK = 84;
constexpr int SFX_BUILD_CASH = 97;
constexpr int SFX_BUILD_BUILD = 98;
constexpr int SFX_MENU_DIFFISELECT = 99;
constexpr int SFX_MENU_DIFFISTART = 100;
constexpr int SFX_SOLITAIRE_WILDCARD_ADD1 = 102;
constexpr int SFX_SOLITAIRE_WILDCARD_ADD2 = 103;
constexpr int SFX_SOLITAIRE_WILDCARD_ADD3 = 104;
constexpr int SFX_SOLITAIRE_CARD_STABLE = 105;
constexpr int SFX_SOLITAIRE_CARD_COLUMN = 106;
constexpr int SFX_SOLITAIRE_CARD_TAKEOUT_107 = 107;
constexpr int SFX_SOLITAIRE_EXTRACARDSELECTION = 108;
constexpr int SFX_SOLITAIRE_MACHETE = 109;
constexpr int SFX_SOLITAIRE_JUNGLE = 110;
constexpr int SFX_SOLITAIRE_SLAP = 111;
constexpr int SFX_SOLITAIRE_CLEAREDCOLUMN = 112;
constexpr int SFX_SOLITAIRE_TURNALLUP = 113;
constexpr int SFX_SOLITAIRE_LONGDRIVE = 114;
constexpr int SFX_SOLITAIRE_RAVEN1 = 115;
constexpr int SFX_SOLITAIRE_RAVEN2 = 116;
constexpr int SFX_SOLITAIRE_RAVEN3 = 117;
constexpr int SFX_SOLITAIRE_CHAIN = 118;
constexpr int SFX_SOLITAIRE_CANNON = 119;
constexpr int SFX_SOLITAIRE_JOKER = 120;
constexpr int SFX_SOLITAIRE_SHOTGUN1 = 121;
constexpr int SFX_SOLITAIRE_SHOTGUN2 = 122;
constexpr int SFX_SOLITAIRE_KILLEDZOMBIE = 123;
constexpr int SFX_SOLITAIRE_BOWLING1 = 124;
constexpr int SFX_SOLITAIRE_BOWLING2 = 125;
constexpr int SFX_SOLITAIRE_BOWLING3 = 126;
constexpr int SFX_SOLITAIRE_BASEBALL = 127;
constexpr int SFX_GAME_POINTS1 = 128;
constexpr int SFX_GAME_POINTS2 = 129;
constexpr int SFX_SOLITAIRE_MAXBONUS = 130;
constexpr int SFX_SOLITAIRE_CARDBARSTAR = 131;
constexpr int SFX_GAME_STARDISAPPEAR = 132;
constexpr int SFX_SOLITAIRE_UNDONOISE = 133;
constexpr int SFX_TM_FIRE = 141;
constexpr int SFX_TM_DELETE = 142;
constexpr int SFX_TM_SELECT = 143;
constexpr int SFX_TM_KILLZOMBIE = 144;
constexpr int SFX_TM_ATTACK = 145;
constexpr int SFX_TM_FAILURE = 146;
constexpr int SFX_TM_EXPLOSION = 147;
constexpr int SFX_TM_ZOMBIE1 = 148;
constexpr int SFX_TM_ZOMBIE2 = 149;
constexpr int SFX_TM_CASH2 = 150;

// ---------------------------------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------------------------------
constexpr int AMBIENCE_CHANNELS = 3;  // numbered 1..3

extern std::string audioDataFolder;
extern int soundAvailable;  // 1 when the probe load at start-up worked
extern pf::Sound sfxTable[SFX_TABLE_LAST + 1];
extern int sfxPlayedThisFrame[SFX_TABLE_LAST + 1];
extern pf::Channel musicChannel;
extern pf::Channel ambienceChannels[AMBIENCE_CHANNELS + 1];
extern std::string currentMusicName;
extern int musicVolumeCurrent, ambienceVolumeCurrent;  // ramped values, set to the settings at start-up

// The share of the output an effect gets in the mix, before the volume setting: below the file's
// level, so a cascade's pile-up keeps headroom and the music stays audible under play.
float sfxMixGain(int index);
// The file of an effect index under "sound/", "" for an empty or unknown index.
std::string sfxFile(int index);

// ---------------------------------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------------------------------
// Start-up: channels, the probe, the 124 effects.
void initsound();
// Plays an effect once this frame, panned by the canvas x of its source.
void playSfx(int index, float x);
// The same with the volume multiplied by factor.
void playSfxScaled(int index, float x, float factor);
// Replaces the music with a file of the music folder; it starts when the audio mix resumes it.
void playLevelMusic(const std::string& file, int loop);
// Opens the track beside the game, so that playLevelMusic with the same file finds it ready.
void prepareLevelMusic(const std::string& file, int loop);
// Replaces the music with a file given by its path under the data folder, looped.
void playMusicFile(const std::string& path);
void stopMusic();
// Replaces ambience channel 1..3 with a file of the music folder.
void startAmbience(int channel, const std::string& file, int loop);
void stopAmbience(int channel);
// Starts the beach loop on frame 2 of the screen's own frame count and the picnic crowd on frame 500;
// level play passes its level frame.
void scheduleAmbience(int frame);
// Once per frame: effect flags, volume ramps, fade dimming, resuming.
void updateAudioMix();
// Focus loss: music and the ambience channels that exist stop where they are.
void pauseMusicAndAmbience();
