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

struct Registration {
  std::string loader, target;
  int index, frame;
  std::string source, name;
  bool operator<(const Registration& o) const {
    return std::tie(loader, target, index, frame, source, name) <
           std::tie(o.loader, o.target, o.index, o.frame, o.source, o.name);
  }
};

std::string Show(const Registration& r) {
  return r.loader + " " + r.target + "[" + std::to_string(r.index) + "][" + std::to_string(r.frame) + "] " +
         r.source + " \"" + r.name + "\"";
}

bool Range(const std::string& text, int* first, int* last) {
  if (text.empty() || !isdigit((unsigned char)text[0])) return false;
  size_t dash = text.find('-');
  *first = std::stoi(text.substr(0, dash));
  *last = dash == std::string::npos ? *first : std::stoi(text.substr(dash + 1));
  return *last >= *first;
}

// The names of a run "a..b": the number (all its digits) or the single letter where a and b first
// differ counts up from a's to b's, a number keeping as many digits as a has there.
bool RunNames(const std::string& a, const std::string& b, std::vector<std::string>* names) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i])
    ++i;
  if (i == a.size() || i == b.size()) return false;
  if (isdigit((unsigned char)a[i]) && isdigit((unsigned char)b[i])) {
    size_t start = i, endA = i, endB = i;
    while (start > 0 && isdigit((unsigned char)a[start - 1]))
      --start;
    while (endA < a.size() && isdigit((unsigned char)a[endA]))
      ++endA;
    while (endB < b.size() && isdigit((unsigned char)b[endB]))
      ++endB;
    if (a.substr(endA) != b.substr(endB)) return false;
    const int first = std::stoi(a.substr(start, endA - start)),
              last = std::stoi(b.substr(start, endB - start));
    const size_t width = endA - start;
    for (int v = first; v <= last; ++v) {
      std::string digits = std::to_string(v);
      if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
      names->push_back(a.substr(0, start) + digits + a.substr(endA));
    }
  } else if (isalpha((unsigned char)a[i]) && isalpha((unsigned char)b[i]) &&
             a.substr(i + 1) == b.substr(i + 1)) {
    for (char c = a[i]; c <= b[i]; ++c)
      names->push_back(a.substr(0, i) + c + a.substr(i + 1));
  }
  return !names->empty() && names->back() == b;
}

// The table's registrations; a line it cannot read goes into faults.
std::set<Registration> Expected(std::vector<std::string>* faults) {
  std::set<Registration> out;
  std::istringstream lines(kExpectedRegistrations);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string loader, target, indexes, frames, source, names;
    int i0, i1, f0, f1;
    if (!(words >> loader >> target >> indexes >> frames >> source >> names) || !Range(indexes, &i0, &i1) ||
        !Range(frames, &f0, &f1) || (i0 != i1 && f0 != f1)) {
      faults->push_back(line);
      continue;
    }
    const int slots = (i1 - i0 + 1) * (f1 - f0 + 1);
    std::vector<std::string> list;
    size_t run = names.find("..");
    if (run != std::string::npos) {
      if (!RunNames(names.substr(0, run), names.substr(run + 2), &list)) list.clear();
    } else {
      std::istringstream parts(names);
      for (std::string name; std::getline(parts, name, ',');)
        list.push_back(name);
      if (list.size() == 1) list.assign(slots, list[0]); // one name in every slot
    }
    if ((int)list.size() != slots) {
      faults->push_back(line + " (" + std::to_string(list.size()) + " names for " + std::to_string(slots) +
                        " slots)");
      continue;
    }
    for (int k = 0; k < slots; ++k) {
      Registration r{loader, target, i0 == i1 ? i0 : i0 + k, f0 == f1 ? f0 : f0 + k, source, list[k]};
      if (!out.insert(r).second) faults->push_back("twice: " + Show(r));
    }
  }
  return out;
}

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
  const std::set<Registration> expected = Expected(&faults);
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
