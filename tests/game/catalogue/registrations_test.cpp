// Every registration of the world, interface, particle, background and character loaders (the
// global, the slot, the way of loading and the name) against a table written down apart from the
// rows the game and the sample pack are made of: a misspelt or misplaced name in the rows shows
// here, where the pack made from the same rows cannot show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue_data.h"
#include "catalogue_rows.h"
#include "catalogue_walk.h"
#include "expected_registrations.h"

using namespace catalogue;

namespace {

using written::Registration;
using written::Show;

const char* SourceName(Source s) {
  switch (s) {
  case Source::Atlas:
    return "atlas";
  case Source::Png:
    return "png";
  case Source::Jpeg:
    return "jpeg";
  case Source::Deferred:
    return "deferred";
  }
  return "?";
}

// What the game's rows register, for the loaders the table covers.
std::set<Registration> Registered(const std::set<std::string>& loaders) {
  std::set<Registration> out;
  int count = 0;
  const Set* const* sets = AllSets(&count);
  char name[kMaxNameLength];
  for (int s = 0; s < count; ++s) {
    if (!loaders.count(sets[s]->loader)) continue;
    for (int r = 0; r < sets[s]->runCount; ++r) {
      const catalogue::Run& run = sets[s]->runs[r];
      for (int i = 0; i < SlotCount(run); ++i) {
        Registration reg{sets[s]->loader, ShapeOf(run.target).name, 0, 0, SourceName(run.source), ""};
        SlotAt(run, i, &reg.index, &reg.frame);
        reg.name = ExpandName(run, i, name, sizeof name) ? name : "(no name)";
        out.insert(reg);
      }
    }
  }
  return out;
}

std::string Listed(const std::vector<Registration>& regs) {
  std::string text;
  for (size_t i = 0; i < regs.size() && i < 30; ++i)
    text += "\n  " + Show(regs[i]);
  if (regs.size() > 30) text += "\n  ... " + std::to_string(regs.size() - 30) + " more";
  return text;
}

TEST(Registrations, EveryLoaderFillsExactlyTheSlotsItsTableNames) {
  std::vector<std::string> faults;
  const std::set<Registration> expected = written::Registrations(&faults);
  ASSERT_TRUE(faults.empty()) << "unreadable lines of the table: " << faults[0];
  std::set<std::string> loaders;
  for (const Registration& r : expected)
    loaders.insert(r.loader);
  const std::set<Registration> registered = Registered(loaders);

  std::vector<Registration> missing, unexpected;
  std::set_difference(expected.begin(), expected.end(), registered.begin(), registered.end(),
                      std::back_inserter(missing));
  std::set_difference(registered.begin(), registered.end(), expected.begin(), expected.end(),
                      std::back_inserter(unexpected));
  EXPECT_TRUE(missing.empty()) << missing.size()
                               << " registrations the game does not make:" << Listed(missing);
  EXPECT_TRUE(unexpected.empty()) << unexpected.size()
                                  << " registrations the table does not name:" << Listed(unexpected);
}

} // namespace
