// The level editor's value panels and the row callbacks that act on the level's objects.
#include "editor_panels.h"

#include <cstdio>

#include "game_globals.h"
#include "game_rect.h"
#include "keyboard_controls.h"
#include "level_editor.h"
#include "level_header.h"
#include "object_list.h"
#include "progress_files.h"
#include "trunc_int.h"
#include "value_editor.h"

// This is the width of a FULL row; HALF rows get half of it, and the panel is 45 wider. Row 25
// edits it, and the change shows when a panel next opens.
int valueEditorSizeX = 200;
int valueEditorSizeY = 25;
// Row 53 sets this; when it is nonzero, UpdateCurRect leaves the object alone after a sprite row
// changes.
int noUpdateRect = 0;
// ResetAllColors acts only when this is exactly 100, so passing through smaller values on the way
// does nothing.
int resetColor = 0;
// This is the target tint that the Move colors rows write into every object whose type lies in
// [StartID, EndID], with both ends included.
float globalColorChangeR = 0, globalColorChangeG = 0, globalColorChangeB = 0, globalColorChangeA = 0;
int globalColorChangeStartID = 0, globalColorChangeEndID = 0;
// This is the inclusive type range that Kill and UndoKill act on.
int killObjectFrom = 0, killObjectTo = 0;
// This holds the highest slot that the last Kill found active and in range, and UndoKill scans
// slots 0 to maxKilled. A Kill that hits nothing active leaves the old value.
int maxKilled = 0;
// This is the target of the Kill rows; only its change matters, because that fires the callback.
int dummy = 0;
int g_dynamicScreenScale = 0;
int g_moreEffectsOnIpad = 0;
float g_tempVariable = 0;

namespace {

// Shows the panel with a new title at the place the user last left it, with no rows.
void OpenPanel() {
  // The width is the FULL row width plus 45, and the row spacing is the row height plus 4.
  ValueList.Init(TXT, ValueList.x, ValueList.y, valueEditorSizeX + 45, 200, valueEditorSizeY + 4);
  ValueList.Clear();
}

enum Width { FULL, HALF };

template <typename T>
void Row(int slot, const char* label, T* target, float min, float max, Width width = FULL,
         void (*callback)() = nullptr) {
  // With the default width of 200, a HALF row is 100 wide.
  int w = width == HALF ? valueEditorSizeX / 2 : valueEditorSizeX;
  ValueList.editors[slot].Init(label, target, min, max, 1, 10, 0, w, valueEditorSizeY, callback);
}

// This bounds an index into GameRects; a negative pick means nothing is selected.
bool IsSlot(int slot) { return slot >= 0 && slot < GAME_RECTS; }

} // namespace

