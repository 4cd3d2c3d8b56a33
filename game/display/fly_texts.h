// Floating texts: short texts that pop up, wobble sideways, rise and fade, from a pool of 24.
#pragma once

class Display;

enum { FLY_TEXTS = 24, FLY_TEXT_LENGTH = 30 };

// How a floating text looks and where it stands: on the screen or in the level.
enum FlyTextType : int {
  FLY_SCREEN = 0,       // the interface font, yellow, drawn at most at 0.7
  FLY_LEVEL_GREEN = 1,  // level coordinates
  FLY_LEVEL_BLUE = 2,   // level coordinates
  FLY_LEVEL_YELLOW = 3, // level coordinates
  FLY_SCREEN_LARGE = 4, // the large font, yellow, its letters spreading apart
};

class flyingtext {
public:
  void Init(int x, int y, int vx, int vy, const char* text, FlyTextType type);
  void Process(float dt);
  void Draw(Display* display);

  unsigned char active;
  char text[FLY_TEXT_LENGTH + 1];
  float x, y; // screen or level coordinates, as its type says
  float vx, vy;
  float unused1, unused2;
  float wobbleX, wobbleY;
  float alpha; // dies below 32
  float phase;
  float time;
  FlyTextType type;
  float scale;
  float scaleSpeed;
  float scaleDirection;
  float letterTracking;
};

extern flyingtext FlyText[FLY_TEXTS];
// Alpha lost per second.
extern int fadeSpeed;

// Dropped silently when all 24 are busy; texts are cut to 30 characters.
void AddFlyText(int x, int y, int vx, int vy, const char* text, FlyTextType type);
void ProcessFlyTexts(float dt);
void DrawFlyTexts(Display* display);
void ClearFlyTexts();
