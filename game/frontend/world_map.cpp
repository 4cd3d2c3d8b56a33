// The world map: a carousel of world pictures that follows the finger, snaps to a picture on
// release and eases there, opens the padlock of a world once the one before it is completed, and
// enters the centre world's level selection on a tap.
#include "world_map.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "animator.h"
#include "app_ui.h"
#include "background_fitting.h"
#include "buttons.h"
#include "catalogue.h"
#include "catalogue_data.h"
#include "display.h"
#include "front_pieces.h"
#include "frontend.h"
#include "game_globals.h"
#include "game_modes.h"
#include "geometry.h"
#include "hge_font.h"
#include "level_layout.h"
#include "progress_files.h"
#include "quellar_array.h"
#include "score.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "surface.h"

// Indexed by world number. Entries 4 to 6 run their function in place of a level selection;
// entries 7 to 19 are null.
void (*newGameCustomFunctions[20])() = {
    nullptr, nullptr, nullptr, nullptr, NewGameSubmenu, TurnEyesOn, PressGift,
};

namespace {

// The distance between picture centres. A scroll position of -160 * k centres item k.
const int kSpacing = 160;
const int kBonusItems = 10; // newGameItems[10 + k] holds bonus world k + 1
// Frames 0 to 5 fill newGameItems[10] to newGameItems[15].
const int kBonusPictures = 6;

// The picture that is the centre item, where a touch counts as pressing it.
myRect CentreBox() { return myRect(MAXX / 2 - 70, MAXY / 2 - 110, MAXX / 2 + 70, MAXY / 2 + 110); }

Surface** BonusSlot(int index, int frame) {
  return index == 0 && frame >= 0 && frame < kBonusPictures ? &newGameItems[kBonusItems + frame] : nullptr;
}

// Called on exit and before the bonus pictures are registered again, so a slot never holds a stale
// picture.
void FreeBonusPictures() {
  for (int k = 0; k < kBonusPictures; ++k)
    SafeDelete(newGameItems[kBonusItems + k]);
}

// The main worlds and the bonus worlds show their stars and mushrooms; the entries between do not.
bool ShowsStatistics(int w) { return (w >= 0 && w <= 3) || (w >= 10 && w <= 15); }

// A level index outside the records counts as not completed; an amount of 0 gives true.
bool SetCompleted(int first, int amount) {
  for (int k = 0; k < amount; ++k) {
    int level = first + k;
    if (level < 0 || level >= LEVEL_RECORDS || g_levelAchievements[level][LEVEL_WORD_COMPLETIONS] <= 0)
      return false;
  }
  return true;
}

// Every level of either half of world w has been completed at least once.
bool WorldCompleted(int w) {
  // Half h of world w starts at g_levelStartingIndexes[2 * w + h], and both halves have the same
  // length.
  return SetCompleted(g_levelStartingIndexes[2 * w], g_levelAmounts[w]) ||
         SetCompleted(g_levelStartingIndexes[2 * w + 1], g_levelAmounts[w]);
}

// The shackle lifts 50 pixels between times 0 and 0.48. Between 0.48 and 0.78 both parts then grow
// to scale 2 and fade to alpha 0. This takes effect animators 0 to 3, replacing whatever they
// held.
void AddPadlockOpening(float x) {
  int X = (int)(x / g_guiShiftX);
  int top = MAXY / 2;
  struct Step {
    Surface* sprite;
    int y0, y1;
    float t0, t1, scale1, alpha1;
  };
  const Step steps[4] = {
      {mapLock[0], top - 47, top - 97, 0.0f, 0.48f, 1, 255},
      {mapLock[1], top - 27, top - 27, 0.0f, 0.48f, 1, 255},
      {mapLock[0], top - 87, top - 177, 0.48f, 0.78f, 2, 0},
      {mapLock[1], top - 27, top - 27, 0.48f, 0.78f, 2, 0},
  };
  for (int i = 0; i < 4; ++i) {
    const Step& s = steps[i];
    EffectAnimators[i].Init(s.sprite, X, s.y0, X, s.y1, s.t0, s.t1, 1, s.scale1, 255, s.alpha1, 0, 0, 0, 0);
    EffectAnimators[i].hideAfterEnd = 1;
  }
}

} // namespace

