// Game buttons: the global list of 100 touch buttons every screen builds, which grow in when added,
// swell under the finger and fire their action when the finger is lifted inside them.
#pragma once

#include "geometry.h"
#include "quellar_types.h"

class Surface;

// How a button grows in and where its hit box lies. The numbers are the kinds' own, kept as they are.
enum ButtonType : int {
  BUTTON_PLAIN = 0,        // full size at once, centred on (x, y)
  BUTTON_POP_IN = 1,       // grows from 0 to 1.0; swells up to +0.3 while pressed
  BUTTON_POP_IN_SMALL = 2, // grows from 0 and stops at 0.85
  BUTTON_CORNER = 3,       // full size at once; the hit box hangs from (x, y) as its top-left corner
};

enum { BUTTONS = 100, BUTTON_LABEL = 60 };

class button {
public:
  button();
  virtual ~button() {}

  void Init(int x, int y, int w, int h, ButtonType type, const char* label, Surface* normal,
            Surface* pressed);
  void Init(int x, int y, int w, int h, ButtonType type, const char* label, Surface* normal, Surface* pressed,
            void (*action)());
  // The hit box from x, y, w, h.
  void UpdatePos();
  void Draw();
  // 1 when the touch fired the button.
  int Stylus(int x, int y, bool release);
  void StylusHover(int x, int y);
  void ButtonPress(bool release);

  u8 active;
  u8 hidden; // not drawn, still touchable
  u8 pressed;
  u8 hover;
  u8 disabled; // ignores touches
  int homeX, homeY;
  int x, y; // the centre of the picture
  int w, h;
  myRect rect; // the hit box
  float baseScale;
  float bump;
  Surface* surface;
  Surface* surfacePressed;
  Surface* surfaceDisabled; // shown unscaled while disabled
  char label[BUTTON_LABEL];
  ButtonType type;
  int spareValue;
  void (*action)();
};

extern button Buttons[BUTTONS];

// Nothing in this game calls it (every screen adds its buttons with an action); kept beside AddButtonCustom.
void AddButton(int x, int y, int w, int h, ButtonType type, const char* label, Surface* normal,
               Surface* pressed);
// The slot used, or -1 when the list is full (nothing added).
int AddButtonCustom(int x, int y, int w, int h, ButtonType type, const char* label, Surface* normal,
                    Surface* pressed, void (*action)());
void ClearButtons();
void DisableButtons();
void EnableButtons();
// Draws in slot order; the walk ends at the first drawn button above y -200.
void DrawButtons();
// At most one button fires per release: 1 when one did.
int ButtonsStylus(int x, int y, bool release);
int ButtonsStylusHover(int x, int y);
// Nothing in this game calls it, and it does nothing.
void PressResumeButton();
