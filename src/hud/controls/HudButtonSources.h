#pragma once
// What the perk button and the weapon button images read besides the client service: the local pawn of the
// client service, the presentation records and outlines of the visual data service, the static data and
// the audio service. A sprite that arrives is decoded from the delivered image; one that does not decode
// arrives as none.

#include <memory>

#include "hud/controls/EquippedWeaponImage.h"
#include "hud/controls/PerkButtonDisplay.h"

namespace skyrend::app {
class AudioService;
class VisualDataService;
struct BundleAsset;
}  // namespace skyrend::app
namespace skyrend::data {
class IDataService;
}
namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

// The delivered outline as a sprite of the whole image; none for none or bytes that do not decode.
std::shared_ptr<engine::Sprite> DecodeOutline(const app::BundleAsset* asset);

// Each service may be absent: its look-ups answer none and its loads and sounds do nothing.
class HudButtonVisuals final : public IPerkButtonVisuals, public IEquippedWeaponVisuals {
public:
    HudButtonVisuals(std::shared_ptr<app::VisualDataService> visuals,
                     std::shared_ptr<data::IDataService> data, std::shared_ptr<app::AudioService> audio,
                     std::shared_ptr<const online::ISkyrendClientService> client);

    const app::PerkVisualData* GetPerk(std::int32_t perkID) const override;
    void LoadPerkOutline(const app::PerkVisualData& perk, IPerkButtonVisuals::OutlineLoaded loaded) override;
    void ReleasePerkOutline(const app::PerkVisualData& perk) override;
    void Play(const app::AudioEvent& sound) override;

    std::shared_ptr<const app::WeaponVisualData> SlotWeapon(bool primary) const override;
    std::optional<std::int32_t> WeaponTypeID(std::int32_t weaponID) const override;
    const app::WeaponTypeVisualData* GetWeaponType(std::int32_t weaponTypeID) const override;
    void LoadWeaponOutline(const app::WeaponTypeVisualData& type,
                           IEquippedWeaponVisuals::OutlineLoaded loaded) override;
    void ReleaseWeaponOutline(const app::WeaponTypeVisualData& type, const engine::Sprite* sprite) override;

private:
    std::shared_ptr<app::VisualDataService> _visuals;
    std::shared_ptr<data::IDataService> _data;
    std::shared_ptr<app::AudioService> _audio;
    std::shared_ptr<const online::ISkyrendClientService> _client;
};

}  // namespace skyrend::hud
