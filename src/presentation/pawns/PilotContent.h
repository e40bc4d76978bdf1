#pragma once
// Readers of the published pilot content: the rigs (bones in their idle pose and the body-part slots on
// them) and the weapon-type sprite index (the atlases they are drawn from are read by
// app::SpriteAtlasReader, the animator controllers by app::ReadAnimatorController). All of it comes out of
// downloaded bundles, so every reader refuses malformed or oversized input with none instead of throwing,
// and a rig whose bones do not form a tree rooted at "Hips" is left out.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class AnimatorController;
}

namespace skyrend::presentation {

struct PilotBone {
    std::string Name;
    // Empty for the root.
    std::string Parent;
    // Units from the parent in the idle pose.
    engine::Vector2 Position;
};

struct PilotBodyPart {
    int Slot = 0;
    std::string BodyPart;
    std::string Bone;
    std::string Sprite;
    engine::Vector2 Offset;
    // Sorting order within the pilot.
    int Order = 0;
};

struct PilotRig {
    static constexpr const char* RootBone = "Hips";
    static constexpr std::size_t MaxBones = 64;
    static constexpr std::size_t MaxBodyParts = 64;

    int AvatarID = 0;
    std::string Type;
    std::string Skin;
    std::string Atlas;
    // Parents before their children; the first is the root.
    std::vector<PilotBone> Bones;
    std::vector<PilotBodyPart> BodyParts;

    const PilotBone* FindBone(const std::string& name) const;
};

// The bundle and asset names the pilot content is published under.
struct PilotContentNames {
    static constexpr const char* AvatarBundle = "avatars_shared";
    static constexpr const char* Rigs = "Rigs";
    // The body's state machine, over the rig's bones (every rig has the same bones).
    static constexpr const char* BodyController = "PilotController";
    static constexpr const char* WeaponBundle = "weapons_shared";
    static constexpr const char* WeaponSprites = "WeaponSprites";
    static constexpr const char* WeaponAtlas = "Weapons";
    // The point of a weapon drawing where its muzzle is.
    static constexpr const char* BarrelTip = "BarrelTip";
    // The muzzle flash frames "<look><n>", n from 0, of the effects atlas.
    static constexpr const char* EffectsBundle = "vfx";
    static constexpr const char* EffectsAtlas = "Effects";
    static constexpr const char* MuzzleFlash = "MuzzleFlash";
    static constexpr const char* MuzzleFlashEnergy = "MuzzleFlashEnergy";
    // The effects container's state machine, in the effects bundle.
    static constexpr const char* EffectsController = "EffectsController";
    // The battle-ball objective arrow's tint ("Red", "Blue") and the weapon models' "XPFlash", there too.
    static constexpr const char* ObjectiveArrowController = "ObjectiveArrowController";
    static constexpr const char* WeaponModelController = "WeaponModelController";
    // The carried bomb's model ("Pickup" jolts its "Body"), there too.
    static constexpr const char* BombModelController = "BombModelController";
};

// The controllers of a pilot's effects container: its own, its objective arrow's and its carried bomb
// model's; any may be none.
struct PilotEffectsControllers {
    std::shared_ptr<engine::AnimatorController> Effects;
    std::shared_ptr<engine::AnimatorController> ObjectiveArrow;
    std::shared_ptr<engine::AnimatorController> BombModel;
};

// {"Rigs": [...]}; none when the document is not one. Rigs that do not hold together are skipped.
std::optional<std::vector<PilotRig>> ReadPilotRigs(const std::string& json);

// {"WeaponTypes": [{"WeaponTypeID", "Sprite"}]} as weapon type id to sprite name; none when malformed.
std::optional<std::map<int, std::string>> ReadWeaponTypeSprites(const std::string& json);

}  // namespace skyrend::presentation
