#include "hud/controls/HudButtonSources.h"

#include <span>

#include "app/audio/AudioService.h"
#include "app/content/AssetBundleArchive.h"
#include "app/content/VisualDataService.h"
#include "data/staticdata/IDataService.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

std::shared_ptr<engine::Sprite> DecodeOutline(const app::BundleAsset* asset) {
    if (asset == nullptr || asset->Bytes.empty()) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(asset->Bytes.data());
    if (!texture->LoadImage(std::span(bytes, asset->Bytes.size()))) return nullptr;
    texture->name = asset->Name;
    const engine::Rect whole{0.0f, 0.0f, static_cast<float>(texture->Width()),
                             static_cast<float>(texture->Height())};
    auto sprite = engine::Sprite::Create(std::move(texture), whole);
    sprite->name = asset->Name;
    return sprite;
}

namespace {

// The release takes the delivered asset only to know that one arrived.
const app::BundleAsset* Delivered(bool arrived) {
    static const app::BundleAsset placeholder;
    return arrived ? &placeholder : nullptr;
}

}  // namespace

HudButtonVisuals::HudButtonVisuals(std::shared_ptr<app::VisualDataService> visuals,
                                   std::shared_ptr<data::IDataService> data,
                                   std::shared_ptr<app::AudioService> audio,
                                   std::shared_ptr<const online::ISkyrendClientService> client)
    : _visuals(std::move(visuals)),
      _data(std::move(data)),
      _audio(std::move(audio)),
      _client(std::move(client)) {}

const app::PerkVisualData* HudButtonVisuals::GetPerk(std::int32_t perkID) const {
    return _visuals ? _visuals->GetPerk(perkID) : nullptr;
}

void HudButtonVisuals::LoadPerkOutline(const app::PerkVisualData& perk,
                                       IPerkButtonVisuals::OutlineLoaded loaded) {
    if (!_visuals) return;
    _visuals->LoadPerkOutline(perk, [loaded = std::move(loaded)](const app::BundleAsset* asset, bool full) {
        if (loaded) loaded(DecodeOutline(asset), full);
    });
}

void HudButtonVisuals::ReleasePerkOutline(const app::PerkVisualData& perk) {
    if (_visuals) _visuals->ReleasePerkOutline(perk, Delivered(true));
}

void HudButtonVisuals::Play(const app::AudioEvent& sound) {
    if (_audio) _audio->Play(&sound, nullptr, false);
}

std::shared_ptr<const app::WeaponVisualData> HudButtonVisuals::SlotWeapon(bool primary) const {
    const online::IClientPawn* pawn = _client ? _client->LocalPawnFacade() : nullptr;
    if (pawn == nullptr || !_visuals) return nullptr;
    const data::Weapon* weapon =
        pawn->WeaponIn(primary ? online::PawnWeapon::Primary : online::PawnWeapon::Secondary);
    return weapon != nullptr ? _visuals->SharedWeapon(weapon->ID) : nullptr;
}

std::optional<std::int32_t> HudButtonVisuals::WeaponTypeID(std::int32_t weaponID) const {
    const std::shared_ptr<const data::Weapon> weapon = _data ? _data->GetWeapon(weaponID) : nullptr;
    if (!weapon) return std::nullopt;
    return weapon->WeaponTypeID;
}

const app::WeaponTypeVisualData* HudButtonVisuals::GetWeaponType(std::int32_t weaponTypeID) const {
    return _visuals ? _visuals->GetWeaponType(weaponTypeID) : nullptr;
}

void HudButtonVisuals::LoadWeaponOutline(const app::WeaponTypeVisualData& type,
                                         IEquippedWeaponVisuals::OutlineLoaded loaded) {
    if (!_visuals) return;
    _visuals->LoadWeaponOutline(type, [loaded = std::move(loaded)](const app::BundleAsset* asset, bool full) {
        // The load announces itself before the asset arrives; the image keeps its outline until then.
        if (loaded && full) loaded(DecodeOutline(asset), full);
    });
}

void HudButtonVisuals::ReleaseWeaponOutline(const app::WeaponTypeVisualData& type,
                                            const engine::Sprite* sprite) {
    if (_visuals) _visuals->ReleaseWeaponOutline(type, Delivered(sprite != nullptr));
}

}  // namespace skyrend::hud
