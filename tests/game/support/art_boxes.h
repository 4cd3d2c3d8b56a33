// The sample pack's pictures by name, for tests of what a screen lays out over them: the pixels of
// a picture (a standalone "2x_" image or an atlas entry), the box its opaque pixels fill, and the
// colour it shows under a part of it.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "atlas.h"
#include "program_run.h"
#include "screen_colours.h"

namespace art_boxes {

using program_run::Picture;

// A box in a picture's pixels, right and bottom exclusive.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The picture of that name: its own image, or the entry of whichever of the pack's atlases holds
// it; false when the pack has neither.
inline bool ArtPicture(const std::string& name, Picture* out) {
  namespace fs = std::filesystem;
  const std::string own = screen_colours::kImages + "/2x_" + name + ".png";
  if (fs::exists(own)) return program_run::ReadPng(own, out);
  for (const auto& file : fs::directory_iterator(screen_colours::kImages)) {
    if (file.path().extension() != ".cfg") continue;
    const std::string atlasName = file.path().stem().string();
    const std::string index = program_run::Slurp(file.path().string());
    Atlas atlas;
    const char* why = nullptr;
    if (atlas.ReadIndex((const unsigned char*)index.data(), (int)index.size(), &why) != 1) continue;
    for (int page = 0; page < atlas.pageCount; ++page)
      for (int e = 0; e < atlas.pages[page]->count; ++e) {
        const SurfaceInfo* s = atlas.pages[page]->entries[e];
        if (name != s->name) continue;
        Picture sheet;
        if (!program_run::ReadPng(screen_colours::kImages + "/" + atlasName + std::to_string(page) + ".png",
                                  &sheet))
          return false;
        out->width = s->width;
        out->height = s->height;
        out->rgba.assign((size_t)s->width * s->height * 4, 0);
        for (int y = 0; y < s->height; ++y)
          std::copy_n(sheet.At(s->atlasX, s->atlasY + y), (size_t)s->width * 4,
                      &out->rgba[(size_t)y * s->width * 4]);
        return true;
      }
  }
  return false;
}

// The box of the picture's pixels that are more than faintly opaque.
inline Box OpaqueBox(const Picture& p) {
  Box b{p.width, p.height, 0, 0};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.At(x, y)[3] > 32) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
      }
  return b;
}

// Where the opaque part of a picture lands on the screen when drawn centred on (x, y) at scale s
// (a "2x_" picture at 0.5 shows at its logical size): left, top, right and bottom in logical pixels.
struct Placed {
  double left, top, right, bottom;
};
inline Placed Place(const Picture& p, double x, double y, double s) {
  const Box b = OpaqueBox(p);
  return {x + (b.x0 - p.width / 2.0) * s, y + (b.y0 - p.height / 2.0) * s, x + (b.x1 - p.width / 2.0) * s,
          y + (b.y1 - p.height / 2.0) * s};
}

// The relative luminance of a colour (sRGB, as the contrast ratio of text to its ground is taken).
inline double Luminance(unsigned rgb) {
  auto channel = [](unsigned v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8 & 255) + 0.0722 * channel(rgb & 255);
}

inline double Contrast(unsigned a, unsigned b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace art_boxes