void ValueEditorGameSetup() {
  // The title goes into TXT before OpenPanel, which hands it to ValueList.Init.
  snprintf(TXT, sizeof TXT, "Setup Level params");
  OpenPanel();
  levelHeader& l = g_levelCur;
  Row(0, "DPAD ACCELERATION", &g_dpad_acceleration, 1, 150, HALF);
  Row(1, "         g_accelerometerControl", &g_accelerometerControl, 0, 1, HALF);
  Row(2, "         g_accelerometerSensitivity", &g_accelerometerSensitivity, 1000, 6000, HALF);
  Row(3, "         g_dynamicScreenScale", &g_dynamicScreenScale, 0, 1, HALF);
  Row(4, "         g_gameDebugSlowdown", &g_gameDebugSlowdown, 1, 5, HALF);
  Row(5, "         g_finalRelease", &g_finalRelease, 0, 1, HALF);
  Row(6, "         g_disableAllSounds", &g_disableAllSounds, 0, 1, HALF);
  Row(7, "         g_muteMusic", &g_muteMusic, 0, 1, HALF);
  Row(8, "         g_moreEffectsOnIpad", &g_moreEffectsOnIpad, 0, 1, HALF);
  Row(9, "         g_tempVariable", &g_tempVariable, -5, 5, HALF);
  Row(10, "         g_iphoneCustomZoom", &g_iphoneCustomZoom, 0.5f, 1, HALF);
  Row(11, "        drawObjectCenters\t", &drawObjectCenters, 0, 2, HALF);
  Row(12, "Background", &l.background, 0, 50);
  Row(13, "NO Background Scroll", &l.noBackgroundScroll, 0, 1);
  Row(14, "Background R", &l.backgroundR, 0, 255);
  Row(15, "Background G", &l.backgroundG, 0, 255);
  Row(16, "Background B", &l.backgroundB, 0, 255);
  Row(17, "Background A", &l.backgroundA, 0, 255);
  // Rows 18 to 21 edit only the two start fields: the BIG rows give the same value a wider range.
  Row(18, "Start X", &l.startX, 4500, 6500);
  Row(19, "Start Y", &l.startY, 4500, 6500);
  Row(20, "Start X BIG", &l.startX, 2000, 9500);
  Row(21, "Start Y BIG", &l.startY, 2000, 9500);
  Row(22, "CharacterID", &g_characterID, 0, 6);
  Row(23, "ipadCustomZoom", &l.ipadZoom, 0.5f, 1);
  // This row edits the same ipadZoom as row 23, with a range of 2 to 3.
  Row(24, "ipadWaterZoom x1 x2", &l.ipadZoom, 2, 3);
  Row(25, "valueEditorSizeX", &valueEditorSizeX, 100, 400);
  // The row is bound to valueEditorSizeX with a one-value range (its width at the time the panel
  // opened), and it is there to fire UpdateUIDS.
  Row(26, "UpdateUIDs", &valueEditorSizeX, (float)valueEditorSizeX, (float)valueEditorSizeX, FULL,
      UpdateUIDS);
  Row(27, "Perfect Time", &l.rankTime4, 3, 30);
  Row(28, "+++ Time", &l.rankTime3, 3, 40);
  Row(29, "++ Time", &l.rankTime2, 3, 50);
  Row(30, "+ Time", &l.rankTime1, 3, 60);
  // Each of the four rows rewrites all four channels across the type range, so changing R also
  // writes the current G, B and A.
  Row(31, "Move colors R", &globalColorChangeR, 0, 255, FULL, UpdateAllColors);
  Row(32, "Move colors G", &globalColorChangeG, 0, 255, FULL, UpdateAllColors);
  Row(33, "Move colors B", &globalColorChangeB, 0, 255, FULL, UpdateAllColors);
  Row(34, "Move colors A", &globalColorChangeA, 0, 255, FULL, UpdateAllColors);
  // The ID rows have no callback, so a new range takes effect at the next change to a colour row.
  Row(35, "Move colors StartID", &globalColorChangeStartID, 0, 1000);
  Row(36, "Move colors EndID", &globalColorChangeEndID, 0, 1000);
  Row(37, "characterColorA", &l.characterA, 0, 255);
  Row(38, "characterColorR", &l.characterR, 0, 255);
  Row(39, "characterColorG", &l.characterG, 0, 255);
  Row(40, "characterColorB", &l.characterB, 0, 255);
  Row(41, "leaves EffectID ", &l.weatherKind, 0, 11);
  Row(42, "leaves Amount", &l.weatherAmount, 0, 20);
  Row(43, "leaves VelX", &l.weatherVelX, -600, 600);
  Row(44, "leaves VelY", &l.weatherVelY, -600, 600);
  Row(45, "leaves Size+", &l.weatherSize, 0, 2);
  Row(46, "particlesColorA", &l.particlesA, 0, 255);
  Row(47, "particlesColorR", &l.particlesR, 0, 255);
  Row(48, "particlesColorG", &l.particlesG, 0, 255);
  Row(49, "particlesColorB", &l.particlesB, 0, 255);
  Row(50, "EDITOR ERASE MODE", &levelEditorEraseMode, 0, 100);
  // The callback fires on every change, but it resets the colours only when the value is 100.
  Row(51, "RESET COLORS!!!", &resetColor, 0, 100, FULL, ResetAllColors);
  Row(52, "Editor Selection Mode", &editorSelectionMode, 0, 1);
  Row(53, "Don't Update when change sprite", &noUpdateRect, 0, 1);
}

