// The animator controllers the packer published, read by the client's own controller reader: each one
// parses, every state plays a clip that is there, the pilot's clips move only bones every pilot rig has
// (all the same ones, so that no bone is left where the state before put it), and the pilot's controller
// holds every parameter the pawn's animator driver sets, with its kind.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/content/AssetBundleArchive.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

namespace skyrend::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every published controller, by (bundle, asset), parsed by the client's reader (a refusal fails).
std::map<std::pair<std::string, std::string>, std::shared_ptr<engine::AnimatorController>> Published() {
    std::map<std::pair<std::string, std::string>, std::shared_ptr<engine::AnimatorController>> out;
    for (const auto& file :
         fs::directory_iterator(fs::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Offline" / "AssetBundles")) {
        const std::optional<AssetBundleReader> reader = AssetBundleReader::Open(FileBytes(file.path()));
        if (!reader) continue;
        for (const AssetBundleReader::Entry& entry : reader->Entries()) {
            if (entry.Type != "AnimatorController") continue;
            const std::string where = file.path().filename().string() + "/" + entry.Name;
            try {
                out[{file.path().filename().string(), entry.Name}] =
                    engine::AnimatorController::FromJson(json::parse(reader->Read(entry).value_or("")));
            } catch (const std::exception& error) {
                ADD_FAILURE() << where << ": " << error.what();
            }
        }
    }
    return out;
}

TEST(PublishedAnimatorControllers, EachParsesInTheBundleItsViewsLoadItFromAndEveryStatesClipIsThere) {
    const auto controllers = Published();
    std::set<std::pair<std::string, std::string>> names;
    for (const auto& [name, controller] : controllers) names.insert(name);
    EXPECT_EQ(names, (std::set<std::pair<std::string, std::string>>{{"avatars_shared", "PilotController"},
                                                                    {"vfx", "EffectsController"},
                                                                    {"vfx", "CountdownController"},
                                                                    {"vfx", "PerkButtonController"},
                                                                    {"vfx", "BombCapturePointController"},
                                                                    {"vfx", "BombSpawnerController"},
                                                                    {"vfx", "CloakRingController"},
                                                                    {"vfx", "SurvivalBaseController"},
                                                                    {"vfx", "PortalController"},
                                                                    {"vfx", "JumperController"},
                                                                    {"vfx", "BombModelController"},
                                                                    {"vfx", "ObjectiveArrowController"},
                                                                    {"vfx", "WeaponModelController"},
                                                                    {"vfx", "PlayModeButtonController"},
                                                                    {"vfx", "HomeStatusController"},
                                                                    {"arenas_common", "RobotController"}}));
    for (const auto& [name, controller] : controllers) {
        for (const engine::AnimatorState& state : controller->states) {
            // The effects' resting state shows the container's sprites, the countdown's its number, the
            // perk button's its images, the home bar's mode button and ready band theirs, and the world
            // objects' their bodies as they are: none plays a clip of its own.
            static const std::set<std::string> resting = {
                "EffectsController",     "CountdownController",      "PerkButtonController",
                "BombSpawnerController", "CloakRingController",      "SurvivalBaseController",
                "PortalController",      "JumperController",         "BombModelController",
                "WeaponModelController", "PlayModeButtonController", "HomeStatusController"};
            if (resting.contains(name.second) && state.name == "Idle") continue;
            ASSERT_GE(state.clip, 0) << name.second << " " << state.name;
            EXPECT_LT(static_cast<std::size_t>(state.clip), controller->clips.size());
        }
    }
}

TEST(PublishedAnimatorControllers,
     ThePilotsClipsMoveTheSameBonesOfEveryRigAndItHasEveryParameterTheDriverSets) {
    const auto controllers = Published();
    const auto found = controllers.find({"avatars_shared", "PilotController"});
    ASSERT_NE(found, controllers.end());
    const engine::AnimatorController& pilot = *found->second;

    const json rigs = json::parse(FileBytes(fs::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Art" / "Rigs.json"));
    ASSERT_FALSE(rigs.at("Rigs").empty());
    std::set<std::pair<std::string, std::string>> channels;
    for (const engine::AnimationCurveBinding& curve : pilot.clips.front().curves)
        channels.insert({curve.path, curve.property});
    for (const engine::AnimationClip& clip : pilot.clips) {
        std::set<std::pair<std::string, std::string>> own;
        for (const engine::AnimationCurveBinding& curve : clip.curves)
            own.insert({curve.path, curve.property});
        EXPECT_EQ(own, channels) << clip.name << " keys other bones than " << pilot.clips.front().name;
    }
    for (const json& rig : rigs.at("Rigs")) {
        std::map<std::string, std::string> paths;  // bone name to its path from the root
        for (const json& bone : rig.at("Bones")) {
            const std::string parent = bone.at("Parent").get<std::string>();
            const std::string name = bone.at("Name").get<std::string>();
            paths[name] = parent.empty() ? name : paths.at(parent) + "/" + name;
        }
        std::set<std::string> reachable;
        for (const auto& [bone, path] : paths) reachable.insert(path);
        for (const auto& [path, property] : channels)
            EXPECT_TRUE(reachable.contains(path)) << "rig " << rig.at("AvatarID") << " has no bone " << path;
        // The arms follow the aim: a clip that turned them would point the weapon off it.
        for (const auto& [path, property] : channels) EXPECT_EQ(path.find("Arm"), std::string::npos) << path;
    }

    using T = engine::AnimatorParameterType;
    const std::map<std::string, T> driven = {
        {"Direction", T::Int},    {"Jump", T::Trigger},    {"Up", T::Bool},          {"Shoot", T::Trigger},
        {"Primary", T::Bool},     {"OnFloor", T::Bool},    {"Angle", T::Float},      {"Spawn", T::Trigger},
        {"FallHeight", T::Float}, {"TimeScale", T::Float}, {"RateOfFire", T::Float}, {"Recoil", T::Float},
        {"ChargeTime", T::Int},   {"Charge", T::Bool},     {"Stance", T::Int},       {"Incline", T::Float},
        {"Speed", T::Float},      {"reset", T::Trigger}};
    for (const auto& [name, type] : driven) {
        const int index = pilot.FindParameter(engine::AnimatorHash(name));
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(pilot.parameters[static_cast<std::size_t>(index)].type, type) << name;
    }
}

// What the world objects' facades, the objective arrow and the weapon model set on their animators: each
// controller holds exactly those parameters with their kinds (a name the code sets that is missing, or of
// another kind, is silently ignored by the animator), and every trigger is read by a transition (one that
// none reads stays set and does nothing).
TEST(PublishedAnimatorControllers,
     EachObjectsControllerHoldsTheParametersItsCodeSetsAndEveryTriggerLeadsSomewhere) {
    using T = engine::AnimatorParameterType;
    const struct {
        const char* controller;
        std::map<std::string, T> parameters;
    } cases[] = {
        {"PortalController",
         {{"ProjectileEnterExit", T::Trigger}, {"PlayerEnter", T::Trigger}, {"PlayerExit", T::Trigger}}},
        {"JumperController", {{"Hit", T::Trigger}}},
        {"BombModelController",
         {{"Reset", T::Trigger},
          {"Detonate", T::Trigger},
          {"Countdown", T::Trigger},
          {"Pickup", T::Trigger}}},
        {"ObjectiveArrowController", {{"Red", T::Bool}, {"Blue", T::Bool}}},
        {"WeaponModelController", {{"XPFlash", T::Trigger}}},
        {"BombCapturePointController", {{"IsBlueTeam", T::Bool}, {"Score", T::Trigger}}},
        {"BombSpawnerController",
         {{"SpawnBall", T::Trigger}, {"BallPickup", T::Trigger}, {"Charge", T::Trigger}}},
        {"CloakRingController", {{"Spawn", T::Trigger}, {"Despawn", T::Trigger}}},
        {"SurvivalBaseController", {{"Alarm", T::Bool}}},
        {"CountdownController", {{"Count", T::Trigger}}},
    };
    const auto controllers = Published();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        const auto found = controllers.find({"vfx", c.controller});
        ASSERT_NE(found, controllers.end());
        const engine::AnimatorController& controller = *found->second;
        std::map<std::string, T> held;
        for (const engine::AnimatorParameter& parameter : controller.parameters)
            held[parameter.name] = parameter.type;
        EXPECT_EQ(held, c.parameters);
        std::set<int> read;
        const auto note = [&read](const std::vector<engine::AnimatorTransition>& transitions) {
            for (const engine::AnimatorTransition& transition : transitions)
                for (const engine::AnimatorCondition& condition : transition.conditions)
                    read.insert(condition.parameter);
        };
        note(controller.anyStateTransitions);
        for (const engine::AnimatorState& state : controller.states) note(state.transitions);
        for (const auto& [name, type] : c.parameters) {
            if (type != T::Trigger) continue;
            EXPECT_TRUE(read.contains(controller.FindParameter(engine::AnimatorHash(name))))
                << name << " is never read";
        }
    }
}

// The bomb's facade sets "Detonate" on every step of the bomb's last moments. The swollen state takes each
// one up, so that when the pooled bomb comes back its "Reset" shows a fresh bomb that settles at rest
// instead of swelling again at once from a trigger left over.
TEST(PublishedAnimatorControllers, ABombsRepeatedDetonateLeavesNoneOverForTheNextBomb) {
    const auto controllers = Published();
    const auto found = controllers.find({"vfx", "BombModelController"});
    ASSERT_NE(found, controllers.end());
    engine::Engine engine;
    engine::AnimationSystem system;
    engine::GameObject& bomb = engine::GameObject::Create("Bomb");
    engine::GameObject::Create("Body").GetTransform().SetParent(&bomb.GetTransform(), false);
    auto& animator = bomb.AddComponent<engine::Animator>(&system);
    animator.SetController(found->second);
    const auto state = [&animator] { return animator.GetCurrentStateInfo().nameHash; };
    const auto steps = [&system](int count) {
        for (int i = 0; i < count; ++i) system.Update(1.0f / 60.0f, 1.0f / 60.0f);
    };

    for (int i = 0; i < 48; ++i) {
        animator.SetTrigger("Detonate");
        steps(1);
        ASSERT_EQ(state(), engine::AnimatorHash("Detonate")) << "step " << i;
    }
    animator.SetTrigger("Reset");
    steps(1);
    EXPECT_EQ(state(), engine::AnimatorHash("Reset"));
    steps(60);
    EXPECT_EQ(state(), engine::AnimatorHash("Idle"));
    animator.SetTrigger("Countdown");
    steps(1);
    EXPECT_EQ(state(), engine::AnimatorHash("Countdown"));
    steps(30);
    EXPECT_EQ(state(), engine::AnimatorHash("Idle")) << "a count's pulse ends at rest";
}

// The airborne motion leans into the flight as the pawn's eased air speed ("Speed", 0 hovering, 1 at
// full speed) grows: a blend of two different looping clips.
TEST(PublishedAnimatorControllers, ThePilotsFlightBlendsAHoverAndAFullSpeedClipBySpeed) {
    const auto controllers = Published();
    const auto found = controllers.find({"avatars_shared", "PilotController"});
    ASSERT_NE(found, controllers.end());
    const engine::AnimatorController& pilot = *found->second;
    const int fly = pilot.FindState(engine::AnimatorHash("Fly"));
    ASSERT_GE(fly, 0);
    const engine::AnimatorState& state = pilot.states[static_cast<std::size_t>(fly)];
    ASSERT_EQ(state.blend.size(), 2u);
    EXPECT_EQ(state.blendParameter, pilot.FindParameter(engine::AnimatorHash("Speed")));
    EXPECT_FLOAT_EQ(state.blend[0].threshold, 0.0f);
    EXPECT_FLOAT_EQ(state.blend[1].threshold, 1.0f);
    const engine::AnimationClip& hover = pilot.clips[static_cast<std::size_t>(state.blend[0].clip)];
    const engine::AnimationClip& full = pilot.clips[static_cast<std::size_t>(state.blend[1].clip)];
    EXPECT_NE(hover.name, full.name);
    EXPECT_TRUE(hover.loop && full.loop);
}

}  // namespace
}  // namespace skyrend::app
