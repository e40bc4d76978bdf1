#pragma once
// The host that runs the netcode self-tests from the command line: the scenarios by name, each under
// RunTest on one suite, one result line each; a failed scenario does not stop the ones after it.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/netcode_checks/Tests.h"

namespace vireo::debug {

struct ScenarioEntry {
    std::string_view Name;
    Routine (*Make)(Tests& suite);
};

// The 25 scenarios in the order the suite declares them.
std::span<const ScenarioEntry> AllScenarios();

struct ScenarioResult {
    std::string Name;
    bool Passed = false;
    std::string Failure;                      // the failure's text when it failed
    std::vector<std::string> WorkerFailures;  // failures its workers recorded, in either case
    double Seconds = 0;
};

// Runs each scenario in order on `suite`, writing "<name>: passed (<s> s)" or "<name>: FAILED: <text>"
// and a line per worker failure to `out`.
std::vector<ScenarioResult> RunScenarios(Tests& suite, std::span<const ScenarioEntry> scenarios,
                                         std::ostream& out);

// The game's --netcode-selftest: every scenario, or the one named. Returns the exit code: 0 when all
// passed, 1 when one failed, 2 for a name that is no scenario (the names are listed on `err`).
int RunNetcodeSelfTests(std::optional<std::string_view> name, std::ostream& out, std::ostream& err);

}  // namespace vireo::debug
