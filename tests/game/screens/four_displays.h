// The four displays the screens are looked at on (480x320, 1024x600, 1024x768 and 1280x800): a
// fixture that starts the game on one as the host starts it there, in the main menu, and leaves
// the level unpaused.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "level_data.h"
#include "pause_panel.h"
#include "running_game.h"

struct DisplaySize {
  int w, h;
};

class OnFourDisplays : public RunningGameTest, public ::testing::WithParamInterface<DisplaySize> {
protected:
  int Width() const override { return GetParam().w; }
  int Height() const override { return GetParam().h; }
  void SetUp() override {
    StartGame(true);
    if (!Running()) return;
    ToTheMenu();
    Cycles(10);
  }
  void TearDown() override {
    g_paused = false;
    pauseSpecialsEnabled = false;
    RunningGameTest::TearDown();
  }
};

inline std::string DisplayName(const ::testing::TestParamInfo<DisplaySize>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

#define INSTANTIATE_ON_FOUR_DISPLAYS(fixture)                                                                \
  INSTANTIATE_TEST_SUITE_P(Displays, fixture,                                                                \
                           ::testing::Values(DisplaySize{480, 320}, DisplaySize{1024, 600},                  \
                                             DisplaySize{1024, 768}, DisplaySize{1280, 800}),                \
                           DisplayName)
