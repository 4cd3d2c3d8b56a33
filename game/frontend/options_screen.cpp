// The options screen: the two pages, their switches and sliders, the swipe between them and the
// developer switch's corner gesture.
#include "options_screen.h"

#include <cmath>
#include <cstdio>

#include "app_ui.h"
#include "buttons.h"
#include "catalogue.h"
#include "catalogue_data.h"
#include "display.h"
#include "front_pieces.h"
#include "frontend.h"
#include "game_globals.h"
#include "game_modes.h"
#include "geometry.h"
#include "help_dialogs.h"
#include "hge_font.h"
#include "progress_files.h"
#include "quellar_array.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "surface.h"

// Filled only through ArrowSlot, as frame 0 of the options art's index 0; while it is null Draw
// leaves out both swaying arrows.
Surface* opt_arrow = nullptr;
// Nothing here resets it, so it keeps counting across visits. Past
// OPTIONS_CORNER_TAPS_BEFORE_TOGGLE (10), every further corner release sets g_finalRelease to the
// count's parity: release 11 gives 1, release 12 gives 0, release 13 gives 1 again.
int g_optionsCornerTaps = 0;

namespace {

// Indexes into OptSurf for the panel's parts.
enum {
  PAN = 1,
  RADIO = 2,
  RADIO_OFF = 3,
  RADIO_ON = 4,
  PAN_DARKEN = 5,
  LINE = 6,
  LINE2 = 7,
  LINE_BALL = 8,
  CLOSE = 9,
  BALL_SMALL = 11,
  BALL_BIG = 12,
};

const ColorRGB kTitle(176, 100, 22);
const ColorRGB kBlack(0, 0, 0);
const ColorRGB kNote(100, 100, 100);
const ColorRGB kHint(103, 20, 20);

// Page 2's slider boxes, relative to the page.
const int kSliderLeft = 74, kSliderRight = 402;
// The sensitivity band runs from 72 up to 125 and the zoom band from 125 up to 181, so the two
// share an edge and a touch falls in at most one of them.
const int kSensitivityTop = 72, kZoomTop = 125, kZoomBottom = 181;

// The registration callback: only frame 0 of index 0 gets a slot, and every other sprite of the
// options art is passed over with null.
Surface** ArrowSlot(int index, int frame) { return index == 0 && frame == 0 ? &opt_arrow : nullptr; }

// The shift that centres the 480-wide layout on a wider screen.
int WideShift() { return g_ratio_is_more_1_5 ? (MAXX - 480) / 2 : 0; }
// Unlike WideShift this applies on every screen; on a 320-high screen it is 0.
int TopShift() { return (MAXY - 320) / 2; }

// The game's rectangles: left and top edges inside, right and bottom outside.
bool InBox(int x, int y, int cx, int cy) {
  // A 70 by 70 square centred on (cx, cy): a centre of 90 takes x from 55 through 124.
  return x >= cx - 35 && x < cx + 35 && y >= cy - 35 && y < cy + 35;
}

// A radio button, with its mark over it: on, off, or none.
enum Mark { NO_MARK, MARK_ON, MARK_OFF };
// The ring is drawn first and the mark over it; NO_MARK leaves the bare ring.
void Radio(float x, float y, float scale, Mark mark) {
  DrawScaled(x, y, scale, OptSurf[RADIO]);
  if (mark == MARK_ON) DrawScaled(x, y, scale, OptSurf[RADIO_ON]);
  if (mark == MARK_OFF) DrawScaled(x, y, scale, OptSurf[RADIO_OFF]);
}

// An off switch shows the off mark, whereas the control scheme rows that are not chosen show no
// mark at all.
Mark Switch(bool on) { return on ? MARK_ON : MARK_OFF; }

} // namespace

