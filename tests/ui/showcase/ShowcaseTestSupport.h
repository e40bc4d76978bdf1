#pragma once
// A headless engine for the showcase's scene components, the items' static data the test sets, and what the
// pictures gave back to the fake visual data catalogue (which checks that each delivered sprite goes back
// exactly once, against its own load).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/headless/HeadlessBackend.h"
#include "support/FakeVisualData.h"
#include "ui/showcase/MenuVisuals.h"

namespace skyrend::ui::test {

inline std::unique_ptr<engine::Engine> MakeHeadlessEngine() {
    engine::EngineConfig config;
    config.backend =
        std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
    return std::make_unique<engine::Engine>(std::move(config));
}

inline std::shared_ptr<engine::Sprite> MakeSprite() {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0.0f, 0.0f, 4.0f, 4.0f});
}

// What the menus' pictures gave back to the catalogue, by load name ("WeaponCardSprite 5"), in order.
inline std::vector<std::string> Released(const skyrend::test::FakeVisualData& visuals) {
    std::vector<std::string> names;
    for (const std::string& call : visuals.CallsStarting("release ")) names.push_back(call.substr(8));
    return names;
}

// The static data of the menus' items, set by the test: a card's texts, the base items of types, the pack
// sizes and the one badge.
class RecordingItems final : public IMenuItems {
public:
    std::map<std::int32_t, std::int32_t> BaseWeapons;  // weapon type -> base weapon
    std::map<std::int32_t, std::int32_t> BaseAvatars;  // pilot type -> base pilot
    std::map<std::int32_t, std::int32_t> PackSizes;
    std::map<std::int32_t, CardItem> Weapons;
    std::map<std::int32_t, CardItem> Perks;
    std::shared_ptr<engine::Sprite> Badge = MakeSprite();

    std::optional<std::int32_t> BaseWeaponOf(std::int32_t type) const override {
        return Find(BaseWeapons, type);
    }
    std::optional<std::int32_t> BaseAvatarOf(std::int32_t type) const override {
        return Find(BaseAvatars, type);
    }
    std::optional<std::int32_t> PackSize(std::int32_t pack) const override { return Find(PackSizes, pack); }
    std::shared_ptr<engine::Sprite> BadgeSprite(std::int32_t) const override { return Badge; }
    std::optional<CardItem> Weapon(std::int32_t id) const override { return Find(Weapons, id); }
    std::optional<CardItem> Perk(std::int32_t id) const override { return Find(Perks, id); }

private:
    template <class V>
    static std::optional<V> Find(const std::map<std::int32_t, V>& map, std::int32_t key) {
        const auto found = map.find(key);
        return found != map.end() ? std::optional<V>(found->second) : std::nullopt;
    }
};

}  // namespace skyrend::ui::test
