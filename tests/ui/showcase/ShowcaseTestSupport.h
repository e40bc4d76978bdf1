#pragma once
// A headless engine for the showcase's scene components and a recording catalogue of menu pictures: every
// load answers (none, false) at once and waits for the test to deliver its sprite; every release is
// recorded, so a test can see that each delivered sprite went back exactly once, against its own load.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/headless/HeadlessBackend.h"
#include "ui/showcase/MenuVisuals.h"

namespace skyrend::ui::test {

inline std::unique_ptr<engine::Engine> MakeHeadlessEngine() {
    engine::EngineConfig config;
    config.backend =
        std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
    return std::make_unique<engine::Engine>(std::move(config));
}

inline std::string Named(MenuSprite kind, std::int32_t id) {
    return std::string(MenuSpriteName(kind)) + " " + std::to_string(id);
}

class RecordingVisuals final : public IMenuVisuals, public IMenuItems {
public:
    struct Request {
        MenuSprite Kind;
        std::int32_t ID;
        MenuSpriteLoaded Answer;
    };

    // Records that do not exist ("WeaponCard 9"); every other record does.
    std::set<std::string> Missing;
    std::map<std::int32_t, std::int32_t> CardPerks;    // weapon id -> perk its card shows
    std::map<std::int32_t, std::int32_t> BaseWeapons;  // weapon type -> base weapon
    std::map<std::int32_t, std::int32_t> BaseAvatars;  // pilot type -> base pilot
    std::map<std::int32_t, std::int32_t> PackSizes;
    std::map<std::int32_t, CardItem> Weapons;
    std::map<std::int32_t, CardItem> Perks;
    std::shared_ptr<engine::Sprite> Badge = MakeSprite();

    std::vector<Request> Loads;
    std::vector<std::string> Released;  // "<kind> <id>" in order

    static std::shared_ptr<engine::Sprite> MakeSprite() {
        return engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0.0f, 0.0f, 4.0f, 4.0f});
    }

    // Delivers load `index`'s sprite and answers it.
    std::shared_ptr<engine::Sprite> Arrive(std::size_t index) {
        auto sprite = MakeSprite();
        const Request& load = Loads.at(index);
        _delivered[sprite.get()] = Named(load.Kind, load.ID);
        Request copy = load;
        copy.Answer(sprite, true);
        return sprite;
    }

    std::vector<std::string> Loaded() const {
        std::vector<std::string> names;
        for (const Request& load : Loads) names.push_back(Named(load.Kind, load.ID));
        return names;
    }
    // Delivered sprites not yet given back.
    std::size_t Outstanding() const { return _delivered.size() - _returned.size(); }

    bool HasRecord(MenuSprite sprite, std::int32_t id) const override {
        return Missing.count(Named(sprite, id)) == 0;
    }
    std::optional<std::int32_t> CardPerkOf(std::int32_t weaponID) const override {
        return Find(CardPerks, weaponID);
    }
    void Load(MenuSprite sprite, std::int32_t id, MenuSpriteLoaded loaded) override {
        loaded(nullptr, false);
        Loads.push_back({sprite, id, std::move(loaded)});
    }
    void Release(MenuSprite sprite, std::int32_t id, const std::shared_ptr<engine::Sprite>& held) override {
        Released.push_back(Named(sprite, id));
        const auto delivered = _delivered.find(held.get());
        ASSERT_NE(delivered, _delivered.end()) << "gave back a sprite no load delivered";
        EXPECT_EQ(delivered->second, Named(sprite, id)) << "given back against another load";
        EXPECT_TRUE(_returned.insert(held.get()).second) << "given back twice: " << Named(sprite, id);
    }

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

    std::map<const engine::Sprite*, std::string> _delivered;
    std::set<const engine::Sprite*> _returned;
};

}  // namespace skyrend::ui::test
