// The shop: its table of items and what buying each gives, the scrolling list with its buy buttons,
// the purchase question, and the store's mushroom packs.
#include "shop.h"

#include <cstdio>

#include "app_ui.h"
#include "atlas.h"
#include "background_fitting.h"
#include "buttons.h"
#include "catalogue.h"
#include "catalogue_data.h"
#include "display.h"
#include "frontend.h"
#include "game_globals.h"
#include "game_modes.h"
#include "geometry.h"
#include "help_dialogs.h"
#include "hge_font.h"
#include "mission_table.h"
#include "platform_services.h"
#include "progress_files.h"
#include "quellar_array.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "surface.h"

// Only the first SHOP_ROWS (18) entries are filled by InitMode. The rest keep the zeroed `used` of
// a global, and DrawOneItem passes over them.
shopItem ShopItems[SHOP_ITEMS];

// These are filled through ShopSlot by catalogue index, in the order its table lists them.
Surface* shopBG = nullptr;
Atlas* shopAtlas = nullptr;
Surface* shopPanel[4];
Surface* shopBuy[2];
Surface* shopBuyShrooms[6];
Surface* shopItems[26];
Surface* shopLine = nullptr;

void (*g_buyMushroomPack)(const char* productId) = nullptr;

namespace {

// Slots of the icon table.
enum {
  IconTime = 0,
  IconShield = 1,
  IconStar = 4,
  IconDemon = 5,
  IconJario = 6,
  IconSlicker = 7,
  IconStickman = 8,
  IconZombie = 9,
  IconBonusWorld1 = 12, // to 16 for bonus worlds 1-5
  IconMagnet = 17,
  IconOpenWorlds = 18,
  IconSold = 23,
  IconOwned = 24,
  IconBonusWorld6 = 25,
};

// A row's index in kItems becomes its id, and Purchase and CheckSoldOut decide by that id.
struct ItemRow {
  int icon;
  int price;
  const char* name;
  const char* description;
};

// The order fixes the ids: 0 to 3 are powerups, 4 the magnet, 5 the super unlock, 6 to 11 the
// characters and 12 to 17 the bonus worlds. Reordering the rows changes what buying each row
// gives.
const ItemRow kItems[SHOP_ROWS] = {
    {IconTime, 3, "Slow Motion",
     "A special powerup which allows you to conquer time - essentially, you slow all things down."},
    {IconShield, 5, "Shield",
     "Powerup which protects your character from certain death. Only works once, though."},
    {IconTime, 10, "Slow Motion x5", "A pack of Slow Motion powerups at a discounted price."},
    {IconShield, 15, "Shield x5", "\nA cheaper pack of Shields."},
    {IconMagnet, 40, "Shroom Magnet",
     "Special device which attracts mushrooms, making them easier to catch."},
    {IconOpenWorlds, 100, "Super Unlock", "\nUnlock all basic levels."},
    {IconDemon, 20, "Demon", "Unlock Demon character. Demon can dash forward very very fast."},
    {IconJario, 30, "Mr. Jario",
     "Unlock Jario character (aka Jumpman). Jario can float in the air as you hold the jump button."},
    {IconSlicker, 40, "Slicker",
     "Unlock Slicker character. Slicker's special allows him to burst up into the sky."},
    {IconStar, 50, "Superstar",
     "Unlock new character. Superstar is really gentle and light, so she can fly a bit farther."},
    {IconStickman, 80, "Stickman",
     "Stickman possesses a device which allows him to Teleport at a short distance. "},
    {IconZombie, 150, "Zombie Boy",
     "Unlock Zombie Boy character. Zombie Boy can invert gravity when he jumps."},
    {IconBonusWorld1, 30, "Unlock Bonus World 1",
     "Unlock Retro City bonus world. Contains 9 really challenging levels."},
    {IconBonusWorld1 + 1, 30, "Unlock Bonus World 2",
     "Unlock Mini Boy bonus world. Contains 9 really challenging levels."},
    {IconBonusWorld1 + 2, 30, "Unlock Bonus World 3",
     "Unlock 8Bit bonus world. Contains 9 really challenging levels."},
    {IconBonusWorld1 + 3, 30, "Unlock Bonus World 4",
     "Unlock Black & White bonus world. Contains 9 really challenging levels."},
    {IconBonusWorld1 + 4, 30, "Unlock Bonus World 5",
     "Unlock Pocket ZX bonus world. Contains 9 really challenging levels."},
    {IconBonusWorld6, 30, "Unlock Bonus World 6",
     "Unlock Only One bonus world. Contains 9 somehow challenging levels."},
};

// "Super Unlock" opens the records of these levels: every basic world's.
const int kBasicLevels = 150;
// A row that was not drawn in the last frame lies here, out of every touch's reach.
const int kNotDrawn = -100000;

// A reference into the global achievement words, so the balance shown is the stored one.
s32& Balance() { return g_globalAchievements[GLOBAL_WORD_MUSHROOMS]; }

// The cast relies on the MODE_SHOP entry being a shop.
shop* Shop() { return static_cast<shop*>(GameModes[MODE_SHOP]); }

// The shop's globals by catalogue index (0 shopBG, 1 panels, 2 buy, 3 packs, 4 icons, 5 line).
Surface** ShopSlot(int index, int frame) {
  struct Global {
    Surface** slots;
    int count;
  };
  const Global globals[] = {{&shopBG, 1},        {shopPanel, 4},  {shopBuy, 2},
                            {shopBuyShrooms, 6}, {shopItems, 26}, {&shopLine, 1}};
  if (index < 0 || index >= (int)(sizeof globals / sizeof globals[0])) return nullptr;
  if (frame < 0 || frame >= globals[index].count) return nullptr;
  return &globals[index].slots[frame];
}

bool HasArt(Surface* s) { return s && s->texture; }

// The mission counter rises on every pack press, even when no store function is set.
void BuyPack(const char* productId) {
  Missions[MISSION_GENEROSITY].AddToCounter(1);
  if (g_buyMushroomPack) g_buyMushroomPack(productId);
}

} // namespace

