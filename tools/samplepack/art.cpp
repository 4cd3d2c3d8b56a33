// The art rules: which kind of picture each catalogue row makes (by the global it fills and the
// row that names it, or by the screen whose rows name it) and what it shows, taken from the
// distinguishing word of its name; a row moved to another slot keeps its picture. The drawers are in
// art_draw.cpp and art_world.cpp.
#include "art.h"

#include "minigame_sides_look.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include <cairo.h>

#include "art_draw.h"
#include "catalogue_sizes.h"
#include "game_rect.h"
#include "minigame.h"
#include "painter.h"

namespace samplepack {

using catalogue::FrontEndGlobal;
using catalogue::Target;

namespace {

bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

std::vector<std::string> Tokens(const std::string& name) {
  std::vector<std::string> out;
  std::istringstream in(name);
  std::string t;
  while (std::getline(in, t, '_'))
    if (!t.empty()) out.push_back(t);
  return out;
}

bool IsState(const std::string& t) {
  return t == "pas" || t == "act" || t == "up" || t == "down" || t == "push" || t == "w" || t == "button";
}

// Names whose distinguishing word is not one a player would read.
const std::map<std::string, std::string>& Words() {
  static const std::map<std::string, std::string> words = {
      {"box", "extras"},
      {"world", "more"},
      {"tavenmoor", "more\ngames"},
      {"achievements", "missions"},
      {"items", "secrets"},
      {"secretgame", "mini\ngame"},
      {"gamecenter", "scores"},
      {"heroselect", "hero"},
      {"skiplevel", "skip\nlevel"},
      {"buynow", "buy"},
      {"eula", "EULA"},
      {"privacypolicy", "privacy"},
      {"termsofservice", "terms"},
      {"mobile", "get it"},
      {"sprocklet", "Sprocklet"},
      {"demon", "Demon"},
      {"jario", "Mr. Jario"},
      {"slicker", "Slicker"},
      {"superstar", "Superstar"},
      {"stickman", "Stickman"},
      {"zombie", "Zombie\nBoy"},
      {"possibleguy", "Possible\nGuy"},
  };
  return words;
}

// The main menu's sub-menu buttons: the menu writes each one's word under it as it unfolds, so
// their pictures carry a drawn sign of what they open instead, never the word a second time.
const std::map<std::string, std::string>& SubMenuSigns() {
  static const std::map<std::string, std::string> signs = {
      {"menu_button_credits", "scroll"}, {"menu_button_help", "question"},
      {"menu_button_shop", "cart"},      {"menu_button_achievements", "medal"},
      {"menu_button_items", "gem"},      {"menu_button_secretgame", "joystick"},
      {"menu_button_tavenmoor", "grid"}, {"menu_button_video", "play"},
  };
  return signs;
}

// The word of a button: the last word of its name that is not its state.
std::string WordOf(const std::string& name) {
  std::vector<std::string> t = Tokens(name);
  for (auto it = t.rbegin(); it != t.rend(); ++it) {
    if (IsState(*it)) continue;
    auto found = Words().find(*it);
    return found != Words().end() ? found->second : *it;
  }
  return "";
}

bool Pressed(const std::string& name) {
  for (const std::string& t : Tokens(name))
    if (t == "act" || t == "down" || t == "push") return true;
  return false;
}

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s)
    h = (h ^ c) * 16777619u;
  return h;
}

// Buttons take their colour from their word, far apart on the colour wheel.
Colour ButtonColour(const std::string& word) {
  static const Colour palette[] = {
      {80, 200, 80, 255},  {235, 130, 40, 255}, {60, 120, 220, 255}, {200, 60, 150, 255}, {40, 160, 170, 255},
      {150, 90, 210, 255}, {210, 170, 30, 255}, {210, 60, 60, 255},  {90, 110, 140, 255},
  };
  if (word == "play" || word == "next" || word == "yes" || word == "ok") return palette[0];
  if (word == "restart") return palette[1];
  if (word == "exit" || word == "back" || word == "no" || word == "cancel") return palette[7];
  return palette[Hash(word) % (sizeof(palette) / sizeof(palette[0]))];
}

// Light tints for plates that dark text is drawn over; white text has a dark outline and reads
// on them too.
const Colour kPaper{252, 244, 222, 255};
const Colour kSkyPlate{214, 234, 250, 255};
const Colour kMint{214, 244, 222, 255};
const Colour kRose{250, 224, 228, 255};
const Colour kLilac{232, 222, 250, 255};
const Colour kSand{246, 226, 176, 255};
const Colour kSlate{96, 104, 124, 255};
const Colour kGold{255, 204, 40, 255};

int SkinOf(const std::string& atlas) {
  static const char* atlases[] = {"character_lowres", "character_demon",    "character_jario", "slicker",
                                  "character_star",   "character_stickman", "character_zombie"};
  for (int k = 0; k < 7; ++k)
    if (atlas == atlases[k]) return k;
  return 7; // the mini-game's hero has pictures of its own
}

