// The credits: background, growing panel, version and the rising lines.
#include "credits.h"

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
#include "geometry.h"
#include "hge_font.h"
#include "quellar_array.h"
#include "sprite_tables.h"
#include "surface.h"

Surface* creditsBG = nullptr;
Surface* creditsPanExtra = nullptr;

namespace {

// One credits line. Its y is scrollY + 28 * row, and largest caps its scale.
struct Line {
  int row;
  const char* text;
  float largest;
  ColorRGB colour;
};

const ColorRGB kInk(0, 0, 0);
const ColorRGB kHeading(120, 120, 0);

const Line kLines[] = {
    {0, "TAVENMOOR ENTERTAINMENT PRESENTS", 0.4f, kInk},
    {1, "Published by Dunmarrow", 0.4f, ColorRGB(0, 0, 100)},
    {3, "Sprocklet", 0.6f, ColorRGB(255, 0, 0)},
    {8, "PROGRAMMING", 0.4f, kHeading},
    {9, "Oskar Lindqvist", 0.4f, kInk},
    {11, "ART & DESIGN", 0.4f, kHeading},
    {12, "Mirela Vasquez", 0.4f, kInk},
    {14, "LEVEL DESIGN", 0.4f, kHeading},
    {15, "Oskar Lindqvist", 0.4f, kInk},
    {16, "Mirela Vasquez", 0.4f, kInk},
    {18, "SOUND & MUSIC", 0.4f, kHeading},
    {19, "Tomas Brenner", 0.4f, kInk},
    {20, "Anja Koval", 0.4f, kInk},
    {21, "Lanternfish Audio Studio", 0.22f, kInk},
    {23, "PORT & PUBLISHING", 0.4f, kHeading},
    {24, "Dunmarrow LLC", 0.4f, kInk},
    {35, "That's all folks!", 0.4f, kInk},
    {36, "Thanks for the mushrooms!", 0.4f, kInk},
    {47, "No, wait..", 0.4f, kInk},
    {58, "Well it's really all that was there.", 0.3f, kInk},
    {69, "Ok, you are persistent!", 0.3f, kInk},
    {80, "Did you know? There's a secret item at:", 0.3f, kInk},
    {81, "1-1, 1-4, 2-3, 3-12, 3-18", 0.3f, kInk},
};
// The row that names the levels holding a secret item, as level labels.
const int kSecretPlacesRow = 81;

// Only frame 0 of catalogue rows 0 to 2 has a slot. Row 0 fills the shared select_bg[0], which
// FreeCredits also frees.
Surface** CreditsSlot(int index, int frame) {
  if (frame != 0) return nullptr;
  switch (index) {
  case 0:
    return &select_bg[0];
  case 1:
    return &creditsBG;
  case 2:
    return &creditsPanExtra;
  default:
    return nullptr;
  }
}

void FreeCredits() {
  SafeDelete(select_bg[0]);
  SafeDelete(creditsBG);
  SafeDelete(creditsPanExtra);
}

} // namespace

float CreditsScaleAt(int y, float largest) {
  // Example with MAXY 320: y 180 gives 1, capped to largest. y 244 gives 0.5. At y 308 and beyond
  // the result is 0 or less and the line is skipped.
  float s = 1 - 2.5f * std::fabs((float)(MAXY / 2 - y + 20)) / (float)MAXY;
  return s > largest ? largest : s;
}

void CreditsDrawSmart(int x, int y, float largest, const char* text, ColorRGB colour) {
  if (!FontSTD) return;
  float s = CreditsScaleAt(y, largest);
  FontSTD->SetScale(s);
  if (s > 0) FontSTD->Render((float)x, (float)y, 2, text, colour);
}

void credits::InitMode() {
  ClearButtons();
  panelScale = 0;
  scrollY = 330;
  // Freed before registering, so entering the credits again replaces the pictures instead of
  // keeping the old ones.
  FreeCredits();
  RegisterScreenSprites(catalogue::CreditsArt(), nullptr, CreditsSlot);
  // Invisible: its box covers the top-right corner of the screen.
  AddButtonCustom(MAXX - 50, 30, 265, 265, BUTTON_POP_IN, "", nullptr, nullptr, InitMainMenu);
}

void credits::DeInitMode() { FreeCredits(); }

void credits::KeyboardEvent(GameKey key, int state) {
  if (key == GAME_KEY_BACK && state == 0) InitMainMenu();
}

void credits::Draw(float dt) {
  panelScale += 5 * dt;
  if (panelScale > 1.0f) panelScale = 1.0f;
  // Nothing resets scrollY while the mode runs. Row 81 starts at y 2598 and takes about 37 seconds
  // to reach the top.
  scrollY -= 70 * dt;
  SmartDrawBackgroundIphone5(0, 0, select_bg[0], false, false);
  // Top of a centred 320 px band: 0 when MAXY is 320, 20 when it is 360.
  const int top = (int)std::floor((MAXY - 320) / 2.0);
  if (display) {
    display->SetNoBlackEdgesMode();
    display->BlitScaled((float)(MAXX / 2), (float)(MAXY / 2), 0.5f * panelScale, 0.5f * panelScale,
                        creditsBG);
    display->SetNormalMode();
  }
  if (FontSTD) {
    FontSTD->SetScale(0.37f);
    // On wider screens the version sits 35 px inside a centred 480 px band instead of 35 px from
    // the screen's edge.
    const int x = g_ratio_is_more_1_5 ? (int)std::floor((MAXX - 480) / 2.0) + 35 : 35;
    FontSTD->Render((float)x, (float)(top + 29), 0, "Version 1.01", ColorRGB(244, 244, 0));
  }
  for (const Line& line : kLines)
    CreditsDrawSmart(MAXX / 2, (int)(scrollY + 28 * line.row), line.largest, line.text, line.colour);
  if (display) display->BlitScaled((float)(MAXX / 2), top + 27.5f, 0.5f, 0.5f, creditsPanExtra);
  DrawButtons();
  ProcessEffectAnimators(dt);
  DrawEffectAnimators();
}

// Looks the text up by row, so it follows kLines. Returns an empty string when no line has that
// row.
const char* CreditsSecretPlaces() {
  for (const Line& line : kLines)
    if (line.row == kSecretPlacesRow) return line.text;
  return "";
}