void ButtonBringValueEditor() {
  // A pick outside the table (none yet) has no object to bind the rows to.
  if (!IsSlot(lastSelectedObjectID)) return;
  // Later callbacks (UpdateCurRect, GetUID) act on updatingRectID, which keeps this object even if
  // the pick changes afterwards.
  updatingRectID = lastSelectedObjectID;
  snprintf(TXT, sizeof TXT, "Edit Gamerect %i", updatingRectID);
  OpenPanel();
  // GameRects is a fixed array, so the rows' pointers into it stay valid and edit the object in
  // place.
  gameRect& o = GameRects[updatingRectID];
  platformAnimation& m = o.move;
  Row(0, "No Collision", &o.noCollision, 0, 2);
  Row(1, "Draw 2Point", &o.draw2Point, 0, 2);
  Row(2, "Rotated", &o.rotated, 0, 2, FULL, UpdateCurRect);
  Row(3, "FlipX", &o.flipX, 0, 2);
  Row(4, "FlipY", &o.flipY, 0, 2);
  Row(5, "zIndex", &o.layer, 0, 25);
  // The eight rows split the types into bands 100 wide, so each slider stays fine-grained. Band k
  // covers 100k to 100k + 100; for example, k = 3 gives 300 to 400.
  static const char* const kSpriteRows[8] = {"SpriteID 0",   "SpriteID 100", "SpriteID 200", "SpriteID 300",
                                             "SpriteID 400", "SpriteID 500", "SpriteID 600", "SpriteID 700"};
  for (int k = 0; k < 8; k++)
    Row(6 + k, kSpriteRows[k], &o.type, 100.0f * k, 100.0f * k + 100, FULL, UpdateCurRect);
  Row(14, "AnimSpeed", &o.fps, 0, 50);
  // Index 0 of color is alpha, and indexes 1 to 3 are red, green and blue.
  Row(15, "ColorRGB R", &o.color[1], 0, 255);
  Row(16, "ColorRGB G", &o.color[2], 0, 255);
  Row(17, "ColorRGB B", &o.color[3], 0, 255);
  Row(18, "ColorRGB A", &o.color[0], 0, 255);
  // The two CustomSize rows edit one field, with ranges of 0 to 1 and 1 to 5.
  Row(19, "CustomSize", &o.customSize, 0, 1);
  Row(20, "CustomSize", &o.customSize, 1, 5);
  Row(21, "Custom 1", &o.custom1, -600, 600);
  Row(22, "Custom 2", &o.custom2, -600, 600);
  Row(23, "Custom 3", &o.custom3, -600, 600);
  Row(24, "init Shift Point X", &o.initShiftX, -150, 150);
  Row(25, "init Shift Point Y", &o.initShiftY, -150, 150);
  Row(26, "SizeX Extra", &o.sizeExtraX, -50, 50);
  Row(27, "SizeY Extra", &o.sizeExtraY, -50, 50);
  // Both angle rows edit blockAngle, with ranges of ±π and ±π/2.
  Row(28, "Custom Block Angle", &o.blockAngle, -3.1415927f, 3.1415927f);
  Row(29, "Custom Block Angle2", &o.blockAngle, -1.5707964f, 1.5707964f);
  Row(30, "No Alpha blending", &o.noAlphaBlending, 0, 1);
  Row(31, "Auto Rotation", &o.autoRotation, 0, 1);
  // The range is fixed at the object's uid, and the callback copies that uid into
  // currentGUIDBinding.
  Row(32, "GET UID", &o.uid, (float)o.uid, (float)o.uid, FULL, GetUID);
  // The range runs from the binding that was current when the panel opened to one past it.
  Row(33, "Bind XY To UID", &o.bindUID, (float)currentGUIDBinding, (float)currentGUIDBinding + 1);
  Row(34, "Reset XY UID Binding", &o.bindUID, 0, 0);
  // Slot 35 gets no row.
  Row(36, "Also Move player", &o.alsoMovePlayer, 0, 1);
  Row(37, "Trigger", &m.trigger, 0, 1);
  Row(38, "distance Trigger X", &m.triggerDistanceX, 0, 3000);
  Row(39, "distance Trigger Y", &m.triggerDistanceY, 0, 3000);
  Row(40, "Circling Speed", &m.circlingSpeed, 0, 200);
  Row(41, "Circling Rad", &m.circlingRadius, 1, 350);
  Row(42, "Circling Phase", &m.circlingPhase, 0, 6.2831855f);
  Row(43, "Pendulum", &m.pendulum, 0, 1);
  Row(44, "Pendulum Amp", &m.pendulumAmplitude, 0, 6.2831855f);
  Row(45, "MoveX Respawn", &m.moveXRespawn, 0, 2);
  Row(46, "MoveX Time", &m.moveXTime, 0, 6);
  Row(47, "MoveX Speed", &m.moveXSpeed, 0, 300);
  Row(48, "MoveX Pause", &m.moveXPause, 0, 20);
  Row(49, "MoveX Orientation", &m.moveXOrientation, -2, 2);
  Row(50, "MoveY Respawn", &m.moveYRespawn, 0, 2);
  Row(51, "MoveY Time", &m.moveYTime, 0, 10);
  Row(52, "MoveY Speed", &m.moveYSpeed, 0, 300);
  Row(53, "MoveY Pause", &m.moveYPause, 0, 20);
  Row(54, "MoveY Orientation", &m.moveYOrientation, -2, 2);
  // Rows 55 to 60 give the move fields from rows 46, 47, 51 and 52 different ranges.
  Row(55, "MoveX Time Long", &m.moveXTime, 10, 500);
  Row(56, "MoveX Speed Slow", &m.moveXSpeed, 0, 40);
  Row(57, "MoveX Speed Fast", &m.moveXSpeed, 300, 600);
  Row(58, "MoveY Time Long", &m.moveYTime, 10, 500);
  Row(59, "MoveY Speed Slow", &m.moveYSpeed, 0, 40);
  Row(60, "MoveY Speed Fast", &m.moveYSpeed, 300, 600);
}