void options::InitMode() {
  // Opened from play, the level's music keeps playing.
  if (g_previousMode != MODE_PLAY) {
    ResetCurrentTrackPlayingTime();
    SwitchSoundtrack(TRACK_THEME, false, false);
  }
  // Play started straight from the start-up has not loaded the menus' set with its options atlas.
  if (!OptionsAtlas()) LoadCommonMainMenuGFX();
  DisableButtons();
  pageOffset = 0;
  // The animator writes pageOffset itself, kept between -MAXX (page 2) and 0 (page 1); with
  // pageSize MAXX it settles on one page or the other.
  pages.Assign(&pageOffset, 30.0f, 0.94f, (float)-MAXX, 0.0f);
  pages.pageSize = (float)MAXX;
  pages.snapRate = 13;
  // Cleared first so the slot is empty when the art is registered.
  SafeDelete(opt_arrow);
  RegisterScreenSprites(catalogue::OptionsScreenArt(), nullptr, ArrowSlot);
  sliderMoved = 0;
  sensitivityGrabbed = zoomGrabbed = 0;
  Buttons[OPTIONS_SLOT_BACK].Init(WideShift() + 394, TopShift() + 50, 65, 65, BUTTON_POP_IN, "", nullptr,
                                  nullptr, GoBack);
  // Draw grows appear by 7 per second from here, so the panel takes about a seventh of a second to
  // reach full size.
  appear = 0;
}

void options::DeInitMode() {
  SafeDelete(opt_arrow);
  Buttons[OPTIONS_SLOT_BACK].active = 0;
}

void options::KeyboardEvent(GameKey key, int state) {
  if (key == GAME_KEY_BACK && state == 0) GoBack();
}

