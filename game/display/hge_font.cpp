// hgeFont: reading the description, measuring, wrapping and drawing text.
#include "hge_font.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display.h"
#include "files.h"
#include "resources.h"
#include "surface.h"

namespace {

// The same six characters that isspace accepts in the C locale, without depending on the locale or
// needing an unsigned char argument.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void SkipSpaces(const char*& p) {
  while (IsSpace(*p))
    ++p;
}

// " , %d" as scanf reads it, without its undefined overflow: blanks, a comma, blanks, a number.
bool ReadCommaInt(const char*& p, long* out) {
  SkipSpaces(p);
  if (*p != ',') return false;
  ++p;
  SkipSpaces(p);
  const char* q = p;
  bool negative = false;
  // The sign is optional. A sign without a digit after it fails and leaves p where it was, because
  // only q has moved.
  if (*q == '-' || *q == '+') negative = *q++ == '-';
  if (*q < '0' || *q > '9') return false;
  long v = 0;
  // Digits are still consumed once the value passes a million but no longer added, so no run of
  // digits can overflow. For example, 12345678 reads as 1234567.
  for (; *q >= '0' && *q <= '9'; ++q)
    if (v < 1000000) v = v * 10 + (*q - '0');
  *out = negative ? -v : v;
  p = q;
  return true;
}

// -1 marks the first character that is not a hexadecimal digit, which ends the code in
// ReadCharLine.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Glyph rectangles beyond this are refused: no page is that large, and pen positions stay ints.
const long kLargestGlyphValue = 32767;

} // namespace

hgeFont::hgeFont(const char* name, bool)
    : spaceExtra(0), pre(), post(), buffer(), page(nullptr), height(0), scale(1.0f), proportion(1.0f),
      rotation(0), tracking(0), spacing(1.0f), colour(0xFFFFFFFFu), zOrder(0.5f) {
  // Every glyph starts empty. A character the file never describes is measured as '?' and drawn as
  // a space.
  for (myRect& g : glyph)
    g.Set(0, 0, 0, 0);
  if (!name) return;
  CommonString path = pathForResource(name, "fnt");
  // The plain name is tried first, then the same name with a 2x_ prefix.
  if (path.IsEmpty()) path = pathForResource(CommonString("2x_") + name, "fnt");
  IFile* file = path.IsEmpty() ? nullptr : _fopen(path.GetData(), "rb");
  if (!file) return;
  int size = file->GetSize();
  if (size > HGEFONT_MAX_FILE) size = HGEFONT_MAX_FILE;
  char* text = (char*)malloc((size_t)(size > 0 ? size : 0) + 1);
  // A failed allocation or empty file passes 0 bytes, and a short read passes only the bytes
  // actually read. LoadFromText returns at once on 0.
  int got = text && size > 0 ? (int)_fread(text, 1, (unsigned)size, file) : 0;
  _fclose(file);
  if (text) LoadFromText(text, got, name);
  free(text);
}

hgeFont::~hgeFont() { delete page; }

// Copies one line into line, cut to HGEFONT_MAX_LINE characters (line needs room for that plus the
// terminator). It returns the start of the next non-empty line, skipping blank lines, and returns
// null once the input is used up.
char* hgeFont::_get_line(char* source, char* line) {
  if (!source || !*source) return nullptr;
  int n = 0;
  char* p = source;
  for (; *p && *p != '\n' && *p != '\r'; ++p)
    if (n < HGEFONT_MAX_LINE) line[n++] = *p;
  line[n] = 0;
  while (*p == '\n' || *p == '\r')
    ++p;
  return p;
}

void hgeFont::LoadFromText(const char* data, int size, const char* name) {
  if (!data || size <= 0) return;
  if (size > HGEFONT_MAX_FILE) size = HGEFONT_MAX_FILE;
  // The data is copied and zero-terminated, because _get_line walks it as a C string.
  char* text = (char*)malloc((size_t)size + 1);
  if (!text) return;
  memcpy(text, data, (size_t)size);
  text[size] = 0;
  char line[HGEFONT_MAX_LINE + 1];
  char* next = _get_line(text, line);
  // Only text whose first line is exactly [HGEFONT] is read. Lines other than Bitmap and Char are
  // ignored, and a later Bitmap line replaces the earlier page.
  if (next && strcmp(line, "[HGEFONT]") == 0) {
    while ((next = _get_line(next, line)) != nullptr) {
      if (strncmp(line, "Bitmap", 6) == 0)
        ReadBitmapLine(line, name ? name : "");
      else if (strncmp(line, "Char", 4) == 0)
        ReadCharLine(line);
    }
  }
  free(text);
}

