// Level selection: the grid of one world's level boxes in its casual or hardcore set, paging
// between the sets, the rule that opens each set's first level, and starting a level behind the
// shutters. The boxes and the character picker are drawn in level_box.cpp.
#include "level_selection.h"

#include <cmath>

#include "animator.h"
#include "app_ui.h"
#include "background_fitting.h"
#include "buttons.h"
#include "catalogue.h"
#include "catalogue_data.h"
#include "display.h"
#include "frontend.h"
#include "game_globals.h"
#include "game_modes.h"
#include "geometry.h"
#include "level_box.h"
#include "level_end.h"
#include "level_layout.h"
#include "menu_hints.h"
#include "progress_files.h"
#include "quest_state.h"
#include "smoke.h"
#include "sound_table.h"
#include "surface.h"

// Which of the world's two sets is shown, 0 or 1. It indexes g_levelStartingIndexes together with
// the world, and as a global it outlives this screen.
int g_setSelected = 0;

namespace {

// Input is ignored until Draw has counted this down after InitMode.
const float kInputDelay = 0.2f;
// dragDistance grows as the finger moves left: a leftward drag of more than 70 px pages with
// direction 1.
const float kPageDrag = 70; // a longer drag pages to the other set
const float kTapDrag = 30;  // a longer drag is no tap on the picker
// Pixels per unit of dt: a 480 px wide screen pages in 0.3 of that unit.
const float kPagingSpeed = 1600;

// Callers check the result for null before using it.
levelSelection* Screen() { return static_cast<levelSelection*>(GameModes[MODE_LEVEL_SELECTION]); }

bool WorldInTable() { return g_worldSelected >= 0 && g_worldSelected < WORLDS; }

// Worlds whose levels come in one set: the tutorial and the bonus worlds.
bool OneSetWorld(int w) { return w == 0 || (w >= 10 && w <= 15); }

// Zeroed scales make every box grow from nothing during the pop-in.
void ResetBoxScales(levelSelection* s) {
  for (float& scale : s->boxScale)
    scale = 0;
}

// Columns are 75 px apart from 56, widened by g_guiShiftX: column 5 is at 431 when the shift is 1.
int BoxX(int col) { return (int)(56 + 75 * col * g_guiShiftX); }
// Rows are at 80, 155, 230 and 305 for the at most 20 boxes, six per row.
int BoxY(int row) { return 80 + 75 * row; }

// Null for indexes outside the achievement table.
s32* Record(int level) { return level >= 0 && level < LEVEL_RECORDS ? g_levelAchievements[level] : nullptr; }

} // namespace

// Each world has two entries, one per set: world 3's set 1 starts at g_levelStartingIndexes[7]. A
// bad world or set gives 0.
int levelSelection::FirstLevel(int set) {
  if (!WorldInTable() || set < 0 || set > 1) return 0;
  return g_levelStartingIndexes[2 * g_worldSelected + set];
}

void BackToWorldSelect() { SwitchMode(MODE_WORLD_MAP); }

// Passed to the shutters, which call it once closed.
void GoStartLevel() { SwitchMode(MODE_PLAY); }

// Only opens the picker; DrawPicker fades it in.
void ShowCharPanel() {
  if (Screen()) Screen()->pickerOpen = 1;
}

// Steps the set modulo g_setMax, restarts the pop-in, picks a new hint and rebuilds the set button
// to match.
void CasualModeButton() {
  if (levelSelection* s = Screen()) {
    s->popInActive = 1;
    ResetBoxScales(s);
  }
  g_setSelected = (g_setSelected + 1) % g_setMax;
  GenerateRandomHint();
  RegenCasualButtons();
}

void RegenCasualButtons() {
  // The button shows the set shown and switches to the other.
  Surface* normal = g_setSelected == 0 ? select_buttons[5] : select_buttons[8];
  Surface* pressed = g_setSelected == 0 ? select_buttons[4] : select_buttons[7];
  // Button 0 is re-initialised in place to swap its sprites.
  Buttons[0].Init(MAXX / 2 + 6, 21, 146, 48, BUTTON_PLAIN, "", normal, pressed, CasualModeButton);
}