void options::Draw(float dt) {
  // Processed first so every position below uses this frame's pageOffset.
  pages.Process(dt);
  // The panel lies over the screen below it: no cross-fade into it.
  fadeActive = 0;
  // Draw also runs while this mode is being left; only while it is current are the screen below
  // and the darkening drawn.
  const bool current = g_currentMode == MODE_OPTIONS;
  if (current) {
    // The check against MODE_OPTIONS keeps the screen from drawing itself beneath itself.
    gamemode* below = g_previousMode != MODE_OPTIONS ? ModeOf(g_previousMode) : nullptr;
    // The screen below, which keeps moving, and the darkening over it.
    if (below) below->Draw(dt);
    if (display) {
      display->SetBlending(200);
      display->FillRect(0, 0, MAXX, MAXY, ColorRGB(0, 0, 0));
      display->SetBlending(255);
    }
  }
  // Rising at 7 per second while current and falling at 5 per second otherwise: at dt 1/60 it
  // gains about 0.117 a frame.
  appear += (current ? 7 : -5) * dt;
  // Fading out it shrinks to nothing, never through to a mirrored panel.
  if (appear > 1.0f) appear = 1.0f;
  if (appear < 0.0f) appear = 0.0f;
  // While the panel grows or shrinks this overrides the animator: appear 0.5 gives pageOffset
  // -200, and appear 0 gives -400.
  if (appear < 1.0f) pageOffset = 400 * appear - 400;
  // The floor matches the slider's left end, where 1000 puts the ball at x 74.
  if (g_accelerometerSensitivity < 1000) g_accelerometerSensitivity = 1000;
  if (!display) return;

  const float offset = pageOffset;
  const float ox = offset + WideShift();
  const float oy = (float)TopShift();
  const float px = ox + MAXX;
  const float s = 0.5f * appear;
  const float text = 0.48f * appear;
  const float midY = (float)(MAXY / 2 - 10);

  DrawScaled(offset + MAXX / 2, midY, s, OptSurf[PAN]);
  // The second panel is drawn only once the pages have moved left.
  if (ox < -1) DrawScaled(offset + MAXX / 2 + MAXX, midY, s, OptSurf[PAN]);

  // Page 1's dot stays the big one until the pages have moved 100 pixels towards page 2.
  const bool first = ox > -100;
  DrawScaled((float)(MAXX / 2 - 9), (float)(MAXY - 20), 0.5f, OptSurf[first ? BALL_BIG : BALL_SMALL]);
  DrawScaled((float)(MAXX / 2 + 9), (float)(MAXY - 20), 0.5f, OptSurf[first ? BALL_SMALL : BALL_BIG]);

  // The arrows sway every frame at the panel's edge, under its darkening and texts.
  const float sway = 3 * std::sin(5 * g_timef);
  if (opt_arrow) {
    // The second arrow is mirrored by its negative x scale; the two sit either side of the seam
    // between the pages at offset + MAXX.
    display->BlitScaled(offset + MAXX - 25 + sway, midY, s, s, opt_arrow);
    display->BlitScaled(offset + MAXX + 25 + sway, midY, -s, s, opt_arrow);
  }

  DrawScaled(offset + MAXX / 2, oy + 79, s, OptSurf[PAN_DARKEN]);
  DrawScaled(ox + 400, oy + 50, s, OptSurf[CLOSE]);
  DrawScaled(g_ratio_is_more_1_5 ? ox + 400 + MAXX : ox + 874, oy + 50, s, OptSurf[CLOSE]);

  // Page 1.
  DrawText(ox + 236, oy + 37, text, 2, "Options", kTitle);
  DrawText(ox + 158, oy + 78, text, 2, "Sound", kBlack);
  DrawText(ox + 325, oy + 78, text, 2, "Music", kBlack);
  Radio(ox + 90, oy + 76, s, Switch(!g_muteSound));
  Radio(ox + 252, oy + 76, s, Switch(!g_muteMusic));
  // Faint, at alpha 90: the panel's band behind it is dark enough that it still reads.
  display->SetBlending(90);
  DrawText(ox + 90, oy + 98, 0.2f, 0, "(check the mute switch if you can't hear any sound)", kHint);
  display->SetBlending(255);
  DrawText(ox + 236, oy + 124, text, 2, "Controls:", kTitle);
  // The arrow row is marked for every scheme other than tilt and stick.
  const int scheme = PlayerControlScheme();
  DrawText(ox + 182, oy + 150, text, 2, "Tilt & Jump", kBlack);
  Radio(ox + 88, oy + 156, s, scheme == CONTROL_TILT ? MARK_ON : NO_MARK);
  DrawText(ox + 207, oy + 200, text, 2, "Arrow Buttons", kBlack);
  Radio(ox + 88, oy + 206, s, scheme != CONTROL_TILT && scheme != CONTROL_STICK ? MARK_ON : NO_MARK);
  DrawText(ox + 207, oy + 250, text, 2, "Virtual Joystick", kBlack);
  Radio(ox + 88, oy + 258, s, scheme == CONTROL_STICK ? MARK_ON : NO_MARK);
  const float note = 0.39f * appear;
  DrawText(ox + 211, oy + 170, note, 2, "(Use Accelerometer)", kNote);
  DrawText(ox + 220, oy + 221, note, 2, "(Well-known Classics)", kNote);
  DrawText(ox + 220, oy + 273, note, 2, "(Slide stick to move)", kNote);

  // Page 2.
  DrawText(px + 236, oy + 37, text, 2, "Advanced", kTitle);
  DrawText(px + 240, oy + 67, 0.42f * appear, 2,
           scheme == CONTROL_TILT ? "Accel. Sensitivity" : "Joystick Sensitivity", kBlack);
  DrawScaled(px + 234, oy + 94, s, OptSurf[LINE]);
  // This is the inverse of StylusMove's mapping: 1000 sits at 74, and 2134 sits at 200.
  DrawScaled(px + (int)((g_accelerometerSensitivity - 1000) / 9 + 74), oy + 94, s, OptSurf[LINE_BALL]);
  DrawText(px + 156, oy + 128, text, 2, "Custom Zoom", kBlack);
  DrawScaled(px + 179, oy + 158, s, OptSurf[LINE2]);
  // A zoom of 0.5 sits at 74 and 1.0 sits at 299.
  DrawScaled(px + (int)((g_iphoneCustomZoom - 0.5f) * 450 + 74), oy + 158, s, OptSurf[LINE_BALL]);
  if (FontSTD) {
    FontSTD->SetScale(text);
    char zoom[32];
    // A zoom of 0.75 reads "[0.75x]".
    snprintf(zoom, sizeof zoom, "[%2.2fx]", g_iphoneCustomZoom);
    FontSTD->Render(px + 348, oy + 156, 2, zoom, kBlack);
  }
  DrawText(px + 192, oy + 205, text, 2, "Ghost Mode", kBlack);
  Radio(px + 96, oy + 203, s, Switch(g_ghostMode != 0));

  if (Buttons[OPTIONS_SLOT_BACK].active) Buttons[OPTIONS_SLOT_BACK].Draw();
}

