// The level editor's buttons and the level, view, selection and duplication tools behind them.
#include "editor_tools.h"

#include <vector>

#include "buttons.h"
#include "editor_panels.h"
#include "game_globals.h"
#include "game_rect.h"
#include "level_editor.h"
#include "object_list.h"
#include "object_types.h"
#include "quest_state.h"
#include "value_editor.h"

namespace {

// One extra button: the fixed Buttons slot it takes, its label, its position and the action it
// runs. Slots 40 to 47 all lie in the range 40 to 59 that MakeExtraButtons clears.
struct ExtraButton {
  int slot;
  const char* label;
  int x, y;
  void (*action)();
};

// Each entry is placed at 33x22 in its own slot. Slot 41 (Copy) being active is what
// MakeExtraButtons reads as "the row is shown".
const ExtraButton kExtraButtons[] = {
    {40, "Multi\nsel", 50, 70, ToggleMutiSelection},
    {41, "Copy", 100, 70, MakeCopyObject},
    {42, "Paste", 150, 70, MakePasteObject},
    {43, "Kill", 200, 70, InitKillObject},
    {44, "Back\nup", 250, 70, Backup},
    {45, "Restore", 300, 70, Restore},
    {46, "lockX", 50, 30, LockAxisX},
    {47, "lockY", 100, 30, LockAxisY},
};

// In multi-selection mode the direction and the clean flag are ignored, because MassDuplicate
// copies every marked object. Otherwise the dragged object is copied one width or height in the
// given direction.
void Duplicate(int dirX, int dirY, bool clean) {
  if (multipleSelectionMode)
    MassDuplicate();
  else
    DupObj(draggingID, dirX, dirY, clean, false, false);
}

// Everything but type, place, UID, binding, start shift and Custom 3; the second point moves by
// the step.
void CopyParameters(const gameRect& s, gameRect& t, int dx, int dy) {
  t.flipX = s.flipX;
  t.flipY = s.flipY;
  t.layer = s.layer;
  for (int c = 0; c < 4; ++c)
    t.color[c] = s.color[c];
  // The second point shifts by the same step as the copy's position, so a two-point object keeps
  // its span. Copy and paste pass a zero step.
  t.x2 = s.x2 + dx;
  t.y2 = s.y2 + dy;
  t.custom1 = s.custom1;
  t.custom2 = s.custom2;
  t.rotated = s.rotated;
  t.customSize = s.customSize;
  t.noCollision = s.noCollision;
  t.draw2Point = s.draw2Point;
  t.drawMode2 = s.drawMode2;
  t.fps = s.fps;
  t.alsoMovePlayer = s.alsoMovePlayer;
  t.sizeExtraX = s.sizeExtraX;
  t.sizeExtraY = s.sizeExtraY;
  t.blockAngle = s.blockAngle;
  t.noAlphaBlending = s.noAlphaBlending;
  t.autoRotation = s.autoRotation;
  const platformAnimation& m = s.move;
  platformAnimation& n = t.move;
  n.trigger = m.trigger;
  n.triggerDistanceX = m.triggerDistanceX;
  n.triggerDistanceY = m.triggerDistanceY;
  n.pendulum = m.pendulum;
  n.pendulumAmplitude = m.pendulumAmplitude;
  n.moveXTime = m.moveXTime;
  n.moveXSpeed = m.moveXSpeed;
  n.moveXPause = m.moveXPause;
  n.moveXOrientation = m.moveXOrientation;
  n.moveXRespawn = m.moveXRespawn;
  n.moveYTime = m.moveYTime;
  n.moveYSpeed = m.moveYSpeed;
  n.moveYPause = m.moveYPause;
  n.moveYOrientation = m.moveYOrientation;
  n.moveYRespawn = m.moveYRespawn;
  n.circlingPhase = m.circlingPhase;
  n.circlingSpeed = m.circlingSpeed;
  n.circlingRadius = m.circlingRadius;
  n.reserved2 = m.reserved2;
  // Runs last, so the derived coordinates follow the copied size, rotation and second point.
  t.UpdateCoordinates();
}

} // namespace

