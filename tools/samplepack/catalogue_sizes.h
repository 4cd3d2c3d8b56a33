// The sample pack's pixel sizes of the catalogue's pictures: the generator's table beside the
// game's rows, which the game itself never reads.
#pragma once

#include <cstdint>

#include "catalogue_data.h"

namespace catalogue {

// The pixel size the sample pack draws a picture at: twice the logical size its screen shows it
// at (the game draws at scale 0.5), or the size a stretched picture needs. The key is a sprite's
// name, else the pattern of the run that names it, else the atlas it is an entry of.
struct ArtSize {
  const char* key;
  int16_t width, height;
};
const ArtSize* ArtSizes(int* count);
// The size of a sprite of the run in the atlas (null for a picture of its own): the table's, else
// twice the logical "WxH" the name carries ("w2_200x40" is 400 x 80). False when neither gives one.
bool SizeOf(const char* name, const Run& run, const char* atlas, int* width, int* height);
// The logical "WxH" a name carries; false when it has none.
bool LogicalSizeInName(const char* name, int* width, int* height);

} // namespace catalogue
