/*
 * Checks how a signal keeps, calls and removes its listeners, above all when a listener changes
 * the signal while it is being fired. Probes append their names to a shared call list, so the
 * order of that list shows which listeners ran and when. A probe can also carry an action that
 * registers, removes, fires, disposes or throws from inside its own call. Many tests fire twice:
 * the first result shows the effect during the change, the second the list that it left behind.
 */
#include "foundation/signals/Signal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/signals/ProjectInstalledSignal.h"

namespace zarvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Calls = std::vector<std::string>;

// A listener owner that records its calls and may act on the signal while being called.
class Probe {
public:
    Probe(std::string name, Calls& calls) : _name(std::move(name)), _calls(calls) {}

    void OnFire() {
        // Recorded before the action runs, so the name is in the list even when the action throws
        // or disposes the signal.
        _calls.push_back(_name);
        if (action) {
            action();
        }
    }
    void OnOther() { _calls.push_back(_name + ".other"); }
    void OnConstFire() const { _calls.push_back(_name + ".const"); }

    std::function<void()> action;

private:
    std::string _name;
    Calls& _calls;
};

// Free functions have no owner to hold a call list, so they reach it through this pointer. A test
// must set it before firing a signal that has one of them registered; merely registering or
// removing them does not need it.
Calls* freeCalls = nullptr;
void FreeListener() {
    freeCalls->push_back("free");
}
void OtherFreeListener() {
    freeCalls->push_back("other free");
}

// One signal with four probes registered in order a, b, c, d.
struct Bench {
    // The body runs after the members are constructed, so the probes declared further down already
    // exist when their addresses are registered.
    Bench() {
        for (Probe* probe : {&a, &b, &c, &d}) {
            signal.Register(probe, &Probe::OnFire);
        }
    }
    // Returns a copy of the names from this one Fire; what earlier ones recorded is cleared first.
    Calls FireOnce() {
        calls.clear();
        signal.Fire();
        return calls;
    }

    Calls calls;
    Signal<> signal;
    Probe a{"a", calls};
    Probe b{"b", calls};
    Probe c{"c", calls};
    Probe d{"d", calls};
};

TEST(SignalTest, CallsInRegistrationOrderAndDuplicatesEachTime) {
    Calls calls;
    Probe a{"a", calls};
    Probe b{"b", calls};
    Signal<> signal;
    signal.Register(&a, &Probe::OnFire);
    signal.Register(&b, &Probe::OnFire);
    signal.Register(&a, &Probe::OnFire);
    signal.Fire();
    EXPECT_THAT(calls, ElementsAre("a", "b", "a"));

    calls.clear();
    // One call removes one registration, the earliest match: a, b, a becomes b, a. Removing the
    // last match would leave a, b instead.
    signal.UnRegister(&a, &Probe::OnFire);
    signal.Fire();
    EXPECT_THAT(calls, ElementsAre("b", "a"));
}

TEST(SignalTest, RemovalMatchesOwnerAndOperationNotTheCallableObject) {
    Calls calls;
    Probe a{"a", calls};
    Probe b{"b", calls};
    // Builds the removal from a pointer to const, while the registration below uses a pointer to
    // non-const. The two must still compare equal.
    const Probe& constA = a;
    struct Case {
        const char* name;
        // Built apart from the registered listener, so a match can rest only on the owner and the
        // operation.
        Listener<> removal;
        bool removes;
    };
    const Case cases[] = {
        {"fresh listener, same owner and operation", Listener<>(&a, &Probe::OnFire), true},
        {"same operation of another owner", Listener<>(&b, &Probe::OnFire), false},
        {"another operation of the same owner", Listener<>(&a, &Probe::OnOther), false},
        {"const operation, same owner", Listener<>(&constA, &Probe::OnConstFire), true},
        {"free function", Listener<>(&FreeListener), true},
        {"another free function", Listener<>(&OtherFreeListener), false},
        {"empty listener", Listener<>(), false},
    };
    for (const auto& c : cases) {
        Signal<> signal;
        signal.Register(&a, &Probe::OnFire);
        signal.Register(&a, &Probe::OnConstFire);
        signal.Register(&FreeListener);
        signal.UnRegister(c.removal);
        // Three listeners go in, so two remain after a match and three when nothing matched. The
        // empty listener must match none of them.
        EXPECT_EQ(signal.ListenerCount(), c.removes ? 2u : 3u) << c.name;
    }
}

TEST(SignalTest, FreeFunctionsAndConstOperationsAreCalled) {
    Calls calls;
    freeCalls = &calls;
    // A const owner can be bound only to a const operation.
    const Probe a{"a", calls};
    Signal<> signal;
    signal.Register(&a, &Probe::OnConstFire);
    signal.Register(&FreeListener);
    signal.Fire();
    EXPECT_THAT(calls, ElementsAre("a.const", "free"));
    // The list it points to is local to this test.
    freeCalls = nullptr;
}

