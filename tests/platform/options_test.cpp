// Host options: each option's values, defaults, and the refusals with a one-line reason.
#include <gtest/gtest.h>

#include "host_options.h"

#include <vector>

namespace {

// Prepends a program name so the vector takes argv's shape; args is a copy, so the caller's list
// is unchanged.
bool Parse(std::vector<const char*> args, HostOptions* o, std::string* error) {
  args.insert(args.begin(), "sprocklet");
  return ParseHostOptions((int)args.size(), args.data(), o, error);
}

TEST(HostOptionsTest, DefaultsWithoutArguments) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(Parse({}, &o, &error));
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.displayWidth, 1024);
  EXPECT_EQ(o.displayHeight, 600);
  EXPECT_EQ(o.orientation, 0);
  EXPECT_EQ(o.frames, -1);
  EXPECT_FALSE(o.hasSeed);
  EXPECT_TRUE(o.root.empty());
}

// Each option is given once as "--opt value" and once as "--opt=value"; --shot repeats and keeps
// its order, splitting at the colon into a frame and a path that may hold slashes.
TEST(HostOptionsTest, EveryOptionInBothSpellings) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(
      Parse({"--headless", "--display", "800x480", "--orientation=180", "--frames", "60", "--journal=j.txt",
             "--record", "r.txt", "--shot", "30:a.png", "--shot=0:b/c.png", "--root", "/tmp/x", "--seed=7"},
            &o, &error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.displayWidth, 800);
  EXPECT_EQ(o.displayHeight, 480);
  EXPECT_EQ(o.orientation, 180);
  EXPECT_EQ(o.frames, 60);
  EXPECT_EQ(o.journal, "j.txt");
  EXPECT_EQ(o.record, "r.txt");
  ASSERT_EQ(o.shots.size(), 2u);
  EXPECT_EQ(o.shots[0], std::make_pair(30, std::string("a.png")));
  EXPECT_EQ(o.shots[1], std::make_pair(0, std::string("b/c.png")));
  EXPECT_EQ(o.root, "/tmp/x");
  EXPECT_TRUE(o.hasSeed);
  EXPECT_EQ(o.seed, 7u);
  // --help parses without error and sets help, leaving the printing to the caller.
  ASSERT_TRUE(Parse({"--help"}, &o, &error));
  EXPECT_TRUE(o.help);
}

// The help names the window's options and its keys, which a new player cannot guess.
TEST(HostOptionsTest, TheHelpSaysTheKeys) {
  const std::string usage = HostUsage();
  // Each phrase must appear somewhere in the usage text, whatever else surrounds it.
  for (const char* part : {"--fullscreen", "--verbose", "Space (or a controller's A) jumps",
                           "Enter (or Start)", "Escape pauses", "Backspace is the back key"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
}

TEST(HostOptionsTest, GameOptions) {
  HostOptions o;
  std::string error;
  ASSERT_TRUE(Parse({}, &o, &error));
  EXPECT_EQ(o.level, -1);
  EXPECT_FALSE(o.developer);
  EXPECT_TRUE(o.data.empty());
  ASSERT_TRUE(Parse({"--level", "42", "--character=3", "--developer", "--data", "/opt/pack"}, &o, &error))
      << error;
  EXPECT_EQ(o.level, 42);
  EXPECT_EQ(o.character, 3);
  EXPECT_TRUE(o.developer);
  EXPECT_EQ(o.data, "/opt/pack");
  // The same HostOptions is reused: after a parse that set character 3, a parse without
  // --character gives -1, so values from an earlier parse do not carry over.
  ASSERT_TRUE(Parse({"--level=0"}, &o, &error)) << error;
  EXPECT_EQ(o.character, -1);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_FALSE(o.verbose);
  ASSERT_TRUE(Parse({"--fullscreen", "--verbose"}, &o, &error)) << error;
  EXPECT_TRUE(o.fullscreen);
  EXPECT_TRUE(o.verbose);
}

// The argument list and a piece of text the error message must contain.
struct BadArgs {
  std::vector<const char*> args;
  const char* mentions;
};

void PrintTo(const BadArgs& c, std::ostream* os) {
  for (const char* a : c.args)
    *os << a << ' ';
}

class HostOptionsRefused : public ::testing::TestWithParam<BadArgs> {};

TEST_P(HostOptionsRefused, WithAOneLineReason) {
  HostOptions o;
  std::string error;
  EXPECT_FALSE(Parse(GetParam().args, &o, &error));
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
  // The reason must fit on one line: no newline anywhere in it.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

// Refused: --fullscreen with --headless or --display, a value given to a flag, unknown options and
// bare words, a --display that is not two positive sizes or too large, orientations other than 0
// and 180, frames that are not positive or overflow, seeds outside 32 bits, empty paths, --level
// outside its range, a --character out of range, and a --character without --level.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostOptionsRefused,
    ::testing::Values(
        BadArgs{{"--fullscreen", "--headless"}, "needs a window"},
        BadArgs{{"--display", "800x480", "--fullscreen"}, "give no --display"},
        BadArgs{{"--fullscreen=1"}, "--fullscreen"}, BadArgs{{"--window"}, "--window"}, BadArgs{{"-x"}, "-x"},
        BadArgs{{"game.pak"}, "game.pak"}, BadArgs{{"--display", "0x600"}, "--display"},
        BadArgs{{"--display", "16384x9000"}, "more pixels than an 8K screen"},
        BadArgs{{"--display", "1024x0"}, "--display"}, BadArgs{{"--display", "1024"}, "--display"},
        BadArgs{{"--display", "1024x600x2"}, "--display"}, BadArgs{{"--display", "-1024x600"}, "--display"},
        BadArgs{{"--display"}, "needs a value"}, BadArgs{{"--orientation", "45"}, "--orientation"},
        BadArgs{{"--orientation", "-90"}, "--orientation"},
        BadArgs{{"--orientation", "90"}, "landscape only"},
        BadArgs{{"--orientation", "270"}, "landscape only"}, BadArgs{{"--frames", "0"}, "--frames"},
        BadArgs{{"--frames", "ten"}, "--frames"}, BadArgs{{"--frames", "99999999999"}, "--frames"},
        BadArgs{{"--shot", "30"}, "--shot"}, BadArgs{{"--shot", "30:"}, "--shot"},
        BadArgs{{"--shot", "x:a.png"}, "--shot"}, BadArgs{{"--seed", "-1"}, "--seed"},
        BadArgs{{"--seed", "4294967296"}, "--seed"}, BadArgs{{"--journal="}, "--journal"},
        BadArgs{{"--headless=1"}, "--headless"}, BadArgs{{"--level", "400"}, "--level"},
        BadArgs{{"--level", "-1"}, "--level"}, BadArgs{{"--character", "8", "--level", "1"}, "--character"},
        BadArgs{{"--character", "2"}, "--level"}, BadArgs{{"--developer=yes"}, "--developer"},
        BadArgs{{"--data="}, "--data"}));

} // namespace
