/*
 * Resolves sprites by turning a game id, record or category into a name and looking that name up
 * in the wrapped atlas. An absent atlas, data service or record gives a null sprite. EmojiAtlas
 * also registers itself as the default sprite source for texts, and a file-level pointer records
 * which instance owns that registration. The game mode and HUD classes stand outside the Atlas
 * hierarchy and log a missing atlas once, at construction.
 */
#include "app/content/Atlases.h"

#include "data/staticdata/Badge.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Level.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/WeaponType.h"
#include "engine/text/TextLayout.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

std::shared_ptr<engine::Sprite> Atlas::GetSprite(std::string_view name) const {
    return _atlas ? _atlas->GetSprite(name) : nullptr;
}

namespace {
// The emoji atlas the texts draw from now; a second one bound takes over from the first.
const EmojiAtlas* g_textEmoji = nullptr;
}  // namespace

EmojiAtlas::EmojiAtlas(std::shared_ptr<engine::SpriteAtlas> atlas) : Atlas(std::move(atlas)) {
    g_textEmoji = this;
    // The registered function holds the atlas weakly, so the text system does not keep it alive;
    // once the atlas is gone, lookups give null.
    engine::SetDefaultSpriteGlyphs(
        [sprites = std::weak_ptr<engine::SpriteAtlas>(_atlas)](std::string_view name) {
            const std::shared_ptr<engine::SpriteAtlas> held = sprites.lock();
            return held ? held->GetSprite(name) : nullptr;
        });
}

EmojiAtlas::~EmojiAtlas() {
    // The base destructor would not reach this override, so it is called here to withdraw the
    // registration. After an earlier Dispose this has no further effect.
    EmojiAtlas::Dispose();
}

void EmojiAtlas::Dispose() {
    Atlas::Dispose();
    // Only the current owner may clear the global lookup. If A is bound and then B, disposing A
    // leaves B's sprites in place.
    if (g_textEmoji != this) return;
    g_textEmoji = nullptr;
    engine::SetDefaultSpriteGlyphs(nullptr);
}

std::shared_ptr<engine::Sprite> BadgeAtlas::GetSprite(std::int32_t badgeID) const {
    const std::shared_ptr<const data::Badge> badge = DataService ? DataService->GetBadge(badgeID) : nullptr;
    return badge ? Atlas::GetSprite(badge->Asset) : nullptr;
}

std::shared_ptr<engine::Sprite> RankAtlas::GetSprite(std::int32_t levelID) const {
    const std::shared_ptr<const data::Level> level = DataService ? DataService->GetLevel(levelID) : nullptr;
    return level ? Atlas::GetSprite(level->Asset) : nullptr;
}

std::shared_ptr<engine::Sprite> ClanAtlas::GetSprite(std::int32_t clanSymbolID) const {
    return Atlas::GetSprite("ClanTagSymbol" + std::to_string(clanSymbolID));
}

std::string WeaponTypeCategoryAtlas::ArmoryIconName(std::string_view categoryName) {
    const std::size_t first = categoryName.find('.');
    if (first == std::string_view::npos) return {};
    // Keeps what follows the first dot; the next line cuts that at the second dot, or keeps it all
    // when there is none. "Weapon.Rifle.Heavy" leaves "Rifle.Heavy" and gives "ArmoryIcon_Rifle",
    // as does "Weapon.Rifle".
    const std::string_view rest = categoryName.substr(first + 1);
    return "ArmoryIcon_" + std::string(rest.substr(0, rest.find('.')));
}

std::shared_ptr<engine::Sprite> WeaponTypeCategoryAtlas::GetSprite(
    const data::WeaponTypeCategory& category) const {
    const std::string name = ArmoryIconName(category.Name);
    // An empty name means the category has no dot, so the atlas is not asked.
    return name.empty() ? nullptr : Atlas::GetSprite(name);
}

std::shared_ptr<engine::Sprite> WeaponTypeCategoryAtlas::GetSprite(const data::PerkCategory& category) const {
    const std::string name = ArmoryIconName(category.Name);
    return name.empty() ? nullptr : Atlas::GetSprite(name);
}

GameModeSpriteAtlas::GameModeSpriteAtlas(std::shared_ptr<zarvo::IZarvoLog> logger,
                                         std::shared_ptr<engine::SpriteAtlas> atlas)
    : _logger(std::move(logger)), _atlas(std::move(atlas)) {
    if (!_atlas && _logger) _logger->LogError("No game mode sprite atlas!");
}

std::shared_ptr<engine::Sprite> GameModeSpriteAtlas::GetGameModeSprite(std::string_view name) const {
    return _atlas ? _atlas->GetSprite(name) : nullptr;
}

void GameModeSpriteAtlas::Dispose() {
    _logger.reset();
    _atlas.reset();
}

UIHudSpriteAtlas::UIHudSpriteAtlas(std::shared_ptr<zarvo::IZarvoLog> logger,
                                   std::shared_ptr<engine::SpriteAtlas> atlas)
    : _logger(std::move(logger)), _atlas(std::move(atlas)) {
    if (!_atlas && _logger) _logger->LogError("No HUD sprite atlas!");
}

std::shared_ptr<engine::Sprite> UIHudSpriteAtlas::GetUIHudSprite(std::string_view name) const {
    return _atlas ? _atlas->GetSprite(name) : nullptr;
}

}  // namespace skyrend::app
