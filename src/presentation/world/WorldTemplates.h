#pragma once
// The templates (prefab recipes) of the world objects' facades, registered under "Templates/<name>" with
// the name the server gives the entity's template: the pickups, portals, jumpers, the bomb with its
// capture point and spawner, the fuel cell spawner, the survival base and the cloak ring; and the previews
// of scheduled pickups. Each template is
// an object context listing its facade and a body drawn from the "Gameplay" atlas (or a flat shape where
// the atlas has no drawing); the objects whose facades drive an animator carry one that takes its published
// controller (AnimatorControllerLoader), and the bomb and the spawner a countdown number over them. The fuel
// cell spawner bursts sparks as a cell comes out; the survival base trails sparks on its way to a new place
// and leaves a blast where it stood. The
// facade's collaborators and the sprite source resolve from the scene (WorldObjectsInstaller) and the
// project. The objects' sounds come from the match's sound table (app::AudioSlots).

#include <span>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace zarvo {
class SceneContext;
}  // namespace zarvo

namespace skyrend::presentation {

inline constexpr std::string_view TemplatesFolder = "Templates/";
// The atlas the world objects' bodies are cut from.
inline constexpr const char* WorldAtlas = "Gameplay";

// "Templates/<entityTemplateName>".
std::string TemplatePath(std::string_view entityTemplateName);

// The entity template names RegisterWorldTemplates registers.
std::span<const std::string_view> WorldTemplateNames();

// The pickups' templates among them, whose objects the world facade pool keeps.
std::span<const std::string_view> PickupTemplateNames();

// The pickup previews' templates, one per pickup kind, each registered under the name of the asset the
// pickup records publish it as ("ScheduledPickup_<kind>"): a ScheduledPickupObject whose preview renderer
// draws the kind's "PickupPreview_<kind>" of the world atlas.
std::span<const std::string_view> PickupPreviewTemplateNames();

// Registers every world template; calling it again replaces them with equal recipes.
void RegisterWorldTemplates();

inline constexpr const char* WorldEffectsName = "WorldEffects";
// The effect record a scored bomb and a lost survival base explode with.
inline constexpr const char* BombExplosionEffect = "Explosion";

// The gameplay scene's match-wide world effects, one object "WorldEffects" in `scene` whose components are
// listed with the scene's `context`: the explosion of a scored bomb and of a lost survival base
// (BombExplosionController over the loaded effect record BombExplosionEffect) and the airstrike announcer
// (AirstrikeSounds, its three voices from the match's sound table).
engine::GameObject& AddWorldEffects(engine::Scene& scene, zarvo::SceneContext& context);

}  // namespace skyrend::presentation
