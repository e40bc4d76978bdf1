/*
 * Checks when destroyed, deactivated and reparented objects drop out of the frame, and which
 * callbacks they get on the way. Most tests attach Probe components that append "label:Callback"
 * entries to one shared trace, advance the engine with Step, and compare the trace with an exact
 * expected order. Setup callbacks land in the same trace, so a test drains it before the part it
 * wants to check. Effects that come at once are checked with no Step in between, deferred ones
 * after a Step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/ObjectRef.h"
#include "engine/SceneManager.h"
#include "support/EngineTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ObjectLifetimeTest : public ::testing::Test {
protected:
    // Leaves the trace empty, so the next expectation sees just the entries added since this call.
    Trace Drain() { return std::exchange(trace, {}); }
    Probe& AddProbe(const std::string& label, Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(label);
        if (parent != nullptr) {
            // Parenting comes before the probe is added, so the move itself finds no probe that
            // could record anything.
            object.GetTransform().SetParent(parent);
        }
        return object.AddComponent<Probe>(trace, label);
    }

    // Members are destroyed in reverse order, so declaring the trace before the engine keeps it
    // valid for probes until the engine is gone.
    Trace trace;
    Engine engine{EngineConfig{1.0f, 8}};
};

TEST_F(ObjectLifetimeTest, DestroyTakesEffectAtTheEndOfTheFrameWithChildren) {
    Probe& parent = AddProbe("P");
    Probe& child = AddProbe("C", &parent.GetTransform());
    Probe& killer = AddProbe("K");
    engine.Step(0.1f);
    Drain();

    // Filled in from K's callback, because by the time Step returns both objects are already
    // destroyed.
    bool aliveDuringFrame = false;
    killer.actions["Update"] = [&](Probe& self) {
        Object::Destroy(parent.GetGameObject());
        Object::Destroy(parent.GetGameObject());  // a second request changes nothing
        aliveDuringFrame = parent.IsAlive() && child.IsAlive();
        self.actions.clear();
    };
    engine.Step(0.1f);

    EXPECT_TRUE(aliveDuringFrame);
    // K asks for the destruction during Update, yet P and C still get their LateUpdate. Teardown
    // then goes over the hierarchy twice: both OnDisable calls come before the first OnDestroy.
    EXPECT_THAT(Drain(),
                ElementsAre("P:Update", "C:Update", "K:Update", "P:LateUpdate", "C:LateUpdate",
                            "K:LateUpdate", "P:OnDisable", "C:OnDisable", "P:OnDestroy", "C:OnDestroy"));
    EXPECT_FALSE(IsAlive(&parent.GetGameObject()));
    EXPECT_FALSE(IsAlive(&child));
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), 1u);

    engine.Step(0.1f);
    EXPECT_THAT(Drain(), ElementsAre("K:Update", "K:LateUpdate"));
}

TEST_F(ObjectLifetimeTest, DestroyImmediateCallsOnDestroyOnce) {
    Probe& probe = AddProbe("A");
    Drain();
    Object::Destroy(probe.GetGameObject());
    // Overtakes the request still pending from Destroy. Neither the repeated call below nor the
    // end of the next step may add a second pair of callbacks.
    Object::DestroyImmediate(probe.GetGameObject());
    EXPECT_FALSE(probe.IsAlive());
    Object::DestroyImmediate(probe.GetGameObject());
    engine.Step(0.1f);
    EXPECT_THAT(Drain(), ElementsAre("A:OnDisable", "A:OnDestroy"));
}

TEST_F(ObjectLifetimeTest, DestroyingAComponentLeavesTheRestOfTheObject) {
    Probe& first = AddProbe("A");
    GameObject& object = first.GetGameObject();
    Probe& second = object.AddComponent<Probe>(trace, "B");
    engine.Step(0.1f);
    Drain();

    Object::Destroy(first);
    EXPECT_EQ(object.GetComponent<Probe>(), &first);  // still there until the end of the frame
    engine.Step(0.1f);
    EXPECT_THAT(Drain(), ElementsAre("A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate", "A:OnDisable",
                                     "A:OnDestroy"));
    // Lookup returns the first match, so B is found only now that A has left the object.
    EXPECT_EQ(object.GetComponent<Probe>(), &second);
    EXPECT_EQ(object.GetComponents<Probe>().size(), 1u);
    EXPECT_TRUE(object.IsAlive());
}

TEST_F(ObjectLifetimeTest, TransformCannotBeDestroyed) {
    LogCapture log;
    GameObject& object = GameObject::Create("Pilot");
    Object::Destroy(object.GetTransform());
    Object::DestroyImmediate(object.GetTransform());
    engine.Step(0.1f);
    EXPECT_TRUE(object.GetTransform().IsAlive());
    // One error for each of the two calls: the deferred and the immediate path both refuse.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(ObjectLifetimeTest, ComponentThatNeverWokeGetsNoDestroyCallbacks) {
    GameObject& object = GameObject::Create("Dormant");
    // Deactivating first keeps Awake from running when the probe is added, and a component that
    // never woke gets neither OnDisable nor OnDestroy.
    object.SetActive(false);
    object.AddComponent<Probe>(trace, "A");
    Object::DestroyImmediate(object);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(ObjectLifetimeTest, ObjectRefOutlivesTheObjectsMemory) {
    Probe& probe = AddProbe("A");
    ObjectRef<Probe> ref(&probe);
    // A reference through the base type has to turn null together with the one through the exact
    // type.
    ObjectRef<MonoBehaviour> asBase(&probe);
    EXPECT_EQ(ref.Get(), &probe);
    Object::Destroy(probe.GetGameObject());
    for (int i = 0; i < 3; ++i) {
        engine.Step(0.1f);  // the memory is freed along the way
    }
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(ObjectRef<Probe>(nullptr).Get(), nullptr);
}

TEST_F(ObjectLifetimeTest, AddingToADestroyedObjectThrows) {
    GameObject& object = GameObject::Create("Gone");
    Object::DestroyImmediate(object);
    EXPECT_THROW(object.AddComponent<Probe>(trace, "A"), std::logic_error);
}

// ---- activation ---------------------------------------------------------------------------

TEST_F(ObjectLifetimeTest, DeactivatingAParentDisablesTheWholeHierarchy) {
    Probe& parent = AddProbe("P");
    Probe& child = AddProbe("C", &parent.GetTransform());
    engine.Step(0.1f);
    Drain();

    parent.GetGameObject().SetActive(false);
    // The callbacks come from SetActive itself, before any step. The child's own flag stays true;
    // only its state in the hierarchy changes.
    EXPECT_THAT(Drain(), ElementsAre("P:OnDisable", "C:OnDisable"));
    EXPECT_TRUE(child.GetGameObject().ActiveSelf());
    EXPECT_FALSE(child.GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(child.IsActiveAndEnabled());
    engine.Step(0.1f);
    EXPECT_THAT(Drain(), IsEmpty());

    parent.GetGameObject().SetActive(true);
    engine.Step(0.1f);
    // Coming back gives OnEnable but no second Awake or Start.
    EXPECT_THAT(Drain(), ElementsAre("P:OnEnable", "C:OnEnable", "P:Update", "C:Update", "P:LateUpdate",
                                     "C:LateUpdate"));
}

TEST_F(ObjectLifetimeTest, ComponentOnAnInactiveObjectWakesWhenActivated) {
    GameObject& object = GameObject::Create("Dormant");
    object.SetActive(false);
    Probe& probe = object.AddComponent<Probe>(trace, "A");
    // Toggling the component must not wake it while its object is inactive.
    probe.SetEnabled(false);
    probe.SetEnabled(true);
    engine.Step(0.1f);
    EXPECT_THAT(Drain(), IsEmpty());

    object.SetActive(true);
    // Awake and OnEnable run inside SetActive, while Start waits for the next step, just before
    // the first Update.
    EXPECT_THAT(Drain(), ElementsAre("A:Awake", "A:OnEnable"));
    engine.Step(0.1f);
    EXPECT_THAT(Drain(), ElementsAre("A:Start", "A:Update", "A:LateUpdate"));
}

TEST_F(ObjectLifetimeTest, ReparentingUnderAnInactiveParentDisables) {
    Probe& inactive = AddProbe("P");
    inactive.GetGameObject().SetActive(false);
    Probe& moving = AddProbe("M");
    Drain();

    // M's own active flag is never touched; the parent alone decides both callbacks.
    moving.GetTransform().SetParent(&inactive.GetTransform());
    moving.GetTransform().SetParent(nullptr);
    EXPECT_THAT(Drain(), ElementsAre("M:OnDisable", "M:OnEnable"));
}

class Weapon {
public:
    virtual ~Weapon() = default;
};

// Weapon is the second base, so a lookup has to convert the pointer properly for the comparison
// with &rifle to hold.
class Rifle : public MonoBehaviour, public Weapon {};

TEST_F(ObjectLifetimeTest, ComponentLookupFindsInterfacesAndSkipsInactiveObjects) {
    GameObject& root = GameObject::Create("Pilot");
    GameObject& hand = GameObject::Create("Hand");
    hand.GetTransform().SetParent(&root.GetTransform());
    Rifle& rifle = hand.AddComponent<Rifle>();

    EXPECT_EQ(root.GetComponent<Weapon>(), nullptr);
    EXPECT_EQ(hand.GetComponent<Weapon>(), &rifle);
    EXPECT_EQ(root.GetComponentInChildren<Weapon>(), &rifle);
    EXPECT_EQ(root.GetComponent<Transform>(), &root.GetTransform());

    hand.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Weapon>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_EQ(root.GetComponentInChildren<Weapon>(true), &rifle);
}

}  // namespace
}  // namespace engine::test
