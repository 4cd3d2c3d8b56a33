// Game buttons: set-up, drawing and touch handling of the global list.
#include "buttons.h"

#include <cstdio>

#include "display.h"
#include "hge_font.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "surface.h"

// Slots are reused in index order. A slot with active 0 is free, and AddButton and AddButtonCustom
// take the lowest free one.
button Buttons[BUTTONS];

button::button()
    : active(0), hidden(0), pressed(0), hover(0), disabled(0), homeX(0), homeY(0), x(0), y(0), w(0), h(0),
      rect(0, 0, 0, 0), baseScale(0), bump(0), surface(nullptr), surfacePressed(nullptr),
      surfaceDisabled(nullptr), label(), type(BUTTON_PLAIN), spareValue(0), action(nullptr) {}

void button::Init(int bx, int by, int bw, int bh, ButtonType t, const char* text, Surface* normal,
                  Surface* pressedPicture) {
  x = homeX = bx;
  y = homeY = by;
  w = bw;
  h = bh;
  // Copies at most 59 characters plus the terminator. A null text gives an empty label, which Draw
  // skips.
  snprintf(label, sizeof label, "%s", text ? text : "");
  surface = normal;
  surfacePressed = pressedPicture;
  surfaceDisabled = nullptr;
  active = 1;
  hidden = pressed = hover = disabled = 0;
  action = nullptr;
  spareValue = 0;
  type = t;
  // Pop-in kinds start at scale 0 and grow by 0.05 each Draw. BUTTON_POP_IN reaches 1.0 after 20
  // draws, and BUTTON_POP_IN_SMALL stops at 0.85 after 17.
  baseScale = (t == BUTTON_POP_IN || t == BUTTON_POP_IN_SMALL) ? 0.0f : 1.0f;
  UpdatePos();
}

void button::Init(int bx, int by, int bw, int bh, ButtonType t, const char* text, Surface* normal,
                  Surface* pressedPicture, void (*act)()) {
  // The plain Init clears action, so it must run before the action is stored.
  Init(bx, by, bw, bh, t, text, normal, pressedPicture);
  action = act;
}

void button::UpdatePos() {
  if (type == BUTTON_CORNER) {
    rect.Set((float)x, (float)y, (float)(x + w), (float)(y + h));
    return;
  }
  // Integer halving: w 101 gives hw 50, so an odd-sized box ends up one pixel narrower than w.
  int hw = w / 2, hh = h / 2;
  rect.Set((float)(x - hw), (float)(y - hh), (float)(x + hw), (float)(y + hh));
}

void button::Draw() {
  baseScale += 0.05f;
  float top = type == BUTTON_POP_IN_SMALL ? 0.85f : 1.0f;
  if (baseScale > top) baseScale = top;
  if (display) {
    if (disabled && surfaceDisabled) {
      display->Blit((float)x, (float)y, surfaceDisabled);
    } else if (pressed) {
      if (type == BUTTON_POP_IN) {
        bump += 0.03f;
        if (bump > 0.3f) bump = 0.3f;
      }
      // Pictures are drawn at half their scale: a fully grown pop-in button at the 0.3 bump cap
      // draws at (1.0 + 0.3) * 0.5 = 0.65.
      float s = (baseScale + bump) * 0.5f;
      display->BlitScaled((float)x, (float)y, s, s, surfacePressed);
    } else {
      // Hover swells the button by 0.03 each draw, up to 0.15, and shrinks it back to 0 once the
      // finger leaves.
      if (hover) {
        bump += 0.03f;
        if (bump > 0.15f) bump = 0.15f;
      } else {
        bump -= 0.03f;
        if (bump < 0) bump = 0;
      }
      float s = (baseScale + bump) * 0.5f;
      display->BlitScaled((float)x, (float)y, s, s, surface);
    }
  }
  if (label[0] && FontInterface) {
    FontInterface->SetScale(0.4f);
    FontInterface->Render((float)(x + w / 2 - 6), (float)(y + h / 2 - 5 + (pressed ? 1 : 0)), 2, label);
    FontInterface->SetScale(1.0f);
  }
}

int button::Stylus(int px, int py, bool release) {
  // Inactive or disabled buttons report no fire and leave their pressed state as it was.
  if (!active || disabled) return 0;
  if (rect.Contains(px, py)) {
    if (release) {
      ButtonPress(release);
      return 1;
    }
    // The click plays only on the touch that first presses the button, not on every move inside
    // it.
    if (!pressed) EnginePlaySound(SOUND_BUTTON, 0);
    pressed = 1;
  } else {
    // Sliding off the box cancels the press, so lifting the finger outside fires nothing.
    pressed = 0;
  }
  return 0;
}

void button::StylusHover(int px, int py) {
  // A disabled button keeps whatever hover value it had.
  if (active && !disabled) hover = rect.Contains(px, py);
}

void button::ButtonPress(bool) {
  EnginePlaySound(SOUND_BUTTON, 1);
  if (action) action();
  // Clearing pressed after the action makes the next Draw show the normal picture.
  pressed = 0;
}

void AddButton(int x, int y, int w, int h, ButtonType type, const char* label, Surface* normal,
               Surface* pressed) {
  // When the list is full, the button is dropped silently.
  for (button& b : Buttons)
    if (!b.active) {
      b.Init(x, y, w, h, type, label, normal, pressed);
      return;
    }
}

int AddButtonCustom(int x, int y, int w, int h, ButtonType type, const char* label, Surface* normal,
                    Surface* pressed, void (*action)()) {
  for (int i = 0; i < BUTTONS; ++i)
    if (!Buttons[i].active) {
      Buttons[i].Init(x, y, w, h, type, label, normal, pressed, action);
      return i;
    }
  return -1; // a full table answers -1, not 0: slot 0 is a real button
}

void ClearButtons() {
  // Only active is cleared; the other fields stay until an Init overwrites them.
  for (button& b : Buttons)
    b.active = 0;
}

void DisableButtons() {
  // Applies to every slot, used or not; a button added afterwards is enabled again by its own
  // Init.
  for (button& b : Buttons)
    b.disabled = 1;
}

void EnableButtons() {
  for (button& b : Buttons)
    b.disabled = 0;
}

// Screens park buttons above the screen to hide the rest of the list; the walk stops there.
void DrawButtons() {
  for (button& b : Buttons) {
    // Hidden buttons are skipped before the height check, so a hidden parked button does not end
    // the walk.
    if (!b.active || b.hidden) continue;
    if (b.y < -200) break;
    b.Draw();
  }
}

int ButtonsStylus(int x, int y, bool release) {
  int fired = 0;
  for (button& b : Buttons)
    if (b.active && b.Stylus(x, y, release && !fired)) fired = 1;
  return fired;
}

int ButtonsStylusHover(int x, int y) {
  for (button& b : Buttons)
    b.StylusHover(x, y);
  // Always 0: hover changes never consume the touch.
  return 0;
}

void PressResumeButton() {}