void newGame::InitMode() {
  // StylusUp compares this count to tell whether the screen was entered afresh during its own
  // release.
  ++entries;
  ClearButtons();
  LoadCommonMainMenuGFX();
  pressedCentre = hoverCentre = 0;
  unlockCounter = 0;
  itemSpacing = kSpacing;
  scrollPos = 0;
  touching = 0;
  momentum = 0;
  ClearButtons();
  AddButtonCustom(31, MAXY - 24, 50, 50, BUTTON_PLAIN, "", select_buttons[0], select_buttons[1],
                  InitMainMenu_FromNewGame);
  AddButtonCustom(MAXX - 85, MAXY - 24, 50, 50, BUTTON_POP_IN, "", mapButtons[2], mapButtons[2],
                  GoMissionsList);
  AddButtonCustom(MAXX - 35, MAXY - 24, 50, 50, BUTTON_POP_IN, "", mapButtons[1], mapButtons[1],
                  GoSecretsList);
  listShift = newGameCurrentListShift;
  itemCount = 6;
  if (listShift == 0) {
    // On the main list, world 3 gives a target of -480, which is item 3; a selected world above 9
    // falls back to item 1.
    scrollTarget = g_worldSelected <= 9 ? (float)(-kSpacing * g_worldSelected) : (float)-kSpacing;
  } else {
    // With world 12 selected this gives -320, which is item 2.
    scrollTarget = (float)(kSpacing * (10 - g_worldSelected));
    FreeBonusPictures();
    RegisterScreenSprites(catalogue::WorldMapArt(), nullptr, BonusSlot);
  }
  ShroomPanel.Init(MAXX - 44, 17, 0);
}

void newGame::DeInitMode() { FreeBonusPictures(); }

void newGame::StylusDown(myPoint* points, int) {
  if (!points) return;
  const myPoint& p = points[0];
  lastTouchX = (int)p.x;
  touching = 1;
  dragDistance = 0;
  // Only a press that starts on the centre picture can become a tap on it.
  if (CentreBox().Contains(p)) pressedCentre = 1;
  ButtonsStylus((int)p.x, (int)p.y, false);
  ShroomPanel.StylusDown((int)p.x, (int)p.y);
}

void newGame::StylusMove(myPoint* points, int) {
  if (!points) return;
  const myPoint& p = points[0];
  float dx = p.x - lastTouchX;
  // The button row below does not drag the carousel.
  if (p.y < MAXY - 55) {
    // A drag moves the carousel directly and builds momentum, which StylusUp adds to the snap.
    scrollPos += dx;
    momentum += dx;
    dragDistance = (int)(dragDistance + dx);
  }
  lastTouchX = (int)p.x;
  ButtonsStylus((int)p.x, (int)p.y, false);
}

void newGame::Enter(int w) {
  if (w < 0 || w >= 20) return;
  // The custom function is consulted before the unlock table, and a locked world without one does
  // nothing.
  if (newGameCustomFunctions[w]) {
    newGameCustomFunctions[w]();
  } else if (g_worldsUnlocked[w]) {
    // Level selection reads the world when it is entered: the tapped one, even while the
    // carousel is still easing towards another.
    g_worldSelected = w;
    SwitchMode(MODE_LEVEL_SELECTION);
  }
}

void newGame::StylusUp(myPoint* points, int) {
  if (!points) return;
  const myPoint& p = points[0];
  // A tap needs a drag of under 20 pixels, plus a press and a release both inside the centre box.
  if (std::abs(dragDistance) < 20 && CentreBox().Contains(p) && pressedCentre) {
    EnginePlaySound(SOUND_BUTTON, 1);
    const int before = entries;
    Enter(listShift + currentItem);
    // The entry count also catches a custom function that enters the world map again.
    if (g_currentMode != MODE_WORLD_MAP || entries != before) {
      // Another screen (or this one afresh) is up: the rest of this release is not ours.
      pressedCentre = touching = 0;
      return;
    }
  }
  pressedCentre = 0;
  touching = 0;
  // Subtracting 80 rounds to the nearest item. With scrollPos -250 and momentum -40, (-250 - 80 -
  // 20) / 160 = -2.19, which truncates to -2, giving a target of -320 (item 2).
  float target = kSpacing * std::trunc((scrollPos - 80 + momentum / 2) / kSpacing);
  if (target > 0) target = 0;
  // With 6 items the target never goes below -800.
  if (target < (1 - itemCount) * kSpacing) target = (float)((1 - itemCount) * kSpacing);
  scrollTarget = target;
  // A target of -320 selects world 2 + listShift.
  g_worldSelected = (int)std::trunc(-scrollTarget / kSpacing) + listShift;
  momentum = 0;
  ButtonsStylus((int)p.x, (int)p.y, true);
  ShroomPanel.StylusUp((int)p.x, (int)p.y);
}