void options::StylusDown(myPoint* points, int) {
  if (!points) return;
  const int x = (int)points[0].x, y = (int)points[0].y;
  // An open help dialog takes the touch, and nothing below sees it.
  if (ProcessHelpDialogsStylus(x, y, false)) return;
  pages.StylusDown(x, x);
  // The hit boxes move with pageOffset, so they follow the swipe.
  const int ox = (int)pageOffset + WideShift(), oy = TopShift();
  bool musicFlipped = false;
  if (InBox(x, y, ox + 90, oy + 76)) {
    EnginePlaySound(SOUND_BUTTON, 0);
    g_muteSound = !g_muteSound;
  }
  if (InBox(x, y, ox + 252, oy + 76)) {
    EnginePlaySound(SOUND_BUTTON, 0);
    g_muteMusic = !g_muteMusic;
    musicFlipped = true;
  }
  const struct {
    int y, scheme;
  } kSchemes[] = {{146, CONTROL_TILT}, {196, CONTROL_ARROWS}, {248, CONTROL_STICK}};
  for (const auto& row : kSchemes)
    if (InBox(x, y, ox + 88, oy + row.y)) {
      EnginePlaySound(SOUND_BUTTON, 0);
      g_accelerometerControl = row.scheme;
      g_schemeBeforeZone = -1;
    }
  // The ghost switch lies on page 2, one screen width to the right.
  if (InBox(x, y, MAXX + ox + 94, oy + 202)) {
    EnginePlaySound(SOUND_BUTTON, 0);
    g_ghostMode = !g_ghostMode;
  }
  // A slider can only be grabbed by a press inside its band; StylusMove moves it only while it is
  // grabbed.
  if (x >= MAXX + ox + kSliderLeft && x < MAXX + ox + kSliderRight) {
    if (y >= oy + kSensitivityTop && y < oy + kZoomTop) sensitivityGrabbed = 1;
    if (y >= oy + kZoomTop && y < oy + kZoomBottom) zoomGrabbed = 1;
  }
  // Muted: silence; unmuted: the theme from its start.
  if (musicFlipped) SwitchSoundtrack(g_muteMusic ? TRACK_SILENCE : TRACK_THEME, true, false);
  ButtonsStylus(x, y, false);
}

void options::StylusMove(myPoint* points, int) {
  if (!points) return;
  const int x = (int)points[0].x, y = (int)points[0].y;
  if (ProcessHelpDialogsStylus(x, y, false)) return;
  // Coordinates inside the 480 by 320 layout, so the slider constants apply without the shifts.
  const int sx = x - WideShift(), sy = y - TopShift();
  const float left = MAXX + pageOffset + kSliderLeft, right = MAXX + pageOffset + kSliderRight;
  if (sx >= left && sx < right) {
    if (sensitivityGrabbed && sy >= kSensitivityTop && sy < kZoomTop) {
      sliderMoved = 1;
      // At sx 200: (200 - 74) * 9 + 1000 = 2134.
      g_accelerometerSensitivity = (float)((sx - kSliderLeft) * 9 + 1000);
    }
    if (zoomGrabbed && sy >= kZoomTop && sy < kZoomBottom) {
      sliderMoved = 1;
      float z = (sx - kSliderLeft) / 450.0f + 0.5f;
      // Steps of 0.05 from 0.5.
      g_iphoneCustomZoom = (float)((int)(z * 200) / 10) / 20;
      if (g_iphoneCustomZoom > 1.0f) g_iphoneCustomZoom = 1.0f;
    }
  }
  // Once a slider has moved during a touch, the pages no longer follow it.
  if (!sliderMoved) pages.StylusMove(x, x);
  ButtonsStylus(x, y, false);
}

void options::StylusUp(myPoint* points, int) {
  if (!points) return;
  const int x = (int)points[0].x, y = (int)points[0].y;
  // Counted before the help dialogs, so a corner release counts even while a dialog takes the
  // touch.
  if (x > MAXX - 30 && y < 30) {
    ++g_optionsCornerTaps;
    if (g_optionsCornerTaps > OPTIONS_CORNER_TAPS_BEFORE_TOGGLE) g_finalRelease = g_optionsCornerTaps % 2;
  }
  if (ProcessHelpDialogsStylus(x, y, true)) return;
  // Cleared on every release, so each touch starts with nothing grabbed.
  sensitivityGrabbed = zoomGrabbed = 0;
  sliderMoved = 0;
  pages.StylusUp(x, x);
  ButtonsStylus(x, y, true);
}