// Shows set 1 directly and clears the pressed and hovered boxes, without rebuilding the set button
// or picking a hint.
void HardcoreModeButton() {
  if (levelSelection* s = Screen()) {
    s->popInActive = 1;
    ResetBoxScales(s);
    s->pressedBox = s->hoverBox = -1;
  }
  g_setSelected = 1;
}

// Resets every per-visit state, then builds the buttons; RegenCasualButtons must run right after
// ClearButtons so that the set button is Buttons[0].
void levelSelection::InitMode() {
  ResetCurrentTrackPlayingTime();
  inputDelay = kInputDelay;
  SwitchSoundtrack(TRACK_THEME, false, false);
  LoadCommonMainMenuGFX();

  pickerOpen = 0;
  pickerTapPending = 0;
  pickerAppear = 0;
  pressedBox = hoverBox = -1;
  g_drawShiftX = g_drawShiftY = 0;
  dragDistance = 0;
  pagingActive = 0;
  pagingOffset = 0;
  hintAlpha = hintTimer = 0;

  GenerateRandomHint();
  // Only a skin's id has frames and a place on the strip; anything else plays the default hero.
  GlobalData.characterIndex = AcceptedCharacterId(GlobalData.characterIndex);
  g_characterID = GlobalData.characterIndex;
  LoadCharacter(g_characterID);
  // The offset is close enough to centre the character: for id 7 it is -910, so x = MAXX / 2 + 21
  // and s = 0.4685, above the 0.4 centred threshold.
  pickerOffset = -130.0f * g_characterID;
  // -931 is 7 × 133, the offset that centres character 7, and 0 centres character 0.
  pickerScroller.Assign(&pickerOffset, 5, 0.92f, -931, 0);
  pickerScroller.pageSize = PICKER_STEP;
  pickerScroller.snapRate = 19;

  ShroomPanel.Init(40, 17, 1);

  ResetBoxScales(this);
  // Outside the world table boxCount is 0, so no box is drawn or hit.
  boxCount = WorldInTable() ? g_levelAmounts[g_worldSelected] : 0;
  popInActive = 1;
  singleSet = 0;

  // The previous world's backgrounds are freed before the selected world's are registered.
  SafeDelete(select_bg[0]);
  SafeDelete(select_bg[1]);
  g_loadUpdateFunction = nullptr;
  if (WorldInTable()) {
    // The rows are by world: only the selected world's two backgrounds are made.
    RegisterScreenSprites(catalogue::LevelSelectionArt(), nullptr, [](int world, int frame) -> Surface** {
      return world == g_worldSelected && frame >= 0 && frame <= 1 ? &select_bg[frame] : nullptr;
    });
    singleSet = OneSetWorld(g_worldSelected) ? 1 : 0;
  }

  ClearButtons();
  RegenCasualButtons();
  // A one-set world hides the set button and shows set 0.
  if (singleSet) {
    Buttons[0].active = 0;
    g_setSelected = 0;
  }
  // Back sits in the bottom-left corner and the picker button in the top-right.
  AddButtonCustom(31, MAXY - 24, 50, 50, BUTTON_PLAIN, "", select_buttons[0], select_buttons[1],
                  BackToWorldSelect);
  AddButtonCustom(MAXX - 20, 15, 146, 48, BUTTON_PLAIN, "", select_buttons[9], select_buttons[10],
                  ShowCharPanel);

  keyboardFocus = -1;
  touchHeld = 0;
}

// On any other switch the set stays loaded, and LoadCommonMainMenuGFX returns at once on the next
// visit.
void levelSelection::DeInitMode() {
  // Play needs the memory; the pause panel's options still draw with their own sprites.
  if (g_switchingTo == MODE_PLAY) UnLoadCommonMainMenuGFXForPlay();
}