void newGame::StylusHover(myPoint* points, int) {
  if (!points) return;
  const myPoint& p = points[0];
  ButtonsStylusHover((int)p.x, (int)p.y);
  // The hover enlargement shows only while no touch is down.
  hoverCentre = !touching && CentreBox().Contains(p) ? 1 : 0;
}

void newGame::KeyboardEvent(GameKey key, int state) {
  if (key == GAME_KEY_BACK && state == GAME_KEY_RELEASED) {
    InitMainMenu_FromNewGame();
    return;
  }
  if ((key == GAME_KEY_LEFT || key == GAME_KEY_RIGHT) && state == GAME_KEY_PRESSED) {
    // The step starts from g_worldSelected and is clamped to items 0 to 5: at item 5, a press of
    // right stays on 5.
    int k = g_worldSelected - listShift + (key == GAME_KEY_RIGHT ? 1 : -1);
    // Kept inside the list either way: a world from elsewhere must not pick an item beyond it.
    if (k > itemCount - 1) k = itemCount - 1;
    if (k < 0) k = 0;
    scrollTarget = (float)(-k * kSpacing);
    g_worldSelected = k + listShift;
    return;
  }
  // currentItem is the one Draw last found nearest the centre.
  if (key == GAME_KEY_ENTER && state == GAME_KEY_PRESSED) Enter(listShift + currentItem);
}

void newGame::UnlockTest(int w, float x) {
  // This passes only on every sixtieth call (calls 60, 120 and so on), which makes the applause
  // and the padlock opening wait.
  if (unlockCounter++ % 60 != 59) return;
  if (g_worldsUnlocked[w] || !WorldCompleted(w - 1)) return;
  g_worldsUnlocked[w] = 1;
  PlaySoundDelayed(0, SOUND_WORLD_COMPLETE_APPLAUSE, 0);
  AddPadlockOpening(x);
}

