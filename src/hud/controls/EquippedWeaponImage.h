#pragma once
// The outline picture of the weapon in one loadout slot, primary or secondary, on the HUD's weapon button.
// It follows the local pawn's slot when enabled and the confirmed loadouts announced by
// UpdateWeaponImageSignal; the image stays hidden until the first outline arrives, and a new outline
// replaces the previous one only when it has loaded. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/state/HudSignals.h"

namespace skyrend::data {
class IDataService;
}
namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

class EquippedWeaponImage final : public zarvo::ZarvoBehaviour,
                                  public zarvo::IInitialize,
                                  public zarvo::IDisposable {
public:
    // Designer values.
    bool IsPrimary = true;
    engine::ui::Image* WeaponImage = nullptr;

    // Injected before Initialize; each may be absent.
    std::shared_ptr<hud::UpdateWeaponImageSignal> UpdateWeaponImageSignal;
    // The weapon records and their outlines.
    std::shared_ptr<app::IVisualDataService> Visuals;
    // The local pawn, whose slot the image follows when enabled.
    std::shared_ptr<const online::ISkyrendClientService> Client;
    // The weapon type of a weapon's game data.
    std::shared_ptr<const data::IDataService> Data;

    void Initialize() override;
    void Dispose() override;

    void RefreshImage();
    void SetWeaponVisualData(std::shared_ptr<const app::WeaponVisualData> weaponVisualData);
    const app::WeaponVisualData* Shown() const { return _weaponVisualData.get(); }

protected:
    void OnEnable() override;

private:
    void OnUpdateWeaponImage(const bool& primary, const std::shared_ptr<const app::WeaponVisualData>& record);
    void OnWeaponCardSpriteLoaded(std::shared_ptr<engine::Sprite> sprite);
    void ReleaseSprite();

    std::shared_ptr<const app::WeaponVisualData> _weaponVisualData;
    // The weapon type whose outline was asked for, to give it back with.
    // The weapon type whose outline was asked for.
    std::optional<std::int32_t> _outlineTypeID;
    std::shared_ptr<engine::Sprite> _weaponCardSprite;
    bool _initialized = false;
    bool _listening = false;
    // Guards the outline callback against an image already disposed.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace skyrend::hud