// g_levelSelected is set even when the level proves unplayable. With g_finalRelease at 0, every
// level is playable.
void levelSelection::ChooseLevel(int n) {
  g_levelSelected = n;
  const s32* r = Record(n);
  bool playable = g_finalRelease == 0 || (r && (r[LEVEL_WORD_OPENED] != 0 || r[LEVEL_WORD_COMPLETIONS] >= 1));
  if (!playable) return;
  EnginePlaySound(SOUND_BUTTON, 1);
  AddShuttersAnimation(GoStartLevel);
}

// Each box's hit area is 68 × 68, centred on its column and on BoxY. The result is -1 on a miss.
int levelSelection::BoxAt(int x, int y) const {
  int found = -1;
  for (int k = 0; k < boxCount && k < 20; ++k) {
    int row = k / 6, col = k % 6;
    int cx = BoxX(col);
    myRect hit((float)(cx - 34), (float)(46 + 75 * row), (float)(cx + 34), (float)(114 + 75 * row));
    if (hit.Contains(x, y)) found = k;
  }
  return found;
}

// Sets touchHeld, which StylusUp requires, and restarts the drag. While the picker is open, only
// the picker gets the touch.
void levelSelection::StylusDown(myPoint* points, int) {
  if (inputDelay > 0 || !points) return;
  int x = (int)points[0].x, y = (int)points[0].y;
  touchHeld = 1;
  dragDistance = 0;
  lastTouchX = x;
  if (pickerOpen) {
    PickerStylusDown(x);
    return;
  }
  pressedBox = BoxAt(x, y);
  if (pressedBox >= 0) EnginePlaySound(SOUND_BUTTON, 0);
  ButtonsStylus(x, y, false);
  ShroomPanel.StylusDown(x, y);
}

void levelSelection::StylusMove(myPoint* points, int) {
  if (inputDelay > 0 || !points) return;
  int x = (int)points[0].x, y = (int)points[0].y;
  if (pickerOpen) PickerStylusMove(x);
  // Subtracting the x step makes a leftward drag positive: 80 px to the left gives +80 and pages
  // forward.
  dragDistance -= (float)(x - lastTouchX);
  lastTouchX = x;
  if (std::fabs(dragDistance) > kTapDrag) pickerTapPending = 0;
  pressedBox = BoxAt(x, y);
  ButtonsStylus(x, y, false);
}

void levelSelection::StylusUp(myPoint* points, int) {
  if (inputDelay > 0 || touchHeld != 1 || !points) return;
  int x = (int)points[0].x, y = (int)points[0].y;
  if (pickerOpen) {
    PickerStylusUp(x, y);
    return;
  }
  touchHeld = 0;
  pressedBox = -1;
  // A long drag pages instead of tapping; in a one-set world it falls through to the tap test.
  if ((dragDistance > kPageDrag || dragDistance < -kPageDrag) && !singleSet) {
    EnginePlaySound(SOUND_WORLD_SELECT, 0);
    pagingActive = 1;
    pagingOffset = 0;
    pagingDirection = dragDistance > kPageDrag ? 1 : -1;
    return;
  }
  int box = BoxAt(x, y);
  // The level index is the set's first level plus the box's place in the grid.
  if (box >= 0) ChooseLevel(FirstLevel(g_setSelected) + box);
  ButtonsStylus(x, y, true);
  ShroomPanel.StylusUp(x, y);
}

void levelSelection::StylusHover(myPoint* points, int) {
  if (!points) return;
  int x = (int)points[0].x, y = (int)points[0].y;
  ButtonsStylusHover(x, y);
  hoverBox = -1;
  if (!pickerOpen) {
    hoverBox = BoxAt(x, y);
    // A hover clears the keyboard focus so that mouse and keys never both highlight a box.
    keyboardFocus = -1;
  }
}

