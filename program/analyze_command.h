#pragma once
// lantern-hollow --analyze [--deals N] [--seed S] [--json] [--levels DIR] [--budget STATES] LEVEL...
// LEVEL is a level number (the packaged levels, or DIR's) or the path of a level's layout file
// ("mylevels/042.txt"). The deals play in a throw-away data folder, so no profile is touched.
namespace lh {
int RunAnalyzer(int argc, char** argv);
}  // namespace lh