// ClearButtons runs first, so only the rows below remain as buttons.
void InitLevelEditorButtons() {
  ClearButtons();
  struct Row {
    const char* label;
    int x, y, w, h;
    void (*action)();
  };
  // The bottom row sits 35 above the screen's bottom edge. The right column sits 40 in from the
  // right edge and stacks upward in 42-unit steps from MAXY - 42.
  const int bottom = MAXY - 35, right = MAXX - 40;
  const Row rows[] = {
      {"L-5", 260, 0, 30, 20, ButtonPrevLevel5},
      {"L-1", 300, 0, 30, 20, ButtonPrevLevel},
      {"L+1", 340, 0, 30, 20, ButtonNextLevel},
      {"L+5", 380, 0, 30, 20, ButtonNextLevel5},
      {"+40", 215, 0, 30, 20, ButtonNextLevel40},
      {"-40", 170, 0, 30, 20, ButtonPrevLevel40},
      {"Sel", 0, 170, 38, 35, SelectionReset},
      {"Move", 0, 225, 38, 35, ToggleScreenMove},
      {"Extra", 0, 70, 38, 35, MakeExtraButtons},
      {"Zout", 4, bottom, 38, 35, ButtonZoomout},
      {"Zin", 46, bottom, 38, 35, ButtonZoomin},
      {"Znorm", 88, bottom, 38, 35, ButtonZoomnorm},
      {"grid-", 130, bottom, 38, 35, GridMinus},
      {"grid+", 172, bottom, 38, 35, GridPlus},
      {"Dup\nclean", 214, bottom, 38, 35, DuplicateObjectNop},
      {"Dup\nLeft", 256, bottom, 38, 35, DuplicateObjectLeft},
      {"Dup\nRight", 298, bottom, 38, 35, DuplicateObjectRight},
      {"Dup\nUp", 340, bottom, 38, 35, DuplicateObjectTop},
      {"Dup\nDown", 382, bottom, 38, 35, DuplicateObjectBottom},
      {"Edit", right, MAXY - 42, 38, 38, ButtonBringValueEditor},
      {"Add", right, MAXY - 84, 38, 38, AddDemoRect},
      {"Level\ninfo", right, MAXY - 126, 38, 38, ValueEditorGameSetup},
      {"object\nref.", right, MAXY - 168, 38, 38, ChangeDrawObjectReferences},
  };
  for (const Row& r : rows)
    AddButtonCustom(r.x, r.y, r.w, r.h, BUTTON_CORNER, r.label, nullptr, nullptr, r.action);
}

// Toggles the extra row: when it is shown, all slots from 40 to 59 are switched off. Otherwise the
// eight table entries are initialised.
void MakeExtraButtons() {
  if (Buttons[41].active) {
    for (int i = 40; i < 60; ++i)
      Buttons[i].active = 0;
    return;
  }
  for (const ExtraButton& b : kExtraButtons)
    Buttons[b.slot].Init(b.x, b.y, 33, 22, BUTTON_CORNER, b.label, nullptr, nullptr, b.action);
}

// A failed save returns before g_levelSelected changes, so the editor stays on the unsaved level.
void EditorStepLevel(int step) {
  updatingRectID = 0;
  // The level in memory is always saved before it is left; one that could not be is not left.
  if (!EditorSaveLevel(false)) return;
  // The step is clamped to the editor's range. For example, level 3 with a step of -5 gives -2,
  // which becomes EDITOR_LEVEL_MIN.
  int level = g_levelSelected + step;
  if (level < EDITOR_LEVEL_MIN) level = EDITOR_LEVEL_MIN;
  if (level > EDITOR_LEVEL_MAX) level = EDITOR_LEVEL_MAX;
  g_levelSelected = level;
  EditorLoadLevel(false);
}

void ButtonPrevLevel5() { EditorStepLevel(-5); }
void ButtonPrevLevel40() { EditorStepLevel(-40); }
void ButtonPrevLevel() { EditorStepLevel(-1); }
void ButtonNextLevel() { EditorStepLevel(1); }
void ButtonNextLevel5() { EditorStepLevel(5); }
void ButtonNextLevel40() { EditorStepLevel(40); }

void ToggleScreenMove() { screenMove = 1; }
void ToggleMutiSelection() { multipleSelectionMode = !multipleSelectionMode; }
// Zoom multiplies, so one zoom out then one zoom in gives 0.9 * 1.1 = 0.99, not 1. Only Znorm
// restores exactly 1.
void ButtonZoomout() { editorZoom *= 0.9f; }
void ButtonZoomin() { editorZoom *= 1.1f; }
void ButtonZoomnorm() { editorZoom = 1.0f; }

// From the starting 2 (below 10), the grid becomes 10, then 20, 30 and so on.
void GridPlus() {
  if (gridSize < 10) gridSize = 0;
  gridSize += 10;
}

// From 20 the grid drops to 10. From 10 it drops to 0, which becomes 2, so the steps run 2, 10, 20
// and so on.
void GridMinus() {
  gridSize -= 10;
  if (gridSize < 10) gridSize = 2;
}

// The button's name says which axis stays put: "lockX" keeps x.
void LockAxisX() { lockAxisY = !lockAxisY; }
// Toggles lockAxisX, which zeroes the vertical part of drags and so keeps y.
void LockAxisY() { lockAxisX = !lockAxisX; }

