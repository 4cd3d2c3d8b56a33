// Broken and refused images: every loader fails cleanly, keeps a bitmap it was given and deletes one
// it created (the sanitizer build checks that nothing leaks or is read out of bounds).
#include <cstring>
#include <ostream>

#include "image_loaders.h"
#include "image_test_support.h"

namespace {

// A loader takes the app, a file name and a bitmap to fill, or null to have one made, and answers
// the bitmap or null on failure.
typedef IDibBitmap* (*Loader)(CAppGraphics*, const char*, IDibBitmap*);

// One refused file with the loader that must fail on it; `what` becomes the test's name, so it may
// hold only letters, digits and underscores.
struct BadCase {
  const char* what;
  Loader load;
  const char* name;
};
// Lets gtest print a failing parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.what; }

class BadImageTest : public ImageTest, public ::testing::WithParamInterface<BadCase> {};

// Sizes the bitmap and fills it before the failed load, so the checks after show the loader left
// its bits, size and contents as they were.
TEST_P(BadImageTest, GivenBitmapSurvivesUnchanged) {
  const BadCase& c = GetParam();
  CWinDibBitmap* bitmap = NewBitmap();
  ASSERT_TRUE(bitmap->Create(3, 3));
  bitmap->ClearBitmap(255, 255, 255);
  EXPECT_EQ(c.load(&game, c.name, bitmap), nullptr);
  ASSERT_NE(bitmap->GetBits(), nullptr);
  EXPECT_EQ(bitmap->GetStoredWidth(), 3);
  EXPECT_EQ(bitmap->GetStoredHeight(), 3);
  EXPECT_EQ(ColourAt(bitmap, 2, 2).g, 252u);
  EXPECT_EQ(game.m_bUpdateTextureOnSetBits, 1);
  delete bitmap;
}

TEST_P(BadImageTest, CreatedBitmapIsDeleted) {
  const BadCase& c = GetParam();
  // With registering on, every bitmap the factory makes sits in m_CreatedBitmaps until deleted, so
  // a bitmap the loader leaked would leave the count one higher.
  game.m_bRegisterBitmaps = 1;
  int before = game.m_CreatedBitmaps.GetSize();
  // The count below only means something while the factory registers what it makes.
  IDibBitmap* probe = game.CreateBitmapObject();
  ASSERT_NE(probe, nullptr);
  ASSERT_EQ(game.m_CreatedBitmaps.GetSize(), before + 1);
  delete probe;
  ASSERT_EQ(game.m_CreatedBitmaps.GetSize(), before);
  // A null bitmap makes the loader create its own, which is what must be deleted on failure.
  EXPECT_EQ(c.load(&game, c.name, nullptr), nullptr);
  EXPECT_EQ(game.m_CreatedBitmaps.GetSize(), before);
}

// The base-name loaders, ImageLoad and ImageLoad_Alpha, take names without an extension; the
// others take the full file name.
INSTANTIATE_TEST_SUITE_P(
    Files, BadImageTest,
    ::testing::Values(BadCase{"truncated_png", ImageLoad_PNG, "images\\truncated.png"},
                      BadCase{"not_a_png", ImageLoad_PNG, "images\\notimage.png"},
                      BadCase{"png_wider_than_the_cap", ImageLoad_PNG, "images\\wide.png"},
                      BadCase{"png_taller_than_the_cap", ImageLoad_PNG, "images\\tall.png"},
                      BadCase{"interlaced_png", ImageLoad_PNG, "images\\interlaced.png"},
                      BadCase{"png_halved_to_nothing", ImageLoad_PNG, "images\\tiny.png"},
                      BadCase{"missing_png", ImageLoad_PNG, "images\\absent.png"},
                      BadCase{"truncated_png_alpha", ImageLoad_PNG_Alpha, "images\\truncated.png"},
                      BadCase{"corrupt_jpeg", ImageLoad_JPG, "images\\corrupt.jpg"},
                      BadCase{"cmyk_jpeg", ImageLoad_JPG, "images\\cmyk.jpg"},
                      BadCase{"jpeg_wider_than_the_cap", ImageLoad_JPG, "images\\wide.jpg"},
                      BadCase{"empty_jpeg", ImageLoad_JPG, "images\\empty.jpg"},
                      BadCase{"cmyk_jpeg_alpha", ImageLoad_JPG_Alpha, "images\\cmyk.jpg"},
                      BadCase{"base_with_only_a_refused_jpeg", ImageLoad, "images\\cmyk"},
                      BadCase{"base_with_nothing", ImageLoad_Alpha, "images\\absent"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.what); });

TEST_F(ImageTest, PvrLoadFailsWithoutItsFilesAndDeletesItsBitmap) {
  game.m_bRegisterBitmaps = 1;
  EXPECT_EQ(ImageLoad_PVR(&game, "images\\absent.txt"), nullptr);
  // A null app must fail too, and the count checked after covers both calls.
  EXPECT_EQ(ImageLoad_PVR(nullptr, "images\\absent.txt"), nullptr);
  EXPECT_EQ(game.m_CreatedBitmaps.GetSize(), 0);
}

// An interlaced PNG is not read, and the line says so with the file's name, whichever loader met it.
TEST_F(ImageTest, AnInterlacedPngIsRefusedWithItsReason) {
  // The unary plus turns each captureless lambda into a plain function pointer, so the braced list
  // has one element type for the range-for.
  for (auto load : {+[](CAppGraphics*app, const char*name) { return ImageLoad_PNG(app, name, nullptr); },
                    +[](CAppGraphics*app, const char*name) { return ImageLoad_PNG_Deferred(app, name); }}) {
    // Capturing anew for each loader compares each loader's line alone; GetCapturedStderr ends the
    // capture.
    testing::internal::CaptureStderr();
    EXPECT_EQ(load(&game, "images\\interlaced.png"), nullptr);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "sprocklet: the PNG image 'images\\interlaced.png' is interlaced, which the game does not read: "
        "save it without interlacing\n");
  }
}