// The palette of a world set's atlas, of a picture by its name's world.
// The bonus world a name belongs to ("bonus3_...", "map_back_world_bonus3"), 0 for none.
int BonusOf(const std::string& name) {
  const size_t at = name.find("bonus");
  const char digit = at != std::string::npos && at + 5 < name.size() ? name[at + 5] : 0;
  return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

int WorldOfAtlas(const std::string& atlas, const std::string& name) {
  static const std::pair<const char*, int> atlases[] = {
      {"vudarudiri_tutorial_world", 0},
      {"doodle_world", 1},
      {"industrial_world", 2},
      {"clay_world", 3},
      {"bonus_worlds", 4},
      {"level0sprites", 5},
      {"common_blocks", 6},
  };
  const int bonus = BonusOf(name);
  if (bonus > 0) return kBonusWorld + bonus;
  for (const auto& a : atlases)
    if (atlas == a.first) return a.second;
  return 6;
}

int WorldOfBackground(const std::string& name) {
  if (Has(name, "hidgame")) return 7;
  if (BonusOf(name) > 0) return kBonusWorld + BonusOf(name);
  if (Has(name, "w2") || Has(name, "world2")) return 2;
  if (Has(name, "w3") || Has(name, "world3")) return 3;
  if (Has(name, "wt")) return 0;
  return 1;
}

int TrailingNumber(const std::string& name) {
  size_t end = name.size(), start = end;
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
    --start;
  return start < end ? std::atoi(name.c_str() + start) : 0;
}

int TilesetOf(const std::string& name) {
  const size_t at = name.find("tileset");
  if (at == std::string::npos) return 0;
  const char digit = at + 7 < name.size() ? name[at + 7] : 0;
  return digit >= '1' && digit <= '6' ? digit - '0' : 0;
}

// A screen's own rows (Target::Screen) are told apart by the screen whose set holds the name.
enum class Screen { None, WorldMap, LevelSelection, Shop, Options, Lists, Credits, Help, Dormant, MiniGame };

Screen ScreenOf(const std::string& name) {
  const std::pair<const catalogue::Set*, Screen> sets[] = {
      {&catalogue::WorldMapArt(), Screen::WorldMap},
      {&catalogue::LevelSelectionArt(), Screen::LevelSelection},
      {&catalogue::ShopArt(), Screen::Shop},
      {&catalogue::OptionsScreenArt(), Screen::Options},
      {&catalogue::ListsArt(), Screen::Lists},
      {&catalogue::CreditsArt(), Screen::Credits},
      {&catalogue::HelpArt(), Screen::Help},
      {&catalogue::DormantScreensArt(), Screen::Dormant},
      {&catalogue::MiniGameArt(), Screen::MiniGame},
  };
  char expanded[catalogue::kMaxNameLength];
  for (const auto& s : sets)
    for (int r = 0; r < s.first->runCount; ++r)
      for (int i = 0; i < catalogue::SlotCount(s.first->runs[r]); ++i)
        if (catalogue::ExpandName(s.first->runs[r], i, expanded, sizeof expanded) && name == expanded)
          return s.second;
  return Screen::None;
}

// The catalogue's row that registers a picture where the game first stores it: its pattern says
// what the picture is, in whichever slot the row puts it, and its place in the row (0 on) tells the
// pictures of one row apart. Empty for a picture no row stores there.
struct Row {
  std::string pattern;
  int place = 0;
};

Row RowOf(const ArtRequest& r) {
  using Key = std::tuple<int, int, int, std::string>;
  static const std::map<Key, Row> rows = [] {
    std::map<Key, Row> all;
    int setCount = 0;
    const catalogue::Set* const* sets = catalogue::AllSets(&setCount);
    char name[catalogue::kMaxNameLength];
    for (int s = 0; s < setCount; ++s)
      for (int k = 0; k < sets[s]->runCount; ++k) {
        const catalogue::Run& run = sets[s]->runs[k];
        for (int i = 0; i < catalogue::SlotCount(run); ++i) {
          int index = 0, frame = 0;
          if (!catalogue::ExpandName(run, i, name, sizeof name)) continue;
          catalogue::SlotAt(run, i, &index, &frame);
          all.emplace(Key{(int)run.target, index, frame, name}, Row{run.pattern, i});
        }
      }
    return all;
  }();
  const auto found = rows.find(Key{(int)r.slot.target, r.slot.index, r.slot.frame, r.name});
  return found == rows.end() ? Row{} : found->second;
}

// Where the level selection's balance counter ends, as a fraction of its picture's width: its
// number centred 2 px right of its centre has room to 999, and its shop tab shows beyond.
const double kCounterEnd = 0.83;

// A text picture's variant: a plate (0), a round badge (1) or a world's card on the map (2).
const int kCard = 2;

Look Make(Kind kind, const std::string& what, Colour colour = Colour{200, 200, 200, 255}, int variant = 0) {
  Look l;
  l.kind = kind;
  l.what = what;
  l.colour = colour;
  l.variant = variant;
  return l;
}

Look ButtonLook(const std::string& name, const std::string& icon = "", bool round = false) {
  Look l = Make(Kind::Button, WordOf(name), ButtonColour(WordOf(name)), round ? 1 : 0);
  l.icon = icon;
  l.pressed = Pressed(name);
  return l;
}

Look IconLook(const std::string& shape, Colour colour, int frame = 0) {
  Look l = Make(Kind::Icon, shape, colour);
  l.detail = frame;
  return l;
}

// A card of the world map: worlds 0-4 of the main list, then its coming-soon and gift pictures;
// or bonus world number - 9 of the bonus list.
Look WorldCard(int number) {
  static const char* const names[] = {"Tutorial",      "World 1",      "World 2", "World 3",
                                      "Bonus\nworlds", "Coming\nsoon", "Gift"};
  static const int palettes[] = {0, 1, 2, 3, 4, 6, 9};
  const bool bonus = number >= 10;
  const std::string text =
      bonus ? "Bonus " + std::to_string(number - 9) : names[std::min(std::max(number, 0), 6)];
  const int world = bonus ? kBonusWorld + number - 9 : palettes[std::min(std::max(number, 0), 6)];
  Look l = Make(Kind::TextPicture, text, WorldColour(world, 0), kCard);
  l.detail = world;
  return l;
}

// The front end's pictures, by the global each fills and the row that names it.
Look FrontEnd(const ArtRequest& r) {
  const std::string& n = r.name;
  const int frame = r.slot.frame;
  const std::string p = RowOf(r).pattern;
  switch (r.slot.index) {
  case catalogue::MainmenuBottom: { // the bar, and its two pieces for wide screens
    // The pieces are placed 5 px above the bar: their faces start 10 px down. The bar's ends are
    // open: they lie at the screen's edges, past them, or under the pieces.
    const bool piece = p != "menu_yellow_pod";
    return Make(Kind::Panel, piece ? "barpiece" : "bar", Colour{250, 200, 40, 255}, piece ? 20 : 1);
  }
  case catalogue::MainmenuSub:
    return Make(Kind::Panel, "plate", Colour{250, 214, 90, 255});
  case catalogue::MenuBall:
    return IconLook("dot", p == "menu_ball_big" ? kWhite : Colour{150, 150, 160, 255});
  case catalogue::ButtonMain: { // round but for the play button
    const auto sign = SubMenuSigns().find(p);
    if (sign == SubMenuSigns().end()) return ButtonLook(n, "", !Has(p, "menu_button_play"));
    Look l = ButtonLook(n, sign->second, true);
    l.what = "";
    return l;
  }
  case catalogue::PickCharPanel: {
    const bool closed = p == "char_frame_close";
    return Make(Kind::Panel, "frame", closed ? Colour{150, 150, 160, 255} : kPaper, closed ? 1 : 0);
  }
  case catalogue::PickedCharIcons: // three a character (by its place): its portrait open, closed, its name
                                   // plate
    if (Has(p, "name_ico_"))       // the picker writes the name itself, above the plate
      return Make(Kind::Panel, "ribbon", CharacterColour(frame / 3));
    return Make(Kind::Character, Has(p, "_close") ? "locked" : "portrait", kWhite, frame / 3);
  case catalogue::BuyNow:
    return ButtonLook(n);
  case catalogue::MapIcons: {
    const bool star = p == "global_map_star";
    return IconLook(star ? "star" : "mushroom", star ? kGold : Colour{220, 40, 40, 255});
  }
  case catalogue::MapLock:
    return IconLook(p == "global_map_zamok" ? "padlock" : "shackle", kGold);
  case catalogue::MapDot:
    return IconLook("dot", p == "map_rounder_act" ? kWhite : Colour{150, 150, 160, 255});
  case catalogue::EasyButtonRotater:
    return IconLook("turn", kWhite);
  case catalogue::MapButtons:
    return ButtonLook(n, "", true);
  case catalogue::PickCharMask:
    return Make(Kind::Panel, "stretch", Colour{40, 40, 70, 200});
  case catalogue::NewGameBG:
    return Make(Kind::Background, "", kWhite, 8);
  case catalogue::NewGamePanel:
    if (p == "menu_wizard_test") return Make(Kind::Character, "wizard", kWhite, 6);
    if (p == "menu_wizard_panel") return Make(Kind::Panel, "hintpanel", kPaper);
    return Make(Kind::Panel, "topstrip", Colour{80, 170, 200, 255}, p == "menu_uppanel_long_x5" ? 1 : 0);
  case catalogue::NewGameItems: // worlds 0-4, then the coming-soon and gift cards
    return WorldCard(p == "global_map_comingsoon" ? 5 : p == "global_map_gift" ? 6 : TrailingNumber(p));
  case catalogue::NewGameEyes:
    return IconLook("eyes", kWhite);
  case catalogue::LevelFrame:
    if (p == "map_button_level_closed") return Make(Kind::Panel, "levelbox", Colour{120, 124, 140, 255}, 0);
    if (p == "map_button_level_std") return Make(Kind::Panel, "levelbox", Colour{70, 150, 220, 255}, 1);
    if (p == "map_button_level_gold") return Make(Kind::Panel, "levelbox", Colour{236, 180, 30, 255}, 2);
    if (p == "map_button_mushroom") return IconLook("mushroom", Colour{220, 40, 40, 255});
    if (p == "map_button_level_cross") return IconLook("star", kGold);
    return Make(Kind::Panel, "levelbox", Colour{130, 200, 120, 255}, 3);
  case catalogue::SelectButtons:
    if (p == "map_uppanel_mushrooms") return Make(Kind::Panel, "pod", kPaper);
    if (Has(p, "heroselect")) {
      // A tab in the screen's top right corner: its plate runs on past the top and right edges,
      // and its word stands left of the hero's picture, which covers the corner.
      Look l = ButtonLook(n);
      l.beyondTop = l.beyondRight = true;
      l.inX = 0.03;
      l.inW = 0.33;
      l.inY = 0.22;
      l.inH = 0.72;
      return l;
    }
    if (Has(p, "casual") || Has(p, "hardcore")) {
      Look l = ButtonLook(n);
      l.inW = 0.78; // the casual and hardcore toggle: its turning arrows cover its right end
      return l;
    }
    return ButtonLook(n, "", true);
  case catalogue::HelpPanel:
    return Make(Kind::Panel, "bar", kPaper);
  case catalogue::OptSurf:
    if (p == "options_pan") return Make(Kind::Panel, "optionsplate", kSand);
    if (p == "options_radiobutton") return IconLook("radio", Colour{120, 90, 40, 255});
    if (p == "options_radiobutton_x") return IconLook("switch-off", Colour{220, 60, 50, 255});
    if (p == "options_radiobutton_v") return IconLook("switch-on", Colour{60, 170, 70, 255});
    if (p == "options_pan_darken") return Make(Kind::Panel, "plain", Colour{0, 0, 0, 0});
    if (p == "options_line" || p == "options_line2")
      return Make(Kind::Panel, "track", Colour{160, 120, 70, 255});
    if (p == "options_line_ball") return IconLook("knob", Colour{60, 130, 220, 255});
    if (p == "options_button_x") return IconLook("close", Colour{220, 60, 50, 255});
    return IconLook("dot", p == "menu_ball_big" ? kWhite : Colour{150, 150, 160, 255});
  case catalogue::LoaderBG: // full-screen scenes (not a world's card, the variant the map's pictures take)
    return Make(Kind::TextPicture,
                p == "Default_Dunmarrow" ? "splash"
                : Has(p, "logo")         ? "maker"
                                         : "loading",
                kWhite, 0);
  case catalogue::WhitePicture:
    return Make(Kind::Fill, "", kWhite);
  default:
    return Make(Kind::Panel, "plate", kPaper);
  }
}

// The level end's pictures, by the row that names each.
Look LevelEnd(const ArtRequest& r) {
  const Row row = RowOf(r);
  const std::string& p = row.pattern;
  if (p == "fxend_goldpad" || p == "cross_joystick_panel_gold") return IconLook("joystick", kGold);
  if (p == "black") return Make(Kind::Fill, "", Colour{0, 0, 0, 255});
  if (p == "fxend_beams") return IconLook("beams", kWhite);
  if (p == "fxend_grass") return Make(Kind::Panel, "grass", kWhite);
  if (p == "fxend_line_brite") return IconLook("streak", Colour{255, 240, 160, 255});
  if (p == "fxend_mushroom") return Make(Kind::TextPicture, "mushroom!", Colour{220, 60, 60, 255});
  if (p == "fxend_red_baron_mushroom2") return IconLook("mushroom", Colour{220, 40, 40, 255});
  if (p == "fxend_secretitem") return Make(Kind::TextPicture, "secret!", Colour{150, 80, 210, 255});
  if (p == "fxend_splash_%02d") // the slot only spreads the three splashes' hues and shapes
    return IconLook("splash", Hsv(0.12f + 0.3f * r.slot.index, 0.6f, 0.95f), r.slot.index);
  if (p == "fxend_star") return IconLook("star", kGold);
  if (p == "fxend_text_1") return Make(Kind::TextPicture, "Level complete!", Colour{0, 0, 0, 0});
  if (p == "fxend_teeth_%02d") // the upper shutter, then the lower
    return Make(Kind::Panel, "shutter", Colour{100, 108, 134, 255}, row.place == 0 ? 0 : 1);
  if (p == "fxend_level_pod") return Make(Kind::Panel, "timepod", kSkyPlate);
  if (p == "fxend_red_newrecord") return Make(Kind::TextPicture, "new\nrecord!", Colour{220, 50, 50, 255}, 1);
  if (p == "red_baron_no_record") return Make(Kind::TextPicture, "your\ntime", Colour{110, 120, 140, 255}, 1);
  if (p == "fxend_red_rounder" || p == "fxend_red_baron_mushroom" || p == "fxend_red_baron_secret")
    return IconLook("rosette", Colour{220, 60, 50, 255});
  if (p == "red_baron_no_record_color") return IconLook("rosette", Colour{150, 156, 170, 255});
  if (p == "fxend_time_pod") return Make(Kind::Panel, "pod", kPaper);
  if (p == "fxend_text_star%d") {
    static const char* ranks[] = {"good", "great!", "super!", "perfect!"};
    return Make(Kind::TextPicture, ranks[std::min(std::max(row.place, 0), 3)], Colour{0, 0, 0, 0});
  }
  if (p == "fxend_level_pod_gear") return IconLook("gear", Colour{190, 150, 60, 255});
  if (p == "cross_joystick_panel") return Make(Kind::Panel, "starpanel", kSkyPlate);
  if (p == "cross_joystick_panel_gold_fx") return IconLook("glow", Colour{255, 230, 120, 255});
  if (p.rfind("fxend_button_", 0) == 0) return ButtonLook(r.name);
  return Make(Kind::Panel, "plate", kPaper);
}

// The start-up, HUD, pause panel and effect pictures, by the row that names each; their slot only
// spreads the hues of a list of like pictures.
Look Interface(const ArtRequest& r) {
  const std::string& n = r.name;
  const int i = r.slot.index;
  const Row row = RowOf(r);
  const std::string& p = row.pattern;
  switch (r.slot.target) {
  case Target::LevelEndFXs:
    return LevelEnd(r);
  case Target::Leaderboards:
  case Target::Missions: // the tab, then the list stretched behind it
    return Make(Kind::Panel, p == "fxend_missions1" || p == "fxend_leaderboards1" ? "tab" : "stretch", kMint);
  case Target::MissionButtons:
    if (p == "fxend_smallarrow_red") return IconLook("arrow-left", Colour{220, 70, 60, 255});
    if (p == "fxend_redsmall") return IconLook("badge", Colour{220, 50, 50, 255});
    return IconLook("arrow-right", p == "fxend_smallarrow_act_%02d"
                                       ? Hsv(0.3f, 0.7f, 0.6f + 0.08f * row.place)
                                       : Colour{70, 190, 70, 255});
  case Target::Dialog:
    if (p == "panel_std_dialog") return Make(Kind::Panel, "plate", kPaper);
    {
      Look l = Make(Kind::Character, "face", kWhite, 0);
      l.detail = row.place == 1 ? 4 : 0; // the second face's pose
      return l;
    }
  case Target::DialogButCancel:
  case Target::DialogButYes:
  case Target::DialogButNo:
  case Target::DialogButOk:
    return ButtonLook(n);
  case Target::PreloaderAnim:
    return IconLook("spinner", Colour{60, 130, 220, 255}, i);
  case Target::Pixie: // the time slow's sparkles, then the shield's
    return IconLook("sparkle",
                    p == "pix_shield_%02d" ? Colour{120, 200, 255, 255} : Colour{255, 230, 90, 255},
                    r.slot.frame);
  case Target::Smoke: { // leaves, litter, paper, rain, stars, then the third world's weather
    static const std::pair<const char*, const char*> shapes[] = {
        {"leaf_%02d", "leaf"},
        {"garbage%d", "paper"},
        {"paper%d", "paper"},
        {"rain_drop%d", "drop"},
        {"star%d", "sparkle"},
        {"fxend_fxstar", "sparkle"},
        {"w3_weather_particle_star", "sparkle"},
        {"w3_weather_particle_drop", "drop"},
        {"w3_weather_particle_stick", "stick"},
        {"w3_weather_particle_ball", "ball"},
        {"w3_weather_particle_leafs_%02d", "leaf"},
    };
    const char* shape = "ball";
    for (const auto& s : shapes)
      if (p == s.first) shape = s.second;
    return IconLook(shape, Hsv(i * 0.618f, 0.5f, 0.95f), i);
  }
  case Target::SecretItems: {
    Look l = IconLook("relic", Hsv(i * 0.618f, 0.55f, 0.95f));
    l.what = "relic";
    l.icon = n.substr(std::strlen("secret_item_"));
    return l;
  }
  case Target::AchievementIcons:
    if (p == "ach_ico_shroom+%d") { // the reward badges of one to three mushrooms
      Look l = IconLook("reward", Colour{220, 40, 40, 255});
      l.icon = "+" + std::to_string(row.place + 1);
      return l;
    } else {
      // The mission's name is written beside its medal wherever one is shown.
      return IconLook("medal", Hsv(i * 0.618f, 0.6f, 0.9f));
    }
  case Target::GuiCross: // the empty rank slot, the earned rank
    return IconLook("star", p == "gui_cross_green" ? kGold : Colour{70, 70, 84, 255});
  case Target::GuiJoystick: // the knob, the base
    return IconLook(p == "gui_joystick_pod" ? "ring" : "knob", Colour{120, 160, 220, 255});
  case Target::GuiPause:
    return IconLook("pause", p == "gui_pause_act" ? Colour{90, 160, 250, 255} : Colour{50, 110, 210, 255});
  case Target::GuiArrows: {
    Look l = ButtonLook(n, Has(p, "_button_l") ? "arrow-left" : "arrow-right", true);
    l.what = "";
    l.colour = Colour{70, 130, 210, 255};
    return l;
  }
  case Target::GuiArrowsPod:
    return Make(Kind::Panel, "pod", Colour{60, 70, 100, 120});
  case Target::GreenGlow:
    return IconLook("glow", Colour{90, 255, 120, 255});
  case Target::GuiSuper:
    return IconLook("lightning", Colour{200, 60, 200, 255});
  case Target::GuiTime:
    return Make(Kind::Panel, "clockpod", Colour{60, 80, 120, 255});
  case Target::GuiShroom:
    return IconLook("mushroom", Colour{220, 40, 40, 255});
  case Target::AchievementPanel2: // the level end's mission rows: the progress line on a dark band
    return Make(Kind::Panel, "missionpod", kMint);
  case Target::GuiAchievement:
  case Target::AchievementPanel:
  case Target::CustomSmoke:
    return Make(Kind::Panel, "pod", kMint);
  case Target::GuiDeaths:
    return Make(Kind::Panel, "skullpod", Colour{60, 80, 120, 255});
  case Target::GoldenStick:
    return IconLook("joystick", kGold);
  case Target::GuiPausePanel:
    // The level's name and the balance are written in light colours over the bar and its pod.
    if (p == "gui_pause_panel") return Make(Kind::Panel, "pausebar", Colour{40, 78, 88, 255});
    if (p == "gui_pause_panel_x5") return Make(Kind::Panel, "barpiece", Colour{40, 78, 88, 255});
    if (p == "gui_pause_panel_hero") return Make(Kind::Panel, "plate", kMint);
    if (p == "gui_pause_button_pod")
      return Make(Kind::Panel, "tab", Colour{90, 150, 160, 255}); // at the left edge
    // The left side piece: the panel places it 45 px further right on a screen narrower than 3:2
    // than on the others, while the balance and "Level:" stay where they are, so no piece could hold
    // the one and keep clear of the other at every width; the bar holds the balance's pod itself.
    return Make(Kind::Panel, "none", Colour{28, 54, 62, 255});
  case Target::ButPauseShield:
  case Target::ButPauseTime: {
    Look l = ButtonLook(n, r.slot.target == Target::ButPauseShield ? "shield" : "clock", true);
    l.what = "";                                               // the stock is written over its lower part
    if (Has(p, "_pas")) l.colour = Colour{150, 150, 160, 255}; // none in stock
    l.pressed = false;
    return l;
  }
  case Target::ButPauseSpecial: {
    // Its centre is close to the screen's left edge: a tab out of that edge, its word in sight.
    Look l = ButtonLook(n, "", true);
    l.beyondLeft = true;
    l.inX = 0.4;
    l.inW = 0.58;
    return l;
  }
  case Target::ButPauseMap:
  case Target::ButPauseOptions:
  case Target::ButPauseRestart:
  case Target::ButPauseSkip:
  case Target::ButPausePlay:
    return ButtonLook(n, "", true);
  case Target::ShroomPanel: {
    // The balance's counter, which a tap on opens the shop, in two styles, each with its shop tab.
    // Only the counter's box takes the tap (the level end's link a box of 50 x 25 on it), so the
    // tabs show nothing outside it: the first style's tab, below the counter and outside the level
    // end's box, is not drawn, the counter carrying a "+" for more; the second's shows a cart
    // between the counter's end and the box's right edge, which its centre marks.
    const bool second = p == "fxend_mushroom_pan2" || p == "fxend_mushroom_pan_shop2";
    // Dark under the white balance.
    if (!Has(p, "_shop")) return Make(Kind::Panel, "mushroompod", Colour{44, 52, 82, 255}, second ? 1 : 0);
    if (!second) return Make(Kind::Panel, "none", kPaper);
    return Make(Kind::Panel, "shoptab", ButtonColour("shop"));
  }
  case Target::Particles:
    if (p == "water_splash_%02d") return IconLook("splash", Colour{110, 170, 240, 200}, r.slot.frame);
    if (p == "sand_40x40_splash_%02d") return IconLook("splash", Colour{226, 196, 120, 220}, r.slot.frame);
    return IconLook("puff", Colour{235, 235, 235, 255}, r.slot.frame);
  default:
    return Make(Kind::Panel, "plate", kPaper);
  }
}

// A screen's own pictures, by the screen whose rows name each and the row that names it.
Look ScreenLook(const ArtRequest& r) {
  const std::string& n = r.name;
  const Row row = RowOf(r);
  const std::string& p = row.pattern;
  switch (ScreenOf(n)) {
  case Screen::WorldMap: // the bonus worlds' cards
    return WorldCard(9 + TrailingNumber(n));
  case Screen::LevelSelection: {
    Look l = Make(Kind::Background, "", kWhite, WorldOfBackground(n));
    l.detail = Has(p, "_hardcore") ? 5 : 0; // the hardcore set's
    return l;
  }
  case Screen::Shop: {
    if (p == "shop_background") return Make(Kind::Background, "", kWhite, 9);
    if (Has(p, "shop_panel_")) // the top and bottom bars, then their pieces for wide screens; the
      // bars' ends are open, at the screen's edges or under the pieces
      return Make(Kind::Panel, Has(p, "_x5") ? "barpiece" : "bar",
                  Has(p, "_bottom") ? kSand : Colour{120, 80, 50, 255}, Has(p, "_x5") ? 0 : 1);
    if (Has(p, "shop_button_buy_")) {
      Look l = ButtonLook(n);
      l.colour = Colour{40, 120, 50, 255}; // dark under the white price
      l.inY = 0.5;                         // the price is written over its upper half
      l.inH = 0.5;
      return l;
    }
    if (Has(p, "shop_mushroom_")) return ButtonLook(n, "mushroom", true);
    // Sold out: a stamp in the buy button's place, where a tap does nothing, so no button.
    if (p == "shop_button_sold") return Make(Kind::Panel, "stamp", Colour{200, 60, 50, 255});
    // The characters for sale.
    static const std::pair<const char*, int> characters[] = {
        {"shop_ico_hero_demon", 1}, {"shop_ico_hero_jario", 2},    {"shop_ico_hero_slicker", 3},
        {"shop_ico_hero_star", 4},  {"shop_ico_hero_stickman", 5}, {"shop_ico_hero_zombie", 6}};
    for (const auto& c : characters)
      if (p == c.first) return Make(Kind::Character, "portrait", kWhite, c.second);
    if (p == "shop_ico_time") return IconLook("clock", kWhite);
    if (p == "shop_ico_shield") return IconLook("shield", Colour{80, 140, 230, 255});
    if (p == "shop_ico_magnet") return IconLook("magnet", kWhite);
    if (p == "shop_ico_openworlds") return IconLook("key", kGold);            // all worlds opened
    if (p == "shop_ico_v") return IconLook("tick", Colour{60, 170, 70, 255}); // owned: a mark, not a switch
    if (Has(p, "shop_ico_bonusworld_")) {                                     // the bonus worlds 1-6
      const int world = TrailingNumber(n);
      Look l = IconLook("globe", Hsv(world * 0.16f, 0.6f, 0.9f));
      l.icon = std::to_string(world);
      return l;
    }
    if (p == "shop_button_darkline") return Make(Kind::Panel, "shoprow", Colour{38, 46, 66, 255});
    return Make(Kind::Panel, "plate", kSkyPlate);
  }
  case Screen::Options: // the arrows at the pages' edges only hint that they swipe: no plate
    return IconLook("chevrons", Colour{240, 150, 60, 255});
  case Screen::Lists:
    if (p == "achsecrets_background") return Make(Kind::Background, "", kWhite, 10);
    if (Has(p, "ach_panel_bottom")) // open ends, as the shop's bars
      return Make(Kind::Panel, Has(p, "_x5") ? "barpiece" : "bar", kSkyPlate, Has(p, "_x5") ? 0 : 1);
    if (p == "ach_panel_open") return Make(Kind::Panel, "pod", kMint);
    if (p == "ach_panel_closeover") return Make(Kind::Panel, "coverpod", Colour{170, 190, 220, 255});
    return Make(Kind::Panel, "plate", p == "secret_pan_open" ? kLilac : Colour{150, 120, 190, 255});
  case Screen::Credits:
    if (p == "background_wt") return Make(Kind::Background, "", kWhite, 0);
    if (p == "panel_about") return Make(Kind::Panel, "aboutpanel", kWhite);
    return Make(Kind::TextPicture, "Credits", Colour{90, 120, 180, 255}); // the title over the lines
  case Screen::Help:
    return Make(Kind::TextPicture, "help", Colour{70, 60, 90, 255});
  case Screen::Dormant:
    if (p == "background_wt") return Make(Kind::Background, "", kWhite, 0);
    if (p == "panel_about") return Make(Kind::Panel, "plate", kSkyPlate);
    if (p == "help_%02d") { // the instructions' pages
      static const char* pages[] = {"Tilt or use the\narrow keys to run", "Tap to jump", "Reach the door",
                                    "Collect the\nmushroom", "Beat the clock\nfor the stars"};
      return Make(Kind::TextPicture, pages[std::min(std::max(row.place, 0), 4)], kSlate);
    }
    if (p == "flash_get_mobile") return Make(Kind::TextPicture, "Get Sprocklet\non your phone", kSlate);
    return ButtonLook(n);
  case Screen::MiniGame:
    if (p == "hidgame_background_gradient")
      return Make(
          Kind::Panel, "gradient",
          Colour{minigame_sides::kColour[0], minigame_sides::kColour[1], minigame_sides::kColour[2], 255});
    if (p == "hidgame_line")
      return Make(Kind::Panel, "plain", Colour{120, 150, 255, 255}); // the course's line
    return Make(Kind::Tile, "", kWhite, 7);
  case Screen::None:
    break;
  }
  return Make(Kind::Panel, "plate", kPaper);
}

// The pictures no screen but the loader's text draws; plates with words on.
void DrawTextPicture(Painter& p, const Look& l) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  if (l.what == "splash" || l.what == "loading") {
    Background(p, 0, 3);
    // The title and signs in a 3:2 middle, the scene around it filling a wider or higher screen.
    const double cw = std::min(w, h * 1.5), ch = cw / 1.5, x0 = (w - cw) / 2, y0 = (h - ch) / 2;
    const double size = p.FitText("Sprocklet", cw * 0.8, ch * 0.3, ch * 0.22);
    p.Text("Sprocklet", w / 2, y0 + ch * 0.26, size, Colour{255, 150, 30, 255}, kInk, size * 0.08);
    if (l.what == "splash") {
      Icon(p, "star", x0 + cw * 0.2, y0 + ch * 0.42, ch * 0.16, ch * 0.16, kGold, 0);
      Icon(p, "mushroom", x0 + cw * 0.72, y0 + ch * 0.42, ch * 0.16, ch * 0.16, Colour{220, 40, 40, 255}, 0);
      return;
    }
    // A loading bar, a third filled; the screen writes "Loading..." under it.
    p.RoundRect(w * 0.2, h * 0.6, w * 0.6, h * 0.08, h * 0.04);
    p.FillStroke(kWhite, kInk, lw);
    p.RoundRect(w * 0.2 + lw, h * 0.6 + lw, w * 0.2, h * 0.08 - 2 * lw, h * 0.03);
    p.Fill(Colour{90, 190, 70, 255});
    return;
  }
  if (l.what == "maker") {
    TextPlate(p, "Tavenmoor\npresents", Colour{90, 70, 130, 255}, false);
    return;
  }
  if (l.what == "help") {
    // The television: a frame around a clear screen where the demo level plays, and how to play
    // written on the frame.
    const double sx0 = w * 124.5 / 960, sy0 = h * 75 / 640, sx1 = w * 844.5 / 960, sy1 = h * 555 / 640;
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, sx0, sy0, sx1 - sx0, sy1 - sy0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    p.Fill(l.colour);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_new_path(cr);
    p.RoundRect(sx0 - lw, sy0 - lw, sx1 - sx0 + 2 * lw, sy1 - sy0 + 2 * lw, lw * 2);
    p.Stroke(kInk, lw);
    cairo_new_path(cr);
    const double top = p.FitText("Tilt or arrow keys: run    Tap: jump", w * 0.9, sy0 * 0.7, sy0 * 0.55);
    p.Text("Tilt or arrow keys: run    Tap: jump", w / 2, sy0 / 2, top, kWhite, kInk, top * 0.1);
    const double bottom = p.FitText("Reach the door!", w * 0.9, (h - sy1) * 0.7, (h - sy1) * 0.55);
    p.Text("Reach the door!", w / 2, (sy1 + h) / 2, bottom, Colour{255, 220, 80, 255}, kInk, bottom * 0.1);
    return;
  }
  TextPlate(p, l.what, l.colour, l.variant == 1);
}

