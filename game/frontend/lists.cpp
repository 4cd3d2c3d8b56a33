// The missions and secrets lists: a column of mission panels (current ones first) and a grid of
// the 32 secret items, over a shared background and bottom bar.
#include "lists.h"

#include "app_ui.h"
#include "background_fitting.h"
#include "buttons.h"
#include "catalogue.h"
#include "catalogue_data.h"
#include "display.h"
#include "front_pieces.h"
#include "frontend.h"
#include "game_globals.h"
#include "geometry.h"
#include "help_dialogs.h"
#include "hge_font.h"
#include "mission_table.h"
#include "progress_files.h"
#include "quellar_array.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "surface.h"

// Filled through MissionsSlot or SecretsSlot when that list's mode starts, and released by
// FreeList both on entry and on exit, so a list entered again starts from empty pictures.
Surface* mList_BG = nullptr;
Surface* mList_bottom[2];
Surface* mList_panel[2];
Surface* sList_BG = nullptr;
Surface* sList_bottom[2];
Surface* sList_panel[2];

namespace {

// Only these slots are walked by the missions list; DrawOnePanel also rejects any slot at or past
// MISSIONS.
const int kListedSlots = 40; // the lists show mission slots 0-39
const int kSecretItems = 32;
const ColorRGB kBlack(0, 0, 0);

// The catalogue's list rows: indexes 0-2 are the missions list's, 3-5 the secrets list's.
Surface** SlotOf(int index, int frame, bool secrets) {
  Surface** bg[2] = {&mList_BG, &sList_BG};
  Surface** bottom[2] = {mList_bottom, sList_bottom};
  Surface** panel[2] = {mList_panel, sList_panel};
  // Catalogue indexes come in threes per list: for example, index 4 frame 1 with secrets gives
  // list 1, which 1, so &sList_bottom[1]; index 3 frame 1 gives nullptr because a background has
  // only frame 0.
  int list = index / 3, which = index % 3;
  // Negative indexes are refused here because C++ division would put -1 in list 0. An index
  // belonging to the other list also yields nullptr, so each list registers only its own three
  // rows.
  if (index < 0 || list != (secrets ? 1 : 0) || frame < 0 || frame > 1) return nullptr;
  if (which == 0) return frame == 0 ? bg[list] : nullptr;
  return which == 1 ? &bottom[list][frame] : &panel[list][frame];
}
Surface** MissionsSlot(int index, int frame) { return SlotOf(index, frame, false); }
Surface** SecretsSlot(int index, int frame) { return SlotOf(index, frame, true); }

// Releases a list's background, both bottom-bar pieces and both panels through SafeDelete;
// InitMode calls it before registering so pictures from an earlier entry are not left behind.
void FreeList(Surface*& bg, Surface* (&bottom)[2], Surface* (&panel)[2]) {
  SafeDelete(bg);
  for (int i = 0; i < 2; ++i) {
    SafeDelete(bottom[i]);
    SafeDelete(panel[i]);
  }
}

// Sprites the tables name by index, null outside them.
Surface* Icon(int index) { return index >= 0 && index < 60 ? g_achievementIcons[index] : nullptr; }

// The bar across the bottom; on screens wider than 3:2 it moves right and two extension pieces
// fill the left side.
void DrawBottomBar(Surface* (&bar)[2], float appear) {
  if (!bar[0] || !bar[1]) return;
  // Everything in the bar is drawn at half scale times appear, so it grows in with the list.
  const float y = (float)(MAXY - 18), s = 0.5f * appear;
  if (!g_ratio_is_more_1_5) {
    DrawScaled((float)(MAXX / 2), y, s, bar[0]);
    return;
  }
  // On wide screens the bar is centred as if the layout were 480 wide and shifted right; for
  // example, MAXX 568 gives bx = 284 + 44 = 328.
  const float bx = (float)(MAXX / 2 + (MAXX - 480) / 2);
  DrawScaled(bx, y, s, bar[0]);
  const float w = (float)bar[1]->GetWidth();
  // bx - 240 is 240 pixels left of the bar's centre; at half scale 0.25w is half of an extension's
  // drawn width and 0.5w its whole drawn width. With w = 100 and bx = 328, the pieces sit at 63
  // and 13.
  const int x1 = (int)(bx - 240 - 0.25f * w);
  DrawScaled((float)x1, y, s, bar[1]);
  DrawScaled((float)(int)(x1 - 0.5f * w), y, s, bar[1]);
}

void AddBackButton() {
  // Clears the previous screen's buttons, so the back button in the bottom-left corner is the only
  // one.
  ClearButtons();
  AddButtonCustom(35, MAXY - 25, 70, 70, BUTTON_POP_IN, "", select_buttons[0], select_buttons[1], GoBack);
}

} // namespace

// --- both lists ---

void scrolledList::StylusDown(myPoint* points, int) {
  // Only the first touch point scrolls; a null array is ignored.
  if (points) scroller.StylusDown((int)points[0].x, (int)points[0].y);
}
void scrolledList::StylusMove(myPoint* points, int) {
  if (points) scroller.StylusMove((int)points[0].x, (int)points[0].y);
}
void scrolledList::StylusUp(myPoint* points, int) {
  if (!points) return;
  int x = (int)points[0].x, y = (int)points[0].y;
  // The scroller sees the release only when DialogsThenButtons returns false, so a tap taken by a
  // dialog or the back button does not also end a drag.
  if (!DialogsThenButtons(x, y, true)) scroller.StylusUp(x, y);
}

void scrolledList::KeyboardEvent(GameKey key, int state) {
  if (key == GAME_KEY_BACK && state == 0) GoBack();
}

