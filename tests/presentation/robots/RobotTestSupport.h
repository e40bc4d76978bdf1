/*
 * Turns what a robot model asks of its surroundings into plain strings and fields that a test can
 * compare. TraceEffects appends to a trace owned by the test, so effects and other calls written
 * there keep their common order. RobotParts builds each widget as a real component on a child
 * object, passes it on as a part and keeps a raw pointer to it, through which the test reads the
 * widget's fields.
 */
#pragma once
// Doubles of the robot model's collaborators: a weapon presenter and effects that write what they were
// asked into one trace (the sounds share it through the recording sound player), and name-tag and
// health-bar parts that remember their state.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/content/VisualDataRecords.h"
#include "engine/GameObject.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/projectiles/ProjectileFacade.h"
#include "presentation/robots/RobotWeapon.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {

using Trace = std::vector<std::string>;

inline std::string Rounded(float value) {
    return std::to_string(std::lround(value));
}

using skyrend::test::RecordingSounds;

// An effect named Boom at (1.2, 2.0), turned by 90 degrees and flagged as enemy, becomes "effect
// Boom at 1,2 turn 90 enemy". The z position is left out, and a null record is written as "?".
class TraceEffects final : public IProjectileEffects {
public:
    explicit TraceEffects(Trace& trace) : _trace(trace) {}
    void Play(const std::shared_ptr<app::VisualEffectData>& record, engine::Vector3 at,
              engine::Quaternion rotation, bool local, bool enemy) override {
        _trace.push_back("effect " + (record ? record->Name() : std::string("?")) + " at " + Rounded(at.x) +
                         "," + Rounded(at.y) + " turn " + Rounded(rotation.EulerAngles().z) +
                         (local ? " local" : "") + (enemy ? " enemy" : ""));
    }

private:
    Trace& _trace;
};

// Joins a scene component with a part interface, so one object can be parented in the scene and
// used through the interface.
template <class Interface>
class FakeWidget : public engine::MonoBehaviour, public Interface {
public:
    // Destroys the whole game object and not just this component, because Make gives each part an
    // object of its own.
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
    // Only the flag changes; the game object itself is not switched off.
    void SetActive(bool active) override { Active = active; }
    bool IsActive() const override { return Active; }
    engine::Transform& Transform() override { return GetTransform(); }
    bool Active = true;
};

class FakeNameTag final : public FakeWidget<INameTag> {
public:
    std::string Name;
    bool Friendly = false;
    void SetOwnerName(const std::string& name) override { Name = name; }
    void SetTeamColor(bool friendly, bool) override { Friendly = friendly; }
    void SetStencilInfo(int, int) override {}
};

class FakeHealthBar final : public FakeWidget<IHealthBarMeter> {
public:
    // Starts at -1 so that a bar never set differs from one set to 0.
    int Health = -1;
    int MaxHealth = -1;
    void SetHealth(std::int32_t health, std::int32_t maxHealth) override {
        Health = health;
        MaxHealth = maxHealth;
    }
    void SetShields(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void SetTeamColor(bool, bool, bool, bool) override {}
    void SetStencilInfo(int, int) override {}
};

// Makes a name tag and a health bar; the other parts are no robot's.
class RobotParts final : public IPawnViewParts {
public:
    // Null until the part is created. The scene owns the component, so the pointer must not be
    // followed after the part is destroyed.
    FakeNameTag* NameTag = nullptr;
    FakeHealthBar* HealthBar = nullptr;

    // Puts the part on a new child of the parent and stores its address in the slot before
    // returning it. A second call for the same slot overwrites the pointer, so only the latest
    // part can be reached.
    template <class T>
    static PawnPart<T> Make(T*& slot, engine::Transform& parent, const char* name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&parent, false);
        slot = &object.AddComponent<T>();
        return PawnPart<T>(slot);
    }
    PawnPart<INameTag> CreateNameTag(engine::Transform& parent) override {
        return Make(NameTag, parent, "NameTag");
    }
    PawnPart<IHealthBarMeter> CreateHealthBar(engine::Transform& parent) override {
        return Make(HealthBar, parent, "HealthBar");
    }
    PawnPart<IPlayerChatUI> CreateChat(engine::Transform&) override { return nullptr; }
    PawnPart<IFuelGauge> CreateFuelGauge(engine::Transform&) override { return nullptr; }
    PawnPart<IPawnWidget> CreateMoveRing(engine::Transform&) override { return nullptr; }
    PawnPart<IAimRing> CreateAimRing(engine::Transform&) override { return nullptr; }
    PawnPart<ICellCounter> CreateCellCounter(engine::Transform&) override { return nullptr; }
    PawnPart<IShadowProjector> CreateShadow(engine::Transform&) override { return nullptr; }
    PawnPart<IPlayerEffectsContainer> CreateEffectsContainer(engine::Transform&) override { return nullptr; }
};

// A sound event of that name with no clips.
inline std::shared_ptr<app::AudioEvent> Sound(const std::string& name) {
    auto sound = std::make_shared<app::AudioEvent>();
    sound->_name = name;
    return sound;
}

}  // namespace skyrend::presentation::test