void levelSelection::KeyboardEvent(GameKey key, int state) {
  // Back acts on release: it closes an open picker first, and otherwise returns to the world map.
  if (key == GAME_KEY_BACK && state == GAME_KEY_RELEASED) {
    if (pickerOpen)
      pickerOpen = 0;
    else
      BackToWorldSelect();
    return;
  }
  if (state != GAME_KEY_PRESSED) return;
  switch (key) {
  case GAME_KEY_RIGHT:
    // Past the last box, set 0 moves to the next set at its first box; otherwise the focus stays
    // on the last box.
    if (++keyboardFocus >= boxCount) {
      if (!singleSet && g_setSelected == 0) {
        CasualModeButton();
        keyboardFocus = 0;
      } else {
        keyboardFocus = boxCount - 1;
      }
    }
    break;
  case GAME_KEY_LEFT:
    // With no focus yet, the first press lands on box 0 in set 0. In set 1 it moves to the
    // previous set's last box.
    if (keyboardFocus < 0) keyboardFocus = 0;
    if (--keyboardFocus < 0) {
      if (!singleSet && g_setSelected == 1) {
        CasualModeButton();
        keyboardFocus = boxCount - 1;
      } else {
        keyboardFocus = 0;
      }
    }
    break;
  case GAME_KEY_DOWN:
    if (keyboardFocus < 0) keyboardFocus = 0;
    // One row is six boxes. A step past the end is undone: with 14 boxes, focus 10 → 16 goes back
    // to 10.
    keyboardFocus += 6;
    if (keyboardFocus >= boxCount) keyboardFocus -= 6;
    break;
  case GAME_KEY_UP:
    if (keyboardFocus < 0) keyboardFocus = 0;
    keyboardFocus -= 6;
    if (keyboardFocus < 0) keyboardFocus += 6;
    break;
  case GAME_KEY_ENTER:
    if (keyboardFocus >= 0 && keyboardFocus < boxCount)
      ChooseLevel(FirstLevel(g_setSelected) + keyboardFocus);
    return;
  default:
    return;
  }
  // A key move clears the hover so that only the focused box grows.
  hoverBox = -1;
}

void levelSelection::DrawBoxes(int firstLevel, int shiftX, float dt) {
  // The grid has six columns and holds at most 20 boxes, however many levels the world has.
  for (int k = 0; k < boxCount && k < 20; ++k)
    DrawLevelBox(shiftX + BoxX(k % 6), BoxY(k / 6), k, firstLevel + k, boxScale[k], dt);
}

void levelSelection::DrawHint(float dt) {
  hintTimer += dt;
  // The hint stays hidden for 2 units, fades in at 6 per unit until 7, and then fades out. Only
  // InitMode and paging reset the timer.
  if (hintTimer > 2 && hintTimer <= 7) {
    hintAlpha += 6 * dt;
    if (hintAlpha > 1) hintAlpha = 1;
  } else if (hintTimer > 7) {
    hintAlpha -= 6 * dt;
    if (hintAlpha < 0) hintAlpha = 0;
  }
  if (hintTimer <= 2 || !display) return;
  display->SetBlending((int)(hintAlpha * 255));
  display->BlitScaled((float)(MAXX - 41), (float)(MAXY - 42), 0.5f * hintAlpha, 0.5f * hintAlpha,
                      newGamePanel[1]);
  DrawMenuHint((int)((MAXX / 2) * g_guiShiftX), MAXY - 29, hintAlpha, newGamePanel[2]);
  display->SetBlending(255);
}

