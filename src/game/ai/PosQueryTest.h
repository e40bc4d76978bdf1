#pragma once
// One weighted test of a position query: which test, how much its value counts (a negative weight turns a
// preference into an aversion), whether failing points are removed, and whether it measures from the
// querying body or from the target.

#include <vector>

#include "game/arena/TestDetails.h"
#include "game/arena/TestPoint.h"

namespace skyrend::game {

class PositionQuerySystem;

class PosQueryTest {
public:
    using TestFunction = void (PositionQuerySystem::*)(std::vector<TestPoint>& points,
                                                       const TestDetails& details, float testWeight,
                                                       bool testFilters, bool useOwnerLocation);

    PosQueryTest(TestFunction testFunction, float testWeight, bool testFilters,
                 bool useOwnerLocation) noexcept
        : _testFunction(testFunction),
          _testWeight(testWeight),
          _testFilters(testFilters),
          _useOwnerLocation(useOwnerLocation) {}

    void RunTest(PositionQuerySystem& system, std::vector<TestPoint>& points,
                 const TestDetails& details) const;

    float TestWeight() const noexcept { return _testWeight; }
    bool TestFilters() const noexcept { return _testFilters; }
    bool UseOwnerLocation() const noexcept { return _useOwnerLocation; }

private:
    TestFunction _testFunction;
    float _testWeight;
    bool _testFilters;
    bool _useOwnerLocation;
};

}  // namespace skyrend::game
