// The platform layer's small services: URL opening, the blocking alert, the unsupported
// download, EGL error texts and the refusal of odd rotation angles.
#include <gtest/gtest.h>

#include "platform_services.h"

#include <standin/standin.h>

#include <algorithm>

namespace {

class ServicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    standin::Configure(standin::Config());
    bps_initialize();
  }
  void TearDown() override { bps_shutdown(); }
};

TEST_F(ServicesTest, OpenUrlHandsTheAddressToTheNavigator) {
  // Stdout is captured to keep the navigator's echo lines out of the test output. The empty
  // address returns false and is not recorded, so exactly one URL ends up in the list.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(BBWeb_OpenURL("https://example.invalid/bb/index.php?from_app=sprocklet"));
  EXPECT_FALSE(BBWeb_OpenURL(""));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(standin::Navigator().invokedUrls,
            std::vector<std::string>{"https://example.invalid/bb/index.php?from_app=sprocklet"});
}

TEST_F(ServicesTest, AlertShowsTheFormattedTextAndReturnsWhenDismissed) {
  testing::internal::CaptureStderr();
  // DBG formats its arguments printf-style, and the formatted text appears on stderr.
  DBG("level %d of %s", 7, "world");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("level 7 of world"), std::string::npos) << err;

  // A 2000-character text is cut. At most 1023 of its characters appear in one run, so a run of
  // 1024 is never found.
  std::string longText(2000, 'x');
  testing::internal::CaptureStderr();
  DBG("%s", longText.c_str());
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(std::string(1023, 'x')), std::string::npos);
  EXPECT_EQ(err.find(std::string(1024, 'x')), std::string::npos);
}

// The stand-in's own lines read as the program's others do: "sprocklet: " first, one line each.
TEST_F(ServicesTest, TheStandInsOwnLinesBeginAsTheProgramsDo) {
  testing::internal::CaptureStdout();
  BBWeb_OpenURL("https://example.invalid/x");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "sprocklet: navigator_invoke: https://example.invalid/x\n");
  testing::internal::CaptureStderr();
  DBG("saved");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sprocklet: dialog: saved\n");
  // The journal writer, at the end of a run whose recording's directory has gone.
  bps_shutdown();
  standin::Config config;
  config.recordPath = "/nonexistent-sprocklet-dir/rec.txt";
  standin::Configure(config);
  bps_initialize();
  testing::internal::CaptureStderr();
  // Shutting down writes the journal. Because the directory is missing, the failure shows as a
  // single stderr line that begins with the program's prefix and names the path.
  bps_shutdown();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("sprocklet: cannot ", 0), 0u) << err;
  EXPECT_NE(err.find("/nonexistent-sprocklet-dir/rec.txt"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  // BPS is initialized again so that TearDown's bps_shutdown has a running instance to close.
  bps_initialize();
}

TEST_F(ServicesTest, DownloadIsNotSupported) {
  char buffer[8];
  // received starts at 99, so the check proves the call sets it to 0 rather than leaving it alone.
  int received = 99;
  char url[] = "http://example.invalid/";
  EXPECT_FALSE(DownloadDataFromURL(url, buffer, sizeof buffer, &received));
  EXPECT_EQ(received, 0);
}

TEST_F(ServicesTest, EglErrorsArePrintedWithTheirText) {
  eglMakeCurrent(EGL_NO_DISPLAY, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); // EGL_BAD_DISPLAY
  testing::internal::CaptureStderr();
  bbutil_egl_perror("eglMakeCurrent");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "sprocklet: eglMakeCurrent: an EGLDisplay argument does not name a valid EGLDisplay\n");
  // eglGetError clears the pending error, so the next perror reports success.
  eglGetError();
  testing::internal::CaptureStderr();
  bbutil_egl_perror("eglSwapBuffers");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sprocklet: eglSwapBuffers: function succeeded\n");
}

TEST_F(ServicesTest, RotationToAnOddAngleIsRefused) {
  testing::internal::CaptureStderr();
  // A 45-degree angle is refused: the call returns 1 and writes exactly one stderr line.
  EXPECT_EQ(bbutil_rotate_screen_surface(45), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "sprocklet: Invalid angle\n");
}

} // namespace