// snprintf with "%s" cuts the name to 99 characters and the description to 254, always ending them
// with a terminator; a null text becomes empty.
void shopItem::Init(int itemId, int itemIcon, int itemPrice, const char* itemName,
                    const char* itemDescription) {
  used = 1;
  id = itemId;
  icon = itemIcon;
  price = itemPrice;
  snprintf(name, sizeof name, "%s", itemName ? itemName : "");
  snprintf(description, sizeof description, "%s", itemDescription ? itemDescription : "");
  // Cleared first because CheckSoldOut only ever sets the flag for the unlock rows.
  soldOut = 0;
  CheckSoldOut();
}

void shopItem::CheckSoldOut() {
  if (id == 4) {
    soldOut = g_superItemsUnlocked[2] > 0 ? 1 : 0;
  } else if (id == 5) {
    // Row 5 is sold out only while every one of the 150 basic levels is opened.
    soldOut = 1;
    for (int level = 0; level < kBasicLevels; ++level)
      if (!g_levelAchievements[level][LEVEL_WORD_OPENED]) soldOut = 0;
  } else if (id >= 6 && id <= 11) {
    // Ids 6 to 11 map to characters 1 to 6: Demon, id 6, checks character 1.
    if (g_charactersUnlocked[id - 5]) soldOut = 1;
  } else if (id >= 12 && id <= 17) {
    // Ids 12 to 17 map to worlds 10 to 15, the same slots the world map uses for bonus worlds 1 to
    // 6.
    if (g_worldsUnlocked[id - 2]) soldOut = 1;
  }
}

void shopItem::Purchase() {
  SpendMushrooms(price);
  switch (id) {
  case 0:
    // Powerups are given through the consume calls with negated counts: 1 for the single rows and
    // 5 for the packs.
    GlobalData.ConsumeTimeSlows(-1);
    break;
  case 1:
    GlobalData.ConsumeShield(-1);
    break;
  case 2:
    GlobalData.ConsumeTimeSlows(-5);
    break;
  case 3:
    GlobalData.ConsumeShield(-5);
    break;
  case 4:
    g_superItemsUnlocked[2] = 1;
    break;
  case 5:
    // Besides opening every basic level's record, the super unlock also marks worlds 2 and 3
    // unlocked.
    g_worldsUnlocked[2] = 1;
    g_worldsUnlocked[3] = 1;
    for (int level = 0; level < kBasicLevels; ++level)
      g_levelAchievements[level][LEVEL_WORD_OPENED] = 1;
    break;
  default:
    if (id >= 6 && id <= 11) g_charactersUnlocked[id - 5] = 1;
    if (id >= 12 && id <= 17) g_worldsUnlocked[id - 2] = 1;
    break;
  }
}

