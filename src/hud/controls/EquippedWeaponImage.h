#pragma once
// The outline picture of the weapon in one loadout slot, primary or secondary, on the HUD's weapon button.
// It follows the local pawn's slot when enabled and the confirmed loadouts announced by
// UpdateWeaponImageSignal; the image stays hidden until the first outline arrives, and a new outline
// replaces the previous one only when it has loaded. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/content/VisualDataRecords.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/state/HudSignals.h"

namespace skyrend::hud {

// The weapon records and their outlines, and the local pawn's slots, as the image reads them.
class IEquippedWeaponVisuals {
public:
    using OutlineLoaded = std::function<void(std::shared_ptr<engine::Sprite> sprite, bool fullyLoaded)>;
    virtual ~IEquippedWeaponVisuals() = default;
    // The presentation record of the local pawn's weapon in the slot; none without pawn, weapon or record.
    virtual std::shared_ptr<const app::WeaponVisualData> SlotWeapon(bool primary) const = 0;
    // The weapon type of the weapon's game data; none when the game data has no such weapon.
    virtual std::optional<std::int32_t> WeaponTypeID(std::int32_t weaponID) const = 0;
    virtual const app::WeaponTypeVisualData* GetWeaponType(std::int32_t weaponTypeID) const = 0;
    virtual void LoadWeaponOutline(const app::WeaponTypeVisualData& type, OutlineLoaded loaded) = 0;
    // `sprite`: what the load delivered, none while it has not arrived.
    virtual void ReleaseWeaponOutline(const app::WeaponTypeVisualData& type,
                                      const engine::Sprite* sprite) = 0;
};

class EquippedWeaponImage final : public zarvo::ZarvoBehaviour,
                                  public zarvo::IInitialize,
                                  public zarvo::IDisposable {
public:
    // Designer values.
    bool IsPrimary = true;
    engine::ui::Image* WeaponImage = nullptr;

    // Injected before Initialize; each may be absent.
    std::shared_ptr<hud::UpdateWeaponImageSignal> UpdateWeaponImageSignal;
    std::shared_ptr<IEquippedWeaponVisuals> Visuals;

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
