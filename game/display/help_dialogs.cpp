// Modal dialogs: the eight dialogs of the game, their drawing, their touches.
#include "help_dialogs.h"

#include <cstdio>

#include "buttons.h"
#include "display.h"
#include "game_globals.h"
#include "hge_font.h"
#include "platform_services.h"
#include "progress_files.h"
#include "sound_table.h"
#include "sprite_tables.h"

helpDialog HelpDialogs[HELP_DIALOGS];
const char* const g_storePageUrl = "https://sprocklet.example.org/store";

// A slot starts closed, with no global button indices (-1), tapToClose on and tutorialIndex at -1.
helpDialog::helpDialog()
    : active(0), x(0), y(0), w(0), h(0), time(0), appear(0), noDim(0), picture(0), tutorialPointCount(0),
      tutorialPoint(0, 0), tutorialCounter(0), unrolledHeight(0), tutorialIndex(-1), tutorialFlag1(0),
      tutorialFlag2(0), tapToClose(1), tapArea(0, 0, 0, 0), text(), secondText(), textScale(0),
      textOffsetX(0), textOffsetY(0), lineSpacing(0), buttonKind(2), buttonIndices{-1, -1, -1}, spare() {
  for (myPoint& p : tutorialPoints)
    p = myPoint(0, 0);
}

// Reopens the slot for a plain message. It clears the timers, the yellow line and all three
// buttons. It starts unrolledHeight at the full height, so no unrolling is left for Process. A
// null message gives empty text, and longer text is cut to DIALOG_TEXT-1 characters.
void helpDialog::Init(int bx, int by, int bw, int bh, const char* message) {
  active = 1;
  x = bx;
  y = by;
  w = bw;
  h = bh;
  snprintf(text, sizeof text, "%s", message ? message : "");
  time = 0;
  appear = 0;
  secondText[0] = 0;
  for (button& b : buttons)
    b.active = 0;
  noDim = 0;
  for (int& i : buttonIndices)
    i = -1;
  tapToClose = 1;
  unrolledHeight = (float)h;
}

namespace {

// One row per dialog id: which of the yes, no and ok buttons appear, what yes does, and how the
// text is scaled, spaced and offset.
struct DialogSpec {
  const char* text;
  bool yes, no, ok;
  void (*yesAction)(); // null: set by the caller
  float scale, spacing, offsetX, offsetY;
  int picture;
  int noDim;
};

// Indexed by the id passed to InitDialogID. Yes and ok both use button 0, and each row sets only
// one of them.
const DialogSpec kDialogs[DIALOG_IDS] = {
    {"  Are you sure you want\n       to buy this item?", true, true, false, nullptr, 0.4f, 0.88f, 0, 0, 0,
     0},
    {"   If you like this game, would\n  you care to rate it? It would\n   certainly help us make the\n     "
     "game "
     "even better!",
     true, true, false, OpenFullVersionHere, 0.28f, 0.86f, 0, -10, 0, 0},
    {"   Congratulations! You have\n   successfully completed all\n   easy worlds. Now go for\n        the "
     "hard "
     "mode!",
     false, false, true, nullptr, 0.32f, 0.89f, -5, -10, 0, 0},
    {" Sorry, you don't have\n  enough mushrooms.", false, false, true, nullptr, 0.4f, 0.9f, 10, 0, 1, 1},
    {"  Do you want to skip \n      this level for 3 \n         mushrooms?", true, true, false, nullptr, 0.4f,
     0.8f, 10, -5, 0, 1},
    {"       Congratulations!\nBy completing mini game you\nhave unlocked new character\n     -Dav Overovav "
     "Aro-.",
     false, false, true, nullptr, 0.3f, 0.9f, 8, -10, 0, 0},
    {"   Sorry to bother you again -\n  this is the last time, promise!\n Maybe you have changed your\n mind "
     "and "
     "would like to rate us\n           after all?",
     true, true, false, OpenFullVersionHere, 0.28f, 0.86f, 0, -10, 1, 0},
    {"Are you sure you want\nto quit?", true, true, false, nullptr, 0.4f, 0.8f, 10, -5, 0, 1},
};

} // namespace

void helpDialog::InitDialogID(int id) {
  // An id outside 0-7 leaves the slot as it was.
  if (id < 0 || id >= DIALOG_IDS) return;
  const DialogSpec& d = kDialogs[id];
  textOffsetX = textOffsetY = 0;
  picture = 0;
  EnginePlaySound(SOUND_DIALOG, 0);
  // The 346-pixel-wide box is centred when the screen's ratio exceeds 1.5, and otherwise sits at x
  // 65. For example, with a MAXX of 568 it would start at 111.
  int bx = g_ratio_is_more_1_5 ? (MAXX - 346) / 2 : 65;
  // Init must run before the buttons are set up, because it deactivates all three.
  Init(bx, 10, 346, 256, d.text);
  // The buttons sit 160 below the box top. After the shift of 25 further down, the box is at y 35
  // and its buttons at 195.
  int by = y + 160;
  if (d.yes)
    buttons[0].Init((int)(280 * g_guiShiftX), by, 85, 61, BUTTON_POP_IN, "", g_dialogButYes, g_dialogButYes,
                    d.yesAction);
  if (d.ok)
    buttons[0].Init((int)(240 * g_guiShiftX), by, 85, 61, BUTTON_POP_IN, "", g_dialogButOk, g_dialogButOk,
                    KillDialogs);
  if (d.no)
    buttons[1].Init((int)(190 * g_guiShiftX), by, 85, 61, BUTTON_POP_IN, "", g_dialogButNo, g_dialogButNo,
                    KillDialogs);
  textScale = d.scale;
  lineSpacing = d.spacing;
  textOffsetX = d.offsetX;
  textOffsetY = d.offsetY;
  picture = d.picture;
  noDim = d.noDim;
  y += 25;
  // Every button, including the never-initialised button 2, moves down with the box, and its
  // UpdatePos runs after the change.
  for (button& b : buttons) {
    b.y += 25;
    b.UpdatePos();
  }
}

