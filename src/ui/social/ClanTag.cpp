/*
 * Draws a clan tag, filled or blank, on up to three optional widgets. The overload taking a clan
 * unpacks its fields for the other one, and both fall back to the blank tag. Blanking replaces the
 * plate's sprite, so each drawing path first makes sure the designer's sprite was remembered; that
 * lets one tag switch between filled and blank any number of times.
 */
#include "ui/social/ClanTag.h"

#include <string>

#include "app/content/Atlases.h"
#include "data/webservices/ClanData.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::ui {

void ClanTag::Awake() {
    ZarvoBehaviour::Awake();
    RememberPlate();
}

void ClanTag::RememberPlate() {
    // Only the first call may record the sprite. It can come from Awake or from an earlier draw; a
    // later one could find the blank plate in place and keep that as the original.
    if (_plateRemembered) return;
    _plateRemembered = true;
    if (Background != nullptr) _plateSprite = Background->sprite;
}

void ClanTag::Populate(const app::ClanAtlas& clanAtlas, const zarvo::CustomColors& customColors,
                       const data::ClanData* clanData) {
    if (clanData == nullptr) {
        SetEmpty(clanAtlas);
        return;
    }
    Populate(clanAtlas, customColors, clanData->tag, clanData->TagSymbol, clanData->TagColor1,
             clanData->TagColor2);
}

void ClanTag::Populate(const app::ClanAtlas& clanAtlas, const zarvo::CustomColors& customColors,
                       std::string_view tag, std::int32_t symbol, std::int32_t primaryColor,
                       std::int32_t secondaryColor) {
    if (tag.empty() && !ShowTagWhenTextEmpty) {
        SetEmpty(clanAtlas);
        return;
    }
    RememberPlate();
    if (Background != nullptr) {
        Background->sprite = _plateSprite;
        Background->color = ToColor(customColors, primaryColor);
    }
    // Looked up once for symbol and letters, so a bad index is logged once for the pair.
    const engine::Color secondary = ToColor(customColors, secondaryColor);
    if (Icon != nullptr) {
        Icon->SetEnabled(true);
        Icon->sprite = clanAtlas.GetSprite(symbol);
        Icon->color = secondary;
        Icon->preserveAspect = true;
    }
    if (Text != nullptr) {
        Text->SetEnabled(true);
        // Escaped so that brackets in a tag appear as letters and cannot style the label.
        Text->SetText(engine::EscapeMarkup(tag));
        Text->color = secondary;
    }
}

void ClanTag::SetEmpty(const app::ClanAtlas& clanAtlas) {
    RememberPlate();
    if (Background != nullptr) {
        Background->sprite = clanAtlas.GetSprite(ClanTagBlank);
        Background->color = engine::Color::White();
    }
    if (Icon != nullptr) Icon->SetEnabled(false);
    if (Text != nullptr) Text->SetEnabled(false);
}

engine::Color ClanTag::ToColor(const zarvo::CustomColors& customColors, std::int32_t colorIndex) const {
    const auto& colors = customColors.ClanColors();
    // The sign is tested before the cast, since -1 as an unsigned size would become a huge number.
    if (colorIndex >= 0 && static_cast<std::size_t>(colorIndex) < colors.size()) return colors[colorIndex];
    LogError("Could not find clan color index: {0}", colorIndex);
    return engine::Color::White();
}

}  // namespace skyrend::ui
