// The debug value panel: slider rows bound to game variables, drawn with Display and FontInterface.
#include "value_editor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "display.h"
#include "game_globals.h"
#include "geometry.h"
#include "hge_font.h"
#include "sprite_tables.h"
#include "trunc_int.h"

valueList ValueList;
// Row code sets this in panel coordinates. Inside valueList's methods, the member lastX (screen
// coordinates) hides it, so that member is a separate variable.
int lastX = 0;

namespace {

const ColorRGB kPanel(0, 100, 255);
const ColorRGB kTitleBar(0, 255, 255);
const ColorRGB kScrollBar(0, 255, 0);
const ColorRGB kHideMark(0, 0, 0);
const ColorRGB kRowBackground(255, 255, 0);
const ColorRGB kValueBar(255, 0, 0);

// Touch values keep one decimal, cut rather than rounded.
float OneDecimal(float v) { return (float)TruncToInt(v * 100.0f / 10.0f) / 10.0f; }

void CopyText(char* to, size_t size, const char* from) { snprintf(to, size, "%s", from ? from : ""); }

// Moves the panel the shorter way out of where its hide mark would reach into the delete corner.
void KeepMarkClear(valueList& p) {
  const int clear = EDITOR_DELETE_CORNER + VALUE_LIST_HIDE_REACH;
  if (p.x >= clear || p.y >= clear) return;
  // With both constants as given, clear is 55. Example: x 50 and y 10 need 5 px to the right but
  // 45 down, so x becomes 55 and y stays 10.
  if (clear - p.x <= clear - p.y)
    p.x = clear;
  else
    p.y = clear;
}

} // namespace

// --- rows ---

void valueEditor::Init(const char* text, float* target, float min, float max, float stepSize, int px, int py,
                       int pw, int ph, void (*cb)()) {
  active = 1;
  CopyText(label, sizeof label, text);
  floatValue = target;
  isInt = 0;
  minValue = min;
  maxValue = max;
  // Draw and the stylus handlers map a 0..1 position through this cached range. Draw skips the bar
  // when it is near zero.
  range = max - min;
  step = TruncToInt(stepSize);
  x = px;
  y = py;
  w = pw;
  h = ph;
  callback = cb;
}

void valueEditor::Init(const char* text, int* target, float min, float max, float stepSize, int px, int py,
                       int pw, int ph, void (*cb)()) {
  // Reuses the float overload for the shared fields. Passing the row's own floatValue leaves that
  // target as it was. isInt is set afterwards because the float overload clears it.
  Init(text, floatValue, min, max, stepSize, px, py, pw, ph, cb);
  intValue = target;
  isInt = 1;
}

void valueEditor::Draw(hgeFont* font, int panelX, int panelY) {
  int X = panelX + x, Y = panelY + y;
  display->FillRect(X, Y, X + w, Y + h, kRowBackground);
  bool bound = isInt ? intValue != nullptr : floatValue != nullptr;
  float value = !bound ? 0.0f : isInt ? (float)*intValue : *floatValue;
  if (range > 0.0001f) {
    // Example: min 0, max 10, value 5 and w 200 give a 100 px bar, filled from X+2 to X+98. The
    // !(bar > 0) test also turns a NaN into 0.
    float bar = (value - minValue) / range * (float)w;
    if (!(bar > 0.0f)) bar = 0.0f;
    if (bar > (float)w) bar = (float)w;
    display->FillRect(X + 2, Y + 2, TruncToInt(X + bar - 2), Y + h - 2, kValueBar);
  }
  if (!font) return;
  char text[200];
  if (isInt)
    snprintf(text, sizeof text, "%s: %i", label, bound ? *intValue : 0);
  else
    snprintf(text, sizeof text, "%s: %2.2f", label, value);
  font->SetScale(0.6f);
  font->Render((float)(X + 3 + w / 2), (float)(Y + 4), 2, text);
}

int valueEditor::StylusDown(int px, int py) {
  // Set before the hit test, so every row the panel passes a touch to records it, hit or not.
  // StylusMove's stepping measures from it.
  lastX = px;
  if (px < x || px >= x + w || py < y || py >= y + h) return 0;
  // Unused slots and rows without a variable take no touch: there is nothing to write to.
  if (!active || (isInt ? !intValue : !floatValue)) return 0;
  dragging = 1;
  // Inside the row t stays in [0, 1), so no clamping is needed here, unlike in StylusMove.
  // Example: x 10, w 200 and px 110 give t 0.5, the middle of the range. No callback is made on
  // touch-down.
  float t = w > 0 ? (float)(px - x) / (float)w : 0.0f;
  float value = minValue + t * range;
  if (isInt)
    *intValue = TruncToInt(value);
  else
    *floatValue = OneDecimal(value);
  return 1;
}

int valueEditor::StylusUp(int, int) {
  dragging = 0;
  return 0;
}

