/*
 * Runs the self-tests by name or all in turn, and reports them as text and as an exit code. A
 * constant table pairs each scenario's name with a function that creates its routine on a given
 * suite. The entry point narrows that table to the chosen span, and the runner steps through the
 * span on one shared suite, turning exceptions into results. Failures on worker threads are
 * collected and printed beside each result but do not change whether it passed.
 */
#include "devtools/netcode_checks/SelfTestRun.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <iomanip>
#include <ostream>

namespace vireo::debug {
namespace {

// Builds the printed name and the call from the same token, so a renamed scenario cannot keep its
// old name in the table.
#define SKYREND_SCENARIO(name)                            \
    ScenarioEntry {                                       \
#name, [](Tests & suite) { return suite.name(); } \
    }

// The order here is the order of the run, and the array's size follows from the entries. A
// scenario must be listed to be run or found by name.
constexpr std::array Scenarios{
    SKYREND_SCENARIO(TestCreateServer),
    SKYREND_SCENARIO(TestRapidStartStop),
    SKYREND_SCENARIO(TestConnectSingleClient),
    SKYREND_SCENARIO(TestApproval),
    SKYREND_SCENARIO(TestMultipleClientSingleServer),
    SKYREND_SCENARIO(TestBasicReliable),
    SKYREND_SCENARIO(TestBasicPacketLoss),
    SKYREND_SCENARIO(TestBasicLatencyJitter),
    SKYREND_SCENARIO(TestBasicReliableFull),
    SKYREND_SCENARIO(TestBasicReliableFragmenting),
    SKYREND_SCENARIO(TestReliableFragmentingPacketLoss),
    SKYREND_SCENARIO(TestReliableFragmentingRandomLatency),
    SKYREND_SCENARIO(TestReliableFragmentingFull),
    SKYREND_SCENARIO(TestNetworkSimulator),
    SKYREND_SCENARIO(TestBasicDataWriter),
    SKYREND_SCENARIO(TestBitPacking),
    SKYREND_SCENARIO(TestVarInts),
    SKYREND_SCENARIO(TestSingles),
    SKYREND_SCENARIO(TestAccumulatingDelta),
    SKYREND_SCENARIO(TestMeasureWriter),
    SKYREND_SCENARIO(TestBasicMessageAPI),
    SKYREND_SCENARIO(TestBasicMessageTypeHandling),
    SKYREND_SCENARIO(TestServerMessageTargets),
    SKYREND_SCENARIO(TestSnapshotBufferQueries),
    SKYREND_SCENARIO(TestPriorityQueue),
};

#undef SKYREND_SCENARIO

}  // namespace

// The span points at a constant with static lifetime, so it can be kept for as long as the program
// runs.
std::span<const ScenarioEntry> AllScenarios() {
    return Scenarios;
}

std::vector<ScenarioResult> RunScenarios(Tests& suite, std::span<const ScenarioEntry> scenarios,
                                         std::ostream& out) {
    std::vector<ScenarioResult> results;
    for (const ScenarioEntry& scenario : scenarios) {
        ScenarioResult result;
        result.Name = std::string(scenario.Name);
        // Cleared before each scenario, so that failures kept from an earlier one are not reported
        // under this name.
        suite.ClearWorkerFailures();
        const auto start = std::chrono::steady_clock::now();
        // A scenario fails by throwing. Both handlers keep the exception inside the loop, so the
        // remaining scenarios still run.
        try {
            suite.RunTest(scenario.Make(suite));
            result.Passed = true;
        } catch (const std::exception& e) {
            result.Failure = e.what();
        } catch (...) {
            result.Failure = "unknown failure";
        }
        result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.WorkerFailures = suite.WorkerFailures();
        if (result.Passed) {
            out << result.Name << ": passed (" << std::fixed << std::setprecision(2) << result.Seconds
                << " s)\n";
        } else {
            out << result.Name << ": FAILED: " << result.Failure << '\n';
        }
        for (const std::string& failure : result.WorkerFailures) {
            out << result.Name << ": on a worker thread: " << failure << '\n';
        }
        // Makes each result visible at once, even when a later scenario hangs or ends the process.
        out.flush();
        results.push_back(std::move(result));
    }
    return results;
}

// Returns 0 when all chosen scenarios passed, 1 when at least one failed and 2 when the name is
// unknown. The name must match exactly, including case.
int RunNetcodeSelfTests(std::optional<std::string_view> name, std::ostream& out, std::ostream& err) {
    std::span<const ScenarioEntry> chosen = AllScenarios();
    if (name) {
        const auto found = std::find_if(chosen.begin(), chosen.end(),
                                        [&](const ScenarioEntry& entry) { return entry.Name == *name; });
        if (found == chosen.end()) {
            err << "no netcode self-test is named \"" << *name << "\"; the self-tests are:\n";
            for (const ScenarioEntry& entry : chosen) err << "  " << entry.Name << '\n';
            return 2;
        }
        // A view of the one matching table entry, so a single scenario takes the same path as the
        // full run.
        chosen = std::span<const ScenarioEntry>(&*found, 1);
    }
    Tests suite;
    const std::vector<ScenarioResult> results = RunScenarios(suite, chosen, out);
    const auto failed =
        std::count_if(results.begin(), results.end(), [](const auto& r) { return !r.Passed; });
    // With 25 results and 2 failures this prints 23 of 25, and the return value is 1.
    out << results.size() - std::size_t(failed) << " of " << results.size() << " netcode self-tests passed\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace vireo::debug
