// The routes the repository keeps for the pack's levels (tools/levelgen/routes/level<N>.txt): the
// build checks each against the level it writes and puts it beside the levels; a developer's run of
// the search finds them anew when the levels change.
#pragma once

#include <string>
#include <vector>

#include "route.h"
#include "route_search.h"

namespace levelgen {

// The levels that carry a route: every level 1-250 but the help screen's demo (19), the
// mini-game's course (20) among them.
bool HasRoute(int level);
std::vector<int> RouteLevels();
// The bytes of the file of a level, as the pack holds it.
std::vector<unsigned char> LevelFile(int level);
std::string RouteFileName(int level);

// The windows a person's timing is given at a level: every jump of its route may come this many
// frames earlier or later (the tutorial's 6, the casual sets' 3, the hardcore sets' and bonus
// worlds' 1, the mini-game's course as a casual level).
int WindowAsked(int level);

// Plays the route kept in 'routes' on the level; "" when it finishes without a death, else why not.
std::string CheckRoute(int level, const std::string& routes, Route* route = nullptr);
// Checks every level's route and copies it into 'out'; "" or what failed.
std::string CheckRoutes(const std::string& routes, const std::string& out);
// Finds the route of each level anew (search, needless jumps dropped, presses centred in their
// windows) and writes it into 'routes' with its figures, 'jobs' levels at once, each search keeping
// 'beam' states a step (0: the usual); "" or what failed.
std::string SearchRoutes(const std::vector<int>& levels, const std::string& routes, int jobs, int beam = 0);

} // namespace levelgen