// appear rises 10 per second and reaches 1 after 0.1 s. unrolledHeight grows 200 per second. Both
// are clamped, while time keeps counting.
void helpDialog::Process(float dt) {
  time += dt;
  appear += 10 * dt;
  if (appear > 1.0f) appear = 1.0f;
  unrolledHeight += 200 * dt;
  if (unrolledHeight > (float)h) unrolledHeight = (float)h;
}

void helpDialog::Draw(Display* d) {
  if (!d) return;
  // Unless noDim is 1, the whole screen is darkened with a blend alpha that rises to 175 as appear
  // reaches 1.
  if (noDim != 1) {
    d->SetBlending((int)(appear * 175), 55, 55, 255);
    d->FillRect(0, 0, MAXX, MAXY, 0);
    d->SetBlending(255);
  }
  // Frame and face grow with appear up to half size: at appear 0.5 they draw at 0.25.
  float s = appear * 0.5f;
  float cx = (float)x + (float)w / 2, cy = (float)y + (float)h / 2;
  d->BlitScaled(cx, cy, s, s, g_dialog[0]);
  // picture picks the second or the third sprite of g_dialog.
  d->BlitScaled(cx - 50, cy - 100, s, s, g_dialog[1 + (picture ? 1 : 0)]);
  if (FontSTD) {
    // The text grows with appear as well, so it only reaches the row's scale once the dialog is
    // fully open.
    FontSTD->SetScale(appear * textScale);
    FontSTD->SetSpacing(lineSpacing);
    FontSTD->Render((float)(x + (int)(48 + textOffsetX)), (float)(y + (int)(90 + textOffsetY)), 0, text,
                    ColorRGB(15, 15, 15));
    if (secondText[0]) FontSTD->Render(cx, (float)(y + 112), 2, secondText, ColorRGB(255, 255, 0));
  }
  if (FontInterface) FontInterface->SetScale(1.0f);
  // Only active buttons that are not disabled are drawn.
  for (button& b : buttons)
    if (b.active && !b.disabled) b.Draw();
  d->SetBlending(255);
}

void helpDialog::Die() {
  active = 0;
  // Only entries inside the global button list are touched; -1 entries are skipped.
  for (int i : buttonIndices)
    if (i >= 0 && i < BUTTONS) Buttons[i].active = 0;
}

int helpDialog::ProcessPressing(int px, int py, bool release) {
  // With tapToClose on, only a release inside tapArea closes the dialog, and it reports 1. Without
  // it, any recorded button index reports 1 and keeps the dialog open; with none, it closes and
  // reports 0.
  if (tapToClose) {
    if (release && tapArea.Contains(px, py)) {
      Die();
      return 1;
    }
    return 0;
  }
  for (int i : buttonIndices)
    if (i >= 0) return 1;
  Die();
  return 0;
}

int AddDialogByID(int id, const char* text) {
  if (id < 0 || id >= DIALOG_IDS) return -1;
  // The first free slot wins, so dialogs can stack. The yellow line is written after InitDialogID,
  // which clears it, and is cut to DIALOG_TEXT-1 characters.
  for (int i = 0; i < HELP_DIALOGS; ++i) {
    helpDialog& d = HelpDialogs[i];
    if (d.active) continue;
    d.InitDialogID(id);
    if (text) snprintf(d.secondText, sizeof d.secondText, "%s", text);
    return i;
  }
  return -1; // an unknown id or a full pool answers -1, not 0: slot 0 is a real dialog
}

int AddHelpDialog(int x, int y, int w, int h, const char* text) {
  for (int i = 0; i < HELP_DIALOGS; ++i)
    if (!HelpDialogs[i].active) {
      HelpDialogs[i].Init(x, y, w, h, text);
      return i;
    }
  return -1; // a full pool answers -1, not 0: slot 0 is a real dialog
}

int ProcessHelpDialogs(float dt) {
  int any = 0;
  // Every open dialog advances each call.
  for (helpDialog& d : HelpDialogs) {
    if (!d.active) continue;
    d.Process(dt);
    any = 1;
  }
  return any;
}

void DrawHelpDialogs(Display* d) {
  for (helpDialog& dialog : HelpDialogs)
    if (dialog.active) dialog.Draw(d);
}

int ProcessHelpDialogsStylus(int x, int y, bool release) {
  int any = 0;
  // Later slots are tried first, because they draw over earlier ones. Every open dialog's buttons
  // still see the touch, not only the topmost one's.
  for (int i = HELP_DIALOGS - 1; i >= 0; --i) {
    helpDialog& d = HelpDialogs[i];
    if (!d.active) continue;
    any = 1;
    for (button& b : d.buttons)
      b.Stylus(x, y, release);
  }
  return any;
}

// Closes every slot at once. The buttons inside each dialog and its buttonIndices are left as they
// are.
void KillDialogs() {
  for (helpDialog& d : HelpDialogs)
    d.active = 0;
}

void CancelDialogButton() { KillDialogs(); }

void OpenFullVersionHere() {
  // The third entry of g_ratemeShownOrCompleted is set and the options are saved before the store
  // page is opened.
  KillDialogs();
  g_ratemeShownOrCompleted[2] = 1;
  SaveOptions();
  BBWeb_OpenURL(g_storePageUrl);
}