// "Bitmap = NAME": NAME replaces the file part of the font's own name and names the page picture.
void hgeFont::ReadBitmapLine(const char* line, const char* name) {
  const char* p = line + 6;
  SkipSpaces(p);
  if (*p != '=') return;
  ++p;
  SkipSpaces(p);
  const char* word = p;
  while (*p && !IsSpace(*p))
    ++p;
  size_t wordLength = (size_t)(p - word);
  // The page is loaded by resource name, which gets its ".png" from the loader.
  if (wordLength > 4 && strncmp(p - 4, ".png", 4) == 0) wordLength -= 4;
  if (wordLength == 0) return;
  const char* slash = strrchr(name, '\\');
  if (!slash) slash = strrchr(name, '/');
  // For a font name fonts/big and the word big_page, the page is fonts/big_page. A name without a
  // slash or backslash gives the bare word.
  size_t dirLength = slash ? (size_t)(slash - name) + 1 : 0;
  // A name that would be too long leaves the current page in place.
  if (dirLength + wordLength > HGEFONT_MAX_NAME) return;
  char pageName[HGEFONT_MAX_NAME + 1];
  memcpy(pageName, name, dirLength);
  memcpy(pageName + dirLength, word, wordLength);
  pageName[dirLength + wordLength] = 0;
  // The old page is freed only once the new name is built.
  delete page;
  page = new Surface(CommonString(pageName), PICTURE_PNG, false);
}

// "Char = C, x, y, w, h, a, b" with C quoted ("a") or in hexadecimal.
void hgeFont::ReadCharLine(const char* line) {
  const char* p = strchr(line, '=');
  if (!p) return;
  ++p;
  while (*p == ' ')
    ++p;
  int code;
  // A quoted character takes the byte after the quote. p then also skips a closing quote, so "a",
  // leaves p on the comma.
  if (*p == '"') {
    if (!p[1]) return;
    code = (unsigned char)p[1];
    p += p[2] ? 3 : 2;
  } else {
    long v = 0;
    int digits = 0;
    // Hex digits accumulate while the value is at most 255, so 41 gives code 65. A value such as
    // 100 reaches 256, and the line is refused below.
    for (int d; (d = HexDigit(*p)) >= 0; ++p, ++digits)
      if (v <= 255) v = v * 16 + d;
    if (digits == 0 || v > 255) return;
    code = (int)v;
  }
  // Stricter than a plain scan: a line short of its six numbers, or with a rectangle beyond the
  // page's possible sizes, is skipped rather than giving a glyph of undefined or negative extent.
  long values[6];
  // Six numbers must follow. Only the first four (x, y, w, h) are range-checked and used.
  for (long& v : values)
    if (!ReadCommaInt(p, &v)) return;
  for (int i = 0; i < 4; ++i)
    if (values[i] < 0 || values[i] > kLargestGlyphValue) return;
  long x = values[0], y = values[1], w = values[2], h = values[3];
  // The rectangle is stored as corners: x 10, y 20, w 8, h 12 gives (10,20)-(18,32). The font's
  // height follows the tallest glyph read.
  glyph[code].Set((float)x, (float)y, (float)(x + w), (float)(y + h));
  pre[code] = 0;
  post[code] = 0;
  if ((float)h > height) height = (float)h;
}

float hgeFont::GetStringWidth(const char* text) const {
  if (!text) return 0;
  float best = 0;
  const char* p = text;
  // Each line is measured separately and the widest wins; the line breaks between lines add
  // nothing.
  while (*p) {
    float line = 0;
    for (; *p && *p != '\n'; ++p) {
      int code = (unsigned char)*p;
      if (glyph[code].IsEmpty()) code = '?';
      line += glyph[code].GetWidth() + pre[code] + post[code] + tracking;
    }
    if (line > best) best = line;
    while (*p == '\n' || *p == '\r')
      ++p;
  }
  // For example, a widest line of 100 at scale 0.5 and proportion 1 measures 50.
  return scale * best * proportion;
}

int hgeFont::GlyphOf(const char* p) const {
  int code = (unsigned char)*p;
  // Because a missing glyph comes back as a space, Render also gives it the space gap.
  return glyph[code].IsEmpty() ? ' ' : code;
}