TEST(SignalTest, ListenerAddedDuringFireIsCalledLaterInThatFire) {
    Bench bench;
    Probe e{"e", bench.calls};
    // Fire has to notice that the list has grown while it runs, so e is reached after d. The
    // action clears itself; otherwise the second Fire would register e again and call it twice.
    bench.a.action = [&] {
        bench.signal.Register(&e, &Probe::OnFire);
        bench.a.action = nullptr;
    };
    EXPECT_THAT(bench.FireOnce(), ElementsAre("a", "b", "c", "d", "e"));
    EXPECT_THAT(bench.FireOnce(), ElementsAre("a", "b", "c", "d", "e"));
}

TEST(SignalTest, RemovalDuringFireSkipsNoListenerStillRegistered) {
    struct Case {
        const char* name;
        std::function<void(Bench&)> bDoes;
        // The names expected from the Fire in which b makes its change, followed by those of the
        // next, undisturbed Fire.
        Calls during;
        Calls after;
    };
    const Case cases[] = {
        {"b removes itself",
         [](Bench& t) { t.signal.UnRegister(&t.b, &Probe::OnFire); },
         {"a", "b", "c", "d"},
         {"a", "c", "d"}},
        {"b removes an earlier listener",
         [](Bench& t) { t.signal.UnRegister(&t.a, &Probe::OnFire); },
         {"a", "b", "c", "d"},
         {"b", "c", "d"}},
        {"b removes a later listener",
         [](Bench& t) { t.signal.UnRegister(&t.c, &Probe::OnFire); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"b removes itself and an earlier one",
         [](Bench& t) {
             // Both removals lie at or before the current position. With a, b, c, d and b running
             // at index 1, the list shrinks to c, d and the next index must be 0. Moving back by
             // one step only would skip c.
             t.signal.UnRegister(&t.b, &Probe::OnFire);
             t.signal.UnRegister(&t.a, &Probe::OnFire);
         },
         {"a", "b", "c", "d"},
         {"c", "d"}},
    };
    for (const auto& c : cases) {
        Bench bench;
        // Acts once only, so the second Fire shows the resulting list without a further change.
        bench.b.action = [&bench, &c] {
            c.bDoes(bench);
            bench.b.action = nullptr;
        };
        EXPECT_EQ(bench.FireOnce(), c.during) << c.name;
        // Checked between the two Fires: the removal must be complete as soon as the first one
        // returns.
        EXPECT_EQ(bench.signal.ListenerCount(), c.after.size()) << c.name;
        EXPECT_EQ(bench.FireOnce(), c.after) << c.name;
    }
}

TEST(SignalTest, NestedFireKeepsTheOuterFirePositionUntilItEnds) {
    Bench bench;
    bool nested = false;
    bench.c.action = [&] {
        if (!nested) {
            // Set before the inner Fire, which calls c again; otherwise c would go on firing
            // without end.
            nested = true;
            // Given to a only now, after the outer Fire has passed it, so the removal happens
            // inside the inner Fire. The outer position must shift as well: c moves from index 2
            // to 1, and d is next at index 2.
            bench.a.action = [&] { bench.signal.UnRegister(&bench.a, &Probe::OnFire); };
            bench.signal.Fire();
        }
    };
    // The inner Fire removes a, before the outer position; d must still follow c in the outer Fire.
    EXPECT_THAT(bench.FireOnce(), ElementsAre("a", "b", "c", "a", "b", "c", "d", "d"));
    EXPECT_THAT(bench.FireOnce(), ElementsAre("b", "c", "d"));
}

TEST(SignalTest, DisposeDuringFireEndsItAfterTheCurrentListener) {
    Bench bench;
    // The running listener finishes its call, but c and d are not reached although they were
    // registered when Fire began.
    bench.b.action = [&] { bench.signal.Dispose(); };
    EXPECT_THAT(bench.FireOnce(), ElementsAre("a", "b"));
    EXPECT_TRUE(bench.signal.IsDisposed());
    EXPECT_THAT(bench.FireOnce(), IsEmpty());
}

TEST(SignalTest, DisposedSignalIgnoresEverything) {
    Bench bench;
    // A fifth registration, with a now present twice, so Dispose has to clear duplicates too.
    bench.signal.Register(&bench.a, &Probe::OnFire);
    bench.signal.Dispose();
    EXPECT_EQ(bench.signal.ListenerCount(), 0u);
    bench.signal.Register(&bench.a, &Probe::OnFire);
    bench.signal.UnRegister(&bench.a, &Probe::OnFire);
    // A repeated Dispose must have no effect.
    bench.signal.Dispose();
    EXPECT_EQ(bench.signal.ListenerCount(), 0u);
    EXPECT_THAT(bench.FireOnce(), IsEmpty());
}

TEST(SignalTest, ListenerFailureEndsFireAndLeavesTheListConsistent) {
    Bench bench;
    // Removes itself and then throws, so the list has already changed when the exception leaves
    // Fire.
    bench.b.action = [&] {
        bench.signal.UnRegister(&bench.b, &Probe::OnFire);
        bench.b.action = nullptr;
        throw std::runtime_error("listener failed");
    };
    bench.calls.clear();
    // The exception reaches the caller of Fire, and c and d are not called in that round.
    EXPECT_THROW(bench.signal.Fire(), std::runtime_error);
    EXPECT_THAT(bench.calls, ElementsAre("a", "b"));
    // The removal made before the throw stays in force: four listeners less b.
    EXPECT_EQ(bench.signal.ListenerCount(), 3u);
    EXPECT_THAT(bench.FireOnce(), ElementsAre("a", "c", "d"));
    // Back outside any Fire: removal takes effect at once.
    bench.signal.UnRegister(&bench.c, &Probe::OnFire);
    EXPECT_THAT(bench.FireOnce(), ElementsAre("a", "d"));
}

// Records the payload it is given.
struct PayloadProbe {
    std::vector<std::string> seen;
    void OnOne(int value) { seen.push_back(std::to_string(value)); }
    void OnTwo(int value, const std::string& text) { seen.push_back(std::to_string(value) + text); }
    void OnThree(int value, const std::string& text, double real) {
        // std::to_string prints a double with six decimals, hence 0.500000 for 0.5 in the expected
        // text.
        seen.push_back(std::to_string(value) + text + std::to_string(real));
    }
    void OnFour(int value, const std::string& text, double real, bool flag) {
        seen.push_back(std::to_string(value) + text + std::to_string(real) + (flag ? "T" : "F"));
    }
    void OnShared(std::vector<int>& shared) { shared.push_back(1); }
};

TEST(SignalTest, EveryArityDeliversItsPayloadThroughTheInterface) {
    PayloadProbe probe;
    Signal<int> one;
    Signal<int, std::string> two;
    Signal<int, std::string, double> three;
    Signal<int, std::string, double, bool> four;
    // Adding, firing and removing go through the interface references, so the test covers the
    // virtual calls and not just the concrete class.
    ISignal<int>& iOne = one;
    ISignal<int, std::string>& iTwo = two;
    ISignal<int, std::string, double>& iThree = three;
    ISignal<int, std::string, double, bool>& iFour = four;

    iOne.AddListener({&probe, &PayloadProbe::OnOne});
    iTwo.AddListener({&probe, &PayloadProbe::OnTwo});
    iThree.AddListener({&probe, &PayloadProbe::OnThree});
    iFour.AddListener({&probe, &PayloadProbe::OnFour});
    iOne.Fire(1);
    iTwo.Fire(2, "b");
    iThree.Fire(3, "c", 0.5);
    iFour.Fire(4, "d", 0.25, true);
    EXPECT_THAT(probe.seen, ElementsAre("1", "2b", "3c0.500000", "4d0.250000T"));

    // The listener is built anew from the same owner and operation, which is enough to remove the
    // first one. Fire(5) then adds nothing and the count stays at four.
    iOne.RemoveListener({&probe, &PayloadProbe::OnOne});
    iOne.Fire(5);
    EXPECT_EQ(probe.seen.size(), 4u);
}

TEST(SignalTest, ReferencePayloadIsSharedNotCopied) {
    PayloadProbe probe;
    Signal<std::vector<int>&> signal;
    signal.Register(&probe, &PayloadProbe::OnShared);
    signal.Register(&probe, &PayloadProbe::OnShared);
    std::vector<int> shared;
    signal.Fire(shared);
    // Both calls appended to the caller's own vector; with a copied payload it would still be
    // empty.
    EXPECT_EQ(shared.size(), 2u);
}

TEST(SignalTest, ProjectInstalledSignalIsDisposableByItsOwner) {
    Calls calls;
    Probe scene{"scene", calls};
    std::unique_ptr<IDisposable> owned = std::make_unique<ProjectInstalledSignal>();
    auto& signal = static_cast<ProjectInstalledSignal&>(*owned);
    signal.Register(&scene, &Probe::OnFire);
    signal.Fire();
    // Disposed through the base interface, as an owner that knows only IDisposable would do it.
    // The second Fire then reaches nobody, so the name appears once.
    owned->Dispose();
    signal.Fire();
    EXPECT_THAT(calls, ElementsAre("scene"));
}

}  // namespace
}  // namespace zarvo