// A world card of the map: the world's sky and hills, its name on a banner low enough that the
// padlock of a locked world leaves it in sight, and over its top edge a light plate where the map
// writes the world's stars and mushrooms in black: 111 px above the card's centre with the card
// at half size (222 px of the picture above its middle), the plate's whole width across.
void DrawWorldCard(Painter& p, const Look& l) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  // The card itself, 440 px high in a picture a little higher, which the plate rises above.
  const double top = (h - 440) / 2, ch = 440, r = w * 0.14;
  p.RoundRect(lw, top + lw, w - 2 * lw, ch - 2 * lw, r);
  p.FillStroke(WorldColour(l.detail, 1), kInk, lw * 1.5);
  cairo_t* cr = p.cr();
  cairo_save(cr);
  p.RoundRect(lw, top + lw, w - 2 * lw, ch - 2 * lw, r);
  cairo_clip(cr);
  std::vector<Point> hill{{0, (float)(top + ch)}};
  for (int k = 0; k <= 12; ++k)
    hill.push_back(
        {(float)(w * k / 12), (float)(top + ch * 0.55 + std::sin(k * 0.9 + l.detail) * ch * 0.05)});
  hill.push_back({(float)w, (float)(top + ch)});
  p.Polygon(hill);
  p.Fill(WorldColour(l.detail, 3));
  p.RoundRect(0, top + ch * 0.8, w, ch * 0.2, 0);
  p.Fill(WorldColour(l.detail, 4));
  cairo_restore(cr);
  p.RoundRect(lw, top + lw, w - 2 * lw, ch - 2 * lw, r);
  p.Stroke(kInk, lw * 1.5);
  // The banner with the name.
  const double by = top + ch * 0.66, bh = ch * 0.2;
  p.RoundRect(w * 0.06, by, w * 0.88, bh, bh * 0.3);
  p.FillStroke(l.colour, kInk, lw);
  const double size = p.FitText(l.what, w * 0.8, bh * 0.9, bh * 0.55);
  p.Lines(l.what, w / 2, by + bh / 2, size, kWhite, kInk, size * 0.1);
  // The statistics' plate.
  const double statsY = h / 2 - 222, half = 20;
  p.RoundRect(lw, std::max(lw, statsY - half), w - 2 * lw, 2 * half, half * 0.8);
  p.FillStroke(kPaper, kInk, lw);
}