void newGame::Draw(float dt) {
  if (display) {
    display->SetNoBlackEdgesMode();
    SmartDrawBackgroundIphone5(0, 0, newGameBG[0], false, false);
    display->SetNormalMode();
  }

  // Momentum decays by 5% each frame.
  momentum *= 0.95f;
  // Each frame closes 20 * dt of the gap: at dt 1/60, a third of it.
  if (!touching) scrollPos += (scrollPos - scrollTarget) * dt * -20;

  const float base = MAXX / 2 + scrollPos;
  const int previous = currentItem;
  for (int i = 0; i < itemCount; ++i) {
    const int w = listShift + i;
    if (w < 0 || w >= 20) continue;
    const float x = base + itemSpacing * i;
    // The scale is 0.5 at the centre and shrinks by 0.0012 per pixel, down to 0.31. It is above
    // 0.4 within about 83 pixels of the centre; if two items qualify, the later one in the loop
    // becomes current.
    float s = 0.5f - 0.0012f * std::fabs(MAXX / 2 - x);
    if (s < 0.31f) s = 0.31f;
    if (s > 0.4f) currentItem = i;
    const bool unlocked = g_worldsUnlocked[w] != 0;
    const float y = (float)(MAXY / 2 - 17);

    if (display && !unlocked) display->SetBlending(255, 180, 180, 180);
    DrawScaled(x, y, s, newGameItems[w]);
    if (display) display->SetBlending(255);

    if (display && unlocked && currentItem == i) {
      // A held tap darkens the picture with the overlay mode; a hover only enlarges it by 1%.
      if (touching && std::abs(dragDistance) < 20 && pressedCentre) {
        display->SetOverlayMode();
        display->SetBlending(100, 100, 100, 100);
        DrawScaled(x, y, s, newGameItems[w]);
        display->SetBlending(255);
        display->SetNormalMode();
      } else if (hoverCentre) {
        DrawScaled(x, y, 1.01f * s, newGameItems[w]);
      }
    }

    if (listShift == 0 && i == 5 && currentItem == 5) {
      // The eyes sit still at first and circle by 10 and 5 pixels while eyesMovement is set.
      if (!eyesMovement)
        DrawScaled(x - 5, (float)(MAXY / 2), s, newGameEyes[0]);
      else
        DrawScaled(x + 10 * std::cos(10 * g_timef), MAXY / 2 + 5 * std::sin(10 * g_timef), s, newGameEyes[0]);
    }

    if (display && unlocked && ShowsStatistics(w)) {
      // The statistics fade with distance: scale 0.31 gives alpha 0, and scale 0.5 gives 255.
      const int a = (int)((s - 0.31f) * 1347);
      const float q = 0.5f - s;
      const float ty = MAXY / 2 - 128 + 230 * q;
      display->SetBlending(a, 0, 0, 0);
      if (FontSTD) {
        char text[16];
        FontSTD->SetScale(0.6f * s);
        snprintf(text, sizeof(text), "%i", GetNumberOfStarsInWorld(w));
        FontSTD->Render(x - 50 + 100 * q, ty, 0, text, ColorRGB(0, 0, 0));
        snprintf(text, sizeof(text), "%i", GetNumberOfShroomsInWorld(w));
        FontSTD->Render(x + 46 - 100 * q, ty, 0, text, ColorRGB(0, 0, 0));
      }
      display->SetBlending(a, 255, 255, 255);
      DrawScaled(x - 60 + 100 * q, ty, s, mapIcons[1]);
      DrawScaled(x + 36 - 75 * q, ty, s, mapIcons[0]);
      display->SetBlending(255);
    }

    // Only worlds 2 to 4 on the main list, and only while centred, can be unlocked here; bonus
    // worlds have w of 10 or more and never qualify.
    if (currentItem == w && w > 1 && w < 5) UnlockTest(w, x);

    if (!g_worldsUnlocked[w]) {
      DrawScaled(x, (float)(MAXY / 2 - 47), s, mapLock[0]);
      DrawScaled(x, (float)(MAXY / 2 - 27), s, mapLock[1]);
    }
  }
  // The selection sound plays once each time the centre item changes.
  if (currentItem != previous) EnginePlaySound(SOUND_WORLD_SELECT, 0);

  if (display) display->SetNoBlackEdgesMode();
  ShroomPanel.Draw();

  if (newGamePanel[0] && newGamePanel[3]) {
    if (!g_ratio_is_more_1_5) {
      DrawScaled((float)(MAXX / 2), 16, 0.5f, newGamePanel[0]);
    } else {
      // On wide screens the panel is centred with the layout's shift, and its side pieces extend
      // to the left of it.
      const float cx = (float)(MAXX / 2 + (MAXX - 480) / 2);
      const float wp = (float)newGamePanel[0]->GetWidth(), ws = (float)newGamePanel[3]->GetWidth();
      const float x1 = cx - wp / 4 - ws / 4;
      DrawScaled(cx, 16, 0.5f, newGamePanel[0]);
      DrawScaled(x1, 16, 0.5f, newGamePanel[3]);
      DrawScaled((float)(int)(x1 - ws / 2), 16, 0.5f, newGamePanel[3]);
    }
  }

  // One dot per item, 16 pixels apart, with the current item's dot in menuBall[1].
  for (int i = 0; i < itemCount; ++i)
    DrawScaled((float)(MAXX / 2 - 46 + 16 * i), 7, 0.5f, i == currentItem ? menuBall[1] : menuBall[0]);

  if (display) display->SetNormalMode();
  DrawButtons();
  // Effect animators such as the padlock opening are drawn last, over everything else.
  ProcessEffectAnimators(dt);
  DrawEffectAnimators();
}
