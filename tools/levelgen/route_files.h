// The routes the repository keeps for the pack's levels (tools/levelgen/routes/level<N>.txt): the
// build checks each against the level it writes and puts it beside the levels; a developer's run of
// the search finds them anew when the levels change.
#pragma once

#include <string>
#include <vector>

#include "route.h"
#include "route_search.h"

namespace levelgen {

// The levels that carry a route: every level 1-250, the help screen's demo (19) and the mini-game's
// course (20) among them.
bool HasRoute(int level);
std::vector<int> RouteLevels();
// The bytes of the file of a level, as the pack holds it, its sections eased by the slack its route
// was found with.
std::vector<unsigned char> LevelFile(int level, const std::vector<int>& slack = {});
// A route file says the slack its level's sections were eased by on a comment line of this word;
// the slack of a route file's text, and of the route of a level kept in 'routes' ({} for none).
const char* const kSlackWord = "slack per section:";
std::vector<int> SlackOf(const std::string& journal);
std::vector<int> SlackIn(const std::string& routes, int level);
std::string RouteFileName(int level);
// A level that holds a secret item carries a second route, which takes the item on the way
// (levelgen::SecretLevels()): level<N>-secret.txt.
std::string SecretRouteFileName(int level);

// The windows a person's timing is given at a level: every jump of its route may come this many
// frames earlier or later (the tutorial's 6, the casual sets' 3, the hardcore sets' and bonus
// worlds' 2, a window of five frames, the mini-game's course as a casual level).
int WindowAsked(int level);
// The windows the search eases a level toward: those asked, but in the first half of a set of the
// three worlds, which is eased toward 2 frames more either way in a casual set (5) and 1 more in a
// hardcore set (3), so that the set asks more of a person's timing along it.
int WindowSought(int level);

// Plays the route kept in 'routes' on the level; "" when it finishes without a death, else why not.
std::string CheckRoute(int level, const std::string& routes, Route* route = nullptr);
// Plays the secret route kept in 'routes' on the level; "" when it takes the item and finishes
// without a death, else why not.
std::string CheckSecretRoute(int level, const std::string& routes, Route* route = nullptr);
// Reads a whole file into 'text'; false when it cannot be opened.
bool ReadText(const std::string& path, std::string* text);
// Checks every level's route, and every secret route, and copies them into 'out'; "" or what failed.
std::string CheckRoutes(const std::string& routes, const std::string& out);
// Finds the route of each level anew (search, needless jumps dropped, presses centred in their
// windows, jumps held for the middle of the lengths they may be held), and its secret route, and
// writes them into 'routes' with their figures, 'jobs' levels at once, each search keeping 'beam'
// states a step (0: the usual) and, with 'keepSlack', starting from the easing of each level's route
// kept there; with 'holdsOnly', each route kept there is only held anew so and written back. "" or
// what failed.
std::string SearchRoutes(const std::vector<int>& levels, const std::string& routes, int jobs, int beam = 0,
                         bool keepSlack = false, bool holdsOnly = false);

} // namespace levelgen