// Icons that carry a short word: a mission's medal, a secret item, a reward, a bonus world.
void DrawWordIcon(Painter& p, const Look& l) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  std::string word = l.icon;
  if (l.what == "medal") {
    p.Star(w / 2, h * 0.44, w * 0.42, w * 0.36, 12);
    p.FillStroke(l.colour, kInk, lw);
    p.Circle(w / 2, h * 0.44, w * 0.27);
    p.Fill(Lighter(l.colour, 0.4f));
  } else if (l.what == "relic") {
    // A round treasure in the secret's own colour, a cut gem shining on it.
    p.Circle(w / 2, h / 2, std::min(w, h) * 0.46);
    p.FillStroke(l.colour, kInk, lw);
    p.Polygon({{(float)(w * 0.5), (float)(h * 0.14)},
               {(float)(w * 0.7), (float)(h * 0.32)},
               {(float)(w * 0.5), (float)(h * 0.56)},
               {(float)(w * 0.3), (float)(h * 0.32)}});
    p.FillStroke(Lighter(l.colour, 0.55f), Darker(l.colour, 0.5f), lw * 0.6);
  } else if (l.what == "reward") {
    Icon(p, "mushroom", w * 0.05, 0, w * 0.7, h * 0.7, l.colour, 0);
  } else {
    Icon(p, l.what, 0, 0, w, h, l.colour, 0);
  }
  if (word.empty()) return;
  for (char& c : word)
    if (c == '_') c = ' ';
  const bool low = l.what != "globe";
  const double size = p.FitText(word, w * 0.96, h * (low ? 0.3 : 0.5), h * (low ? 0.26 : 0.46), 6);
  if (size > 0) p.Text(word, w / 2, low ? h * 0.84 : h / 2, size, kWhite, kInk, std::max(1.0, size * 0.12));
}