// Only the four powerup rows show an owned count such as "3x"; every other id returns before
// drawing.
void shopItem::CustomDraw(int x, int y) {
  int owned;
  if (id == 0 || id == 2)
    owned = GlobalData.GetTimeSlows();
  else if (id == 1 || id == 3)
    owned = GlobalData.GetShields();
  else
    return;
  if (!FontSTD) return;
  char text[16];
  snprintf(text, sizeof text, "%ix", owned);
  FontSTD->SetScale(0.26f);
  FontSTD->Render((float)(x - 170), (float)(y - 19), 2, text, ColorRGB(0, 0, 0));
}

void shop::InitMode() {
  for (int row = 0; row < SHOP_ROWS; ++row) {
    const ItemRow& item = kItems[row];
    ShopItems[row].Init(row, item.icon, item.price, item.name, item.description);
  }
  // The atlas is named by the shop art's catalogue entry, and the sprites are registered out of
  // it.
  shopAtlas = new Atlas(CommonString(catalogue::ShopArt().atlas));
  RegisterScreenSprites(catalogue::ShopArt(), shopAtlas, ShopSlot);
  appear = 0;
  // lastY starts off the screen, so no row can be touched before the first frame has drawn it.
  for (int row = 0; row < SHOP_ROW_STATES; ++row) {
    buttonScale[row] = 0;
    marked[row] = 0;
    lastY[row] = kNotDrawn;
  }
  SwitchSoundtrack(TRACK_THEME, false, false);
  listOffset = 30;
  // listOffset 30 is the top of the scroll range; -1080 is the bottom.
  scroller.Assign(&listOffset, 10.0f, 0.95f, -1080.0f, 30.0f);
  ClearButtons();
  AddButtonCustom(35, MAXY - 25, 70, 70, BUTTON_POP_IN, "", select_buttons[0], select_buttons[1], ShopGoBack);
  // The store's packs appear only when g_finalRelease is set, which the options screen's corner
  // gesture can also flip.
  if (g_finalRelease) {
    AddButtonCustom(MAXX - 250, MAXY - 29, 70, 70, BUTTON_POP_IN, "", shopBuyShrooms[0], shopBuyShrooms[1],
                    ShopBuy99c);
    AddButtonCustom(MAXX - 150, MAXY - 29, 70, 70, BUTTON_POP_IN, "", shopBuyShrooms[2], shopBuyShrooms[3],
                    ShopBuy199c);
    AddButtonCustom(MAXX - 50, MAXY - 29, 70, 70, BUTTON_POP_IN, "", shopBuyShrooms[4], shopBuyShrooms[5],
                    ShopBuy999c);
  }
}

void shop::DeInitMode() {
  // The buttons show the pack sprites: they go before the sprites do.
  ClearButtons();
  SafeDelete(shopBG);
  SafeDeleteAll(shopPanel);
  SafeDeleteAll(shopBuy);
  SafeDelete(shopLine);
  SafeDeleteAll(shopBuyShrooms);
  SafeDeleteAll(shopItems);
  // The atlas goes last, after every surface registered from it.
  SafeDelete(shopAtlas);
}