void levelSelection::Draw(float dt) {
  inputDelay -= dt;
  // Each set has its own background, registered by InitMode from the world's two frames.
  Surface* shown = g_setSelected == 0 ? select_bg[0] : select_bg[1];
  SmartDrawBackgroundIphone5(0, 0, shown, false, false);

  // The two balls swap sprites between the sets, marking which of the two is shown.
  if (!singleSet && display) {
    display->BlitScaled((float)(MAXX / 2 - 9), (float)(MAXY - 20), 0.5f, 0.5f,
                        g_setSelected == 0 ? menuBall[1] : menuBall[0]);
    display->BlitScaled((float)(MAXX / 2 + 9), (float)(MAXY - 20), 0.5f, 0.5f,
                        g_setSelected == 0 ? menuBall[0] : menuBall[1]);
  }

  if (pagingActive) {
    hintTimer = hintAlpha = 0;
    // During paging the other set's background slides in from the side the drag came from.
    Surface* other = g_setSelected == 0 ? select_bg[1] : select_bg[0];
    float shift = MAXX * pagingDirection + pagingOffset;
    if (!g_ratio_is_less_1_5) {
      if (display) display->BlitScaled(MAXX / 2 + shift, (float)(MAXY / 2), 0.5f, 0.5f, other);
    } else {
      SmartDrawBackgroundIphone5((int)shift, 0, other, false, false);
    }
  }

  for (int i = 0; i < 20; ++i) {
    float& s = boxScale[i];
    // The pop-in grows every box by 10 per unit. It ends for all of them once box 0, which is
    // updated first, passes 1.1. After that, hovered or focused boxes grow to 1.2, the pressed box
    // to 1.3, and the rest settle back to 1.0.
    if (popInActive) {
      s += 10 * dt;
      if (s > 1.1f) popInActive = 0;
    } else if ((i == hoverBox && !touchHeld) || i == keyboardFocus) {
      s += 5 * dt;
      if (s > 1.2f) s = 1.2f;
    } else if (i == pressedBox) {
      s += 5 * dt;
      if (s > 1.3f) s = 1.3f;
    } else {
      s -= 5 * dt;
      if (s < 1.0f) s = 1.0f;
    }
  }

  if (display) display->SetNoBlackEdgesMode();
  // o is how far the shown set has slid; the other set is drawn a screen width further along.
  int o = pagingActive ? (int)pagingOffset : 0;
  if (pagingActive) {
    // The offset moves against the direction, carrying the other set from MAXX × direction toward
    // 0.
    pagingOffset += -kPagingSpeed * pagingDirection * dt;
    DrawBoxes(FirstLevel(g_setSelected == 0 ? 1 : 0), MAXX * pagingDirection + o, dt);
    if ((pagingDirection == 1 && pagingOffset < -MAXX) || (pagingDirection == -1 && pagingOffset > MAXX)) {
      pagingOffset = 0;
      pagingActive = 0;
      // Direction 1 moves to the next set and -1 to the previous one, both wrapping; with two
      // sets, each simply toggles.
      if (pagingDirection == 1)
        g_setSelected = (g_setSelected + 1) % g_setMax;
      else if (--g_setSelected < 0)
        g_setSelected = g_setMax - 1;
      RegenCasualButtons();
    }
  }

  // The first level of every set is open: a fresh save can always start somewhere.
  if (s32* first = Record(FirstLevel(g_setSelected)))
    if (WorldInTable() && first[LEVEL_WORD_OPENED] == 0 && first[LEVEL_WORD_COMPLETIONS] == 0)
      first[LEVEL_WORD_OPENED] = 1;
  DrawBoxes(FirstLevel(g_setSelected), o, dt);

  DrawButtons();
  if (display) display->SetNormalMode();

  DrawHint(dt);

  // The set button's rotating sprite is drawn only for worlds with two sets.
  if (!singleSet && display)
    display->BlitRotatedScale((float)(MAXX / 2 + 55), 19, 0.4f * std::sin(3 * g_timef),
                              0.5f + 0.05f * std::cos(g_timef), 0.5f + 0.05f * std::sin(g_timef),
                              easyButtonRotater[0]);

  DrawHeroPreview();
  ProcessAndDrawSmoke(dt, 100);
  // The picker is drawn after the boxes and the preview, so it covers them.
  DrawPicker(dt);

  ShroomPanel.Draw();
  ProcessEffectAnimators(dt);
  DrawEffectAnimators();
}