void DrawIcon(Painter& p, const Look& l) {
  const double w = p.width(), h = p.height();
  if (l.what == "medal" || l.what == "relic" || l.what == "reward" || !l.icon.empty()) {
    DrawWordIcon(p, l);
    return;
  }
  if (l.what == "switch-on" || l.what == "switch-off") {
    // The whole switch lit: green with a tick, red with a cross.
    const double lw = LineFor(w, h);
    p.RoundRect(w * 0.1, h * 0.1, w * 0.8, h * 0.8, std::min(w, h) * 0.18);
    p.FillStroke(l.colour, kInk, lw);
    Icon(p, l.what == "switch-on" ? "check" : "x-mark", w * 0.28, h * 0.28, w * 0.44, h * 0.44, kWhite, 0);
    return;
  }
  Icon(p, l.what, 0, 0, w, h, l.colour, l.detail);
}

// A pod's rounded plate in the box (x, y, w, h) of the picture, outlined.
void Pod(Painter& p, double x, double y, double w, double h, Colour fill, double lw) {
  p.RoundRect(x + lw, y + lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.35);
  p.FillStroke(fill, Darker(fill, 0.55f), lw * 1.2);
}

// The same plate in two tones: the light fill above y split, the dark one below it (or, with
// darkAbove, the other way round), for dark and light text on one plate.
void TwoTonePod(Painter& p, double x, double y, double w, double h, Colour light, Colour dark, double split,
                bool darkAbove, double lw) {
  const double r = std::min(w, h) * 0.35;
  p.RoundRect(x + lw, y + lw, w - 2 * lw, h - 2 * lw, r);
  p.Fill(light);
  cairo_t* cr = p.cr();
  cairo_save(cr);
  p.RoundRect(x + lw, y + lw, w - 2 * lw, h - 2 * lw, r);
  cairo_clip(cr);
  p.RoundRect(x, darkAbove ? y : split, w, darkAbove ? split - y : y + h - split, 0);
  p.Fill(dark);
  cairo_restore(cr);
  p.RoundRect(x + lw, y + lw, w - 2 * lw, h - 2 * lw, r);
  p.Stroke(Darker(light, 0.45f), lw * 1.2);
}

