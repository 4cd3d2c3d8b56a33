// Reading part of a screenshot as a person would, with the tesseract OCR program: the part cut out,
// in grey, enlarged smoothly on a white margin, and read as one line or as a block of lines.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "png_file_writer.h"
#include "program_run.h"

namespace ocr {

inline bool Available() { return system("command -v tesseract >/dev/null 2>&1") == 0; }

// A part of a picture: left, top, right and bottom (exclusive) in its pixels.
struct Box {
  int x0, y0, x1, y1;
};

enum Layout { kLine = 7, kBlock = 6 };

// What tesseract reads in the box of an RGBA picture (rows from the top), enlarged k times (the
// program reads letters of about 20 pixels best). The work files go in dir, the pictures read as
// ocr<N>.png. Runs of white space become one space; the ends are trimmed.
inline std::string Read(const uint8_t* rgba, int width, int height, Box box, int k, Layout layout,
                        const std::string& dir, const std::string& only = "") {
  box.x0 = std::max(box.x0, 0), box.y0 = std::max(box.y0, 0);
  box.x1 = std::min(box.x1, width), box.y1 = std::min(box.y1, height);
  if (box.x1 - box.x0 < 2 || box.y1 - box.y0 < 2) return "";
  const int w = box.x1 - box.x0, h = box.y1 - box.y0, margin = 16;
  auto grey = [&](int x, int y) {
    x = std::min(std::max(x, 0), w - 1), y = std::min(std::max(y, 0), h - 1);
    const uint8_t* c = rgba + ((size_t)(box.y0 + y) * width + box.x0 + x) * 4;
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
  };
  // Light letters on a dark ground are turned dark on light, and the greys stretched from black to
  // white, as the program reads best.
  double mean = 0, lo = 255, hi = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double g = grey(x, y);
      mean += g, lo = std::min(lo, g), hi = std::max(hi, g);
    }
  const bool invert = mean / (w * h) < (lo + hi) / 2;
  const double span = std::max(hi - lo, 1.0);
  const int W = w * k + 2 * margin, H = h * k + 2 * margin;
  PngRows rows(H, std::vector<png_byte>((size_t)W * 4, 255));
  for (int Y = 0; Y < h * k; ++Y)
    for (int X = 0; X < w * k; ++X) {
      const double fx = (X + 0.5) / k - 0.5, fy = (Y + 0.5) / k - 0.5;
      const int ix = (int)std::floor(fx), iy = (int)std::floor(fy);
      const double tx = fx - ix, ty = fy - iy;
      double v = (grey(ix, iy) * (1 - tx) + grey(ix + 1, iy) * tx) * (1 - ty) +
                 (grey(ix, iy + 1) * (1 - tx) + grey(ix + 1, iy + 1) * tx) * ty;
      v = (v - lo) * 255 / span;
      if (invert) v = 255 - v;
      png_byte* p = &rows[Y + margin][(size_t)(X + margin) * 4];
      p[0] = p[1] = p[2] = (png_byte)std::min(255.0, std::max(0.0, v + 0.5));
    }
  static int serial = 0;
  const std::string name = "ocr" + std::to_string(++serial);
  const std::string in = dir + "/" + name + ".png", out = dir + "/" + name;
  if (!WritePngFile(in, W, H, 8, PNG_COLOR_TYPE_RGBA, false, rows).empty()) return "";
  // On one thread: tesseract's OpenMP threads wait for each other by spinning, which on a busy machine
  // (a load of 60) stretches one small picture's read from a second to minutes.
  std::string command =
      "OMP_THREAD_LIMIT=1 tesseract '" + in + "' '" + out + "' --psm " + std::to_string((int)layout);
  if (!only.empty()) command += " -c tessedit_char_whitelist='" + only + "'";
  command += " >/dev/null 2>&1";
  if (system(command.c_str()) != 0) return "";
  std::string text = program_run::Slurp(out + ".txt"), clean;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
    if (blank) {
      if (!clean.empty() && clean.back() != ' ') clean += ' ';
    } else {
      clean += c;
    }
  }
  while (!clean.empty() && clean.back() == ' ')
    clean.pop_back();
  return clean;
}

// How alike two texts are, from 0 to 1: one less the characters to change, insert or delete to
// turn one into the other, over the longer length.
inline double Likeness(const std::string& a, const std::string& b) {
  if (a.empty() && b.empty()) return 1;
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return 1.0 - (double)row[b.size()] / (double)std::max(a.size(), b.size());
}

} // namespace ocr
