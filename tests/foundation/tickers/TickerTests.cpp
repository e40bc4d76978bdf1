/*
 * Checks the order in which a ticker calls its objects during an engine frame and what happens
 * when the lists change. An object given to the ticker is entered in a list for each ticking
 * interface it implements, so one Add can place it in several passes. In a frame the variable
 * tickables run first in the order they were added, then the tickables in reverse, then the late
 * tickables in reverse. Stepping the engine drives the passes, and the shared log records the
 * calls of a frame in one sequence.
 */
#include "foundation/tickers/Ticker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/tickers/MonoTicker.h"
#include "foundation/util/DevelopmentBuild.h"
#include "foundation/util/Reflection.h"
#include "support/RecordingLog.h"

namespace zarvo {
namespace {

using ::testing::ElementsAre;

// Shared by the objects of a test, so the order across different passes shows up too.
struct Log {
    std::vector<std::string> calls;
};

// Implements two ticking interfaces, so one Add yields both a normal and a late call in a frame.
class Probe : public ITickable, public ILateTickable {
public:
    Probe(Log& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Tick() override {
        _log.calls.push_back(_name);
        // Runs after the name is recorded, so an object that removes itself still shows up in that
        // pass.
        if (onTick) onTick();
    }
    void LateTick() override { _log.calls.push_back("late " + _name); }
    std::function<void()> onTick;

private:
    Log& _log;
    std::string _name;
};

// Adds no behaviour; it exists to have a different exact type from its base.
class DerivedProbe : public Probe {
public:
    using Probe::Probe;
};

class Variable : public IVariableTickable {
public:
    Variable(Log& log, std::string name, bool enabled)
        : _log(log), _name(std::move(name)), enabled(enabled) {}
    bool ConditionalRate() const override { return enabled; }
    void VariableTick() override { _log.calls.push_back("var " + _name); }

private:
    Log& _log;
    std::string _name;

public:
    // Read again in every frame, so a test can switch the object on without adding it again.
    bool enabled;
};

class TickerTest : public ::testing::Test {
protected:
    // Objects local to a test body are already destroyed at this point, so Dispose must drop its
    // entries without calling them.
    void TearDown() override { ticker.Dispose(); }
    std::vector<std::string> Frame() {
        log.calls.clear();
        engine.Step(0.016f);
        return log.calls;
    }
    engine::Engine engine;
    Ticker ticker;
    Log log;
};

TEST_F(TickerTest, VariableTickablesRunFirstInOrderThenTickablesInReverse) {
    Probe a(log, "A"), b(log, "B"), c(log, "C");
    Variable va(log, "A", true), vb(log, "B", false), vc(log, "C", true);
    // The interfaces are mixed on purpose: a variable tickable's place among the others does not
    // matter, only the order within its own list.
    for (IBaseTicker* t : std::initializer_list<IBaseTicker*>{&a, &va, &b, &vb, &c, &vc}) ticker.Add(t);
    EXPECT_THAT(Frame(), ElementsAre("var A", "var C", "C", "B", "A", "late C", "late B", "late A"));
    vb.enabled = true;
    EXPECT_THAT(Frame(), ElementsAre("var A", "var B", "var C", "C", "B", "A", "late C", "late B", "late A"));
}

TEST_F(TickerTest, ChangesDuringAPassFollowTheirRules) {
    Probe a(log, "A"), b(log, "B"), c(log, "C"), added(log, "added");
    ticker.Add(static_cast<ITickable*>(&a));
    ticker.Add(static_cast<ITickable*>(&b));
    ticker.Add(static_cast<ITickable*>(&c));
    // C (visited first) removes A, below it; B removes itself; C adds a new one.
    c.onTick = [&] {
        ticker.Remove(static_cast<ITickable*>(&a));
        ticker.Add(static_cast<ITickable*>(&added));
        c.onTick = nullptr;
    };
    b.onTick = [&] { ticker.Remove(static_cast<ITickable*>(&b)); };
    auto first = Frame();
    // Looser than an exact list: the late calls of this first frame are left open.
    EXPECT_THAT(first, ::testing::IsSupersetOf({"C", "B"}));
    EXPECT_EQ(std::count(first.begin(), first.end(), "C"), 1) << "no entry may be visited twice in one pass";
    EXPECT_EQ(std::count(first.begin(), first.end(), "A"), 0) << "a removed entry is not visited";
    EXPECT_EQ(std::count(first.begin(), first.end(), "added"), 0) << "additions wait for the next pass";
    // Remove takes an object out of every pass it is in.
    EXPECT_THAT(Frame(), ElementsAre("added", "C", "late added", "late C"));
}

TEST_F(TickerTest, DuplicatesTickTwiceAndOneRemoveLeavesOne) {
    Probe a(log, "A");
    ticker.Add(&a);
    ticker.Add(&a);
    EXPECT_THAT(Frame(), ElementsAre("A", "A", "late A", "late A"));
    // Takes one entry out of each list the object is in, so the second copy goes on ticking in
    // both passes.
    ticker.Remove(&a);
    EXPECT_THAT(Frame(), ElementsAre("A", "late A"));
    ticker.Remove(&a);
    EXPECT_TRUE(Frame().empty()) << "one Remove takes an object out of every pass";
}

// A scene component that ticks.
class Spinner : public engine::MonoBehaviour, public ITickable {
public:
    // Records nothing, so its entries show up in the warnings and the count but not in the calls
    // of a frame.
    void Tick() override {}
};

TEST_F(TickerTest, DevelopmentBuildsWarnOfDuplicatesAndStillAddThem) {
    skyrend::test::RecordingLog warnings;
    GlobalLogger::Set(&warnings);
    Probe a(log, "A");
    ticker.Add(&a);
    EXPECT_TRUE(warnings.Lines().empty());
    ticker.Add(&a);
    Spinner& spinner = engine::GameObject::Create("Spinner").AddComponent<Spinner>();
    ticker.Add(&spinner);
    ticker.Add(&spinner);
    // Detached before the checks, because the recorder is local to this test.
    GlobalLogger::ClearIfCurrent(&warnings);

    const auto warning = [](const std::type_info& list, const std::type_info& type, const std::string& name) {
        return "Warning: Found a duplicate " + NameOf(list) + " already in the list! Type: " + NameOf(type) +
               " Name: " + name;
    };
    // The second Add of the probe warns once for each of its two lists, the spinner once for its
    // single list. Only the spinner has an object name to report.
    if constexpr (IsDevelopmentBuild) {
        EXPECT_THAT(warnings.Lines(), ElementsAre(warning(typeid(ITickable), typeid(Probe), ""),
                                                  warning(typeid(ILateTickable), typeid(Probe), ""),
                                                  warning(typeid(ITickable), typeid(Spinner), "Spinner")));
    } else {
        EXPECT_TRUE(warnings.Lines().empty());
    }
    EXPECT_THAT(Frame(), ElementsAre("A", "A", "late A", "late A"));
    // Two entries for the probe and two for the spinner; late entries are not part of this count.
    EXPECT_EQ(Ticker::GetMonoTicker()->TickableCount(), 4u);
}

TEST_F(TickerTest, RemoveAnyMatchesTheExactTypeOnly) {
    Probe base(log, "base");
    DerivedProbe derived(log, "derived");
    ticker.Add(&base);
    ticker.Add(&derived);
    // The derived object is also a Probe, but its exact type differs, so it stays. The base object
    // leaves both passes.
    Ticker::GetMonoTicker()->RemoveAny(std::type_index(typeid(Probe)));
    EXPECT_THAT(Frame(), ElementsAre("derived", "late derived"));
}

TEST_F(TickerTest, DisposeEmptiesTheListsAndLaterAddsAreIgnored) {
    Probe a(log, "A");
    ticker.Add(&a);
    // TearDown disposes the ticker a second time, so repeated calls must be accepted.
    ticker.Dispose();
    EXPECT_EQ(Ticker::GetMonoTicker(), nullptr);
    ticker.Add(&a);
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
}  // namespace zarvo