// A short caption ending at x (right-aligned), centred on y.
void Caption(Painter& p, const std::string& text, double right, double y, double size, Colour fill) {
  p.Text(text, right - p.TextWidth(text, size) / 2, y, size, fill, kInk, std::max(1.0, size * 0.12));
}

// What the game makes of the object a picture shows: a world object's type, or the mini-game's
// course type its art gives the picture to (frame k of index 1 is type 472 + k).
ObjectRole RoleOf(const ArtRequest& r) {
  if (r.slot.target == Target::Rects || r.slot.target == Target::RectDummies) return RoleOfType(r.slot.index);
  if (r.slot.target == Target::Screen && r.slot.index == 1 && ScreenOf(r.name) == Screen::MiniGame)
    return RoleOfType(MINIGAME_COURSE_FIRST_TYPE + r.slot.frame);
  return ObjectRole();
}

// The lesson a world object's picture teaches: its type's, in the world set whose atlas it is cut
// from; null for every other picture.
const TutorialBoard* BoardOf(const ArtRequest& r) {
  if (r.slot.target != Target::Rects) return nullptr;
  for (int set = 0; set < catalogue::kWorldSetCount; ++set) {
    const catalogue::Set* rows = catalogue::WorldSet(set);
    if (rows && rows->atlas && r.atlas == rows->atlas) return BoardOfType(set, r.slot.index);
  }
  return nullptr;
}

