// The drawing layer's two halves and its passes, as their includes draw them: the batcher knows the
// back end but no pass, the back end knows the passes but not the batcher, and no pass knows either
// half, so nothing among them calls back into what calls it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tests' fixtures name their folder in the source tree (tests/fixtures), whether it exists or not.
const std::string kGraphics =
    std::filesystem::path(SPROCKLET_FIXTURES_DIR).parent_path().parent_path().string() + "/engine/graphics/";

// The drawing layer's headers a file includes.
std::set<std::string> Includes(const std::string& file) {
  std::ifstream in(kGraphics + file);
  EXPECT_TRUE(in) << file;
  std::set<std::string> found;
  std::string line;
  while (std::getline(in, line)) {
    const size_t at = line.find("#include \"");
    if (at == std::string::npos) continue;
    const size_t end = line.find('"', at + 10);
    if (end != std::string::npos) found.insert(line.substr(at + 10, end - at - 10));
  }
  return found;
}

struct Side {
  const char* name;
  std::vector<const char*> files, mayNotInclude;
  friend void PrintTo(const Side& s, std::ostream* os) { *os << s.name; }
};

class DrawingHouse : public ::testing::TestWithParam<Side> {};

TEST_P(DrawingHouse, NoFileReachesWhatCallsIt) {
  for (const char* file : GetParam().files) {
    const std::set<std::string> included = Includes(file);
    EXPECT_FALSE(included.empty()) << file << " read";
    for (const char* other : GetParam().mayNotInclude)
      EXPECT_EQ(included.count(other), 0u) << file << " includes " << other;
  }
}

const std::vector<const char*> kPassFiles = {
    "frame_hold.h", "frame_hold.cpp", "occlusion.h", "occlusion.cpp", "changed_area.h", "changed_area.cpp",
    "draw_merge.h", "draw_merge.cpp", "draw_plan.h", "draw_list.h",   "draw_list.cpp"};

INSTANTIATE_TEST_SUITE_P(
    Sides, DrawingHouse,
    ::testing::Values(
        Side{"Passes", kPassFiles, {"gl_renderer.h", "gl_backend.h", "gl_direct.h", "bitmap_hw.h"}},
        Side{"BackEnd", {"gl_backend.h", "gl_backend.cpp"}, {"gl_renderer.h", "gl_direct.h"}},
        Side{"FrontEnd",
             {"gl_renderer.h", "gl_renderer.cpp"},
             {"frame_hold.h", "occlusion.h", "changed_area.h", "draw_plan.h"}}),
    [](const ::testing::TestParamInfo<Side>& info) { return std::string(info.param.name); });

} // namespace
