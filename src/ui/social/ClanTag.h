#pragma once
// A clan's tag: its letters on a plate of the clan's primary colour beside its symbol, symbol and letters in
// the secondary colour. Without a clan (or, unless ShowTagWhenTextEmpty, without letters) the blank plate.
// Rows of the social, squad, clan and leaderboard screens and the in-game player card draw their tags with
// it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Color.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Sprite;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class ClanAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
struct ClanData;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
}  // namespace zarvo

namespace skyrend::ui {

class ClanTag final : public zarvo::ZarvoBehaviour {
public:
    static constexpr std::string_view ClanTagBlank = "ClanTagBlank";

    engine::ui::Image* Background = nullptr;
    engine::ui::Image* Icon = nullptr;
    engine::ui::Text* Text = nullptr;
    // Draws plate and symbol for a clan whose tag has no letters.
    bool ShowTagWhenTextEmpty = false;

    // Null draws the blank tag.
    void Populate(const app::ClanAtlas& clanAtlas, const zarvo::CustomColors& customColors,
                  const data::ClanData* clanData);
    void Populate(const app::ClanAtlas& clanAtlas, const zarvo::CustomColors& customColors,
                  std::string_view tag, std::int32_t symbol, std::int32_t primaryColor,
                  std::int32_t secondaryColor);
    void SetEmpty(const app::ClanAtlas& clanAtlas);
    // White, logged, for an index outside the clan colours.
    engine::Color ToColor(const zarvo::CustomColors& customColors, std::int32_t colorIndex) const;

protected:
    void Awake() override;

private:
    void RememberPlate();

    std::shared_ptr<engine::Sprite> _plateSprite;
    bool _plateRemembered = false;
};

}  // namespace skyrend::ui