int hgeFont::PenAlign(float x, int align, const char* text) const {
  // align & 3 chooses the anchor: 1 ends the text at x, 2 centres it after truncating the half
  // width, and anything else starts at x. For example, x 200 with width 61, centred, starts at
  // 170.
  switch (align & 3) {
  case 1:
    return (int)(x - GetStringWidth(text));
  case 2:
    return (int)(x - (int)(GetStringWidth(text) / 2));
  default:
    return (int)x;
  }
}

void hgeFont::Render(float x, float y, int align, const char* text) {
  if (!text) return;
  int penX = PenAlign(x, align, text);
  // y is taken as the vertical middle of the first line.
  int penY = (int)(y - height * scale / 2);
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      // Each newline moves down by height * scale * spacing and re-aligns the pen on the text that
      // follows it.
      penY += (int)(height * scale * spacing);
      penX = PenAlign(x, align, p + 1);
      continue;
    }
    int code = GlyphOf(p);
    // Spaces, and characters drawn as spaces, get 5 + spaceExtra pixels of extra advance, not
    // scaled.
    if (code == ' ') penX += spaceExtra + 5;
    float drawX = (float)penX + pre[code] * scale * proportion;
    if (display && !glyph[code].IsEmpty())
      display->Blit(drawX, (float)penY, page, &glyph[code], true, scale, scale);
    // The pen advances by the glyph width plus post plus tracking, scaled, and is truncated to an
    // int after every glyph.
    penX = (int)(drawX + (glyph[code].GetWidth() + post[code] + tracking) * scale * proportion);
  }
}

void hgeFont::Render(float x, float y, int align, const char* text, ColorRGB c) {
  if (!display) return;
  display->SetNoBlackEdgesMode();
  // The current blend is saved and restored around the coloured draw. The display's alpha is kept,
  // while the tint becomes c.
  int r = lastBlendR, g = lastBlendG, b = lastBlendB, a = lastBlendA;
  display->SetBlending(display->alpha, c.r, c.g, c.b);
  Render(x, y, align, text);
  // The cache keeps requested values as they were; vertices clamp them when drawn.
  display->SetBlending(a, r, g, b);
  display->SetNormalMode();
}

void hgeFont::printf(float x, float y, int align, const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  // Output longer than the buffer is cut, and the last byte is forced to zero.
  vsnprintf(buffer, sizeof buffer - 1, format, args);
  va_end(args);
  buffer[sizeof buffer - 1] = 0;
  Render(x, y, align, buffer);
}

int hgeFont::printfb(float x, float y, float w, float h, int align, const char* format, ...) {
  if (!format) return 0;
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer - 1, format, args);
  va_end(args);
  buffer[sizeof buffer - 1] = 0;

  // Wraps in place: spaces inside buffer become newlines wherever the line so far is wider than w.
  // The lines are then aligned in the box, and the count of lines is returned.
  char* lineStart = buffer;
  char* word = buffer;
  char* lastBreak = nullptr;
  for (;;) {
    char* end = word;
    while (*end && *end != ' ' && *end != '\n')
      ++end;
    char saved = *end;
    *end = 0;
    // The line so far, up to the end of the current word, is measured by terminating it there for
    // a moment.
    float width = GetStringWidth(lineStart);
    *end = saved;
    if (width > w) {
      if (word == lineStart) {
        // A word wider than the box stands alone on its line.
        if (*end == 0) break;
        *end = '\n';
      } else if (lastBreak) {
        *lastBreak = '\n';
        // The space before this word became the break, so measuring continues from this word's
        // line.
        lineStart = lastBreak + 1;
      }
    }
    if (*end == '\n') {
      lastBreak = end;
      lineStart = word = end + 1;
      continue;
    }
    if (*end == 0) break;
    lastBreak = end;
    word = end + 1;
  }

  // Lines are counted from the newlines after wrapping; text without any counts as 1.
  int n = 1;
  for (const char* p = buffer; *p; ++p)
    if (*p == '\n') ++n;
  // The block's total height, used for vertical alignment: align & 12 of 4 puts the block at the
  // bottom of the box, and 8 centres it.
  float hh = height * spacing * scale * (float)n;
  float tx = x, ty = y;
  if ((align & 3) == 1)
    tx = (float)(int)(x + w);
  else if ((align & 3) == 2)
    tx = (float)(int)(x + (int)(w / 2));
  if ((align & 12) == 4)
    ty = (float)(int)(y + (h - hh));
  else if ((align & 12) == 8)
    ty = (float)(int)(y + (int)((h - hh) / 2));
  // Render takes ty as the middle of the first line, not its top.
  Render(tx, ty, align, buffer);
  return n;
}