void InitKillObject() {
  snprintf(TXT, sizeof TXT, "KILL OBJECT");
  OpenPanel();
  Row(0, "From Sprite", &killObjectFrom, 0, 1000, FULL, UpdateKillParams);
  Row(1, "To Sprite", &killObjectTo, 0, 1000, FULL, UpdateKillParams);
  // These ranges come from killObjectFrom and killObjectTo as they stood when the panel opened;
  // later range edits do not move them.
  Row(3, "Kill", &dummy, (float)killObjectFrom, (float)killObjectFrom + 1, FULL, KillObjects);
  Row(4, "UndoKill (Don't Use unless you really have to!!!)", &dummy, (float)killObjectTo,
      (float)killObjectTo + 1, FULL, UnKillObjects);
}

void UpdateCurRect() {
  // Init rebuilds the object from its type, so colour, rotation, flips and layer are saved first
  // and put back after it.
  if (noUpdateRect || !IsSlot(updatingRectID)) return;
  gameRect& o = GameRects[updatingRectID];
  int color[4] = {o.color[0], o.color[1], o.color[2], o.color[3]};
  int rotated = o.rotated, flipX = o.flipX, flipY = o.flipY, layer = o.layer;
  // The position is truncated toward zero, and frozen passes through unchanged.
  o.Init(updatingRectID, TruncToInt(o.x), TruncToInt(o.y), o.type, o.frozen);
  for (int i = 0; i < 4; i++)
    o.color[i] = color[i];
  o.rotated = rotated;
  o.flipX = flipX;
  o.flipY = flipY;
  o.layer = layer;
  // The box follows the kept rotation.
  o.UpdateCoordinates();
}

void UpdateAllColors() {
  for (gameRect& o : GameRects) {
    // The range check includes both ends and covers every slot, active or not.
    if (o.type < globalColorChangeStartID || o.type > globalColorChangeEndID) continue;
    o.color[1] = TruncToInt(globalColorChangeR);
    o.color[2] = TruncToInt(globalColorChangeG);
    o.color[3] = TruncToInt(globalColorChangeB);
    o.color[0] = TruncToInt(globalColorChangeA);
  }
}

void ResetAllColors() {
  if (resetColor != 100) return;
  for (gameRect& o : GameRects)
    for (int& c : o.color)
      c = 255;
}

void UpdateUIDS() {
  for (int i = 0; i < GAME_RECTS; i++) {
    // Each active object's uid goes up once for every match found in a single pass over all slots,
    // inactive ones included. For example, with uids 5, 5, 6 the first object becomes 6 on meeting
    // the second and then 7 on meeting the third, giving 7, 5, 6.
    if (GameRects[i].active != 1) continue;
    for (int j = 0; j < GAME_RECTS; j++)
      if (j != i && GameRects[i].uid == GameRects[j].uid) GameRects[i].uid++;
  }
}

void GetUID() {
  // This does nothing until the value panel has bound an object.
  if (IsSlot(updatingRectID)) currentGUIDBinding = GameRects[updatingRectID].uid;
}

void KillObjects() {
  for (int i = 0; i < GAME_RECTS; i++) {
    gameRect& o = GameRects[i];
    if (o.type < killObjectFrom || o.type > killObjectTo) continue;
    // The slots are visited in increasing order, so maxKilled ends at the highest one that was
    // still active.
    if (o.active) maxKilled = i;
    o.active = 0;
  }
}

void UnKillObjects() {
  // Every in-range object up to maxKilled is reactivated, including ones that were already
  // inactive before the kill.
  for (int i = 0; i <= maxKilled && i < GAME_RECTS; i++) {
    gameRect& o = GameRects[i];
    if (o.type >= killObjectFrom && o.type <= killObjectTo) o.active = 1;
  }
}

// The range rows only set the range; Kill and UndoKill act on it.
void UpdateKillParams() {}