void shop::Draw(float dt) {
  if (!display) return;
  SmartDrawBackgroundIphone5(0, 0, shopBG, false, false);
  appear += 10 * dt;
  if (appear > 1.0f) appear = 1.0f;

  // All 20 list slots are walked, and DrawOneItem skips the unused ones.
  for (int row = 0; row < SHOP_LIST_ROWS; ++row) {
    // Rows are 75 pixels apart: at listOffset 30, row 0 sits at y 60 and row 2 at y 210.
    int y = (int)(30 + 75 * row + listOffset);
    if (y > -100 && y < MAXY + 100)
      DrawOneItem(row, appear, MAXX / 2 - 6, y);
    else
      lastY[row] = kNotDrawn;
    // The button first grows to 1 at 3 per second. After that it swells towards 1.3 while marked
    // and sinks back to 1 otherwise. This happens even for rows that are not drawn.
    float& scale = buttonScale[row];
    if (scale < 1.0f) {
      scale += 3 * dt;
    } else {
      scale += marked[row] ? 3 * dt : -3 * dt;
      if (scale < 1.0f) scale = 1.0f;
      if (scale > 1.3f) scale = 1.3f;
    }
  }

  // The panels are drawn only when all four pieces have textures.
  if (HasArt(shopPanel[0]) && HasArt(shopPanel[1]) && HasArt(shopPanel[2]) && HasArt(shopPanel[3])) {
    if (!g_ratio_is_more_1_5) {
      display->BlitScaled((float)(MAXX / 2), 15, 0.5f, 0.5f, shopPanel[0]);
      display->BlitScaled((float)(MAXX / 2), (float)(MAXY - 32), 0.5f, 0.5f, shopPanel[1]);
    } else {
      display->SetNoBlackEdgesMode();
      // The half-widths at scale 0.5, added together. With widths 960 and 200 this gives 290, so
      // each side piece sits flush against the centre piece.
      float side = (float)(shopPanel[0]->GetWidth() + shopPanel[2]->GetWidth()) / 4;
      display->BlitScaled((float)(MAXX / 2), 15, 0.5f, 0.5f, shopPanel[0]);
      display->BlitScaled((float)MAXX / 2 - side, 15, 0.5f, 0.5f, shopPanel[2]);
      display->BlitScaled((float)MAXX / 2 + side, 15, 0.5f, 0.5f, shopPanel[2]);
      float s = 0.5f * appear;
      // The bottom side pieces: with a width of 200, x1 is 529 and x2 is 627, so the second
      // overlaps the first by 2 pixels.
      int x1 = (int)(479 + (float)shopPanel[3]->GetWidth() / 4);
      int x2 = (int)((float)x1 + (float)shopPanel[3]->GetWidth() / 2 - 2);
      display->BlitScaled(240, (float)(MAXY - 32), s, s, shopPanel[1]);
      display->BlitScaled((float)x1, (float)(MAXY - 32), s, s, shopPanel[3]);
      display->BlitScaled((float)x2, (float)(MAXY - 32), s, s, shopPanel[3]);
      display->SetNormalMode();
    }
  }

  if (FontSTD) {
    FontSTD->SetScale(0.5f * appear);
    FontSTD->Render(85, (float)(MAXY - 18), 0, "Shop", ColorRGB(0, 0, 0));
  }
  DrawButtons();
  // Processed after the rows are drawn, so the new offset shows in the next frame.
  scroller.Process(dt);
  if (FontShroom) {
    FontShroom->SetScale(0.5f);
    char text[16];
    snprintf(text, sizeof text, "%i", Balance());
    FontShroom->Render((float)(MAXX / 2 + 10), 14, 2, text, ColorRGB(255, 255, 255));
  }
}

void shop::DrawOneItem(int row, float a, int x, int y) {
  if (row < 0 || row >= SHOP_ITEMS || !ShopItems[row].used) return;
  shopItem& item = ShopItems[row];
  display->BlitScaled((float)x, (float)y, 0.5f * a, 0.5f * a, shopLine);
  if (item.soldOut) {
    // A sold-out row shows the owned icon in place of its own.
    display->BlitScaled((float)(x - 185), (float)y, 0.5f * a, 0.5f * a, shopItems[IconOwned]);
  } else if (item.icon >= 0 && item.icon < 26) {
    bool cannotAfford = Balance() < item.price;
    // The icon is tinted grey while the balance is below the price.
    if (cannotAfford) display->SetBlending(255, 100, 100, 100);
    display->BlitScaled((float)(x - 185), (float)y, 0.5f * a, 0.5f * a, shopItems[item.icon]);
    if (cannotAfford) display->SetBlending(255);
  }
  float s = 0.5f * a * buttonScale[row];
  // The pressed sprite shows once the button's scale passes 1.05, which only a marked row reaches.
  Surface*& buy = item.soldOut ? shopItems[IconSold] : buttonScale[row] > 1.05f ? shopBuy[1] : shopBuy[0];
  display->BlitScaled((float)(x + 190), (float)y, s, s, buy);
  // ItemStylusDown tests touches against this y.
  lastY[row] = y;

  if (!item.soldOut && FontShroom) {
    display->SetNoBlackEdgesMode();
    FontShroom->SetScale(0.5f * a);
    FontShroom->printf((float)(x + 188), (float)(y - 10), 0, "%i", item.price);
    display->SetNormalMode();
  }
  if (FontSTD) {
    int alpha = item.soldOut ? 100 : 255;
    display->SetBlending(alpha);
    FontSTD->SetScale(0.45f * a);
    FontSTD->Render((float)x, (float)(y - 18), 2, item.name, ColorRGB(255, 255, 255));
    FontSTD->SetScale(0.28f * a);
    FontSTD->SetSpacing(0.8f);
    display->SetBlending(alpha, 195, 195, 65);
    // The description wraps inside a box 280 wide and 80 high.
    FontSTD->printfb((float)(x - 145), (float)(y - 3), 280, 80, 0, "%s", item.description);
    display->SetBlending(255);
  }
  item.CustomDraw(x, y);
}

