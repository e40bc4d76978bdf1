#pragma once
// The pawn facade's visuals over the content chain: a pilot's in-game view is built from its rig, its
// atlas and the body's animator controller ("avatars_shared"), holding the drawing of its weapon type from
// the weapon atlas ("weapons_shared") with the muzzle flash frames of the effects atlas ("vfx"); weapon
// visual records come from the visual data service, and the weapons play their sounds through the given
// sounds.
//
// Loads are routines on the shared routine starter. The rigs, the weapon index, the body's animator
// controller, the effects container's, its objective arrow's and the weapon models' ("vfx") are read once,
// shared by every pilot, and their bundle references given back at once (a controller that does not read
// is logged with its reason, and the pilots go without it); each view takes one reference on each atlas's
// bundle, given back when the view is released (or when the service is disposed with the view still out).
// A decoded atlas is shared by the views that use it and dropped with the last of them. The gib settings
// are the boot's cached copy when there is one (read from the built-in resource otherwise). A load that ends
// after the service was disposed gives its references back and calls nobody. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/audio/ISoundPlayer.h"
#include "foundation/di/IDisposable.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PilotContent.h"

namespace zarvo {
class CoroutineStarter;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::app {
class ResourceService;
class IVisualDataService;
}  // namespace skyrend::app

namespace engine {
class AnimatorController;
class SpriteAtlas;
}  // namespace engine

namespace skyrend::presentation {

class PilotVisuals final : public IPawnVisuals, public zarvo::IDisposable {
public:
    // `visualData` may be absent (no weapon records; every avatar with a rig loads), and `sounds` (the
    // weapons are silent).
    PilotVisuals(std::shared_ptr<app::ResourceService> resources,
                 std::shared_ptr<app::IVisualDataService> visualData,
                 std::shared_ptr<zarvo::CoroutineStarter> routines, std::shared_ptr<zarvo::IZarvoLog> logger,
                 std::shared_ptr<app::ISoundPlayer> sounds = nullptr);
    ~PilotVisuals() override;
    PilotVisuals(const PilotVisuals&) = delete;
    PilotVisuals& operator=(const PilotVisuals&) = delete;

    // False (logged) without the content chain, for an avatar the visual records do not know, or one
    // without a rig once the rigs are read. Otherwise `loaded` runs once: (view, true), or (none, false)
    // when the pilot's content cannot be had.
    // Told each time a load has the effects atlas decoded, before its view is handed out (the pilot's
    // parts draw status effects from it).
    void OnEffectsAtlasDecoded(std::function<void(std::shared_ptr<const engine::SpriteAtlas>)> decoded);
    // Told once, when the effects container's controllers (its own and its objective arrow's) have been
    // read, before the first view is handed out (the pilot's parts animate their effects with them).
    void OnEffectsControllerRead(std::function<void(PilotEffectsControllers)> read);

    bool LoadInGameAvatar(std::int32_t avatarID, ViewLoaded loaded) override;
    void ReleaseInGameAvatar(std::int32_t avatarID, IPawnView& view) override;
    WeaponVisualRecord GetWeaponVisualData(std::int32_t weaponID) const override;
    // Gives back the references of views still out (their objects are destroyed) and of loads still
    // running; later loads are refused.
    void Dispose() override;

    // Views handed out and not released yet.
    std::size_t ViewsOut() const;
    // Loads started whose view has not been handed out yet.
    std::size_t LoadsRunning() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace skyrend::presentation
