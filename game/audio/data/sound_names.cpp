// The effect table and the soundtrack files.
#include "sound_names.h"

namespace sounds {
namespace {

// Each row gives a sound id, a variant number and a file name. The rows of one id sit together,
// and their variant numbers run from 0 without gaps, though not always in row order: SOUND_BUTTON
// lists variant 1 before 0. The file name need not match the variant; for example,
// SOUND_DOUBLE_JUMP_VOICE variant 0 is "double_jump_voice2".
const Effect kEffects[] = {
    {SOUND_JUMP, 0, "jump1"},
    {SOUND_JUMP, 1, "jump2"},
    {SOUND_JUMP, 2, "jump3"},
    {SOUND_DOUBLE_JUMP, 0, "double_jump1"},
    {SOUND_DOUBLE_JUMP, 1, "double_jump2"},
    {SOUND_DOUBLE_JUMP, 2, "double_jump3"},
    {SOUND_JUMP_VOICE, 0, "jump_voice1"},
    {SOUND_JUMP_VOICE, 1, "jump_voice2"},
    {SOUND_JUMP_VOICE, 2, "jump_voice3"},
    {SOUND_JUMP_VOICE, 3, "jump_voice4"},
    {SOUND_JUMP_VOICE, 4, "jump_voice5"},
    {SOUND_JUMP_VOICE, 5, "jump_voice6"},
    {SOUND_JUMP_VOICE, 6, "jump_voice7"},
    {SOUND_STICK_WALL, 0, "stick_wall1"},
    {SOUND_STICK_WALL, 1, "stick_wall2"},
    {SOUND_STICK_WALL, 2, "stick_wall3"},
    {SOUND_DOUBLE_JUMP_VOICE, 0, "double_jump_voice2"},
    {SOUND_DOUBLE_JUMP_VOICE, 1, "double_jump_voice3"},
    {SOUND_DOUBLE_JUMP_VOICE, 2, "double_jump_voice4"},
    {SOUND_DOUBLE_JUMP_VOICE, 3, "double_jump_voice5"},
    {SOUND_DOUBLE_JUMP_VOICE, 4, "double_jump_voice6"},
    {SOUND_DOUBLE_JUMP_VOICE, 5, "double_jump_voice7"},
    {SOUND_LAND, 0, "land1"},
    {SOUND_LAND, 1, "land2"},
    {SOUND_LAND, 2, "land3"},
    {SOUND_DEATH_LIGHT, 0, "death_light1"},
    {SOUND_DEATH_LIGHT, 1, "death_light2"},
    {SOUND_DEATH_LIGHT, 2, "death_light3"},
    {SOUND_DEATH, 0, "death1"},
    {SOUND_DEATH, 1, "death2"},
    {SOUND_DEATH, 2, "death3"},
    {SOUND_DEATH_ELECTRIC, 0, "death_electric"},
    {SOUND_DEATH_FIRE, 0, "death_fire"},
    {SOUND_LEVEL_FINISHED, 0, "level_finished_idle_time"},
    {SOUND_EXPLOSION, 0, "explosion"},
    {SOUND_TRAP, 0, "trap"},
    {SOUND_BIRD, 0, "bird5"},
    {SOUND_BIRD, 1, "bird9"},
    {SOUND_BIRD, 2, "bird7"},
    {SOUND_BIRD, 3, "bird1"},
    {SOUND_BIRD, 4, "bird2"},
    {SOUND_BIRD, 5, "bird3"},
    {SOUND_BIRD, 6, "bird1x"},
    {SOUND_BIRD, 7, "bird2x"},
    {SOUND_BIRD, 8, "bird3x"},
    {SOUND_BRICK_CLEAVE, 0, "brick_cleave_v1"},
    {SOUND_BRICK_CLEAVE, 1, "brick_cleave_v2"},
    {SOUND_BUBBLE_POP, 0, "bubble_pop"},
    {SOUND_BALLOON_POP, 0, "baloon_pop"},
    {SOUND_CANNON, 0, "canon_fire"},
    {SOUND_CANNON, 1, "canon_bonus"},
    {SOUND_ROCKET_FIRE, 0, "rocket_fire"},
    {SOUND_MISSION_COMPLETED, 0, "achievment_unlock"},
    {SOUND_SAND_SPLASH, 0, "sand_splash1"},
    {SOUND_SAND_SPLASH, 1, "sand_splash2"},
    {SOUND_SAND_SPLASH, 2, "sand_splash3"},
    {SOUND_WATER_SPLASH, 0, "water_splash"},
    {SOUND_TAKE_MUSHROOM, 0, "take_mushroom"},
    {SOUND_TAKE_SECRET, 0, "take_secret"},
    {SOUND_MONSTER, 0, "teeth_monster"},
    {SOUND_MONSTER, 1, "bonus_ufo"},
    {SOUND_BUTTON, 1, "mouseover"},
    {SOUND_BUTTON, 0, "mouseup"},
    {SOUND_SHUTTERS, 0, "teeth_panel"},
    {SOUND_SHUTTERS, 1, "teeth_panel1"},
    {SOUND_SHUTTERS, 2, "teeth_panel2"},
    {SOUND_TELEPORT, 0, "teleport_in"},
    {SOUND_TELEPORT, 1, "teleport_out"},
    {SOUND_SHRINK, 0, "min"},
    {SOUND_GROW, 0, "max"},
    {SOUND_PANEL_MOVE, 0, "panel_move"},
    {SOUND_CHARACTER_FALL, 0, "character_fall1"},
    {SOUND_CHARACTER_FALL, 1, "character_fall2"},
    {SOUND_CHARACTER_FALL, 2, "character_fall3"},
    {SOUND_CHARACTER_FALL, 3, "character_fall4"},
    {SOUND_CHARACTER_FALL, 4, "character_fall5"},
    {SOUND_CHARACTER_APPEARANCE, 0, "character_appearance"},
    {SOUND_RUN_SOLID, 0, "run_solid"},
    {SOUND_WORLD_SELECT, 0, "world_select"},
    {SOUND_FLYING_SAUCER, 0, "jump_into_flying_saucer"},
    {SOUND_BUY, 0, "buy"},
    {SOUND_WORLD_COMPLETE, 0, "world_complete"},
    {SOUND_WORLD_COMPLETE_APPLAUSE, 0, "world_complete_with_applause"},
};

// Every music file once: the theme, the gameplay tracks, then the bonus worlds' tracks 2 to 6.
const char* const kMusic[] = {"sprocklet_theme",     "music_gameplay_01",   "music_gameplay_02",
                              "music_gameplay_3",    "music_bonusworld_01", "music_bonusworld_02",
                              "music_bonusworld_03", "music_bonusworld_04", "music_bonusworld_05"};
enum {
  // Index 0 is the theme, so the gameplay files start at 1 and the bonus-world files follow the
  // last gameplay file. kBonusTracks counts the bonus ids with both ends included.
  kFirstGameplay = 1,
  kFirstBonus = kFirstGameplay + kGameplayTracks,
  kBonusTracks = TRACK_BONUS_WORLD_LAST - TRACK_BONUS_WORLD_FIRST + 1
};
// The build stops if a gameplay track or bonus-world id is added without its file, or if a file is
// added without a track.
static_assert(sizeof(kMusic) / sizeof(kMusic[0]) == kFirstBonus + kBonusTracks, "one file for each track");

} // namespace

const Effect* Effects(int* count) {
  *count = (int)(sizeof(kEffects) / sizeof(kEffects[0]));
  return kEffects;
}

const char* TrackFile(SoundtrackId track, int gameplayTurn) {
  if (track == TRACK_THEME) return kMusic[0];
  if (track == TRACK_GAMEPLAY) {
    // The turn wraps over the gameplay tracks, negative turns included. With three tracks, turn 4
    // gives 1 and so file kMusic[2]; turn -1 gives -1 % 3 = -1, which is lifted to 2, giving
    // kMusic[3].
    int turn = gameplayTurn % kGameplayTracks;
    return kMusic[kFirstGameplay + (turn < 0 ? turn + kGameplayTracks : turn)];
  }
  if (track >= TRACK_BONUS_WORLD_FIRST && track <= TRACK_BONUS_WORLD_LAST)
    return kMusic[kFirstBonus + track - TRACK_BONUS_WORLD_FIRST];
  // Any other id has no file and gives null.
  return nullptr;
}

const char* const* MusicFiles(int* count) {
  *count = (int)(sizeof(kMusic) / sizeof(kMusic[0]));
  return kMusic;
}

} // namespace sounds