void DrawPanel(Painter& p, const Look& l) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  if (l.what == "track") {
    p.RoundRect(lw, h * 0.25, w - 2 * lw, h * 0.5, h * 0.25);
    p.FillStroke(l.colour, kInk, lw * 0.7);
    return;
  }
  if (l.what == "gradient") {
    // The mini-game's sides (minigame_sides_look.h).
    const double flat = w * minigame_sides::kFlat;
    p.RoundRect(0, 0, flat, h, 0);
    p.Fill(l.colour);
    p.RoundRect(flat - 1, 0, w - flat + 1, h, 0);
    cairo_pattern_t* g = cairo_pattern_create_linear(flat, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, l.colour.r / 255.0, l.colour.g / 255.0, l.colour.b / 255.0, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, l.colour.r / 255.0, l.colour.g / 255.0, l.colour.b / 255.0, 0);
    cairo_set_source(p.cr(), g);
    cairo_fill(p.cr());
    cairo_pattern_destroy(g);
    return;
  }
  if (l.what == "starpanel") {
    // The stars' plate: three star holes on its left, where the earned stars land; drawn centred
    // right of them, it ends 100 px right of its centre, inside a 480-wide screen.
    Pod(p, 0, 0, w / 2 + 200, h, l.colour, lw);
    for (double offset : {-182.0, -127.0, -71.5}) {
      const double x = w / 2 + offset * 2;
      Icon(p, "star", x - h * 0.32, h * 0.18, h * 0.64, h * 0.64, Colour{190, 200, 214, 255}, 0);
    }
    return;
  }
  if (l.what == "clockpod") {
    // Drawn centred 84 px from the screen's left edge and wider than twice that, it starts 12 px
    // into the picture, at the screen's edge: the rank's stars cover its left, the clock its right.
    Pod(p, 24, 0, w - 24, h, l.colour, lw);
    return;
  }
  if (l.what == "timepod") {
    // The level end's pod: the best time and this run's on a dark band along its top, each
    // captioned at its left (the times are centred 40 to 50 px right of the pod's centre, 44 and
    // 22 px above it), the level's name on the light part below.
    const double mid = h / 2, band = mid - 16;
    TwoTonePod(p, 0, 0, w, h, l.colour, Colour{36, 44, 70, 255}, band, true, lw);
    const double size = 22, right = w / 2 + 26;
    Caption(p, "best time", right, mid - 88, size, Colour{235, 195, 0, 255});
    Caption(p, "your time", right, mid - 44, size, Colour{235, 233, 233, 255});
    return;
  }
  if (l.what == "optionsplate") {
    // The options' panel, drawn centred at half size. The mute note is written at a third of full
    // strength, which a tinted text can only add its own colour through: over a light plate its
    // letters come out paler than the plate inside darker rims, and no reader makes them out. On a
    // band as dark as those rims, 52 px above the centre from 150 px left of it, they are the note's
    // own dark red, drawn the same at any strength. On the second page the sensitivity slider lies in the
    // band.
    Panel(p, "plate", l.colour, 0);
    const double top = h / 2 + 2 * -61, bottom = h / 2 + 2 * -43, left = w / 2 + 2 * -172,
                 right = w / 2 + 2 * 168;
    p.RoundRect(left, top, right - left, bottom - top, (bottom - top) / 2);
    p.FillStroke(Colour{10, 8, 6, 255}, Darker(l.colour, 0.55f), lw * 0.6);
    return;
  }
  if (l.what == "missionpod") {
    // A mission's row at the level end: its name and description dark on the light plate, its
    // progress in gold on the dark band along the bottom.
    // (Centred on the row: the description 2 px below the middle, the progress 16 px.)
    TwoTonePod(p, 0, 0, w, h, l.colour, Colour{36, 44, 70, 255}, h / 2 + 18, false, lw);
    return;
  }
  if (l.what == "coverpod") {
    // The cover of an open mission in the list: its black name on the light upper part, its white
    // description on the dark lower part.
    // (Centred on the row: the name 8 px above the middle, the description 10 px below it.)
    TwoTonePod(p, 0, 0, w, h, l.colour, Colour{44, 52, 82, 255}, h / 2 + 9, false, lw);
    return;
  }
  if (l.what == "shoprow") {
    // A shop row: dark under the white name and the yellow description, light under the item's
    // icon and the black count of it owned, written over the icon's top right.
    Pod(p, 0, 0, w, h, l.colour, lw);
    p.RoundRect(12, 7, 116, h - 14, 22);
    p.FillStroke(Colour{226, 232, 244, 255}, kInk, lw * 0.6);
    return;
  }
  if (l.what == "aboutpanel") {
    // The credits' panel, white under the lines of every colour and as high as the band in which
    // they show on a screen up to 360 high (294 px, centred); the version, centred 131 px above
    // the middle and from 205 px left of it, on a dark plate in its top left corner; in its top
    // right corner a close mark where a tap goes back.
    const double cx = w / 2, cy = h / 2;
    p.RoundRect(lw, cy - 294 + lw, w - 2 * lw, 588 - 2 * lw, 40);
    p.FillStroke(l.colour, Colour{110, 116, 130, 255}, lw * 1.2);
    p.RoundRect(cx - 426, cy - 300, 248, 84, 16);
    p.FillStroke(Colour{40, 44, 70, 255}, kInk, lw);
    Icon(p, "close", cx + 410 - 34, cy - 200 - 34, 68, 68, Colour{220, 60, 50, 255}, 0);
    return;
  }
  if (l.what == "hintpanel") {
    // The hint's plate rises from the screen's bottom edge: the tip is written from 145 px left of
    // its centre, wrapped at 240 px (a line set a little wider than measured), so the plate reaches
    // 10 px further left and 30 px further right.
    p.RoundRect(lw, lw, w - 2 * 30 - 2 * lw, h + 40, h * 0.3);
    p.FillStroke(l.colour, Darker(l.colour, 0.55f), lw);
    return;
  }
  if (l.what == "skullpod" || l.what == "mushroompod") {
    // A pod with its sign at the left; the screen writes the number right of it. The balance's
    // counters: the first style, whose number starts 2 px right of its centre, has a "+" between
    // sign and number (a tap buys more); the second, whose number is centred there, ends short of
    // its picture's right edge, where its shop tab shows.
    if (l.what == "mushroompod" && l.variant == 1) {
      Pod(p, 0, 0, kCounterEnd * w, h, l.colour, lw);
      p.RoundRect(lw * 3, lw * 3, kCounterEnd * w - 6 * lw, h * 0.22, h * 0.2);
      p.Fill(Colour{255, 255, 255, 70});
    } else {
      Panel(p, "pod", l.colour, 0);
    }
    const double s = h * 0.7;
    const std::string sign = l.what == "skullpod" ? "skull" : "mushroom";
    Icon(p, sign, h * 0.2, (h - s) / 2, s, s, Colour{220, 40, 40, 255}, 0);
    if (l.what == "mushroompod" && l.variant == 0) {
      const double b = h * 0.48;
      Icon(p, "plus", w / 2 - b - lw, (h - b) / 2, b, b, Colour{70, 170, 70, 255}, 0);
    }
    return;
  }
  if (l.what == "pausebar") {
    // The pause panel's bar, drawn centred 240 px from the screen's left edge at every width, and
    // at its left end the pod of the balance, which is written from 32 px, 10 px below the bar's
    // middle, "Level:" following from 100 px: the pod reaches from the screen's edge to 97 px,
    // the mushroom's sign in front of the number. Its ends are open: they lie at or past the
    // screen's edges, or (on a screen wider than 3:2) the pieces run on from its right end, 1 px
    // over it, where an outline would stand as a line across the bar.
    Panel(p, "bar", l.colour, 1);
    const double x0 = 2 * 2, x1 = 2 * 97, y0 = h / 2 + 2 * -3, y1 = h / 2 + 2 * 23;
    const Colour pod{28, 54, 62, 255};
    p.RoundRect(x0, y0, x1 - x0, y1 - y0, (y1 - y0) * 0.35);
    p.FillStroke(pod, Darker(pod, 0.55f), lw);
    const double s = (y1 - y0) * 0.8;
    Icon(p, "mushroom", 2 * 16 - s / 2, (y0 + y1) / 2 - s / 2, s, s, Colour{220, 40, 40, 255}, 0);
    return;
  }
  if (l.what == "shoptab") {
    // The second counter's shop tab, drawn 50 px right of the counter's centre, on the right edge
    // of the counter's touch box: a plate only left of its own centre, under the counter's end,
    // with a cart where it shows beyond that end.
    int counterW = 0, counterH = 0;
    catalogue::SizeOf("fxend_mushroom_pan2", catalogue::Run{}, nullptr, &counterW, &counterH);
    const double right = w / 2 - lw, counterEnd = kCounterEnd * counterW - counterW / 2.0 - (100 - w / 2);
    p.RoundRect(lw, lw, right - lw, h - 2 * lw - h * 0.05, h * 0.3);
    p.FillStroke(l.colour, kInk, lw);
    const double x0 = std::max(lw, counterEnd), s = std::min(right - x0, h * 0.7);
    Icon(p, "cart", (x0 + right) / 2 - s / 2, (h - s) / 2 - h * 0.03, s, s, kWhite, 0);
    return;
  }
  Panel(p, l.what, l.colour, l.variant);
}

} // namespace

