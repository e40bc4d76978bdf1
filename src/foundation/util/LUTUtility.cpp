/*
 * Serves label texts from prebuilt tables instead of formatting a number on every call. One
 * process-wide State holds the tables, a mutex and an atomic flag; whoever finds the flag unset
 * takes the mutex and builds. The three lookups go through EnsureTables, read the tables without a
 * lock, and for a value past the tables warn through Logger and format it directly. Init may run
 * again: it replaces the logger and keeps the tables.
 */
#include "foundation/util/LUTUtility.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/util/NumberFormat.h"

namespace zarvo {

namespace {

struct Tables {
    std::vector<std::string> intLookUp;
    std::unordered_map<float, std::string> floatLUT;
    std::vector<std::string> intToMinuteAndSecondsLUT;
};

// The mutex guards the logger and the build. Once isInitialized is true the tables must not
// change, because lookups read them without locking.
struct State {
    std::mutex mutex;
    // Held weakly: the tables outlive the run's logger, which must end with its project.
    std::weak_ptr<IZarvoLog> logger;
    Tables tables;
    std::atomic<bool> isInitialized{false};
};

State& GetState() {
    static State state;
    return state;
}

std::shared_ptr<IZarvoLog> Logger() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.logger.lock();
}

// The caller must hold the mutex and have seen isInitialized false: a second run would append the
// integer and clock texts again. The release store comes last, so a thread that reads true also
// sees the finished tables.
void BuildLocked(State& state) {
    Tables& tables = state.tables;
    tables.intLookUp.reserve(LUTUtility::IntLookUpLimit);
    for (int i = 0; i < LUTUtility::IntLookUpLimit; ++i) {
        tables.intLookUp.push_back(std::to_string(i));
    }

    // The running float sum passes 20.9 to 21.000044, so the loop stops at 210 entries.
    tables.floatLUT.reserve(210);
    for (float a = 0.0f; a <= LUTUtility::FloatLookUpLimit; a += 0.1f) {
        const float hundredths = a * 100.0f;
        // Snapping to hundredths removes the drift of the running sum: 0.8000001 gives 80 and then
        // the key 0.8f, which a caller's 0.8f equals.
        const float key = std::nearbyint(hundredths) / 100.0f;  // default mode: halves to even
        tables.floatLUT.emplace(key, NumberFormat::N1(a));
    }

    tables.intToMinuteAndSecondsLUT.reserve(LUTUtility::MinuteAndSecondsLookUpLimit);
    for (int s = 0; s < LUTUtility::MinuteAndSecondsLookUpLimit; ++s) {
        tables.intToMinuteAndSecondsLUT.push_back(NumberFormat::MinutesAndSeconds(s));
    }
    state.isInitialized.store(true, std::memory_order_release);
}

// The tables, built first when needed (with the warning when a logger is already set).
const Tables& EnsureTables() {
    State& state = GetState();
    if (!state.isInitialized.load(std::memory_order_acquire)) {
        std::shared_ptr<IZarvoLog> logger;
        {
            std::lock_guard lock(state.mutex);
            if (!state.isInitialized.load(std::memory_order_relaxed)) {
                logger = state.logger.lock();
                BuildLocked(state);
            }
        }
        // Logged after the mutex is released: Logger locks the same non-recursive mutex, so a log
        // call that came back here for a text could block on itself.
        if (logger) {
            logger->LogWarning("LUTUtility used without initializing with GenerateMaps!");
        }
    }
    return state.tables;
}

}  // namespace

void LUTUtility::Init(std::shared_ptr<IZarvoLog> logger) {
    {
        // This scope must end before GenerateMaps, which locks the mutex again.
        std::lock_guard lock(GetState().mutex);
        GetState().logger = logger;
    }
    GenerateMaps();
}

void LUTUtility::GenerateMaps() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (!state.isInitialized.load(std::memory_order_relaxed)) {
        BuildLocked(state);
    }
}

bool LUTUtility::IsInitialized() {
    return GetState().isInitialized.load(std::memory_order_acquire);
}

std::string LUTUtility::GetIntStringFromLUT(int value) {
    const Tables& tables = EnsureTables();
    // The smallest int has no positive counterpart, so negating it below would overflow.
    if (value == std::numeric_limits<int>::min()) {
        return std::to_string(value);
    }
    const int magnitude = value < 0 ? -value : value;
    if (!tables.intLookUp.empty() && magnitude < static_cast<int>(tables.intLookUp.size())) {
        const std::string& text = tables.intLookUp[static_cast<std::size_t>(magnitude)];
        return value >= 0 ? text : NegativeSign + text;
    }
    if (auto logger = Logger()) {
        logger->LogWarning("Value {0} is not contained in the integer LUT", value);
    }
    return std::to_string(value);
}

std::string LUTUtility::GetFloatStringFromLUT(float value) {
    const Tables& tables = EnsureTables();
    // The match is exact: 0.3f is found, while 0.25f misses and N1 rounds it to "0.3". NaN equals
    // no key and also falls through.
    if (auto found = tables.floatLUT.find(value); found != tables.floatLUT.end()) {
        return found->second;
    }
    if (auto logger = Logger()) {
        logger->LogWarning("Value {0} is not contained in the floating point LUT", value);
    }
    return NumberFormat::N1(value);
}

std::string LUTUtility::GetMinuteAndSecondsString(int totalInSeconds) {
    const Tables& tables = EnsureTables();
    if (totalInSeconds < 0) {
        return tables.intToMinuteAndSecondsLUT.front();
    }
    if (totalInSeconds < MinuteAndSecondsLookUpLimit) {
        return tables.intToMinuteAndSecondsLUT[static_cast<std::size_t>(totalInSeconds)];
    }
    // From 1800 seconds on the text is formatted directly, and whole hours drop out: 3600 shows as
    // 0:00.
    if (auto logger = Logger()) {
        logger->LogWarning("GetMinuteAndSecondsString called with {0} which exceeds the limit of: {1}",
                           totalInSeconds, MinuteAndSecondsLookUpLimit);
    }
    return NumberFormat::MinutesAndSeconds(totalInSeconds);
}

}  // namespace zarvo