// The fourth argument is the flag DupObj fills from the source's frozen field.
void AddDemoRect() { AddGameRect(5000, 5090, TYPE_BLOCK, true); }
void ChangeDrawObjectReferences() { drawObjectReferences = !drawObjectReferences; }
// Backup and Restore use the "b" file. Backup ignores whether the save succeeded.
void Backup() { EditorSaveLevel(true); }
void Restore() { EditorLoadLevel(true); }

// Places the copy one height above, as Dup Up does. It copies no parameters, so the copy takes
// only the source's type, position and frozen flag.
void DuplicateObjectNop() { Duplicate(0, -1, true); }
void DuplicateObjectLeft() { Duplicate(-1, 0, false); }
void DuplicateObjectRight() { Duplicate(1, 0, false); }
void DuplicateObjectTop() { Duplicate(0, -1, false); }
void DuplicateObjectBottom() { Duplicate(0, 1, false); }

// Returns the slot that received the copy. It returns -1 for an out-of-range source or, when
// pasting, an out-of-range draggingID.
int DupObj(int src, int dirX, int dirY, bool clean, bool copy, bool paste) {
  if (src < 0 || src >= GAME_RECTS) return -1;
  const gameRect& s0 = GameRects[src];
  // A rotated object swaps its sizes for the step. For example, with baseWidth 40, baseHeight 20,
  // rotated, and dirX 1, dx is 20.
  float w = s0.rotated ? s0.baseHeight : s0.baseWidth, h = s0.rotated ? s0.baseWidth : s0.baseHeight;
  int dx = (int)(dirX * w), dy = (int)(dirY * h);
  // Two-point objects are duplicated in place.
  if (s0.draw2Point) dx = dy = 0;

  int from = src, target;
  // Copy writes into CLIPBOARD_SLOT with no offset. Paste copies the clipboard's parameters onto
  // the current pick, whose type and position stay.
  if (copy) {
    target = CLIPBOARD_SLOT;
    dx = dy = 0;
  } else if (paste) {
    from = CLIPBOARD_SLOT;
    target = draggingID;
    dx = dy = 0;
    if (target < 0 || target >= GAME_RECTS) return -1;
  } else {
    // Only a plain duplicate adds an object, and the new object becomes the one being dragged.
    target = AddGameRect((int)(s0.x + dx), (int)(s0.y + dy), s0.type, s0.frozen);
    draggingID = target;
  }
  // The target becomes the selection, and draggingType 0 makes further moves drag objects rather
  // than pan.
  updatingRectID = lastSelectedObjectID = target;
  draggingType = 0;
  // A full table gives the last slot, as it is, which then takes the copy's parameters.
  if (!clean) CopyParameters(GameRects[from], GameRects[target], dx, dy);
  // The view shifts opposite to the step, so the copy appears where the source was on screen.
  g_drawShiftX -= dx;
  g_drawShiftY -= dy;
  // An open value panel is rebuilt for the new selection.
  if (ValueList.visible) ButtonBringValueEditor();
  return target;
}

// Collects the marked active objects and clears every mark. The span runs from the leftmost x to
// the rightmost right edge.
void MassDuplicate() {
  int minX = 1000000000, maxRight = 0;
  std::vector<int> marked;
  for (int i = 0; i < GAME_RECTS; ++i) {
    if (!editorAlsoSelected[i]) continue;
    editorAlsoSelected[i] = 0;
    const gameRect& o = GameRects[i];
    // A deleted object loses its mark and is not brought back as a copy.
    if (!o.active) continue;
    marked.push_back(i);
    if ((int)o.x < minX) minX = (int)o.x;
    if ((int)(o.x + o.width) > maxRight) maxRight = (int)(o.x + o.width);
  }
  int span = maxRight - minX;
  // Does nothing when no object is marked or the group is wider than MASS_DUPLICATE_MAX_SPAN.
  if (marked.empty() || span > MASS_DUPLICATE_MAX_SPAN) return;
  // Each copy stays in place, and then the original moves right by the span and is marked again.
  // For example, objects at x 100 and 150 with width 50 give a span of 100, so the originals move
  // to 200 and 250.
  for (int slot : marked) {
    DupObj(slot, 0, 0, false, false, false);
    gameRect& o = GameRects[slot];
    o.x += span;
    o.x2 += span;
    o.UpdateCoordinates();
    editorAlsoSelected[slot] = 1;
  }
}

void MakeCopyObject() {
  DupObj(draggingID, 0, 0, false, true, false);
  // The clipboard slot keeps its parameters but is made inactive, so PickNearest never picks it.
  GameRects[CLIPBOARD_SLOT].active = 0;
}

void MakePasteObject() {
  // Paste reads the clipboard even when it is inactive, since CopyParameters never checks active.
  DupObj(draggingID, 0, 0, false, false, true);
  GameRects[CLIPBOARD_SLOT].active = 0;
}