void shop::ItemStylusDown(int row, float x, float y) {
  if (row < 0 || row >= SHOP_LIST_ROWS) return;
  const shopItem& item = ShopItems[row];
  if (!item.used || item.soldOut) return;
  // The box covers the right 100 pixels of the screen and 35 pixels either side of the row's last
  // drawn y. Because rows are 75 apart, at most one row's box holds any point.
  myRect box((float)(MAXX - 100), (float)(lastY[row] - 35), (float)MAXX, (float)(lastY[row] + 35));
  if (box.Contains(myPoint(x, y))) marked[row] = 1;
}

void shop::StylusDown(myPoint* points, int) {
  if (!points) return;
  int x = (int)points[0].x, y = (int)points[0].y;
  // Every new touch starts out as a tap.
  moveCount = 0;
  ButtonsStylus(x, y, false);
  scroller.StylusDown(x, y);
  for (int row = 0; row < SHOP_LIST_ROWS; ++row) {
    marked[row] = 0;
    // The bottom 70 pixels hold the buttons, and touches there mark no row.
    if (y < MAXY - 70) ItemStylusDown(row, (float)x, (float)y);
  }
}

void shop::StylusMove(myPoint* points, int) {
  if (!points) return;
  int x = (int)points[0].x, y = (int)points[0].y;
  ButtonsStylus(x, y, false);
  scroller.StylusMove(x, y);
  ++moveCount;
  // From the sixth move on the touch is a drag: it marks nothing.
  for (int row = 0; row < SHOP_LIST_ROWS; ++row) {
    // Marks are cleared and tested again on each move, so sliding off a buy button unmarks its
    // row.
    marked[row] = 0;
    if (moveCount < 6 && y < MAXY - 70) ItemStylusDown(row, (float)x, (float)y);
  }
}

void shop::StylusUp(myPoint* points, int) {
  if (!points) return;
  int x = (int)points[0].x, y = (int)points[0].y;
  // More than five moves make the touch a drag, and the presses of the first ten button slots are
  // dropped.
  if (moveCount > 5) {
    // A drag never fires a button.
    for (int slot = 0; slot < 10; ++slot)
      Buttons[slot].pressed = 0;
  } else {
    ButtonsStylus(x, y, true);
  }
  scroller.StylusUp(x, y);
  // The back button may have left the shop.
  if (g_currentMode != MODE_SHOP) return;
  for (int row = 0; row < SHOP_LIST_ROWS; ++row) {
    if (!marked[row]) continue;
    // The balance is checked at the release. Dialog 0 gets CompletePurchase as its first button's
    // action, and dialog 3 opens when the price is out of reach. The marks stay set until
    // CompletePurchase clears them.
    if (Balance() >= ShopItems[row].price) {
      int slot = AddDialogByID(0, nullptr);
      if (slot >= 0) HelpDialogs[slot].buttons[0].action = CompletePurchase;
    } else {
      AddDialogByID(3, nullptr);
    }
  }
}

void shop::KeyboardEvent(GameKey key, int state) {
  if (key == GAME_KEY_BACK && state == 0) ShopGoBack();
}

void ShopGoBack() { SwitchMode(g_previousMode); }

void CompletePurchase() {
  // Every marked row is bought. CheckSoldOut runs after each purchase so the row shows as sold at
  // once, and SaveAllData stores the new balance and unlocks.
  shop* s = Shop();
  if (s)
    for (int row = 0; row < SHOP_LIST_ROWS; ++row) {
      if (!s->marked[row]) continue;
      ShopItems[row].Purchase();
      ShopItems[row].CheckSoldOut();
      s->marked[row] = 0;
    }
  KillDialogs();
  EnginePlaySound(SOUND_BUY, 0);
  SaveAllData();
}

// These product ids go to the store function through BuyPack.
void ShopBuy99c() { BuyPack("0_99"); }
void ShopBuy199c() { BuyPack("1_99"); }
void ShopBuy999c() { BuyPack("9_99"); }

void RestorePurchases() {}