int valueEditor::StylusMove(int px, int py) {
  if (!dragging || !active || (isInt ? !intValue : !floatValue)) return 0;
  float t = w > 0 ? (float)(px - x) / (float)w : 0.0f;
  if (isInt) {
    int value = *intValue;
    // Far below or above the row the finger steps the value instead of pointing at it.
    if (std::abs(y - py) < 50) {
      value = TruncToInt(minValue + t * range);
    } else if (px + 4 < lastX) {
      lastX = px;
      value--;
    } else if (px - 4 > lastX) {
      lastX = px;
      value++;
    }
    // Clamps both the pointed value, since a drag can leave the row sideways, and the stepped one.
    if ((float)value < minValue) value = TruncToInt(minValue);
    if ((float)value > maxValue) value = TruncToInt(maxValue);
    *intValue = value;
  } else {
    float value = OneDecimal(minValue + t * range);
    if (value < minValue) value = minValue;
    if (value > maxValue) value = maxValue;
    *floatValue = value;
  }
  // Runs on every move of an active drag, even when the value did not change.
  if (callback) callback();
  return 0;
}

// --- the panel ---

void valueList::Init(const char* text, int px, int py, int pw, int ph, int rowSpacing) {
  CopyText(title, sizeof title, text);
  visible = 1;
  dragging = 0;
  x = px;
  y = py;
  w = pw;
  h = ph;
  // Row 0 starts 30 px down, below the 20 px title bar.
  scrollY = 30;
  spacing = (float)rowSpacing;
  KeepMarkClear(*this);
}

bool valueList::InHideMark(int px, int py) const {
  // A 30 px square centred on the panel's top-left corner, so half of it lies outside the panel.
  // The black mark drawn at x+3..x+13 sits inside it.
  return px >= x - VALUE_LIST_HIDE_REACH && px < x + VALUE_LIST_HIDE_REACH &&
         py >= y - VALUE_LIST_HIDE_REACH && py < y + VALUE_LIST_HIDE_REACH;
}

void valueList::Clear() {
  for (valueEditor& e : editors) {
    e.active = 0;
    // Both targets are nulled because each Init overload sets only one of them.
    e.floatValue = nullptr;
    e.intValue = nullptr;
  }
}

void valueList::Hide() { visible = 0; }

void valueList::Draw() {
  if (!visible) return;
  display->FillRect(x, y, x + w, y + h, kPanel);
  // The speed loses a tenth per frame, so 10 falls to about 3.5 after ten frames. While a finger
  // is down it still decays but is not applied.
  scrollSpeed *= 0.9f;
  if (!touched) scrollY += scrollSpeed;
  int rows = 0;
  for (valueEditor& e : editors)
    if (e.active) rows++;
  for (int i = 0; i < VALUE_LIST_ROWS; i++) {
    valueEditor& e = editors[i];
    if (!e.active) continue;
    // Each slot keeps its index position, so inactive slots between active ones leave gaps. A row
    // is drawn only while its top lies within 0..h.
    e.y = TruncToInt(scrollY + i * spacing);
    if (e.y >= 0 && e.y <= h) e.Draw(FontInterface, x, y);
  }
  // Drawn after the rows so rows scrolled to the top go under the title bar.
  display->FillRect(x, y, x + w - 30, y + 20, kTitleBar);
  // Past 20 rows the bar's length goes negative and it is drawn upwards from its top.
  float top = (y + 102) + scrollY * -0.1f;
  // Example: scrollY 30 puts the bar's top at y + 99, and 4 active rows make it 80 px long.
  // Scrolling the rows down 100 px moves the bar up 10 px.
  display->FillRect(x + w - 15, TruncToInt(top), x + w - 2, TruncToInt(top + (100 - 5 * rows)), kScrollBar);
  display->FillRect(x + 3, y + 3, x + 13, y + 13, kHideMark);
  if (FontInterface) FontInterface->Render((float)(x + w / 2), (float)(y + 2), 2, title);
}

int valueList::StylusDown(int px, int py) {
  if (!visible) return 0;
  // Any touch stops the coasting, even one the panel does not take.
  touched = 1;
  scrollSpeed = 0;
  lastX = px;
  lastY = py;
  // Checked before the bounds test because the mark's reach extends 15 px above and left of the
  // panel.
  if (InHideMark(px, py)) {
    Hide();
    return 1;
  }
  if (px < x || px >= x + w || py < y || py >= y + h) return 0;
  if (py < y + 25) {
    dragging = 1;
    return 1;
  }
  // Every slot gets the touch in panel coordinates and hit-tests itself. The panel reports the
  // touch as taken whatever the rows answer.
  for (valueEditor& e : editors)
    e.StylusDown(px - x, py - y);
  return 1;
}

int valueList::StylusMove(int px, int py) {
  if (!visible) return 0;
  int dx = lastX - px, dy = lastY - py;
  lastX = px;
  lastY = py;
  if (dragging) {
    x -= dx;
    y -= dy;
    KeepMarkClear(*this);
    return 1;
  }
  // A strip on both sides of the right edge scrolls the rows.
  if (std::abs(px - (x + w)) < 30) {
    // Example: the finger moves down 10 px, so dy is -10. scrollY grows by 10 and scrollSpeed by
    // 4, which Draw applies as coasting once the finger lifts.
    scrollY -= dy;
    scrollSpeed += dy * -0.4f;
    return 1;
  }
  for (valueEditor& e : editors)
    e.StylusMove(px - x, py - y);
  return px >= x && px < x + w && py >= y && py < y + h;
}

int valueList::StylusUp(int px, int py) {
  // Not gated on visible, so a panel hidden mid-drag still ends its drags.
  touched = 0;
  dragging = 0;
  for (valueEditor& e : editors)
    e.StylusUp(px, py);
  return 0;
}
