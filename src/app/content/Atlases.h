#pragma once
// Named atlas services: each wraps one sprite atlas a designer assigned to an installer and turns a
// game-data id or a category into a sprite name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class IDataService;
struct WeaponTypeCategory;
struct PerkCategory;
}  // namespace skyrend::data

namespace skyrend::app {

class IAtlas {
public:
    virtual ~IAtlas() = default;
    virtual std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const = 0;
    virtual void Dispose() = 0;
};

class Atlas : public IAtlas {
public:
    explicit Atlas(std::shared_ptr<engine::SpriteAtlas> atlas) : _atlas(std::move(atlas)) {}
    // None without an atlas or a sprite of that name.
    std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const override;
    void Dispose() override { _atlas.reset(); }

protected:
    std::shared_ptr<engine::SpriteAtlas> _atlas;
};

// Sprites named by a static-data record's asset name.
class BadgeAtlas : public Atlas {
public:
    static constexpr std::string_view MysteryBadgeAsset = "BadgeMissing";
    using Atlas::Atlas;
    using Atlas::GetSprite;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<engine::Sprite> GetSprite(std::int32_t badgeID) const;
};

class RankAtlas : public Atlas {
public:
    using Atlas::Atlas;
    using Atlas::GetSprite;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<engine::Sprite> GetSprite(std::int32_t levelID) const;
};

class MedalsAtlas : public Atlas {
public:
    static constexpr std::string_view MysteryMedalAsset = "MedalMissing";
    using Atlas::Atlas;
};

class ClanAtlas : public Atlas {
public:
    using Atlas::Atlas;
    using Atlas::GetSprite;
    // "ClanTagSymbol" + the id in decimal.
    std::shared_ptr<engine::Sprite> GetSprite(std::int32_t clanSymbolID) const;
    std::size_t Count() const { return _atlas ? _atlas->Count() : 0; }
};

class LeagueAtlas : public Atlas {
public:
    using Atlas::Atlas;
};

class MapThumbAtlas : public Atlas {
public:
    using Atlas::Atlas;
};

class WeaponTypeCategoryAtlas : public Atlas {
public:
    using Atlas::Atlas;
    using Atlas::GetSprite;
    // "ArmoryIcon_" + the second "."-separated part of the category's name; none with fewer than two.
    std::shared_ptr<engine::Sprite> GetSprite(const data::WeaponTypeCategory& category) const;
    std::shared_ptr<engine::Sprite> GetSprite(const data::PerkCategory& category) const;
    static std::string ArmoryIconName(std::string_view categoryName);
};

// The inline sprites of rich texts (<sprite name="EmojiGold">): while one is bound, every text whose
// settings name no sprite lookup draws its sprites.
class EmojiAtlas : public Atlas {
public:
    explicit EmojiAtlas(std::shared_ptr<engine::SpriteAtlas> atlas);
    ~EmojiAtlas() override;
    EmojiAtlas(const EmojiAtlas&) = delete;
    EmojiAtlas& operator=(const EmojiAtlas&) = delete;
    void Dispose() override;
};

class IGameSummaryAtlas {
public:
    virtual ~IGameSummaryAtlas() = default;
};

class GameSummaryAtlas : public Atlas, public IGameSummaryAtlas {
public:
    using Atlas::Atlas;
};

class GameModeSpriteAtlas {
public:
    GameModeSpriteAtlas(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<engine::SpriteAtlas> atlas);
    std::shared_ptr<engine::Sprite> GetGameModeSprite(std::string_view name) const;
    void Dispose();

private:
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<engine::SpriteAtlas> _atlas;
};

class UIHudSpriteAtlas {
public:
    UIHudSpriteAtlas(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<engine::SpriteAtlas> atlas);
    std::shared_ptr<engine::Sprite> GetUIHudSprite(std::string_view name) const;
    void Dispose() {}

private:
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<engine::SpriteAtlas> _atlas;
};

}  // namespace skyrend::app
