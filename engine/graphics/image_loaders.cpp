// Choosing the image file (plain or double-resolution, JPEG or PNG), opening it, and premultiplied
// alpha. The decoding itself is in png_loader.cpp and jpeg_loader.cpp.
#include "image_loaders.h"

#include "app_graphics.h"
#include "dib_bitmap.h"
#include "files.h"
#include "image_pixels.h"

namespace {

// The name without a ".jpg" or ".png" ending.
CommonString BaseName(const char* name) {
  size_t len = strlen(name);
  // Only an exact lowercase ".jpg" or ".png" after at least one character is cut: "a.png" gives
  // "a", while ".png" and "x.PNG" stay whole.
  if (len > 4 && (strcmp(name + len - 4, ".jpg") == 0 || strcmp(name + len - 4, ".png") == 0)) {
    CommonString base;
    base.Format("%.*s", (int)(len - 4), name);
    return base;
  }
  return CommonString(name);
}

} // namespace

IDibBitmap* LoadImageFile(CAppGraphics* app, const char* name, IDibBitmap* bitmap, ImageDecodeFunc decode,
                          CommonString IDibBitmap::*nameField) {
  if (!app || !name) return nullptr;
  // Only a bitmap made here is deleted on failure, by the open call when the file can't be opened.
  // A caller's bitmap is kept, with its name field already set.
  bool created = bitmap == nullptr;
  if (created && !(bitmap = app->CreateBitmapObject())) return nullptr;
  if (nameField) bitmap->*nameField = name;
  CMemoryFile file;
  if (!DidLoadOpenImageFile1x_2x(app, file, bitmap, name, created)) return nullptr;
  if (decode(app, &file, bitmap)) return bitmap;
  if (created) SafeDelete(bitmap);
  return nullptr;
}

int DidLoadOpenImageFile1x_2x(CAppGraphics* app, CMemoryFile& file, IDibBitmap* bitmap, const char* name,
                              bool deleteOnFailure) {
  if (!app || !name) return 0;
  CommonString path2x = app->GetImagePathFor2XImage(CommonString(name));
  auto open2x = [&]() {
    if (path2x.IsEmpty() || !file.Open(app, path2x.c_str(), FILE_MODE_READ)) return false;
    if (bitmap) bitmap->m_b2xImage = 1;
    return true;
  };
  auto open1x = [&]() { return file.Open(app, name, FILE_MODE_READ) != 0; };
  // With double-resolution images on, the 2x path is tried first and the plain name after;
  // otherwise the other way round. m_b2xImage is set only when the 2x file opened.
  bool opened = app->m_b2xImages ? (open2x() || open1x()) : (open1x() || open2x());
  if (opened) return 1;
  if (deleteOnFailure) SafeDelete(bitmap);
  return 0;
}

int CanOpenImageFile2x(CAppGraphics* app, const char* name) {
  if (!app || !name || !app->m_b2xImages) return 0;
  CommonString path2x = app->GetImagePathFor2XImage(CommonString(name));
  if (path2x.IsEmpty()) return 0;
  CMemoryFile file;
  // The file is opened only to learn whether the 2x file is there, then closed. The answer is 0
  // whenever double-resolution images are off or there is no 2x path.
  int opened = file.Open(app, path2x.c_str(), FILE_MODE_READ | FILE_MODE_EXISTS);
  file.Close();
  return opened ? 1 : 0;
}

IDibBitmap* ImageLoad_PNG(CAppGraphics* app, const char* name, IDibBitmap* bitmap) {
  return LoadImageFile(app, name, bitmap, ImageDecode_PNG, &IDibBitmap::m_ImageFileName);
}

IDibBitmap* ImageLoad_PNG_Alpha(CAppGraphics* app, const char* name, IDibBitmap* bitmap) {
  return LoadImageFile(app, name, bitmap, ImageDecode_PNG_Alpha, nullptr);
}

IDibBitmap* ImageLoad(CAppGraphics* app, const char* name, IDibBitmap* bitmap) {
  if (!app || !name) return nullptr;
  CommonString base = BaseName(name);
  CommonString png = base + ".png";
  // A double-resolution PNG wins over any JPEG. Otherwise the JPEG, with its alpha from "_a.jpg",
  // is tried before the PNG.
  if (app->m_b2xImages && CanOpenImageFile2x(app, png.c_str()))
    return ImageLoad_PNG(app, png.c_str(), bitmap);

  // One texture upload for colour and alpha together.
  app->m_bUpdateTextureOnSetBits = 0;
  IDibBitmap* result = ImageLoad_JPG(app, (base + ".jpg").c_str(), bitmap);
  if (!result) {
    // The flag is back at 1 on every path past here.
    app->m_bUpdateTextureOnSetBits = 1;
    return ImageLoad_PNG(app, png.c_str(), bitmap);
  }
  // Without its "_a.jpg" the image is simply opaque.
  ImageLoad_JPG_Alpha(app, (base + "_a.jpg").c_str(), result);
  // This runs after the alpha is loaded, so the colour is scaled by it.
  if (app->m_bPremultiplyAlpha) ImagePremultiplyAlpha(result);
  app->m_bUpdateTextureOnSetBits = 1;
  if (result->HWUpdateTexture()) return result;
  // A failed upload deletes the bitmap only when the caller gave none.
  if (!bitmap) SafeDelete(result);
  return nullptr;
}

IDibBitmap* ImageLoad_Alpha(CAppGraphics* app, const char* name, IDibBitmap* bitmap) {
  if (!app || !name) return nullptr;
  CommonString base = BaseName(name);
  // JPEG first, then PNG.
  IDibBitmap* result = ImageLoad_JPG_Alpha(app, (base + ".jpg").c_str(), bitmap);
  if (result) return result;
  return ImageLoad_PNG_Alpha(app, (base + ".png").c_str(), bitmap);
}

void ImagePremultiplyAlpha(IDibBitmap* bitmap) {
  if (!bitmap || !bitmap->HasPixelsInRAM() || !bitmap->HasAlphaInRAM()) return;
  // Only 24-bit colour at 3 bytes a pixel, with both colour and alpha in RAM, is touched;
  // otherwise the bitmap stays as it is.
  if (bitmap->GetBitsPerPixel() != 24 || bitmap->GetBytesPerPixel() != 3) return;
  PremultiplyPixels(bitmap->GetBits(), bitmap->GetAlphaBits(),
                    (size_t)bitmap->GetStoredWidth() * (size_t)bitmap->GetStoredHeight());
}

void PremultiplyPixels(unsigned char* colour, const unsigned char* alpha, size_t count) {
  for (size_t i = 0; i < count; i++) {
    unsigned a = alpha[i];
    unsigned char* p = colour + 3 * i;
    // Dividing by 256: a = 128 turns 200 into 100, a = 0 gives 0, and a = 255 turns 255 into 254
    // (65025 >> 8).
    p[0] = (unsigned char)((p[0] * a) >> 8);
    p[1] = (unsigned char)((p[1] * a) >> 8);
    p[2] = (unsigned char)((p[2] * a) >> 8);
  }
}
