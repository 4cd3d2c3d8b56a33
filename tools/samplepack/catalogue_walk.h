// One walk over every asset the catalogue's rows name, for the sample-pack generator and the
// checks of what it writes.
#pragma once

#include "catalogue_data.h"

namespace catalogue {

// Every set of the catalogue.
const Set* const* AllSets(int* count);

// Atlases are reported once each with their distinct entry names; pictures once per file. The
// slot is where the name is first used.
struct Slot {
  Target target;
  int index;
  int frame;
  int width = 0, height = 0; // its pixel size (SizeOf), 0 where nothing gives one
};
class AssetVisitor {
public:
  virtual ~AssetVisitor() = default;
  virtual void Atlas(const char* atlas) = 0;
  virtual void AtlasEntry(const char* atlas, const char* name, const Slot& firstUse) = 0;
  // Png, Jpeg or Deferred (whose file is a PNG).
  virtual void Picture(const char* name, Source source, const Slot& firstUse) = 0;
  virtual void Font(const FontSpec& font) = 0;
};
void WalkAssets(AssetVisitor& visitor);

} // namespace catalogue