void scrolledList::Appear(float dt) {
  // At 10 per second appear reaches 1 after 0.1 s; at dt 0.016 that is about seven frames.
  appear += 10 * dt;
  if (appear > 1) appear = 1;
}

// --- missions list ---

void missionsList::InitMode() {
  // Freed before registering, so the slots the catalogue fills are empty again.
  FreeList(mList_BG, mList_bottom, mList_panel);
  RegisterScreenSprites(catalogue::ListsArt(), nullptr, MissionsSlot);
  appear = 0;
  SwitchSoundtrack(TRACK_THEME, false, false);
  // The list starts 30 pixels down, and the scroller is bound to offset, so dragging moves every
  // row and heading together.
  offset = 30;
  scroller.Assign(&offset, 10, 0.95f, -1500, 30);
  AddBackButton();
}

void missionsList::DeInitMode() { FreeList(mList_BG, mList_bottom, mList_panel); }

void missionsList::Draw(float dt) {
  SmartDrawBackgroundIphone5(0, 0, mList_BG, false, false);
  Appear(dt);
  const float x = (float)(MAXX / 2 - 6);
  DrawText(x, offset - 5, 0.4f * appear, 2, "Current Missions", kBlack);
  DrawText(x, offset + 175, 0.4f * appear, 2, "Other Missions", kBlack);
  // The current missions, an empty row, then every other slot, each taking a row.
  int row = 0;
  // row++ gives each drawn panel the next 45-pixel row; slots whose mission is not defined still
  // take a row here, though DrawOnePanel draws nothing for them.
  for (int slot = 0; slot < kListedSlots; ++slot)
    if (Missions[slot].active) DrawOnePanel(slot, appear, x, 30 + 45.0f * row++ + offset);
  // One blank row separates the two groups. With three active missions, rows 0-2 sit at 30, 75 and
  // 120, the blank row 3 at 165, and the other missions start at 210, all plus offset.
  ++row;
  for (int slot = 0; slot < kListedSlots; ++slot)
    if (!Missions[slot].active) DrawOnePanel(slot, appear, x, 30 + 45.0f * row++ + offset);
  DrawBottomBar(mList_bottom, appear);
  DrawText(146, (float)(MAXY - 18), 0.5f * appear, 0, "Missions", kBlack);
  DrawButtons();
  scroller.Process(dt);
}

void missionsList::DrawOnePanel(int slot, float a, float x, float y) {
  // Out-of-range slots are skipped, and so are panels more than 100 pixels off screen, to save
  // drawing.
  if (slot < 0 || slot >= MISSIONS) return;
  const mission& m = Missions[slot];
  if (!m.defined || y < -100 || y > MAXY + 100) return;
  const float h = 0.5f * a;
  Surface* icon = Icon(m.icon);
  // Badge sprites follow the mission icons: reward 0-3 picks indexes 56-59, and anything past 3
  // gives null through Icon.
  Surface* badge = Icon(m.reward + 56);
  float px = x;
  if (!m.completed) {
    // An uncompleted panel draws the open panel first, then the cover over it, and shows its icon
    // faint at blending 40 before restoring full opacity.
    DrawScaled(px, y, h, mList_panel[1]);
    DrawScaled(px, y, h, mList_panel[0]);
    if (display) display->SetBlending(40);
    DrawScaled(px - 175, y, h, icon);
    if (display) display->SetBlending(255);
  } else {
    // A completed panel sits a little to the right, without its cover.
    px = (float)(int)(x + 4);
    DrawScaled(px, y, h, mList_panel[1]);
    DrawScaled(px - 175, y, h, icon);
  }
  DrawScaled(px - 213, y + 3, h, badge);
  DrawText(px - 140, y - 8, 0.45f * a, 0, m.name, kBlack);
  if (!m.completed)
    DrawText(px - 145, y + 10, 0.28f * a, 0, m.description, ColorRGB(255, 255, 255));
  else
    DrawText(px - 150, y + 10, 0.28f * a, 0, m.description, ColorRGB(65, 65, 65));
}

// --- secrets list ---

void secretsList::InitMode() {
  FreeList(sList_BG, sList_bottom, sList_panel);
  RegisterScreenSprites(catalogue::ListsArt(), nullptr, SecretsSlot);
  appear = 0;
  SwitchSoundtrack(TRACK_THEME, false, false);
  offset = 0;
  scroller.Assign(&offset, 10, 0.95f, -3, 3);
  AddBackButton();
}

void secretsList::DeInitMode() { FreeList(sList_BG, sList_bottom, sList_panel); }

void secretsList::Draw(float dt) {
  SmartDrawBackgroundIphone5(0, 0, sList_BG, false, false);
  Appear(dt);
  // A 4 by 8 grid holds exactly the 32 secret items; item = 8 * row + col, so row 2, col 3 is item
  // 19.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 8; ++col)
      DrawOnePanel(8 * row + col, appear, 40 + 57 * col * g_guiShiftX, 40 + 62.0f * row + offset);
  DrawBottomBar(sList_bottom, appear);
  DrawText(106, (float)(MAXY - 18), 0.5f * appear, 0, "   Secret  ITEMS", kBlack);
  DrawButtons();
  scroller.Process(dt);
}

void secretsList::DrawOnePanel(int item, float a, float x, float y) {
  if (item < 0 || item >= kSecretItems || y < -100 || y > MAXY + 100) return;
  const float h = 0.5f * a;
  // Each item's found flag is its own word in g_globalAchievements, starting at
  // GLOBAL_WORD_SECRETS.
  if (g_globalAchievements[GLOBAL_WORD_SECRETS + item]) {
    DrawScaled(x, y, h, sList_panel[1]);
    DrawScaled(x, y, h, g_secretItems[item]);
  } else {
    DrawScaled(x, y, h, sList_panel[0]);
  }
}