// A PNG that is no PNG, is cut short or is more than 8192 pixels a side draws blank: one line names it
// and says why, as for an interlaced one.
TEST_F(ImageTest, APngThatDoesNotDecodeIsNamedWithItsReason) {
  const struct {
    const char* name;
    const char* why;
  } cases[] = {{"images\\notimage.png", "it is not a PNG file"},
               {"images\\truncated.png", "it is cut short"},
               {"images\\wide.png", "it is more than 8192 pixels a side"},
               {"images\\tall.png", "it is more than 8192 pixels a side"}};
  // Both over-size files share one reason, whichever side is too long.
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ImageLoad_PNG(&game, c.name, nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("sprocklet: the PNG image '") + c.name + "' is not read: " + c.why + "\n");
  }
}

TEST_F(ImageTest, DecoderErrorLeavesItsMessage) {
  // Emptying the buffer first means any text after the load can only have come from this failure.
  szJPGLastError[0] = 0;
  EXPECT_EQ(ImageLoad_JPG(&game, "images\\corrupt.jpg", nullptr), nullptr);
  EXPECT_GT(strlen(szJPGLastError), 0u);
}

// Each call lacks the app, the name or the stream; the bits still null at the end show no loader
// wrote into the given bitmap before refusing.
TEST_F(ImageTest, LoadersRefuseMissingArguments) {
  CWinDibBitmap* bitmap = NewBitmap();
  EXPECT_EQ(ImageLoad(nullptr, "images\\pick", bitmap), nullptr);
  EXPECT_EQ(ImageLoad(&game, nullptr, bitmap), nullptr);
  EXPECT_EQ(ImageLoad_PNG(nullptr, "images\\pick.png", bitmap), nullptr);
  EXPECT_EQ(ImageLoad_JPG(nullptr, "images\\pick.jpg", bitmap), nullptr);
  EXPECT_EQ(ImageLoad_JPG_FromStream(&game, nullptr, bitmap), nullptr);
  EXPECT_EQ(bitmap->GetBits(), nullptr);
  delete bitmap;
}

} // namespace