Look LookOf(const ArtRequest& r) {
  const Target t = r.slot.target;
  if (t == Target::Character) return Make(Kind::Character, "pose", kWhite, SkinOf(r.atlas));
  if (t == Target::Backgrounds) {
    Look l = Make(Kind::Background, "", kWhite, WorldOfBackground(r.name));
    l.detail = TrailingNumber(r.name);
    return l;
  }
  if (t == Target::Rects || t == Target::RectDummies) {
    Look l = Make(Kind::Tile, "", kWhite, WorldOfAtlas(r.atlas, r.name));
    l.detail = TilesetOf(r.name);
    return l;
  }
  if (t == Target::FrontEnd) return FrontEnd(r);
  if (t == Target::Screen) return ScreenLook(r);
  return Interface(r);
}

PixelSize ArtSize(const ArtRequest& r) {
  const int kLargest = 2048;
  if (r.slot.width <= 0 || r.slot.height <= 0) return {0, 0};
  return {std::min(r.slot.width, kLargest), std::min(r.slot.height, kLargest)};
}

Canvas DrawArt(const ArtRequest& r, TextRenderer& text) {
  const PixelSize size = ArtSize(r);
  Painter p(size.width, size.height, text);
  const Look l = LookOf(r);
  switch (l.kind) {
  case Kind::Fill:
    p.RoundRect(0, 0, p.width(), p.height(), 0);
    p.Fill(l.colour);
    break;
  case Kind::Button:
    Button(p, l.what, l.icon, l.colour, l.pressed, l.variant == 1, Within{l.inX, l.inY, l.inW, l.inH},
           Beyond{l.beyondLeft, l.beyondTop, l.beyondRight, l.beyondBottom});
    break;
  case Kind::Icon:
    DrawIcon(p, l);
    break;
  case Kind::Panel:
    DrawPanel(p, l);
    break;
  case Kind::Background:
    Background(p, l.variant, l.detail);
    break;
  case Kind::Tile:
    if (const TutorialBoard* board = BoardOf(r)) {
      // The tutorial's ground is grass on earth, a world's its own blocks.
      const bool meadow = l.variant == 0;
      const Colour block = WorldColour(l.variant, 0);
      TeachingBoard(p, board->lesson, WorldColour(l.variant, 4),
                    meadow ? WorldColour(0, 3) : Lighter(block, 0.15f),
                    meadow ? Colour{150, 104, 62, 255} : Darker(block, 0.8f));
      break;
    }
    WorldObject(p, r.name, l.variant, l.detail, r.slot.target == Target::Screen ? 0 : TrailingNumber(r.name),
                RoleOf(r));
    break;
  case Kind::Character:
    if (l.what == "pose")
      Character(p, l.variant, r.slot.index, r.slot.frame);
    else if (l.what == "face")
      Character(p, 0, 0, l.detail);
    else if (l.what == "wizard") {
      Character(p, l.variant, 0, 0);
      Icon(p, "star", p.width() * 0.6, 0, p.width() * 0.3, p.width() * 0.3, kGold, 0);
    } else
      Portrait(p, l.variant, l.what == "locked");
    break;
  case Kind::TextPicture:
    if (l.variant == kCard)
      DrawWorldCard(p, l);
    else
      DrawTextPicture(p, l);
    break;
  }
  return p.Finish();
}

} // namespace samplepack
